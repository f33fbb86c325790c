// The ship-type operation table.  Types whose behaviour module does not
// exist yet share a header without operations and without per-ship data.
#include "shiptypes/shiptypeops.h"

#include "shiptypes/fighter.h"
#include "shiptypes/mothership.h"
#include "shiptypes/researchship.h"
#include "universe/univ.h"

static const ShipTypeOps shipTypeOpsNone = {-1, 0};
// The fighter types: their statics carry the flight-manoeuvre probabilities,
// and they attack as fighters.
static const ShipTypeOps shipTypeOpsFighter = {
    -1, 0, fighterStaticLoad, nullptr, nullptr, nullptr, fighterAttack, nullptr, fighterAttackInPlace,
};

// Types that keep a per-ship record before their behaviour exists.
static const ShipTypeOps shipTypeOpsMothership = {Mothership, int32_t(sizeof(MothershipData))};
static const ShipTypeOps shipTypeOpsResearchShip = {ResearchShip, int32_t(sizeof(ResearchShipData)),
                                                     researchShipStaticLoad};

const std::array<const ShipTypeOps*, SHIP_TYPE_OPS_COUNT> shipTypeOpsTable = [] {
    std::array<const ShipTypeOps*, SHIP_TYPE_OPS_COUNT> table{};
    table.fill(&shipTypeOpsNone);
    for (int32_t type : {AttackBomber, HeavyInterceptor, LightInterceptor, TargetDrone, P1Fighter, P2AdvanceSwarmer,
                         P2Swarmer}) {
        table[size_t(type)] = &shipTypeOpsFighter;
    }
    table[size_t(Mothership)] = &shipTypeOpsMothership;
    table[size_t(ResearchShip)] = &shipTypeOpsResearchShip;
    return table;
}();
