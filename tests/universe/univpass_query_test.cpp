// The universe queries of the object passes: the enemies a ship notices, the
// nearest resource a collector may harvest, the resource totals, and the
// regrowth of the level's regrowth volumes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/calllog.h"
#include "core/list.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/tweakfiles.h"
#include "orders/cmd.h"
#include "orders/sellist.h"
#include "script/nis.h"
#include "tests/support/test_universe.h"
#include "universe/bob.h"
#include "universe/level.h"
#include "universe/otherstatics.h"
#include "universe/univ.h"
#include "universe/univpass.h"

namespace {

// The random stream the queries draw from. The tests reset it to replay the same values and to
// count how many were taken.
constexpr int STREAM = 10;

// A collision blob of its own holding the given members, for the noticing
// ship; members point at it while the test runs.
class Noticing : public TestUniverseFixture {
protected:
    Blob blob{};
    // Raw storage for the blob's member list: the header followed by one pointer per member. The
    // blob points into it, so it has to live as long as the blob is used.
    std::vector<unsigned char> block;
    std::vector<UnivObject*> members;
    // Filled when the fixture object is constructed, before SetUp writes the globals, so these are
    // the values to put back.
    float savedTimes[3] = {TW_NOONE_SEE_TIME, TW_FIRST_SEE_TIME, TW_SECOND_SEE_TIME};
    uint32_t savedPercentages[2] = {TW_FIRST_SEE_PERCENTAGE, TW_SECOND_SEE_PERCENTAGE};

    Ship* watcher() { return contents.ships[8]; }
    // The second player's ships follow the first player's in the sample list, so index 0 here is
    // that player's first ship.
    Ship* enemy(int index) { return contents.ships[TEST_SHIPS_PER_PLAYER + index]; }
    // Sets windows that end at 1, 2 and 3 seconds after a shot. With the time at 100 and the last
    // shot at -20, each ship fired 120 seconds ago, far beyond them, so chance plays no part
    // unless a test moves a shot.
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        TW_NOONE_SEE_TIME = 1.0f;
        TW_FIRST_SEE_TIME = 2.0f;
        TW_SECOND_SEE_TIME = 3.0f;
        universe.time = 100.0f;
        for (Ship* ship : contents.ships) {
            ship->lastFiredTime = -20.0f;
        }
    }
    // The blob is part of this object, so its members must let go of it before the universe is
    // torn down. The tweak values are globals and would otherwise carry over into later tests.
    void TearDown() override
    {
        for (UnivObject* member : members) {
            member->blob = nullptr;
        }
        TW_NOONE_SEE_TIME = savedTimes[0];
        TW_FIRST_SEE_TIME = savedTimes[1];
        TW_SECOND_SEE_TIME = savedTimes[2];
        TW_FIRST_SEE_PERCENTAGE = savedPercentages[0];
        TW_SECOND_SEE_PERCENTAGE = savedPercentages[1];
        TestUniverseFixture::TearDown();
    }
    // Makes the given objects the blob's members, in the given order, and points each of them back
    // at the blob. The query reaches the others through the watcher's blob, so the watcher has to
    // be in the list.
    void blobOf(std::vector<UnivObject*> objects)
    {
        members = std::move(objects);
        // Assigning may move the storage, which is why the blob's pointer is set again at the end
        // of each call.
        block.assign(sizeof(BlobList) + members.size() * sizeof(UnivObject*), 0);
        auto* list = reinterpret_cast<BlobList*>(block.data());
        list->count = int32_t(members.size());
        for (size_t index = 0; index < members.size(); ++index) {
            bobListEntries(list)[index] = members[index];
            members[index]->blob = &blob;
        }
        blob.members = list;
    }
    // Puts the ship at the offset from the watcher.
    void place(Ship* ship, Vector3 offset)
    {
        ship->position = {watcher()->position.x + offset.x, watcher()->position.y + offset.y,
                          watcher()->position.z + offset.z};
    }
    // Runs the query and copies its result into a vector, so that the tests have no list to
    // release. A null result becomes an empty vector.
    std::vector<Ship*> noticed(float range)
    {
        std::vector<Ship*> ships;
        SelectionList* list = univNearbyEnemies(watcher(), range);
        for (int32_t index = 0; list != nullptr && index < list->numShips; ++index) {
            ships.push_back(list->ship[index]);
        }
        if (list != nullptr) {
            EXPECT_LT(0, list->numShips) << "an empty result is null";
            memRelease(list);
        }
        return ships;
    }
};

} // namespace

