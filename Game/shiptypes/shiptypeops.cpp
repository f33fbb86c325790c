// The ship-type operation table.
#include "shiptypes/shiptypeops.h"

#include "shiptypes/carrier.h"
#include "shiptypes/cloakfighter.h"
#include "shiptypes/cloakgenerator.h"
#include "shiptypes/corvette.h"
#include "shiptypes/dddfrigate.h"
#include "shiptypes/defender.h"
#include "shiptypes/defensefighter.h"
#include "shiptypes/dfgfrigate.h"
#include "shiptypes/drone.h"
#include "shiptypes/fighter.h"
#include "shiptypes/frigate.h"
#include "shiptypes/genericship.h"
#include "shiptypes/gravwell.h"
#include "shiptypes/minelayer.h"
#include "shiptypes/miningbase.h"
#include "shiptypes/missiledestroyer.h"
#include "shiptypes/mothership.h"
#include "shiptypes/p1missilecorvette.h"
#include "shiptypes/p2multibeamfrigate.h"
#include "shiptypes/probe.h"
#include "shiptypes/proximitysensor.h"
#include "shiptypes/raceships.h"
#include "shiptypes/repaircorvette.h"
#include "shiptypes/researchship.h"
#include "shiptypes/resourcecollector.h"
#include "shiptypes/salcap.h"
#include "shiptypes/sensorarray.h"
#include "universe/univ.h"

