// Per-tick object passes: death timers, end-of-tick bookkeeping, self-repair,
// resource holds and the world shape.
#include <gtest/gtest.h>

#include <string>

#include "core/calllog.h"
#include "core/tweakfiles.h"
#include "script/sp.h"
#include "tests/support/test_universe.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univpass.h"

namespace {

class ObjectPasses : public TestUniverseFixture {
protected:
    Ship* frigate() { return contents.ships[8]; }
    size_t logged(const char* name)
    {
        size_t count = 0;
        for (size_t index = 0; index < callLogCount(); ++index) {
            if (std::string(callLogEntry(index)) == name) {
                ++count;
            }
        }
        return count;
    }
};

} // namespace

TEST_F(ObjectPasses, AShipDiesAtItsDeathTimeUnlessItIsBeingSalvaged)
{
    Ship* ship = frigate();
    universe.time = 10.0f;
    ship->deathTime = 8.0f;
    ship->flags |= SOF_Salvaged;
    univPassShips();
    EXPECT_EQ(0u, ship->flags & SOF_Dead) << "salvage holds the death back";
    EXPECT_LT(0.0f, ship->health);

    ship->flags &= ~uint32_t(SOF_Salvaged);
    univPassShips();
    EXPECT_NE(0u, ship->flags & SOF_Dead);
    EXPECT_EQ(0.0f, ship->health);
    EXPECT_EQ(1u, logged("univQueueShipDeath"));

    univPassShips();
    EXPECT_EQ(1u, logged("univQueueShipDeath")) << "a dying ship is not queued again";
}

TEST_F(ObjectPasses, EndOfTickCountsDownTheRecentAttackerAndObject)
{
    Ship* ship = frigate();
    Ship* attacker = contents.ships[TEST_SHIPS_PER_PLAYER];
    ship->recentAttacker = attacker;
    ship->recentAttackerTicks = 2;
    ship->recentObject = nullptr;
    ship->recentObjectTicks = 5;
    ship->attackerThisTick = attacker;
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
    const Case cases[] = {
        {"full health only moves the clock", full, 0.0f, 9.0f, 0, full, 9.0f},
        {"peace interval not reached", full - 20.0f, 8.0f, 9.0f, 0, full - 20.0f, 8.0f},
        {"peace interval reached", full - 20.0f, 7.0f, 9.0f, 0, full - 15.0f, 9.0f},
        {"combat rate while attacked", full - 20.0f, 5.0f, 9.0f, 3, full - 19.0f, 9.0f},
        {"combat interval not reached", full - 20.0f, 6.0f, 9.0f, 3, full - 20.0f, 6.0f},
        {"capped at maxhealth", full - 2.0f, 0.0f, 9.0f, 0, full, 9.0f},
    };
    for (const Case& c : cases) {
        ship->health = c.health;
        ship->lastRepairTime = c.lastRepair;
        universe.time = c.time;
        ship->recentAttackerTicks = c.attackerTicks;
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
    still->flags |= SOF_DontApplyPhysics;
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
    for (int32_t single : {0, 1}) {
        for (int32_t canMove : {0, 1}) {
            singlePlayerGame = single;
            Asteroid0sCanMove = canMove;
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
        ship->velocity = {32.0f, 0.0f, 0.0f};
    }
    const float groupedX = grouped->position.x;
    const float hiddenX = hidden->position.x;
    univPassShips();
    EXPECT_EQ(groupedX, grouped->position.x);
    EXPECT_EQ(hiddenX, hidden->position.x);
}

TEST(WorldShape, OutsideTheEllipseOrBeyondTheHeight)
{
    struct Case {
        Vector3 position;
        int32_t outside;
    };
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
    ship->velocity = {20.0f, 0.0f, 0.0f};
    ship->stabiliseAllowed = 0;
    univShipBeforePhysics(ship);
    EXPECT_EQ(0, ship->stabiliseState) << "a ship steered this tick is left alone";

    ship->stabiliseAllowed = 1;
    univShipBeforePhysics(ship);
    EXPECT_EQ(1, ship->stabiliseState);
    EXPECT_EQ(AUTOSTABILIZE_FRAME_KICK_IN, ship->stabiliseCountdown);
    for (int tick = 1; tick < AUTOSTABILIZE_FRAME_KICK_IN; ++tick) {
        univShipBeforePhysics(ship);
        EXPECT_EQ(1, ship->stabiliseState) << tick;
    }
    univShipBeforePhysics(ship);
    EXPECT_EQ(2, ship->stabiliseState);
    EXPECT_EQ(0.0f, ship->force.x) << "no braking before the countdown ends";
    univShipBeforePhysics(ship);
    EXPECT_LT(ship->force.x, 0.0f) << "brakes once the countdown has run out";

    ship->velocity = {1.0f, 0.0f, 0.0f};
    univShipBeforePhysics(ship);
    EXPECT_EQ(0, ship->stabiliseState) << "still again: the count starts over";
    EXPECT_EQ(0.0f, ship->velocity.x) << "a still ship is stopped exactly";
}