// Each member stands for one rule. The four ships placed at 10, 10, 10 are well within range, so
// only their flags or their owner can keep them out.
TEST_F(Noticing, EnemiesInRangeInBlobOrderButNotFriendsOrShipsOutOfView)
{
    Ship* near = enemy(3);
    Ship* edge = enemy(4);
    Ship* salvaged = enemy(5);
    Ship* cloaked = enemy(6);
    Ship* seenCloaked = enemy(7);
    Ship* friendly = contents.ships[4];
    place(near, {100.0f, -100.0f, 50.0f});
    place(edge, {500.0f, 0.0f, 0.0f});
    for (Ship* ship : {salvaged, cloaked, seenCloaked, friendly}) {
        place(ship, {10.0f, 10.0f, 10.0f});
    }
    salvaged->flags |= SOF_Salvaged;
    cloaked->flags |= SOF_Cloaked;
    seenCloaked->flags |= SOF_Cloaked;
    // One bit per player: the watcher's owner sees this cloaked ship, so it is treated like one in
    // plain view.
    seenCloaked->seenByPlayers = 1u << watcher()->owner->index;
    blobOf({seenCloaked, watcher(), contents.asteroids[0], friendly, edge, salvaged, cloaked, near});
    // The edge ship is exactly 500 away on one axis and falls out. Near comes last because it is
    // last in the blob, not because of its distance.
    EXPECT_EQ((std::vector<Ship*>{seenCloaked, near}), noticed(500.0f)) << "the range is strict on every axis";

    watcher()->flags2 |= 0x80000;
    EXPECT_TRUE(noticed(500.0f).empty()) << "a ship that takes no notice";
    watcher()->flags2 = 0;
    const int32_t savedType = watcher()->shipType;
    watcher()->shipType = FloatingCity;
    EXPECT_TRUE(noticed(500.0f).empty());
    // Put back so that the teardown meets the ship with the type it was created with.
    watcher()->shipType = savedType;
}

// The time since the last shot picks the rule: hidden at first, then two windows with a chance
// each, then visible. Each case checks the result and also that a random number is drawn exactly
// when a window decides.
TEST_F(Noticing, AShipThatFiredLatelyIsNoticedByChanceInItsWindow)
{
    Ship* other = enemy(3);
    place(other, {10.0f, 0.0f, 0.0f});
    blobOf({watcher(), other});
    struct Case {
        const char* name;
        float noOneSee;
        float sinceFired;
        uint32_t firstPercentage, secondPercentage;
        int window; // the window whose draw decides; 0: none, kept decides
        bool kept;
    };
    // With limits of 1, 2 and 3 seconds, 1.5 falls into the first window and 2.5 into the second,
    // while exactly 3.0 is already past both. With the first limit at 0, a shot fired this very
    // tick falls into the first window. The percentage of the window that does not apply is often
    // set to the opposite extreme, so using the wrong one would show.
    const Case cases[] = {
        {"never fired", 1.0f, 120.0f, 0, 0, 0, true},
        {"beyond the second window", 1.0f, 3.5f, 0, 0, 0, true},
        {"at the end of the second window", 1.0f, 3.0f, 0, 0, 0, true},
        {"too lately", 1.0f, 0.5f, 100, 100, 0, false},
        {"fired this tick, nobody blind", 0.0f, 0.0f, 100, 0, 1, true},
        {"first window, certain", 1.0f, 1.5f, 100, 0, 1, true},
        {"first window, by chance", 1.0f, 1.5f, 50, 100, 1, false},
        {"second window, certain", 1.0f, 2.5f, 0, 100, 2, true},
        {"second window, by chance", 1.0f, 2.5f, 100, 30, 2, false},
    };
    for (const Case& c : cases) {
        TW_NOONE_SEE_TIME = c.noOneSee;
        TW_FIRST_SEE_PERCENTAGE = c.firstPercentage;
        TW_SECOND_SEE_PERCENTAGE = c.secondPercentage;
        other->lastFiredTime = universe.time - c.sinceFired;
        rngStreamReset(STREAM);
        // Looks ahead at the next two values and then rewinds, so the query below receives the
        // first one if it draws.
        const uint32_t first = rngNext(STREAM);
        const uint32_t second = rngNext(STREAM);
        rngStreamReset(STREAM);
        const bool kept = !noticed(100.0f).empty();
        // If the query drew once, the stream now stands at the second value, and if it did not
        // draw, still at the first.
        EXPECT_EQ(c.window != 0 ? second : first, rngNext(STREAM))
            << c.name << ": one draw exactly when a window decides";
        const uint32_t percentage = c.window == 1 ? c.firstPercentage : c.secondPercentage;
        // The remainder runs from 0 to 100. At 100 percent the ship is kept whatever the draw, and
        // at 30 percent it is kept for remainders 0 to 30.
        EXPECT_EQ(c.window != 0 ? percentage >= first % 101 : c.kept, kept) << c.name;
    }
}

