/*
 * Switches between the test thread and a fiber, then runs a second fiber off the end of its stack
 * in a death test.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "platform/fiber.h"

namespace {

PlatFiber* fiberA = nullptr;
int steps = 0;

void pingEntry(void*)
{
    // Each switch in resumes after the switch below, so it adds one step.
    for (;;) {
        ++steps;
        platFiberSwitch(platFiberThread());
    }
}

TEST(Fiber, SwitchesBackAndForthAndKeepsItsState)
{
    steps = 0;
    fiberA = platFiberCreate(pingEntry, nullptr, 64 * 1024);
    ASSERT_NE(nullptr, fiberA);
    EXPECT_EQ(platFiberThread(), platFiberCurrent());
    for (int i = 1; i <= 3; ++i) {
        platFiberSwitch(fiberA);
        EXPECT_EQ(i, steps);
    }
    platFiberDestroy(fiberA);
}

int overflow(int depth)
{
    volatile char pad[4096];
    pad[0] = char(depth);
    if (depth < 0) {
        return 0;
    }
    // The addition after the call keeps each frame alive, so 64 KiB is gone within about 16 levels
    // of 4096 bytes.
    return overflow(depth + 1) + pad[0];
}

void overflowEntry(void*)
{
    overflow(0);
}

TEST(FiberDeath, StackOverflowHitsTheGuardPage)
{
    EXPECT_DEATH(
        {
            PlatFiber* fiber = platFiberCreate(overflowEntry, nullptr, 64 * 1024);
            platFiberSwitch(fiber);
        },
        "");
}

} // namespace
