// Guns on the test universe: readiness (bursts, the passive-attack penalty and
// its random draw), aiming gimbals and turrets within their limits, the lead
// on a moving target, bullets and beams as fired, missile and mine launches,
// decloaking and the firepower estimates, recoil curve and turret binding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>

#include "core/list.h"
#include "core/rng.h"
#include "orders/cmd.h"
#include "orders/tactics.h"
#include "shiptypes/minelayer.h"
#include "tests/support/test_universe.h"
#include "universe/aiship.h"
#include "universe/bob.h"
#include "universe/coll.h"
#include "universe/gun.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/staticsload.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

// Gives the count as a signed number, so a test can store it before a shot and compare it with
// int32_t sums such as bullets + 1 afterwards.
int32_t listCount(const LinkedList& list)
{
    return int32_t(list.count);
}

// A fixture ship that carries a gun set of the test's own: a frigate of
// player 0 far from everything else, heading +x, and an enemy interceptor.
class Guns : public TestUniverseFixture {
protected:
    Ship* ship = nullptr;
    Ship* enemy = nullptr;
    // The gun set the ship had before the test. The replacement lives inside the fixture object,
    // so the ship must have its own set back before the universe is stopped.
    void* ownGuns = nullptr;
    GunStatics statics[2] = {};
    ShipGun gunRecords[2] = {};
    // Only the first gun counts at the start. SetUp fills both records, and a test that needs the
    // second one raises numGuns to 2.
    ShipGunSet set = {1, gunRecords};
    const Vector3 away = {60000.0f, 60000.0f, 60000.0f};
    float savedFire[TACTICS_COUNT];
    float savedWait[TACTICS_COUNT];

    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        // The marks must be set before the load call, which works from them. The launch tests
        // assert STATICS_LOADED on these two entries before they fire a missile or a mine.
        missileStatics[R1].loadFlags |= STATICS_NEEDED;
        mineStatics[R1].loadFlags |= STATICS_NEEDED;
        univStaticsLoadMarked(false);
        ship = contents.ships[8];
        enemy = contents.ships[12];
        ownGuns = ship->guns;
        ship->guns = &set;
        for (int i = 0; i < 2; ++i) {
            GunStatics& gs = statics[i];
            gs.Type = GUN_Fixed;
            gs.BulletType = BULLET_Projectile;
            gs.direction = {0.0f, 0.0f, 1.0f};
            gs.position = {0.0f, 0.0f, 10.0f};
            // These limits are cosines, so the wider angle has the smaller number: 1.0 is straight
            // ahead and 0.9 is about 26 degrees off the gun's direction.
            gs.MinAngle = 1.0f;
            gs.MaxAngle = 0.9f;
            gs.TriggerHappy = 0.99f;
            gs.FireTime = 0.5f;
            gs.BulletSpeed = 500.0f;
            gs.BulletRange = 5000.0f;
            gs.BulletLength = 40.0f;
            gs.BulletLifeTime = 3.0f;
            gs.BulletMass = 2.0f;
            gs.BarrelLength = 5.0f;
            // An index into the gun set, with -1 for a gun that follows no other. Driver 0 is a
            // real gun, so a zeroed record would not do.
            gs.SlaveDriver = -1;
            // The same range for every tactics value, so the damage bounds in the tests hold
            // whatever the ship's tactics are.
            for (int t = 0; t < TACTICS_COUNT; ++t) {
                gs.damageLo[t] = 10.0f;
                gs.damageHi[t] = 20.0f;
            }
            gs.nodeLocalRotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            gs.nodeWorldRotation = gs.nodeLocalRotation;
            // Each record points at the statics of the same index. A test can therefore change
            // statics[0] and see the effect in gunRecords[0] at once.
            gunRecords[i].gunstatic = &gs;
            gunRecords[i].gunheading = gs.direction;
            gunRecords[i].curGunOrientation = gs.nodeLocalRotation;
            gunRecords[i].turnSoundHandle = -1;
            // With the clock at 100 the last shot lies 200 s back, far beyond the fire time of 0.5
            // s, so a gun starts out ready unless a test says otherwise.
            gunRecords[i].lastFireTime = -100.0f;
        }
        // The burst factors are globals shared by all tests. They are copied here for TearDown to
        // put back, then set to 1 so that BurstFireTime and BurstWaitTime count unscaled.
        std::memcpy(savedFire, tacticsBurstFireTimeModifier, sizeof savedFire);
        std::memcpy(savedWait, tacticsBurstWaitTimeModifier, sizeof savedWait);
        for (int t = 0; t < TACTICS_COUNT; ++t) {
            tacticsBurstFireTimeModifier[t] = 1.0f;
            tacticsBurstWaitTimeModifier[t] = 1.0f;
        }
        universe.time = 100.0f;
        // The nine values run column by column: the first column is (0, 0, -1), the second (0, 1,
        // 0) and the third (1, 0, 0). A point 1,000 ahead in ship coordinates, (0, 0, 1000), thus
        // lies 1,000 along +x in the world.
        ship->rotation = {0, 0, -1, 0, 1, 0, 1, 0, 0}; // heading (column 3) along +x
        place(ship, {0.0f, 0.0f, 0.0f});
        place(enemy, {2000.0f, 0.0f, 0.0f});
        enemy->velocity = {0.0f, 0.0f, 0.0f};
    }
    void TearDown() override
    {
        ship->guns = ownGuns;
        // A test may have hung an order from its own stack here. That order is gone by now, so the
        // pointer is cleared before the universe is stopped.
        ship->order = nullptr;
        std::memcpy(tacticsBurstFireTimeModifier, savedFire, sizeof savedFire);
        std::memcpy(tacticsBurstWaitTimeModifier, savedWait, sizeof savedWait);
        // The penalty test sets both bounds and leaves them set, so they return to 0 here.
        // Otherwise the fire delay of passive orders would carry over into later tests.
        PassiveRetaliationFireTimeModifierLow = 0.0f;
        PassiveRetaliationFireTimeModifierHi = 0.0f;
        TestUniverseFixture::TearDown();
    }
    // Puts the object at an offset from the remote test spot, along the world axes. The bounds
    // follow in the same step, because they would otherwise still describe the old place.
    void place(UnivObject* object, const Vector3& offset)
    {
        object->position = {away.x + offset.x, away.y + offset.y, away.z + offset.z};
        collUpdateWorldBounds(object);
    }
    // The target at the ship-frame offset from the ship.
    void placeInShipFrame(UnivObject* object, const Vector3& local)
    {
        Vector3 world;
        mat3TransformVec(&world, &ship->rotation, &local);
        object->position = {ship->position.x + world.x, ship->position.y + world.y, ship->position.z + world.z};
        collUpdateWorldBounds(object);
        // Set after the bounds update so that this value stands. With the collision centre exactly
        // on the position, a test can work out the expected aim from the local offset alone.
        object->worldCollCentre = object->position;
    }
    // Folds the state of random stream 10 into one number, so a test can tell whether a call drew
    // from it. Reading does not advance the stream: the cases without a draw rely on two readings
    // being equal.
    static uint32_t streamTen()
    {
        uint32_t x, y, z, borrow, lcg;
        rngStateGet(10, &x, &y, &z, &borrow, &lcg);
        return x ^ (y << 1) ^ (z << 2) ^ (borrow << 3) ^ lcg;
    }
};