namespace {

class ResourceQueries : public TestUniverseFixture {
protected:
    Ship* collector() { return contents.ships[1]; }
    // The cinematic flag is a global, so it is cleared here even if a test stops halfway.
    void TearDown() override
    {
        nisIsPlaying = 0;
        TestUniverseFixture::TearDown();
    }
};

} // namespace

// Rules out the nearest candidate step by step and watches the choice move on. The steps build on
// each other: the velocity is put back before the range check, and the hold is lifted before the
// order is given.
TEST_F(ResourceQueries, TheNearestResourceThatMayBeHarvested)
{
    ResourceObject* a = contents.asteroids[0];
    ResourceObject* b = contents.asteroids[1];
    ResourceObject* c = contents.asteroids[2];
    Ship* ship = collector();
    const Vector3 origin = ship->position;
    // Distances from the collector: a and b 100, c 300, the dust cloud 900. The tie between a and
    // b is deliberate.
    a->position = {origin.x + 100.0f, origin.y, origin.z};
    b->position = {origin.x - 100.0f, origin.y, origin.z};
    c->position = {origin.x, origin.y + 300.0f, origin.z};
    contents.dustCloud->position = {origin.x, origin.y, origin.z + 900.0f};
    EXPECT_EQ(a, univNearestResource(ship, 0.0f, nullptr)) << "of two at the same distance the earlier one";

    a->harvestHold = 3;
    EXPECT_EQ(b, univNearestResource(ship, 0.0f, nullptr)) << "a held resource is passed over";
    b->velocity = {0.0f, -60.0f, 0.0f};
    EXPECT_EQ(c, univNearestResource(ship, 0.0f, nullptr)) << "one drifting too fast to chase";
    b->velocity = {};

    // The centre is c's own position, so a range of 50 leaves only c. The other calls pass range 0
    // and no centre, which sets no limit.
    const Vector3 centre = {origin.x, origin.y + 300.0f, origin.z};
    EXPECT_EQ(c, univNearestResource(ship, 50.0f, &centre)) << "only those within range of the centre";

    a->harvestHold = 0;
    auto* statics = static_cast<ResourceStatics*>(a->statics);
    const uint32_t savedAllowed = statics->harvestableByMultipleShips;
    // With room for one collector, the single order given to ship 2 fills asteroid a.
    statics->harvestableByMultipleShips = 1;
    SelectionList* other = selListOfOne(contents.ships[2]);
    GroupOrder* collect = cmdOrderNew(&universe.orders, other, ORDER_COLLECT, 0);
    cmdOrderResourceTargetSet(collect, a);
    // The order remains in use below, so this list was needed only to create it.
    memRelease(other);
    EXPECT_EQ(b, univNearestResource(ship, 0.0f, nullptr)) << "taken by as many collectors as it allows";
    // Counts lost (a saved game read back) are made again from the orders.
    a->collectOrders = 0;
    // One count is too low and the other too high. The rebuild must therefore clear old counts as
    // well as add: a goes from 0 to 1, and b from 5 to 0.
    b->collectOrders = 5;
    cmdCollectCountsRebuild(&universe.orders);
    EXPECT_EQ(1u, a->collectOrders);
    EXPECT_EQ(0u, b->collectOrders);
    // The statics are shared by the type, so the old limit is put back for whatever uses them
    // next.
    statics->harvestableByMultipleShips = savedAllowed;

    for (ResourceObject* resource : {a, b, c, contents.dustCloud}) {
        // These four are all the resources in the list, so moving them out leaves nothing to
        // choose.
        resource->position.z = 200000.0f;
    }
    EXPECT_EQ(nullptr, univNearestResource(ship, 0.0f, nullptr)) << "none inside the world";
}

