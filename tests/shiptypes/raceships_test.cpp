// The small ship types: sensor arrays and the sensor level, drones attacking
// in place only while out, the other races' range and circling attackers,
// the missile corvette's volleys and regeneration and the multi-beam
// frigate that fires only while it spins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/mem.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "shiptypes/drone.h"
#include "shiptypes/p1missilecorvette.h"
#include "shiptypes/p2multibeamfrigate.h"
#include "shiptypes/raceships.h"
#include "shiptypes/sensorarray.h"
#include "shiptypes/shiptypeops.h"
#include "shiptypes_fixture.h"
#include "universe/gun.h"
#include "universe/shipstatics.h"
#include "universe/univdeath.h"
#include "universe/univtick.h"

namespace {

// Loads the extra types these tests need on top of the base fixture, and offers helpers that count
// bullets by owner, set exact surface distances and list missile targets.
class RaceShips : public ShipTypesFixture {
protected:
    void SetUp() override
    {
        ShipTypesFixture::SetUp();
        // Marking a type only flags it. The single load call at the end of this method does the
        // work, so a new type must be marked before that call.
        univShipStatics(SensorArray, R1)->loadFlags |= STATICS_NEEDED;
        for (int32_t type : {P1MissileCorvette, P1IonArrayFrigate}) {
            univShipStatics(type, P1)->loadFlags |= STATICS_NEEDED;
        }
        for (int32_t type : {P2MultiBeamFrigate, P2Swarmer, P2Mothership}) {
            univShipStatics(type, P2)->loadFlags |= STATICS_NEEDED;
        }
        univShipStatics(P3Frigate, P3)->loadFlags |= STATICS_NEEDED;
        // Missiles have a statics table of their own, apart from the ships', so it must be marked
        // separately for the corvette's volleys.
        missileStatics[P1].loadFlags |= STATICS_NEEDED;
        univStaticsLoadMarked(false);
    }
    static size_t bulletsOf(const Ship* ship)
    {
        size_t count = 0;
        // Walks the whole universe list and matches on owner, so shots from other ships in the
        // scene do not disturb the count.
        for (const ListNode* node = universe.bullets.head; node != nullptr; node = node->next) {
            count += static_cast<const Bullet*>(node->object)->owner == ship ? 1 : 0;
        }
        return count;
    }
    // Puts the target straight ahead of the ship (along y) with its surface at the distance.
    static void placeAtSurface(Ship* ship, Ship* target, float wanted)
    {
        const Vector3 probe = {ship->position.x, ship->position.y + 8000.0f, ship->position.z};
        place(target, probe);
        // The difference between the trial distance and the measured gap is what the two hulls
        // take up. If the gap measures 7700, off is 300, and a wanted gap of 500 puts the target's
        // centre 800 away.
        const float off = 8000.0f - surface(ship, target);
        place(target, {probe.x, ship->position.y + wanted + off, probe.z});
    }
    // The targets of the missiles launched since the mark.
    static std::vector<UnivObject*> launchedSince(size_t mark)
    {
        std::vector<UnivObject*> seen;
        // The mark is a number of list entries to skip, so this relies on new missiles joining at
        // the tail and on no earlier missile having left the list. With a mark of 4, the first
        // four are passed over.
        size_t at = 0;
        for (const ListNode* node = universe.missiles.head; node != nullptr; node = node->next, ++at) {
            if (at >= mark) {
                seen.push_back(static_cast<const Missile*>(node->object)->target);
            }
        }
        return seen;
    }
};

TEST_F(RaceShips, TheSensorLevelStaysFullUntilThePlayersLastArrayDies)
{
    PlayerRecord* first = &universe.players[0];
    PlayerRecord* second = &universe.players[1];
    ASSERT_EQ(0, first->outMark);
    // The level rises as soon as the array is made, with no tick in between.
    Ship* a = make(SensorArray, R1, {0.0f, 4000.0f, 0.0f}, 0);
    EXPECT_EQ(SENSOR_LEVEL_FULL, first->outMark);
    EXPECT_EQ(0, second->outMark);
    Ship* b = make(SensorArray, R1, {1000.0f, 4000.0f, 0.0f}, 0);
    Ship* other = make(SensorArray, R1, {2000.0f, 4000.0f, 0.0f}, 1);
    EXPECT_EQ(SENSOR_LEVEL_FULL, second->outMark);
    // The first player still has b, so this death must leave the level alone. Killing the arrays
    // in the order a, other, b tests each player's count apart from the other's.
    univShipDiesNow(a);
    EXPECT_EQ(SENSOR_LEVEL_FULL, first->outMark) << "the second array still stands";
    univShipDiesNow(other);
    EXPECT_EQ(0, second->outMark) << "another player's array never counts";
    EXPECT_EQ(SENSOR_LEVEL_FULL, first->outMark);
    univShipDiesNow(b);
    EXPECT_EQ(0, first->outMark);
}

TEST_F(RaceShips, ADroneAttacksInPlaceOnlyWhileOut)
{
    Ship* drone = make(Drone, R1, {0.0f, 4000.0f, 0.0f}, 0);
    Ship* target = contents.ships[TEST_SHIPS_PER_PLAYER + 3];
    place(target, {0.0f, 4300.0f, 0.0f});
    face(drone, target->position);
    DroneData* data = droneDataOf(drone);
    ASSERT_NE(nullptr, data);
    // The same drone and target serve for each state, so the dock state is the one thing that
    // differs between passes.
    for (int32_t state : {DRONE_INSIDE, DRONE_LAUNCHING, DRONE_DOCKING, DRONE_OUT}) {
        data->droneDockState = state;
        // The guns are readied on each pass, so a refusal cannot come from a gun still reloading
        // after an earlier shot.
        gunsReady(drone);
        const size_t before = bulletsOf(drone);
        const int32_t fired = shipTypeOpsTable[Drone]->attackInPlace(drone, target, 1);
        EXPECT_EQ(state == DRONE_OUT, fired != 0) << "state " << state;
        // The return value and the bullets are checked separately: a call could report fire
        // without launching anything, or the other way round.
        EXPECT_EQ(state == DRONE_OUT, bulletsOf(drone) > before) << "state " << state;
    }
}

TEST_F(RaceShips, RangeRecordsComeFromTheGunsRangesByFamily)
{
    struct Row {
        int32_t type;
        int32_t race;
        float attack;
        float approach;
    };
    // The attack factor applies to the greatest bullet range and the approach factor to the least.
    // A P3 frigate with ranges of 1000 and 800 would attack inside 900 and hold inside 640.
    const Row rows[] = {{P1IonArrayFrigate, P1, 1.0f, 0.9f}, {P3Frigate, P3, 0.9f, 0.8f}};
    for (const Row& row : rows) {
        const ShipStatics* statics = univShipStatics(row.type, row.race);
        ASSERT_TRUE(statics->loadFlags & STATICS_LOADED) << row.type;
        const Ship* ship = make(row.type, row.race, {0.0f, 4000.0f, 0.0f}, 1);
        const RaceShipRanges* r = raceShipRangesOf(ship);
        ASSERT_NE(nullptr, r) << row.type;
        for (int32_t t = 0; t < 3; ++t) {
            // A least range of zero would let the approach check pass whatever the factor was.
            ASSERT_GT(statics->minBulletRange[t], 0.0f);
            EXPECT_FLOAT_EQ(row.attack * statics->bulletRange[t], r->attackRange[t]) << row.type << " " << t;
            EXPECT_FLOAT_EQ(row.approach * statics->minBulletRange[t], r->approachRange[t]) << row.type << " " << t;
        }
    }
    // A P3 frigate fires inside 0.9 of its range and holds inside 0.8 of its least one.
    Ship* p3 = make(P3Frigate, P3, {0.0f, -4000.0f, 0.0f}, 1);
    Ship* target = contents.ships[3];
    const RaceShipRanges* r = raceShipRangesOf(p3);
    // The 600 is between centres. The surface gap is smaller, and the assertion after it confirms
    // that it falls inside the approach range.
    place(target, {0.0f, -4000.0f + 600.0f, 0.0f});
    const float gap = surface(p3, target);
    ASSERT_LT(gap, r->approachRange[Neutral]);
    face(p3, target->position);
    shipTypeOpsTable[P3Frigate]->attack(p3, target, 0.0f);
    // The frigate is at rest, so braking needs no push and the force stays near zero. Closing in
    // would show up as a force here.
    EXPECT_LE(vecLengthSquared(p3->force), 1e-6f) << "inside the approach range it only brakes and fires";
}

TEST_F(RaceShips, TheP2MothershipHoldsFartherOffFromAMothership)
{
    Ship* p2 = make(P2Mothership, P2, {0.0f, -20000.0f, 0.0f}, 1);
    const RaceShipRanges* r = raceShipRangesOf(p2);
    ASSERT_NE(nullptr, r);
    const float size = univShipStaticsOf(p2)->collision.collspheresize;
    // Half a collision sphere beyond the approach range. With a range of 3000 and a size of 800
    // the gap is 3400: too far to hold against an ordinary ship, yet near enough to hold against a
    // mothership.
    const float gap = r->approachRange[Neutral] + 0.5f * size;
    struct Row {
        Ship* target;
        bool holds;
    };
    const Row rows[] = {{contents.motherships[0], true}, {contents.ships[8], false}};
    for (const Row& row : rows) {
        // The attacker goes back to its start before each row, so both targets are met from the
        // same spot and at the same gap.
        place(p2, {0.0f, -20000.0f, 0.0f});
        placeAtSurface(p2, row.target, gap);
        face(p2, row.target->position);
        ASSERT_NEAR(gap, surface(p2, row.target), 1.0f);
        shipTypeOpsTable[P2Mothership]->attack(p2, row.target, 0.0f);
        const Vector3 heading = {p2->rotation.m13, p2->rotation.m23, p2->rotation.m33};
        // A positive dot product means the force pushes the ship forward, towards the target it
        // faces. Zero or less means it holds or brakes.
        EXPECT_EQ(row.holds, vecDot(&p2->force, &heading) <= 0.0f) << "target type " << row.target->shipType;
    }
}

TEST_F(RaceShips, SwarmersCircleByTheirOwnRecord)
{
    Ship* swarmer = make(P2Swarmer, P2, {0.0f, 4000.0f, 0.0f}, 1);
    Ship* target = contents.ships[3];
    const auto* s = static_cast<const AttackCircleStatics*>(univShipStaticsOf(swarmer)->typeStaticData);
    ASSERT_GT(s->circleRange, 0.0f);
    ASSERT_GT(s->repositionTime, 0.0f);
    // Twice the circle range plus 200 between centres, which leaves room for the hulls so that the
    // surface distance is outside too.
    place(target, {0.0f, 4000.0f + 2.0f * s->circleRange + 200.0f, 0.0f});
    shipTypeOpsTable[P2Swarmer]->attack(swarmer, target, 0.0f);
    EXPECT_EQ(ATTACK_CIRCLE_APPROACH, swarmer->attackPhase) << "outside the circle range it approaches";
    place(target, {0.0f, 4000.0f + 0.5f * s->circleRange, 0.0f});
    face(swarmer, target->position);
    // This second call carries on from the approach phase the first one left, so it also shows
    // that coming into range moves the ship out of that phase.
    shipTypeOpsTable[P2Swarmer]->attack(swarmer, target, 0.0f);
    EXPECT_NE(ATTACK_CIRCLE_APPROACH, swarmer->attackPhase) << "inside it holds and strafes";
}

// One missile corvette and a list of three targets, both kept for the whole test. Tests may
// shorten the list or change the launchers' stocks, but the list is released in TearDown and must
// not be released by them.
class MissileCorvette : public RaceShips {
protected:
    void SetUp() override
    {
        RaceShips::SetUp();
        corvette = make(P1MissileCorvette, P1, {0.0f, -3000.0f, 0.0f}, 1);
        guns = static_cast<ShipGunSet*>(corvette->guns);
        // The expected target orders below are worked out for four launchers sharing three
        // targets, so another number of guns would invalidate them.
        ASSERT_EQ(4, guns->numGuns);
        data = static_cast<P1MissileCorvetteData*>(static_cast<void*>(corvette->typeData));
        s = static_cast<const P1MissileCorvetteStatics*>(univShipStaticsOf(corvette)->typeStaticData);
        ASSERT_GT(s->MissileVolleyTime, 0.0f);
        // With the lag the longer of the two, a pause that outlasts it also outlasts the
        // regeneration time. The regeneration test relies on this when it expects a missile right
        // after the lag.
        ASSERT_GT(s->MissileLagVolleyTime, s->MissileRegenerateTime);
        list = selListAlloc(3);
        for (int i = 0; i < 3; ++i) {
            Ship* target = contents.ships[size_t(3 + i)];
            // The targets stand in a row 1500 ahead of the corvette, at x 0, 400 and 800.
            place(target, {float(i) * 400.0f, -3000.0f + 1500.0f, 0.0f});
            list->ship[list->numShips++] = target;
        }
    }
    void TearDown() override
    {
        memRelease(list);
        RaceShips::TearDown();
    }
    // Reads the entry whatever numShips says, so target(2) still works after a test has cut the
    // list to two.
    UnivObject* target(int i) const { return list->ship[i]; }
    Ship* corvette = nullptr;
    ShipGunSet* guns = nullptr;
    P1MissileCorvetteData* data = nullptr;
    const P1MissileCorvetteStatics* s = nullptr;
    SelectionList* list = nullptr;
};

TEST_F(MissileCorvette, FourLaunchersTakeTheTargetsInTurnAcrossVolleys)
{
    // A start far in the past means that a new corvette does not count as recently ordered.
    EXPECT_EQ(-100000.0f, data->lastSpecialTime);
    EXPECT_EQ(0, p1MissileCorvetteSpecialTargets(corvette, list));
    // Four launchers go round three targets as 0, 1, 2 and 0 again, which leaves the index at 1
    // for the next volley.
    EXPECT_EQ((std::vector<UnivObject*>{target(0), target(1), target(2), target(0)}), launchedSince(0));
    // A step within the volley time launches nothing but counts as ordered.
    universe.time += s->MissileVolleyTime * 0.5f;
    EXPECT_EQ(0, p1MissileCorvetteSpecialTargets(corvette, list));
    EXPECT_EQ(4u, universe.missiles.count);
    // The order time moves on even though nothing was launched. The regeneration lag is measured
    // from it, so waiting between volleys does not let missiles grow back.
    EXPECT_EQ(universe.time, data->lastSpecialTime);
    // Together with the half step before, this makes one and a half volley times since the last
    // launch, so the next volley is due.
    universe.time += s->MissileVolleyTime;
    EXPECT_EQ(0, p1MissileCorvetteSpecialTargets(corvette, list));
    // Starting from index 1 the volley takes 1, 2, 0 and 1, and leaves the index at 2.
    EXPECT_EQ((std::vector<UnivObject*>{target(1), target(2), target(0), target(1)}), launchedSince(4))
        << "the next volley goes on with the second target";
    // A shorter list restarts an index beyond it; only launchers with
    // missiles left fire.
    for (int32_t i = 0; i < guns->numGuns; ++i) {
        guns->guns[i].numMissiles = i == 2 ? 1 : 0;
    }
    // The index stands at 2, which is past the end of a list of two, so the volley starts again at
    // target 0. Two full volleys went before, hence the mark of 8 below.
    list->numShips = 2;
    universe.time += s->MissileVolleyTime * 1.5f;
    EXPECT_EQ(0, p1MissileCorvetteSpecialTargets(corvette, list));
    EXPECT_EQ((std::vector<UnivObject*>{target(0)}), launchedSince(8));
    // Spent: the order ends and the index restarts.
    universe.time += s->MissileVolleyTime * 1.5f;
    // A return of 1 tells the caller that the order is finished, while 0 keeps it going.
    EXPECT_EQ(1, p1MissileCorvetteSpecialTargets(corvette, list));
    EXPECT_EQ(0, data->volleyIndex);
    // So does an empty list.
    list->numShips = 0;
    // Set by hand, because the index is already 0 and the restart would not be visible otherwise.
    data->volleyIndex = 1;
    universe.time += s->MissileVolleyTime * 1.5f;
    EXPECT_EQ(1, p1MissileCorvetteSpecialTargets(corvette, list));
    EXPECT_EQ(0, data->volleyIndex);
}

TEST_F(MissileCorvette, NoMissileComesBackWhileVolleysAreOrdered)
{
    for (int32_t i = 0; i < guns->numGuns; ++i) {
        // Launcher 0 gets one more than the rest, so the emptiest are 1, 2 and 3, and picking the
        // first launcher outright would be caught.
        guns->guns[i].numMissiles = i == 0 ? 3 : 2;
    }
    // Volley steps every tick (the launchers empty of nothing: the volley
    // time holds them back) for twice the regeneration time.
    data->lastVolleyTime = universe.time + 1000.0f;
    const float start = universe.time;
    // Twice the regeneration time is long enough for a missile to return if the running order did
    // not hold it back. Each pass renews the order time before the frame update looks at it.
    while (universe.time < start + 2.0f * s->MissileRegenerateTime) {
        EXPECT_EQ(0, p1MissileCorvetteSpecialTargets(corvette, list));
        p1MissileCorvetteFrameUpdate(corvette);
        universe.time += UNIV_TICK_SECONDS;
    }
    EXPECT_EQ(0u, universe.missiles.count);
    const std::vector<int32_t> held = {3, 2, 2, 2};
    std::vector<int32_t> counts;
    for (int32_t i = 0; i < guns->numGuns; ++i) {
        counts.push_back(guns->guns[i].numMissiles);
    }
    EXPECT_EQ(held, counts) << "nothing regained while ordered";
    // Once the lag has passed: one missile to the first of the emptiest.
    universe.time = data->lastSpecialTime + s->MissileLagVolleyTime + 0.1f;
    p1MissileCorvetteFrameUpdate(corvette);
    EXPECT_EQ(3, guns->guns[1].numMissiles);
    EXPECT_EQ(2, guns->guns[2].numMissiles);
    // Called again with the clock unmoved, so a missile gained here would mean that the time since
    // the last one is ignored.
    p1MissileCorvetteFrameUpdate(corvette);
    EXPECT_EQ(2, guns->guns[2].numMissiles) << "not before the regeneration time";
    universe.time += s->MissileRegenerateTime + 0.1f;
    p1MissileCorvetteFrameUpdate(corvette);
    // With counts of 3, 3, 2 and 2, launcher 2 is now the first of the emptiest and takes the next
    // missile.
    EXPECT_EQ(3, guns->guns[2].numMissiles);
}

TEST_F(MissileCorvette, AVolleyOrderRunsOnTheTickUntilTheMissilesAreSpent)
{
    SelectionList* one = selListOfOne(corvette);
    cmdSpecialShips(&universe.orders, one, list);
    memRelease(one);
    ASSERT_NE(nullptr, corvette->order);
    const float volleys = float(guns->guns[0].numMissiles);
    // Time for all volleys plus two spare, with 0.2 seconds of slack on each, at sixteen ticks a
    // second. Four missiles and a volley time of 1 would give 115 ticks.
    const int ticks = int(16.0f * (volleys + 2.0f) * (s->MissileVolleyTime + 0.2f));
    // Stops on the tick the order ends, so the launchers are checked before the lag can pass and
    // bring a missile back.
    for (int tick = 0; tick < ticks && corvette->order != nullptr; ++tick) {
        univTickUpdate(UNIV_TICK_SECONDS);
    }
    for (int32_t i = 0; i < guns->numGuns; ++i) {
        EXPECT_EQ(0, guns->guns[i].numMissiles) << "launcher " << i;
    }
    EXPECT_EQ(nullptr, corvette->order) << "the special order ends once they are spent";
}

// A P2 multi-beam frigate of player 1 with a standard frigate as its target. Each test places the
// target at the distance it needs.
class MultiBeamFrigate : public RaceShips {
protected:
    void SetUp() override
    {
        RaceShips::SetUp();
        frigate = make(P2MultiBeamFrigate, P2, {0.0f, 3000.0f, 0.0f}, 1);
        s = static_cast<const P2MultiBeamFrigateStatics*>(univShipStaticsOf(frigate)->typeStaticData);
        target = contents.ships[8];
        ASSERT_EQ(StandardFrigate, target->shipType);
        ASSERT_GT(s->beamRange[Neutral], 0.0f);
    }
    Ship* frigate = nullptr;
    Ship* target = nullptr;
    const P2MultiBeamFrigateStatics* s = nullptr;
};

TEST_F(MultiBeamFrigate, InRangeItFiresItsGimballedBeamsOnlyWhileSpinningFastEnough)
{
    EXPECT_FLOAT_EQ(s->MultiBeamRange * univShipStaticsOf(frigate)->bulletRange[Neutral], s->beamRange[Neutral]);
    place(target, {0.0f, 3000.0f + 900.0f, 0.0f});
    ASSERT_LT(surface(frigate, target), s->beamRange[Neutral]);
    face(frigate, target->position);
    gunsReady(frigate);
    // Still: it starts to roll but holds its fire.
    frigate->passiveCheck = 1;
    EXPECT_EQ(0, p2MultiBeamFrigateAttackStep(frigate, target, 0));
    EXPECT_EQ(0u, bulletsOf(frigate));
    EXPECT_EQ(0, frigate->passiveCheck);
    // The attack time is noted although no shot was fired, so it records the attempt and not the
    // fire.
    EXPECT_EQ(universe.time,
              static_cast<P2MultiBeamFrigateData*>(static_cast<void*>(frigate->typeData))->lastAttackTime);
    EXPECT_GT(vecLengthSquared(frigate->torque), 0.0f) << "it turns to roll about the line to the target";
    // Spinning just at the threshold is not enough; above it the two beams fire, the fixed gun never.
    const Vector3 heading = {frigate->rotation.m13, frigate->rotation.m23, frigate->rotation.m33};
    // The threshold is compared with the square of the spin, so the root gives the matching speed.
    // For a threshold of 0.04 that is 0.2: at 0.99 of it the square is about 0.039 and too low, at
    // 1.2 it is about 0.058 and enough.
    const float at = std::sqrt(s->AttackRotationSpeed);
    frigate->rotationSpeed = vecScaled(heading, at * 0.99f);
    // Clears the roll torque left by the step above, so that the spin set here is what the next
    // step has to judge.
    frigate->torque = {0.0f, 0.0f, 0.0f};
    face(frigate, target->position);
    EXPECT_EQ(0, p2MultiBeamFrigateAttackStep(frigate, target, 0));
    EXPECT_EQ(0u, bulletsOf(frigate));
    frigate->rotationSpeed = vecScaled(heading, at * 1.2f);
    face(frigate, target->position);
    EXPECT_EQ(1, p2MultiBeamFrigateAttackStep(frigate, target, 1));
    // Two bullets from a ship with a third, fixed gun: one from each gimballed beam.
    EXPECT_EQ(2u, bulletsOf(frigate));
    auto* set = static_cast<ShipGunSet*>(frigate->guns);
    EXPECT_EQ(GUN_Fixed, set->guns[2].gunstatic->Type);
    EXPECT_EQ(-1000.0f, set->guns[2].lastFireTime) << "the fixed gun never fired";
}

TEST_F(MultiBeamFrigate, OutOfRangeItClosesInUnlessAttackingInPlace)
{
    place(target, {0.0f, 3000.0f + s->beamRange[Neutral] + 2000.0f, 0.0f});
    face(frigate, target->position);
    gunsReady(frigate);
    // Out of range and told to stay in place, the ship neither moves nor turns, so force and
    // torque both remain exactly zero.
    EXPECT_EQ(0, shipTypeOpsTable[P2MultiBeamFrigate]->attackInPlace(frigate, target, 1));
    EXPECT_EQ(0.0f, vecLengthSquared(frigate->force)) << "in place it stays";
    EXPECT_EQ(0.0f, vecLengthSquared(frigate->torque));
    // The normal attack from the same spot does push, which shows that the stillness above came
    // from the in-place call and not from the distance.
    shipTypeOpsTable[P2MultiBeamFrigate]->attack(frigate, target, 0.0f);
    const Vector3 towards = {0.0f, 1.0f, 0.0f};
    EXPECT_GT(vecDot(&frigate->force, &towards), 0.0f) << "it flies at the target";
    EXPECT_EQ(0u, bulletsOf(frigate));
}

TEST_F(MultiBeamFrigate, AnAttackOrderSpinsItUpAndItFiresOnlyAboveTheThreshold)
{
    place(target, {0.0f, 3000.0f + 900.0f, 0.0f});
    // The target is stopped so that it does not drift out of beam range while the frigate spins
    // up.
    target->velocity = {0.0f, 0.0f, 0.0f};
    SelectionList* one = selListOfOne(frigate);
    SelectionList* targets = selListOfOne(target);
    cmdAttackShips(&universe.orders, one, targets);
    memRelease(one);
    memRelease(targets);
    bool fired = false;
    for (int tick = 0; tick < 16 * 60 && !fired; ++tick) {
        // Firing and turning happen inside the same tick, so the spin at the moment of the shot is
        // not known from outside. The value is taken before and after, and the greater of the two
        // must pass the threshold.
        const float before = vecLengthSquared(frigate->rotationSpeed);
        univTickUpdate(UNIV_TICK_SECONDS);
        if (bulletsOf(frigate) > 0) {
            fired = true;
            const float after = vecLengthSquared(frigate->rotationSpeed);
            EXPECT_GT(std::max(before, after), s->AttackRotationSpeed) << "tick " << tick;
        }
    }
    EXPECT_TRUE(fired) << "it spun up and fired within a minute";
}

} // namespace
