// Per-tick object passes: death timers, the out-of-world check, end-of-tick
// bookkeeping with cloak visibility and self-repair, research stations and
// animations in the ship pass, resource holds and the world shape.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/calllog.h"
#include "core/mem.h"
#include "core/tweakfiles.h"
#include "ingame/sm.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "orders/sellist.h"
#include "render/mad.h"
#include "script/nis.h"
#include "script/sp.h"
#include "shiptypes/gravwell.h"
#include "tests/support/test_universe.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univpass.h"

namespace {

// The tests call the passes and per-ship steps directly on the universe built by the base fixture,
// then read the results from the objects and the global lists. Player 1's ships start at index
// TEST_SHIPS_PER_PLAYER, after those of player 0. The expected moves rest on a step of 1/16, so a
// speed of 32 gives 2 units a tick.
class ObjectPasses : public TestUniverseFixture {
protected:
    // Nodes in dyingShips carry death notices, not ships, so the ship is compared with each
    // notice's object. Counting instead of stopping at the first match lets a test tell one notice
    // from a duplicate.
    static size_t noticesOf(const Ship* ship)
    {
        size_t count = 0;
        for (const ListNode* node = universe.dyingShips.head; node != nullptr; node = node->next) {
            count += static_cast<const UnivDeathNotice*>(node->object)->object == ship ? 1u : 0u;
        }
        return count;
    }
    Ship* frigate() { return contents.ships[8]; }
};

} // namespace

TEST_F(ObjectPasses, AShipDiesAtItsDeathTimeUnlessItIsBeingSalvaged)
{
    Ship* ship = frigate();
    universe.time = 10.0f;
    // The death time is already 2 behind the clock, so only the salvage flag can keep the ship
    // alive in the first pass.
    ship->deathTime = 8.0f;
    ship->flags |= SOF_Salvaged;
    univPassShips();
    EXPECT_EQ(0u, ship->flags & SOF_Dead) << "salvage holds the death back";
    EXPECT_LT(0.0f, ship->health);

    // Clock and death time stay as they were, so the death in the next pass comes from clearing
    // this one bit.
    ship->flags &= ~uint32_t(SOF_Salvaged);
    univPassShips();
    EXPECT_NE(0u, ship->flags & SOF_Dead);
    EXPECT_EQ(0.0f, ship->health);
    EXPECT_EQ(1u, noticesOf(ship));

    // The death time is still in the past here, so a pass that ignored the dead flag would add a
    // second notice.
    univPassShips();
    EXPECT_EQ(1u, noticesOf(ship)) << "a dying ship is not queued again";
}

TEST_F(ObjectPasses, EndOfTickCountsDownTheRecentAttackerAndObject)
{
    Ship* ship = frigate();
    Ship* attacker = contents.ships[TEST_SHIPS_PER_PLAYER];
    ship->recentAttacker = attacker;
    // Two ticks show both halves of the rule: the first call leaves 1 and keeps the pointer, the
    // second reaches 0 and drops the pointer with it.
    ship->recentAttackerTicks = 2;
    ship->recentObject = nullptr;
    // A count without an object goes from 5 straight to 0 instead of to 4.
    ship->recentObjectTicks = 5;
    ship->attackerThisTick = attacker;
    // Both fields start at 0 so that the 1 found afterwards must have been written by the end of
    // tick, which rearms them for the next one.
    ship->passiveCheck = 0;
    ship->stabiliseAllowed = 0;
    ship->flags |= SOF_Crazy;
    univShipEndOfTick(ship);
    EXPECT_EQ(nullptr, ship->attackerThisTick);
    EXPECT_EQ(1, ship->passiveCheck);
    EXPECT_EQ(1, ship->stabiliseAllowed);
    EXPECT_EQ(0u, ship->flags & SOF_Crazy);
    EXPECT_EQ(1, ship->recentAttackerTicks);
    EXPECT_EQ(attacker, ship->recentAttacker);
    EXPECT_EQ(0, ship->recentObjectTicks) << "no object: cleared at once";
    univShipEndOfTick(ship);
    EXPECT_EQ(0, ship->recentAttackerTicks);
    EXPECT_EQ(nullptr, ship->recentAttacker);
}