TEST_F(ResourceQueries, TotalsLeaveOutWhatACinematicHolds)
{
    int32_t sum = 0;
    int32_t count = 0;
    int32_t minor = 0;
    int32_t expected = 0;
    // Adds up the list by hand, so the expected total follows the fixture's resource values.
    for (ListNode* node = universe.resources.head; node != nullptr; node = node->next) {
        expected += static_cast<ResourceObject*>(node->object)->resourceValue;
    }
    univResourceTotals(&sum, &count, &minor);
    EXPECT_EQ(expected, sum);
    EXPECT_EQ(4, count) << "three asteroids and a dust cloud";
    EXPECT_EQ(2, minor);

    // This very high health marks the asteroid as held, but it counts only while a cinematic
    // plays: the same asteroid is in the total before the flag is set and left out after.
    contents.asteroids[1]->health = 1e21f;
    univResourceTotals(&sum, &count, &minor);
    EXPECT_EQ(4, count) << "counted while no cinematic plays";
    nisIsPlaying = 1;
    univResourceTotals(&sum, &count, &minor);
    EXPECT_EQ(3, count);
    EXPECT_EQ(expected - contents.asteroids[1]->resourceValue, sum);
}

namespace {

class Regrowth : public TestUniverseFixture {
protected:
    // A layout of Asteroid2 (regrowth weight 1) with no extent, at the
    // centre: every placement lands exactly there.
    LevelResourceLayout* add(int32_t kind, int32_t current, int32_t total, int16_t rate,
                             Vector3 centre = {0.0f, 50000.0f, 0.0f})
    {
        // Taken from the game's memory, because listFreeAllObjects later frees the layouts of this
        // list.
        auto* layout = static_cast<LevelResourceLayout*>(memAlloc(sizeof(LevelResourceLayout), 0));
        *layout = {};
        layout->kind = kind;
        layout->centre = centre;
        layout->currentCount = current;
        layout->totalCount = total;
        layout->attributeValue = rate;
        layout->objectType = OBJ_AsteroidType;
        layout->attributeFlags = LEVEL_ATTR_REGROW;
        // Sums are running totals over the subtypes: Asteroid2 brings them to 1, and Asteroid3 and
        // Asteroid4 add nothing but must still hold 1. With a total of 1, the subtype draw can end
        // only on Asteroid2.
        layout->distribution.weights[Asteroid2][1] = 1;
        layout->distribution.sums[Asteroid2][1] = 1;
        layout->distribution.sums[Asteroid3][1] = 1;
        layout->distribution.sums[Asteroid4][1] = 1;
        layout->distribution.totals[1] = 1;
        listAppend(&universe.regrowthVolumes, &layout->node, layout);
        return layout;
    }
    // The stream's next value after count draws from its start.
    static uint32_t valueAfter(size_t count)
    {
        // This rewinds the shared stream, so a test has to read the value it wants to compare
        // before it calls this.
        rngStreamReset(STREAM);
        for (size_t index = 0; index < count; ++index) {
            rngNext(STREAM);
        }
        return rngNext(STREAM);
    }
};

// Draws of one placement: three for the position, one for the subtype and,
// for a placed asteroid, three for its random orientation.
constexpr size_t PLACE_DRAWS = 7;
// A refused place costs the three position draws and the subtype draw; the orientation is never
// reached.
constexpr size_t REFUSED_DRAWS = 4;

} // namespace

