// The shared attacks on the test universe: the fly-and-fire boundaries and
// lie-flat flight, the circling attack's states and its strafing sides, and a
// corvette fight under a real attack order.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "shiptypes_fixture.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/tweakfiles.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "shiptypes/attack.h"
#include "shiptypes/corvette.h"
#include "universe/aitrack.h"
#include "universe/coll.h"
#include "universe/gun.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

class Attacks : public ShipTypesFixture {
protected:
    Ship* frigate = nullptr; // the attacker of the fly-and-fire cases
    Ship* target = nullptr;
    float keptSpeed[9] = {};
    float keptHeight[9] = {};
    void SetUp() override
    {
        ShipTypesFixture::SetUp();
        std::copy(std::begin(capShipLieFlatInGeneralSpeedSqrTolerance),
                  std::end(capShipLieFlatInGeneralSpeedSqrTolerance), keptSpeed);
        std::copy(std::begin(capShipLieFlatInGeneralDistanceTolerance),
                  std::end(capShipLieFlatInGeneralDistanceTolerance), keptHeight);
        frigate = contents.ships[8];
        target = contents.ships[TEST_SHIPS_PER_PLAYER + 8];
        place(frigate, {0.0f, 0.0f, 0.0f});
        place(target, {1200.0f, 0.0f, 0.0f});
    }
    void TearDown() override
    {
        std::copy(std::begin(keptSpeed), std::end(keptSpeed), capShipLieFlatInGeneralSpeedSqrTolerance);
        std::copy(std::begin(keptHeight), std::end(keptHeight), capShipLieFlatInGeneralDistanceTolerance);
        ShipTypesFixture::TearDown();
    }
};

// Flying is thrust towards the target; halting a still ship thrusts nothing.
// The frigate's turrets fire between 10 and 60 degrees off its heading.
TEST_F(Attacks, FlyAndFireHaltsAtNearAndFliesAtFarFiringAtBoth)
{
    const Vector3 aside = {1200.0f, 700.0f, 0.0f};
    const float d = surface(frigate, target);
    struct Case {
        const char* name;
        float far, near;
        bool flies, fires;
    };
    const Case cases[] = {
        {"d equal to near", d + 100.0f, d, false, true},
        {"d equal to far", d, d - 100.0f, true, true},
        {"d beyond far", d - 1.0f, d - 100.0f, true, false},
    };
    for (const Case& c : cases) {
        place(frigate, {0.0f, 0.0f, 0.0f});
        face(frigate, aside);
        gunsReady(frigate);
        const uint32_t bullets = universe.bullets.count;
        attackFlyAndFire(frigate, target, c.far, c.near);
        EXPECT_EQ(c.flies, frigate->force.x > 0.0f) << c.name;
        EXPECT_EQ(c.fires, universe.bullets.count > bullets) << c.name;
    }
}

TEST_F(Attacks, LieFlatFlightNeverAgainstATargetSlowerThanTheTolerance)
{
    capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_Frigate] = 100.0f;
    capShipLieFlatInGeneralDistanceTolerance[CLASS_Frigate] = 200.0f;
    place(target, {1200.0f, 0.0f, 800.0f});
    const float d = surface(frigate, target);
    struct Case {
        const char* name;
        Vector3 velocity;
        bool flat;
    };
    const Case cases[] = {
        {"still", {0.0f, 0.0f, 0.0f}, false},
        {"at the tolerance", {10.0f, 0.0f, 0.0f}, false},
        {"faster", {0.0f, 20.0f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        place(frigate, {0.0f, 0.0f, 0.0f});
        target->velocity = c.velocity;
        EXPECT_EQ(c.flat ? 1 : 0,
                  attackTargetHoldable(frigate, target, capShipLieFlatInGeneralDistanceTolerance[CLASS_Frigate],
                                       capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_Frigate]))
            << c.name;
        // Inside near: normal flight halts (a still ship thrusts nothing),
        // lie-flat flight climbs to the target's height.
        attackFlyAndFire(frigate, target, d + 1000.0f, d + 500.0f);
        EXPECT_EQ(c.flat, frigate->force.z != 0.0f) << c.name;
    }
    target->velocity = {0.0f, 0.0f, 0.0f};
    // A tolerance of 0 never flies flat.
    capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_Frigate] = 0.0f;
    target->velocity = {0.0f, 200.0f, 0.0f};
    place(frigate, {0.0f, 0.0f, 0.0f});
    attackFlyAndFire(frigate, target, d + 1000.0f, d + 500.0f);
    EXPECT_EQ(0.0f, frigate->force.z);
    target->velocity = {0.0f, 0.0f, 0.0f};
}

class Circling : public Attacks {
protected:
    Ship* corvette = nullptr;
    void SetUp() override
    {
        Attacks::SetUp();
        corvette = univNewShipLinked(LightCorvette, R1, &frigate->position, 0, 2);
        place(frigate, {-20000.0f, -20000.0f, 0.0f});
        place(corvette, {2000.0f, 0.0f, 0.0f});
    }
    AttackCircleState* state() { return reinterpret_cast<AttackCircleState*>(corvette->typeData); }
};

