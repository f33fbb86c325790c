#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "core/debug.h"
#include "core/mem.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/test_heap.h"

namespace {

constexpr size_t HEAP_18MB = 18874368;
const auto FATAL = testFatalExit();

uint32_t tagOf(const void* p)
{
    uint32_t tag;
    std::memcpy(&tag, static_cast<const char*>(p) - 32, 4);
    return tag;
}

int32_t unitsOf(const void* p)
{
    int32_t units;
    std::memcpy(&units, static_cast<const char*>(p) - 28, 4);
    return units;
}

std::vector<size_t> growRequests;

void* recordingGrow(size_t bytes)
{
    growRequests.push_back(bytes);
    return testHeapGrow(bytes);
}

void* failingGrow(size_t)
{
    return nullptr;
}

// Runs each test on a main heap of its own size; the shared heap comes back afterwards.
class MemTest : public ::testing::Test {
protected:
    void useHeap(size_t size, MemGrowFn grow = recordingGrow)
    {
        memHeapClose(testHeapRelease);
        std::free(block_);
        block_ = std::malloc(size);
        size_ = size;
        growRequests.clear();
        memHeapInit(block_, size, grow);
    }
    void TearDown() override
    {
        if (block_) {
            testHeapInstall();
            std::free(block_);
        }
    }
    int poolUsed(int pool)
    {
        MemPoolReport r;
        memPoolReportGet(pool, &r);
        return r.used;
    }

    bool inMainHeap(const void* p) const
    {
        const auto* at = static_cast<const char*>(p);
        return at >= static_cast<const char*>(block_) && at < static_cast<const char*>(block_) + size_;
    }

private:
    void* block_ = nullptr;
    size_t size_ = 0;
};

TEST_F(MemTest, PoolCountsScaleWithTheHeapSize)
{
    const int counts[] = {3072, 768, 512, 128, 32, 16};
    const int sizes[] = {64, 256, 384, 512, 1024, 2048};
    for (size_t factor : {1, 2}) {
        useHeap(HEAP_18MB * factor);
        for (int i = 0; i < 6; ++i) {
            MemPoolReport r;
            ASSERT_TRUE(memPoolReportGet(i, &r));
            EXPECT_EQ(sizes[i], r.blockSize);
            EXPECT_EQ(counts[i] * int(factor), r.blocks) << "pool " << i;
            EXPECT_EQ(r.blocks, r.free);
        }
        MemPoolReport r;
        EXPECT_FALSE(memPoolReportGet(6, &r));
        EXPECT_EQ(nullptr, memHeapCheck());
    }
}

TEST_F(MemTest, PooledRequestsTakeTheFirstPoolThatFits)
{
    useHeap(HEAP_18MB);
    struct Case {
        size_t bytes;
        int pool; // -1: a heap block
    };
    const Case cases[] = {{0, 0}, {64, 0}, {65, 1}, {256, 1}, {257, 2}, {1025, 5}, {2048, 5}, {2049, -1}};
    for (const Case& c : cases) {
        int before = c.pool >= 0 ? poolUsed(c.pool) : 0;
        void* p = memAlloc(c.bytes, MEM_POOLED | MEM_MARKED);
        if (c.pool >= 0) {
            EXPECT_EQ(MEM_COOKIE | MEM_POOLED | 1, tagOf(p)) << c.bytes;
            EXPECT_EQ(before + 1, poolUsed(c.pool)) << c.bytes;
        } else {
            EXPECT_EQ(MEM_COOKIE | MEM_MARKED | 1, tagOf(p)) << "flag dropped, the rest recorded";
        }
        memRelease(p);
        EXPECT_EQ(nullptr, memHeapCheck());
    }
}

TEST_F(MemTest, PoolReusesTheLastReleasedBlock)
{
    useHeap(HEAP_18MB);
    void* a = memAlloc(40, MEM_POOLED);
    void* b = memAlloc(40, MEM_POOLED);
    memRelease(a);
    memRelease(b);
    EXPECT_EQ(b, memAlloc(40, MEM_POOLED));
    EXPECT_EQ(a, memAlloc(40, MEM_POOLED));
}

TEST_F(MemTest, ExhaustedPoolGrowsByThreeEighths)
{
    useHeap(HEAP_18MB);
    std::vector<void*> blocks;
    for (int i = 0; i < 3072; ++i) {
        blocks.push_back(memAlloc(64, MEM_POOLED));
    }
    MemPoolReport r;
    memPoolReportGet(0, &r);
    EXPECT_EQ(3072, r.blocks);
    blocks.push_back(memAlloc(64, MEM_POOLED));
    memPoolReportGet(0, &r);
    EXPECT_EQ(3072 + 1152, r.blocks);
    while (blocks.size() < 4225) {
        blocks.push_back(memAlloc(64, MEM_POOLED));
    }
    memPoolReportGet(0, &r);
    EXPECT_EQ(4224 + 1584, r.blocks);
    EXPECT_EQ(nullptr, memHeapCheck());
    for (void* p : blocks) {
        memRelease(p);
    }
    memPoolReportGet(0, &r);
    EXPECT_EQ(0, r.used);
    EXPECT_EQ(nullptr, memHeapCheck());
}

TEST_F(MemTest, TinyPoolGrowsByAtLeastOneBlock)
{
    useHeap(MEM_HEAP_MIN);
    MemPoolReport r;
    memPoolReportGet(5, &r);
    EXPECT_EQ(0, r.blocks);
    void* p = memAlloc(2000, MEM_POOLED);
    memPoolReportGet(5, &r);
    EXPECT_EQ(1, r.blocks);
    EXPECT_EQ(1, r.used);
    memRelease(p);
    EXPECT_EQ(nullptr, memHeapCheck());
}

TEST_F(MemTest, BlocksAreWholeUnitsWithTheirFlagsRecorded)
{
    useHeap(1 << 20);
    struct Case {
        size_t bytes;
        uint32_t flags;
        int32_t units;
        uint32_t recorded;
    };
    const Case cases[] = {
        {100, 0, 4, 0},
        {0, 0, 0, 0},
        {32, MEM_FROM_TOP, 1, MEM_FROM_TOP},
        {33, MEM_MARKED | MEM_FROM_TOP, 2, MEM_MARKED | MEM_FROM_TOP},
        {5000, MEM_SKIP_MAIN, 157, 0},
    };
    for (const Case& c : cases) {
        void* p = memAlloc(c.bytes, c.flags);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(p) % 32);
        EXPECT_EQ(c.units, unitsOf(p)) << c.bytes;
        EXPECT_EQ(MEM_COOKIE | c.recorded | 1, tagOf(p)) << c.bytes;
        memRelease(p);
        EXPECT_EQ(nullptr, memHeapCheck());
    }
    EXPECT_EQ(1, memGrowthHeapCount()) << "MEM_SKIP_MAIN made a growth heap";
}

