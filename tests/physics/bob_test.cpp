// Collision blobs: membership, sorted lists, survival, statistics.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "flying_scene.h"
#include "tests/support/test_universe.h"
#include "universe/bob.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

class Blobs : public TestUniverseFixture {
protected:
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        sceneBlobSettings();
    }
    static void build() { bobBuild(&univBobProperties, &universe.blobs); }
    static std::vector<Blob*> blobs()
    {
        std::vector<Blob*> all;
        for (ListNode* node = universe.blobs.head; node != nullptr; node = node->next) {
            all.push_back(static_cast<Blob*>(node->object));
        }
        return all;
    }
    static bool holds(const BlobList* list, const UnivObject* object)
    {
        UnivObject** entries = bobListEntries(const_cast<BlobList*>(list));
        for (int32_t i = 0; list != nullptr && i < list->count; ++i) {
            if (entries[i] == object) {
                return true;
            }
        }
        return false;
    }
    static void expectSorted(BlobList* list)
    {
        UnivObject** entries = bobListEntries(list);
        for (int32_t i = 1; i < list->count; ++i) {
            EXPECT_LE(entries[i - 1]->blobDistance, entries[i]->blobDistance);
        }
    }
};

} // namespace

TEST_F(Blobs, EveryClusteredObjectLandsInExactlyOneBlobWithSortedLists)
{
    FlyingScene scene;
    sceneCreate(&scene, 120, 20000.0f);
    build();
    ASSERT_LT(1u, universe.blobs.count);
    for (ListNode* node = universe.allObjects.head; node != nullptr; node = node->next) {
        const auto* object = static_cast<const UnivObject*>(node->object);
        int found = 0;
        for (Blob* blob : blobs()) {
            found += holds(blob->members, object) ? 1 : 0;
        }
        const bool skipped = object->objtype == OBJ_AsteroidType &&
                             static_cast<const ResourceObject*>(object)->resourceType == 0;
        EXPECT_EQ(skipped ? 0 : 1, found) << "kind " << object->objtype;
        if (found == 1) {
            EXPECT_TRUE(holds(object->blob->members, object)) << "the object names its blob";
        }
    }
    for (Blob* blob : blobs()) {
        expectSorted(blob->members);
        for (BlobList* list : blob->lists) {
            ASSERT_NE(nullptr, list);
            expectSorted(list);
        }
        EXPECT_EQ(blob->lists[BOB_ALL_SHIPS]->count,
                  blob->lists[BOB_SMALL_SHIPS]->count + blob->lists[BOB_BIG_SHIPS]->count);
    }
}

TEST_F(Blobs, EqualDistancesOrderByIdOnEveryBuild)
{
    // Four interceptors on a circle around a point: equal distances to the centre.
    std::vector<Ship*> ring;
    const float r = 100.0f;
    const Vector3 offsets[4] = {{r, 0, 0}, {-r, 0, 0}, {0, r, 0}, {0, -r, 0}};
    for (int i = 3; i >= 0; --i) {
        const Vector3 at = {offsets[i].x, offsets[i].y, 20000.0f};
        ring.push_back(univNewShipLinked(LightInterceptor, R1, &at, 0, 2));
    }
    build();
    Blob* blob = ring[0]->blob;
    ASSERT_NE(nullptr, blob);
    std::vector<uint16_t> ids;
    BlobList* ships = blob->lists[BOB_ALL_SHIPS];
    for (int32_t i = 0; i < ships->count; ++i) {
        ids.push_back(static_cast<Ship*>(bobListEntries(ships)[i])->shipId);
    }
    ASSERT_EQ(4u, ids.size());
    int ties = 0;
    for (size_t i = 1; i < ids.size(); ++i) {
        if (bobListEntries(ships)[i - 1]->blobDistance == bobListEntries(ships)[i]->blobDistance) {
            EXPECT_LT(ids[i - 1], ids[i]);
            ++ties;
        }
    }
    EXPECT_EQ(3, ties);
}

