// Collision blobs: membership, sorted lists, survival, statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "blob_bounds.h"
#include "core/mem.h"
#include "net/alliance.h"
#include "render/camera.h"
#include "script/sp.h"
#include "tests/support/flying_scene.h"
#include "tests/support/test_universe.h"
#include "universe/bob.h"
#include "universe/coll.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

// Checks how objects are grouped into blobs, by running bobBuild or collBlobsRebuild over a small
// test universe and reading the result back. An object is followed through its blob pointer, the
// blob's member list and the lists per class, which have to agree with each other. The universe,
// the blob settings and the camera flag are globals, so a test that changes statics or flags puts
// them back. Several tests write a shipMass of -1 into a blob before building again: the mark
// survives if the blob is kept and is gone if its statistics are worked out anew.
class Blobs : public TestUniverseFixture {
protected:
    void SetUp() override
    {
        // The base fixture starts the universe first and the blob settings are applied afterwards;
        // restart() follows the same order.
        TestUniverseFixture::SetUp();
        sceneBlobSettings();
    }
    // Each call passes the same list, so a second build meets the blobs of the first and may keep
    // or dissolve them.
    static void build() { bobBuild(&univBobProperties, &universe.blobs); }
    // A fresh test universe, for one more case.
    void restart()
    {
        // Stopping the universe ends the life of its ships and blobs, so pointers taken before a
        // restart must be fetched again from contents.
        testUniverseStop();
        testUniverseStart();
        contents = {};
        testUniverseBuild(&contents);
        sceneBlobSettings();
    }
    // Returns a snapshot of the list. Take a new one after each build, because a build may
    // dissolve the blobs it points to.
    static std::vector<Blob*> blobs()
    {
        std::vector<Blob*> all;
        for (ListNode* node = universe.blobs.head; node != nullptr; node = node->next) {
            all.push_back(static_cast<Blob*>(node->object));
        }
        return all;
    }
    // Compares by address, and stops at the first match, so an object listed twice looks the same
    // as one listed once; count() tells the two apart.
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
    // Compares neighbours only, so empty lists and lists of one pass, and equal distances are
    // allowed. A distance that is not a number fails, because every ordered comparison with it is
    // false.
    static void expectSorted(BlobList* list)
    {
        UnivObject** entries = bobListEntries(list);
        for (int32_t i = 1; i < list->count; ++i) {
            EXPECT_LE(entries[i - 1]->blobDistance, entries[i]->blobDistance);
        }
    }
    // Counts each occurrence, so a weapon that was placed twice gives 2 where holds() would still
    // say true.
    static int count(const BlobList* list, const UnivObject* object)
    {
        int n = 0;
        UnivObject** entries = bobListEntries(const_cast<BlobList*>(list));
        for (int32_t i = 0; list != nullptr && i < list->count; ++i) {
            n += entries[i] == object ? 1 : 0;
        }
        return n;
    }
    // A mine or missile of the universe (freed with it).
    Missile* addMissile(int32_t type, const Vector3& at, UnivObject* target)
    {
        auto* missile = static_cast<Missile*>(memAlloc(sizeof(Missile), 0));
        // The zeroed memory leaves the blob pointer null, so the object belongs to no blob until a
        // build or bobAddObjectTo places it.
        std::memset(static_cast<void*>(missile), 0, sizeof(Missile));
        missile->objtype = OBJ_MissileType;
        missile->flags = SOF_Impactable | SOF_NotBumpable | SOF_TakesDamage;
        missile->statics = &mineStatics[0];
        missile->missileType = type;
        missile->position = at;
        missile->target = target;
        // The object is linked through two separate nodes, one for the list of all objects and one
        // for the list of its kind.
        listAppend(&universe.allObjects, &missile->allNode, missile);
        listAppend(&universe.missiles, &missile->missileNode, missile);
        return missile;
    }
    // Works like addMissile, but sets no flags and links the object into the bullet list. It
    // borrows the mine statics too, so its size is that of the first mine type.
    Bullet* addBullet(const Vector3& at, UnivObject* target)
    {
        auto* bullet = static_cast<Bullet*>(memAlloc(sizeof(Bullet), 0));
        std::memset(static_cast<void*>(bullet), 0, sizeof(Bullet));
        bullet->objtype = OBJ_BulletType;
        bullet->statics = &mineStatics[0];
        bullet->position = at;
        bullet->target = target;
        listAppend(&universe.allObjects, &bullet->allNode, bullet);
        listAppend(&universe.bullets, &bullet->bulletNode, bullet);
        return bullet;
    }
    // The radius a build gives the members' box.
    static float boundsRadius(const BlobList* members)
    {
        UnivObject** entries = bobListEntries(const_cast<BlobList*>(members));
        Vector3 centre;
        float radius;
        // Measures the members where they stand now, without the stored radius, so that a test can
        // compare the two. The centre is worked out as well but dropped.
        blobBoundsOf(std::vector<UnivObject*>(entries, entries + members->count), &centre, &radius);
        return radius;
    }
};

} // namespace