TEST_F(MemTest, LongLivedBlocksGatherAtTheTop)
{
    useHeap(1 << 20);
    char* low = static_cast<char*>(memAlloc(1000, 0));
    char* top1 = static_cast<char*>(memAlloc(1000, MEM_FROM_TOP));
    char* top2 = static_cast<char*>(memAlloc(1000, MEM_FROM_TOP));
    char* low2 = static_cast<char*>(memAlloc(1000, 0));
    EXPECT_LT(low, low2);
    EXPECT_LT(low2, top2);
    EXPECT_LT(top2, top1);
    EXPECT_EQ(top1 - top2, 32 + 1024);
    EXPECT_EQ(low2 - low, 32 + 1024);
    memRelease(top1);
    EXPECT_EQ(top1, memAlloc(1000, MEM_FROM_TOP)) << "freed top space is reused";
    EXPECT_EQ(nullptr, memHeapCheck());
}

TEST_F(MemTest, ReleasingEverythingInAnyOrderLeavesOneFreeBlock)
{
    for (int order = 0; order < 3; ++order) {
        useHeap(1 << 20);
        MemHeapReport whole;
        ASSERT_TRUE(memHeapReportGet(0, &whole));
        std::vector<void*> blocks;
        for (int i = 0; i < 60; ++i) {
            blocks.push_back(memAlloc(size_t(i * 97 % 3000), (i % 3 == 0) ? uint32_t(MEM_FROM_TOP) : 0u));
        }
        if (order == 1) {
            std::reverse(blocks.begin(), blocks.end());
        } else if (order == 2) {
            std::shuffle(blocks.begin(), blocks.end(), std::mt19937(7));
        }
        for (void* p : blocks) {
            memRelease(p);
            ASSERT_EQ(nullptr, memHeapCheck());
        }
        MemHeapReport r;
        ASSERT_TRUE(memHeapReportGet(0, &r));
        EXPECT_EQ(1, r.blocks) << "order " << order;
        EXPECT_EQ(r.areaUnits, r.largestFree);
        EXPECT_EQ(whole.areaUnits, r.areaUnits);
    }
}