TEST_F(ObjectPasses, SelfRepairUsesThePeaceOrCombatRate)
{
    Ship* ship = frigate();
    // The repair rates belong to the statics record the ship points to, not to the ship. Peace
    // restores 5 health every 2 units of time, combat 1 every 4.
    auto* statics = static_cast<ShipStatics*>(ship->statics);
    statics->repairDamage = 5.0f;
    statics->repairTime = 2.0f;
    statics->repairCombatDamage = 1.0f;
    statics->repairCombatTime = 4.0f;
    const float full = statics->maxhealth;
    struct Case {
        const char* name;
        float health, lastRepair, time;
        uint8_t attackerTicks;
        float healthAfter, lastRepairAfter;
    };
    // An interval counts as reached when it is met exactly: 9 - 7 = 2 repairs 5 in peace, and 9 -
    // 5 = 4 repairs 1 in combat. The row with 9 - 6 = 3 would be enough for peace, so it proves
    // that the combat interval is in use. In the last row full - 2 + 5 would overshoot by 3 and is
    // cut to full.
    const Case cases[] = {
        {"full health only moves the clock", full, 0.0f, 9.0f, 0, full, 9.0f},
        {"peace interval not reached", full - 20.0f, 8.0f, 9.0f, 0, full - 20.0f, 8.0f},
        {"peace interval reached", full - 20.0f, 7.0f, 9.0f, 0, full - 15.0f, 9.0f},
        {"combat rate while attacked", full - 20.0f, 5.0f, 9.0f, 3, full - 19.0f, 9.0f},
        {"combat interval not reached", full - 20.0f, 6.0f, 9.0f, 3, full - 20.0f, 6.0f},
        {"capped at maxhealth", full - 2.0f, 0.0f, 9.0f, 0, full, 9.0f},
    };
    for (const Case& c : cases) {
        // A call may change both health and repair time, so each row sets all its inputs again.
        ship->health = c.health;
        ship->lastRepairTime = c.lastRepair;
        universe.time = c.time;
        ship->recentAttackerTicks = c.attackerTicks;
        // A running count goes with a non-null pointer, and the ship itself serves as one. The
        // count of 3 is still 2 after the countdown, so the ship is under attack whichever of
        // countdown and repair comes first.
        ship->recentAttacker = c.attackerTicks != 0 ? ship : nullptr;
        univShipEndOfTick(ship);
        EXPECT_EQ(c.healthAfter, ship->health) << c.name;
        EXPECT_EQ(c.lastRepairAfter, ship->lastRepairTime) << c.name;
    }
}

TEST_F(ObjectPasses, AResourceHoldRunsDownEveryTickEvenWithoutPhysics)
{
    ResourceObject* moving = contents.asteroids[0];
    ResourceObject* still = contents.asteroids[1];
    moving->harvestHold = 2;
    still->harvestHold = 1;
    // Only the second asteroid is exempt from physics, yet its hold must fall from 1 to 0 like the
    // other's, so the countdown may not sit behind the physics check.
    still->flags |= SOF_DontApplyPhysics;
    // With this speed physics would shift it by 0.625 in a tick, so an unchanged position shows
    // that physics was skipped.
    still->velocity = {10.0f, 0.0f, 0.0f};
    const Vector3 stillAt = still->position;
    univPassResources();
    EXPECT_EQ(1, moving->harvestHold);
    EXPECT_EQ(0, still->harvestHold);
    EXPECT_EQ(stillAt.x, still->position.x) << "no physics for a resource flagged so";
    univPassResources();
    EXPECT_EQ(0, moving->harvestHold) << "stops at 0";
}

TEST_F(ObjectPasses, MinorAsteroidsMoveOnlyInSinglePlayerWhenTheLevelLetsThem)
{
    ResourceObject* minor = contents.minorAsteroids[0];
    minor->velocity = {16.0f, 0.0f, 0.0f};
    const float startX = minor->position.x;
    const int32_t savedSingle = singlePlayerGame;
    // All four combinations are run, and only 1 with 1 may move the asteroid. Either global alone
    // at 0 holds it still.
    for (int32_t single : {0, 1}) {
        for (int32_t canMove : {0, 1}) {
            singlePlayerGame = single;
            Asteroid0sCanMove = canMove;
            // The start is restored each round, so a move made in one combination cannot be taken
            // for a move in the next.
            minor->position.x = startX;
            univPassMinorAsteroids();
            EXPECT_EQ(single && canMove, minor->position.x != startX) << single << canMove;
        }
    }
    singlePlayerGame = savedSingle;
    Asteroid0sCanMove = 0;
}