TEST_F(Blobs, EveryClusteredObjectLandsInExactlyOneBlobWithSortedLists)
{
    FlyingScene scene;
    sceneCreate(&scene, 120, 20000.0f);
    build();
    // With a single blob, landing in exactly one would prove little, so the scene has to split
    // into at least two.
    ASSERT_LT(1u, universe.blobs.count);
    for (ListNode* node = universe.allObjects.head; node != nullptr; node = node->next) {
        const auto* object = static_cast<const UnivObject*>(node->object);
        int found = 0;
        for (Blob* blob : blobs()) {
            // Adds one for each blob that holds the object, so a missing object gives 0 and one
            // shared by two blobs gives 2.
            found += holds(blob->members, object) ? 1 : 0;
        }
        // Asteroids of resource type 0 are the exception: they are expected in no blob at all.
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
            // A class without objects still has a list, with a count of 0, so readers of the lists
            // need no null check after a build.
            ASSERT_NE(nullptr, list);
            expectSorted(list);
        }
        // Small and big ships split the list of all ships: a ship that was in both lists or in
        // neither would break the sum.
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
    // The ships are created from the last offset to the first, so the order of creation is the
    // reverse of the table.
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
    // The ring stands far from the fleets, and its blob must hold these four ships and no others
    // for the tie count below to work.
    ASSERT_EQ(4u, ids.size());
    int ties = 0;
    for (size_t i = 1; i < ids.size(); ++i) {
        // The ids are compared only where the distances are exactly equal, since otherwise the
        // distance decides the order.
        if (bobListEntries(ships)[i - 1]->blobDistance == bobListEntries(ships)[i]->blobDistance) {
            EXPECT_LT(ids[i - 1], ids[i]);
            ++ties;
        }
    }
    // Four equal distances make three neighbouring pairs. Without this check, rounding could make
    // the distances differ and the id comparison above would be skipped unnoticed.
    EXPECT_EQ(3, ties);
}

TEST_F(Blobs, AResortMeasuresANotANumberPositionAsTheCentreAndOrdersTheRestByDistance)
{
    // Three interceptors of one blob, moved so that the member list reads
    // 500, not-a-number, 300 from the centre: every distance is a number,
    // so the list has one order, nearest first.
    std::vector<Ship*> line;
    for (int i = 0; i < 3; ++i) {
        const Vector3 at = {100.0f * float(i), 0.0f, 20000.0f};
        line.push_back(univNewShipLinked(LightInterceptor, R1, &at, 0, 2));
    }
    build();
    Blob* blob = line[0]->blob;
    ASSERT_NE(nullptr, blob);
    ASSERT_EQ(3, blob->members->count);
    UnivObject** entries = bobListEntries(blob->members);
    // A copy of the order before the resort. The resort rearranges the array behind entries in
    // place, so the old order would be lost.
    const std::vector<UnivObject*> before(entries, entries + 3);
    const Vector3 c = blob->centre;
    // The positions are set relative to the stored centre, in list order, so the distances to sort
    // are known: 500, none and 300.
    before[0]->position = {c.x + 500.0f, c.y, c.z};
    before[1]->position = {std::nanf(""), c.y, c.z};
    before[2]->position = {c.x + 300.0f, c.y, c.z};
    bobMembersResort(blob);
    EXPECT_EQ(0.0f, before[1]->blobDistance);
    // The distances become 0, 300 and 500, which puts the second entry first, the third next and
    // the first last.
    const std::vector<UnivObject*> expected = {before[1], before[2], before[0]};
    EXPECT_EQ(expected, std::vector<UnivObject*>(entries, entries + 3));
    // The distance is stored in the object and shared by each list that holds it, so a resort of
    // the members must leave the ship list in order too.
    expectSorted(blob->lists[BOB_ALL_SHIPS]);
}

