// Repair support under a real special order: strike craft are refuelled and
// docked one by one, other friendly ships are healed by the beam one after
// the other, foreign ships leave the list, and a servicer without a beam
// docks its targets instead.  The frigates' own attacks and the DFG field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/mem.h"
#include "core/rng.h"
#include "effects/etg.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "shiptypes/dfgfrigate.h"
#include "shiptypes/frigate.h"
#include "shiptypes/repair.h"
#include "shiptypes/repaircorvette.h"
#include "shiptypes/shiptypeops.h"
#include "shiptypes_fixture.h"
#include "universe/gun.h"
#include "universe/sgtable.h"
#include "universe/shipstatics.h"
#include "universe/univtick.h"

namespace {

// Helpers for repair orders: building target lists, telling whether a ship is docking with a given
// host, and reading a ship's full health.
class RepairSupport : public ShipTypesFixture {
protected:
    static SelectionList* listOf(std::initializer_list<Ship*> ships)
    {
        // The list has room for exactly the ships given. The caller owns it and must release it
        // with memRelease.
        SelectionList* list = selListAlloc(int32_t(ships.size()));
        for (Ship* ship : ships) {
            list->ship[list->numShips++] = ship;
        }
        return list;
    }
    static bool docking(const Ship* ship, const Ship* host)
    {
        // The host may stand in either of two fields, so both are accepted, but a dock order must
        // also be running: a host left over without one does not count.
        return ship->order != nullptr && ship->order->type == ORDER_DOCK &&
               (ship->dockHost == host || ship->dockHostRef == host);
    }
    static float maxHealth(const Ship* ship) { return univShipStaticsOf(ship)->maxhealth; }
};

TEST_F(RepairSupport, FightersDockOneByOneRefuelledAndFrigatesAreHealedByTheBeamInTurn)
{
    Ship* frigate = make(AdvanceSupportFrigate, R1, {-4000.0f, 0.0f, 0.0f}, 0);
    Ship* fighterA = contents.ships[3];
    Ship* fighterB = contents.ships[4];
    Ship* patientA = contents.ships[8];
    Ship* patientB = make(StandardFrigate, R1, {-4000.0f, -900.0f, 0.0f}, 0);
    Ship* enemy = contents.ships[TEST_SHIPS_PER_PLAYER + 3];
    place(fighterA, {-4000.0f, 700.0f, 0.0f});
    place(fighterB, {-3300.0f, 600.0f, 0.0f});
    place(patientA, {-4700.0f, -300.0f, 0.0f});
    // Different starting fuel, low in both, leaves room for the dock refuelling to show as a gain.
    fighterA->fuel = 100.0f;
    fighterB->fuel = 200.0f;
    // The patients lack 100 and 60 health. The different amounts make it plain which of them has
    // been treated.
    patientA->health = maxHealth(patientA) - 100.0f;
    patientB->health = maxHealth(patientB) - 60.0f;
    SelectionList* servicers = listOf({frigate});
    // The order of this list matters: the first fighter must dock first and the first frigate must
    // be healed first. The enemy sits among them to show that it is removed without holding up the
    // rest.
    SelectionList* targets = listOf({fighterA, enemy, patientA, fighterB, patientB});
    cmdSpecialShips(&universe.orders, servicers, targets);
    ASSERT_NE(nullptr, frigate->order);
    // This is the order's own list, the one that shrinks as targets are dropped. The pointer is
    // good only while the order lasts, and the test expects it to last throughout.
    const SelectionList* kept = frigate->order->specialTargets;

    std::vector<Ship*> docked;
    std::vector<float> fuelGained;
    // Minus one means not yet; any time from 0 up is a real moment.
    float healedA = -1.0f, startedB = -1.0f;
    // Runs until both frigates are whole, or for at most 4800 ticks, which is 300 seconds at
    // sixteen a second.
    for (int tick = 0; tick < 16 * 300 && !(healedA >= 0.0f && patientB->health == maxHealth(patientB)); ++tick) {
        // Fuel is read before each tick, so the gain noted below belongs to the one tick in which
        // the dock order appeared.
        const float fuelBefore[2] = {fighterA->fuel, fighterB->fuel};
        univTickUpdate(UNIV_TICK_SECONDS);
        for (int f = 0; f < 2; ++f) {
            Ship* fighter = f == 0 ? fighterA : fighterB;
            // A fighter stays in the docking state for many ticks, so the search through the list
            // makes sure that it is recorded once, at its first tick.
            if (docking(fighter, frigate) && std::find(docked.begin(), docked.end(), fighter) == docked.end()) {
                docked.push_back(fighter);
                fuelGained.push_back(fighter->fuel - fuelBefore[f]);
            }
        }
        // Exact equality works because healing must end at full health exactly; the loop above
        // waits for the same condition on the second frigate.
        if (healedA < 0.0f && patientA->health == maxHealth(patientA)) {
            healedA = universe.time;
            EXPECT_EQ(maxHealth(patientB) - 60.0f, patientB->health) << "one target at a time";
        }
        // Checked after the first patient in the same pass, so both times may be equal if the beam
        // changes target within one tick. The comparison below allows for that.
        if (startedB < 0.0f && patientB->health > maxHealth(patientB) - 60.0f) {
            startedB = universe.time;
        }
        for (int32_t i = 0; i < kept->numShips; ++i) {
            ASSERT_NE(enemy, kept->ship[i]) << "a foreign ship leaves the list at once";
        }
    }
    ASSERT_EQ(2u, docked.size()) << "both fighters were sent to dock";
    EXPECT_EQ(fighterA, docked[0]) << "the first of the list first";
    EXPECT_NEAR(REPAIR_DOCK_FUEL, fuelGained[0], 1.0f) << "less what the tick burnt";
    EXPECT_NEAR(REPAIR_DOCK_FUEL, fuelGained[1], 1.0f);
    ASSERT_GE(healedA, 0.0f) << "the first frigate was healed in full";
    ASSERT_GE(startedB, healedA) << "then the beam moved to the second";
    EXPECT_EQ(maxHealth(patientB), patientB->health);
    // The enemy started at full health, so this shows that it was not harmed while its name stood
    // on the list.
    EXPECT_EQ(maxHealth(enemy), enemy->health);
    // Everyone healed: the beam is off but the order stays.
    for (int tick = 0; tick < 32; ++tick) {
        univTickUpdate(UNIV_TICK_SECONDS);
    }
    EXPECT_EQ(nullptr, frigate->beamEffect);
    // Having nothing left to heal does not end the order, unlike the servicer without a beam in
    // the next test, whose call reports done.
    ASSERT_NE(nullptr, frigate->order);
    EXPECT_EQ(ORDER_SPECIAL, frigate->order->type);
    EXPECT_EQ(1, repairTargetsAllHealed(frigate, frigate->order->specialTargets));
    memRelease(servicers);
    memRelease(targets);
}

TEST_F(RepairSupport, AServicerWithoutABeamDocksItsStrikeCraftAndCorvettesAndDropsTheRest)
{
    Ship* corvette = make(RepairCorvette, R1, {-4000.0f, 0.0f, 0.0f}, 0);
    // The whole test depends on this: with a beam, the damaged frigate would be healed instead of
    // dropped.
    ASSERT_EQ(0, univShipStaticsOf(corvette)->repairBeamCapable);
    Ship* fighter = contents.ships[3];
    Ship* light = make(LightCorvette, R1, {-4000.0f, 200.0f, 0.0f}, 0);
    Ship* frigate = contents.ships[8];
    place(fighter, {-4000.0f, -200.0f, 0.0f});
    place(frigate, {-3600.0f, 0.0f, 0.0f});
    // Damaged by 100 so that any healing would be seen in the check at the end.
    frigate->health = maxHealth(frigate) - 100.0f;
    // The frigate comes first, so the servicer has to drop it before it can get to the two ships
    // it can dock.
    SelectionList* targets = listOf({frigate, fighter, light});
    int32_t done = 0;
    int ticks = 0;
    // The special step is called directly, without an order, and the tick follows it. The bound of
    // 960 ticks keeps a list that never empties from hanging the test.
    while (done == 0 && ticks < 16 * 60) {
        // The call removes entries from this very list, which is why it can be passed in again,
        // now empty, after the loop.
        done = repairCorvetteSpecialTargets(corvette, targets);
        univTickUpdate(UNIV_TICK_SECONDS);
        ++ticks;
    }
    EXPECT_EQ(1, done) << "the list ran empty";
    EXPECT_TRUE(docking(fighter, corvette));
    EXPECT_TRUE(docking(light, corvette)) << "a corvette docks too: no beam";
    EXPECT_FALSE(docking(frigate, corvette));
    EXPECT_EQ(maxHealth(frigate) - 100.0f, frigate->health) << "the frigate was dropped, not healed";
    EXPECT_EQ(1, repairCorvetteSpecialTargets(corvette, targets)) << "an empty list is done";
    memRelease(targets);
}

// Leaving a special order ends a support frigate's repair beam; any other
// type's beam (a collector's harvest beam, say) is not the order's to end.
TEST_F(RepairSupport, TheSpecialStopEndsOnlyASupportFrigatesBeam)
{
    // A stand-alone effect definition lets a beam start without loading any effect from the game's
    // data.
    EtgEffectDef beamDef{0};
    // The list type ends in an array of pointers, so it is built in a raw, zeroed block with room
    // for one more pointer and aligned as the type requires.
    alignas(EtgEventList) unsigned char listBlock[sizeof(EtgEventList) + sizeof(EtgEffectDef*)] = {};
    auto* beams = reinterpret_cast<EtgEventList*>(listBlock);
    beams->count = 1;
    beams->effects[0] = &beamDef;
    // The table is global and the new entry points at this function's stack, so the old entry must
    // be put back before the test returns.
    EtgEventList* kept = etgSpecialPurposeEffects[EGT_REPAIR_BEAM];
    etgSpecialPurposeEffects[EGT_REPAIR_BEAM] = beams;
    struct Case {
        int32_t type;
        bool stopped;
    };
    // One type whose beam the stop must end, and two whose beam it must leave running.
    for (const Case& c : {Case{AdvanceSupportFrigate, true}, Case{ResourceCollector, false},
                          Case{HeavyCorvette, false}}) {
        SCOPED_TRACE(c.type);
        Ship* ship = make(c.type, R1, {-4000.0f, 0.0f, 0.0f}, 0);
        ship->lod = 0;
        const Vector3 aim = {1.0f, 0.0f, 0.0f};
        repairBeamStart(ship, contents.ships[8], &aim, 300.0f);
        Effect* beam = ship->beamEffect;
        ASSERT_NE(nullptr, beam);
        cmdShipSpecialStop(ship);
        // Comparing with the saved pointer shows that the same beam is still attached, not one
        // that was stopped and started anew.
        EXPECT_EQ(c.stopped ? nullptr : beam, ship->beamEffect);
        // Ends the beams that survived the stop, so that none is left running when the next ship
        // is made or when the definition on the stack goes away.
        repairBeamStop(ship);
    }
    etgSpecialPurposeEffects[EGT_REPAIR_BEAM] = kept;
}

TEST_F(RepairSupport, TheCorvetteStopAndDeathReleaseItsTargetAndTheSaveFixUsesObjectIndices)
{
    Ship* corvette = make(RepairCorvette, R1, {-4000.0f, 0.0f, 0.0f}, 0);
    auto* data = reinterpret_cast<RepairCorvetteData*>(corvette->typeData);
    Ship* target = contents.ships[3];
    // The docking state is written by hand to put the corvette in the middle of a repair without
    // flying it there.
    data->repairDockState = 6;
    data->repairTarget = target;
    data->repairDockTimer = 2.0f;
    // These two fields stand for the hold that the corvette has on its target. Whoever drops the
    // target has to clear them, or the ship would stay held.
    target->enginesOff = 1;
    target->turnHoldFlags = 1;
    EXPECT_EQ(6, repairCorvetteDockState(corvette));
    // The target is no repair corvette, so the query answers 0 for it.
    EXPECT_EQ(0, repairCorvetteDockState(target));
    cmdShipSpecialStop(corvette);
    EXPECT_EQ(0, data->repairDockState);
    EXPECT_EQ(nullptr, data->repairTarget);
    EXPECT_EQ(0.0f, data->repairDockTimer);
    // The two values are joined with a bitwise or, so the result is 0 only when both are.
    EXPECT_EQ(0, target->enginesOff | target->turnHoldFlags);

    // The stop has cleared everything, so the repair is set up again to test the next way of
    // losing the target.
    data->repairTarget = target;
    data->repairDockState = 6;
    repairCorvetteForgetShip(corvette, contents.ships[4]);
    EXPECT_EQ(target, data->repairTarget) << "another ship leaving changes nothing";
    repairCorvetteForgetShip(corvette, target);
    EXPECT_EQ(nullptr, data->repairTarget);
    EXPECT_EQ(0, data->repairDockState);
    data->repairTarget = target;
    target->enginesOff = 1;
    // The dying corvette must let go of a target that lives on, so the target's engines are
    // checked as well as the pointer.
    repairCorvetteDied(corvette);
    EXPECT_EQ(nullptr, data->repairTarget);
    EXPECT_EQ(0, target->enginesOff);

    sgObjTableBegin();
    // The order of adding fixes the indices: the corvette gets 0 and the target 1, which is the
    // number expected after the save.
    sgObjTableAdd(corvette);
    sgObjTableAdd(target);
    data->repairTarget = target;
    const ShipTypeOps* ops = shipTypeOpsTable[RepairCorvette];
    // The save turns the pointer field itself into an index, so the field must not be followed as
    // a pointer until loadFix has turned it back.
    ops->saveFix(corvette);
    EXPECT_EQ(1, int32_t(reinterpret_cast<intptr_t>(data->repairTarget)));
    ops->loadFix(corvette);
    EXPECT_EQ(target, data->repairTarget);
    data->repairTarget = nullptr;
    ops->saveFix(corvette);
    // No target is saved as -1, because 0 is a valid index, here the corvette's own.
    EXPECT_EQ(-1, int32_t(reinterpret_cast<intptr_t>(data->repairTarget)));
    ops->loadFix(corvette);
    EXPECT_EQ(nullptr, data->repairTarget);
    sgTablesFree();
}

// ---- frigates ------------------------------------------------------------------------

class Frigates : public ShipTypesFixture {};

TEST_F(Frigates, AnIonCannonFrigateOpensFireOnlyInsideItsShortenedRange)
{
    Ship* frigate = make(IonCannonFrigate, R1, {0.0f, -3000.0f, 0.0f}, 0);
    Ship* target = contents.ships[TEST_SHIPS_PER_PLAYER + 8];
    const ShipStatics* statics = univShipStaticsOf(frigate);
    const auto* ranges = static_cast<const FrigateStatics*>(statics->typeStaticData);
    // These two factors set the limits the cases probe. With a bullet range of 4000 the frigate
    // opens fire inside 2900.
    ASSERT_FLOAT_EQ(0.725f * statics->bulletRange[Neutral], ranges->attackRange[Neutral]);
    ASSERT_FLOAT_EQ(0.5f * statics->minBulletRange[Neutral], ranges->approachRange[Neutral]);
    struct Case {
        float fraction; // of the bullet range, from the target's surface
        bool fires;
    };
    // The second case lies just outside the 0.725 limit and the third just inside. At a range of
    // 4000 they are gaps of 2960 and 2800.
    for (const Case& c : {Case{0.80f, false}, Case{0.74f, false}, Case{0.70f, true}}) {
        SCOPED_TRACE(c.fraction);
        place(target, {0.0f, 0.0f, 0.0f});
        // Put the frigate so that the target's surface lies at the fraction.
        place(frigate, {0.0f, -3000.0f, 0.0f});
        const float surfaceNow = surface(frigate, target);
        // Moves the frigate along y by the difference between the present gap and the wanted one.
        // A gap of 2800 with 2000 wanted moves it 800 forward, to y -2200.
        place(frigate, {0.0f, -3000.0f + surfaceNow - c.fraction * statics->bulletRange[Neutral], 0.0f});
        const uint32_t before = universe.bullets.count;
        // Before each of the eight calls the frigate is put back, turned to the target and given
        // ready guns, so neither movement, aim nor reloading can decide whether it fires.
        for (int tick = 0; tick < 8; ++tick) {
            place(frigate, frigate->position);
            face(frigate, target->position);
            gunsReady(frigate);
            shipTypeOpsTable[IonCannonFrigate]->attack(frigate, target, 0.0f);
        }
        EXPECT_EQ(c.fires, universe.bullets.count > before);
    }
}

TEST_F(Frigates, StandardAndSupportFrigatesUseTheirWholeRange)
{
    for (int32_t type : {StandardFrigate, AdvanceSupportFrigate}) {
        for (int32_t race : {R1, R2}) {
            const ShipStatics* statics = univShipStatics(type, race);
            const auto* ranges = static_cast<const FrigateStatics*>(statics->typeStaticData);
            ASSERT_NE(nullptr, ranges);
            // Runs over the tactics from the first to the last, both included, since each has its
            // own pair of ranges.
            for (int32_t t = Evasive; t <= Aggressive; ++t) {
                EXPECT_FLOAT_EQ(statics->bulletRange[t], ranges->attackRange[t]);
                // The approach range comes from the least bullet range and the attack range from
                // the greatest, so a ship whose guns differ closes in until even the shortest one
                // reaches.
                EXPECT_FLOAT_EQ(0.9f * statics->minBulletRange[t], ranges->approachRange[t]);
            }
        }
    }
    const auto* support =
        static_cast<const SupportFrigateStatics*>(univShipStatics(AdvanceSupportFrigate, R1)->typeStaticData);
    EXPECT_GT(support->repairApproachDistance, 0.0f);
}

// A DFG frigate of player 1 with its field settings open to change. They belong to the ship's type
// and not to the ship, so what a test writes there would outlast it.
class DfgField : public ShipTypesFixture {
protected:
    Ship* frigate = nullptr;
    DFGStatics* field = nullptr;
    uint32_t keptThrough = 0;
    void SetUp() override
    {
        ShipTypesFixture::SetUp();
        frigate = make(DFGFrigate, R2, {0.0f, -3000.0f, 0.0f}, 1);
        field = static_cast<DFGStatics*>(univShipStaticsOf(frigate)->typeStaticData);
        keptThrough = field->percentageThatGetThrough;
    }
    void TearDown() override
    {
        // Restored before the base class tears down, while the pointer into the statics is still
        // good.
        field->percentageThatGetThrough = keptThrough;
        ShipTypesFixture::TearDown();
    }
    // A bullet of the given ship flying at the frigate from 500 off.
    Bullet bulletFrom(Ship* shooter)
    {
        // The bullet is a local value that never joins the universe's list, so a test can copy and
        // compare it freely, and no tick moves it.
        Bullet bullet{};
        bullet.objtype = OBJ_BulletType;
        bullet.owner = shooter;
        bullet.player = shooter->owner;
        // Offsets of 300 and 400 give a distance of 500, and the direction of -0.6 and -0.8 has
        // length 1 and points straight back at the frigate.
        bullet.position = {300.0f, -3000.0f + 400.0f, 0.0f};
        bullet.direction = {-0.6f, -0.8f, 0.0f};
        bullet.velocity = vecScaled(bullet.direction, 2500.0f);
        bullet.length = 40.0f;
        bullet.damage = 33.0f;
        bullet.timeToLive = 1.0f;
        return bullet;
    }
};

TEST_F(DfgField, EveryEnemyBulletIsJudgedOnceAndDeflectedOnesKeepTheirSpeed)
{
    ASSERT_FLOAT_EQ(field->fieldRadius * field->fieldRadius, field->fieldRadiusSq);
    Ship* enemy = contents.ships[3];
    // The two extremes take chance out of the result: at 100 every bullet passes, at 0 every one
    // is turned.
    for (const uint32_t through : {100u, 0u}) {
        SCOPED_TRACE(through);
        field->percentageThatGetThrough = through;
        for (int i = 0; i < 50; ++i) {
            Bullet bullet = bulletFrom(enemy);
            const Bullet before = bullet;
            dfgFrigateBulletDeflect(frigate, &bullet, universe.time);
            // The flag is set whether or not the bullet was turned. It is what makes the second
            // call below leave the bullet alone.
            EXPECT_NE(0u, bullet.flags & BULLET_DeflectTested);
            const bool turned = bullet.direction.x != before.direction.x || bullet.direction.y != before.direction.y ||
                                bullet.direction.z != before.direction.z;
            EXPECT_EQ(through == 0u, turned);
            EXPECT_NEAR(vecLength(&before.velocity), vecLength(&bullet.velocity), 0.5f);
            if (turned) {
                EXPECT_NEAR(1.0f, vecLength(&bullet.direction), 1e-5f);
                EXPECT_NEAR(bullet.length, vecLength(&bullet.lengthVec), 1e-3f);
                // The reduced damage is cut to a whole number: a multiplier of 0.5 would turn 33
                // into 16, not 16.5.
                EXPECT_EQ(std::trunc(33.0f * field->BulletDamageMultiplier), bullet.damage);
                EXPECT_FLOAT_EQ(1.0f + field->BulletLifeExtension, bullet.timeToLive);
                // The bullet's rotation has to be turned together with its direction, or it would
                // be drawn pointing along the old path.
                const Vector3 heading = {bullet.rotation.m13, bullet.rotation.m23, bullet.rotation.m33};
                EXPECT_NEAR(1.0f, vecDot(&heading, &bullet.direction), 1e-5f);
            } else {
                EXPECT_EQ(33.0f, bullet.damage);
            }
            // A second look changes nothing and draws no random number.
            const Bullet judged = bullet;
            // The state of the stream is saved on both sides of the second call. A single extra
            // draw would shift every later number from that stream, even if the bullet itself
            // looked the same.
            uint8_t kept[RNG_STATE_BYTES];
            uint8_t after[RNG_STATE_BYTES];
            rngStateEncode(RNG_UNIVERSE_STREAM, kept);
            dfgFrigateBulletDeflect(frigate, &bullet, universe.time);
            rngStateEncode(RNG_UNIVERSE_STREAM, after);
            EXPECT_EQ(0, std::memcmp(&judged, &bullet, sizeof bullet));
            EXPECT_EQ(0, std::memcmp(kept, after, sizeof kept));
        }
    }
    // The frigate's own side passes untouched and unjudged.
    field->percentageThatGetThrough = 0;
    // This shooter belongs to player 1, as the frigate does.
    Bullet own = bulletFrom(contents.ships[TEST_SHIPS_PER_PLAYER + 3]);
    dfgFrigateBulletDeflect(frigate, &own, universe.time);
    EXPECT_EQ(0u, own.flags & BULLET_DeflectTested);
    EXPECT_FLOAT_EQ(-0.6f, own.direction.x);
}

} // namespace
