// The operation table: which slots each type fills, the selection filters
// that test slots rather than types, one-shot and continuous specials, the
// shared default operations, and the mining base whose pieces die together.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "shiptypes_fixture.h"
#include "core/mem.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "shiptypes/genericship.h"
#include "shiptypes/miningbase.h"
#include "shiptypes/shiptypeops.h"
#include "universe/gun.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

// The filled slots of every type's header (0 staticLoad ... 15 loadFix).
const std::map<int32_t, std::set<int>> SLOTS = {
    {AdvanceSupportFrigate, {0, 4, 5, 6, 8}},
    {AttackBomber, {0, 2, 4, 5, 6, 7}},
    {Carrier, {0, 2, 4, 5, 6, 8, 9, 10, 11, 12, 15}},
    {CloakedFighter, {0, 2, 4, 5, 6, 7, 9}},
    {CloakGenerator, {0, 2, 3, 4, 7, 9, 10, 11, 13, 14, 15}},
    {DDDFrigate, {0, 2, 4, 6, 7, 9, 10, 11, 12, 15}},
    {DefenseFighter, {0, 2, 3, 4, 6, 7, 9, 11, 13, 14, 15}},
    {DFGFrigate, {0, 4}},
    {GravWellGenerator, {0, 2, 3, 4, 7, 9, 10, 11, 12, 13, 14, 15}},
    {HeavyCorvette, {0, 2, 4, 5, 6, 8, 9, 12}},
    {HeavyCruiser, {0, 4, 5, 6}},
    {HeavyDefender, {0, 4, 5, 6}},
    {HeavyInterceptor, {0, 2, 4, 5, 6, 7}},
    {IonCannonFrigate, {0, 4, 5, 6}},
    {LightCorvette, {0, 2, 4, 5, 6}},
    {LightDefender, {0, 4, 5, 6}},
    {LightInterceptor, {0, 2, 4, 5, 6, 7}},
    {MinelayerCorvette, {0, 2, 4, 5, 7, 9, 11, 12, 15}},
    {MissileDestroyer, {0, 2, 4, 5, 6, 8, 9}},
    {Mothership, {0, 2, 4, 5, 6, 9, 10, 11, 12, 15}},
    {MultiGunCorvette, {0, 2, 4, 5, 6}},
    {Probe, {0, 2, 9}},
    {ProximitySensor, {0, 2, 9}},
    {RepairCorvette, {0, 2, 4, 5, 6, 8, 10, 11, 12, 15}},
    {ResearchShip, {0, 2, 9, 11, 12, 15}},
    {ResourceCollector, {0, 2, 4, 8}},
    {ResourceController, {0, 8}},
    {SalCapCorvette, {0, 2, 3, 8, 9, 10, 11, 12, 15}},
    {SensorArray, {0, 2, 11}},
    {StandardDestroyer, {0, 4, 5, 6}},
    {StandardFrigate, {0, 4, 5, 6}},
    {Drone, {0, 5, 6}},
    {TargetDrone, {0, 2, 4, 5}},
    {HeadShotAsteroid, {}},
    {CryoTray, {}},
    {P1Fighter, {0, 2, 4, 5, 6, 7}},
    {P1IonArrayFrigate, {0, 4, 5, 6}},
    {P1MissileCorvette, {0, 2, 4, 5, 6, 8, 9}},
    {P1Mothership, {0, 4, 5, 6}},
    {P1StandardCorvette, {0, 2, 4, 5, 6}},
    {P2AdvanceSwarmer, {0, 2, 4, 5, 6}},
    {P2FuelPod, {0, 4, 5, 6}},
    {P2Mothership, {0, 4, 5, 6}},
    {P2MultiBeamFrigate, {0, 2, 4, 5, 6, 9}},
    {P2Swarmer, {0, 2, 4, 5, 6}},
    {P3Destroyer, {0, 4, 5, 6}},
    {P3Frigate, {0, 4, 5, 6}},
    {P3Megaship, {0, 4, 5, 6}},
    {FloatingCity, {0, 4, 5, 6}},
    {CargoBarge, {4, 5, 6}},
    {MiningBase, {2, 11}},
    {ResearchStation, {4, 5, 6}},
    {JunkYardDawg, {0, 2, 3, 8, 9, 10, 11, 12, 15}},
    {JunkYardHQ, {}},
    {Ghostship, {}},
    {Junk_LGun, {4, 5, 6}},
    {Junk_SGun, {4, 5, 6}},
    {ResearchStationBridge, {}},
    {ResearchStationTower, {}},
};