TEST_F(MemTest, ResetDiscardsEveryBlockOfTheMainHeap)
{
    useHeap(HEAP_18MB);
    memAlloc(3000, 0);
    memAlloc(3000, MEM_FROM_TOP);
    memAlloc(30, MEM_POOLED);
    memHeapReset();
    MemHeapReport r;
    ASSERT_TRUE(memHeapReportGet(0, &r));
    EXPECT_EQ(1, r.blocks);
    EXPECT_EQ(r.areaUnits, r.largestFree);
    EXPECT_EQ(0, poolUsed(0));
    EXPECT_EQ(nullptr, memHeapCheck());
}

// Fills what is left of the main heap's area with one long-lived block.
void* fillRestFromTop()
{
    MemHeapReport r;
    memHeapReportGet(0, &r);
    return memAlloc(size_t(r.largestFree) * 32, MEM_FROM_TOP);
}

// A block released where the scans had already moved past it (below
// lowestFree, or at or above topBoundary) must still be found again.
TEST_F(MemTest, ReleasedBlocksBehindTheBoundariesAreReused)
{
    useHeap(1 << 20);
    memAlloc(1000, 0);
    void* h = memAlloc(1000, 0);
    memAlloc(1000, 0);
    void* g = memAlloc(96, 0);
    memAlloc(1000, 0);
    fillRestFromTop();
    memRelease(h);
    memRelease(g);
    // A long-lived block cut from the top of the low hole, then the rest of
    // the hole taken by an ordinary block: lowestFree moves up past it.
    void* longLived = memAlloc(480, MEM_FROM_TOP);
    memAlloc(512, 0);
    memRelease(longLived);
    ASSERT_EQ(nullptr, memHeapCheck());
    EXPECT_EQ(longLived, memAlloc(480, 0));

    useHeap(1 << 20);
    memAlloc(1000, 0);
    h = memAlloc(1000, 0);
    memAlloc(1000, 0);
    void* ordinary = memAlloc(1000, 0);
    void* t = memAlloc(1000, 0);
    fillRestFromTop();
    memRelease(h);
    memRelease(t);
    // Taking the block below the top moves topBoundary down past the ordinary one.
    memAlloc(1000, MEM_FROM_TOP);
    memRelease(ordinary);
    ASSERT_EQ(nullptr, memHeapCheck());
    EXPECT_EQ(ordinary, memAlloc(1000, MEM_FROM_TOP));
    EXPECT_EQ(nullptr, memHeapCheck());
}

// Requests above 2048 bytes have hints of their own, one per power of two of
// units: a large block released and asked for again is found where it was,
// and when nothing fits above the hint the scan starts again from lowestFree
// and finds the hole below it.
TEST_F(MemTest, LargeRequestsStartAtTheirClassHintAndStillFindHolesBelowIt)
{
    useHeap(1 << 20);
    std::vector<void*> small;
    for (int i = 0; i < 200; ++i) {
        small.push_back(memAlloc(200, 0));
    }
    void* a = memAlloc(20000, 0);
    void* b = memAlloc(20000, 0);
    memAlloc(100, 0);
    void* high = memAlloc(48000, 0); // the class of 40,000 bytes too
    memAlloc(100, 0);
    fillRestFromTop();
    memRelease(high);
    EXPECT_EQ(high, memAlloc(48000, 0)) << "found again where the class's last block went";
    // Two halves merge into a hole of another class; the hint still names the block above.
    memRelease(a);
    memRelease(b);
    EXPECT_EQ(a, memAlloc(40000, 0));
    EXPECT_EQ(nullptr, memHeapCheck());
    for (void* p : small) {
        memRelease(p);
    }
    EXPECT_EQ(nullptr, memHeapCheck());
}