TEST_F(Blobs, NearestBlobTiesGoToTheEarlierAndAnEmptyListChangesNothing)
{
    Ship* ship = contents.ships[3];
    // The address of the ship's own field serves as a marker: it is not null, no real blob can
    // have it, and it is only compared, never followed.
    Blob* marker = reinterpret_cast<Blob*>(&ship->blob);
    ship->blob = marker;
    LinkedList none = {};
    bobAddObjectToNearest(&none, ship);
    EXPECT_EQ(marker, ship->blob);
    float distance = 0.0f;
    EXPECT_EQ(nullptr, bobFindNearest(&none, ship, &distance));
    // With nothing to find, the result is null and the distance is left at a huge start value, so
    // a caller must test the pointer and not the distance.
    EXPECT_EQ(1e21f, distance);
    Blob first{};
    Blob second{};
    first.centre = {ship->position.x + 10.0f, ship->position.y, ship->position.z};
    second.centre = {ship->position.x - 10.0f, ship->position.y, ship->position.z};
    LinkedList two = {};
    // The order of appending decides the tie: both centres are 10 units away, on opposite sides of
    // the ship.
    listAppend(&two, &first.node, &first);
    listAppend(&two, &second.node, &second);
    EXPECT_EQ(&first, bobFindNearest(&two, ship, &distance));
    // The distance comes back squared: 10 units give 100.
    EXPECT_FLOAT_EQ(100.0f, distance);
    // The blobs live on the stack, so the list lets go of them before they go out of scope.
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
    // The removal takes effect in the lists at once, but the blob itself stays, flagged, until the
    // next build dissolves it.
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
    // Moving one ship by three radii makes the box of the members outgrow the stored radius, which
    // ends the blob.
    ship->position.z += before->radius * 3.0f;
    build();
    // Only one blob was marked, so finding the mark nowhere shows that its old statistics are
    // gone.
    for (Blob* blob : blobs()) {
        EXPECT_NE(-1.0f, blob->shipMass) << "every blob was built afresh";
    }
}

TEST_F(Blobs, StatisticsCountEnemiesByClassAndFriendsOfTheCurrentPlayer)
{
    build();
    // Fleet 0 belongs to the current player, and so its ships count as friends; fleet 1 is counted
    // by enemy class.
    const Blob* home = contents.motherships[0]->blob;
    const Blob* enemy = contents.motherships[1]->blob;
    ASSERT_NE(home, enemy);
    EXPECT_EQ(TEST_SHIPS_PER_PLAYER, home->friendlyShipCount);
    EXPECT_NE(0u, home->flags & BLOB_FRIENDLY);
    EXPECT_NE(0u, home->flags & BLOB_MOTHERSHIP);
    EXPECT_EQ(0, enemy->friendlyShipCount);
    // The three enemy counts do not overlap: 1 + 5 + 3 accounts for nine ships, each in one class.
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
    // Sets the radius exactly on the limit, which tells "at least" from "more than": the limit
    // itself already counts as big.
    statics->collision.sphereRadius = BOB_BIG_RADIUS;
    build();
    EXPECT_TRUE(holds(ship->blob->lists[BOB_BIG_SHIPS], ship));
    EXPECT_FALSE(holds(ship->blob->lists[BOB_SMALL_SHIPS], ship));
    // The statics are shared by the ships of this type and outlive the test. The checks above are
    // EXPECTs, so this line is reached even when one fails.
    statics->collision.sphereRadius = saved;
}

TEST_F(Blobs, UnsetSettingsBuildNoBlobs)
{
    // Clears each field to zero; SetUp applies the scene settings again before the next test.
    univBobProperties = {};
    build();
    EXPECT_EQ(0u, universe.blobs.count);
}

TEST_F(Blobs, AKeptBlobsListsFollowTheNewDistancesAfterARebuild)
{
    build();
    Blob* home = contents.motherships[0]->blob;
    home->shipMass = -1.0f;
    // The interceptors swap places inside the fleet: the box stays, the
    // order by distance from the centre changes.
    for (size_t i = 3, j = 7; i < j; ++i, --j) {
        std::swap(contents.ships[i]->position, contents.ships[j]->position);
    }
    build();
    ASSERT_EQ(home, contents.motherships[0]->blob);
    // The equal address alone is not enough, since a new blob could be given the memory of a
    // dissolved one; the mark settles it.
    ASSERT_EQ(-1.0f, home->shipMass) << "kept";
    expectSorted(home->members);
    for (BlobList* list : home->lists) {
        expectSorted(list);
    }
}

