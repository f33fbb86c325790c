// Missile and mine flight on the test universe: homing with its lead, target
// loss, ageing, the mine states with their search, chase and stop, and the
// nearby-ship iterator over the collision blobs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/list.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/tweakfiles.h"
#include "core/vecmath.h"
#include "shiptypes/minelayer.h"
#include "tests/support/test_universe.h"
#include "universe/aiship.h"
#include "universe/aishipmissile.h"
#include "universe/bob.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/staticsload.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univnew.h"
#include "universe/univpass.h"

namespace {

// Test bench for missiles and mines on top of the sample universe. Weapons made by addWeapon are
// zeroed blocks wired by hand into the universe lists, pointing at the statics held here, so they
// must be gone before the fixture is. Tests place ships, call buildBlobs when a search needs them,
// then either call one flight function directly or run univPassMissiles over the whole list.
class MissileFlight : public TestUniverseFixture {
protected:
    // Both records are private copies, so the thrust and speed changes in SetUp leave the shared
    // mineStatics table alone. Weapons keep pointers into them.
    MissileStatics missileRecord{};
    MineStatics mineRecord{};
    // Weapons from earlier rows of a table test stay in the universe until TearDown walks this
    // list.
    std::vector<Missile*> made;

    // The target-loss tweaks at their compiled defaults (no draws).
    static void lossTweaksOff()
    {
        tweakNumTimesCheck = 0;
        tweakCheckMissileTargetLossRate = 0;
        tweakMinDistBeforeTargetLoss = 0.0f;
        std::fill(std::begin(tweakRandomNess), std::end(tweakRandomNess), 0.0f);
        tweakBoostIfDodging = 0.0f;
        tweakBoostIfFlightMan = 0.0f;
    }
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        // The mark has to be set before the load call, which is told to work on marked records;
        // the assert below stops the test if the mine record did not arrive.
        mineStatics[R1].loadFlags |= STATICS_NEEDED;
        univStaticsLoadMarked(false);
        ASSERT_TRUE(mineStatics[R1].loadFlags & STATICS_LOADED);
        // A missile that can thrust on every axis, on the mine's mass model.
        static_cast<MovingStatics&>(missileRecord) = mineStatics[R1];
        // The assignment above fills just the MovingStatics part; what MissileStatics adds stays
        // zero from its initialiser.
        missileRecord.maxvelocity = 1000.0f;
        std::fill(std::begin(missileRecord.thruststrength), std::end(missileRecord.thruststrength), 3000.0f);
        // The sample mine thrusts forward only; these tests steer it on every axis.
        mineRecord = mineStatics[R1];
        // addWeapon copies these strengths into the weapon, so a change made here after a weapon
        // exists would not reach its steering.
        std::fill(std::begin(mineRecord.thruststrength), std::end(mineRecord.thruststrength), 2000.0f);
        testUniverseSampleBlobsSet();
        lossTweaksOff();
        universe.frame = 0;
    }
    void TearDown() override
    {
        for (Missile* missile : made) {
            // A weapon that joined a blob during the test is still listed there and has to leave
            // before its memory goes; one that never joined has a null blob.
            if (missile->blob != nullptr) {
                bobRemoveForMove(missile->blob, missile);
            }
            // Both list nodes are members of the Missile itself, so allNode must be unlinked while
            // that memory is still valid, ahead of the call on missileNode.
            listNodeUnlink(&missile->allNode);
            listNodeFree(&missile->missileNode);
        }
        // The blob sizes and the loss tweaks are globals that single tests change; putting them
        // back keeps one test from steering the next.
        univBobProperties = BobProperties{};
        lossTweaksOff();
        // The base comes down last, the reverse of SetUp, because the loop above still needs the
        // universe lists and blobs.
        TestUniverseFixture::TearDown();
    }