// Allocates, resizes and frees at random on a small main heap so that pools
// grow and growth heaps are made, checking the whole heap after every step and
// every block's contents before it goes.
TEST_F(MemTest, RandomSequenceKeepsTheHeapConsistent)
{
    useHeap(1 << 20);
    struct Live {
        unsigned char* p;
        size_t size;
        unsigned char fill;
    };
    int initialPoolBlocks[6];
    for (int pool = 0; pool < 6; ++pool) {
        MemPoolReport r;
        memPoolReportGet(pool, &r);
        initialPoolBlocks[pool] = r.blocks;
    }
    std::vector<Live> live;
    std::mt19937 rng(12345);
    const uint32_t flagChoices[] = {0, MEM_POOLED, MEM_FROM_TOP, MEM_MARKED, MEM_POOLED | MEM_FROM_TOP, MEM_SKIP_MAIN};
    auto randomSize = [&]() -> size_t {
        switch (rng() % 10) {
        case 0:
            return 20000 + rng() % 300000;
        case 1:
        case 2:
            return 2049 + rng() % 20000;
        default:
            return rng() % 2049;
        }
    };
    auto intact = [](const Live& b) {
        for (size_t i = 0; i < b.size; ++i) {
            if (b.p[i] != b.fill) {
                return false;
            }
        }
        return true;
    };
    for (int step = 0; step < 4000; ++step) {
        unsigned op = rng() % 10;
        if (live.empty() || (op < 5 && live.size() < 120)) {
            size_t size = randomSize();
            Live b{static_cast<unsigned char*>(memAlloc(size, flagChoices[rng() % 6])), size,
                   static_cast<unsigned char>(step)};
            std::memset(b.p, b.fill, size);
            live.push_back(b);
        } else if (op < 7) {
            Live& b = live[rng() % live.size()];
            size_t size = randomSize();
            ASSERT_TRUE(intact(b)) << "step " << step;
            b.p = static_cast<unsigned char*>(memResize(b.p, size, flagChoices[rng() % 6]));
            if (size > b.size) {
                std::memset(b.p + b.size, b.fill, size - b.size);
            }
            b.size = size;
            ASSERT_TRUE(intact(b)) << "resize lost contents at step " << step;
        } else {
            size_t i = rng() % live.size();
            ASSERT_TRUE(intact(live[i])) << "step " << step;
            memRelease(live[i].p);
            live.erase(live.begin() + long(i));
        }
        const char* fault = memHeapCheck();
        ASSERT_EQ(nullptr, fault) << fault << " after step " << step;
    }
    EXPECT_GT(memGrowthHeapCount(), 0);
    for (const Live& b : live) {
        ASSERT_TRUE(intact(b));
        memRelease(b.p);
        ASSERT_EQ(nullptr, memHeapCheck());
    }
    // What stays in use is exactly the blocks that the pools grew by.
    int growths = 0;
    for (int pool = 0; pool < 6; ++pool) {
        MemPoolReport r;
        memPoolReportGet(pool, &r);
        EXPECT_EQ(0, r.used);
        for (int count = initialPoolBlocks[pool]; count < r.blocks; count += std::max(1, count * 96 / 256)) {
            ++growths;
        }
    }
    EXPECT_GT(growths, 0);
    int used = 0;
    for (int heap = 0; heap <= memGrowthHeapCount(); ++heap) {
        MemHeapReport r;
        ASSERT_TRUE(memHeapReportGet(heap, &r));
        used += r.usedBlocks;
        EXPECT_LE(r.freeBlocks, r.usedBlocks + 1) << "heap " << heap;
    }
    EXPECT_EQ(growths, used);
}

TEST_F(MemTest, GrowthHeapsAreSizedForTheRequest)
{
    useHeap(1 << 20);
    void* big = memAlloc(5u << 20, 0);
    void* fill = memAlloc(900000, 0);
    void* spill = memAlloc(300000, 0);
    ASSERT_EQ(2u, growRequests.size());
    EXPECT_EQ((5u << 20) + 128, growRequests[0]);
    EXPECT_EQ(MEM_GROWTH_MIN + 128, growRequests[1]);
    EXPECT_EQ(2, memGrowthHeapCount());
    EXPECT_EQ(nullptr, memHeapCheck());
    void* odd = memAlloc((5u << 20) + 1, 0);
    EXPECT_EQ((5u << 20) + 1 + 128, growRequests[2]);
    memRelease(odd);
    memRelease(spill);
    memRelease(fill);
    memRelease(big);
    EXPECT_EQ(nullptr, memHeapCheck());
}