// Turns a header into the set of its non-null slot numbers, so a mismatch prints as two readable
// sets rather than as one failed pointer.
std::set<int> filled(const ShipTypeOps& ops)
{
    // The position in this array is the slot number used in SLOTS, so the order must stay as it
    // is: attack sits at 4 and died at 11, and swapping two entries would test the wrong operation
    // for a type that fills just one of them. The casts are needed because the slots have
    // different function types and share no other element type.
    const void* const slots[16] = {
        reinterpret_cast<const void*>(ops.staticLoad),   reinterpret_cast<const void*>(ops.staticFinish),
        reinterpret_cast<const void*>(ops.create),       reinterpret_cast<const void*>(ops.destroy),
        reinterpret_cast<const void*>(ops.attack),       reinterpret_cast<const void*>(ops.fire),
        reinterpret_cast<const void*>(ops.attackInPlace), reinterpret_cast<const void*>(ops.specialActivate),
        reinterpret_cast<const void*>(ops.specialTargets), reinterpret_cast<const void*>(ops.frameUpdate),
        reinterpret_cast<const void*>(ops.forgetShip),   reinterpret_cast<const void*>(ops.died),
        reinterpret_cast<const void*>(ops.saveFix),      reinterpret_cast<const void*>(ops.saveExtra),
        reinterpret_cast<const void*>(ops.loadExtra),    reinterpret_cast<const void*>(ops.loadFix),
    };
    std::set<int> out;
    for (int slot = 0; slot < 16; ++slot) {
        if (slots[slot] != nullptr) {
            out.insert(slot);
        }
    }
    return out;
}

TEST(ShipTypeOps, EveryTypeFillsTheSlotsOfItsHeader)
{
    // The loop below visits only the types listed in SLOTS, so a type present in the table alone
    // would pass unseen; comparing the counts first catches it.
    ASSERT_EQ(size_t(SHIP_TYPE_OPS_COUNT), SLOTS.size());
    for (const auto& [type, slots] : SLOTS) {
        const ShipTypeOps* ops = shipTypeOpsTable[size_t(type)];
        ASSERT_NE(nullptr, ops) << type;
        const std::set<int> has = filled(*ops);
        EXPECT_EQ(slots, has) << "type " << type;
        // A record used by two types can satisfy this for both only when it holds -1, since one
        // number cannot equal two different types. A record with a type of its own may name that
        // type.
        EXPECT_TRUE(ops->shipType == -1 || ops->shipType == type) << type;
    }
    // Types that share a header share the one record.
    EXPECT_EQ(shipTypeOpsTable[Junk_LGun], shipTypeOpsTable[Junk_SGun]);
    EXPECT_EQ(shipTypeOpsTable[CargoBarge], shipTypeOpsTable[ResearchStation]);
    EXPECT_EQ(shipTypeOpsTable[CryoTray], shipTypeOpsTable[ResearchStationTower]);
    EXPECT_EQ(shipTypeOpsTable[P3Destroyer], shipTypeOpsTable[P3Megaship]);
    // The junk-yard tug runs the salvage corvette's operations under a header of its own.
    EXPECT_EQ(JunkYardDawg, shipTypeOpsTable[JunkYardDawg]->shipType);
    // The two records cannot be one and the same here, as the line above finds the tug's own type
    // in its header; what they share is the function behind the slot.
    EXPECT_EQ(shipTypeOpsTable[SalCapCorvette]->frameUpdate, shipTypeOpsTable[JunkYardDawg]->frameUpdate);
}

TEST(ShipTypeOps, ModulesWithPerShipRecordsSizeThem)
{
    // Only a lower bound is checked: a per-ship record must hold at least one 32-bit value. The
    // exact size is left open, so a module can add fields without touching this test.
    for (int32_t type : {LightCorvette, HeavyCorvette, MultiGunCorvette, MinelayerCorvette, MiningBase, CargoBarge}) {
        EXPECT_GE(shipTypeOpsTable[size_t(type)]->sizeofShipData, int32_t(sizeof(int32_t))) << type;
    }
}

class ShipTypeOpsUniverse : public ShipTypesFixture {};