namespace {

// Modules without per-ship data still reserve one word.
constexpr int32_t NO_SHIP_DATA = int32_t(sizeof(int32_t));

// Initialisers here are positional. Going by the handlers, the order is type, data size, static
// load, a slot no record here fills, create, destroy, attack, fire, attack in place, special
// activate, special targets, frame update, forget ship, died, save fix, save extra, load extra,
// load fix. A nullptr fits any handler slot, so one too many or too few shifts the handlers after
// it, which the compiler notices only where the signatures differ. Slots left off the end take
// their defaults. This record's data size is 0, unlike NO_SHIP_DATA, which is 4.
constexpr ShipTypeOps opsNone = {-1, 0};

// Fighters: AttackBomber's record carries the bombing run.
constexpr ShipTypeOps opsAttackBomber = {
    -1, int32_t(sizeof(AttackBomberData)), fighterStaticLoad, nullptr, fighterCreate, nullptr, fighterAttack,
    fighterFire, fighterAttackInPlace, fighterSpecialActivate,
};
// Differs from opsAttackBomber only in the data size. The same fighter handlers therefore run on
// both records, and a change to them has to work with FighterData and AttackBomberData alike.
// Three table entries share this record, so it cannot name a single type.
constexpr ShipTypeOps opsFighter = {
    -1, int32_t(sizeof(FighterData)), fighterStaticLoad, nullptr, fighterCreate, nullptr, fighterAttack,
    fighterFire, fighterAttackInPlace, fighterSpecialActivate,
};
// Stops after the fire slot, so attack in place and special activate keep their defaults although
// the data record and the other handlers are those of opsFighter.
constexpr ShipTypeOps opsTargetDrone = {
    -1, int32_t(sizeof(FighterData)), fighterStaticLoad, nullptr, fighterCreate, nullptr, fighterAttack, fighterFire,
};
// Static load, create, fire and special activate are its own, while attack and attack in place are
// the plain fighter's. Those two shared handlers must therefore cope with a ship whose data is
// CloakedFighterData. The nullptr after special activate holds the special targets slot, so that
// the frame update lands in the twelfth place.
constexpr ShipTypeOps opsCloakedFighter = {
    -1,
    int32_t(sizeof(CloakedFighterData)),
    cloakedFighterStaticLoad,
    nullptr,
    cloakedFighterCreate,
    nullptr,
    fighterAttack,
    cloakedFighterFire,
    fighterAttackInPlace,
    cloakedFighterSpecialActivate,
    nullptr,
    cloakedFighterFrameUpdate,
};
// Serves both HeavyDefender and LightDefender in the table. With no create handler and only the
// one reserved word, there is no per-ship record for the defender handlers to rely on.
constexpr ShipTypeOps opsDefender = {
    -1, NO_SHIP_DATA, defenderStaticLoad, nullptr, nullptr, nullptr, defenderAttack, genericShipFire,
    defenderAttackInPlace,
};

// Corvettes.
constexpr ShipTypeOps opsLightCorvette = {
    LightCorvette, int32_t(sizeof(LightCorvetteData)), lightCorvetteStaticLoad, nullptr, lightCorvetteCreate,
    nullptr, lightCorvetteAttack, genericShipFire, lightCorvetteAttackInPlace,
};
constexpr ShipTypeOps opsMultiGunCorvette = {
    MultiGunCorvette, int32_t(sizeof(MultiGunCorvetteData)), multiGunCorvetteStaticLoad, nullptr,
    multiGunCorvetteCreate, nullptr, multiGunCorvetteAttack, genericShipFire, multiGunCorvetteAttackInPlace,
};
// The two nullptrs before the save fix stand for forget ship and died. The load fix is left at its
// default, so the save fix and load fix slots are filled independently of each other.
constexpr ShipTypeOps opsHeavyCorvette = {
    HeavyCorvette,
    int32_t(sizeof(HeavyCorvetteData)),
    heavyCorvetteStaticLoad,
    nullptr,
    heavyCorvetteCreate,
    nullptr,
    heavyCorvetteAttack,
    genericShipFire,
    heavyCorvetteAttackInPlace,
    nullptr,
    heavyCorvetteSpecialTargets,
    heavyCorvetteFrameUpdate,
    nullptr,
    nullptr,
    heavyCorvetteSaveFix,
};
// Attack in place is null here, yet fire is the minelayer's own and not genericShipFire. The two
// nullptrs between the save fix and the load fix are the save extra and load extra slots, and they
// have to stay for the load fix to reach the eighteenth place.
constexpr ShipTypeOps opsMinelayerCorvette = {
    MinelayerCorvette,
    int32_t(sizeof(MinelayerCorvetteData)),
    minelayerCorvetteStaticLoad,
    nullptr,
    minelayerCorvetteCreate,
    nullptr,
    minelayerCorvetteAttack,
    minelayerCorvetteFire,
    nullptr,
    minelayerCorvetteSpecialActivate,
    nullptr,
    minelayerCorvetteFrameUpdate,
    nullptr,
    minelayerCorvetteDied,
    minelayerCorvetteSaveFix,
    nullptr,
    nullptr,
    minelayerCorvetteLoadFix,
};

// Repair and resource support.
constexpr ShipTypeOps opsRepairCorvette = {
    RepairCorvette,
    int32_t(sizeof(RepairCorvetteData)),
    repairCorvetteStaticLoad,
    nullptr,
    repairCorvetteCreate,
    nullptr,
    repairCorvetteAttack,
    genericShipFire,
    repairCorvetteAttackInPlace,
    nullptr,
    repairCorvetteSpecialTargets,
    nullptr,
    repairCorvetteForgetShip,
    repairCorvetteDied,
    repairCorvetteSaveFix,
    nullptr,
    nullptr,
    repairCorvetteLoadFix,
};
// Has an attack handler but neither fire nor attack in place. The three nullptrs after attack
// cover fire, attack in place and special activate, which puts the last handler in the special
// targets slot.
constexpr ShipTypeOps opsResourceCollector = {
    ResourceCollector,
    int32_t(sizeof(ResourceCollectorData)),
    resourceCollectorStaticLoad,
    nullptr,
    resourceCollectorCreate,
    nullptr,
    resourceCollectorAttack,
    nullptr,
    nullptr,
    nullptr,
    resourceCollectorSpecialTargets,
};
// Only the static load and special targets slots are filled. The seven nullptrs between them cover
// places four to ten.
constexpr ShipTypeOps opsResourceController = {
    ResourceController, NO_SHIP_DATA, resourceControllerStaticLoad, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, resourceControllerSpecialTargets,
};

// Frigates.
constexpr ShipTypeOps opsStandardFrigate = {
    StandardFrigate, NO_SHIP_DATA, standardFrigateStaticLoad, nullptr, nullptr, nullptr, standardFrigateAttack,
    genericShipFire, standardFrigateAttackInPlace,
};
constexpr ShipTypeOps opsIonCannonFrigate = {
    IonCannonFrigate, NO_SHIP_DATA, ionCannonFrigateStaticLoad, nullptr, nullptr, nullptr, ionCannonFrigateAttack,
    genericShipFire, ionCannonFrigateAttackInPlace,
};
constexpr ShipTypeOps opsAdvanceSupportFrigate = {
    AdvanceSupportFrigate,
    NO_SHIP_DATA,
    advanceSupportFrigateStaticLoad,
    nullptr,
    nullptr,
    nullptr,
    advanceSupportFrigateAttack,
    genericShipFire,
    advanceSupportFrigateAttackInPlace,
    nullptr,
    advanceSupportFrigateSpecialTargets,
};
// Ends at the attack slot, so fire and attack in place are defaults, unlike the other frigates in
// this group.
constexpr ShipTypeOps opsDFGFrigate = {
    DFGFrigate, NO_SHIP_DATA, dfgFrigateStaticLoad, nullptr, nullptr, nullptr, dfgFrigateAttack,
};

// The drone frigate and its drones.
constexpr ShipTypeOps opsDDDFrigate = {
    DDDFrigate,
    int32_t(sizeof(DDDFrigateData)),
    dddFrigateStaticLoad,
    nullptr,
    dddFrigateCreate,
    nullptr,
    dddFrigateAttack,
    nullptr,
    dddFrigateAttackInPlace,
    dddFrigateSpecialActivate,
    nullptr,
    dddFrigateFrameUpdate,
    dddFrigateForgetShip,
    dddFrigateDied,
    dddFrigateSaveFix,
    nullptr,
    nullptr,
    dddFrigateLoadFix,
};
// Reserves a full DroneData although the create and attack slots are null. The drone's behaviour
// enters only through fire and attack in place.
constexpr ShipTypeOps opsDrone = {
    Drone, int32_t(sizeof(DroneData)), droneStaticLoad, nullptr, nullptr, nullptr, nullptr, genericShipFire,
    droneAttackInPlace,
};

// Capital ships.
constexpr ShipTypeOps opsCarrier = {
    Carrier,
    int32_t(sizeof(CarrierData)),
    carrierStaticLoad,
    nullptr,
    carrierCreate,
    nullptr,
    carrierAttack,
    genericShipFire,
    carrierAttackInPlace,
    nullptr,
    carrierSpecialTargets,
    carrierFrameUpdate,
    carrierForgetShip,
    carrierDied,
    carrierSaveFix,
    nullptr,
    nullptr,
    carrierLoadFix,
};
// Uses special targets and a frame update but ends there, so forget ship, died and the save and
// load slots keep their defaults.
constexpr ShipTypeOps opsMissileDestroyer = {
    MissileDestroyer,
    int32_t(sizeof(MissileDestroyerData)),
    missileDestroyerStaticLoad,
    nullptr,
    missileDestroyerCreate,
    nullptr,
    missileDestroyerAttack,
    genericShipFire,
    missileDestroyerAttackInPlace,
    nullptr,
    missileDestroyerSpecialTargets,
    missileDestroyerFrameUpdate,
};
constexpr ShipTypeOps opsHeavyCruiser = {
    HeavyCruiser, NO_SHIP_DATA, heavyCruiserStaticLoad, nullptr, nullptr, nullptr, heavyCruiserAttack,
    genericShipFire, heavyCruiserAttackInPlace,
};
constexpr ShipTypeOps opsStandardDestroyer = {
    StandardDestroyer, NO_SHIP_DATA, standardDestroyerStaticLoad, nullptr, nullptr, nullptr,
    standardDestroyerAttack, genericShipFire, standardDestroyerAttackInPlace,
};
// Unlike opsCarrier, special targets is null here. Both nullptrs before the frame update are
// needed, one for special activate and one for special targets.
constexpr ShipTypeOps opsMothership = {
    Mothership,
    int32_t(sizeof(MothershipData)),
    mothershipStaticLoad,
    nullptr,
    mothershipCreate,
    nullptr,
    mothershipAttack,
    genericShipFire,
    mothershipAttackInPlace,
    nullptr,
    nullptr,
    mothershipFrameUpdate,
    mothershipForgetShip,
    mothershipDied,
    mothershipSaveFix,
    nullptr,
    nullptr,
    mothershipLoadFix,
};

// Probes and proximity sensors.
constexpr ShipTypeOps opsProbe = {
    Probe,   int32_t(sizeof(ProbeData)), probeStaticLoad, nullptr, probeCreate, nullptr, nullptr, nullptr,
    nullptr, nullptr,                    nullptr,         probeFrameUpdate,
};
// After create, six nullptrs fill places six to eleven, so the frame update falls in place twelve,
// as it does for the probe.
constexpr ShipTypeOps opsProximitySensor = {
    ProximitySensor, int32_t(sizeof(ProximitySensorData)), proximitySensorStaticLoad, nullptr,
    proximitySensorCreate, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, proximitySensorFrameUpdate,
};

// The shared defaults.
constexpr ShipTypeOps opsGeneric = {
    -1, NO_SHIP_DATA, nullptr, nullptr, nullptr, nullptr, genericShipAttack, genericShipFire,
    genericShipAttackInPlace,
};
// Only the attack handler differs from opsGeneric. Fire and attack in place remain the generic
// ones, so changes to those also reach both junk guns.
constexpr ShipTypeOps opsJunkGun = {
    -1, NO_SHIP_DATA, nullptr, nullptr, nullptr, nullptr, junkGunAttack, genericShipFire, genericShipAttackInPlace,
};
// The static load slot is null although the type has a data record of its own. Nine nullptrs
// separate create in place five from the died handler in place fourteen.
constexpr ShipTypeOps opsMiningBase = {
    -1,      int32_t(sizeof(MiningBaseData)), nullptr, nullptr, miningBaseCreate, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, miningBaseDied,
};

// Fills destroy as well as died, which are separate slots with separate handlers here. Save extra
// and load extra are set together, as in the other two records that use them, so what one writes
// and the other reads must change in step. The nullptr after died is the save fix slot.
constexpr ShipTypeOps opsCloakGenerator = {
    CloakGenerator,
    int32_t(sizeof(CloakGeneratorData)),
    cloakGeneratorStaticLoad,
    nullptr,
    cloakGeneratorCreate,
    cloakGeneratorDestroy,
    cloakGeneratorAttack,
    nullptr,
    nullptr,
    cloakGeneratorSpecialActivate,
    nullptr,
    cloakGeneratorFrameUpdate,
    cloakGeneratorForgetShip,
    cloakGeneratorDied,
    nullptr,
    cloakGeneratorSaveExtra,
    cloakGeneratorLoadExtra,
    cloakGeneratorLoadFix,
};
// Fills both the fix pair and the extra pair of the save and load slots. The only nullptrs are the
// unused fourth place, fire, attack in place and special targets.
constexpr ShipTypeOps opsGravWellGenerator = {
    GravWellGenerator,
    int32_t(sizeof(GravWellGeneratorData)),
    gravWellGeneratorStaticLoad,
    nullptr,
    gravWellGeneratorCreate,
    gravWellGeneratorDestroy,
    gravWellGeneratorAttack,
    nullptr,
    nullptr,
    gravWellGeneratorSpecialActivate,
    nullptr,
    gravWellGeneratorFrameUpdate,
    gravWellGeneratorForgetShip,
    gravWellGeneratorDied,
    gravWellGeneratorSaveFix,
    gravWellGeneratorSaveExtra,
    gravWellGeneratorLoadExtra,
    gravWellGeneratorLoadFix,
};
// The same cleanup handler sits in both the destroy and the died slot, so any change to it affects
// both paths. The nullptr before save extra is the save fix slot, while the load fix at the end is
// filled.
constexpr ShipTypeOps opsDefenseFighter = {
    DefenseFighter,
    int32_t(sizeof(DefenseFighterData)),
    defenseFighterStaticLoad,
    nullptr,
    defenseFighterCreate,
    defenseFighterCleanup,
    defenseFighterAttack,
    nullptr,
    defenseFighterAttackInPlace,
    defenseFighterSpecialActivate,
    nullptr,
    defenseFighterFrameUpdate,
    nullptr,
    defenseFighterCleanup,
    nullptr,
    defenseFighterSaveExtra,
    defenseFighterLoadExtra,
    defenseFighterLoadFix,
};
// The salvage corvette and the junk-yard tug run the same operations, each
// under a header of its own.
constexpr ShipTypeOps salvagerOps(int32_t type)
{
    // A constexpr function builds the record, so each salvager type gets its own constant that
    // differs only in the first value. A handler added or changed here applies to both. All of
    // attack, fire, attack in place and special activate are null, and a salvager acts through
    // special targets and the frame update instead.
    return {
        type,
        int32_t(sizeof(SalCapData)),
        salCapStaticLoad,
        nullptr,
        salCapCreate,
        salCapDestroy,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        salCapSpecialTargets,
        salCapFrameUpdate,
        salCapForgetShip,
        salCapDied,
        salCapSaveFix,
        nullptr,
        nullptr,
        salCapLoadFix,
    };
}
constexpr ShipTypeOps opsSalCapCorvette = salvagerOps(SalCapCorvette);
constexpr ShipTypeOps opsJunkYardDawg = salvagerOps(JunkYardDawg);
// Six nullptrs after create cover destroy through special targets. The single one after the frame
// update is forget ship, and the two after the save fix are the save extra and load extra slots.
constexpr ShipTypeOps opsResearchShip = {
    ResearchShip,
    int32_t(sizeof(ResearchShipData)),
    researchShipStaticLoad,
    nullptr,
    researchShipCreate,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    researchShipFrameUpdate,
    nullptr,
    researchShipDied,
    researchShipSaveFix,
    nullptr,
    nullptr,
    researchShipLoadFix,
};

// Sensor arrays.
constexpr ShipTypeOps opsSensorArray = {
    SensorArray, NO_SHIP_DATA,      sensorArrayStaticLoad,
    nullptr,     sensorArrayCreate, nullptr,
    nullptr,     nullptr,           nullptr,
    nullptr,     nullptr,           nullptr,
    nullptr,     sensorArrayDied,
};

// The other races and the floating city.
constexpr ShipTypeOps opsP1IonArrayFrigate = {
    P1IonArrayFrigate,       NO_SHIP_DATA,    p1IonArrayFrigateStaticLoad,    nullptr, nullptr, nullptr,
    p1IonArrayFrigateAttack, genericShipFire, p1IonArrayFrigateAttackInPlace,
};
constexpr ShipTypeOps opsP1MissileCorvette = {
    P1MissileCorvette,
    int32_t(sizeof(P1MissileCorvetteData)),
    p1MissileCorvetteStaticLoad,
    nullptr,
    p1MissileCorvetteCreate,
    nullptr,
    p1MissileCorvetteAttack,
    genericShipFire,
    p1MissileCorvetteAttackInPlace,
    nullptr,
    p1MissileCorvetteSpecialTargets,
    p1MissileCorvetteFrameUpdate,
};
constexpr ShipTypeOps opsP1Mothership = {
    P1Mothership,       NO_SHIP_DATA,    p1MothershipStaticLoad,    nullptr, nullptr, nullptr,
    p1MothershipAttack, genericShipFire, p1MothershipAttackInPlace,
};
// RaceCircleData is also the record of P2AdvanceSwarmer and P2Swarmer, so a change to its layout
// affects the handlers of all three types. Each type still has its own static load, create and
// attack handlers.
constexpr ShipTypeOps opsP1StandardCorvette = {
    P1StandardCorvette,
    int32_t(sizeof(RaceCircleData)),
    p1StandardCorvetteStaticLoad,
    nullptr,
    p1StandardCorvetteCreate,
    nullptr,
    p1StandardCorvetteAttack,
    genericShipFire,
    p1StandardCorvetteAttackInPlace,
};
constexpr ShipTypeOps opsP2AdvanceSwarmer = {
    P2AdvanceSwarmer,
    int32_t(sizeof(RaceCircleData)),
    p2AdvanceSwarmerStaticLoad,
    nullptr,
    p2AdvanceSwarmerCreate,
    nullptr,
    p2AdvanceSwarmerAttack,
    genericShipFire,
    p2AdvanceSwarmerAttackInPlace,
};
constexpr ShipTypeOps opsP2FuelPod = {
    P2FuelPod,       NO_SHIP_DATA,    p2FuelPodStaticLoad,    nullptr, nullptr, nullptr,
    p2FuelPodAttack, genericShipFire, p2FuelPodAttackInPlace,
};
constexpr ShipTypeOps opsP2Mothership = {
    P2Mothership,       NO_SHIP_DATA,    p2MothershipStaticLoad,    nullptr, nullptr, nullptr,
    p2MothershipAttack, genericShipFire, p2MothershipAttackInPlace,
};
// Fire is the type's own handler, where the other P1, P2 and P3 records here use genericShipFire.
// Special activate and special targets are both null before the frame update.
constexpr ShipTypeOps opsP2MultiBeamFrigate = {
    P2MultiBeamFrigate,
    int32_t(sizeof(P2MultiBeamFrigateData)),
    p2MultiBeamFrigateStaticLoad,
    nullptr,
    p2MultiBeamFrigateCreate,
    nullptr,
    p2MultiBeamFrigateAttack,
    p2MultiBeamFrigateFire,
    p2MultiBeamFrigateAttackInPlace,
    nullptr,
    nullptr,
    p2MultiBeamFrigateFrameUpdate,
};
constexpr ShipTypeOps opsP2Swarmer = {
    P2Swarmer,
    int32_t(sizeof(RaceCircleData)),
    p2SwarmerStaticLoad,
    nullptr,
    p2SwarmerCreate,
    nullptr,
    p2SwarmerAttack,
    genericShipFire,
    p2SwarmerAttackInPlace,
};
// One record serves P3Destroyer, P3Frigate and P3Megaship, so their handlers are shared and the
// first value is -1 and not one of the three types.
constexpr ShipTypeOps opsP3Ship = {
    -1, NO_SHIP_DATA, p3ShipStaticLoad, nullptr, nullptr, nullptr, p3ShipAttack, genericShipFire, p3ShipAttackInPlace,
};
constexpr ShipTypeOps opsFloatingCity = {
    FloatingCity,       NO_SHIP_DATA,    floatingCityStaticLoad,    nullptr, nullptr, nullptr,
    floatingCityAttack, genericShipFire, floatingCityAttackInPlace,
};

} // namespace

