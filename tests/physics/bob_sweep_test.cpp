// The blob build against a plain transcription of the clustering: seeds in
// all-objects order sorted by squared distance from the origin, sweeps of
// every blob against every later one in list order until a sweep merges
// nothing, bounds recomputed from the members.  Scenes where the sweep must
// look far (a dense lattice, a shell around the origin, ships on one spot),
// where blobs grow (squadrons, mixed sizes) and where small groups lie far
// apart (lines of eight over a wide lattice) must give exactly the same
// blobs, in the same order, with the same centres and radii.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "blob_bounds.h"
#include "tests/support/flying_scene.h"
#include "tests/support/test_universe.h"
#include "universe/bob.h"
#include "universe/otherstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

// Places the same ships before two clusterings, the slow referenceBuild and the real bobBuild, and
// demands identical blobs from both. Each pairing of settings and scene starts a fresh universe,
// sets univBobProperties, places ships, and then runs the reference and the build on that state.
// The reference keeps its blobs in a vector whose order matters, because it decides which pairs
// meet first and is compared with the order of the built list. One random seed runs through all
// pairings, so a scene's ships depend on the pairings before it. A second test covers the seed
// order when a key is not a number.
struct RefBlob {
    std::vector<UnivObject*> members;
    Vector3 centre;
    float radius;
    float invVolume;
    float mass;
    float sortKey;
};

// The results are compared for exact equality, so the root has to come from mathFastSqrt and be
// narrowed to float. Another root could differ in the last bit and tip a merge decision.
float refSqrt(float value)
{
    return float(mathFastSqrt(double(value)));
}

std::vector<RefBlob> referenceBuild()
{
    const BobProperties& p = univBobProperties;
    const float s = p.startSphereSize;
    // Volume of a sphere, 4/3 pi times the radius cubed. Seeds all start with the same radius
    // whatever the ship's size; only their masses differ.
    const float volume = 4.1887903f * s * s * s;
    std::vector<RefBlob> list;
    for (ListNode* node = universe.allObjects.head; node != nullptr; node = node->next) {
        auto* o = static_cast<UnivObject*>(node->object);
        if (o->objtype != OBJ_ShipType) {
            continue; // the scenes hold ships and the test universe's few others
        }
        const Vector3& q = o->position;
        list.push_back({{o}, q, s, 1.0f / volume, o->statics->mass, q.x * q.x + q.y * q.y + q.z * q.z});
    }
    // Stability matters: ships with equal keys, such as those on one spot, must keep their
    // all-objects order.
    std::stable_sort(list.begin(), list.end(), [](const RefBlob& a, const RefBlob& b) { return a.sortKey < b.sortKey; });
    // A merged blob has new bounds and may now reach one it was tested against earlier, so sweeps
    // repeat until one passes without a merge.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t ia = 0; ia < list.size(); ++ia) {
            // Taken once per outer step. If a merges in the inner loop, its radius and centre
            // change but this distance does not, and that affects where the loop stops.
            const float dA = refSqrt(list[ia].sortKey);
            // No increment here: a rejected pair steps ib on, while a merge erases the entry so
            // that the next blob slides into the same index.
            for (size_t ib = ia + 1; ib < list.size();) {
                RefBlob& a = list[ia];
                const RefBlob& b = list[ib];
                const float dB = refSqrt(b.sortKey);
                // Two centres are at least as far apart as their distances from the origin differ,
                // which allows an early stop in a sorted list. The list is not sorted again after
                // merges, so the stop also shapes the result and is not just a shortcut.
                if (dB - dA > p.biggestRadius + a.radius) {
                    break;
                }
                const float m = a.radius + b.radius;
                const float o = p.overlapRoot * m;
                const float dx = a.centre.x - b.centre.x;
                const float dy = a.centre.y - b.centre.y;
                const float dz = a.centre.z - b.centre.z;
                const float d = dx * dx + dy * dy + dz * dz;
                // The cheap axis tests come before the squared distance. With a factor of 2.25 the
                // root is 1.5, so two seeds of radius 600 have m = 1200 and o = 1800, and d may be
                // at most 2.25 * 1200 * 1200 = 1800 squared.
                if (dB - dA > o || std::fabs(dx) > o || std::fabs(dy) > o || std::fabs(dz) > o ||
                    d > p.overlapFactor * m * m) {
                    ++ib;
                    continue;
                }
                // Radius of the sphere that spans both blobs: radii of 600 with centres 200 apart
                // give 700.
                const float r = (a.radius + refSqrt(d) + b.radius) * 0.5f;
                const float v = 4.1887903f * r * r * r;
                const float density = (a.mass + b.mass) / v;
                // A merge must make something denser than either part, or dense enough outright
                // while still below the biggest radius. Two equal seeds of radius 600 and 200
                // apart hold twice the mass in 1.59 times the volume, so they merge; at 800 apart
                // the volume is 4.63 times as large and only densityHigh can let them through.
                if (!(density > std::fmax(a.mass * a.invVolume, b.mass * b.invVolume) ||
                      (density > p.densityHigh && r < p.biggestRadius))) {
                    ++ib;
                    continue;
                }
                a.members.insert(a.members.end(), b.members.begin(), b.members.end());
                blobBoundsOf(a.members, &a.centre, &a.radius);
                // The volume is that of the spanning sphere r, not of the radius just worked out
                // from the members. Later density comparisons depend on this difference.
                a.invVolume = 1.0f / v;
                a.mass += b.mass;
                a.sortKey = a.centre.x * a.centre.x + a.centre.y * a.centre.y + a.centre.z * a.centre.z;
                list.erase(list.begin() + std::ptrdiff_t(ib));
                merged = true;
            }
        }
    }
    for (RefBlob& blob : list) {
        // Applied after the last sweep, so the minimum radius never influences a merge.
        blob.radius = std::fmax(blob.radius, p.smallestRadius);
        std::sort(blob.members.begin(), blob.members.end());
    }
    return list;
}