// The filters ask the statics' copy of the header, not the type.
TEST_F(ShipTypeOpsUniverse, SelectionFiltersTestSlotsNotTypes)
{
    // Both corvettes fill slot 4, but slot 6 only the light one, so the pair gives the same answer
    // for attack and different answers for attack in place.
    Ship* corvette = make(LightCorvette, R1, {0.0f, -2000.0f, 0.0f}, 0);
    Ship* layer = make(MinelayerCorvette, R1, {300.0f, -2000.0f, 0.0f}, 0);
    EXPECT_EQ(1, selShipCanAttack(corvette));
    EXPECT_EQ(1, selShipCanAttackInPlace(corvette));
    EXPECT_EQ(1, selShipCanAttack(layer));
    EXPECT_EQ(0, selShipCanAttackInPlace(layer)) << "the minelayer has no attack in place";

    auto* statics = static_cast<ShipStatics*>(corvette->statics);
    // The header is held by value in the statics, so clearing a slot here changes neither
    // shipTypeOpsTable nor this saved copy. The statics belong to a type and race, not to one
    // ship, which is why the copy has to be written back before the test goes on.
    const ShipTypeOps kept = statics->custshipheader;
    statics->custshipheader.attack = nullptr;
    // Same ship, same type, one slot fewer: the answer turns from 1 to 0, which a filter that
    // looked at shipType could not produce.
    EXPECT_EQ(0, selShipCanAttack(corvette));
    statics->custshipheader = kept;

    SelectionList* list = selListAlloc(3);
    list->ship[list->numShips++] = corvette;
    list->ship[list->numShips++] = layer;
    list->ship[list->numShips++] = contents.ships[8]; // a frigate: its module is still to come
    // The filter shortens the list in place. The minelayer fills slot 7 while the light corvette
    // fills neither 7 nor 8, so the survivor moves from index 1 to index 0 and numShips drops from
    // 3 to 1.
    selListFilterCanSpecial(list);
    ASSERT_EQ(1, list->numShips);
    EXPECT_EQ(layer, list->ship[0]);
    memRelease(list);

    Ship* heavy = make(HeavyCorvette, R1, {600.0f, -2000.0f, 0.0f}, 0);
    SelectionList* targeting = selListAlloc(2);
    targeting->ship[targeting->numShips++] = heavy;
    targeting->ship[targeting->numShips++] = corvette;
    // Here slot 8 decides: the heavy corvette fills it and the light one does not.
    selListFilterSpecialTarget(targeting, 0);
    ASSERT_EQ(1, targeting->numShips);
    EXPECT_EQ(heavy, targeting->ship[0]);
    // This call works on the list the previous one left, so just the heavy corvette goes in, and
    // with 1 as the second argument it is dropped too. Both counts are therefore about the same
    // ship.
    selListFilterSpecialTarget(targeting, 1);
    EXPECT_EQ(0, targeting->numShips) << "heavy corvettes do not band-box friendlies";
    memRelease(targeting);
}

// The slot is a plain function pointer that takes only a ship, so the stub has to count in a
// variable outside the test. Each half of the test sets it back to 0 before giving its command.
int specialCalls = 0;
// Returns 0 for the first two calls after a reset and 1 from the third on.
int32_t specialCountDoneAtThird(Ship*)
{
    return ++specialCalls >= 3 ? 1 : 0;
}

TEST_F(ShipTypeOpsUniverse, AOneShotSpecialRunsOnceAndAContinuousOneUntilItIsDone)
{
    Ship* ship = make(LightCorvette, R1, {0.0f, -2000.0f, 0.0f}, 0);
    auto* statics = static_cast<ShipStatics*>(ship->statics);
    const ShipTypeOps kept = statics->custshipheader;
    const uint8_t keptContinuous = statics->specialActivateIsContinuous;
    // The stub goes into the statics after the ship is made, and the ship still uses it, because
    // the header is looked up through the statics when the special runs.
    statics->custshipheader.specialActivate = specialCountDoneAtThird;
    SelectionList* list = selListAlloc(1);
    list->ship[list->numShips++] = ship;

    statics->specialActivateIsContinuous = 0;
    specialCalls = 0;
    cmdSpecialShips(&universe.orders, list, nullptr);
    // The call comes from the command itself, before a single tick has run. The stub returned 0
    // here, so a one-shot special is finished whatever it returns.
    EXPECT_EQ(1, specialCalls);
    EXPECT_EQ(nullptr, ship->order) << "a one-shot special leaves no order";
    // These ticks would raise the count if the command had left something behind that calls the
    // special again.
    for (int tick = 0; tick < 5; ++tick) {
        univTickUpdate(UNIV_TICK_SECONDS);
    }
    EXPECT_EQ(1, specialCalls);

    statics->specialActivateIsContinuous = 1;
    specialCalls = 0;
    cmdSpecialShips(&universe.orders, list, nullptr);
    ASSERT_NE(nullptr, ship->order);
    EXPECT_EQ(ORDER_SPECIAL, ship->order->type);
    // Ten ticks are more than the three calls the stub needs, so a special still being called
    // after it reported 1 would push the count past 3.
    for (int tick = 0; tick < 10; ++tick) {
        univTickUpdate(UNIV_TICK_SECONDS);
    }
    EXPECT_EQ(3, specialCalls) << "called every tick until it returned 1";
    // Either outcome is accepted once the special is done: no order at all, or an order of another
    // type that has taken its place.
    EXPECT_TRUE(ship->order == nullptr || ship->order->type != ORDER_SPECIAL);

    statics->custshipheader = kept;
    statics->specialActivateIsContinuous = keptContinuous;
    memRelease(list);
}