TEST_F(ObjectPasses, GroupedAndHiddenShipsGetNoPhysicsOfTheirOwn)
{
    Ship* grouped = contents.ships[4];
    Ship* hidden = contents.ships[5];
    grouped->flags |= SOF_Grouped;
    hidden->flags |= SOF_Hide;
    for (Ship* ship : {grouped, hidden}) {
        // Physics would carry each ship 2 units in the pass, enough to show up in the comparison
        // below.
        ship->velocity = {32.0f, 0.0f, 0.0f};
    }
    const float groupedX = grouped->position.x;
    const float hiddenX = hidden->position.x;
    univPassShips();
    EXPECT_EQ(groupedX, grouped->position.x);
    EXPECT_EQ(hiddenX, hidden->position.x);
}

// The world of the default size, whatever level an earlier test of the
// program loaded; the sizes found are put back.
class WorldShape : public ::testing::Test {
protected:
    // These globals are all the world check needs besides a position, so this fixture does without
    // a test universe.
    void SetUp() override { smUniverseSizeX = smUniverseSizeY = smUniverseSizeZ = 100000.0f; }
    void TearDown() override
    {
        smUniverseSizeX = kept[0];
        smUniverseSizeY = kept[1];
        smUniverseSizeZ = kept[2];
    }
    // The initialiser runs when the fixture object is built, before SetUp overwrites the globals,
    // so it holds the sizes found. Reading them in SetUp after the assignment would save 100000
    // instead.
    const float kept[3] = {smUniverseSizeX, smUniverseSizeY, smUniverseSizeZ};
};

TEST_F(WorldShape, OutsideTheEllipseOrBeyondTheHeight)
{
    struct Case {
        Vector3 position;
        int32_t outside;
    };
    // In the plane the sum of the squared fractions decides: 0.71 twice gives about 1.008 and is
    // outside, 0.70 twice gives 0.98 and is inside, though each coordinate alone is within the
    // limit. Height is judged separately, by its size without the sign, and exactly 100000 still
    // counts as inside.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, 0},          {{99999.0f, 0.0f, 0.0f}, 0},
        {{100001.0f, 0.0f, 0.0f}, 1},     {{0.0f, -100001.0f, 0.0f}, 1},
        {{71000.0f, 71000.0f, 0.0f}, 1},  {{70000.0f, 70000.0f, 0.0f}, 0},
        {{0.0f, 0.0f, 100001.0f}, 1},     {{0.0f, 0.0f, -100000.0f}, 0},
    };
    for (const Case& c : cases) {
        UnivObject object{};
        object.position = c.position;
        EXPECT_EQ(c.outside, univOutsideWorld(&object))
            << c.position.x << "," << c.position.y << "," << c.position.z;
        EXPECT_EQ(c.position.x, object.position.x) << "the object is never moved";
    }
}

TEST_F(ObjectPasses, AShipLeftInMotionStabilisesAfterItsCountdown)
{
    Ship* ship = frigate();
    // Only the step before physics is called in this test, so the speed stays at 20 from call to
    // call and the ship keeps counting as moving.
    ship->velocity = {20.0f, 0.0f, 0.0f};
    ship->stabiliseAllowed = 0;
    univShipBeforePhysics(ship);
    EXPECT_EQ(0, ship->stabiliseState) << "a ship steered this tick is left alone";

    ship->stabiliseAllowed = 1;
    univShipBeforePhysics(ship);
    EXPECT_EQ(1, ship->stabiliseState);
    EXPECT_EQ(AUTOSTABILIZE_FRAME_KICK_IN, ship->stabiliseCountdown);
    // The call above loaded the countdown without using any of it. The loop makes one call fewer
    // than the full countdown, and the call after it uses up the last frame and moves the state to
    // 2.
    for (int tick = 1; tick < AUTOSTABILIZE_FRAME_KICK_IN; ++tick) {
        univShipBeforePhysics(ship);
        EXPECT_EQ(1, ship->stabiliseState) << tick;
    }
    univShipBeforePhysics(ship);
    EXPECT_EQ(2, ship->stabiliseState);
    EXPECT_EQ(0.0f, ship->force.x) << "no braking before the countdown ends";
    // Reaching state 2 and braking are separate calls: the force appears one call after the state
    // changes.
    univShipBeforePhysics(ship);
    EXPECT_LT(ship->force.x, 0.0f) << "brakes once the countdown has run out";

    // A speed of 1 falls under the limit for being still, where 20 did not. The state drops from 2
    // to 0, so a later push has to wait out the whole countdown again.
    ship->velocity = {1.0f, 0.0f, 0.0f};
    univShipBeforePhysics(ship);
    EXPECT_EQ(0, ship->stabiliseState) << "still again: the count starts over";
    EXPECT_EQ(0.0f, ship->velocity.x) << "a still ship is stopped exactly";
}