TEST_F(Regrowth, TheChanceFallsWithTheCountAndFollowsTheRateIndex)
{
    struct Case {
        const char* name;
        int32_t current, total;
        int16_t rate;
        float chance; // negative: no draw at all
    };
    const Case cases[] = {
        {"at its maximum", 10, 10, 7, -1.0f},
        {"empty, rate above 1: certain", 0, 10, 7, 2.0f},
        {"empty, full modifier", 0, 10, 2, 0.75f},
        {"half grown", 5, 10, 3, 0.5f},
        {"index below the table counts as 0", 0, 4, -1, 0.25f},
        {"index beyond the table counts as 0", 2, 4, 8, 0.125f},
    };
    for (const Case& c : cases) {
        // Removes the layout of the case before, so that a single volume draws from the stream.
        listFreeAllObjects(&universe.regrowthVolumes);
        LevelResourceLayout* layout = add(LEVEL_LAYOUT_RECTANGLE, c.current, c.total, c.rate);
        rngStreamReset(STREAM);
        // Looks at the value the chance will be decided by, then rewinds, so the test can work out
        // for itself whether the volume grows.
        const uint32_t draw = rngNext(STREAM);
        rngStreamReset(STREAM);
        const int32_t resources = int32_t(universe.resources.count);
        univRegrowResources();
        const uint32_t after = rngNext(STREAM);
        const bool drew = c.chance >= 0.0f;
        // Dividing by two to the power of 32 brings the draw into the range from 0 to 1. A chance
        // of 2.0 therefore always grows.
        const bool grows = drew && float(draw) / 4294967296.0f < c.chance;
        // Nothing is drawn at the maximum, one number when the chance fails, and 1 + 7 = 8 when an
        // asteroid is placed.
        EXPECT_EQ(valueAfter((drew ? 1 : 0) + (grows ? PLACE_DRAWS : 0)), after) << c.name;
        EXPECT_EQ(c.current + (grows ? 1 : 0), layout->currentCount) << c.name;
        EXPECT_EQ(resources + (grows ? 1 : 0), int32_t(universe.resources.count)) << c.name;
    }
}

// Rate index 7 on an empty volume makes growth certain, so each case spends one draw on the chance
// and the rest on placing. A free place takes 1 + 7 = 8 draws, and a blocked one takes 1 + 3 times
// 4 = 13 and leaves the count at 0.
TEST_F(Regrowth, ThreeTriesOfEachKindWhileAShipBlocksThePlace)
{
    const Vector3 free = {0.0f, 50000.0f, 0.0f};
    // The layout has no extent, so each try lands exactly on this ship and is refused.
    const Vector3 blocked = contents.ships[3]->position;
    struct Case {
        int32_t kind;
        Vector3 centre;
        size_t draws;
        int32_t grown;
    };
    const Case cases[] = {
        {LEVEL_LAYOUT_SPHERE, free, 1 + PLACE_DRAWS, 1},
        {LEVEL_LAYOUT_CYLINDER, free, 1 + PLACE_DRAWS, 1},
        {LEVEL_LAYOUT_RECTANGLE, free, 1 + PLACE_DRAWS, 1},
        {LEVEL_LAYOUT_SPHERE, blocked, 1 + 3 * REFUSED_DRAWS, 0},
        {LEVEL_LAYOUT_RECTANGLE, blocked, 1 + 3 * REFUSED_DRAWS, 0},
    };
    for (const Case& c : cases) {
        listFreeAllObjects(&universe.regrowthVolumes);
        LevelResourceLayout* layout = add(c.kind, 0, 5, 7, c.centre);
        rngStreamReset(STREAM);
        univRegrowResources();
        const uint32_t after = rngNext(STREAM);
        EXPECT_EQ(valueAfter(c.draws), after) << c.kind;
        EXPECT_EQ(c.grown, layout->currentCount) << c.kind;
        if (c.grown == 1) {
            // A new resource is appended, so the tail of the list is the one just grown. It must
            // point back to the volume it came from.
            auto* grown = static_cast<ResourceObject*>(universe.resources.tail->object);
            EXPECT_EQ(layout, grown->regrowthVolume);
            EXPECT_EQ(c.centre.y, grown->position.y);
        }
    }
}