// A first shot from the approach starts a strafing run at once; over many
// runs the side is right three times in four (up for a ship attacking from
// above), or any of the four with full freedom.
TEST_F(Circling, StrafingSidesSplitThreeToOneOverManyRuns)
{
    const AttackCircleStatics* kept = corvetteCircleStaticsOf(corvette);
    ASSERT_NE(nullptr, kept);
    AttackCircleStatics statics = *kept;
    statics.circleRange = 5000.0f;
    struct Case {
        const char* name;
        int32_t freedom;
        bool above;
        int expected[4]; // runs of 400 per side: up, down, right, left (tolerance 60)
    };
    const Case cases[] = {
        {"level", 0, false, {0, 0, 300, 100}},
        {"from above", 0, true, {300, 100, 0, 0}},
        {"full freedom", 1, false, {100, 100, 100, 100}},
    };
    for (const Case& c : cases) {
        statics.fullMovementFreedom = c.freedom;
        corvette->flags2 = c.above ? (corvette->flags2 | SHIP2_AttackFromAbove) : (corvette->flags2 & ~SHIP2_AttackFromAbove);
        int sides[4] = {};
        for (int run = 0; run < 400; ++run) {
            place(corvette, {2000.0f, 0.0f, 0.0f});
            face(corvette, target->position);
            gunsReady(corvette);
            corvette->attackPhase = ATTACK_CIRCLE_APPROACH;
            attackCircleAndFire(corvette, target, state(), &statics);
            ASSERT_EQ(ATTACK_CIRCLE_STRAFE_IN, corvette->attackPhase) << c.name << " run " << run;
            ASSERT_GE(state()->sideAxis, 0);
            ASSERT_LT(state()->sideAxis, 4);
            sides[state()->sideAxis]++;
            EXPECT_EQ(universe.time, state()->stateStartTime);
        }
        for (int side = 0; side < 4; ++side) {
            EXPECT_NEAR(c.expected[side], sides[side], 60) << c.name << " side " << side;
        }
    }
}

// Approach (0) fires and strafes (3), holds (1) once the run is over, and the
// next shot from the hold strafes again (2); beyond the circle range it
// approaches again.
TEST_F(Circling, StatesRunApproachStrafeHoldStrafe)
{
    AttackCircleStatics statics = *corvetteCircleStaticsOf(corvette);
    statics.circleRange = 5000.0f;
    statics.repositionTime = 0.5f;
    face(corvette, target->position);
    std::vector<int> seen = {corvette->attackPhase};
    for (int tick = 0; tick < 16 * 10; ++tick) {
        gunsReady(corvette);
        attackCircleAndFire(corvette, target, state(), &statics);
        universe.time += UNIV_TICK_SECONDS;
        if (seen.back() != corvette->attackPhase) {
            seen.push_back(corvette->attackPhase);
        }
        corvette->force = {0.0f, 0.0f, 0.0f};
        corvette->torque = {0.0f, 0.0f, 0.0f};
    }
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ((std::vector<int>{0, 3, 1, 2}), std::vector<int>(seen.begin(), seen.begin() + 4));
    statics.circleRange = 10.0f;
    corvette->attackPhase = ATTACK_CIRCLE_HOLD;
    gunsReady(corvette);
    attackCircleAndFire(corvette, target, state(), &statics);
    // A shot from the hold strafes first; the next tick goes back to the approach.
    if (corvette->attackPhase == ATTACK_CIRCLE_STRAFE) {
        attackCircleAndFire(corvette, target, state(), &statics);
    }
    EXPECT_EQ(ATTACK_CIRCLE_APPROACH, corvette->attackPhase);
}

// Under a real attack order corvettes of both races circle the other side's
// frigate and wear it down; a heavy corvette without a special order circles
// like a light one.
TEST_F(Circling, CorvettesUnderAnAttackOrderWearDownAFrigate)
{
    place(corvette, {1500.0f, -2500.0f, 0.0f});
    Ship* heavy = univNewShipLinked(HeavyCorvette, R1, &corvette->position, 0, 2);
    Ship* multi = univNewShipLinked(MultiGunCorvette, R1, &corvette->position, 0, 2);
    place(heavy, {1500.0f, 2500.0f, 0.0f});
    place(multi, {500.0f, 2500.0f, 500.0f});
    const float startHealth = target->health;
    SelectionList* attackers = selListAlloc(3);
    for (Ship* ship : {corvette, heavy, multi}) {
        attackers->ship[attackers->numShips++] = ship;
    }
    SelectionList* targets = selListAlloc(1);
    targets->ship[targets->numShips++] = target;
    cmdAttackShips(&universe.orders, attackers, targets);
    bool strafed[3] = {};
    for (int tick = 0; tick < 16 * 60; ++tick) {
        univTickUpdate(UNIV_TICK_SECONDS);
        int i = 0;
        for (Ship* ship : {corvette, heavy, multi}) {
            strafed[i++] |= ship->attackPhase == ATTACK_CIRCLE_STRAFE || ship->attackPhase == ATTACK_CIRCLE_STRAFE_IN;
        }
    }
    EXPECT_TRUE(strafed[0] && strafed[1] && strafed[2]);
    EXPECT_LT(target->health, startHealth);
    memRelease(attackers);
    memRelease(targets);
}

} // namespace