    Missile* addWeapon(int32_t type, const Vector3& position, const Vector3& velocity)
    {
        auto* missile = static_cast<Missile*>(memAlloc(sizeof(Missile), 0));
        // No constructor runs on this block. The zero fill is what gives a new weapon a null
        // target, owner, group and blob, age 0 and no loss checks, and several tests rely on that.
        std::memset(static_cast<void*>(missile), 0, sizeof(Missile));
        missile->objtype = OBJ_MissileType;
        missile->flags = SOF_Rotatable | SOF_Impactable;
        // The cast on the first arm gives both arms the common ObjStatics pointer type. The
        // records belong to the fixture and are shared by all weapons of that kind.
        missile->statics = type == MISSILE_Mine ? static_cast<ObjStatics*>(&mineRecord) : &missileRecord;
        missile->missileType = type;
        // The steering block, copied from the statics at launch.
        const auto* moving = static_cast<const MovingStatics*>(missile->statics);
        std::copy(std::begin(moving->thruststrength), std::end(moving->thruststrength), missile->thrustStrength);
        std::copy(std::begin(moving->rotstrength), std::end(moving->rotstrength), missile->rotStrength);
        std::copy(std::begin(moving->turnspeed), std::end(moving->turnspeed), missile->turnSpeed);
        missile->timeToLive = 60.0f;
        missile->position = position;
        missile->worldCollCentre = position;
        missile->velocity = velocity;
        // Weapons belong to player 0, which makes the ships from TEST_SHIPS_PER_PLAYER upwards the
        // enemies.
        missile->player = &universe.players[0];
        missile->race = R1;
        // A new weapon faces along +x whatever its velocity, so a test can tell from the rotation
        // whether a flight step turned it.
        Vector3 heading = {1.0f, 0.0f, 0.0f};
        mat3FromHeading(&missile->rotation, &heading);
        listAppend(&universe.allObjects, &missile->allNode, missile);
        listAppend(&universe.missiles, &missile->missileNode, missile);
        made.push_back(missile);
        return missile;
    }
    Missile* addMissile(const Vector3& position, const Vector3& velocity, UnivObject* target)
    {
        Missile* missile = addWeapon(MISSILE_Regular, position, velocity);
        missile->target = target;
        return missile;
    }
    Missile* addMine(const Vector3& position, int32_t state)
    {
        // The mine starts at rest and unforced, and its placePoint is the world origin from the
        // zero fill. A test that wants it to hold a place must set both forced and placePoint.
        Missile* mine = addWeapon(MISSILE_Mine, position, {0.0f, 0.0f, 0.0f});
        mine->mineState = state;
        return mine;
    }
    static void place(UnivObject* object, const Vector3& position, const Vector3& velocity = {0.0f, 0.0f, 0.0f})
    {
        // Position and collision centre are moved together, because range checks may read either.
        // The blobs are not touched: after moving a ship, a test that searches must call
        // buildBlobs again.
        object->position = position;
        object->worldCollCentre = position;
        object->velocity = velocity;
    }
    // Every ship of the test universe far out of the way, then the given ones placed.
    void clearTheField()
    {
        // Index 3, for example, goes to (-31000, 30000, 0) at rest. The 3000 spacing along x
        // exceeds the 300 and 600 search ranges used below.
        for (size_t index = 0; index < contents.ships.size(); ++index) {
            place(contents.ships[index], {-40000.0f + float(index) * 3000.0f, 30000.0f, 0.0f});
        }
    }
    void buildBlobs()
    {
        // Tests make ships jump across the map between builds, so a reset is requested every time
        // instead of relying on the previous grouping. univBobProperties must be set before this
        // call to have an effect.
        universe.blobResetRequest = 1;
        bobBuild(&univBobProperties, &universe.blobs);
    }
    // The ship array holds player 0's ships first and the enemy's after them, in the same order;
    // interceptors start at slot 3 of each half.
    Ship* enemyInterceptor(int index = 0) { return contents.ships[TEST_SHIPS_PER_PLAYER + 3 + index]; }
    Ship* ownInterceptor(int index = 0) { return contents.ships[3 + index]; }
    // Moves an object by its velocity for one tick, as physics would.
    static void drift(UnivObject* object)
    {
        object->position.x += object->velocity.x * universe.step;
        object->position.y += object->velocity.y * universe.step;
        object->position.z += object->velocity.z * universe.step;
        object->worldCollCentre = object->position;
    }
    static float distance(const Vector3& a, const Vector3& b)
    {
        Vector3 d = {a.x - b.x, a.y - b.y, a.z - b.z};
        return vecLength(&d);
    }
    // Distance of p from the segment a-b, the path of one tick.
    static float segmentDistance(const Vector3& a, const Vector3& b, const Vector3& p)
    {
        const Vector3 ab = {b.x - a.x, b.y - a.y, b.z - a.z};
        const Vector3 ap = {p.x - a.x, p.y - a.y, p.z - a.z};
        // This is the squared length of the segment, which is what the projection needs. With a at
        // the origin, b at (10, 0, 0) and p at (15, 5, 0) it is 100, the dot product is 150, and t
        // is cut from 1.5 to 1, so the result is the distance to b, about 7.07.
        const float length = vecDot(&ab, &ab);
        // A missile that did not move gives a zero-length segment; t is then 0 and the distance is
        // taken from a, without a division by zero.
        const float t = length > 0.0f ? std::clamp(vecDot(&ap, &ab) / length, 0.0f, 1.0f) : 0.0f;
        return distance({a.x + ab.x * t, a.y + ab.y * t, a.z + ab.z * t}, p);
    }
};

} // namespace

// The test measures against the path flown in a tick and not just its end point, since a fast
// missile could pass through the collision sphere between two ticks.
TEST_F(MissileFlight, AMissileCatchesATargetThatFliesAcrossItsPath)
{
    Ship* target = enemyInterceptor();
    place(target, {3000.0f, 0.0f, 0.0f}, {0.0f, 150.0f, 0.0f});
    Missile* missile = addMissile({0.0f, 0.0f, 0.0f}, {600.0f, 0.0f, 0.0f}, target);
    // Within the target's collision sphere the weapon pass finds the hit.
    const float hit = target->statics->collision.collspheresize;
    ASSERT_GT(hit, 0.0f);
    float closest = 1e20f;
    for (int tick = 0; tick < 200 && closest > hit; ++tick) {
        const Vector3 from = missile->position;
        // Taken before the pass on purpose: the flight step turns the missile along the velocity
        // it enters the tick with, and the same pass then changes that velocity.
        Vector3 heading = missile->velocity;
        vecUnitize(&heading);
        univPassMissiles();
        // The missile pass does not move ships, so the target is carried along by hand.
        drift(target);
        closest = std::min(closest, segmentDistance(from, missile->position, target->position));
        // The missile always points along its flight.
        ASSERT_NEAR(heading.x, missile->rotation.m13, 1e-5f);
        ASSERT_NEAR(heading.y, missile->rotation.m23, 1e-5f);
        ASSERT_EQ(0.0f, missile->rotationSpeed.x);
    }
    EXPECT_LE(closest, hit);
    // Loss draws are off here, so the target must survive the whole flight.
    EXPECT_EQ(target, missile->target);
}

