// Physics: force and torque directions, the integrators' formulas, the speed
// cap, fuel burn and its chatter, drift damping, turning by steering, missile
// steps and bullet motion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/calllog.h"
#include "core/tweakfiles.h"
#include "net/netglue.h"
#include "script/sp.h"
#include "render/trail.h"
#include "tests/support/test_universe.h"
#include "universe/aitrack.h"
#include "universe/gun.h"
#include "universe/otherstatics.h"
#include "universe/phys.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univtick.h"

namespace {

// Drives the integrators directly, one object and one step at a time, and compares the result with
// formulas worked out in the test from the object's own statics. Most tests set velocity, force or
// torque by hand, call one integrate function and read back position, speed and motion bits; the
// steering tests alternate a steering call with an integration step, because steering only asks
// for thrust and the step applies it. The friction constants, the game mode flags and the ship
// statics are shared by the whole process, so a test that changes more than the fixture resets
// must put the value back itself.
class Physics : public TestUniverseFixture {
protected:
    Ship* ship = nullptr;
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        ship = contents.ships[3]; // a light interceptor of player 0, heading +x
        // The damping tests rely on these four values: 0.95 turns a speed of 10 into 9.5 for a
        // locked ship, 0.99 turns 6 into 5.94 for a derelict, and the band from -5 to 5 decides
        // that 4 stops dead while 6 is only damped.
        SHIP_CRAZY_FRICTION = 0.95f;
        DONT_DRIFT_FRICTION = 0.99f;
        CONSIDERED_STILL_LO = -5.0f;
        CONSIDERED_STILL_HI = 5.0f;
    }
    void TearDown() override
    {
        // The fuel and chatter tests switch these globals on; left set, they would make ships burn
        // fuel in tests that run later.
        singlePlayerGame = 0;
        gameDescription.flag = 0;
        TestUniverseFixture::TearDown();
    }
    const ShipStatics* statics() const { return static_cast<const ShipStatics*>(ship->statics); }
};

// EXPECT_FLOAT_EQ allows four units in the last place, which near zero is practically nothing. An
// expected 0 therefore demands a component that was really cleared, not one that is merely small.
void expectVector(const Vector3& expected, const Vector3& actual)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.z, actual.z);
}

} // namespace

