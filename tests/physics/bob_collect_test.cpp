// Filtered collections: the members of one universe blob that a filter takes,
// clustered with settings of their own.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "core/mem.h"
#include "tests/support/flying_scene.h"
#include "tests/support/test_universe.h"
#include "universe/bob.h"
#include "universe/otherstatics.h"
#include "universe/univ.h"

namespace {

// Builds the universe's blobs, takes the one holding the first mothership as the source, and
// collects from it with bobCollectFiltered into a separate list. The filters are plain functions
// without state of their own, so the expected source and the call count live in these two
// variables, which SetUp resets for each test. A collected list belongs to the test, which frees
// it with bobTreeFree before collecting again.
Blob* filterSource = nullptr;
int filterCalls = 0;

// Takes everything but the resource collectors.
int32_t noCollectors(Blob* source, UnivObject* object)
{
    EXPECT_EQ(filterSource, source);
    ++filterCalls;
    return object->objtype == OBJ_ShipType && static_cast<Ship*>(object)->shipType == ResourceCollector ? 0 : 1;
}

int32_t nothing(Blob*, UnivObject*)
{
    return 0;
}

// Works on a copy, so the universe's own settings stay as they are. Setting the smallest radius to
// the sphere size as well is what lets the test demand that no collected blob is smaller than the
// sphere.
BobProperties collectSettings(float sphere)
{
    BobProperties settings = univBobProperties;
    settings.startSphereSize = sphere;
    settings.smallestRadius = sphere;
    return settings;
}

class Collect : public TestUniverseFixture {
protected:
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        // The settings must be in place before the build, and the source blob exists only after
        // it.
        sceneBlobSettings();
        bobBuild(&univBobProperties, &universe.blobs);
        source = contents.motherships[0]->blob;
        filterSource = source;
        filterCalls = 0;
    }
    void TearDown() override
    {
        bobTreeFree(&out);
        TestUniverseFixture::TearDown();
    }
    Blob* source = nullptr;
    LinkedList out = {};
};

} // namespace

TEST_F(Collect, ClustersTheTakenShipsAndLeavesTheirUniverseBlob)
{
    // A drone, a mine and a bullet in the fleet's blob take no part.
    Ship* drone = contents.ships[7];
    // The type changes after the build, so the drone is already a member of the source blob. The
    // filter accepts both it and the mine, so their absence from the result is the collection's
    // own doing.
    drone->shipType = Drone;
    auto* mine = static_cast<Missile*>(memAlloc(sizeof(Missile), 0));
    std::memset(static_cast<void*>(mine), 0, sizeof(Missile));
    mine->objtype = OBJ_MissileType;
    mine->statics = &mineStatics[0];
    mine->missileType = MISSILE_Mine;
    mine->position = contents.ships[3]->position;
    listAppend(&universe.allObjects, &mine->allNode, mine);
    listAppend(&universe.missiles, &mine->missileNode, mine);
    bobAddObjectTo(source, mine);
    // Read after the mine has joined, so the count includes it.
    const int32_t sourceCount = source->members->count;
    const std::set<const UnivObject*> expected = {contents.ships[0], contents.ships[3], contents.ships[4],
                                                  contents.ships[5], contents.ships[6], contents.ships[8]};
    struct Case {
        float sphere;
        bool oneBlobEach; // spheres too small to touch at the fleet's spacing
    };
    for (const Case& c : {Case{100.0f, true}, Case{2000.0f, false}}) {
        SCOPED_TRACE(c.sphere);
        BobProperties settings = collectSettings(c.sphere);
        bobCollectFiltered(&settings, &out, source, noCollectors);
        // The filter is called as many times as there are members, drone and mine included.
        EXPECT_EQ(sourceCount, filterCalls);
        filterCalls = 0;
        std::set<const UnivObject*> collected;
        int friends = 0;
        for (ListNode* node = out.head; node != nullptr; node = node->next) {
            const Blob* blob = static_cast<const Blob*>(node->object);
            for (const BlobList* list : blob->lists) {
                EXPECT_EQ(nullptr, list) << "no category lists";
            }
            UnivObject** entries = bobListEntries(blob->members);
            for (int32_t i = 0; i < blob->members->count; ++i) {
                // insert reports false for a ship already seen, so a ship placed in two collected
                // blobs fails here.
                EXPECT_TRUE(collected.insert(entries[i]).second);
                EXPECT_EQ(source, entries[i]->blob) << "members keep their universe blob";
            }
            friends += blob->friendlyShipCount;
            const float dx = blob->centre.x - source->centre.x;
            const float dy = blob->centre.y - source->centre.y;
            const float dz = blob->centre.z - source->centre.z;
            // The key is a squared distance from the source blob's centre, not from the origin.
            EXPECT_FLOAT_EQ(dx * dx + dy * dy + dz * dz, blob->sortKey) << "measured from the source centre";
            EXPECT_LE(c.sphere, blob->radius);
        }
        EXPECT_EQ(expected, collected);
        EXPECT_EQ(int(expected.size()), friends);
        // Spheres of 100 give six blobs for the six expected ships; spheres of 2000 join them all
        // into one.
        EXPECT_EQ(c.oneBlobEach ? expected.size() : 1u, size_t(out.count));
        bobTreeFree(&out);
        EXPECT_EQ(0u, out.count);
    }
    EXPECT_EQ(sourceCount, source->members->count) << "the source blob is untouched";
    EXPECT_EQ(source, drone->blob);
    drone->shipType = LightInterceptor;
}

TEST_F(Collect, AnEmptyResultIsAnEmptyList)
{
    // This blob lives on the stack, so the collection must simply drop it from the list and not
    // free it. A caller therefore has to free an earlier result itself.
    Blob stale{};
    listAppend(&out, &stale.node, &stale);
    BobProperties settings = collectSettings(500.0f);
    bobCollectFiltered(&settings, &out, source, nothing);
    EXPECT_EQ(0u, out.count) << "the out list is set empty first";
    EXPECT_EQ(nullptr, out.head);
    Blob empty{};
    // A source without a member list must give an empty result with no filter call. The earlier
    // filter does not count its calls, so the counter is still 0.
    empty.members = nullptr;
    bobCollectFiltered(&settings, &out, &empty, noCollectors);
    EXPECT_EQ(0u, out.count);
    EXPECT_EQ(0, filterCalls);
}