// With the target straight ahead on x, a plain aim gives almost no force along y, while an aim led
// along its +y velocity does. The rows sit on both edges: a gap of 250 leads and 251 does not, a
// speed of 200 leads and 199 does not.
TEST_F(MissileFlight, AMissileLeadsItsTargetOnlyWhenCloseAndFast)
{
    // The target crosses at right angles; a led aim pulls the missile sideways.
    struct Case {
        const char* name;
        float speed, gap;
        bool leads;
    };
    const Case cases[] = {
        {"close and fast", 500.0f, 100.0f, true},
        {"at the prediction distance", 500.0f, 250.0f, true},
        {"beyond the prediction distance", 500.0f, 251.0f, false},
        {"slower than 200", 199.0f, 100.0f, false},
        {"at 200", 200.0f, 100.0f, true},
    };
    Ship* target = enemyInterceptor();
    for (const Case& c : cases) {
        place(target, {c.gap, 0.0f, 0.0f}, {0.0f, 300.0f, 0.0f});
        Missile* missile = addMissile({0.0f, 0.0f, 0.0f}, {c.speed, 0.0f, 0.0f}, target);
        // Homing is called directly, so ageing and target loss play no part.
        aishipMissileHomeOn(missile, target);
        EXPECT_EQ(c.leads, missile->force.y > 1.0f) << c.name;
        // For a leading missile the huge bound catches a runaway force; for the others it confirms
        // that the sideways pull stays below 1.
        EXPECT_LT(missile->force.y, c.leads ? 1e9f : 1.0f) << c.name;
    }
}

TEST_F(MissileFlight, AMissileWithoutATargetFliesStraightOn)
{
    Missile* missile = addMissile({0.0f, 0.0f, 0.0f}, {0.0f, 500.0f, 0.0f}, nullptr);
    // Spin and torque start non-zero so that the zeros checked below prove the step clears them.
    missile->rotationSpeed = {1.0f, 2.0f, 3.0f};
    missile->torque = {1.0f, 0.0f, 0.0f};
    EXPECT_EQ(0, aishipMissileFly(missile));
    EXPECT_EQ(0.0f, missile->force.x);
    EXPECT_EQ(0.0f, missile->force.y);
    // The missile was created facing +x while moving along +y, so a 1 here can come only from the
    // flight step turning it.
    EXPECT_EQ(1.0f, missile->rotation.m23) << "turned along its velocity";
    EXPECT_EQ(0.0f, missile->rotationSpeed.z);
    EXPECT_EQ(0.0f, missile->torque.x);
    EXPECT_EQ(1u, missile->motionBits);
}

TEST_F(MissileFlight, AMissileWhoseTargetDiesFliesOnAlongItsPath)
{
    Ship* target = enemyInterceptor();
    place(target, {2000.0f, 600.0f, 0.0f});
    Missile* missile = addMissile({0.0f, 0.0f, 0.0f}, {800.0f, 0.0f, 0.0f}, target);
    // A few ticks of homing bend the path towards +y, so the later check compares a velocity that
    // steering really had changed.
    for (int tick = 0; tick < 4; ++tick) {
        univPassMissiles();
    }
    ASSERT_GT(missile->velocity.y, 0.0f) << "it was turning towards the target";
    univQueueShipDeath(target, 0);
    // Queueing alone does not complete the death; the dying pass has to run before the missile's
    // target is expected to be null.
    univDyingShipsPass();
    EXPECT_EQ(nullptr, missile->target);
    const Vector3 velocity = missile->velocity;
    univPassMissiles();
    // Exact equality is meant: without a target no force acts, so the velocity must come through
    // the pass unchanged.
    EXPECT_EQ(velocity.x, missile->velocity.x);
    EXPECT_EQ(velocity.y, missile->velocity.y);
    EXPECT_GT(missile->position.x, 0.0f);
}

TEST_F(MissileFlight, AMissileSittingOnItsAimPointStaysFinite)
{
    Ship* target = enemyInterceptor();
    place(target, {10.0f, 20.0f, 30.0f});
    // Missile and aim point coincide and the velocity is zero as well, so neither the aim nor the
    // heading has a direction to normalise.
    Missile* missile = addMissile(target->worldCollCentre, {0.0f, 0.0f, 0.0f}, target);
    aishipMissileFly(missile);
    // A NaN would fail these checks too, as it compares equal to nothing.
    EXPECT_EQ(0.0f, missile->force.x);
    EXPECT_EQ(0.0f, missile->force.y);
    EXPECT_EQ(0.0f, missile->force.z);
}