// A full main heap sends what it cannot hold to the growth heaps without
// walking its blocks each time, yet every release that makes room there is
// found again: the same block for an ordinary and a long-lived request, and a
// smaller request after a larger one failed.
TEST_F(MemTest, AFullMainHeapTakesRequestsAgainOnceAReleaseMakesRoom)
{
    useHeap(1 << 20);
    void* a = memAlloc(1000, 0);
    memAlloc(100, 0);
    void* b = memAlloc(96, 0);
    memAlloc(100, 0);
    void* c = memAlloc(3000, 0);
    memAlloc(100, 0);
    fillRestFromTop();
    void* spilled = memAlloc(200, 0);
    EXPECT_EQ(1, memGrowthHeapCount());
    EXPECT_FALSE(inMainHeap(spilled));
    EXPECT_FALSE(inMainHeap(memAlloc(64, 0)));
    EXPECT_FALSE(inMainHeap(memAlloc(64, MEM_FROM_TOP)));
    ASSERT_EQ(nullptr, memHeapCheck());

    memRelease(b);
    EXPECT_EQ(b, memAlloc(96, 0));
    memRelease(a);
    EXPECT_FALSE(inMainHeap(memAlloc(2000, 0))) << "too large for the hole";
    EXPECT_EQ(a, memAlloc(1000, 0)) << "smaller than the request that failed";
    memRelease(c);
    EXPECT_EQ(c, memAlloc(3000, MEM_FROM_TOP));
    EXPECT_EQ(nullptr, memHeapCheck());
}

// The lowest hole taken whole, released and taken again: each time the
// boundary passes the run of blocks in use above it, and a block released
// inside that run (or the run's first block cut) is found by the next request.
TEST_F(MemTest, TheRunPassedAboveTheLowestHoleKeepsEveryBlockReleasedInIt)
{
    useHeap(1 << 20);
    void* hole = memAlloc(64, 0);
    std::vector<void*> run;
    for (int i = 0; i < 40; ++i) {
        run.push_back(memAlloc(i % 2 == 0 ? 200 : 1000, 0));
    }
    memRelease(hole);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(hole, memAlloc(64, 0));
        ASSERT_EQ(nullptr, memHeapCheck());
        memRelease(hole);
    }
    memRelease(run[20]);
    EXPECT_EQ(hole, memAlloc(64, 0));
    EXPECT_EQ(nullptr, memHeapCheck());
    EXPECT_EQ(run[20], memAlloc(200, 0)) << "the first hole above the lowest";
    memRelease(hole);
    EXPECT_EQ(hole, memAlloc(32, 0)) << "cut: its rest is the lowest hole now";
    EXPECT_EQ(nullptr, memHeapCheck());
    EXPECT_EQ(static_cast<char*>(hole) + 32, static_cast<char*>(memAlloc(0, 0)) - 32);
    EXPECT_EQ(nullptr, memHeapCheck());
}

TEST_F(MemTest, AllocTryFailsQuietlyWhereAllocIsFatal)
{
    useHeap(1 << 20);
    EXPECT_EQ(nullptr, memAllocTry(SIZE_MAX / 2, 0));
    EXPECT_DEATH(memAlloc(SIZE_MAX / 2, 0), "memAlloc: failed to allocate [0-9]+ bytes\\.");
}

TEST_F(MemTest, ExhaustionIsFatal)
{
    EXPECT_EXIT(
        {
            useHeap(1 << 20);
            for (int i = 0; i < 17; ++i) {
                memAlloc(5u << 20, 0);
            }
        },
        FATAL, "Fatal Error - Exceeded 16 growth heaps, each of length at least 4194240\\.");
    EXPECT_EXIT(
        {
            useHeap(1 << 20, failingGrow);
            memAlloc(2u << 20, 0);
        },
        FATAL, "Could not allocate growth heap 0 with a size of 4194368");
}

