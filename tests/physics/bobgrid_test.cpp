// The neighbour index of the blob merge sweep against plain scans of the
// same blobs: the stop is the first later live blob beyond the reach, a
// gather holds every later live blob that passes the overlap cube and no
// other (in sparse scenes, where most cells looked up are empty, dense ones,
// where cells hold many blobs, and scenes where big blobs ask for small ones
// and the index goes through a whole class), and a gather that covers
// another holds its blobs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "universe/bob.h"
#include "universe/bobgrid.h"

namespace {

// Compares the index with brute-force answers on random scenes of blobs. A scene fills an array of
// blobs and an array of pointers to them, and a blob's place in the second array is the rank by
// which the index names it. The tests build a grid from those pointers, remove some ranks both
// from the grid and from a list of live flags, and then ask the grid and the plain functions the
// same questions. The grid is freed at the end of each test, and the scene has to outlive it.
struct Scene {
    std::vector<Blob> blobs;
    std::vector<Blob*> order;
    uint32_t seed = 99;

    // A linear congruential generator with a fixed start, so each run sees the same scenes. The
    // multiplication wraps at 32 bits, which is well defined for unsigned numbers.
    float draw(float low, float high)
    {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly and give a fraction from 0 to just below 1. Half
        // of the range, 2^23, makes draw(0, 2) return 1.
        return low + float(seed >> 8) / float(1u << 24) * (high - low);
    }

    // count blobs in [-half, half]^3 with radii in [low, high); every fifth
    // sort distance out of order, as in the sweeps after the first.
    void make(int32_t count, float half, float low, float high)
    {
        // The array gets its full size before addresses are taken, since growing it later would
        // leave the pointers in order dangling. A copied scene would still point to the blobs of
        // its source.
        blobs.assign(size_t(count), Blob{});
        order.clear();
        for (int32_t i = 0; i < count; ++i) {
            Blob& b = blobs[size_t(i)];
            b.centre = {draw(-half, half), draw(-half, half), draw(-half, half)};
            b.radius = draw(low, high);
            // With 100 blobs and a half size of 1000, rank 10 gets a distance of 100, while ranks
            // 4, 9, 14 and so on get a random one below 2000.
            b.sortDistance = i % 5 == 4 ? draw(0.0f, 2.0f * half) : float(i) * half / float(count);
            order.push_back(&b);
        }
    }
};

// The reference for bobgridStop: a scan that starts after the given rank, so -1 includes rank 0.
// It returns the number of blobs when none lies beyond the reach.
int32_t plainStop(const Scene& scene, const std::vector<bool>& alive, int32_t after, float distance, float reach)
{
    for (int32_t rank = after + 1; rank < int32_t(scene.order.size()); ++rank) {
        // A distance that is not a number makes this comparison false, so such a blob is never the
        // stop.
        if (alive[size_t(rank)] && scene.order[size_t(rank)]->sortDistance - distance > reach) {
            return rank;
        }
    }
    return int32_t(scene.order.size());
}

// The reference for a gather, testing each axis by itself. Radii of 10 and 20 with a root of 1
// give a limit of 30, so an offset of exactly 30 still passes and 31 does not. The negated form
// lets a centre that is not a number pass.
bool passesCube(const Blob& a, const Blob& b, float overlapRoot)
{
    const float o = overlapRoot * (a.radius + b.radius);
    const float dx = a.centre.x - b.centre.x;
    const float dy = a.centre.y - b.centre.y;
    const float dz = a.centre.z - b.centre.z;
    return !(dx < -o || dx > o || dy < -o || dy > o || dz < -o || dz > o);
}

std::vector<int32_t> gather(BobGrid* grid, const Blob& a, int32_t after, int32_t before)
{
    // An unlimited budget keeps the cost of a gather from affecting its result.
    double budget = std::numeric_limits<double>::infinity();
    const int32_t* ranks = nullptr;
    const int32_t n = bobgridGather(grid, &a.centre, a.radius, after, before, &budget, &ranks);
    EXPECT_GE(n, 0);
    // The ranks are copied, so a test can hold one result while it runs the next gather.
    return n > 0 ? std::vector<int32_t>(ranks, ranks + n) : std::vector<int32_t>{};
}

} // namespace