TEST_F(MissileFlight, MissilesAndMinesAgeUntilTheirTimeIsUp)
{
    for (int32_t type : {MISSILE_Regular, MISSILE_Mine}) {
        Missile* weapon = addWeapon(type, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
        // Both kinds share the return contract checked here: 1 when the time is up, 0 otherwise.
        auto fly = [&] { return type == MISSILE_Mine ? aishipMineFly(weapon) : aishipMissileFly(weapon); };
        weapon->timeToLive = 2.0f * universe.step;
        // The first call raises the age to two steps, equal to the limit, and returns 0; the
        // second makes it three and returns 1. The comparison is therefore strict.
        weapon->age = universe.step;
        EXPECT_EQ(0, fly()) << type << ": age equal to the time to live is still alive";
        EXPECT_EQ(2.0f * universe.step, weapon->age);
        EXPECT_EQ(1, fly()) << type;
        // Once the dead flag is set the step must leave the weapon untouched: no further ageing,
        // no motion bits and no second report that its time is up.
        weapon->flags |= SOF_Dead;
        weapon->motionBits = 0;
        const float age = weapon->age;
        EXPECT_EQ(0, fly()) << type << ": a dying one";
        EXPECT_EQ(age, weapon->age) << type;
        EXPECT_EQ(0u, weapon->motionBits) << type;
    }
}

TEST_F(MissileFlight, ACloakingTargetIsSteeredAtOnceMoreThenDropped)
{
    Ship* target = enemyInterceptor();
    place(target, {2000.0f, 500.0f, 0.0f});
    target->flags |= SOF_Cloaked;
    Missile* missile = addMissile({0.0f, 0.0f, 0.0f}, {500.0f, 0.0f, 0.0f}, target);
    aishipMissileFly(missile);
    // A force towards the target and a null target after the same call show the order inside the
    // step: steer first, then test for loss.
    EXPECT_GT(missile->force.y, 0.0f);
    EXPECT_EQ(nullptr, missile->target);
    target->flags &= ~SOF_Cloaked;
}

// Chances of 0 and 1 make each draw's outcome certain, so no random seed matters. lossChecks tells
// whether a draw took place at all, apart from whether it lost the target.
TEST_F(MissileFlight, TargetLossDrawsByTweaksKindAndDistance)
{
    struct Case {
        const char* name;
        int32_t checks;     // tweakNumTimesCheck
        float cube;         // tweakMinDistBeforeTargetLoss
        float chance;       // tweakRandomNess of every tactics
        float dodgeBoost;   // tweakBoostIfDodging, the target dodging
        bool capital;       // aim at the enemy mothership
        float gap;          // along x
        int32_t lossChecks; // after the step
        bool lost;
    };
    // The distance edge is inclusive: with a gap of 100 a cube of 100 draws and one of 99 does
    // not. The dodge row has a base chance of 0, so its loss comes from the boost alone. The
    // capital row has every other condition in favour of a loss and still makes no draw.
    const Case cases[] = {
        {"no draws by default", 0, 500.0f, 1.0f, 0.0f, false, 100.0f, 0, false},
        {"a sure draw", 3, 500.0f, 1.0f, 0.0f, false, 100.0f, 1, true},
        {"a draw that fails", 3, 500.0f, 0.0f, 0.0f, false, 100.0f, 1, false},
        {"on the cube's face", 3, 100.0f, 1.0f, 0.0f, false, 100.0f, 1, true},
        {"outside the cube: no draw", 3, 99.0f, 1.0f, 0.0f, false, 100.0f, 0, false},
        {"the dodge boost", 3, 500.0f, 0.0f, 1.0f, false, 100.0f, 1, true},
        {"never a capital ship", 3, 50000.0f, 1.0f, 1.0f, true, 100.0f, 0, false},
    };
    for (const Case& c : cases) {
        tweakNumTimesCheck = c.checks;
        tweakMinDistBeforeTargetLoss = c.cube;
        std::fill(std::begin(tweakRandomNess), std::end(tweakRandomNess), c.chance);
        tweakBoostIfDodging = c.dodgeBoost;
        Ship* target = c.capital ? contents.motherships[1] : enemyInterceptor();
        place(target, {c.gap, 0.0f, 0.0f});
        target->dodging = c.dodgeBoost > 0.0f ? 1 : 0;
        Missile* missile = addMissile({0.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f}, target);
        aishipMissileFly(missile);
        EXPECT_EQ(c.lossChecks, missile->lossChecks) << c.name;
        EXPECT_EQ(c.lost, missile->target == nullptr) << c.name;
        target->dodging = 0;
    }
}

TEST_F(MissileFlight, AMissileDrawsAtMostTheSetNumberOfTimesOnSelectedTicks)
{
    tweakNumTimesCheck = 3;
    tweakMinDistBeforeTargetLoss = 1000.0f;
    // This rate and the missile id 2 set below pick the ticks. Frame 5 gives 1 against 0 and is
    // skipped; frame 6 gives 2 against 2 and would qualify, but the three checks were used up on
    // frames 0, 2 and 4.
    tweakCheckMissileTargetLossRate = 3;
    Ship* target = enemyInterceptor();
    target->flightmanNumber = 1;
    // The target flies a manoeuvre but adds no chance, and the base chance is 0 as well, so the
    // draws fail and the missile keeps its target through the loop.
    tweakBoostIfFlightMan = 0.0f;
    place(target, {500.0f, 0.0f, 0.0f});
    Missile* missile = addMissile({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, target);
    missile->missileId = 2;
    std::vector<int32_t> checks;
    for (uint32_t frame = 0; frame < 16; ++frame) {
        universe.frame = frame;
        aishipMissileFly(missile);
        checks.push_back(missile->lossChecks);
        // Keeps the gap at 500, inside the cube of 1000, so that distance never decides whether a
        // frame draws.
        place(missile, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    }
    // (frame & 3) == (frame & 2) on the even frames: 0, 2 and 4 draw.
    const std::vector<int32_t> expected = {1, 1, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    EXPECT_EQ(expected, checks);
    EXPECT_EQ(target, missile->target);

    tweakBoostIfFlightMan = 1.0f;
    // The allowance was spent in the loop, so without this reset no draw could happen; frame 2 is
    // again one of the selected ticks.
    missile->lossChecks = 0;
    universe.frame = 2;
    aishipMissileFly(missile);
    EXPECT_EQ(nullptr, missile->target) << "lost while the target flies a manoeuvre";
    target->flightmanNumber = 0;
}

TEST_F(MissileFlight, ACloudTargetIsLostWithin200OnEveryAxis)
{
    ResourceObject* cloud = contents.dustCloud;
    for (float gap : {199.0f, 200.0f, 201.0f}) {
        // The negative y shows that distances are compared without their sign. The edge is
        // inclusive: 200 loses the cloud, 201 keeps it.
        place(cloud, {gap, -gap, gap});
        Missile* missile = addMissile({0.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f}, cloud);
        EXPECT_EQ(gap <= 200.0f ? 1 : 0, aishipMissileTargetLost(missile)) << gap;
        // The cloud is lost by distance alone, with the draw tweaks off and no check counted.
        EXPECT_EQ(0, missile->lossChecks);
    }
}

TEST_F(MissileFlight, AMineAtRestStopsDeadElseItSlowsByTheFactor)
{
    Missile* mine = addMine({0.0f, 0.0f, 0.0f}, MINE_Drifting);
    // Components of exactly 1 in either direction still count as at rest; the call then clears
    // velocity and spin and returns 1.
    mine->velocity = {1.0f, -1.0f, 0.5f};
    mine->rotationSpeed = {0.2f, 0.0f, 0.0f};
    EXPECT_EQ(1, aishipMineSlowDown(mine, 0.5f));
    EXPECT_EQ(0.0f, mine->velocity.x);
    EXPECT_EQ(0.0f, mine->velocity.y);
    EXPECT_EQ(0.0f, mine->rotationSpeed.x);
    // Here 1.5 and -4 are above the limit, so velocity and spin are halved and the call returns 0,
    // although x ends at 0.75: the limit is tested before the scaling.
    mine->velocity = {1.5f, 0.0f, -4.0f};
    mine->rotationSpeed = {0.2f, 0.0f, 0.0f};
    EXPECT_EQ(0, aishipMineSlowDown(mine, 0.5f));
    EXPECT_EQ(0.75f, mine->velocity.x);
    EXPECT_EQ(-2.0f, mine->velocity.z);
    EXPECT_EQ(0.1f, mine->rotationSpeed.x);
}

TEST_F(MissileFlight, MineStatesWithoutATarget)
{
    clearTheField();
    buildBlobs();
    const Vector3 layerAt = {-20000.0f, -20000.0f, 0.0f};
    Ship* layer = univNewShipLinked(MinelayerCorvette, R1, &layerAt, 0, 2);
    auto* layerStatics = static_cast<ShipStatics*>(layer->statics);
    // The clear distance and its square must agree, whichever of them the mine code reads.
    MinelayerStatics own{};
    own.MineClearDistance = 100.0f;
    own.MineClearDistanceSquared = 10000.0f;
    // The ship statics are shared and own lives on this stack frame, so the old pointer has to be
    // put back before the test returns.
    void* savedOwn = layerStatics->typeStaticData;
    layerStatics->typeStaticData = &own;
    // Serves only as a non-null address that marks a mine as grouped.
    int groupMark = 0;
    struct Case {
        const char* name;
        int32_t state;
        float fromLayer; // along x; < 0: no owner
        bool grouped;
        int32_t next;
    };
    // The clear distance is 100: a mine exactly there is still leaving, and one at 101 (squared
    // 10201 against 10000) is clear. Each row makes one step, so next is the state after a single
    // transition.
    const Case cases[] = {
        {"launched", MINE_Launched, 0.0f, false, MINE_Chasing},
        {"leaving, inside the clear distance", MINE_Leaving, 100.0f, false, MINE_Leaving},
        {"leaving, clear", MINE_Leaving, 101.0f, false, MINE_Holding},
        {"leaving without a minelayer", MINE_Leaving, -1.0f, false, MINE_Holding},
        {"chasing nothing, grouped", MINE_Chasing, 0.0f, true, MINE_Holding},
        {"chasing nothing, alone", MINE_Chasing, 0.0f, false, MINE_Drifting},
        {"drifting, off a search tick", MINE_Drifting, 0.0f, false, MINE_Drifting},
        {"an unknown state", 7, 0.0f, false, 7},
    };
    // Off the search ticks, so the drifting mine has no chance to pick a target and change state.
    universe.frame = 1;
    for (const Case& c : cases) {
        Vector3 at = layer->position;
        // A negative fromLayer means no owner; the mine is then put at the layer's own position,
        // so distance cannot explain its change of state.
        at.x += c.fromLayer < 0.0f ? 0.0f : c.fromLayer;
        Missile* mine = addMine(at, c.state);
        mine->owner = c.fromLayer < 0.0f ? nullptr : layer;
        mine->group = c.grouped ? &groupMark : nullptr;
        aishipMineFly(mine);
        EXPECT_EQ(c.next, mine->mineState) << c.name;
    }
    layerStatics->typeStaticData = savedOwn;
}

TEST_F(MissileFlight, AForcedMineFliesToItsPlacePointAndHoldsThere)
{
    clearTheField();
    buildBlobs();
    const Vector3 slot = {400.0f, -300.0f, 200.0f};
    Missile* mine = addMine({0.0f, 0.0f, 0.0f}, MINE_Holding);
    mine->forced = 1;
    mine->placePoint = slot;
    int tick = 0;
    // The mine begins at rest, so the velocity test counts only from tick 1; otherwise the loop
    // would end before the mine had moved.
    for (; tick < 600 && !(mine->velocity.x == 0.0f && mine->velocity.y == 0.0f && mine->velocity.z == 0.0f &&
                           tick > 0);
         ++tick) {
        universe.frame = uint32_t(tick);
        univPassMissiles();
    }
    EXPECT_LT(tick, 600);
    // The mine stops near its point rather than exactly on it, hence the tolerance; once stopped,
    // the second loop demands that it does not creep at all.
    EXPECT_LT(distance(mine->position, slot), 15.0f);
    EXPECT_EQ(MINE_Holding, mine->mineState);
    const Vector3 held = mine->position;
    for (int more = 0; more < 32; ++more) {
        universe.frame = uint32_t(tick + more);
        univPassMissiles();
    }
    EXPECT_EQ(held.x, mine->position.x);
    EXPECT_EQ(held.y, mine->position.y);
}

TEST_F(MissileFlight, AMineChasesTheHeaviestEnemyInRangeAndNoFriend)
{
    clearTheField();
    const Vector3 field = {1000.0f, 1000.0f, 0.0f};
    Missile* mine = addMine(field, MINE_Holding);
    // Being forced widens the search to 600, against the 300 of an unforced mine. The place point
    // is the mine's own position, so it has no trip to make.
    mine->forced = 1;
    mine->placePoint = field;
    Ship* enemy = enemyInterceptor();
    Ship* heavier = contents.ships[TEST_SHIPS_PER_PLAYER + 8]; // the enemy frigate
    Ship* friendly = contents.ships[8];
    place(friendly, {field.x + 50.0f, field.y, 0.0f});
    place(enemy, {field.x + 200.0f, field.y, 0.0f});
    // At 599 the frigate is just inside the range and farther off than the interceptor, so picking
    // it shows that mass decides and not nearness. The friendly ship is the nearest of all and
    // must be passed over.
    place(heavier, {field.x, field.y + 599.0f, 0.0f});
    buildBlobs();
    universe.frame = 0;
    EXPECT_EQ(heavier, aishipMineFindTarget(mine));
    // Out of the forced mine's range cube (600 on every axis) the frigate is not seen.
    place(heavier, {field.x, field.y + 600.0f, 0.0f});
    // The frigate has moved, so the blobs have to be built again before the next search.
    buildBlobs();
    universe.frame = 5;
    aishipMineFly(mine);
    EXPECT_EQ(nullptr, mine->target) << "no search off its tick";
    universe.frame = 16;
    aishipMineFly(mine);
    EXPECT_EQ(enemy, mine->target);
    EXPECT_EQ(MINE_Chasing, mine->mineState);
    // The loop gives up at frame 120, so a mine that never closes in fails the distance check
    // below instead of hanging the test.
    for (uint32_t tick = 17; tick < 120 && distance(mine->position, enemy->position) > 20.0f; ++tick) {
        universe.frame = tick;
        univPassMissiles();
    }
    EXPECT_LT(distance(mine->position, enemy->position), 20.0f);
    EXPECT_EQ(enemy, mine->target);
}

TEST_F(MissileFlight, WhomAMineMayAttack)
{
    clearTheField();
    const Vector3 field = {0.0f, 0.0f, 0.0f};
    Ship* candidate = enemyInterceptor();
    struct Case {
        const char* name;
        bool own, allied;
        uint32_t flags;
        bool seen;
        bool taken;
    };
    const Case cases[] = {
        {"an enemy", false, false, 0, false, true},
        {"its own player's ship", true, false, 0, false, false},
        {"an ally's ship", false, true, 0, false, false},
        {"cloaked and unseen", false, false, SOF_Cloaked, false, false},
        {"cloaked and seen", false, false, SOF_Cloaked, true, true},
        {"being salvaged", false, false, SOF_Salvaged, false, false},
    };
    PlayerRecord* enemyPlayer = candidate->owner;
    for (const Case& c : cases) {
        place(candidate, {100.0f, 0.0f, 0.0f});
        // One ship plays every role by swapping its owner, its flags and player 0's alliances,
        // which is why all of them are restored after the loop.
        candidate->owner = c.own ? &universe.players[0] : enemyPlayer;
        // Alliances are a bit mask by player index; index 1, for instance, gives the value 2.
        universe.players[0].allies = c.allied ? uint16_t(1u << enemyPlayer->index) : 0;
        candidate->flags = (candidate->flags & ~(SOF_Cloaked | SOF_Salvaged)) | c.flags;
        // Bit 0 stands for player 0, the owner of the mine.
        candidate->seenByPlayers = c.seen ? 1u : 0u;
        buildBlobs();
        Missile* mine = addMine(field, MINE_Holding);
        // The nearby-ship iterator finds nothing for an object without a blob, so the new mine is
        // put into the candidate's blob first.
        bobAddObjectTo(candidate->blob, mine);
        EXPECT_EQ(c.taken ? candidate : nullptr, aishipMineFindTarget(mine)) << c.name;
    }
    candidate->owner = enemyPlayer;
    candidate->flags &= ~(SOF_Cloaked | SOF_Salvaged);
    universe.players[0].allies = 0;
}

// Two ships of one type have the same mass, so the search must draw to choose. The test peeks at
// the coming random number, winds the stream back and predicts the winner from it.
TEST_F(MissileFlight, EqualMassesAreDecidedByAnEvenDraw)
{
    clearTheField();
    Ship* first = enemyInterceptor(0);
    Ship* second = enemyInterceptor(1);
    place(first, {100.0f, 0.0f, 0.0f});
    place(second, {-100.0f, 0.0f, 0.0f});
    buildBlobs();
    Missile* mine = addMine({0.0f, 0.0f, 0.0f}, MINE_Holding);
    bobAddObjectTo(first->blob, mine);
    for (int round = 0; round < 6; ++round) {
        uint32_t x, y, z, borrow, lcg;
        rngStateGet(RNG_UNIVERSE_STREAM, &x, &y, &z, &borrow, &lcg);
        const bool even = (rngNext(RNG_UNIVERSE_STREAM) & 1u) == 0;
        // Without this the search would use the number after the one just examined.
        rngStateSet(RNG_UNIVERSE_STREAM, x, y, z, borrow, lcg);
        // The ships come in blob list order; the later one wins on an even draw.
        std::vector<Ship*> order;
        // The first call names the centre and null continues the same walk. The walk runs to its
        // end here, and the search below begins one of its own.
        for (Ship* ship = aishipNextNearbyShip(mine, 300.0f); ship != nullptr;
             ship = aishipNextNearbyShip(nullptr, 300.0f)) {
            order.push_back(ship);
        }
        ASSERT_EQ(2u, order.size());
        EXPECT_EQ(even ? order[1] : order[0], aishipMineFindTarget(mine)) << round;
        uint32_t after[5];
        rngStateGet(RNG_UNIVERSE_STREAM, &after[0], &after[1], &after[2], &after[3], &after[4]);
        // Rewinds to the state before the search and draws once, so equal states prove that the
        // tie cost exactly one number. An extra draw would shift every later user of the universe
        // stream.
        rngStateSet(RNG_UNIVERSE_STREAM, x, y, z, borrow, lcg);
        rngNext(RNG_UNIVERSE_STREAM);
        uint32_t once[5];
        rngStateGet(RNG_UNIVERSE_STREAM, &once[0], &once[1], &once[2], &once[3], &once[4]);
        EXPECT_EQ(0, std::memcmp(after, once, sizeof after)) << "one draw per tie";
        rngNext(RNG_UNIVERSE_STREAM); // another parity next round
    }
}

TEST_F(MissileFlight, AMineGivesUpAChase)
{
    clearTheField();
    Ship* enemy = enemyInterceptor();
    struct Case {
        const char* name;
        Vector3 at, velocity;
        uint32_t flags;
        int32_t chasing;
    };
    // The range edge is exclusive: at 300 the chase ends. Speed matters only for a target moving
    // away: 200 is still followed and 201 is not, while 500 towards the mine is no reason to stop.
    const Case cases[] = {
        {"within range", {250.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0, 1},
        {"out of range", {300.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0, 0},
        {"cloaked", {100.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, SOF_Cloaked, 0},
        {"being salvaged", {100.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, SOF_Salvaged, 0},
        {"outrunning it", {100.0f, 0.0f, 0.0f}, {201.0f, 0.0f, 0.0f}, 0, 0},
        {"as fast, going away", {100.0f, 0.0f, 0.0f}, {200.0f, 0.0f, 0.0f}, 0, 1},
        {"faster, coming closer", {100.0f, 0.0f, 0.0f}, {-500.0f, 0.0f, 0.0f}, 0, 1},
    };
    for (const Case& c : cases) {
        place(enemy, c.at, c.velocity);
        enemy->flags = (enemy->flags & ~(SOF_Cloaked | SOF_Salvaged)) | c.flags;
        Missile* mine = addMine({0.0f, 0.0f, 0.0f}, MINE_Chasing);
        mine->target = enemy;
        EXPECT_EQ(c.chasing, aishipMineChase(mine, enemy)) << c.name;
        // Giving up must do both things: clear the target and leave no force pulling towards it.
        EXPECT_EQ(c.chasing != 0, mine->target == enemy) << c.name;
        EXPECT_EQ(c.chasing != 0, mine->force.x > 0.0f) << c.name;
        mine->target = nullptr;
    }
    enemy->flags &= ~(SOF_Cloaked | SOF_Salvaged);
}

// The mine is added after the blobs are built, so it starts with no blob and can get one only
// through the chase step. No other mine exists, hence the count of 1.
TEST_F(MissileFlight, AChasingMineJoinsItsTargetsBlob)
{
    clearTheField();
    Ship* enemy = enemyInterceptor();
    place(enemy, {200.0f, 0.0f, 0.0f});
    buildBlobs();
    Missile* mine = addMine({0.0f, 0.0f, 0.0f}, MINE_Chasing);
    mine->target = enemy;
    EXPECT_EQ(nullptr, mine->blob);
    aishipMineFly(mine);
    EXPECT_EQ(enemy->blob, mine->blob);
    BlobList* mines = enemy->blob->lists[BOB_MINES];
    ASSERT_NE(nullptr, mines);
    EXPECT_EQ(1, mines->count);
}

TEST_F(MissileFlight, AnUnforcedMineWhoseChaseEndsStopsWhereItIs)
{
    clearTheField();
    Ship* enemy = enemyInterceptor();
    const Vector3 field = {3000.0f, 2000.0f, 0.0f};
    // The enemy is well within range but recedes at 400, so speed is what ends the chase.
    place(enemy, {field.x + 100.0f, field.y, 0.0f}, {400.0f, 0.0f, 0.0f});
    buildBlobs();
    Missile* mine = addMine(field, MINE_Chasing);
    mine->target = enemy;
    mine->velocity = {50.0f, 0.0f, 0.0f};
    universe.frame = 1;
    aishipMineFly(mine);
    EXPECT_EQ(MINE_Holding, mine->mineState);
    EXPECT_EQ(nullptr, mine->target);
    for (uint32_t tick = 2; tick < 200; ++tick) {
        // Maps 2 and 3 to 3, 4 and 5 to 5, and so on. The enemy is never moved and remains close
        // by, so a search tick could make the mine chase it again.
        universe.frame = tick | 1u; // off the search ticks
        univPassMissiles();
    }
    EXPECT_EQ(0.0f, mine->velocity.x);
    // The placePoint of this mine was never set and is still the origin, thousands of units away;
    // steering for it would carry the mine out of this bound.
    EXPECT_LT(distance(mine->position, field), 200.0f) << "it does not head for the world origin";
}

TEST_F(MissileFlight, NearbyShipsAreExactlyThoseInsideTheCube)
{
    // Spread the ships over many small blobs.
    univBobProperties.startSphereSize = 600.0f;
    univBobProperties.smallestRadius = 300.0f;
    univBobProperties.biggestRadius = 1500.0f;
    for (size_t index = 0; index < contents.ships.size(); ++index) {
        const float i = float(index);
        // Index 5, for example, goes to (-3500, 2500, 900). Neighbours are 1100 apart on x, so
        // sizes 100 and 1100 must both yield the centre ship alone, the latter because the edge is
        // exclusive.
        place(contents.ships[index], {-9000.0f + i * 1100.0f, (index % 3) * 2500.0f - 2500.0f, (index % 2) * 900.0f});
    }
    buildBlobs();
    // Guards the purpose of the test: with a few big blobs the walk from one blob to its
    // neighbours would hardly be exercised.
    ASSERT_GT(universe.blobs.count, 6u);
    for (Ship* centre : {contents.ships[0], contents.ships[7], contents.ships[11], contents.ships[17]}) {
        for (float size : {100.0f, 1100.0f, 2000.0f, 3000.0f, 4500.0f, 8000.0f, 30000.0f}) {
            std::vector<Ship*> expected;
            for (Ship* ship : contents.ships) {
                // The expected set comes from a plain scan of all ships that ignores blobs: the
                // largest axis distance from the centre's collision centre must be below size. The
                // centre ship itself counts.
                if (std::max({std::abs(ship->position.x - centre->worldCollCentre.x),
                              std::abs(ship->position.y - centre->worldCollCentre.y),
                              std::abs(ship->position.z - centre->worldCollCentre.z)}) < size) {
                    expected.push_back(ship);
                }
            }
            std::vector<Ship*> found;
            for (Ship* ship = aishipNextNearbyShip(centre, size); ship != nullptr;
                 ship = aishipNextNearbyShip(nullptr, size)) {
                found.push_back(ship);
            }
            EXPECT_EQ(nullptr, aishipNextNearbyShip(nullptr, size)) << "over until the next first call";
            // The iterator returns ships in blob order, so both lists are sorted by address before
            // comparing. A ship returned twice would still show up as a longer list.
            std::sort(expected.begin(), expected.end());
            std::sort(found.begin(), found.end());
            EXPECT_EQ(expected, found) << "size " << size;
        }
    }
}

TEST_F(MissileFlight, NearbyShipsEdgeAndNoBlob)
{
    clearTheField();
    Ship* centre = ownInterceptor();
    Ship* edge = enemyInterceptor();
    place(centre, {0.0f, 0.0f, 0.0f});
    place(edge, {0.0f, 0.0f, 500.0f});
    buildBlobs();
    // With both ships in one blob, the edge ship can be left out only by the distance test and not
    // by a blob being skipped.
    ASSERT_EQ(centre->blob, edge->blob);
    std::vector<Ship*> found;
    for (Ship* ship = aishipNextNearbyShip(centre, 500.0f); ship != nullptr;
         ship = aishipNextNearbyShip(nullptr, 500.0f)) {
        found.push_back(ship);
    }
    EXPECT_EQ(std::vector<Ship*>{centre}, found) << "a ship exactly size away is outside";
    Missile* loose = addMine({0.0f, 0.0f, 0.0f}, MINE_Holding);
    // An object without a blob yields nothing even for a huge size, and the following null call
    // must not resume the walk that ran before it.
    EXPECT_EQ(nullptr, aishipNextNearbyShip(loose, 1e6f));
    EXPECT_EQ(nullptr, aishipNextNearbyShip(nullptr, 1e6f));
}
