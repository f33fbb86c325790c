/*
 * Checks a timer that counts in 1/240 s ticks against a counter the tests move by hand. The
 * fixture installs fakeCounterRead as the platform counter before each test and removes it
 * afterwards, so no test waits for real time or leaves the fake in place.
 */
#include <gtest/gtest.h>

#include "core/perftimer.h"
#include "platform/time.h"

namespace {

int64_t fakeCounter;

int64_t fakeCounterRead()
{
    return fakeCounter;
}

// Moves the fake counter on by whole 1/240 s ticks.
void advanceTicks(int64_t ticks)
{
    // The whole-number division gives the counter units in one tick.
    fakeCounter += ticks * (platCounterFrequency() / 240);
}

class PerfTimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fakeCounter = 1000000;
        platCounterOverride(fakeCounterRead);
    }
    void TearDown() override { platCounterOverride(nullptr); }
};

TEST_F(PerfTimerTest, HalfASecondIs120Ticks)
{
    PerfTimer timer;
    EXPECT_EQ(&timer, perfTimerStart(&timer, 0.5f));
    EXPECT_EQ(120u, timer.duration);
    advanceTicks(119);
    EXPECT_EQ(0, perfTimerCheckExpired(&timer));
    advanceTicks(1);
    EXPECT_EQ(1, perfTimerCheckExpired(&timer));
    // Even with the counter set back before the start, the timer stays expired.
    fakeCounter = 0;
    EXPECT_EQ(1, perfTimerCheckExpired(&timer)) << "expiry is latched";
}

TEST_F(PerfTimerTest, RestartWaitsAgain)
{
    PerfTimer timer;
    perfTimerStart(&timer, 0.5f);
    // 200 ticks pass the 120-tick duration; the restart must then wait a full 120 again.
    advanceTicks(200);
    EXPECT_EQ(1, perfTimerCheckExpired(&timer));
    perfTimerRestart(&timer);
    EXPECT_EQ(0, perfTimerCheckExpired(&timer));
    advanceTicks(119);
    EXPECT_EQ(0, perfTimerCheckExpired(&timer));
    advanceTicks(1);
    EXPECT_EQ(1, perfTimerCheckExpired(&timer));
}

TEST_F(PerfTimerTest, IdleTimers)
{
    PerfTimer timer;
    perfTimerStart(&timer, 0.5f);
    for (PerfTimer* (*idle)(PerfTimer*) : {perfTimerInit, perfTimerDisable, perfTimerClear}) {
        // Each pass starts the timer anew, so every idle function has a running timer to stop.
        perfTimerStart(&timer, 0.5f);
        EXPECT_EQ(&timer, idle(&timer));
        advanceTicks(500);
        EXPECT_EQ(0, perfTimerCheckExpired(&timer));
        perfTimerRestart(&timer);
        EXPECT_EQ(0, timer.enabled) << "restart leaves an idle timer idle";
    }
}

TEST_F(PerfTimerTest, DurationsOutsideTheTickRange)
{
    PerfTimer timer;
    // Negative durations become 0 and expire at once, huge ones stop at the largest 32-bit value,
    // and 0.001 s is 0.24 ticks, cut to 0.
    perfTimerStart(&timer, -3.0f);
    EXPECT_EQ(0u, timer.duration);
    EXPECT_EQ(1, perfTimerCheckExpired(&timer));
    perfTimerStart(&timer, 1e30f);
    EXPECT_EQ(0xFFFFFFFFu, timer.duration);
    perfTimerStart(&timer, 0.001f);
    EXPECT_EQ(0u, timer.duration);
}

} // namespace