struct Scene {
    const char* what;
    void (*place)(uint32_t* seed);
};

// Gives a value from -half up to but not including half. The seed wraps at 32 bits, and its top 24
// bits fit a float exactly.
float draw(uint32_t* seed, float half)
{
    *seed = *seed * 1664525u + 1013904223u;
    return (float(*seed >> 8) / float(1u << 24) * 2.0f - 1.0f) * half;
}

void ship(int32_t type, float x, float y, float z)
{
    const Vector3 at = {x, y, z};
    univNewShipLinked(type, R1, &at, 0, 2);
}

const Scene scenes[] = {
    {"a lattice of ships too far apart to merge, all within the sweep's reach",
     [](uint32_t*) {
         for (int i = 0; i < 12 * 12 * 12; ++i) {
             // The index counts along x, then y, then z: 157 becomes (1, 1, 1), or 1100 on each
             // axis.
             ship(LightInterceptor, float(i % 12) * 1100.0f, float(i / 12 % 12) * 1100.0f, float(i / 144) * 1100.0f);
         }
     }},
    {"squadrons that each merge into one blob",
     [](uint32_t* seed) {
         for (int squadron = 0; squadron < 40; ++squadron) {
             const float x = draw(seed, 60000.0f), y = draw(seed, 60000.0f), z = draw(seed, 60000.0f);
             for (int i = 0; i < 25; ++i) {
                 ship(LightInterceptor, x + float(i % 5) * 200.0f, y + float(i / 5) * 200.0f, z);
             }
         }
     }},
    {"ships of every size at random",
     [](uint32_t* seed) {
         const int32_t types[] = {LightInterceptor, LightInterceptor, StandardFrigate, ResourceCollector, Mothership};
         for (int i = 0; i < 1500; ++i) {
             // Every fifth ship would be a Mothership, but only indices 4, 54, 104 and so on keep
             // that type, 30 in all; the rest of them become interceptors.
             const int32_t type = types[i % 5 == 4 && i % 50 != 4 ? 0 : i % 5];
             // The order in which the three draws are evaluated is up to the compiler. That does
             // not matter, because both builds read the ships as placed.
             ship(type, draw(seed, 30000.0f), draw(seed, 30000.0f), draw(seed, 30000.0f));
         }
     }},
    {"a shell around the origin: every ship at the same distance",
     [](uint32_t* seed) {
         for (int i = 0; i < 1200; ++i) {
             Vector3 v = {draw(seed, 1.0f), draw(seed, 1.0f), draw(seed, 1.0f)};
             const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
             // Scaling to one length makes the sort keys equal but for rounding, so the early stop
             // on origin distance rules out almost nothing.
             ship(LightInterceptor, v.x / length * 40000.0f, v.y / length * 40000.0f, v.z / length * 40000.0f);
         }
     }},
    {"groups of eight in a line, in cells far apart over a wide lattice",
     [](uint32_t*) {
         const int32_t group[] = {ResourceCollector, ResourceCollector, LightInterceptor, LightInterceptor,
                                  LightInterceptor,  LightInterceptor,  LightInterceptor, StandardFrigate};
         for (int cell = 0; cell < 9 * 9 * 3; ++cell) {
             // Cells run from -72000 to 72000 in x and y, and z takes three layers 18000 apart.
             // Each line of eight is only 2100 long, so groups stay well separated.
             const float x = float(cell % 9 - 4) * 18000.0f, y = float(cell / 9 % 9 - 4) * 18000.0f;
             const float z = float(cell / 81 - 1) * 18000.0f;
             for (int i = 0; i < 8; ++i) {
                 ship(group[i], x, y + float(i) * 300.0f, z);
             }
         }
     }},
    {"many ships on one spot among a crowd",
     [](uint32_t* seed) {
         for (int i = 0; i < 300; ++i) {
             ship(LightInterceptor, 5000.0f, -3000.0f, 800.0f);
         }
         for (int i = 0; i < 700; ++i) {
             ship(LightInterceptor, draw(seed, 9000.0f), draw(seed, 9000.0f), draw(seed, 9000.0f));
         }
     }},
    {"close groups whose grown blobs merge again in later sweeps",
     [](uint32_t* seed) {
         for (int group = 0; group < 150; ++group) {
             const float x = draw(seed, 12000.0f), y = draw(seed, 12000.0f), z = draw(seed, 12000.0f);
             for (int i = 0; i < 6; ++i) {
                 ship(i % 3 == 2 ? StandardFrigate : LightInterceptor, x + draw(seed, 400.0f), y + draw(seed, 400.0f),
                      z + draw(seed, 400.0f));
             }
         }
     }},
};