TEST_F(Blobs, SurvivalDependsOnTheRadiusAndTheCentreShift)
{
    // Two ships far enough apart for a box radius above the smallest radius.
    Ship* a = contents.ships[3];
    Ship* b = contents.ships[4];
    b->position.y = a->position.y + 2600.0f;
    build();
    Blob* blob = a->blob;
    ASSERT_EQ(blob, b->blob);
    const float bounds = boundsRadius(blob->members);
    // The stored radius has a lower limit. The box must be larger than that limit, or the radius
    // would not equal the box radius and the cases below would test the limit instead.
    ASSERT_LT(univBobProperties.smallestRadius, bounds);
    ASSERT_EQ(bounds, blob->radius);
    // Copied by value, because the restart in each case destroys the blob it comes from.
    const Vector3 centre = blob->centre;
    struct Case {
        const char* what;
        float radius;
        float shift; // of the stored centre, as a fraction of the radius
        bool kept;
    };
    // The shift is judged by its square against a tenth of the squared radius: 0.3 gives 0.09 and
    // the blob is kept, 0.33 gives 0.1089 and it is dissolved. For the radius, equality still
    // keeps the blob.
    const Case cases[] = {
        {"radius equal to the box radius", bounds, 0.0f, true},
        {"box radius one unit larger", bounds - 1.0f, 0.0f, false},
        {"centre moved by less than sqrt(0.1) of the radius", bounds, 0.3f, true},
        {"centre moved by more than sqrt(0.1) of the radius", bounds, 0.33f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes the stored radius and centre, so it starts from a new universe. The
        // bounds measured above still apply because the ships are placed in the same way.
        restart();
        contents.ships[4]->position.y = contents.ships[3]->position.y + 2600.0f;
        build();
        Blob* kept = contents.ships[3]->blob;
        // Altering the stored values, and not the ships, lets the test reach each limit exactly:
        // the next build compares them with the unchanged members.
        kept->radius = c.radius;
        kept->centre = {centre.x + c.shift * c.radius, centre.y, centre.z};
        kept->shipMass = -1.0f;
        build();
        EXPECT_EQ(c.kept, contents.ships[3]->blob == kept && kept->shipMass == -1.0f);
    }
}

TEST_F(Blobs, AResetRequestRebuildsEveryBlobWithTheNewFriends)
{
    struct Case {
        const char* what;
        void (*raise)();
        int homeFriends;
        int enemyFriends;
    };
    // Changing the player moves the friends from one fleet to the other, while an alliance makes
    // both fleets friendly at once.
    const Case cases[] = {
        {"the current player changes", [] { univCurPlayerSet(1); }, 0, TEST_SHIPS_PER_PLAYER},
        {"an alliance is formed",
         [] { allianceFormed(ALLIANCE_FORM, 0, 1); },
         TEST_SHIPS_PER_PLAYER, TEST_SHIPS_PER_PLAYER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // Clears any request left from the restart, so that the check after raise() sees only what
        // the event itself asked for.
        universe.blobResetRequest = 0;
        collBlobsRebuild();
        Blob* home = contents.motherships[0]->blob;
        Blob* enemy = contents.motherships[1]->blob;
        // This also shows that the restart has undone the change of player or alliance made by the
        // case before.
        ASSERT_EQ(TEST_SHIPS_PER_PLAYER, home->friendlyShipCount);
        ASSERT_EQ(0, enemy->friendlyShipCount);
        home->shipMass = -1.0f;
        c.raise();
        EXPECT_NE(0, universe.blobResetRequest);
        collBlobsRebuild();
        EXPECT_EQ(0, universe.blobResetRequest);
        // The reset dissolves the old blobs, so both pointers are read again from the motherships.
        home = contents.motherships[0]->blob;
        enemy = contents.motherships[1]->blob;
        EXPECT_NE(-1.0f, home->shipMass) << "built afresh";
        EXPECT_EQ(c.homeFriends, home->friendlyShipCount);
        EXPECT_EQ(c.enemyFriends, enemy->friendlyShipCount);
    }
}

TEST_F(Blobs, EveryBlobIsMarkedWhileThePlayerIsOut)
{
    build();
    // The enemy fleet has no such flag in a normal build, so finding it later must come from the
    // camera state.
    EXPECT_EQ(0u, contents.motherships[1]->blob->flags & BLOB_PROBE) << "enemy fleet, player in";
    camPlayerOut = 1;
    // Nothing has moved, so without the reset request the existing blobs could be kept with their
    // old flags.
    universe.blobResetRequest = 1;
    collBlobsRebuild();
    // The flag is read during the rebuild and is a global, so it is put back before the checks.
    camPlayerOut = 0;
    for (Blob* blob : blobs()) {
        EXPECT_NE(0u, blob->flags & BLOB_PROBE);
    }
}

TEST_F(Blobs, MinesSeedBlobsWhileBulletsAndMissilesJoinTheirTargetsOrTheNearest)
{
    Ship* target = contents.ships[12];
    const Vector3 far = {60000.0f, 60000.0f, 60000.0f};
    Missile* loneMine = addMissile(MISSILE_Mine, far, nullptr);
    Missile* mineNearShips = addMissile(MISSILE_Mine, contents.ships[3]->position, nullptr);
    // These weapons start 500 units from the lone mine and far from the fleets, so joining the
    // target's blob can only come from having a target, not from being near.
    const Vector3 beside = {far.x + 500.0f, far.y, far.z};
    Missile* aimed = addMissile(MISSILE_Regular, beside, target);
    Missile* loose = addMissile(MISSILE_Regular, beside, nullptr);
    Bullet* shot = addBullet(beside, target);
    Bullet* stray = addBullet(beside, nullptr);
    build();
    Blob* mineBlob = loneMine->blob;
    ASSERT_NE(nullptr, mineBlob);
    // The three are the mine, the loose missile and the stray bullet; the two aimed weapons beside
    // them went to the blob of their target.
    EXPECT_EQ(3, mineBlob->members->count) << "the mine and the two weapons without a target";
    EXPECT_FLOAT_EQ(0.1f, mineBlob->mass);
    EXPECT_EQ(1, count(mineBlob->lists[BOB_MINES], loneMine));
    EXPECT_EQ(0, count(mineBlob->lists[BOB_SMALL_OBSTACLES], loneMine)) << "mines are no obstacles";
    EXPECT_EQ(1, count(mineBlob->lists[BOB_MISSILES], loose));
    EXPECT_EQ(1, count(mineBlob->lists[BOB_BULLETS], stray));
    EXPECT_EQ(target->blob, aimed->blob);
    EXPECT_EQ(target->blob, shot->blob);
    EXPECT_EQ(1, count(target->blob->lists[BOB_MISSILES], aimed));
    // A mine among ships does not get a blob of its own but shares theirs.
    EXPECT_EQ(contents.ships[3]->blob, mineNearShips->blob);
    // A rebuild that keeps the blobs places the weapons again, once each.
    build();
    ASSERT_EQ(mineBlob, loneMine->blob);
    for (UnivObject* o : std::vector<UnivObject*>{loneMine, mineNearShips, aimed, loose, shot, stray}) {
        int found = 0;
        for (Blob* blob : blobs()) {
            // Uses count() and not holds(), so a weapon that was added again without first being
            // taken out shows up as 2.
            found += count(blob->members, o);
        }
        EXPECT_EQ(1, found) << "kind " << o->objtype;
    }
}

TEST_F(Blobs, AMissileOrMineMovesFromOneBlobToAnother)
{
    build();
    Blob* from = contents.motherships[0]->blob;
    Blob* to = contents.motherships[1]->blob;
    ASSERT_NE(from, to);
    // Created after the build, so neither weapon has a blob yet, and both are added by hand below.
    Missile* missile = addMissile(MISSILE_Regular, contents.ships[4]->position, contents.ships[4]);
    Missile* mine = addMissile(MISSILE_Mine, contents.ships[5]->position, nullptr);
    bobAddObjectTo(from, missile);
    bobAddObjectTo(from, mine);
    // Taken with both weapons already inside, so after the loop the count must be lower by exactly
    // two.
    const int32_t members = from->members->count;
    for (Missile* m : {missile, mine}) {
        const int32_t list = m == mine ? BOB_MINES : BOB_MISSILES;
        ASSERT_EQ(1, count(from->lists[list], m));
        // Unlike bobRemoveObject, this clears the object's blob pointer, so the object belongs
        // nowhere until bobAddObjectTo places it again.
        bobRemoveForMove(from, m);
        EXPECT_EQ(nullptr, m->blob);
        EXPECT_EQ(0, count(from->members, m));
        EXPECT_EQ(0, count(from->lists[list], m));
        expectSorted(from->members);
        bobAddObjectTo(to, m);
        EXPECT_EQ(to, m->blob);
        EXPECT_EQ(1, count(to->lists[list], m));
        expectSorted(to->lists[list]);
        expectSorted(to->members);
    }
    EXPECT_EQ(members - 2, from->members->count);
    EXPECT_EQ(0u, from->flags & BLOB_LOST_MEMBER) << "weapons leave without dissolving the blob";
}

TEST_F(Blobs, AWreckDrawnFarAwayBelongsToNoBlob)
{
    auto* statics = static_cast<DerelictStatics*>(contents.shipwreck->statics);
    const auto saved = statics->worldRender;
    statics->worldRender = 1;
    build();
    // The setting matters only while the blobs are built; it sits in shared statics, so it is
    // restored before the checks.
    statics->worldRender = saved;
    for (Blob* blob : blobs()) {
        EXPECT_EQ(0, count(blob->members, contents.shipwreck));
    }
}

TEST_F(Blobs, TheBiggestRadiusOfALevel)
{
    struct Case {
        int32_t singlePlayer;
        int32_t mission;
        float expected;
    };
    const float script = univBobProperties.biggestRadiusScript;
    // Both conditions are needed for the special radius: mission 6 outside the single player game
    // and mission 5 inside it take the value of the script.
    const Case cases[] = {
        {0, 6, script},
        {1, 5, script},
        {1, 6, SINGLEPLAYER_BOBBIGGESTRADIUS_LEVEL6},
    };
    for (const Case& c : cases) {
        // A value that no case expects, so a call that wrote nothing would be noticed.
        univBobProperties.biggestRadius = 1.0f;
        singlePlayerGame = c.singlePlayer;
        singlePlayerMission = c.mission;
        bobBiggestRadiusForLevel();
        EXPECT_EQ(c.expected, univBobProperties.biggestRadius) << c.singlePlayer << " " << c.mission;
    }
    singlePlayerGame = 0;
    singlePlayerMission = 0;
    EXPECT_EQ(40000.0f, SINGLEPLAYER_BOBBIGGESTRADIUS_LEVEL6) << "the sample script keeps the default";
}

TEST_F(Blobs, OnlyALostShipOrResourceMarksTheBlobForDissolving)
{
    // The weapons are added before the build, which places them in the blobs of the ships they aim
    // at.
    Bullet* bullet = addBullet(contents.ships[5]->position, contents.ships[5]);
    Missile* missile = addMissile(MISSILE_Regular, contents.ships[6]->position, contents.ships[6]);
    build();
    struct Case {
        const char* what;
        UnivObject* object;
        bool marks;
    };
    const Case cases[] = {
        {"ship", contents.ships[4], true},
        {"asteroid", contents.asteroids[0], true},
        {"dust cloud", contents.dustCloud, true},
        {"derelict", contents.shipwreck, false},
        {"bullet", bullet, false},
        {"missile", missile, false},
    };
    for (const Case& c : cases) {
        Blob* blob = c.object->blob;
        ASSERT_NE(nullptr, blob) << c.what;
        // Cases can share a blob, so the flag is cleared each time; otherwise the mark left by the
        // ship would make the bullet and the missile appear to set it.
        blob->flags &= ~BLOB_LOST_MEMBER;
        bobRemoveObject(c.object, &universe.blobs);
        EXPECT_EQ(0, count(blob->members, c.object)) << c.what;
        for (const BlobList* list : blob->lists) {
            EXPECT_EQ(0, count(list, c.object)) << c.what;
        }
        EXPECT_EQ(c.marks, (blob->flags & BLOB_LOST_MEMBER) != 0) << c.what;
        EXPECT_EQ(blob, c.object->blob) << "the blob field is left to the caller";
    }
}