TEST_F(MemTest, ReleasingWhatIsNotInUseIsFatal)
{
    EXPECT_EXIT(
        {
            void* p = memAlloc(100, 0);
            memRelease(p);
            memRelease(p);
        },
        FATAL, "memRelease: .* is not a block in use");
    EXPECT_EXIT(
        {
            void* p = memAlloc(100, MEM_POOLED);
            memRelease(p);
            memRelease(p);
        },
        FATAL, "memRelease: .* is not a block in use");
    EXPECT_EXIT(
        {
            void* lower = memAlloc(100, 0);
            void* upper = memAlloc(100, 0);
            memAlloc(100, 0);
            memRelease(lower);
            memRelease(upper); // merges into the free block below, its header with it
            memRelease(upper);
        },
        FATAL, "memRelease: .* is not a block in use");
    static char outside[64];
    EXPECT_EXIT(memRelease(outside + 32), FATAL, "memRelease: .* is not a block of the game heap");
    memRelease(nullptr);
}

// Growth heaps that the callback hands out each below the one before, with a
// gap between neighbours, from one arena that the test owns.
constexpr size_t ARENA_SLOT = (4u << 20) + 8192; // whole pages, more than a page beyond a heap
static_assert(ARENA_SLOT >= MEM_GROWTH_MIN + 128 + 4096);
constexpr int ARENA_SLOTS = 3;
char* arena;
int arenaHanded;

void* descendingGrow(size_t bytes)
{
    if (bytes > MEM_GROWTH_MIN + 128 || arenaHanded == ARENA_SLOTS) {
        return nullptr;
    }
    return arena + ARENA_SLOT * size_t(ARENA_SLOTS - 1 - arenaHanded++);
}

void arenaKeep(void*) {}

// A release finds the heap of its block however the growth heaps lie in
// memory, and a pointer in no heap's area (in the gap between two heaps, at a
// growth heap's aligned start, past its sentinel) is refused.
TEST_F(MemTest, ReleasesFindTheirGrowthHeapWhereverTheHeapsLie)
{
    arena = static_cast<char*>(std::aligned_alloc(4096, ARENA_SLOT * ARENA_SLOTS));
    arenaHanded = 0;
    useHeap(MEM_HEAP_MIN, descendingGrow);
    std::vector<void*> blocks;
    for (int heap = 0; heap < ARENA_SLOTS; ++heap) {
        blocks.push_back(memAlloc(3u << 20, 0));
        blocks.push_back(memAlloc(1000, MEM_SKIP_MAIN));
        blocks.push_back(memAlloc(5000, MEM_SKIP_MAIN | MEM_FROM_TOP));
    }
    ASSERT_EQ(ARENA_SLOTS, memGrowthHeapCount());
    for (void* p : blocks) {
        ASSERT_FALSE(inMainHeap(p));
    }
    // The sentinel of a growth heap stands MEM_GROWTH_MIN + 64 bytes above its start.
    const char* lowestStart = arena;
    const char* secondStart = arena + ARENA_SLOT;
    const char* gap = arena + ARENA_SLOT * 2 - 2048;
    const char* pastTop = arena + ARENA_SLOT * 2 + MEM_GROWTH_MIN + 96;
    for (const char* outside : {lowestStart, secondStart, gap, pastTop}) {
        EXPECT_EXIT(memRelease(const_cast<char*>(outside)), FATAL, "memRelease: .* is not a block of the game heap")
            << static_cast<const void*>(outside);
    }
    std::shuffle(blocks.begin(), blocks.end(), std::mt19937(7));
    for (void* p : blocks) {
        memRelease(p);
    }
    EXPECT_EQ(nullptr, memHeapCheck());
    for (int heap = 1; heap <= ARENA_SLOTS; ++heap) {
        MemHeapReport report;
        ASSERT_TRUE(memHeapReportGet(heap, &report));
        EXPECT_EQ(1, report.blocks) << "growth heap " << heap;
        EXPECT_EQ(0, report.usedBlocks) << "growth heap " << heap;
    }
    memHeapClose(arenaKeep);
    std::free(arena);
}

TEST_F(MemTest, TooSmallHeapIsFatal)
{
    EXPECT_EXIT(useHeap(MEM_HEAP_MIN - 32), FATAL, "smaller than the least of 65536 bytes");
}