namespace {

// Searches every order in the universe, whoever owns it. Orders such as a jump may have no target
// list, so null is tested before the list is searched.
bool anyOrderTargets(const Ship* ship)
{
    for (GroupOrder* order = cmdOrderFirst(&universe.orders); order != nullptr; order = cmdOrderNext(order)) {
        if (order->targets != nullptr && selListHasShip(order->targets, ship)) {
            return true;
        }
    }
    return false;
}

// An order of the ship alone, with a copy of the targets.
GroupOrder* orderOf(Ship* ship, uint16_t type, std::vector<Ship*> targets = {})
{
    // The one-ship list is only needed to create the order and is released by this function
    // straight afterwards.
    SelectionList* one = selListOfOne(ship);
    GroupOrder* order = cmdOrderNew(&universe.orders, one, type, 0);
    memRelease(one);
    if (!targets.empty()) {
        order->targets = selListAlloc(int32_t(targets.size()));
        for (Ship* target : targets) {
            // The append starts from the count of a fresh list, which has to be 0 for the first
            // target to land in the first slot.
            order->targets->ship[order->targets->numShips++] = target;
        }
    }
    // This is what makes ship->order point at the new order, and it comes after the targets are in
    // place.
    cmdShipsOrderSet(order, 0);
    return order;
}

} // namespace

TEST_F(ObjectPasses, ASpentGravityWellDiesAtItsTimeEvenWhileFlaggedAsSalvaged)
{
    Ship* ship = frigate();
    const int32_t savedType = ship->shipType;
    // The frigate is passed off as a generator by changing its type and pointing its type data at
    // a local struct. All three fields must be put back before the test ends, or the ship would
    // keep a pointer to dead stack memory.
    ship->shipType = GravWellGenerator;
    uint8_t* savedData = ship->typeData;
    const int32_t savedSize = ship->typeDataSize;
    GravWellGeneratorData data{};
    ship->typeData = reinterpret_cast<uint8_t*>(&data);
    ship->typeDataSize = sizeof data;
    universe.time = 10.0f;
    ship->deathTime = 8.0f;
    ship->flags |= SOF_Salvaged;
    univShipBeforePhysics(ship);
    EXPECT_EQ(0u, ship->flags & SOF_Dead) << "a generator that is not spent is salvaged like any ship";
    // The clock, death time and salvage flag are unchanged, so spent alone overrides the salvage
    // that held the death back one call earlier.
    data.spent = 1;
    univShipBeforePhysics(ship);
    EXPECT_NE(0u, ship->flags & SOF_Dead);
    ship->shipType = savedType;
    ship->typeData = savedData;
    ship->typeDataSize = savedSize;
}

TEST_F(ObjectPasses, OutsideTheWorldAShipFliesBackOnceEvery128FramesOfItsId)
{
    Ship* ship = frigate();
    ship->position = {150000.0f, 0.0f, 0.0f};
    std::vector<uint32_t> frames;
    // Twice the period of 128 frames, so the ship must act twice and the spacing is checked as
    // well as the first turn.
    for (uint32_t frame = 0; frame < 256; ++frame) {
        universe.frame = frame;
        univShipBeforePhysics(ship);
        if (ship->order != nullptr) {
            frames.push_back(frame);
            EXPECT_EQ(ORDER_MOVE, ship->order->type);
            EXPECT_EQ(150000.0f * FLY_INTO_WORLD_PERCENT_DIST, ship->order->destination.x);
            // Both the order and the ship's link to it are cleared, since a link left over would
            // make every later frame look like a new order.
            cmdOrderRemove(ship->order);
            cmdShipOrderClear(ship);
        }
    }
    // The low seven bits of the id choose the frame: an id of 8 would act in frames 8 and 136.
    // Ships whose ids differ in those bits take their turns in different frames.
    const uint32_t own = ship->shipId & 127u;
    EXPECT_EQ((std::vector<uint32_t>{own, own + 128}), frames);

    const int32_t savedSingle = singlePlayerGame;
    singlePlayerGame = 1;
    Ship* enemy = contents.ships[TEST_SHIPS_PER_PLAYER + 8];
    enemy->position = ship->position;
    // A frame equal to the id matches in the low seven bits, so it is this ship's turn. Without
    // that, a missing order would prove nothing.
    universe.frame = enemy->shipId;
    univShipBeforePhysics(enemy);
    EXPECT_EQ(nullptr, enemy->order) << "player 1 of a campaign stays where it is";
    singlePlayerGame = savedSingle;
}

