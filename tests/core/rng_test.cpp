/*
 * Checks the numbered random streams: their exact sequence, their independence, saving and
 * restoring their state, and use of the shared stream by two threads. The streams are global, so a
 * test resets those it draws from before relying on their position. The thread tests first record
 * a sorted prefix of the shared stream with sharedStreamPrefix, then compare or search the numbers
 * drawn under contention in it, since the order in which two threads draw is not fixed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "core/debug.h"
#include "core/rng.h"
#include "tests/support/fatal_exit.h"

namespace {

TEST(Rng, FirstNumbersAndStateOfAFreshStream)
{
    rngAllReset();
    const uint32_t first[] = {0x845F5AC7, 0xF342C8C6, 0xBA3A71A7, 0x350684C9, 0xA4B6FE30};
    // The shared stream, drawn under its lock, runs the same sequence.
    for (int stream : {0, RNG_SHARED_STREAM, 24}) {
        for (uint32_t expected : first) {
            EXPECT_EQ(expected, rngNext(stream)) << "stream " << stream;
        }
    }
    // Five draws bring stream 10 to the state checked below; the reset after it must lead back to
    // the first number.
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
        // Draws from the streams on either side of 10 must not move it, so the interleaved run has
        // to repeat the numbers drawn alone.
        rngNext(0);
        rngNext(24);
        ASSERT_EQ(alone[size_t(i)], rngNext(10)) << i;
    }
}

TEST(Rng, AllStatesSaveAndRestore)
{
    rngAllReset();
    for (int s = 0; s < RNG_STREAMS; ++s) {
        // Each stream is left at a different position, from 1 draw for stream 0 to 73 for stream
        // 24, so a state restored into the wrong stream would show.
        for (int i = 0; i < s * 3 + 1; ++i) {
            rngNext(s);
        }
    }
    uint8_t saved[RNG_STREAMS][RNG_STATE_BYTES];
    uint32_t words[RNG_STREAMS][5];
    for (int s = 0; s < RNG_STREAMS; ++s) {
        // Both forms of the state are taken before the expected numbers are drawn, because drawing
        // moves the stream on.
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
    // The reset wipes the positions, so matching numbers can only come from the decoded states.
    rngAllReset();
    for (int s = 0; s < RNG_STREAMS; ++s) {
        ASSERT_TRUE(rngStateDecode(s, saved[s], RNG_STATE_BYTES));
    }
    for (int s = 0; s < RNG_STREAMS; ++s) {
        EXPECT_EQ(expected[size_t(s)], rngNext(s)) << "stream " << s;
    }
    // The streams have moved on again, which makes this a separate check of the five-word form.
    for (int s = 0; s < RNG_STREAMS; ++s) {
        rngStateSet(s, words[s][0], words[s][1], words[s][2], words[s][3], words[s][4]);
        EXPECT_EQ(expected[size_t(s)], rngNext(s)) << "stream " << s;
    }
    // A buffer one byte short is refused.
    EXPECT_FALSE(rngStateDecode(3, saved[3], RNG_STATE_BYTES - 1));
}

TEST(Rng, ClockStirAdvancesByTheSecond)
{
    rngAllReset();
    rngStreamClockStir(6);
    uint32_t stirred = rngNext(6);
    rngStreamReset(6);
    bool found = false;
    // Stirring may skip 0 to 61 steps, so the stirred number has to be among the first 62 numbers
    // of a reset stream.
    for (int steps = 0; steps <= 61 && !found; ++steps) {
        found = rngNext(6) == stirred;
    }
    EXPECT_TRUE(found);
}

TEST(Rng, StreamOutOfRangeIsFatal)
{
    // The exit happens in a child process, so the test program itself goes on.
    EXPECT_EXIT(rngNext(25), testFatalExit(), "no random stream 25");
}

// The first count numbers of a freshly reset shared stream, sorted.
std::vector<uint32_t> sharedStreamPrefix(size_t count)
{
    rngStreamReset(RNG_SHARED_STREAM);
    std::vector<uint32_t> numbers(count);
    for (uint32_t& n : numbers) {
        n = rngNext(RNG_SHARED_STREAM);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Runs draw on a second thread and beside on this one, both released at once.
template <typename Draw, typename Beside>
void besideAnotherThread(Draw draw, Beside beside)
{
    std::atomic<bool> go{false};
    std::thread other([&] {
        // The new thread spins until released, so its start-up time does not let this thread
        // finish first. The join comes before the return because the thread uses this call's
        // locals by reference.
        while (!go.load()) {
        }
        draw();
    });
    go.store(true);
    beside();
    other.join();
}

TEST(Rng, SharedStreamLosesNoStepWhenTwoThreadsDraw)
{
    const size_t each = 500000;
    const std::vector<uint32_t> expected = sharedStreamPrefix(2 * each);
    rngStreamReset(RNG_SHARED_STREAM);
    std::vector<uint32_t> first(each), second(each);
    auto drawInto = [](std::vector<uint32_t>* out) {
        for (uint32_t& n : *out) {
            n = rngNext(RNG_SHARED_STREAM);
        }
    };
    besideAnotherThread([&] { drawInto(&first); }, [&] { drawInto(&second); });
    std::vector<uint32_t> all = first;
    all.insert(all.end(), second.begin(), second.end());
    // Sorting removes the unknown interleaving. Had both threads drawn from the same state, one
    // number would appear twice and the last of the 1000000 expected numbers would be missing.
    std::sort(all.begin(), all.end());
    EXPECT_TRUE(all == expected) << "every step of the stream drawn exactly once";
}

TEST(Rng, SharedStreamResetsAndSavesBesideAnotherThreadsDraws)
{
    // Every number drawn while the main thread resets and saves the stream
    // comes from a whole state: one of the stream's first numbers after a reset.
    const size_t draws = 100000;
    // One number more than the thread draws: a state saved after its last draw yields number
    // 100001.
    const std::vector<uint32_t> expected = sharedStreamPrefix(draws + 1);
    // The drawing thread may start before the first reset beside it.
    rngStreamReset(RNG_SHARED_STREAM);
    std::vector<uint32_t> drawn(draws);
    std::atomic<bool> done{false};
    std::vector<std::array<uint8_t, RNG_STATE_BYTES>> saved;
    besideAnotherThread(
        [&] {
            for (uint32_t& n : drawn) {
                n = rngNext(RNG_SHARED_STREAM);
            }
            done.store(true);
        },
        [&] {
            while (!done.load()) {
                rngAllReset();
                std::array<uint8_t, RNG_STATE_BYTES> state;
                rngStateEncode(RNG_SHARED_STREAM, state.data());
                // The cap bounds the memory used, as the loop runs until the other thread has
                // finished.
                if (saved.size() < 1000) {
                    saved.push_back(state);
                }
            }
        });
    size_t strays = 0;
    for (uint32_t n : drawn) {
        strays += std::binary_search(expected.begin(), expected.end(), n) ? 0 : 1;
    }
    EXPECT_EQ(0u, strays) << "numbers from torn states";
    // A saved state drawn from gives one of those numbers too.
    for (const auto& state : saved) {
        ASSERT_TRUE(rngStateDecode(RNG_SHARED_STREAM, state.data(), state.size()));
        ASSERT_TRUE(std::binary_search(expected.begin(), expected.end(), rngNext(RNG_SHARED_STREAM)));
    }
}

} // namespace