// The lambda runs once, when the table is initialised, and the finished array is const from then
// on. It stores addresses of the constants above, which have static storage, so the pointers stay
// valid for the whole run. The constants are local to this source, and other code reaches them
// through this table.
const std::array<const ShipTypeOps*, SHIP_TYPE_OPS_COUNT> shipTypeOpsTable = [] {
    std::array<const ShipTypeOps*, SHIP_TYPE_OPS_COUNT> table{};
    // This must come before the assignments below, since a later fill would overwrite them. A type
    // without a line of its own keeps &opsNone, so a lookup by a valid index gives a record and
    // never a null pointer. The handlers inside a record can still be null.
    table.fill(&opsNone);
    // From here on the type value itself is the index, so the order of these lines does not matter
    // as long as no type appears twice, when the later line would win. The subscript is not range
    // checked at run time, so a type used here must be below SHIP_TYPE_OPS_COUNT. A new type needs
    // both a record above and a line here, or it silently stays on opsNone.
    table[size_t(AttackBomber)] = &opsAttackBomber;
    table[size_t(CloakedFighter)] = &opsCloakedFighter;
    table[size_t(HeavyCorvette)] = &opsHeavyCorvette;
    // Both defenders point to the same object, so comparing record addresses does not tell the two
    // types apart. The same holds for the fighters, the junk guns, the generic ships and the P3
    // ships.
    table[size_t(HeavyDefender)] = &opsDefender;
    table[size_t(LightDefender)] = &opsDefender;
    table[size_t(HeavyInterceptor)] = &opsFighter;
    table[size_t(LightInterceptor)] = &opsFighter;
    table[size_t(P1Fighter)] = &opsFighter;
    table[size_t(LightCorvette)] = &opsLightCorvette;
    table[size_t(MinelayerCorvette)] = &opsMinelayerCorvette;
    table[size_t(MultiGunCorvette)] = &opsMultiGunCorvette;
    table[size_t(TargetDrone)] = &opsTargetDrone;
    // CargoBarge and ResearchStation take the shared defaults, which include the generic attack
    // handlers. That differs from leaving them out, as opsNone sets no handler and has a data size
    // of 0.
    table[size_t(CargoBarge)] = &opsGeneric;
    table[size_t(ResearchStation)] = &opsGeneric;
    table[size_t(MiningBase)] = &opsMiningBase;
    table[size_t(Junk_LGun)] = &opsJunkGun;
    table[size_t(Junk_SGun)] = &opsJunkGun;
    table[size_t(RepairCorvette)] = &opsRepairCorvette;
    table[size_t(ResourceCollector)] = &opsResourceCollector;
    table[size_t(ResourceController)] = &opsResourceController;
    table[size_t(StandardFrigate)] = &opsStandardFrigate;
    table[size_t(IonCannonFrigate)] = &opsIonCannonFrigate;
    table[size_t(AdvanceSupportFrigate)] = &opsAdvanceSupportFrigate;
    table[size_t(DFGFrigate)] = &opsDFGFrigate;
    table[size_t(DDDFrigate)] = &opsDDDFrigate;
    table[size_t(Drone)] = &opsDrone;
    table[size_t(Carrier)] = &opsCarrier;
    table[size_t(MissileDestroyer)] = &opsMissileDestroyer;
    table[size_t(HeavyCruiser)] = &opsHeavyCruiser;
    table[size_t(StandardDestroyer)] = &opsStandardDestroyer;
    table[size_t(Mothership)] = &opsMothership;
    table[size_t(Probe)] = &opsProbe;
    table[size_t(ProximitySensor)] = &opsProximitySensor;
    table[size_t(ResearchShip)] = &opsResearchShip;
    table[size_t(GravWellGenerator)] = &opsGravWellGenerator;
    table[size_t(CloakGenerator)] = &opsCloakGenerator;
    table[size_t(DefenseFighter)] = &opsDefenseFighter;
    // The salvagers have separate records, so the type in each record matches its index here,
    // which a single shared record could not do.
    table[size_t(SalCapCorvette)] = &opsSalCapCorvette;
    table[size_t(JunkYardDawg)] = &opsJunkYardDawg;
    table[size_t(SensorArray)] = &opsSensorArray;
    table[size_t(P1IonArrayFrigate)] = &opsP1IonArrayFrigate;
    table[size_t(P1MissileCorvette)] = &opsP1MissileCorvette;
    table[size_t(P1Mothership)] = &opsP1Mothership;
    table[size_t(P1StandardCorvette)] = &opsP1StandardCorvette;
    table[size_t(P2AdvanceSwarmer)] = &opsP2AdvanceSwarmer;
    table[size_t(P2FuelPod)] = &opsP2FuelPod;
    table[size_t(P2Mothership)] = &opsP2Mothership;
    table[size_t(P2MultiBeamFrigate)] = &opsP2MultiBeamFrigate;
    table[size_t(P2Swarmer)] = &opsP2Swarmer;
    // All three P3 entries lead to the same static load handler, so that handler has to deal with
    // each of these types.
    table[size_t(P3Destroyer)] = &opsP3Ship;
    table[size_t(P3Frigate)] = &opsP3Ship;
    table[size_t(P3Megaship)] = &opsP3Ship;
    table[size_t(FloatingCity)] = &opsFloatingCity;
    return table;
}();
