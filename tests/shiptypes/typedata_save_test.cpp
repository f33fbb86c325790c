// Saved games of the big hosts, drone frigates, drones, missile destroyers,
// proximity sensors, research ships, gravity well and cloak generators (with
// the ships they hold), salvage corvettes (with their prize's counts), the other races' missile corvettes
// and multi-beam frigates: their records come back field by field, and a state,
// slot or count that their machines cannot take refuses the file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/file.h"
#include "core/mem.h"
#include "shiptypes/carrier.h"
#include "shiptypes/cloakgenerator.h"
#include "shiptypes/dddfrigate.h"
#include "shiptypes/defensefighter.h"
#include "shiptypes/drone.h"
#include "shiptypes/gravwell.h"
#include "shiptypes/missiledestroyer.h"
#include "shiptypes/mothership.h"
#include "shiptypes/p1missilecorvette.h"
#include "shiptypes/p2multibeamfrigate.h"
#include "shiptypes/proximitysensor.h"
#include "shiptypes/researchship.h"
#include "shiptypes/salcap.h"
#include "shiptypes_fixture.h"
#include "universe/phys.h"
#include "universe/savegame.h"
#include "universe/sgtable.h"
#include "universe/univtick.h"

namespace {

// Builds one universe holding a ship for each record under test and runs it briefly, so that the
// tests save records the machines themselves have filled and then alter single fields.
class TypeDataSaves : public ShipTypesFixture {
protected:
    void SetUp() override
    {
        ShipTypesFixture::SetUp();
        // The result is ignored because the directory may be there already from an earlier run.
        // The process ID in the file name keeps test processes running side by side from
        // overwriting each other's save.
        mkdir(OV_BINARY_DIR "/data/SavedGames", 0755);
        name = "SavedGames\\test-" + std::to_string(getpid()) + "-typedata";
        carrier = make(Carrier, R1, {0.0f, 6000.0f, 0.0f}, 0)->shipId;
        frigate = make(DDDFrigate, R2, {0.0f, -6000.0f, 0.0f}, 1)->shipId;
        destroyer = make(MissileDestroyer, R1, {3000.0f, 6000.0f, 0.0f}, 0)->shipId;
        sensor = make(ProximitySensor, R1, {-3000.0f, 6000.0f, 0.0f}, 0)->shipId;
        mothership = contents.motherships[0]->shipId;
        research = make(ResearchShip, R2, {-3000.0f, -6000.0f, 0.0f}, 1)->shipId;
        univShipStatics(GravWellGenerator, R1)->loadFlags |= STATICS_NEEDED;
        univShipStatics(CloakGenerator, R1)->loadFlags |= STATICS_NEEDED;
        univShipStatics(DefenseFighter, R1)->loadFlags |= STATICS_NEEDED;
        univShipStatics(P1MissileCorvette, P1)->loadFlags |= STATICS_NEEDED;
        univShipStatics(P2MultiBeamFrigate, P2)->loadFlags |= STATICS_NEEDED;
        missileStatics[P1].loadFlags |= STATICS_NEEDED;
        // The ships of the types marked above are made only after this call, since they need their
        // statics loaded. Those made earlier in SetUp rely on what the base fixture has loaded.
        univStaticsLoadMarked(false);
        volleyer = make(P1MissileCorvette, P1, {6000.0f, -6000.0f, 0.0f}, 1)->shipId;
        beamer = make(P2MultiBeamFrigate, P2, {9000.0f, -6000.0f, 0.0f}, 1)->shipId;
        Ship* cloak = make(CloakGenerator, R1, {-6000.0f, 6000.0f, 0.0f}, 0);
        cloaker = cloak->shipId;
        cloaked = make(LightCorvette, R1, {-6000.0f, 6300.0f, 0.0f}, 0)->shipId;
        // The corvette 300 units away has to exist before the generator is switched on and the
        // ticks run, as the first test counts on finding it in the cloaked list.
        cloakGeneratorSpecialActivate(cloak);
        Ship* well = make(GravWellGenerator, R1, {6000.0f, 6000.0f, 0.0f}, 0);
        generator = well->shipId;
        caughtA = make(LightInterceptor, R2, {6000.0f, 6300.0f, 0.0f}, 1)->shipId;
        caughtB = make(LightCorvette, R1, {6300.0f, 6000.0f, 0.0f}, 0)->shipId;
        // One ship of each player stands 300 units from the generator. Both end up held, the
        // generator's own side included, which gives the save a list of two records.
        gravWellGeneratorSpecialActivate(well);
        salvager = make(SalCapCorvette, R1, {0.0f, 9000.0f, 0.0f}, 0)->shipId;
        defender = make(DefenseFighter, R1, {3000.0f, 9000.0f, 0.0f}, 0)->shipId;
        for (int i = 0; i < 20; ++i) {
            univTickUpdate(UNIV_TICK_SECONDS);
        }
    }
    void TearDown() override
    {
        // The file goes first, then the save tables, then the base fixture's universe. A test that
        // failed before writing still passes through here, so the file may not exist.
        fileRemove(name.c_str());
        sgTablesFree();
        ShipTypesFixture::TearDown();
    }
    // Gives the record stored inside the ship, or null if the ID finds no ship. The type is not
    // checked, so the caller must name the record that fits the ship. The pointer dies with the
    // ship: after a load it has to be fetched again.
    template <typename D> static D* dataOf(uint16_t id)
    {
        Ship* ship = univShipFromId(id, false);
        return ship != nullptr ? static_cast<D*>(static_cast<void*>(ship->typeData)) : nullptr;
    }
    // A defense fighter's record of a beam that has ended and cools down.
    static DefenseTarget* coolingRecordAdd(uint16_t id, float cool)
    {
        // Each record is allocated on its own and cleared before use, so targetBullet is null and
        // the record describes a beam with nothing left to aim at. The list node lies inside the
        // record, so the record must stay allocated for as long as it is linked.
        auto* record = static_cast<DefenseTarget*>(memAlloc(sizeof(DefenseTarget), 0));
        *record = {};
        record->coolTime = cool;
        record->coolingDown = 1;
        record->beamEnded = 1;
        // Records are added at the tail, so the list keeps the order of the calls, which the first
        // test relies on when it reads head and tail.
        listAppend(&defenseFighterData(univShipFromId(id, false))->targets, &record->node, record);
        return record;
    }
    // Saves, empties the universe and loads the file again: its outcome.
    int32_t roundTrip()
    {
        // EXPECT is used since the ASSERT macros return without a value and cannot stand in a
        // function that returns one. The universe is emptied between writing and reading, so
        // whatever is found afterwards came from the file. The result is 1 for a loaded game and 0
        // for a refused one.
        EXPECT_EQ(1, sgWriteGameFile(name.c_str()));
        univTearDownGame();
        EXPECT_EQ(1, sgOpenGameFile(name.c_str()));
        return sgReadGameBody();
    }

public:
    // The ships by ID (a load makes them anew).
    std::string name;
    uint16_t carrier = 0, frigate = 0, destroyer = 0, sensor = 0, mothership = 0, research = 0;
    uint16_t generator = 0, caughtA = 0, caughtB = 0, cloaker = 0, cloaked = 0, salvager = 0, defender = 0;
    uint16_t volleyer = 0, beamer = 0;
};

TEST_F(TypeDataSaves, TheRecordsComeBackFieldByField)
{
    HostPrizes* h = &dataOf<CarrierData>(carrier)->host;
    // A count of 2 makes index 1 the last place in use, and that is the place filled with
    // recognisable values.
    h->retrofitCount = 2;
    h->retrofitType[1] = HeavyCruiser;
    h->retrofitRace[1] = R2;
    h->retrofitTime[1] = 12.5f;
    h->retrofitColour[1] = 3;
    h->receiveState[4] = 3;
    h->prizeDockPoint[4] = 2;
    // A pointer cannot be written as it is: the ship will have another address after the load.
    // Index 4 is used for state, dock point and prize alike, while index 0 stays empty to show
    // that null comes back as null.
    h->prizes[4] = univShipFromId(frigate, false);
    auto* m = dataOf<MothershipData>(mothership);
    // 70000 does not fit in 16 bits; a count cut to that width would come back as 4464.
    doorBusyTicksSet(m, 70000);
    m->doorUser = univShipFromId(destroyer, false);
    auto* ddd = dataOf<DDDFrigateData>(frigate);
    ddd->droneState = DDDF_DRONES_OUT;
    ddd->lastDroneTime = 42.0f;
    // The drone is remembered by ID, since this pointer is gone after the load. Place 9 is checked
    // later from both sides: the frigate's array and the number in the drone's own record.
    const uint16_t droneId = ddd->drones[9]->shipId;
    dataOf<MissileDestroyerData>(destroyer)->volleyState = MISSILE_VOLLEY_FIRING;
    dataOf<MissileDestroyerData>(destroyer)->volleyIndex = 2;
    dataOf<ProximitySensorData>(sensor)->sensorState = SENSOR_CONTACT_HELD;
    dataOf<ProximitySensorData>(sensor)->blinkTimer = 6.0f;
    auto* r = dataOf<ResearchShipData>(research);
    r->rotateState = RESEARCH_SLOWING;
    r->spin = 0.01f;
    r->partner = univShipFromId(carrier, false);
    r->dockTarget = univShipFromId(sensor, false);
    r->linkOrder = 3;
    r->centre = {1.0f, 2.0f, 3.0f};
    r->radius = 250.0f;
    auto* g = dataOf<GravWellGeneratorData>(generator);
    ASSERT_EQ(2u, g->heldShips.count);
    std::vector<GravWellHeld> heldBefore;
    for (const ListNode* node = g->heldShips.head; node != nullptr; node = node->next) {
        // The records are copied by value so their states and spins outlast the universe. The ship
        // pointers inside the copies do not, which is why the IDs are drawn out separately before
        // the round trip.
        heldBefore.push_back(*static_cast<const GravWellHeld*>(node->object));
    }
    std::vector<uint16_t> heldIds = {heldBefore[0].ship->shipId, heldBefore[1].ship->shipId};
    // This value, like the cloak charge further down, was produced by the ticks in SetUp and not
    // chosen here, so it is read now and compared exactly afterwards.
    const float timeOn = g->timeOn;
    auto* c = dataOf<CloakGeneratorData>(cloaker);
    std::vector<std::pair<uint16_t, float>> listedBefore;
    for (const ListNode* node = c->cloakedShips.head; node != nullptr; node = node->next) {
        const auto* listed = static_cast<const CloakedShip*>(node->object);
        listedBefore.emplace_back(static_cast<const Ship*>(listed->ship)->shipId, listed->fade);
    }
    // The generator itself and the corvette beside it.
    ASSERT_EQ(2u, listedBefore.size());
    EXPECT_EQ(cloaked, listedBefore[1].first);
    const float charge = c->charge;
    auto* sal = dataOf<SalCapData>(salvager);
    // State 13 is taken, while the next test has 12 refused, so the valid salvage states are not
    // simply a range up to a highest number.
    sal->salCapState = 13;
    sal->prize = univShipFromId(frigate, false);
    sal->host = univShipFromId(mothership, false);
    // The wreck is a derelict and not a ship, so this pointer takes the loader through another
    // kind of object than prize and host do.
    sal->releasedPrize = contents.shipwreck;
    sal->salvagePoint = 1;
    sal->techTime = 2.5f;
    sal->joinHostParade = 1;
    // The counts belong to the prize and not to the salvager. Setting them on a ship and on a
    // derelict, at different indexes, covers both kinds of object and shows up a count that lands
    // in the wrong place.
    univShipFromId(frigate, false)->salvagerCount[0] = 2;
    contents.shipwreck->salvagerCount[7] = 1;
    // Two different cooling times make the order of the list visible: 0.5 must come back at the
    // head and 0.25 at the tail.
    coolingRecordAdd(defender, 0.5f);
    coolingRecordAdd(defender, 0.25f);
    auto* volley = dataOf<P1MissileCorvetteData>(volleyer);
    volley->circle.sideAxis = TRANS_LEFT;
    volley->lastSpecialTime = 77.5f;
    volley->volleyIndex = 2;
    dataOf<P2MultiBeamFrigateData>(beamer)->lastAttackTime = 88.25f;

    // From here on the pointers taken above are stale, as their ships were destroyed, and each is
    // fetched again by ID before it is used. The test stops if the load fails, because there would
    // be no ships to look up.
    ASSERT_EQ(1, roundTrip());
    volley = dataOf<P1MissileCorvetteData>(volleyer);
    ASSERT_NE(nullptr, volley);
    EXPECT_EQ(TRANS_LEFT, volley->circle.sideAxis);
    EXPECT_EQ(77.5f, volley->lastSpecialTime);
    EXPECT_EQ(2, volley->volleyIndex);
    EXPECT_EQ(88.25f, dataOf<P2MultiBeamFrigateData>(beamer)->lastAttackTime);
    sal = dataOf<SalCapData>(salvager);
    EXPECT_EQ(13, sal->salCapState);
    EXPECT_EQ(univShipFromId(frigate, false), sal->prize);
    EXPECT_EQ(univShipFromId(mothership, false), sal->host);
    ASSERT_NE(nullptr, sal->releasedPrize);
    // The object type is checked before the next line reads the object as a derelict to reach its
    // counts.
    EXPECT_EQ(OBJ_DerelictType, sal->releasedPrize->objtype);
    EXPECT_EQ(1, static_cast<const Derelict*>(sal->releasedPrize)->salvagerCount[7]);
    EXPECT_EQ(1, sal->salvagePoint);
    EXPECT_EQ(2.5f, sal->techTime);
    EXPECT_EQ(1, sal->joinHostParade);
    EXPECT_EQ(2, univShipFromId(frigate, false)->salvagerCount[0]);
    const DefenseFighterData* guard = defenseFighterData(univShipFromId(defender, false));
    ASSERT_EQ(2u, guard->targets.count);
    const auto* cooling = static_cast<const DefenseTarget*>(guard->targets.head->object);
    EXPECT_EQ(0.5f, cooling->coolTime);
    EXPECT_EQ(1, cooling->coolingDown);
    EXPECT_EQ(1, cooling->beamEnded);
    EXPECT_EQ(nullptr, cooling->targetBullet);
    EXPECT_EQ(0.25f, static_cast<const DefenseTarget*>(guard->targets.tail->object)->coolTime);
    EXPECT_EQ(1, guard->rollReady);
    c = dataOf<CloakGeneratorData>(cloaker);
    EXPECT_EQ(1, c->cloakOn);
    EXPECT_EQ(charge, c->charge);
    std::vector<std::pair<uint16_t, float>> listedAfter;
    for (const ListNode* node = c->cloakedShips.head; node != nullptr; node = node->next) {
        const auto* listed = static_cast<const CloakedShip*>(node->object);
        ASSERT_NE(nullptr, listed->ship);
        listedAfter.emplace_back(static_cast<const Ship*>(listed->ship)->shipId, listed->fade);
    }
    // Comparing the whole vectors checks the number of entries, their order, the ship IDs and the
    // fades at once.
    EXPECT_EQ(listedBefore, listedAfter);
    r = dataOf<ResearchShipData>(research);
    EXPECT_EQ(RESEARCH_SLOWING, r->rotateState);
    EXPECT_EQ(0.01f, r->spin);
    EXPECT_EQ(univShipFromId(carrier, false), r->partner);
    EXPECT_EQ(univShipFromId(sensor, false), r->dockTarget);
    EXPECT_EQ(3, r->linkOrder);
    EXPECT_EQ(2.0f, r->centre.y);
    EXPECT_EQ(250.0f, r->radius);
    g = dataOf<GravWellGeneratorData>(generator);
    EXPECT_EQ(1, g->fieldOn);
    EXPECT_EQ(timeOn, g->timeOn);
    // The field comes back switched on but without its effect: the pointer to it is null right
    // after the load, so code that uses it must allow for an active field with no effect.
    EXPECT_EQ(nullptr, g->fieldEffect);
    ASSERT_EQ(2u, g->heldShips.count);
    size_t at = 0;
    // The index runs beside the list so that each loaded record is held against the one saved at
    // the same position; the order has to survive too.
    for (const ListNode* node = g->heldShips.head; node != nullptr; node = node->next, ++at) {
        const auto* held = static_cast<const GravWellHeld*>(node->object);
        ASSERT_NE(nullptr, held->ship);
        EXPECT_EQ(heldIds[at], held->ship->shipId);
        EXPECT_EQ(heldBefore[at].heldState, held->heldState);
        EXPECT_EQ(heldBefore[at].spinX, held->spinX);
        EXPECT_EQ(heldBefore[at].spinZ, held->spinZ);
    }
    h = &dataOf<CarrierData>(carrier)->host;
    EXPECT_EQ(2, h->retrofitCount);
    EXPECT_EQ(HeavyCruiser, h->retrofitType[1]);
    EXPECT_EQ(R2, h->retrofitRace[1]);
    EXPECT_EQ(12.5f, h->retrofitTime[1]);
    EXPECT_EQ(3, h->retrofitColour[1]);
    EXPECT_EQ(3, h->receiveState[4]);
    EXPECT_EQ(2, h->prizeDockPoint[4]);
    EXPECT_EQ(univShipFromId(frigate, false), h->prizes[4]);
    EXPECT_EQ(nullptr, h->prizes[0]);
    m = dataOf<MothershipData>(mothership);
    EXPECT_EQ(70000u, doorBusyTicksGet(m));
    EXPECT_EQ(univShipFromId(destroyer, false), m->doorUser);
    ddd = dataOf<DDDFrigateData>(frigate);
    EXPECT_EQ(DDDF_DRONES_OUT, ddd->droneState);
    EXPECT_EQ(42.0f, ddd->lastDroneTime);
    ASSERT_NE(nullptr, ddd->drones[9]);
    EXPECT_EQ(droneId, ddd->drones[9]->shipId);
    EXPECT_EQ(9, droneDataOf(ddd->drones[9])->droneNumber);
    EXPECT_EQ(MISSILE_VOLLEY_FIRING, dataOf<MissileDestroyerData>(destroyer)->volleyState);
    EXPECT_EQ(2, dataOf<MissileDestroyerData>(destroyer)->volleyIndex);
    EXPECT_EQ(SENSOR_CONTACT_HELD, dataOf<ProximitySensorData>(sensor)->sensorState);
    EXPECT_EQ(6.0f, dataOf<ProximitySensorData>(sensor)->blinkTimer);
}

// Each row spoils one value in an otherwise sound universe, so a refusal can be put down to that
// value alone.
TEST_F(TypeDataSaves, AStateSlotOrCountOutOfRangeRefusesTheFile)
{
    struct Row {
        const char* what;
        // The function gets the fixture as an argument and reads the IDs when it runs, so it works
        // on the universe built for its own row.
        std::function<void(TypeDataSaves&)> damage;
    };
    const Row rows[] = {
        {"a retrofit count beyond the queue",
         [](TypeDataSaves& t) { dataOf<CarrierData>(t.carrier)->host.retrofitCount = HOST_RETROFIT_PLACES + 1; }},
        {"a negative retrofit count", [](TypeDataSaves& t) { dataOf<CarrierData>(t.carrier)->host.retrofitCount = -1; }},
        {"a queued race beyond the races",
         [](TypeDataSaves& t) {
             HostPrizes* h = &dataOf<CarrierData>(t.carrier)->host;
             // The count is raised to 1 so that place 0 is in use and the bad race stands in a
             // queued entry.
             h->retrofitCount = 1;
             h->retrofitRace[0] = 6;
         }},
        {"a receive state beyond the machine",
         [](TypeDataSaves& t) { dataOf<MothershipData>(t.mothership)->host.receiveState[2] = 5; }},
        {"a drone state beyond the machine",
         [](TypeDataSaves& t) { dataOf<DDDFrigateData>(t.frigate)->droneState = DDDF_STATES; }},
        {"a drone slot beyond the frigate's",
         [](TypeDataSaves& t) { droneDataOf(dataOf<DDDFrigateData>(t.frigate)->drones[0])->droneNumber = 24; }},
        {"a drone dock state beyond the machine",
         [](TypeDataSaves& t) { droneDataOf(dataOf<DDDFrigateData>(t.frigate)->drones[3])->droneDockState = -1; }},
        {"a volley state of neither kind",
         [](TypeDataSaves& t) { dataOf<MissileDestroyerData>(t.destroyer)->volleyState = 15; }},
        {"a sensor state beyond the machine",
         [](TypeDataSaves& t) { dataOf<ProximitySensorData>(t.sensor)->sensorState = 4; }},
        {"a station rotation state beyond the machine",
         [](TypeDataSaves& t) { dataOf<ResearchShipData>(t.research)->rotateState = 4; }},
        {"a held ship's state beyond the machine",
         [](TypeDataSaves& t) {
             auto* g = dataOf<GravWellGeneratorData>(t.generator);
             // SetUp leaves two held ships, so the head of the list exists and can be followed
             // directly.
             static_cast<GravWellHeld*>(g->heldShips.head->object)->heldState = 2;
         }},
        {"a defense beam record neither cooling nor not",
         [](TypeDataSaves& t) { coolingRecordAdd(t.defender, 0.5f)->coolingDown = 2; }},
        {"a salvage state the machine has no step for",
         [](TypeDataSaves& t) { dataOf<SalCapData>(t.salvager)->salCapState = 12; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The framework has already run SetUp before the body and will run TearDown after it, so
        // tearing down first keeps the calls paired. Each row, the first included, starts from a
        // fresh universe and not from the emptied one of a refused load.
        TearDown();
        SetUp();
        row.damage(*this);
        // The round trip also expects the write to succeed, so the damaged value does reach the
        // file and it is the reading that turns it down.
        EXPECT_EQ(0, roundTrip());
        EXPECT_EQ(0u, universe.ships.count) << "nothing of the refused file stays";
    }
}

TEST_F(TypeDataSaves, AShipBothInsideAHostAndInTheWorldRefusesTheFile)
{
    // A drone inside its frigate that the file also lists among the world's
    // objects would be freed twice, with the frigate and with the world.
    Ship* drone = dataOf<DDDFrigateData>(frigate)->drones[0];
    ASSERT_NE(nullptr, drone);
    ASSERT_EQ(nullptr, drone->allNode.list);
    // The steps of the round trip are written out here because the drone has to be linked for the
    // write alone. It is unlinked again before the teardown, so that the live universe does not
    // meet the same drone in two places when it is freed.
    listAppend(&universe.allObjects, &drone->allNode, drone);
    ASSERT_EQ(1, sgWriteGameFile(name.c_str()));
    listNodeUnlink(&drone->allNode);
    univTearDownGame();
    ASSERT_EQ(1, sgOpenGameFile(name.c_str()));
    EXPECT_EQ(0, sgReadGameBody());
    EXPECT_EQ(0u, universe.ships.count) << "nothing of the refused file stays";
}

} // namespace