// Compares each component on its own. A tolerance of 0 asks for equal values, which the tests use
// where a vector must be copied rather than computed.
void expectVector(const Vector3& expected, const Vector3& actual, float tolerance = 1e-3f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

} // namespace

TEST_F(Guns, ABurstGunWaitsOutItsWholeWaitTimeThenStartsANewBurst)
{
    statics[0].BurstFireTime = 1.0f;
    statics[0].BurstWaitTime = 2.0f;
    // Shorter than the gap between any two steps below, so the plain fire rate never holds the gun
    // back and each refusal comes from the burst state.
    statics[0].FireTime = 0.1f;
    ShipGun& gun = gunRecords[0];
    struct Step {
        float time;
        bool ready;
        int32_t state;
    };
    const Step steps[] = {
        {100.0f, true, GUN_BURST_FIRING},   // a burst starts
        {100.5f, true, GUN_BURST_FIRING},   // still inside it
        {101.2f, false, GUN_BURST_WAITING}, // over: the wait begins now
        {102.0f, false, GUN_BURST_WAITING},
        {103.2f, false, GUN_BURST_WAITING}, // exactly the wait time: still waiting
        {103.3f, true, GUN_BURST_FIRING},   // the first call after it starts a new burst
    };
    for (const Step& step : steps) {
        universe.time = step.time;
        EXPECT_EQ(step.ready, gunReadyToFire(ship, &gun)) << step.time;
        EXPECT_EQ(step.state, gun.burstState) << step.time;
        // The test only asks for readiness and fires nothing, so it records the shot itself.
        if (step.ready) {
            gun.lastFireTime = step.time;
        }
    }
    // The new burst counts from the call that found the wait over, not from 103.2, when the wait
    // time ran out. In the same way the wait counted from the call at 101.2, not from the burst's
    // end at 101.0.
    EXPECT_FLOAT_EQ(103.3f, gun.burstStartTime);
}

TEST_F(Guns, BurstTimesTakeTheTacticsAndWingmanFactors)
{
    statics[0].BurstFireTime = 1.0f;
    statics[0].BurstWaitTime = 2.0f;
    ship->tactics = Aggressive;
    tacticsBurstFireTimeModifier[Aggressive] = 3.0f;
    tacticsBurstWaitTimeModifier[Aggressive] = 0.5f;
    const float savedFireWing = tacticsBurstFireTimeWingmanModifier;
    const float savedWaitWing = tacticsBurstWaitTimeWingmanModifier;
    tacticsBurstFireTimeWingmanModifier = 2.0f;
    tacticsBurstWaitTimeWingmanModifier = 4.0f;
    struct Case {
        Ship* leader;
        float fire;
        float wait;
    };
    // Alone, the times are 1 x 3 = 3 s of fire and 2 x 0.5 = 1 s of wait. With a leader the
    // wingman factors multiply on top: 3 x 2 = 6 s and 1 x 4 = 4 s.
    const Case cases[] = {{nullptr, 3.0f, 1.0f}, {enemy, 6.0f, 4.0f}};
    for (const Case& c : cases) {
        ship->pairLeader = c.leader;
        // The clock stands still in this loop, so the burst begun for the first case would still
        // be running. Back in the ready state, the gun starts a new burst and works out its times
        // afresh.
        gunRecords[0].burstState = GUN_BURST_READY;
        gunReadyToFire(ship, &gunRecords[0]);
        EXPECT_FLOAT_EQ(c.fire, gunRecords[0].burstFireTime);
        EXPECT_FLOAT_EQ(c.wait, gunRecords[0].burstWaitTime);
    }
    ship->pairLeader = nullptr;
    // The fixture saves the factors per tactics but not these two globals, so the test must
    // restore them itself.
    tacticsBurstFireTimeWingmanModifier = savedFireWing;
    tacticsBurstWaitTimeWingmanModifier = savedWaitWing;
}