TEST_F(MemTest, ResizeCopiesTheOldUsableSize)
{
    useHeap(HEAP_18MB);
    // A 256-byte pool block, zeroed and released, is the next one handed out;
    // the 10-byte block is a 64-byte one filled before it was handed out again.
    auto* zeroed = static_cast<unsigned char*>(memAlloc(256, MEM_POOLED));
    std::memset(zeroed, 0, 256);
    memRelease(zeroed);
    auto* filled = static_cast<unsigned char*>(memAlloc(64, MEM_POOLED));
    std::memset(filled, 0xAB, 64);
    memRelease(filled);
    auto* small = static_cast<unsigned char*>(memAlloc(10, MEM_POOLED));
    ASSERT_EQ(filled, small);
    auto* grown = static_cast<unsigned char*>(memResize(small, 100, MEM_POOLED));
    ASSERT_EQ(zeroed, grown);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(i < 10 ? 0xAB : 0, grown[i]) << i;
    }
    auto* four = static_cast<unsigned char*>(memAlloc(100, 0));
    ASSERT_EQ(4, unitsOf(four));
    for (int i = 0; i < 100; ++i) {
        four[i] = static_cast<unsigned char>(i);
    }
    auto* cut = static_cast<unsigned char*>(memResize(four, 50, 0));
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(i, cut[i]);
    }
    auto* fresh = static_cast<unsigned char*>(memResize(nullptr, 40, 0));
    EXPECT_NE(nullptr, fresh);
    memRelease(fresh);
    memRelease(cut);
    memRelease(grown);
    EXPECT_EQ(nullptr, memHeapCheck());
}

#if OV_SANITIZE
void readByte(const volatile char* p)
{
    char c = *p;
    (void)c;
}

// The sanitizer build reports a read of a released block, whatever its form,
// and a read past the bytes asked for; the headers stay readable for the checks.
TEST_F(MemTest, SanitizerReportsReadsOutsideTheRequest)
{
    useHeap(HEAP_18MB);
    struct Case {
        size_t bytes;
        uint32_t flags;
    };
    const Case cases[] = {{100, 0}, {100, MEM_FROM_TOP}, {10, MEM_POOLED}};
    for (const Case& c : cases) {
        auto* p = static_cast<volatile char*>(memAlloc(c.bytes, c.flags));
        p[0] = 1;
        p[c.bytes - 1] = 2;
        EXPECT_DEATH(readByte(&p[c.bytes]), "use-after-poison") << c.bytes << " " << c.flags;
        memRelease(const_cast<char*>(p));
        EXPECT_DEATH(readByte(&p[0]), "use-after-poison") << c.bytes << " " << c.flags;
    }
    // A block released next to a free one keeps nothing readable, its header included.
    auto* lower = static_cast<volatile char*>(memAlloc(100, 0));
    auto* upper = static_cast<volatile char*>(memAlloc(100, 0));
    void* keep = memAlloc(100, 0);
    memRelease(const_cast<char*>(lower));
    memRelease(const_cast<char*>(upper));
    EXPECT_DEATH(readByte(&upper[-32]), "use-after-poison");
    // The old block of a resize is released.
    auto* old = static_cast<volatile char*>(memAlloc(40, 0));
    void* moved = memResize(const_cast<char*>(old), 400, 0);
    EXPECT_DEATH(readByte(&old[0]), "use-after-poison");
    memRelease(moved);
    memRelease(keep);
    EXPECT_EQ(nullptr, memHeapCheck());
}
#endif

TEST(MemStrings, CloneCopyAndFill)
{
    char* clone = memStrClone("frigate");
    EXPECT_STREQ("frigate", clone);
    EXPECT_EQ(MEM_COOKIE | MEM_MARKED | 1, tagOf(clone));
    char* twin = memStrCloneTwin("");
    EXPECT_STREQ("", twin);
    memRelease(twin);
    memRelease(clone);

    char out[8];
    std::memset(out, 'x', sizeof out);
    memStrCopyBounded(out, "hello", 1);
    EXPECT_EQ('\0', out[0]);
    EXPECT_EQ('x', out[1]);
    EXPECT_STREQ("hel", memStrCopyBounded(out, "hello", 4));
    EXPECT_STREQ("hi", memStrCopyBounded(out, "hi", 8));

    uint32_t words[5] = {};
    memFillDwords(words + 1, 0xDEADBEEF, 3);
    EXPECT_EQ(0u, words[0]);
    EXPECT_EQ(0xDEADBEEFu, words[1]);
    EXPECT_EQ(0xDEADBEEFu, words[3]);
    EXPECT_EQ(0u, words[4]);
}

} // namespace