TEST_F(ShipTypeOpsUniverse, GenericFireSkipsEmptyLaunchersAndAShipWithoutGunsOnlyWarns)
{
    Ship* layer = make(MinelayerCorvette, R1, {0.0f, -2000.0f, 0.0f}, 0);
    auto* set = static_cast<ShipGunSet*>(layer->guns);
    ASSERT_NE(nullptr, set);
    set->guns[0].numMissiles = 0;
    const uint32_t before = universe.missiles.count;
    // The clock moves well past the last shot so that a gun still waiting to reload cannot explain
    // the silence. No time passes between the two calls of genericShipFire, which leaves the
    // missile count as the only difference between them.
    universe.time += 10.0f;
    genericShipFire(layer, nullptr);
    EXPECT_EQ(before, universe.missiles.count);
    set->guns[0].numMissiles = 2;
    genericShipFire(layer, nullptr);
    EXPECT_EQ(before + 1, universe.missiles.count);
    // One launch takes one missile from the gun that fired: 2 becomes 1 while the universe gains
    // one.
    EXPECT_EQ(1, set->guns[0].numMissiles);

    // The gun set is only unhooked, not released, and the pointer goes back at the end so that the
    // ship has its guns again before the universe is torn down.
    void* guns = layer->guns;
    layer->guns = nullptr;
    Ship* target = contents.ships[TEST_SHIPS_PER_PLAYER + 8];
    const Vector3 position = layer->position;
    genericShipFire(layer, target);
    // A distance of 1000 is passed along with a real target, so the missing guns are what keeps
    // the ship from moving or gathering force.
    genericShipAttack(layer, target, 1000.0f);
    EXPECT_EQ(position.x, layer->position.x);
    EXPECT_EQ(0.0f, layer->force.x + layer->force.y + layer->force.z) << "no flight without guns";
    layer->guns = guns;
}

// Mining bases are pieces of one base: the sample data has no mining base, so
// corvettes play the pieces with the mining base's type and header.
int diedCount[4] = {};
// Kept outside the test because the counting function is reached through a header slot and gets
// nothing but the dying ship; it finds the index by comparing pointers.
Ship* pieces[4] = {};
// Counts the deaths (the died operation of a ship still in the ships list;
// the release of the record calls it once more).
void countedMiningBaseDied(Ship* ship)
{
    for (int i = 0; i < 4; ++i) {
        diedCount[i] += pieces[i] == ship && ship->shipsNode.list != nullptr ? 1 : 0;
    }
    // The counter sits in the slot of the real operation, so it has to pass the call on; otherwise
    // the base's own handling of a death would never run.
    miningBaseDied(ship);
}

TEST_F(ShipTypeOpsUniverse, KillingOneMiningBasePieceKillsEveryOtherOnce)
{
    auto* statics = static_cast<ShipStatics*>(univShipStatics(LightCorvette, R2));
    const ShipTypeOps kept = statics->custshipheader;
    // The whole header is replaced before the pieces are made, then the died slot alone is
    // swapped. The assignment copies the table's record, so the table keeps the real
    // miningBaseDied.
    statics->custshipheader = *shipTypeOpsTable[MiningBase];
    statics->custshipheader.died = countedMiningBaseDied;
    uint16_t ids[4];
    for (int i = 0; i < 4; ++i) {
        pieces[i] = make(LightCorvette, R2, {float(i) * 400.0f, -3000.0f, 0.0f}, 1);
        // The ship is made as a light corvette, so that it gets loaded statics, and is renamed
        // afterwards. The new type has to be in place before miningBaseCreate sees the ship.
        pieces[i]->shipType = MiningBase;
        miningBaseCreate(pieces[i]);
        // The IDs are noted while the pieces live, because their pointers must not be followed
        // once the deaths have been carried out.
        ids[i] = pieces[i]->shipId;
        diedCount[i] = 0;
    }
    pieces[0]->deathCause = DEATH_WeaponHit;
    pieces[0]->killerPlayer = 0;
    // Only piece 0 is queued, and one pass has to remove all four, so the deaths it sets off must
    // be handled within that same pass.
    univQueueShipDeath(pieces[0], 0);
    univDyingShipsPass();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(1, diedCount[i]) << "piece " << i;
        EXPECT_EQ(nullptr, univShipFromId(ids[i], true)) << "piece " << i << " is gone";
    }
    statics->custshipheader = kept;
}

} // namespace