TEST(BlobGrid, TheStopIsTheFirstLaterLiveBlobBeyondTheReach)
{
    // The sizes cover a single blob, a power of two and counts between such powers.
    for (const int32_t count : {1, 2, 7, 64, 100}) {
        SCOPED_TRACE(count);
        Scene scene;
        scene.make(count, 1000.0f, 10.0f, 50.0f);
        // One distance in the middle is not a number; it must not hide the blobs behind it from
        // the search.
        scene.blobs[size_t(count / 2)].sortDistance = std::nanf("");
        BobGrid* grid = bobgridNew(scene.order.data(), count, 1.0f);
        ASSERT_NE(nullptr, grid);
        std::vector<bool> alive(size_t(count), true);
        // The first pass runs with all blobs alive, the second after ranks 1, 4, 7 and so on have
        // been removed.
        for (int pass = 0; pass < 2; ++pass) {
            for (int32_t after = -1; after < count; ++after) {
                // A negative reach lets even a blob at the same distance be the stop. Distances
                // stay below 2000, so a reach of 5000 finds none and gives the count.
                for (const float reach : {-1.0f, 0.0f, 100.0f, 700.0f, 5000.0f}) {
                    const float distance = scene.order[size_t(std::max(after, 0))]->sortDistance;
                    ASSERT_EQ(plainStop(scene, alive, after, distance, reach),
                              bobgridStop(grid, after, distance, reach))
                        << "after " << after << " reach " << reach << " pass " << pass;
                }
            }
            for (int32_t rank = 1; rank < count; rank += 3) {
                bobgridRemove(grid, rank);
                alive[size_t(rank)] = false;
            }
        }
        bobgridFree(grid);
    }
}