TEST_F(Physics, ForceAndTorqueFollowTheLocalAxesAndIgnoreOtherDirections)
{
    // New objects: up +z, right -y, heading +x.
    const struct {
        int32_t direction;
        // Forces are in world axes, so forward is +x because the ship heads that way. Torques stay
        // in the ship's own order of up, right and heading, which is why the same forward code
        // shows up in z there.
        Vector3 force;
        Vector3 torque;
    } cases[] = {
        {TRANS_UP, {0, 0, 2}, {2, 0, 0}},     {TRANS_DOWN, {0, 0, -2}, {-2, 0, 0}},
        {TRANS_RIGHT, {0, -2, 0}, {0, 2, 0}}, {TRANS_LEFT, {0, 2, 0}, {0, -2, 0}},
        {TRANS_FORWARD, {2, 0, 0}, {0, 0, 2}}, {TRANS_BACK, {-2, 0, 0}, {0, 0, -2}},
        {6, {0, 0, 0}, {0, 0, 0}},             {-1, {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        // Both functions add to what is already there, so the sums are cleared for each case. The
        // last two cases, 6 and -1, lie outside the six directions and must add nothing.
        ship->force = {0, 0, 0};
        ship->torque = {0, 0, 0};
        physAddAxisForce(ship, 2.0f, c.direction);
        physAddAxisTorque(ship, 2.0f, c.direction);
        expectVector(c.force, ship->force);
        expectVector(c.torque, ship->torque);
    }
}

TEST_F(Physics, HeldThrustAndLockedShipsTakeNoForce)
{
    // Switching the engines off refuses the force but still accepts the torque: 5 about the up
    // axis, stored in x.
    ship->enginesOff = 1;
    physAddAxisForce(ship, 5.0f, TRANS_FORWARD);
    physAddAxisTorque(ship, 5.0f, ROT_YAWLEFT);
    expectVector({0, 0, 0}, ship->force);
    expectVector({5, 0, 0}, ship->torque);
    ship->enginesOff = 0;
    ship->flags |= SOF_Disabled;
    physAddAxisForce(ship, 5.0f, TRANS_FORWARD);
    physAddAxisTorque(ship, 5.0f, ROT_YAWLEFT);
    expectVector({0, 0, 0}, ship->force);
    // Still 5 and not 10: the torque left from the first half stays, and the disabled ship refused
    // the second one.
    expectVector({5, 0, 0}, ship->torque);
}

TEST_F(Physics, OneStepFollowsTheFormulasAndClearsTheAccumulators)
{
    const float dt = UNIV_TICK_SECONDS;
    const Vector3 start = ship->position;
    physAddAxisForce(ship, 100.0f, TRANS_FORWARD);
    physAddAxisTorque(ship, 3.0f, ROT_YAWLEFT);
    physIntegrateShip(ship, dt);
    // The step updates the speed first and moves with the new speed, so even a ship that starts at
    // rest covers dv * dt in its first step. The rotation below follows the same scheme.
    const float dv = statics()->inverseMass * 100.0f * dt;
    EXPECT_FLOAT_EQ(dv, ship->velocity.x);
    EXPECT_FLOAT_EQ(start.x + dv * dt, ship->position.x);
    const float rate = statics()->inverseMomentOfInertiaX * 3.0f * dt;
    EXPECT_FLOAT_EQ(rate, ship->rotationSpeed.x);
    EXPECT_FLOAT_EQ(mathCos(rate * dt), ship->rotation.m13) << "heading x after one yaw step";
    // Bit 1 stands for a move and bit 2 for a turn; this step did both, which gives 3.
    EXPECT_EQ(3, ship->motionBits);
    expectVector({0, 0, 0}, ship->force);
    expectVector({0, 0, 0}, ship->torque);
    // The centre of the collision sphere has to follow the new position and the new rotation
    // within the same step.
    expectVector({ship->position.x + ship->worldSphereOffset.x, ship->position.y + ship->worldSphereOffset.y,
                  ship->position.z + ship->worldSphereOffset.z},
                 ship->worldCollCentre);
}

TEST_F(Physics, SpeedIsCappedPerComponentSoADiagonalCanExceedItInLength)
{
    const float cap = statics()->maxvelocity;
    // Each component is clamped alone and keeps its sign: (2, -3, 1.5) times the cap becomes (1,
    // -1, 1) times the cap, a vector whose length is about 1.73 times the cap.
    ship->velocity = {cap * 2.0f, -cap * 3.0f, cap * 1.5f};
    physIntegrateShip(ship, UNIV_TICK_SECONDS);
    expectVector({cap, -cap, cap}, ship->velocity);
    EXPECT_FLOAT_EQ(cap * std::sqrt(3.0f), std::sqrt(vecDot(&ship->velocity, &ship->velocity)));
    ship->velocity = {0, 0, 0};
    physIntegrateShip(ship, UNIV_TICK_SECONDS);
    // The bits describe the latest step only, so the move marked by the step before must not
    // linger when the ship stands still.
    EXPECT_EQ(0, ship->motionBits);
}

TEST_F(Physics, FuelBurnsByTheLargestDisplacementComponentWhereTheGameBurnsFuel)
{
    const float dt = UNIV_TICK_SECONDS;
    const struct {
        const char* what;
        int32_t singlePlayer;
        uint16_t options;
        // A negative value keeps the ship type's own tank size; 0 makes it a type without a tank.
        float maxfuel;
        float fuel;
        uint8_t firing;
        bool burns;
    } cases[] = {
        {"single player", 1, 0, -1, 300, 0, true},
        {"single player, firing", 1, 0, -1, 300, 1, true},
        {"skirmish without the option", 0, 0, -1, 300, 0, false},
        {"skirmish with the option", 0, 0x400, -1, 300, 0, true},
        {"no fuel tank", 1, 0, 0, 300, 0, false},
        {"empty tank", 1, 0, -1, 0, 0, false},
    };
    // The statics are written through a const_cast and are not private to this ship, so the tank
    // size is restored after the loop. The checks in the loop are non-fatal, so that line is
    // always reached.
    auto* mutableStatics = const_cast<ShipStatics*>(statics());
    const float maxfuel = mutableStatics->maxfuel;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        singlePlayerGame = c.singlePlayer;
        gameDescription.flag = c.options;
        mutableStatics->maxfuel = c.maxfuel < 0 ? maxfuel : c.maxfuel;
        ship->fuel = c.fuel;
        ship->firing = c.firing;
        // The burn follows the largest component by magnitude. With (40, -80, 10) that is 80 * dt
        // times the rate, neither the length of the vector nor the sum of its parts.
        ship->velocity = {40.0f, -80.0f, 10.0f};
        physIntegrateShip(ship, dt);
        // A firing ship burns at the attack rate instead of the normal one, not at both rates
        // added.
        const float rate = c.firing != 0 ? statics()->attackfuelburnrate : statics()->fuelburnrate;
        EXPECT_FLOAT_EQ(c.burns ? c.fuel - 80.0f * dt * rate : c.fuel, ship->fuel);
    }
    mutableStatics->maxfuel = maxfuel;
}

TEST_F(Physics, LowFuelChatterOnlyOnTheCrossingTickThenOutOfFuel)
{
    singlePlayerGame = 1;
    universe.time = 10.0f; // chatter speaks once some time has passed since its lines were last said
    const float dt = UNIV_TICK_SECONDS;
    // The fuel one step burns at a speed of 100 along a single axis. The velocity is set again
    // before each step so that every step burns just this much, whatever the step before did to
    // it.
    const float perTick = 100.0f * dt * statics()->fuelburnrate;
    // Starting 1.5 steps above the low-fuel point, the three steps end 0.5 above it, 0.5 below it
    // and 1.5 below it. Only the second crosses the point, so only that one may speak.
    ship->fuel = statics()->lowfuelpoint + perTick * 1.5f;
    ship->velocity = {100.0f, 0.0f, 0.0f};
    physIntegrateShip(ship, dt);
    EXPECT_EQ(0u, callLogCountOf("chatterSay")) << "still above the low-fuel point";
    ship->velocity = {100.0f, 0.0f, 0.0f};
    physIntegrateShip(ship, dt);
    EXPECT_EQ(1u, callLogCountOf("chatterSay")) << "crossed the low-fuel point";
    ship->velocity = {100.0f, 0.0f, 0.0f};
    physIntegrateShip(ship, dt);
    EXPECT_EQ(1u, callLogCountOf("chatterSay")) << "below but not crossing";
    // Half a step's worth of fuel runs out within the next step. The check accepts 0 as well as a
    // value below it.
    ship->fuel = perTick * 0.5f;
    ship->velocity = {100.0f, 0.0f, 0.0f};
    physIntegrateShip(ship, dt);
    EXPECT_GE(0.0f, ship->fuel);
    EXPECT_EQ(2u, callLogCountOf("chatterSay")) << "out of fuel";
    ship->owner = &universe.players[1];
    // This step would cross the low-fuel point as before, so the owner is the only reason for the
    // silence.
    ship->fuel = statics()->lowfuelpoint + perTick * 0.5f;
    ship->velocity = {100.0f, 0.0f, 0.0f};
    physIntegrateShip(ship, dt);
    EXPECT_EQ(2u, callLogCountOf("chatterSay")) << "only the local player's ships speak";
    universe.time = 0.0f;
}

TEST_F(Physics, DerelictsDriftToAStopOrKeepNinetyNinePercent)
{
    Derelict* wreck = contents.shipwreck;
    // 4 lies inside the still band, so the wreck stops at once and is not marked as moved.
    wreck->velocity = {4.0f, 0.0f, 0.0f};
    physIntegrateDerelict(wreck, UNIV_TICK_SECONDS);
    expectVector({0, 0, 0}, wreck->velocity);
    EXPECT_EQ(0, wreck->motionBits);
    // The 1 in y lies inside the band, but the 6 in x does not, so nothing snaps to zero and the
    // whole vector is scaled by 0.99.
    wreck->velocity = {6.0f, 1.0f, 0.0f};
    physIntegrateDerelict(wreck, UNIV_TICK_SECONDS);
    expectVector({6.0f * 0.99f, 0.99f, 0.0f}, wreck->velocity);
    wreck->velocity = {6.0f, 0.0f, 0.0f};
    physAddAxisForce(wreck, 1.0f, TRANS_UP);
    physIntegrateDerelict(wreck, UNIV_TICK_SECONDS);
    EXPECT_FLOAT_EQ(6.0f, wreck->velocity.x) << "no damping in a tick with force";
}

TEST_F(Physics, LockedShipsDampButFreeShipsKeepTheirSpeed)
{
    ship->velocity = {4.0f, 0.0f, 0.0f};
    physIntegrateShip(ship, UNIV_TICK_SECONDS);
    // The same speed of 4 that stops a derelict leaves a free ship untouched; the damping starts
    // only once the ship is disabled.
    EXPECT_FLOAT_EQ(4.0f, ship->velocity.x);
    ship->flags |= SOF_Disabled;
    physIntegrateShip(ship, UNIV_TICK_SECONDS);
    EXPECT_FLOAT_EQ(0.0f, ship->velocity.x);
    ship->velocity = {10.0f, 0.0f, 0.0f};
    physIntegrateShip(ship, UNIV_TICK_SECONDS);
    // 10 is outside the still band, so one step leaves 9.5.
    EXPECT_FLOAT_EQ(10.0f * 0.95f, ship->velocity.x);
}

TEST_F(Physics, AResourceThatDoesNotRotateKeepsItsOrientation)
{
    ResourceObject* rock = contents.asteroids[0];
    const Matrix3 before = rock->rotation;
    // Without the rotatable flag neither the spin already present nor the new torque may turn the
    // rock, yet the torque is still used up, so it cannot pile up until the flag returns.
    rock->flags &= ~SOF_Rotatable;
    rock->rotationSpeed = {1.0f, 0.0f, 0.0f};
    physAddAxisTorque(rock, 50.0f, ROT_PITCHUP);
    physIntegrateResource(rock, UNIV_TICK_SECONDS);
    EXPECT_EQ(0, std::memcmp(&before, &rock->rotation, sizeof before));
    expectVector({0, 0, 0}, rock->torque);
    rock->flags |= SOF_Rotatable;
    // No torque is added for this step; the rock turns by the rotation speed it kept. As it does
    // not move, only the turn bit is set.
    physIntegrateResource(rock, UNIV_TICK_SECONDS);
    EXPECT_NE(0, std::memcmp(&before, &rock->rotation, sizeof before));
    EXPECT_EQ(2, rock->motionBits);
}

TEST_F(Physics, AShipTurnedToAHeadingReachesItAndStopsTurning)
{
    const float accuracy = 0.999f;
    const struct {
        const char* what;
        // Goals are unit vectors, so their dot product with the heading column is the cosine of
        // the angle between them. An accuracy of 0.999 allows about 2.6 degrees.
        Vector3 goal;
    } cases[] = {
        {"left", {0.0f, 1.0f, 0.0f}},
        {"behind and right", {-0.6f, -0.8f, 0.0f}},
        {"up and ahead", {0.6f, 0.0f, 0.8f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector3 up = {0, 0, 1};
        const Vector3 heading = {1, 0, 0};
        // The ship keeps the orientation the previous case left it with, so each case first turns
        // it back to +x and stops its spin.
        aitrackSetOrientation(ship, &heading, &up);
        ship->rotationSpeed = {0, 0, 0};
        int ticks = 0;
        bool done = false;
        for (; ticks < 2000 && !done; ++ticks) {
            Vector3 goal = c.goal;
            done = aitrackTurnToHeading(ship, &goal, accuracy, -1.0f, 0.0f, AITRACK_NO_UPRIGHT) != 0;
            // The step also runs after the call that reports success, because the torque that
            // stops the turn takes effect only when it is integrated.
            physIntegrateShip(ship, UNIV_TICK_SECONDS);
        }
        ASSERT_TRUE(done) << "after " << ticks << " ticks";
        const Vector3 reached = {ship->rotation.m13, ship->rotation.m23, ship->rotation.m33};
        EXPECT_LE(accuracy, vecDot(&reached, &c.goal));
        expectVector({0, 0, 0}, ship->rotationSpeed);
        const Matrix3 settled = ship->rotation;
        // A rotation speed left over, however small, would soon show here, since the matrices are
        // compared bit by bit.
        for (int tick = 0; tick < 8; ++tick) {
            physIntegrateShip(ship, UNIV_TICK_SECONDS);
        }
        EXPECT_EQ(0, std::memcmp(&settled, &ship->rotation, sizeof settled)) << "it stopped turning";
    }
}

TEST_F(Physics, ThrustToAVelocityThenHaltStopsTheShip)
{
    const float cap = statics()->maxvelocity;
    const Vector3 wanted = {cap * 2.0f, 0.0f, 0.0f};
    for (int tick = 0; tick < 400; ++tick) {
        aitrackVelocity(ship, &wanted);
        physIntegrateShip(ship, UNIV_TICK_SECONDS);
    }
    EXPECT_FLOAT_EQ(cap, ship->velocity.x) << "held at the speed cap";
    int ticks = 0;
    // The halt call comes first in the condition, so it sets the thrust before every step, and
    // ticks counts only the steps that followed an unfinished halt.
    while (aitrackHaltMotionAndZero(ship) == 0 && ticks < 2000) {
        physIntegrateShip(ship, UNIV_TICK_SECONDS);
        ++ticks;
    }
    expectVector({0, 0, 0}, ship->velocity);
    // The ship flies along its heading, so the back thruster alone brakes it. Speed divided by
    // deceleration gives seconds, and dividing by the tick length gives ticks; the tolerance of 2
    // covers the rounding to whole steps.
    const float brake = ship->thrustStrength[TRANS_BACK] * statics()->inverseMass;
    EXPECT_NEAR(cap / brake / UNIV_TICK_SECONDS, float(ticks), 2.0f)
        << "braking at full back thrust takes speed / deceleration";
}

TEST_F(Physics, MissilesCapAtTheirTopSpeedAndForcedMinesAtTheForcedSpeed)
{
    MineStatics statics{};
    statics.inverseMass = 1.0f;
    statics.maxvelocity = 100.0f;
    statics.maxvelocity_FORCED = 300.0f;
    statics.maxrot = 10.0f;
    statics.inverseMomentOfInertiaX = 1.0f;
    // The sphere centre sits off the missile's origin, so turning the missile changes the world
    // offset; with a centre at the origin a stale offset would go unnoticed.
    statics.collision.sphereCentre = {0.0f, 0.0f, 10.0f};
    const struct {
        int32_t missileType;
        int32_t mineState;
        // Only a mine in state 1 gets the forced limit; states 0 and 4, and a regular missile in
        // state 1, keep the normal one.
        float limit;
    } cases[] = {
        {MISSILE_Regular, 1, 100.0f},
        {MISSILE_Mine, 0, 100.0f},
        {MISSILE_Mine, 1, 300.0f},
        {MISSILE_Mine, 4, 100.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missileType * 10 + c.mineState);
        Missile missile{};
        missile.objtype = OBJ_MissileType;
        missile.flags = SOF_Rotatable | SOF_Impactable | SOF_NotBumpable | SOF_TakesDamage;
        missile.statics = &statics;
        missile.rotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        missile.missileType = c.missileType;
        missile.mineState = c.mineState;
        // 16000 * 1/16 with an inverse mass of 1 gives a speed of 1000, above both limits, so the
        // velocity shows which limit was applied. The missile then moves 100 / 16 = 6.25 or 300 /
        // 16 = 18.75.
        missile.force = {16000.0f, 0.0f, 0.0f};
        missile.torque = {1.0f, 0.0f, 0.0f};
        physIntegrateMissile(&missile, 1.0f / 16.0f);
        EXPECT_FLOAT_EQ(c.limit, missile.velocity.x);
        EXPECT_FLOAT_EQ(c.limit / 16.0f, missile.position.x);
        // A turn refreshes the collision data but marks only the move.
        EXPECT_EQ(1, missile.motionBits);
        Vector3 offset;
        mat3TransformVec(&offset, &missile.rotation, &statics.collision.sphereCentre);
        expectVector(offset, missile.worldSphereOffset);
        expectVector({missile.position.x + offset.x, offset.y, offset.z}, missile.worldCollCentre);
        expectVector({0, 0, 0}, missile.force);
        expectVector({0, 0, 0}, missile.torque);
    }
}

TEST_F(Physics, AMissileWithATrailMovesItsHeadAndAMineWithoutOneDoesNot)
{
    MissileStatics statics{};
    statics.inverseMass = 1.0f;
    statics.maxvelocity = 100.0f;
    Missile missile{};
    missile.objtype = OBJ_MissileType;
    missile.statics = &statics;
    missile.rotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    missile.velocity = {16, 0, 0};
    // A missile without a trail has to integrate as well; the null pointer must not be followed.
    physIntegrateMissile(&missile, 1.0f / 16.0f);
    TrailStatic description{};
    description.segments = 4;
    const float parameters[2] = {0, 0};
    missile.trail = trailMissileCreate(&description, &missile, parameters);
    physIntegrateMissile(&missile, 1.0f / 16.0f);
    EXPECT_EQ(1, missile.trail->stored) << "the trail took the head";
    // Each step moves the missile by 16 / 16 = 1, so the head must be at 2, the position after the
    // second move rather than before it.
    EXPECT_EQ(missile.position.x, missile.trail->points[0].x);
    trailMissileFree(missile.trail);
}

TEST_F(Physics, BulletsMoveByVelocityStillBulletsStayAndLifetimeEndsAfterIt)
{
    const struct {
        int32_t bulletType;
        // 320 * 1/16 gives 20. A bullet of type 3 stays where it is but ages and sets its motion
        // bit like the others.
        float moved;
    } cases[] = {{BULLET_Projectile, 20.0f}, {BULLET_PlasmaBomb, 20.0f}, {3, 0.0f}, {4, 20.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bulletType);
        Bullet bullet{};
        bullet.objtype = OBJ_BulletType;
        bullet.bulletType = c.bulletType;
        bullet.position = {1.0f, 2.0f, 3.0f};
        bullet.velocity = {320.0f, 0.0f, 0.0f};
        // Two steps long. The ages 0.0625, 0.125 and 0.1875 are exact in binary, so the second
        // step meets the lifetime exactly and only the third passes it.
        bullet.timeToLive = 0.125f;
        EXPECT_FALSE(physMoveBullet(&bullet, 1.0f / 16.0f));
        EXPECT_EQ(1, bullet.motionBits);
        expectVector({1.0f + c.moved, 2.0f, 3.0f}, bullet.position);
        // Age equal to the lifetime is still alive; one more tick ends it.
        EXPECT_FALSE(physMoveBullet(&bullet, 1.0f / 16.0f));
        EXPECT_TRUE(physMoveBullet(&bullet, 1.0f / 16.0f));
    }
}

TEST_F(Physics, ABeamFollowsItsGunFromTheMuzzleAndAnOrphanedBeamStays)
{
    GunStatics gunStatics{};
    gunStatics.Type = GUN_Fixed;
    gunStatics.position = {0.0f, 0.0f, 5.0f}; // ship frame: 5 along the heading
    ShipGun gun{};
    gun.gunstatic = &gunStatics;
    gun.gunheading = {0.0f, 0.0f, 1.0f};
    // The ship heads +x (heading column (1, 0, 0)).
    ship->position = {100.0f, 200.0f, 300.0f};
    Bullet beam{};
    beam.objtype = OBJ_BulletType;
    beam.bulletType = BULLET_Beam;
    beam.beamLength = 50.0f;
    beam.owner = ship;
    beam.gun = &gun;
    beam.timeToLive = 1.0f;
    // Applied as ordinary bullet motion this speed would shift the beam by 62.5 along x; the
    // expected positions show that a beam ignores it and is placed by its gun.
    beam.velocity = {1000.0f, 0.0f, 0.0f};
    EXPECT_FALSE(physMoveBullet(&beam, 1.0f / 16.0f));
    expectVector({1.0f, 0.0f, 0.0f}, beam.direction);
    expectVector({50.0f, 0.0f, 0.0f}, beam.lengthVec);
    // The gun's 5 along the ship's heading becomes 5 along world x, so the beam starts at 105 and
    // not at the ship's 100.
    expectVector({105.0f, 200.0f, 300.0f}, beam.position);
    expectVector({1.0f, 0.0f, 0.0f}, {beam.rotation.m13, beam.rotation.m23, beam.rotation.m33});

    // A gimballed gun with a target is aimed first: the beam lies along the
    // line from the muzzle to the target.
    gunStatics.Type = GUN_Gimble;
    gunStatics.MinAngle = 1.0f;
    gunStatics.MaxAngle = -1.0f;
    gun.turnSoundHandle = -1;
    UnivObject* target = contents.ships[0];
    gun.target = target;
    physMoveBullet(&beam, 1.0f / 16.0f);
    // The line is taken from beam.position as the call left it, since the muzzle may have moved
    // while the gun was aimed.
    Vector3 toTarget = {target->worldCollCentre.x - beam.position.x, target->worldCollCentre.y - beam.position.y,
                        target->worldCollCentre.z - beam.position.z};
    vecUnitize(&toTarget);
    EXPECT_NEAR(1.0f, vecDot(&toTarget, &beam.direction), 1e-4f);

    // The owner is still set, but without a gun the beam must neither jump to the ship nor drift
    // with its velocity.
    beam.gun = nullptr;
    beam.position = {0.0f, 0.0f, 0.0f};
    physMoveBullet(&beam, 1.0f / 16.0f);
    expectVector({0.0f, 0.0f, 0.0f}, beam.position);
}