TEST_F(Blobs, NearestBlobTiesGoToTheEarlierAndAnEmptyListChangesNothing)
{
    Ship* ship = contents.ships[3];
    Blob* marker = reinterpret_cast<Blob*>(&ship->blob);
    ship->blob = marker;
    LinkedList none = {};
    bobAddObjectToNearest(&none, ship);
    EXPECT_EQ(marker, ship->blob);
    float distance = 0.0f;
    EXPECT_EQ(nullptr, bobFindNearest(&none, ship, &distance));
    EXPECT_EQ(1e21f, distance);
    Blob first{};
    Blob second{};
    first.centre = {ship->position.x + 10.0f, ship->position.y, ship->position.z};
    second.centre = {ship->position.x - 10.0f, ship->position.y, ship->position.z};
    LinkedList two = {};
    listAppend(&two, &first.node, &first);
    listAppend(&two, &second.node, &second);
    EXPECT_EQ(&first, bobFindNearest(&two, ship, &distance));
    EXPECT_FLOAT_EQ(100.0f, distance);
    listDetachAll(&two);
}

TEST_F(Blobs, AKeptBlobSurvivesARebuildUntilItLosesAShip)
{
    build();
    Ship* ship = contents.ships[3];
    Blob* before = ship->blob;
    ASSERT_NE(nullptr, before);
    before->shipMass = -1.0f; // a kept blob keeps its statistics
    build();
    EXPECT_EQ(before, ship->blob) << "nothing moved: the blob is kept";
    EXPECT_EQ(-1.0f, before->shipMass);
    Ship* leaving = contents.ships[4];
    ASSERT_EQ(before, leaving->blob);
    bobRemoveObject(leaving, &universe.blobs);
    EXPECT_NE(0u, before->flags & BLOB_LOST_MEMBER);
    EXPECT_FALSE(holds(before->lists[BOB_ALL_SHIPS], leaving));
    EXPECT_FALSE(holds(before->members, leaving));
    build();
    for (Blob* blob : blobs()) {
        EXPECT_EQ(0u, blob->flags & BLOB_LOST_MEMBER) << "rebuilt afresh";
    }
}

TEST_F(Blobs, ABlobWhoseMembersSpreadIsDissolved)
{
    build();
    Ship* ship = contents.ships[3];
    Blob* before = ship->blob;
    before->shipMass = -1.0f; // a kept blob keeps its statistics
    ship->position.z += before->radius * 3.0f;
    build();
    for (Blob* blob : blobs()) {
        EXPECT_NE(-1.0f, blob->shipMass) << "every blob was built afresh";
    }
}

TEST_F(Blobs, StatisticsCountEnemiesByClassAndFriendsOfTheCurrentPlayer)
{
    build();
    const Blob* home = contents.motherships[0]->blob;
    const Blob* enemy = contents.motherships[1]->blob;
    ASSERT_NE(home, enemy);
    EXPECT_EQ(TEST_SHIPS_PER_PLAYER, home->friendlyShipCount);
    EXPECT_NE(0u, home->flags & BLOB_FRIENDLY);
    EXPECT_NE(0u, home->flags & BLOB_MOTHERSHIP);
    EXPECT_EQ(0, enemy->friendlyShipCount);
    EXPECT_EQ(1, enemy->enemyCapitalCount) << "the frigate";
    EXPECT_EQ(5, enemy->enemyStrikeCount) << "the interceptors";
    EXPECT_EQ(3, enemy->enemyOtherCount) << "the mothership and the collectors";
    EXPECT_NE(0u, enemy->flags & BLOB_ENEMY_VISIBLE);
    const Blob* rocks = contents.asteroids[0]->blob;
    EXPECT_EQ(3, rocks->asteroidCount);
    EXPECT_NE(0u, rocks->flags & BLOB_ASTEROID);
    EXPECT_EQ(nullptr, contents.minorAsteroids[0]->blob) << "small asteroids belong to no blob";
}

TEST_F(Blobs, AnObjectWithARadiusOfExactly500IsBig)
{
    Ship* ship = contents.ships[3];
    auto* statics = const_cast<ObjStatics*>(ship->statics);
    const float saved = statics->collision.sphereRadius;
    statics->collision.sphereRadius = BOB_BIG_RADIUS;
    build();
    EXPECT_TRUE(holds(ship->blob->lists[BOB_BIG_SHIPS], ship));
    EXPECT_FALSE(holds(ship->blob->lists[BOB_SMALL_SHIPS], ship));
    statics->collision.sphereRadius = saved;
}

TEST_F(Blobs, UnsetSettingsBuildNoBlobs)
{
    univBobProperties = {};
    build();
    EXPECT_EQ(0u, universe.blobs.count);
}