namespace {

// Does nothing when called. The tests need it only as a handler that is present, since a ship
// without one does not answer a hit.
int32_t attackInPlace(Ship*, UnivObject*, int32_t)
{
    return 0;
}

// The retaliation scan of a ship that may attack in place, in a blob with an
// enemy near it.
class Retaliation : public Noticing {
protected:
    ShipStatics* statics = nullptr;
    // A copy of the whole structure, so that a test may change any field of the shared statics and
    // the teardown puts them all back at once.
    ShipStatics saved{};
    // The base setup comes first because it creates the ships. The enemy is placed 200 away, well
    // within the zone of 1000, so by default the scan has someone to notice.
    void SetUp() override
    {
        Noticing::SetUp();
        statics = static_cast<ShipStatics*>(watcher()->statics);
        saved = *statics;
        statics->custshipheader.attackInPlace = attackInPlace;
        statics->passiveRetaliateZone = 1000.0f;
        watcher()->passiveCheck = 1; // nothing steered it this tick
        place(enemy(3), {200.0f, 0.0f, 0.0f});
        blobOf({watcher(), enemy(3)});
    }
    void TearDown() override
    {
        *statics = saved;
        // Comes after the statics are restored, since the base teardown ends the universe they are
        // reached through.
        Noticing::TearDown();
    }
    // The tactics responses and dock orders of one scan, in order.
    std::vector<std::string> scan(Ship* ship)
    {
        // Emptied first, so the result holds the calls of this one pass and nothing from setting
        // up the order or from an earlier scan.
        callLogClear();
        univShipBeforePhysics(ship);
        std::vector<std::string> calls;
        for (size_t index = 0; index < callLogCount(); ++index) {
            const std::string name = callLogEntry(index);
            // A search that must match at position 0 is a test for a prefix. It lets through the
            // ship and the group response, with or without the word passive; other logged calls
            // are dropped.
            if (name.rfind("tacticsRespond", 0) == 0 || name == "dockShips") {
                calls.push_back(name);
            }
        }
        return calls;
    }
    // Gives the ship an order of the given type. The tests use it to move from the response of a
    // single ship to that of a group.
    void giveOrder(Ship* ship, uint16_t type)
    {
        SelectionList* one = selListOfOne(ship);
        GroupOrder* order = cmdOrderNew(&universe.orders, one, type, 0);
        cmdShipsOrderSet(order, 0);
        memRelease(one);
    }
};

using Calls = std::vector<std::string>;

} // namespace

// The frame on which a ship scans depends on its ID: a ship with ID 8 scans on frame 24 but not on
// frame 9. Once the frame is right, each step takes away one condition and expects silence.
TEST_F(Retaliation, NoticedEnemiesOnTheScanFramesOnly)
{
    Ship* ship = watcher();
    universe.frame = ship->shipId + 1;
    EXPECT_EQ(Calls{}, scan(ship)) << "not this ship's frame";
    universe.frame = ship->shipId + 16;
    EXPECT_EQ(Calls{"tacticsRespondShip"}, scan(ship)) << "no order: the ship alone responds";
    ship->flags |= SOF_Cloaked;
    EXPECT_EQ(Calls{}, scan(ship)) << "a cloaked ship keeps quiet";
    // The cast makes the inverted mask as wide as the flags, so the other bits survive.
    ship->flags &= ~uint32_t(SOF_Cloaked);
    statics->passiveRetaliateZone = -5.0f;
    EXPECT_EQ(Calls{}, scan(ship)) << "no retaliation zone";
    statics->passiveRetaliateZone = 1000.0f;

    // From here on the ship has an order, so the response goes to the group and is marked as
    // passive.
    giveOrder(ship, ORDER_NONE);
    EXPECT_EQ(Calls{"tacticsRespondGroup passive"}, scan(ship));
    // Moved to 2000, twice the zone, while still in the same blob, so distance alone decides.
    place(enemy(3), {2000.0f, 0.0f, 0.0f});
    EXPECT_EQ(Calls{}, scan(ship)) << "nobody within the zone";
}