TEST_F(ObjectPasses, OutsideTheWorldAttacksAndJumpsGoOn)
{
    Ship* ship = frigate();
    Ship* outside = contents.ships[TEST_SHIPS_PER_PLAYER + 7];
    Ship* inside = contents.ships[TEST_SHIPS_PER_PLAYER + 8];
    outside->position = {0.0f, 0.0f, 300000.0f};
    ship->position = {150000.0f, 0.0f, 0.0f};
    // The frame stays on the ship's own turn, so every call below makes the out-of-world check.
    universe.frame = ship->shipId;

    GroupOrder* jump = orderOf(ship, ORDER_HYPERSPACE);
    univShipBeforePhysics(ship);
    EXPECT_EQ(jump, ship->order);
    EXPECT_EQ(ORDER_HYPERSPACE, jump->type);
    cmdOrderRemove(jump);
    cmdShipOrderClear(ship);

    // The outside ship comes first in the list, so choosing the other one later shows that targets
    // are tested and skipped, not just taken from the front.
    GroupOrder* attack = orderOf(ship, ORDER_ATTACK, {outside, inside});
    ship->target = inside;
    univShipBeforePhysics(ship);
    EXPECT_EQ(inside, ship->target) << "its target is inside: it goes on";
    EXPECT_EQ(ORDER_ATTACK, attack->type);
    ship->target = outside;
    univShipBeforePhysics(ship);
    EXPECT_EQ(inside, ship->target) << "the first target inside the world";
    EXPECT_EQ(ORDER_ATTACK, attack->type);

    // Now both targets are out of the world. The attack order is not replaced: the same order
    // gains the move flag and a destination.
    inside->position = outside->position;
    ship->target = outside;
    univShipBeforePhysics(ship);
    // A fatal check, because the lines below read through attack and need it to be the order still
    // in force.
    ASSERT_EQ(attack, ship->order);
    EXPECT_NE(0, attack->flags & ORDERFLAG_MOVEATTACK) << "no target inside: an attack-move back into the world";
    EXPECT_EQ(150000.0f * FLY_INTO_WORLD_PERCENT_DIST, attack->destination.x);
}

TEST_F(ObjectPasses, ACinematicOrASalvageHoldsTheLaterHousekeepingBack)
{
    Ship* ship = frigate();
    ship->position = {150000.0f, 0.0f, 0.0f};
    universe.frame = ship->shipId;
    struct Case {
        int32_t cinematic;
        uint32_t flags;
        bool ordered;
    };
    // The row that yields an order comes last: nothing removes the order, so it would also show up
    // in any row after it.
    const Case cases[] = {{1, 0, false}, {0, SOF_Salvaged, false}, {0, 0, true}};
    for (const Case& c : cases) {
        nisIsPlaying = c.cinematic;
        ship->flags = (ship->flags & ~uint32_t(SOF_Salvaged)) | c.flags;
        univShipBeforePhysics(ship);
        EXPECT_EQ(c.ordered, ship->order != nullptr) << c.cinematic << " " << c.flags;
    }
    nisIsPlaying = 0;
}