TEST_F(Guns, ThePassivePenaltyDrawsOnlyPastFireTimePlusLow)
{
    PassiveRetaliationFireTimeModifierLow = 1.0f;
    PassiveRetaliationFireTimeModifierHi = 3.0f;
    GroupOrder order{};
    order.flags = ORDERFLAG_PASSIVEATTACK;
    ship->order = &order;
    auto* shipStatics = static_cast<ShipStatics*>(ship->statics);
    // Statics belong to the ship type, not to this ship, so the value is kept and put back after
    // the cases.
    const int32_t savedExempt = shipStatics->passiveAttackPenaltyExempt;
    struct Case {
        const char* name;
        float elapsed; // FireTime is 0.5, so the draw starts past 1.5
        uint16_t flags;
        int32_t exempt;
        bool draws;
        bool ready;
    };
    // A passive order adds a delay drawn between 1 and 3 s to the fire time of 0.5 s. Up to 1.5 s
    // no draw could let the gun fire, so none is made. After 10 s even the longest delay, 3.5 s in
    // total, is over. Without the penalty 1 s is already enough.
    const Case cases[] = {
        {"inside the delay", 1.0f, ORDERFLAG_PASSIVEATTACK, 0, false, false},
        {"at the delay", 1.5f, ORDERFLAG_PASSIVEATTACK, 0, false, false},
        {"past everything", 10.0f, ORDERFLAG_PASSIVEATTACK, 0, true, true},
        {"exempt type", 1.0f, ORDERFLAG_PASSIVEATTACK, 1, false, true},
        {"no passive order", 1.0f, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        order.flags = c.flags;
        shipStatics->passiveAttackPenaltyExempt = c.exempt;
        gunRecords[0].lastFireTime = universe.time - c.elapsed;
        // Taken right before the call, so that a difference can only come from the readiness
        // check. The count of draws matters because every draw shifts the numbers that later users
        // of the stream get.
        const uint32_t before = streamTen();
        EXPECT_EQ(c.ready, gunReadyToFire(ship, &gunRecords[0])) << c.name;
        EXPECT_EQ(c.draws, streamTen() != before) << c.name;
    }
    shipStatics->passiveAttackPenaltyExempt = savedExempt;

    // A sphere-formation guard order is spared the penalty.
    order.flags = ORDERFLAG_PASSIVEATTACK | ORDERFLAG_FORMATION | ORDERFLAG_PROTECT;
    // The shot is again 1 s old, which the first case above refuses under a plain passive order.
    // Here the gun is ready, so the guard formation makes the difference.
    order.formationType = SPHERE_FORMATION;
    gunRecords[0].lastFireTime = universe.time - 1.0f;
    EXPECT_TRUE(gunReadyToFire(ship, &gunRecords[0]));
}

TEST_F(Guns, AShipOutOfFuelDoesNotFire)
{
    auto* shipStatics = static_cast<ShipStatics*>(ship->statics);
    const float savedMax = shipStatics->maxfuel;
    // The type gets a tank of a known size, so that the fuel on board decides. The second check,
    // with 1 unit left, shows that nothing else was holding the gun back.
    shipStatics->maxfuel = 100.0f;
    ship->fuel = 0.0f;
    EXPECT_FALSE(gunReadyToFire(ship, &gunRecords[0]));
    ship->fuel = 1.0f;
    EXPECT_TRUE(gunReadyToFire(ship, &gunRecords[0]));
    shipStatics->maxfuel = savedMax;
}

TEST_F(Guns, TheLeadAddsTheTargetsMotionOnlyForFastShots)
{
    place(enemy, {1000.0f, 0.0f, 0.0f});
    // place() leaves the collision centre to the bounds update. Setting it to the position makes
    // the distance to the aim point exactly 1,000.
    enemy->worldCollCentre = enemy->position;
    enemy->velocity = {0.0f, 50.0f, 0.0f};
    struct Case {
        float speed;
        Vector3 expected;
    };
    // The result is relative to the ship. At speed 2000 the shot needs 1000 / 2000 = 0.5 s, in
    // which the target moves 0.5 x 50 = 25 along y. At speed 500 the flight would take 2 s, yet no
    // lead is added.
    const Case cases[] = {
        {500.0f, {1000.0f, 0.0f, 0.0f}},   // at or below the prediction threshold
        {2000.0f, {1000.0f, 25.0f, 0.0f}}, // half a second of flight
    };
    for (const Case& c : cases) {
        Vector3 out;
        aishipLeadTargetVector(ship, enemy, c.speed, &out);
        expectVector(c.expected, out, 0.5f);
    }
}

TEST_F(Guns, AGimbalPointsOnlyInsideItsCone)
{
    statics[0].Type = GUN_Gimble;
    statics[0].MinAngle = 1.0f;
    statics[0].MaxAngle = 0.8f; // about 37 degrees
    struct Case {
        Vector3 local; // target in ship coordinates
        int32_t aimed;
    };
    // Seen from the gun, 10 ahead of the ship's centre, the first target is about 17 degrees off
    // the axis (cosine 0.96) and inside the cone. The second is about 45 degrees off (cosine 0.70,
    // below 0.8) and the third lies straight behind.
    const Case cases[] = {{{0.0f, 300.0f, 1000.0f}, 1}, {{0.0f, 1000.0f, 1000.0f}, 0}, {{0.0f, 0.0f, -1000.0f}, 0}};
    for (const Case& c : cases) {
        // A successful aim changes the heading for good, so each case starts again from the rest
        // direction. A refused aim must leave exactly that direction in place.
        gunRecords[0].gunheading = statics[0].direction;
        placeInShipFrame(enemy, c.local);
        EXPECT_EQ(c.aimed, gunTurnTowardTarget(ship, &gunRecords[0], enemy));
        // The aim runs from the gun's mount, not from the ship's centre, hence the 10 taken off z.
        // The heading stays in ship coordinates.
        Vector3 expected = {c.local.x, c.local.y, c.local.z - 10.0f};
        vecUnitize(&expected);
        expectVector(c.aimed ? expected : statics[0].direction, gunRecords[0].gunheading);
    }
}

TEST_F(Guns, ATurretAtItsTurnLimitKeepsItsAngleWhileTheDeclinationMoves)
{
    GunStatics& gs = statics[0];
    gs.Type = GUN_NewGimble;
    gs.minturnangle = -0.5f;
    gs.maxturnangle = 0.0f;
    gs.mindeclination = -1.0f;
    gs.maxdeclination = 1.0f;
    gs.maxanglespeed = 10.0f;
    gs.angletracking = 1.0f;
    gs.declinationtracking = 1.0f;
    struct Case {
        Vector3 local;
        bool angleMoves;
    };
    // Aim with y < 0 asks for a larger angle, beyond the limit of 0.
    const Case cases[] = {{{300.0f, -400.0f, 510.0f}, false}, {{300.0f, 400.0f, 510.0f}, true}};
    // Less the gun's 10 ahead, the aim is (300, -400, 500) or (300, 400, 500): in both cases 500
    // off the axis and 500 along it. The two differ only in the side to turn to, so the
    // declination must move alike in both.
    for (const Case& c : cases) {
        ShipGun& gun = gunRecords[0];
        gun.angle = 0.0f;
        gun.declination = 0.0f;
        // The orientation matrix and the heading are derived from the two angles, so they must be
        // rebuilt after the angles are set by hand.
        gunOrientationUpdate(&gun, &gs);
        placeInShipFrame(enemy, c.local);
        // Not lined up yet: one call only starts the turn. A blocked angle must not stop the
        // declination, which is why the two are checked apart.
        EXPECT_EQ(0, gunTurnTowardTarget(ship, &gun, enemy));
        EXPECT_EQ(c.angleMoves, gun.angle != 0.0f);
        EXPECT_GT(gun.declination, 0.0f);
        EXPECT_GT(gun.declinationSpeed, 0.0f);
        // The direction is the turret's third column.
        expectVector({gun.curGunOrientation.m13, gun.curGunOrientation.m23, gun.curGunOrientation.m33},
                     gun.gunheading, 1e-6f);
    }
}

TEST_F(Guns, ATurretLinedUpFiresAndASlaveFollowsItsDriver)
{
    GunStatics& gs = statics[0];
    gs.Type = GUN_NewGimble;
    // With the mount at the ship's centre and the target straight ahead, both angles are right
    // from the start, so the first call already reports the gun as lined up.
    gs.position = {0.0f, 0.0f, 0.0f};
    placeInShipFrame(enemy, {0.0f, 0.0f, 1000.0f});
    EXPECT_EQ(1, gunTurnTowardTarget(ship, &gunRecords[0], enemy));

    statics[1].Type = GUN_NewGimble;
    statics[1].SlaveDriver = 0;
    gunRecords[0].angle = 0.25f;
    gunRecords[0].declination = -0.125f;
    // The driver's heading must match its new angles before the copy, as it is compared with the
    // slave's below. Both angles are exact binary fractions, so they can be compared without a
    // tolerance.
    gunOrientationUpdate(&gunRecords[0], &gs);
    set.numGuns = 2;
    gunCopyFromDriver(&gunRecords[1], &set, 0);
    EXPECT_EQ(0.25f, gunRecords[1].angle);
    EXPECT_EQ(-0.125f, gunRecords[1].declination);
    expectVector(gunRecords[0].gunheading, gunRecords[1].gunheading, 0.0f);
}

TEST_F(Guns, AFixedGunFiresABulletFromItsMuzzleOnlyWhenAimed)
{
    const int32_t bullets = listCount(universe.bullets);
    Vector3 direction = {1.0f, 0.0f, 0.0f};
    // Ship heading +x, gun along the heading: a target behind is not fired at.
    Vector3 behind = {-1.0f, 0.0f, 0.0f};
    // The range and the direction come from the caller. The enemy really stands ahead of the ship,
    // but the direction handed in points backwards, and that is what the aim check goes by.
    EXPECT_EQ(0, gunFireAllAtTarget(ship, enemy, 1000.0f, &behind));
    EXPECT_EQ(0, gunFireAllAtTarget(ship, enemy, 6000.0f, &direction)) << "out of range";
    EXPECT_EQ(bullets, listCount(universe.bullets));

    EXPECT_EQ(1, gunFireAllAtTarget(ship, enemy, 1000.0f, &direction));
    ASSERT_EQ(bullets + 1, listCount(universe.bullets));
    // New bullets join the list at its tail, so the tail is the shot just fired. The tests below
    // find their bullets, missiles and mines in the same way.
    const auto* bullet = static_cast<const Bullet*>(universe.bullets.tail->object);
    EXPECT_EQ(ship, bullet->owner);
    EXPECT_EQ(enemy, bullet->target);
    EXPECT_EQ(BULLET_Projectile, bullet->bulletType);
    // Around 60,000 neighbouring float values are 1/256 apart, more than the tolerance, so this
    // asks for the exact position. Whole numbers of this size have no rounding error.
    expectVector({away.x + 15.0f, away.y, away.z}, bullet->position); // gun 10 ahead + barrel 5
    expectVector({500.0f, 0.0f, 0.0f}, bullet->velocity);
    expectVector({40.0f, 0.0f, 0.0f}, bullet->lengthVec);
    // The distance covered in a sixteenth of a second: 500 / 16 = 31.25.
    EXPECT_FLOAT_EQ(500.0f / 16.0f, bullet->travel);
    EXPECT_FLOAT_EQ(3.0f, bullet->timeToLive);
    EXPECT_GE(bullet->damage, 10.0f);
    EXPECT_LT(bullet->damage, 20.0f);
    EXPECT_EQ(bullet->damage, bullet->fullDamage);
    EXPECT_EQ(universe.time, gunRecords[0].lastFireTime);
    EXPECT_EQ(1, ship->firing);
    EXPECT_EQ(ship, enemy->recentAttacker);
    EXPECT_EQ(80, enemy->recentAttackerTicks);

    // The fire rate holds the next shot back.
    EXPECT_EQ(0, gunFireAllAtTarget(ship, enemy, 1000.0f, &direction));
}

TEST_F(Guns, OwnTargetsFireEachGunAtItsTargetAndLaunchersNeedNoCone)
{
    ASSERT_NE(0, missileStatics[R1].loadFlags & STATICS_LOADED);
    set.numGuns = 2;
    statics[1].Type = GUN_MissileLauncher;
    gunRecords[1].numMissiles = 1;
    // Stands in for ShipGunTargets with room for two entries, one for each gun in the order of the
    // set.
    struct Targets {
        int32_t numTargets;
        UnivObject* target[2];
    } targets = {2, {enemy, contents.ships[13]}};
    // The ship's pointer carries no type that the compiler could check, so this line guards the
    // layout: the array must begin where the real structure has it.
    static_assert(offsetof(Targets, target) == offsetof(ShipGunTargets, target));
    // The launcher's target lies behind the ship, the fixed gun's ahead.
    placeInShipFrame(contents.ships[13], {0.0f, 0.0f, -1000.0f});
    ship->gunTargets = &targets;
    const int32_t bullets = listCount(universe.bullets);
    const int32_t missiles = listCount(universe.missiles);
    // The answer is 1 although both guns fire, as the two counts below show. It tells that
    // something was fired, not how many guns did.
    EXPECT_EQ(1, gunFireAllAtOwnTargets(ship));
    EXPECT_EQ(bullets + 1, listCount(universe.bullets));
    EXPECT_EQ(missiles + 1, listCount(universe.missiles));

    // A fixed gun whose target is outside its cone and a gun without a target stay quiet.
    universe.time += 1.0f;
    placeInShipFrame(enemy, {0.0f, 1000.0f, 0.0f});
    targets.numTargets = 1;
    EXPECT_EQ(0, gunFireAllAtOwnTargets(ship));
    ship->gunTargets = nullptr;
}

TEST_F(Guns, AMissionScriptMultiplierScalesBulletAndMissileDamage)
{
    ship->flags2 |= SHIP2_DamageMultiplied;
    // A factor of 0 gives exactly 0 whatever damage is drawn between 10 and 20, so the check needs
    // no knowledge of the random numbers.
    ship->damageMultiplier = 0.0f;
    // Firing directly skips the readiness check, so the same record can shoot again as a launcher
    // below without moving the clock.
    gunFireBullet(ship, &gunRecords[0], enemy);
    EXPECT_EQ(0.0f, static_cast<const Bullet*>(universe.bullets.tail->object)->damage);
    statics[0].Type = GUN_MissileLauncher;
    gunRecords[0].numMissiles = 1;
    gunLaunchMissileOrMine(ship, &gunRecords[0], enemy);
    EXPECT_EQ(0.0f, static_cast<const Missile*>(universe.missiles.tail->object)->damage);
    ship->flags2 &= ~uint32_t(SHIP2_DamageMultiplied);
}

TEST_F(Guns, ABeamHasItsFullLengthAndNoVelocity)
{
    statics[0].BulletType = BULLET_Beam;
    gunFireBullet(ship, &gunRecords[0], enemy);
    const auto* beam = static_cast<const Bullet*>(universe.bullets.tail->object);
    EXPECT_EQ(BULLET_Beam, beam->bulletType);
    EXPECT_FLOAT_EQ(40.0f, beam->beamLength);
    // A beam covers its whole length of 40 at once, where a projectile gets speed / 16 for each
    // step.
    EXPECT_FLOAT_EQ(40.0f, beam->travel);
    expectVector({0.0f, 0.0f, 0.0f}, beam->velocity, 0.0f);
}

TEST_F(Guns, AFiredBulletJoinsItsTargetsBlobAndTheBlobsMemberSortKeepsItAsABullet)
{
    // The sample blob settings are needed only while the blobs are rebuilt. The global is put back
    // right after that, so that neither the rest of this test nor later ones run with them.
    const BobProperties kept = univBobProperties;
    testUniverseSampleBlobsSet();
    collBlobsRebuild();
    univBobProperties = kept;
    Blob* blob = enemy->blob;
    ASSERT_NE(nullptr, blob);
    gunFireBullet(ship, &gunRecords[0], enemy);
    auto* bullet = static_cast<Bullet*>(universe.bullets.tail->object);
    // The bullet must be in the blob as soon as it is fired, without another rebuild. The resort
    // below then has to file it under the bullets.
    ASSERT_EQ(blob, bullet->blob);
    bobMembersResort(blob); // a bullet has no statics: it adds to no size maximum
    const BlobList* bullets = blob->lists[BOB_BULLETS];
    ASSERT_NE(nullptr, bullets);
    ASSERT_EQ(1, bullets->count);
    EXPECT_EQ(static_cast<UnivObject*>(bullet), bobListEntries(const_cast<BlobList*>(bullets))[0]);
}

TEST_F(Guns, FiringDecloaksACloakedShip)
{
    const uint32_t saved = ship->flags;
    // Both the finished and the unfinished cloak are set, to show that one shot clears the two
    // together and starts the decloaking.
    ship->flags |= SOF_CloakCapable | SOF_Cloaked | SOF_Cloaking;
    gunFireBullet(ship, &gunRecords[0], enemy);
    EXPECT_NE(0u, ship->flags & SOF_Decloaking);
    EXPECT_EQ(0u, ship->flags & (SOF_Cloaked | SOF_Cloaking));
    ship->flags = saved;
}

TEST_F(Guns, AHeldShipMarksItselfFiringButShootsNothing)
{
    const int32_t bullets = listCount(universe.bullets);
    ship->flags3 |= 0x2;
    gunFireBullet(ship, &gunRecords[0], enemy);
    // The mark is set before the shot is held back, so code that reads firing sees the attempt
    // even though the bullet count stays the same.
    EXPECT_EQ(1, ship->firing);
    EXPECT_EQ(bullets, listCount(universe.bullets));
    ship->flags3 &= ~0x2u;
}

TEST_F(Guns, ALauncherFiresOnlyWhileItHasMissilesLeft)
{
    ASSERT_NE(0, missileStatics[R1].loadFlags & STATICS_LOADED);
    statics[0].Type = GUN_MissileLauncher;
    gunRecords[0].numMissiles = 2;
    const int32_t missiles = listCount(universe.missiles);
    const uint16_t firstId = universe.nextMissileId;
    Vector3 direction = {1.0f, 0.0f, 0.0f};
    // The clock moves 1 s before each shot, beyond the fire time, so only the supply of 2 missiles
    // can stop the third.
    for (int shot = 0; shot < 3; ++shot) {
        universe.time += 1.0f;
        EXPECT_EQ(shot < 2 ? 1 : 0, gunFireAllAtTarget(ship, enemy, 1000.0f, &direction)) << shot;
    }
    EXPECT_EQ(0, gunRecords[0].numMissiles);
    ASSERT_EQ(missiles + 2, listCount(universe.missiles));
    const auto* missile = static_cast<const Missile*>(universe.missiles.tail->object);
    EXPECT_EQ(MISSILE_Regular, missile->missileType);
    // The counter hands out firstId and then firstId + 1, and the tail is the second missile. The
    // casts are needed because the sums are computed as int: from 65535 the next id wraps to 0.
    EXPECT_EQ(uint16_t(firstId + 1), missile->missileId);
    EXPECT_EQ(uint16_t(firstId + 2), universe.nextMissileId);
    EXPECT_NE(nullptr, missile->trail);
    EXPECT_EQ(enemy, missile->target);
    EXPECT_FLOAT_EQ(missileStatics[R1].maxvelocity / 16.0f, missile->maxTravel);
    expectVector({500.0f, 0.0f, 0.0f}, missile->velocity);
    expectVector({1.0f, 0.0f, 0.0f}, {missile->rotation.m13, missile->rotation.m23, missile->rotation.m33});
}

TEST_F(Guns, MinesOfTheFirstGunLieTurnedTheOtherWayFromTheOthers)
{
    ASSERT_NE(0, mineStatics[R1].loadFlags & STATICS_LOADED);
    set.numGuns = 2;
    const Vector3 up = {ship->rotation.m11, ship->rotation.m21, ship->rotation.m31};
    const Vector3 right = {ship->rotation.m12, ship->rotation.m22, ship->rotation.m32};
    struct Case {
        int gun;
        Vector3 up;
        Vector3 right;
    };
    // Each mine is rolled a quarter turn about the heading, the first gun's one way and the
    // second's the other, so the two lie half a turn apart. Here up is (0, 0, -1) and right is (0,
    // 1, 0): the first mine's up becomes (0, -1, 0), the second's (0, 1, 0).
    const Case cases[] = {{0, {-right.x, -right.y, -right.z}, up}, {1, right, {-up.x, -up.y, -up.z}}};
    for (const Case& c : cases) {
        statics[c.gun].Type = GUN_MineLauncher;
        gunRecords[c.gun].numMissiles = 1;
        gunLaunchMissileOrMine(ship, &gunRecords[c.gun], nullptr);
        const auto* mine = static_cast<const Missile*>(universe.missiles.tail->object);
        EXPECT_EQ(MISSILE_Mine, mine->missileType);
        EXPECT_EQ(nullptr, mine->trail);
        expectVector(c.up, {mine->rotation.m11, mine->rotation.m21, mine->rotation.m31}, 1e-6f);
        expectVector(c.right, {mine->rotation.m12, mine->rotation.m22, mine->rotation.m32}, 1e-6f);
        expectVector({ship->rotation.m13, ship->rotation.m23, ship->rotation.m33},
                     {mine->rotation.m13, mine->rotation.m23, mine->rotation.m33}, 1e-6f);
    }

    // With a single gun a mine takes the ship's orientation.
    set.numGuns = 1;
    gunRecords[0].numMissiles = 1;
    gunLaunchMissileOrMine(ship, &gunRecords[0], nullptr);
    const auto* mine = static_cast<const Missile*>(universe.missiles.tail->object);
    // Compares the bits, so the matrix must be a plain copy. A computed one could differ in the
    // last digit or in the sign of a zero.
    EXPECT_EQ(0, std::memcmp(&ship->rotation, &mine->rotation, sizeof(Matrix3)));
}

TEST_F(Guns, AForcedMineJoinsTheLayersGroupWithItsPlacementAndTheLayersDamage)
{
    ASSERT_NE(0, mineStatics[R1].loadFlags & STATICS_LOADED);
    const Vector3 at = {away.x, away.y + 500.0f, away.z};
    Ship* layer = univNewShipLinked(MinelayerCorvette, R1, &at, 0, 2);
    auto* layerStatics = static_cast<ShipStatics*>(layer->statics);
    void* savedOwn = layerStatics->typeStaticData;
    uint8_t* savedData = layer->typeData;
    const int32_t savedSize = layer->typeDataSize;
    MinelayerStatics own{};
    // Equal bounds leave nothing to chance, so the forced mine's damage can be compared with one
    // value.
    own.forced_drop_damage_lo = 50.0f;
    own.forced_drop_damage_hi = 50.0f;
    own.forced_drop_lifetime = 7.0f;
    own.MineClearDistance = 100.0f;
    own.MineClearDistanceSquared = 10000.0f;
    MineFormation group{};
    MinelayerCorvetteData layerData{};
    layerData.nextMinePos = {1.0f, 2.0f, 3.0f};
    layerData.formation = &group;
    // Two different numbers, so that swapped slots would show.
    layerData.slotX = 11;
    layerData.slotY = 12;
    layerStatics->typeStaticData = &own;
    layer->typeData = reinterpret_cast<uint8_t*>(&layerData);
    layer->typeDataSize = int32_t(sizeof layerData);
    statics[0].Type = GUN_MineLauncher;

    struct Case {
        int32_t mode;
        int32_t forced;
        float damage;
        float timeToLive;
        float maxVelocity;
    };
    // Outside a formation the mine takes its lifetime of 3 s and its damage from the gun. The -1
    // is never compared, because that case only checks the lower damage bound. In a formation the
    // layer's own statics give 50 damage and 7 s, and the forced top speed applies.
    const Case cases[] = {{0, 0, -1.0f, 3.0f, mineStatics[R1].maxvelocity},
                          {1, 1, 50.0f, 7.0f, mineStatics[R1].maxvelocity_FORCED}};
    for (const Case& c : cases) {
        layerData.mineInFormation = c.mode;
        gunRecords[0].numMissiles = 1;
        gunLaunchMissileOrMine(layer, &gunRecords[0], nullptr);
        auto* mine = static_cast<Missile*>(universe.missiles.tail->object);
        EXPECT_EQ(c.mode, mine->mineState);
        EXPECT_EQ(c.forced, mine->forced);
        EXPECT_FLOAT_EQ(c.timeToLive, mine->timeToLive);
        EXPECT_FLOAT_EQ(c.maxVelocity / 16.0f, mine->maxTravel);
        if (c.forced) {
            EXPECT_FLOAT_EQ(c.damage, mine->damage);
            EXPECT_EQ(&group, mine->group);
            EXPECT_EQ(1u, group.mines.count);
            EXPECT_EQ(mine, group.mines.tail->object);
            expectVector(layerData.nextMinePos, mine->placePoint, 0.0f);
            EXPECT_EQ(11u, mine->formationWords[0]);
            EXPECT_EQ(12u, mine->formationWords[1]);
            // The group is a local variable while the mine stays in the universe. Without the
            // detach the mine's node would keep links into a stack frame that ends with this test.
            listNodeDetach(&mine->groupNode);
        } else {
            EXPECT_GE(mine->damage, 10.0f);
            EXPECT_EQ(nullptr, mine->group);
        }
    }
    // The type's statics and the ship both point at locals of this test, so all three values must
    // be put back before it returns.
    layerStatics->typeStaticData = savedOwn;
    layer->typeData = savedData;
    layer->typeDataSize = savedSize;
}

TEST(GunFirepower, FromDamageFireTimeBurstsAndBeams)
{
    struct Case {
        const char* name;
        int32_t bullet;
        float fireTime, burstFire, burstWait, lifeTime;
        float expected;
        float expectedFireTime;
    };
    // Damage 10 to 30: an average of 20.
    const Case cases[] = {
        {"plain", BULLET_Projectile, 0.5f, 0.0f, 0.0f, 0.0f, 40.0f, 0.5f},
        {"fire time 0 is 1/16 s", BULLET_Projectile, 0.0f, 0.0f, 0.0f, 0.0f, 320.0f, 0.0625f},
        {"burst 1 of 4 s", BULLET_Projectile, 0.5f, 1.0f, 3.0f, 0.0f, 10.0f, 0.5f},
        {"beam", BULLET_Beam, 2.0f, 0.0f, 0.0f, 0.5f, 80.0f, 2.0f},
    };
    for (const Case& c : cases) {
        GunStatics gs{};
        gs.BulletType = c.bullet;
        gs.FireTime = c.fireTime;
        gs.BurstFireTime = c.burstFire;
        gs.BurstWaitTime = c.burstWait;
        gs.BulletLifeTime = c.lifeTime;
        // Only the Neutral entries are filled, so reading the damage of another tactics value
        // would give 0 and fail.
        gs.damageLo[Neutral] = 10.0f;
        gs.damageHi[Neutral] = 30.0f;
        float fireTime = -1.0f;
        // Plain: 20 / 0.5 = 40, and with the sixteenth of a second 20 / 0.0625 = 320. The burst
        // fires 1 s out of 1 + 3, a quarter of 40. The beam counts its damage 16 times a second
        // over 0.5 s, 8 times in all, for each 2 s of fire time: 20 x 8 / 2 = 80.
        EXPECT_FLOAT_EQ(c.expected, gunStaticFirepower(&gs, Neutral, &fireTime)) << c.name;
        EXPECT_FLOAT_EQ(c.expectedFireTime, fireTime) << c.name;
    }
}

TEST(GunRecoil, RisesToOneThenFallsToZero)
{
    gunModuleInit();
    const float* curve = gunRecoilCurve();
    EXPECT_FLOAT_EQ(0.0f, curve[0]);
    // The rise must be strict over the first dozen of the 256 entries. After the peak at 13 the
    // curve may stay level but never climb again, so the kick is short and the return slow.
    for (int i = 1; i <= 12; ++i) {
        EXPECT_GT(curve[i], curve[i - 1]) << i;
    }
    EXPECT_NEAR(1.0f, curve[13], 0.01f);
    for (int i = 14; i < 256; ++i) {
        EXPECT_LE(curve[i], curve[i - 1]) << i;
    }
    EXPECT_NEAR(0.0f, curve[254], 0.02f);
    // Exactly 0 and not merely near it, so a gun at the end of its recoil sits at its rest
    // position without a leftover offset.
    EXPECT_EQ(0.0f, curve[255]);
}

TEST_F(Guns, TheTurretBindingMovesARecoilingPartBackAndSkipsAGunWithoutFireTime)
{
    gunModuleInit();
    GunStatics& gs = statics[0];
    gs.Type = GUN_NewGimble;
    gs.RecoilLength = 2.0f;
    ShipGun& gun = gunRecords[0];
    gunOrientationUpdate(&gun, &gs);
    Matrix4 parent;
    const Matrix3 identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const Vector3 at = {1.0f, 2.0f, 3.0f};
    mat4FromMat3Pos(&parent, &identity, &at);
    Matrix4 out;
    // The last shot is 200 s old, so the parent's z of 3 comes through unchanged.
    EXPECT_EQ(1, gunMeshBinding(GUN_PART_TURRET | GUN_PART_RECOIL, &parent, &out, &gun));
    EXPECT_FLOAT_EQ(3.0f, out.m34) << "long after firing: no offset";

    gun.lastFireTime = universe.time - gs.FireTime * 0.4f; // the curve's steep part, near 0.5
    // The shot is 0.2 s old, 0.4 of the fire time. The part moves back by the curve's value times
    // the recoil length of 2, so z must lie between 3 - 2 = 1 and 3.
    gunMeshBinding(GUN_PART_TURRET | GUN_PART_RECOIL, &parent, &out, &gun);
    EXPECT_LT(out.m34, 3.0f);
    EXPECT_GT(out.m34, 1.0f);

    // The recoil's progress is measured against the fire time, so a fire time of 0 would mean a
    // division by zero. Such a gun gets no offset, even at the very moment of its shot.
    gs.FireTime = 0.0f;
    gun.lastFireTime = universe.time;
    gunMeshBinding(GUN_PART_TURRET | GUN_PART_RECOIL, &parent, &out, &gun);
    EXPECT_FLOAT_EQ(3.0f, out.m34);

    gs.Type = GUN_Fixed;
    // A fixed gun has no turret to turn, so the binding reports 0.
    EXPECT_EQ(0, gunMeshBinding(GUN_PART_TURRET, &parent, &out, &gun));
}