// Uses a frame on which the ship does not scan, so any response must come from the hit itself.
// Unlike the response to a noticed enemy, this one is not passive.
TEST_F(Retaliation, AHitIsAnsweredOnAnyFrameUnlessAFriendFired)
{
    Ship* ship = watcher();
    universe.frame = ship->shipId + 1;
    ship->attackerThisTick = enemy(3);
    EXPECT_EQ(Calls{"tacticsRespondShip"}, scan(ship));
    giveOrder(ship, ORDER_NONE);
    // Set again so that this scan has a hit to answer, whatever the last one left in the field.
    ship->attackerThisTick = enemy(3);
    EXPECT_EQ(Calls{"tacticsRespondGroup"}, scan(ship));
    // Ship 4 belongs to the same player as the watcher.
    ship->attackerThisTick = contents.ships[4];
    EXPECT_EQ(Calls{}, scan(ship)) << "a friend's hit counts as none, and this is no scan frame";
    // Takes away the handler the setup installed; the hit comes from an enemy again, so the
    // missing handler is what keeps the ship silent.
    statics->custshipheader.attackInPlace = nullptr;
    ship->attackerThisTick = enemy(3);
    EXPECT_EQ(Calls{}, scan(ship)) << "nothing to answer with";
}

// A passive check of 0 marks the ship as steered this tick. Such a ship still scans if it is a
// capital ship with a move order, but on fewer frames than an idle one.
TEST_F(Retaliation, AShipSteeredThisTickLooksOutOnlyWhenCapitalAndMoving)
{
    Ship* ship = watcher();
    universe.frame = ship->shipId + 32;
    ship->passiveCheck = 0;
    giveOrder(ship, ORDER_MOVE);
    statics->isCapitalShip = 0;
    EXPECT_EQ(Calls{}, scan(ship));
    statics->isCapitalShip = 1;
    EXPECT_EQ(Calls{"tacticsRespondGroup passive"}, scan(ship));
    // The response stays the passive one of the scan; an answer to the hit would be logged without
    // that word.
    ship->attackerThisTick = enemy(3);
    EXPECT_EQ(Calls{"tacticsRespondGroup passive"}, scan(ship)) << "a hit is not answered while steered";
    // Frame ID plus 16 is enough for an idle ship, as the first test of this group shows, but not
    // for a moving one.
    universe.frame = ship->shipId + 16;
    EXPECT_EQ(Calls{}, scan(ship)) << "the moving scan runs every 32 frames";
}

// A collector runs for a dock when hit, unless its tactics value is 2. The last case has no
// attacker, which shows that the hit sends it off and not the scan frame.
TEST_F(Retaliation, AHitCollectorFleesToAHostUnlessAggressive)
{
    Ship* collector = contents.ships[1];
    universe.frame = collector->shipId + 16;
    struct Case {
        int32_t tactics;
        Ship* attacker;
        Calls calls;
    };
    const Case cases[] = {
        {1, enemy(3), {"dockShips"}},
        {0, enemy(3), {"dockShips"}},
        {2, enemy(3), {}},
        {1, nullptr, {}},
    };
    for (const Case& c : cases) {
        // Both fields are written for each case, so nothing carries over from the scan before.
        collector->tactics = c.tactics;
        collector->attackerThisTick = c.attacker;
        EXPECT_EQ(c.calls, scan(collector)) << c.tactics;
    }
}