TEST_F(ObjectPasses, ACloakedShipUnseenAgainLeavesTheEnemiesTargetsOnce)
{
    Ship* cloaked = frigate();
    Ship* hunter = contents.ships[TEST_SHIPS_PER_PLAYER + 8];
    cloaked->flags |= SOF_Cloaked;
    // The second target leaves the hunter something to attack once the cloaked ship is taken off
    // the list.
    orderOf(hunter, ORDER_ATTACK, {cloaked, contents.ships[7]});
    struct Case {
        uint32_t frame;
        uint32_t seenLast, seenNow;
        bool left;
        uint32_t seenLastAfter;
    };
    // The masks hold one bit per player, so 0x2 followed by 0x1 means player 1 saw the ship before
    // and does not now. In the sensor frame the current mask moves to seenLastTick and is cleared,
    // while other frames leave both alone. The row that drops the target is last because nothing
    // puts it back.
    const Case cases[] = {
        {26, 0x2, 0x0, false, 0x2}, // not the sensor frame
        {27, 0x2, 0x2, false, 0x2}, // still seen
        {27, 0x2, 0x1, true, 0x1},  // player 1 lost sight of it
    };
    for (const Case& c : cases) {
        universe.frame = c.frame;
        cloaked->seenLastTick = c.seenLast;
        cloaked->seenByPlayers = c.seenNow;
        univShipEndOfTick(cloaked);
        EXPECT_EQ(!c.left, anyOrderTargets(cloaked)) << c.frame;
        EXPECT_EQ(c.seenLastAfter, cloaked->seenLastTick) << c.frame;
        EXPECT_EQ(c.frame == 27 ? 0u : c.seenNow, cloaked->seenByPlayers) << c.frame;
    }
}

TEST_F(ObjectPasses, AResearchStationMovesAsOneWithItsMaster)
{
    Ship* master = contents.ships[3];
    Ship* slave = contents.ships[4];
    ResearchLink masterLink{};
    ResearchLink slaveLink{};
    slaveLink.relativePosition = {0.0f, 100.0f, 0.0f};
    // The identity rotation means the slave has to end up turned exactly like its master.
    slaveLink.relativeRotation = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    ListNode slaveNode{};
    testResearchGroupLink(master, &masterLink, slave, &slaveLink, &slaveNode);
    master->velocity = {32.0f, 0.0f, 0.0f};
    // Left to its own physics the slave would drift 20 units along z in this tick.
    slave->velocity = {0.0f, 0.0f, 320.0f};
    const float masterX = master->position.x;
    univPassShips();
    EXPECT_EQ(masterX + 2.0f, master->position.x);
    Vector3 offset;
    // The offset is stored in the master's frame, so it is turned by the master's rotation after
    // the pass before being added to its new position.
    mat3TransformVec(&offset, &master->rotation, &slaveLink.relativePosition);
    EXPECT_EQ(master->position.x + offset.x, slave->position.x);
    EXPECT_EQ(master->position.y + offset.y, slave->position.y);
    EXPECT_EQ(master->position.z + offset.z, slave->position.z) << "the slave's own velocity does not carry it off";
    EXPECT_EQ(master->rotation.m13, slave->rotation.m13);
    // The links are locals of this test, so the ships must let go of them before it returns.
    master->researchLink = nullptr;
    slave->researchLink = nullptr;
}

TEST_F(ObjectPasses, AnimatedShipsStepTheirAnimationDyingOrNot)
{
    Ship* ship = frigate();
    MadAnimation animation = {"Long", 0.0f, 1000.0f, 0};
    MadHeader header = {0, nullptr, 1, &animation};
    MadBinding binding{};
    binding.header = &header;
    ship->animation = &binding;
    struct Case {
        uint32_t stateWord;
        int32_t animation;
        uint32_t flags;
        size_t machineSteps;
        float advanced;
    };
    // A current animation of -1 leaves the time alone. A set state bit runs the state machine once
    // and the time still advances, and a dead ship goes on animating like a living one.
    const Case cases[] = {
        {0x0, 0, 0, 0, universe.step},
        {0x0, -1, 0, 0, 0.0f},
        {0x1, 0, 0, 1, universe.step},
        {0x0, 0, SOF_Dead, 0, universe.step},
    };
    for (const Case& c : cases) {
        ship->animState[0] = c.stateWord;
        ship->flags = (ship->flags & ~uint32_t(SOF_Dead)) | c.flags;
        binding.currentAnimation = c.animation;
        binding.currentTime = 0.0f;
        // The pass covers all ships, so with the log emptied first, a count of 0 or 1 also shows
        // that no other ship ran the state machine.
        callLogClear();
        univPassShips();
        EXPECT_EQ(c.machineSteps, callLogCountOf("shipAnimUpdate")) << c.stateWord << c.animation;
        EXPECT_EQ(c.advanced, binding.currentTime) << c.stateWord << c.animation;
    }
    ship->animation = nullptr;
}