struct Settings {
    float startSphereSize;
    float overlapFactor;
    float densityHigh;
};

// For two fresh seeds these rows allow merges at centre distances up to 4000, 1800 and about 4243.
const Settings settings[] = {
    {2000.0f, 1.0f, 0.0000001f},
    {600.0f, 2.25f, 0.00000001f},
    {3000.0f, 0.5f, 0.000001f},
};

class BlobSweep : public TestUniverseFixture {};

} // namespace

TEST_F(BlobSweep, TheBuildGivesTheBlobsOfThePlainSweep)
{
    uint32_t seed = 77;
    for (const Settings& set : settings) {
        for (const Scene& scene : scenes) {
            SCOPED_TRACE(scene.what);
            SCOPED_TRACE(set.startSphereSize);
            testUniverseStop();
            testUniverseStart();
            // The scene settings go in first and the row's values on top of them. The root must
            // follow the factor, since the sweep uses both for the same limit.
            sceneBlobSettings();
            univBobProperties.startSphereSize = set.startSphereSize;
            univBobProperties.overlapFactor = set.overlapFactor;
            univBobProperties.overlapRoot = std::sqrt(set.overlapFactor);
            univBobProperties.densityHigh = set.densityHigh;
            scene.place(&seed);
            const std::vector<RefBlob> expected = referenceBuild();
            bobBuild(&univBobProperties, &universe.blobs);
            // Must stop the test on a mismatch, because the loop below indexes expected by
            // position in the built list.
            ASSERT_EQ(expected.size(), size_t(universe.blobs.count));
            size_t index = 0;
            for (ListNode* node = universe.blobs.head; node != nullptr; node = node->next, ++index) {
                const Blob* blob = static_cast<const Blob*>(node->object);
                const RefBlob& want = expected[index];
                std::vector<UnivObject*> members(bobListEntries(blob->members),
                                                 bobListEntries(blob->members) + blob->members->count);
                // Members are compared as sets, so both sides are sorted by address; the order of
                // the blobs themselves is still checked.
                std::sort(members.begin(), members.end());
                ASSERT_EQ(want.members, members) << "blob " << index;
                EXPECT_EQ(want.radius, blob->radius) << "blob " << index;
                EXPECT_EQ(want.centre.x, blob->centre.x) << "blob " << index;
                EXPECT_EQ(want.centre.y, blob->centre.y) << "blob " << index;
                EXPECT_EQ(want.centre.z, blob->centre.z) << "blob " << index;
            }
        }
    }
}

TEST_F(BlobSweep, ASeedKeyThatIsNotANumberKeepsTheOrderOfTheListSort)
{
    // A key that is not a number compares equal to every other, so no order
    // is the one order of a stable sort: the list merge sort leaves this
    // not-a-number key (the first seed) ahead of the test universe's seeds
    // and of a far ship, where a sort by value would put it last.
    sceneBlobSettings();
    const Vector3 near = {50000.0f, 0.0f, 0.0f};
    const Vector3 far = {0.0f, 0.0f, 90000.0f};
    Ship* lost = univNewShipLinked(LightInterceptor, R1, &near, 0, 2);
    Ship* other = univNewShipLinked(LightInterceptor, R1, &far, 0, 2);
    // Set after the ship is created and before the build, which then computes a key that is not a
    // number from this position.
    lost->position = {std::nanf(""), 0.0f, 0.0f};
    bobBuild(&univBobProperties, &universe.blobs);
    std::vector<UnivObject*> order;
    for (ListNode* node = universe.blobs.head; node != nullptr; node = node->next) {
        const Blob* blob = static_cast<const Blob*>(node->object);
        // Joining the members in blob order exposes the seed order at both ends, even if ships in
        // between have merged.
        order.insert(order.end(), bobListEntries(blob->members), bobListEntries(blob->members) + blob->members->count);
    }
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(lost, order.front());
    EXPECT_EQ(other, order.back());
}