TEST(BlobGrid, AGatherHoldsEveryLaterLiveBlobThatPassesTheCube)
{
    struct Case {
        const char* what;
        float half, low, high, overlapRoot;
    };
    const Case cases[] = {
        {"sparse: few blobs in each cell", 200000.0f, 200.0f, 2500.0f, 1.0f},
        {"dense: many blobs in each cell", 8000.0f, 200.0f, 2500.0f, 1.0f},
        {"small blobs asked by big ones", 30000.0f, 16.0f, 4000.0f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        scene.make(600, c.half, c.low, c.high);
        BobGrid* grid = bobgridNew(scene.order.data(), 600, c.overlapRoot);
        ASSERT_NE(nullptr, grid);
        std::vector<bool> alive(600, true);
        // Some ranks asked about below, such as 0 and 77, are themselves removed; only the later
        // blobs have to be alive.
        for (int32_t rank = 0; rank < 600; rank += 7) {
            bobgridRemove(grid, rank);
            alive[size_t(rank)] = false;
        }
        for (int32_t after = 0; after < 600; after += 11) {
            const Blob& a = *scene.order[size_t(after)];
            // The upper bound is exclusive and caps the window: rank 0 looks up to 399, and rank
            // 220 stops at 599 and not at 619.
            const int32_t before = std::min(600, after + 400);
            const std::vector<int32_t> found = gather(grid, a, after, before);
            // The order is part of what a gather promises, and the binary searches below depend on
            // it.
            ASSERT_TRUE(std::is_sorted(found.begin(), found.end()));
            ASSERT_EQ(found.end(), std::adjacent_find(found.begin(), found.end()));
            for (int32_t rank = after + 1; rank < before; ++rank) {
                if (alive[size_t(rank)] && passesCube(a, *scene.order[size_t(rank)], c.overlapRoot)) {
                    ASSERT_TRUE(std::binary_search(found.begin(), found.end(), rank))
                        << "after " << after << " misses " << rank;
                }
            }
            // The opposite direction: nothing removed, outside the window or outside the cube may
            // be returned.
            for (const int32_t rank : found) {
                ASSERT_TRUE(rank > after && rank < before && alive[size_t(rank)]) << rank;
                // The slight slack allows for rounding right at the face of the cube: a limit of
                // 3000 becomes 3000.3.
                ASSERT_TRUE(passesCube(a, *scene.order[size_t(rank)], c.overlapRoot * 1.0001f)) << rank;
            }
        }
        bobgridFree(grid);
    }
}

TEST(BlobGrid, AGatherThatCoversAnotherHoldsItsBlobs)
{
    Scene scene;
    scene.make(800, 20000.0f, 300.0f, 2500.0f);
    BobGrid* grid = bobgridNew(scene.order.data(), 800, 1.0f);
    ASSERT_NE(nullptr, grid);
    int covered = 0;
    for (int32_t after = 0; after < 800; after += 5) {
        const Blob& wide = *scene.order[size_t(after)];
        const std::vector<int32_t> found = gather(grid, wide, after, 800);
        for (int k = 0; k < 4; ++k) {
            Blob narrow = wide;
            // Some of these radii are larger than the wide one and some centres lie far off, so
            // both answers of bobgridCovers occur.
            narrow.radius = wide.radius * scene.draw(0.2f, 1.3f);
            const float shift = wide.radius * 0.8f;
            narrow.centre = {wide.centre.x + scene.draw(-shift, shift), wide.centre.y + scene.draw(-shift, shift),
                             wide.centre.z + scene.draw(-shift, shift)};
            // Without cover nothing is promised about the two results, so the pair is skipped.
            if (!bobgridCovers(grid, &wide.centre, wide.radius, &narrow.centre, narrow.radius)) {
                continue;
            }
            ++covered;
            for (const int32_t rank : gather(grid, narrow, after, 800)) {
                ASSERT_TRUE(std::binary_search(found.begin(), found.end(), rank)) << after << " " << rank;
            }
        }
    }
    // Of the 640 pairs tried, more than 50 must be covered, or the loop above would have checked
    // next to nothing.
    EXPECT_GT(covered, 50);
    struct Case {
        Vector3 centre;
        float radius;
        bool covers;
    };
    // Cover means that, on each axis, the offset plus the smaller radius stays within the larger:
    // 300 + 700 fits in 1000, 301 + 700 does not. The second case is off by 300 on two axes at
    // once and still fits, so the shape is a cube and not a sphere. Anything that is not a number
    // is never covered.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, 1000.0f, true},        {{300.0f, -300.0f, 0.0f}, 700.0f, true},
        {{301.0f, 0.0f, 0.0f}, 700.0f, false},      {{0.0f, 0.0f, 0.0f}, 1001.0f, false},
        {{0.0f, 0.0f, 0.0f}, std::nanf(""), false}, {{std::nanf(""), 0.0f, 0.0f}, 10.0f, false},
    };
    const Vector3 origin = {0.0f, 0.0f, 0.0f};
    for (const Case& c : cases) {
        EXPECT_EQ(c.covers, bobgridCovers(grid, &origin, 1000.0f, &c.centre, c.radius))
            << c.centre.x << " " << c.radius;
    }
    bobgridFree(grid);
}

TEST(BlobGrid, AGatherAroundACentreThatIsNotANumberLeavesTheSweepToTheWalk)
{
    Scene scene;
    scene.make(200, 20000.0f, 300.0f, 2500.0f);
    BobGrid* grid = bobgridNew(scene.order.data(), 200, 1.0f);
    ASSERT_NE(nullptr, grid);
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    // Puts the bad value on each axis in turn, with an infinity on the last.
    for (const Vector3& centre : {Vector3{nan, 0.0f, 0.0f}, Vector3{0.0f, nan, 0.0f}, Vector3{0.0f, 0.0f, -inf}}) {
        double budget = std::numeric_limits<double>::infinity();
        const int32_t* ranks = nullptr;
        // The -1 is a refusal, distinct from 0 for an empty result, so the caller must not read it
        // as having no neighbours. The budget is unlimited, so it cannot be the cause.
        EXPECT_EQ(-1, bobgridGather(grid, &centre, 1000.0f, 0, 200, &budget, &ranks)) << centre.x << centre.y;
    }
    bobgridFree(grid);
}
