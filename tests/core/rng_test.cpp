#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/debug.h"
#include "core/rng.h"
#include "tests/support/fatal_exit.h"

namespace {

TEST(Rng, FirstNumbersAndStateOfAFreshStream)
{
    rngAllReset();
    const uint32_t first[] = {0x845F5AC7, 0xF342C8C6, 0xBA3A71A7, 0x350684C9, 0xA4B6FE30};
    for (uint32_t expected : first) {
        EXPECT_EQ(expected, rngNext(10));
    }
    uint32_t x, y, z, borrow, lcg;
    rngStateGet(10, &x, &y, &z, &borrow, &lcg);
    EXPECT_EQ(157238741u, x);
    EXPECT_EQ(201969708u, y);
    EXPECT_EQ(203583492u, z);
    EXPECT_EQ(1u, borrow);
    EXPECT_EQ(2559872556u, lcg);
    rngStreamReset(10);
    EXPECT_EQ(0x845F5AC7u, rngNext(10));
}

TEST(Rng, StreamsAreIndependent)
{
    rngAllReset();
    std::vector<uint32_t> alone;
    for (int i = 0; i < 50; ++i) {
        alone.push_back(rngNext(10));
    }
    rngAllReset();
    for (int i = 0; i < 50; ++i) {
        rngNext(0);
        rngNext(24);
        ASSERT_EQ(alone[size_t(i)], rngNext(10)) << i;
    }
}

TEST(Rng, AllStatesSaveAndRestore)
{
    rngAllReset();
    for (int s = 0; s < RNG_STREAMS; ++s) {
        for (int i = 0; i < s * 3 + 1; ++i) {
            rngNext(s);
        }
    }
    uint8_t saved[RNG_STREAMS][RNG_STATE_BYTES];
    uint32_t words[RNG_STREAMS][5];
    for (int s = 0; s < RNG_STREAMS; ++s) {
        rngStateEncode(s, saved[s]);
        rngStateGet(s, &words[s][0], &words[s][1], &words[s][2], &words[s][3], &words[s][4]);
    }
    // x, y, z, borrow, lcg as little-endian words.
    EXPECT_EQ(words[0][0], uint32_t(saved[0][0]) | uint32_t(saved[0][1]) << 8 | uint32_t(saved[0][2]) << 16 |
                               uint32_t(saved[0][3]) << 24);
    EXPECT_EQ(words[0][4] & 0xFF, saved[0][16]);
    std::vector<uint32_t> expected;
    for (int s = 0; s < RNG_STREAMS; ++s) {
        expected.push_back(rngNext(s));
    }
    rngAllReset();
    for (int s = 0; s < RNG_STREAMS; ++s) {
        ASSERT_TRUE(rngStateDecode(s, saved[s], RNG_STATE_BYTES));
    }
    for (int s = 0; s < RNG_STREAMS; ++s) {
        EXPECT_EQ(expected[size_t(s)], rngNext(s)) << "stream " << s;
    }
    for (int s = 0; s < RNG_STREAMS; ++s) {
        rngStateSet(s, words[s][0], words[s][1], words[s][2], words[s][3], words[s][4]);
        EXPECT_EQ(expected[size_t(s)], rngNext(s)) << "stream " << s;
    }
    EXPECT_FALSE(rngStateDecode(3, saved[3], RNG_STATE_BYTES - 1));
}

TEST(Rng, ClockStirAdvancesByTheSecond)
{
    rngAllReset();
    rngStreamClockStir(6);
    uint32_t stirred = rngNext(6);
    rngStreamReset(6);
    bool found = false;
    for (int steps = 0; steps <= 61 && !found; ++steps) {
        found = rngNext(6) == stirred;
    }
    EXPECT_TRUE(found);
}

TEST(Rng, StreamOutOfRangeIsFatal)
{
    EXPECT_EXIT(rngNext(25), testFatalExit(), "no random stream 25");
}

} // namespace
