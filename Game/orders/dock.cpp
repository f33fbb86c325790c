// Docking: the dock order, host choice, service, dock-point bookkeeping and
// ships inside hosts.
#include "orders/dock.h"

#include <cmath>
#include <cstring>
#include <strings.h>

#include "audio/chatter.h"
#include "audio/soundevent.h"
#include "audio/speech.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/mem.h"
#include "core/tweakfiles.h"
#include "ingame/lm.h"
#include "net/alliance.h"
#include "orders/attack.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/dockproc.h"
#include "orders/dockresearch.h"
#include "orders/formation.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "render/shipanim.h"
#include "render/trail.h"
#include "script/sp.h"
#include "shiptypes/dddfrigate.h"
#include "shiptypes/researchship.h"
#include "shiptypes/salcap.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/attach.h"
#include "universe/bob.h"
#include "universe/coll.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univdraw.h"
#include "universe/univnew.h"

// Starting values of the docking settings that dockTweakTable lists by name. In the code below,
// dockHostScore reads the BUSY values and JUNKYARDHQ_MUSTBENEAR_TO_DOCK, dockReasonGet the
// SHIP_NEED percentages and dockShipStep the BACKTODESTINATION pair.
float LATCH_TOLERANCE = 25.0f;
float CONEORIGIN_MINFLYSPEED = -40.0f;
float CONEORIGIN_TOLERANCE = 50.0f;
float DRONE_CONEORIGIN_MINFLYSPEED = -40.0f;
float DRONE_CONEORIGIN_TOLERANCE = 25.0f;
float BACKOUT_MINFLYSPEED = -80.0f;
float BACKOUT_TOLERANCE = 50.0f;
float FLYOUTCONE_MINFLYSPEED = -120.0f;
float FLYOUTCONE_TOLERANCE = 65.0f;
float CONEINSIDE_MINFLYSPEED = -80.0f;
float CONEINSIDE_TOLERANCE = 50.0f;
float BACKTODESTINATION_MINFLYSPEED = -40.0f;
float BACKTODESTINATION_TOLERANCE = 50.0f;
float BUSY_ADD_TO_DISTANCE = 2000.0f;
float BUSY_ADD_TO_DISTANCE_DEPOSITRU = 5000.0f;
float R1RESCONTROLLER_FIGHTERLATCHDIST = 0.0f;
float R1RESCONTROLLER_CORVETTELATCHDIST = 0.0f;
float R1RESCONTROLLER_RESOURCERLATCHDIST = 0.0f;
float R1RESCONTROLLER_LATCHMINTIME = 1.0f;
float R2RESCONTROLLER_FIGHTERLATCHDIST = 0.0f;
float R2RESCONTROLLER_CORVETTELATCHDIST = 0.0f;
float R2RESCONTROLLER_RESOURCERLATCHDIST = 0.0f;
float R2RESCONTROLLER_LATCHMINTIME = 1.0f;
float R1ASF_FIGHTERLATCHDIST = 0.0f;
float R1ASF_CORVETTELATCHDIST = 0.0f;
float R1ASF_LATCHMINTIME = 1.0f;
float R2ASF_FIGHTERLATCHDIST = 0.0f;
float R2ASF_CORVETTELATCHDIST = 0.0f;
float R2ASF_LATCHMINTIME = 1.0f;
float R1REPCORV_FIGHTERLATCHDIST = 150.0f;
float R1REPCORV_CORVETTELATCHDIST = 300.0f;
float R1REPCORV_LATCHMINTIME = 3.0f;
float R2REPCORV_FIGHTERLATCHDIST = 150.0f;
float R2REPCORV_CORVETTELATCHDIST = 300.0f;
float R2REPCORV_LATCHMINTIME = 3.0f;
float R1CARRIER_LATCHMINTIME = 1.0f;
float R1CARRIER_REFUELREPAIRMINTIME = 1.0f;
float R2CARRIER_LATCHMINTIME = 1.0f;
float R2CARRIER_REFUELREPAIRMINTIME = 1.0f;
float R1MOTHERSHIP_LATCHMINTIME = 1.0f;
float R1MOTHERSHIP_REFUELREPAIRMINTIME = 1.0f;
float R2MOTHERSHIP_REFUELREPAIRMINTIME = 1.0f;
float R1RESCOL_FIGHTERLATCHDIST = 150.0f;
float R1RESCOL_LATCHDIST = 300.0f;
float R1RESCOL_LATCHMINTIME = 3.0f;
float R2RESCOL_FIGHTERLATCHDIST = 150.0f;
float R2RESCOL_LATCHDIST = 300.0f;
float R2RESCOL_LATCHMINTIME = 3.0f;
float JUNKYARDHQ_LATCHDIST = 300.0f;
float JUNKYARDHQ_LATCHMINTIME = 3.0f;
float JUNKYARDHQ_MUSTBENEAR_TO_DOCK = 12000.0f;
float DRONE_LAUNCH_VELOCITY = 300.0f;
float CARRIERMOTHERDOCK_DELAY_FLYINSIDE = 10.0f;
float CARRIERMOTHERDOCK_DELAY_FLYINSIDE_CORVETTE = 15.0f;
float SHIP_NEED_REFUEL_PERCENT = 0.7f;
float SHIP_NEED_REPAIR_PERCENT = 0.7f;

// The reader in a row decides what the variable holds after loading. The latch distances of the
// RESCONTROLLER, ASF and REPCORV groups use tweakReadRealSquared, those of RESCOL and JUNKYARDHQ
// use tweakReadReal, so a row's reader must fit the way its value is compared. The row of nulls
// closes the table and has to stay last.
const TweakEntry dockTweakTable[] = {
    TWEAK_ROW(LATCH_TOLERANCE, tweakReadReal),
    TWEAK_ROW(CONEORIGIN_MINFLYSPEED, tweakReadReal),
    TWEAK_ROW(CONEORIGIN_TOLERANCE, tweakReadReal),
    TWEAK_ROW(DRONE_CONEORIGIN_MINFLYSPEED, tweakReadReal),
    TWEAK_ROW(DRONE_CONEORIGIN_TOLERANCE, tweakReadReal),
    TWEAK_ROW(BACKOUT_MINFLYSPEED, tweakReadReal),
    TWEAK_ROW(BACKOUT_TOLERANCE, tweakReadReal),
    TWEAK_ROW(FLYOUTCONE_MINFLYSPEED, tweakReadReal),
    TWEAK_ROW(FLYOUTCONE_TOLERANCE, tweakReadReal),
    TWEAK_ROW(CONEINSIDE_MINFLYSPEED, tweakReadReal),
    TWEAK_ROW(CONEINSIDE_TOLERANCE, tweakReadReal),
    TWEAK_ROW(BACKTODESTINATION_MINFLYSPEED, tweakReadReal),
    TWEAK_ROW(BACKTODESTINATION_TOLERANCE, tweakReadReal),
    TWEAK_ROW(BUSY_ADD_TO_DISTANCE, tweakReadReal),
    TWEAK_ROW(BUSY_ADD_TO_DISTANCE_DEPOSITRU, tweakReadReal),
    TWEAK_ROW(R1RESCONTROLLER_FIGHTERLATCHDIST, tweakReadRealSquared),
    TWEAK_ROW(R1RESCONTROLLER_CORVETTELATCHDIST, tweakReadRealSquared),
    TWEAK_ROW(R1RESCONTROLLER_RESOURCERLATCHDIST, tweakReadRealSquared),
    TWEAK_ROW(R1RESCONTROLLER_LATCHMINTIME, tweakReadReal),
    TWEAK_ROW(R2RESCONTROLLER_FIGHTERLATCHDIST, tweakReadRealSquared),
    TWEAK_ROW(R2RESCONTROLLER_CORVETTELATCHDIST, tweakReadRealSquared),
    TWEAK_ROW(R2RESCONTROLLER_RESOURCERLATCHDIST, tweakReadRealSquared),
    TWEAK_ROW(R2RESCONTROLLER_LATCHMINTIME, tweakReadReal),
    TWEAK_ROW(R1ASF_FIGHTERLATCHDIST, tweakReadRealSquared),
    TWEAK_ROW(R1ASF_CORVETTELATCHDIST, tweakReadRealSquared),
    TWEAK_ROW(R1ASF_LATCHMINTIME, tweakReadReal),
    TWEAK_ROW(R2ASF_FIGHTERLATCHDIST, tweakReadRealSquared),
    TWEAK_ROW(R2ASF_CORVETTELATCHDIST, tweakReadRealSquared),
    TWEAK_ROW(R2ASF_LATCHMINTIME, tweakReadReal),
    TWEAK_ROW(R1REPCORV_FIGHTERLATCHDIST, tweakReadRealSquared),
    TWEAK_ROW(R1REPCORV_CORVETTELATCHDIST, tweakReadRealSquared),
    TWEAK_ROW(R1REPCORV_LATCHMINTIME, tweakReadReal),
    TWEAK_ROW(R2REPCORV_FIGHTERLATCHDIST, tweakReadRealSquared),
    TWEAK_ROW(R2REPCORV_CORVETTELATCHDIST, tweakReadRealSquared),
    TWEAK_ROW(R2REPCORV_LATCHMINTIME, tweakReadReal),
    TWEAK_ROW(R1CARRIER_LATCHMINTIME, tweakReadReal),
    TWEAK_ROW(R1CARRIER_REFUELREPAIRMINTIME, tweakReadReal),
    TWEAK_ROW(R2CARRIER_LATCHMINTIME, tweakReadReal),
    TWEAK_ROW(R2CARRIER_REFUELREPAIRMINTIME, tweakReadReal),
    TWEAK_ROW(R1MOTHERSHIP_LATCHMINTIME, tweakReadReal),
    TWEAK_ROW(R1MOTHERSHIP_REFUELREPAIRMINTIME, tweakReadReal),
    TWEAK_ROW(R2MOTHERSHIP_REFUELREPAIRMINTIME, tweakReadReal),
    TWEAK_ROW(R1RESCOL_FIGHTERLATCHDIST, tweakReadReal),
    TWEAK_ROW(R1RESCOL_LATCHDIST, tweakReadReal),
    TWEAK_ROW(R1RESCOL_LATCHMINTIME, tweakReadReal),
    TWEAK_ROW(R2RESCOL_FIGHTERLATCHDIST, tweakReadReal),
    TWEAK_ROW(R2RESCOL_LATCHDIST, tweakReadReal),
    TWEAK_ROW(R2RESCOL_LATCHMINTIME, tweakReadReal),
    TWEAK_ROW(JUNKYARDHQ_LATCHDIST, tweakReadReal),
    TWEAK_ROW(JUNKYARDHQ_LATCHMINTIME, tweakReadReal),
    TWEAK_ROW(JUNKYARDHQ_MUSTBENEAR_TO_DOCK, tweakReadReal),
    TWEAK_ROW(DRONE_LAUNCH_VELOCITY, tweakReadReal),
    TWEAK_ROW(CARRIERMOTHERDOCK_DELAY_FLYINSIDE, tweakReadReal),
    TWEAK_ROW(CARRIERMOTHERDOCK_DELAY_FLYINSIDE_CORVETTE, tweakReadReal),
    TWEAK_ROW(SHIP_NEED_REFUEL_PERCENT, tweakReadReal),
    TWEAK_ROW(SHIP_NEED_REPAIR_PERCENT, tweakReadReal),
    {nullptr, nullptr, nullptr, 0},
};

// Object flags of a host that takes no docking ships.
constexpr uint32_t DOCK_HOST_REFUSED_FLAGS = SOF_Dead | SOF_Disabled | SOF_Salvaged | SOF_Hyperspace;
// Scores beyond the search's start never win.
constexpr float DOCK_SCORE_NEVER = 1e21f;
// A search takes a score only when it is below this one. DOCK_SCORE_NEVER is ten times larger, so
// adding it once rules a host out, while normal distances and busy penalties stay far below the
// limit.
constexpr float DOCK_SCORE_START = 1e20f;
// Navigation flags of the approach and of the flight back to the arrival point.
constexpr uint32_t DOCK_APPROACH_NAV = 58;
constexpr uint32_t DOCK_BACK_NAV = 50;
// Sound of resources unloaded.
constexpr uint32_t DOCK_SOUND_UNLOAD = 0x803;

static const ShipStatics* staticsOf(const Ship* ship)
{
    return univShipStaticsOf(ship);
}

// The result is null for a host without dock bookkeeping, so users of it test for that before they
// touch the counts.
static DockStatus* dockStatusOf(const Ship* host)
{
    return static_cast<DockStatus*>(host->dockStatus);
}

// ---- host choice ------------------------------------------------------------

int32_t dockShipKindIndex(const ShipStatics* statics)
{
    // The result is the index into receives[] in dockHostAccepts: 0 fighters, 1 corvettes, 2
    // resource collectors, 3 the rest. Both orders must change together. A proximity sensor goes
    // where fighters go, whatever its class.
    if (statics->shipclass == CLASS_Fighter || statics->shiptype == ProximitySensor) {
        return 0;
    }
    if (statics->shipclass == CLASS_Corvette) {
        return 1;
    }
    return statics->shiptype == ResourceCollector ? 2 : 3;
}

// A ship that only a mothership takes for retirement.
static bool dockNeedsMothership(const Ship* ship)
{
    const ShipStatics* statics = staticsOf(ship);
    // Salvage data settles the matter alone: when it is present, the type and class tests below
    // are not reached.
    if (statics->salvageStaticInfo != nullptr) {
        return statics->salvageStaticInfo->willFitCarrier == 0;
    }
    if (ship->shipType == ResourceController) {
        return true;
    }
    const int32_t c = statics->shipclass;
    // Both the capital flag and one of the four classes are needed. A capital ship of another
    // class may retire at any host that takes retiring ships.
    return statics->isCapitalShip &&
           (c == CLASS_Mothership || c == CLASS_HeavyCruiser || c == CLASS_Carrier || c == CLASS_Destroyer);
}

// Tests run from the host's state through alliance to the kind of ship, and the first failure
// answers 0. Both the search in dockHostNearestFind and the filter in dockHostCheck rest on this
// answer, so a rule added here applies to found and given hosts alike.
int32_t dockHostAccepts(const Ship* ship, const Ship* host, uint32_t dockFlags)
{
    const ShipStatics* hs = staticsOf(host);
    if (!hs->canReceiveSomething || (host->flags & DOCK_HOST_REFUSED_FLAGS) != 0) {
        return 0;
    }
    if (!allianceShipIsFriendly(ship, host->owner) && (host->flags2 & SHIP2_AnyoneMayDock) == 0) {
        return 0;
    }
    // Retirement has its own rule and skips the receives[] test, so a host can take a ship for
    // retirement that it would not service. A host of the ship's own type is refused here too.
    if (dockFlags & DOCK_TO_RETIRE) {
        return hs->canReceiveShipsForRetire && host->shipType != ship->shipType &&
                       (!dockNeedsMothership(ship) || host->shipType == Mothership)
                   ? 1
                   : 0;
    }
    // The pod is decided by ship type here, before the receives[] table; for an order without
    // DOCK_TO_RETIRE its canReceive fields for the four kinds are not consulted.
    if (host->shipType == P2FuelPod) {
        return ship->shipType == P2AdvanceSwarmer || ship->shipType == P2Swarmer ? 1 : 0;
    }
    const uint8_t receives[4] = {hs->canReceiveFighters, hs->canReceiveCorvettes, hs->canReceiveResourceCollectors,
                                 hs->canReceiveOtherNonCapitalShips};
    return receives[dockShipKindIndex(staticsOf(ship))] && host->shipType != ship->shipType ? 1 : 0;
}

// Whether the host offers a service the dock flags ask for.
static bool dockHostServes(const ShipStatics* hs, uint32_t dockFlags)
{
    // The services are alternatives and one match is enough. DOCK_FOR_FUEL | DOCK_FOR_REPAIR is
    // met by a host that just pumps fuel, while the DOCK_FOR_FUEL_AND_REPAIR clause wants both
    // rates above zero. Flags that ask for no service match no host.
    return ((dockFlags & DOCK_TO_DELIVER) && hs->canReceiveResources) ||
           ((dockFlags & DOCK_FOR_FUEL) && hs->canReceiveShips && hs->pumpFuelRate > 0.0f) ||
           ((dockFlags & DOCK_FOR_REPAIR) && hs->canReceiveShips && hs->repairOtherShipRate > 0.0f) ||
           ((dockFlags & DOCK_FOR_FUEL_AND_REPAIR) && hs->canReceiveShips && hs->pumpFuelRate > 0.0f &&
            hs->repairOtherShipRate > 0.0f) ||
           ((dockFlags & DOCK_PERMANENTLY) && hs->canReceiveShipsPermanently) ||
           ((dockFlags & DOCK_TO_RETIRE) && hs->canReceiveShipsForRetire);
}

// Distance plus the busy penalty and the never-chosen marks.
static float dockHostScore(const Ship* ship, const Ship* host, uint32_t dockFlags)
{
    const ShipStatics* hs = staticsOf(host);
    float score = float(mathFastSqrt(double(vecDistanceSquared(ship->position, host->position))));
    const bool delivering = (dockFlags & DOCK_TO_DELIVER) != 0;
    const int32_t capacity = delivering ? hs->canHandleNumShipsDepositingRU : hs->canHandleNumShipsDocking;
    const float penalty = delivering ? BUSY_ADD_TO_DISTANCE_DEPOSITRU : BUSY_ADD_TO_DISTANCE;
    // A host without dock status counts as idle and gets no penalty.
    const int32_t busy = dockStatusOf(host) != nullptr ? dockStatusOf(host)->busyCount : 0;
    // The penalty starts when the host is full and grows with each further ship. With a capacity
    // of 2 and the default 2000, a busy count of 1 adds nothing, 2 adds 2000 and 3 adds 4000. A
    // capacity of zero or less switches the penalty off.
    if (capacity > 0 && busy >= capacity) {
        score += float(busy + 1 - capacity) * penalty;
    }
    // The limit is tested on the score with the busy penalty already in it. A full JunkYardHQ
    // 11000 away scores 13000 with the default penalty of 2000, which is above 12000 and rules it
    // out.
    if (host->shipType == JunkYardHQ && score > JUNKYARDHQ_MUSTBENEAR_TO_DOCK) {
        score += DOCK_SCORE_NEVER;
    }
    // This keeps collectors out of the search alone; dockHostAccepts does not refuse them, so one
    // may still be named as the given host.
    if (host->shipType == ResourceCollector) {
        score += DOCK_SCORE_NEVER;
    }
    return score;
}

// Walks universe.ships and keeps the lowest score; on a tie the earlier ship in the list stays.
// Returns null when no host qualifies. The searching ship cannot pick itself, because
// dockHostAccepts refuses a host of the ship's own type.
Ship* dockHostNearestFind(Ship* ship, uint32_t dockFlags)
{
    // The partner search has the last word here: if it finds none, there is no fallback to the
    // scored search.
    if (ship->shipType == ResearchShip && (dockFlags & DOCK_WITH_RESEARCH_PARTNER) != 0) {
        return dockResearchPartnerFind(ship);
    }
    Ship* best = nullptr;
    float bestScore = DOCK_SCORE_START;
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        Ship* host = static_cast<Ship*>(node->object);
        // A host that is itself under a dock order is passed over, so ships do not chase a host
        // that is flying off to dock. dockShips applies the same rule to a given host.
        if ((host->flags & SOF_Salvaged) != 0 || (host->order != nullptr && host->order->type == ORDER_DOCK) ||
            !dockHostServes(staticsOf(host), dockFlags) || !dockHostAccepts(ship, host, dockFlags)) {
            continue;
        }
        const float score = dockHostScore(ship, host, dockFlags);
        if (score < bestScore) {
            bestScore = score;
            best = host;
        }
    }
    return best;
}

void dockHostCheck(SelectionList* ships, const Ship* host, uint32_t dockFlags)
{
    for (int32_t i = 0; i < ships->numShips;) {
        if (dockHostAccepts(ships->ship[i], host, dockFlags)) {
            i++;
        } else {
            // The last ship fills the gap and i stays, so the moved ship is tested next. From A,
            // B, C with A refused, the list becomes C, B and C is tested. The order of the ships
            // is therefore not kept.
            ships->ship[i] = ships->ship[--ships->numShips];
        }
    }
}

int32_t dockAllSameHost(const SelectionList* ships)
{
    // Comparing with the first ship is enough. An empty list or a single ship gives 1, and ships
    // that all lack a host count as having the same one.
    for (int32_t i = 1; i < ships->numShips; i++) {
        if (ships->ship[i]->dockHost != ships->ship[0]->dockHost) {
            return 0;
        }
    }
    return 1;
}

uint32_t dockReasonGet(const SelectionList* ships)
{
    // One collector in the list settles the answer, whatever the health and fuel of the others.
    if (selListCountType(ships, ResourceCollector) > 0) {
        return DOCK_FOR_FUEL | DOCK_FOR_REPAIR;
    }
    // Health and fuel are averaged as fractions of each ship's maximum, so large and small ships
    // weigh the same. Two ships at 0.9 and 0.4 fuel average 0.65, below the default 0.7, and the
    // group asks for fuel though one ship is nearly full.
    float health = 0.0f;
    float fuel = 0.0f;
    int32_t counted = 0;
    int32_t fuelled = 0;
    for (int32_t i = 0; i < ships->numShips; i++) {
        const Ship* ship = ships->ship[i];
        const ShipStatics* statics = staticsOf(ship);
        if (statics->isCapitalShip) {
            continue;
        }
        health += ship->health / statics->maxhealth;
        counted++;
        // A ship without a fuel tank is left out of the fuel average, which also avoids dividing
        // by zero; its health still counts.
        if (statics->maxfuel != 0.0f) {
            fuel += ship->fuel / statics->maxfuel;
            fuelled++;
        }
    }
    // Reached with an empty list or capital ships alone. Returning here keeps the health average
    // from dividing by zero.
    if (counted == 0) {
        return DOCK_FOR_FUEL_AND_REPAIR;
    }
    const bool needFuel = fuelled > 0 && fuel / float(fuelled) < SHIP_NEED_REFUEL_PERCENT;
    const bool needRepair = health / float(counted) < SHIP_NEED_REPAIR_PERCENT;
    if (needFuel && needRepair) {
        return DOCK_FOR_FUEL_AND_REPAIR;
    }
    if (needRepair) {
        return DOCK_FOR_REPAIR;
    }
    // When neither average is low, either service will do, so the order can still find a host that
    // offers just one of them.
    return needFuel ? DOCK_FOR_FUEL : DOCK_FOR_FUEL | DOCK_FOR_REPAIR;
}

int32_t dockShipIsNotResearch(Ship* ship)
{
    return ship->shipType != ResearchShip ? 1 : 0;
}

// ---- entering the order -----------------------------------------------------

void dockShipTargetSet(Ship* ship, Ship* host, uint32_t dockFlags)
{
    if (dockFlags & DOCK_STAY_DOCKED) {
        ship->flags2 |= SHIP2_StayDocked;
    }
    // Any earlier docking must have been ended before this point. dockBusyAdd overwrites
    // dockBusyHost without lowering the old host's count, and dockData is set to null below
    // without being released.
    ship->dockHost = host;
    if (host != nullptr) {
        dockBusyAdd(ship, host);
    } else {
        ship->dockBusyHost = nullptr;
    }
    // -1 marks that no dock point is reserved; dockShipStop and dockShipLaunchEnd release a point
    // only for an index of 0 or more.
    ship->dockPointIndex = -1;
    ship->dockData = nullptr;
    ship->dockPoint = nullptr;
    ship->dockPhase = DOCK_PHASE_APPROACH;
}

// Every ship of the order gets its host: the given one, or the nearest.
static void dockHostsSet(GroupOrder* order, uint32_t dockFlags, Ship* host)
{
    SelectionList* ships = order->ships;
    for (int32_t i = 0; i < ships->numShips; i++) {
        Ship* ship = ships->ship[i];
        dockShipTargetSet(ship, (dockFlags & DOCK_WITH_GIVEN_HOST) ? host : dockHostNearestFind(ship, dockFlags),
                          dockFlags);
    }
    // Computed after the loop because it compares the hosts just assigned.
    order->allSameHost = uint8_t(dockAllSameHost(ships));
}

static void dockOrderFieldsSet(GroupOrder* order, uint32_t dockFlags, uint8_t resumeCollect)
{
    // The resource target and search fields are left alone, so dockShips copies them into a new
    // order itself, and dockOrderFromCollect keeps those already in its order.
    cmdOrderTypeSet(order, ORDER_DOCK);
    order->resumeCollect = resumeCollect;
    order->dockSpare = 0;
    order->groupArrived = 0;
    order->noGuardOrder = 0;
    order->dockFlags = dockFlags;
}

// Narrows the caller's list in place to the ships that may dock, then turns their existing order
// into a dock order or builds a new one. Returns how many ships the order holds, or 0 when none
// was given. The flights themselves happen later, in dockOrderStep.
int32_t dockShips(LinkedList* orders, SelectionList* ships, uint32_t dockFlags, Ship* host)
{
    CALL_TRACE();
    // Capital ships may dock for retirement, so they are dropped just in the other branch. A
    // DDDFrigate has its drones called back before it is given up.
    if (dockFlags & DOCK_TO_RETIRE) {
        selListDropResearchShips(ships);
        for (int32_t i = 0; i < ships->numShips; i++) {
            if (ships->ship[i]->shipType == DDDFrigate) {
                dddFrigateDronesRecallIfOut(ships->ship[i]);
            }
        }
    } else {
        selListDropCapital(ships);
    }
    salCapOrderChanged(ships, ORDER_DOCK, host, nullptr);
    // A ship of a research station leaves it before it docks anew.
    for (int32_t i = 0; i < ships->numShips; i++) {
        if (ships->ship[i]->shipType == ResearchShip && (ships->ship[i]->flags & SOF_Grouped) != 0) {
            researchShipUnlink(ships->ship[i]);
        }
    }
    const bool givenHost = (dockFlags & DOCK_WITH_GIVEN_HOST) != 0;
    // Tested after the filters above, since they can empty the list. A given host that is itself
    // docking is refused as a whole.
    if ((host != nullptr && host->order != nullptr && host->order->type == ORDER_DOCK && givenHost) ||
        ships->numShips == 0) {
        return 0;
    }
    for (int32_t i = 0; i < ships->numShips; i++) {
        // A leftover abort mark would make dockServiceStep report the new service as complete on
        // its first call. Ships that are docking with one of these ships are sent off, because
        // their host is about to leave.
        ships->ship[i]->dockAbortService = 0;
        cmdDockersOfShipAbort(ships->ship[i]);
    }
    if (givenHost) {
        // Without a host no ship gets an order, and none is counted.
        if (host == nullptr) {
            return 0;
        }
        dockHostCheck(ships, host, dockFlags);
        if (ships->numShips == 0) {
            return 0;
        }
    }
    tacticsMoveAwayRecord(orders, ships);
    uint8_t resumeCollect = 0;
    UnivObject* resourceTarget = nullptr;
    float searchRadius = 0.0f;
    Vector3 searchSpot = {0.0f, 0.0f, 0.0f};
    // An order found for these ships is reused in place, unless it is a collect order, which is
    // replaced so that its search data can be carried over.
    if (GroupOrder* existing = cmdOrderFindByShips(orders, ships)) {
        if (existing->flags & ORDERFLAG_PROTECT) {
            cmdProtectEnd(existing);
        }
        cmdPassiveAttackEnd(existing);
        if (existing->type != ORDER_COLLECT) {
            // The cleanup runs while the order still has its old type; dockOrderFieldsSet
            // overwrites the type right after. Swapping the two would clean up the order as a dock
            // order.
            cmdOrderDataCleanup(existing);
            dockOrderFieldsSet(existing, dockFlags, 0);
            dockHostsSet(existing, dockFlags, host);
            cmdShipsMoveStateReset(existing->ships, 1);
            cmdShipsOrderSet(existing, 1);
            return existing->ships->numShips;
        }
        // Copied out before cmdRemoveShipsFromOrders takes the ships from the collect order. The
        // new dock order carries the target and search area, and resumeCollect makes dockOrderStep
        // keep its ships in the order when they finish.
        resumeCollect = 1;
        resourceTarget = existing->resourceTarget;
        searchRadius = existing->searchRadius;
        searchSpot = existing->searchSpot;
    }
    cmdRemoveShipsFromOrders(orders, ships);
    GroupOrder* order = cmdOrderNew(orders, ships, ORDER_DOCK, 0);
    dockOrderFieldsSet(order, dockFlags, resumeCollect);
    cmdOrderResourceTargetSet(order, resourceTarget);
    order->searchRadius = searchRadius;
    order->searchSpot = searchSpot;
    cmdShipsMoveStateReset(order->ships, 1);
    cmdShipsOrderSet(order, 1);
    dockHostsSet(order, dockFlags, host);
    return order->ships->numShips;
}

void dockOrderFromCollect(GroupOrder* order, Ship* ship, Ship* host, uint8_t resumeCollect, uint32_t dockFlags)
{
    // Converts the collect order in place, so its resource target and search area survive without
    // copying. Clearing the flags ends any formation, protect or passive attack state recorded
    // there. Just this one ship gets a new host.
    dockOrderFieldsSet(order, dockFlags, resumeCollect);
    order->flags = 0;
    dockShipTargetSet(ship, host, dockFlags);
    order->allSameHost = uint8_t(dockAllSameHost(order->ships));
    cmdShipMoveStateReset(ship, 1);
}

// ---- stepping ---------------------------------------------------------------

int32_t dockInHostRange(const Ship* ship, const Ship* host)
{
    const float distanceSquared = vecDistanceSquared(host->position, ship->position);
    // A squared distance is compared with dockShipRange as it is stored, with no root taken: a
    // stored 1000000 means 1000 units. A ship exactly at the range is still outside.
    return distanceSquared < staticsOf(host)->dockShipRange ? 1 : 0;
}

static bool dockCollectorAtBigHost(const Ship* ship, const Ship* host)
{
    // Such a collector does not fly back to its arrival point in dockShipStep, and
    // dockShipFinishedNext lets it rejoin the host instead of forming a guard.
    return ship->shipType == ResourceCollector && (host->shipType == Mothership || host->shipType == Carrier);
}

// Advances one ship through approach, procedure, flight back and done. Phases fall through where
// possible: a ship that arrives starts its procedure in the same call. The result tells
// dockOrderStep whether to wait, retire the ship or release it from the order.
int32_t dockShipStep(GroupOrder* order, Ship* ship, Ship* host)
{
    if (host == nullptr) {
        aitrackHaltMotion(ship);
        return DOCK_STEP_FINISHED;
    }
    if (ship->dockPhase == DOCK_PHASE_APPROACH) {
        // The order of the tests matters: the navigation call steers the ship, and it is made just
        // when none of the cheaper conditions already counts as arrival.
        const bool arrived = (order->dockFlags & DOCK_INSTANTLY) != 0 || order->groupArrived != 0 ||
                             dockInHostRange(ship, host) != 0 ||
                             (aishipNavigateToPoint(ship, &host->position, DOCK_APPROACH_NAV, 0.0f, &host->velocity) &
                              AISHIP_ARRIVED) != 0;
        if (!arrived) {
            ship->passiveCheck = 0;
            return DOCK_STEP_DOCKING;
        }
        // The host's procedure keeps its progress in dockState, so the state must be back at 0
        // before the first run.
        ship->dockState = 0;
        ship->dockPhase = DOCK_PHASE_PROCEDURE;
        // Stored relative to the host, so the return point moves along with it. A ship that
        // arrives 500 units to one side returns to 500 units on that side, wherever the host has
        // gone meanwhile.
        ship->dockArrivalOffset = vecSub(ship->position, host->position);
    }
    if (ship->dockPhase == DOCK_PHASE_PROCEDURE) {
        const int32_t result = dockProcedureRun(order, ship, host);
        ship->passiveCheck = 0;
        if (result == DOCK_PROC_DOCKING) {
            return DOCK_STEP_DOCKING;
        }
        // The busy count is lowered as soon as the procedure ends, before the flight back, so
        // other ships scoring this host see the free place early. dockHost stays set because the
        // flight back and the follow-up still need it.
        ship->dockHostRef = nullptr;
        dockBusyRelease(ship);
        // A ship kept inside or already relaunched has no arrival point to return to, so the back
        // phase is skipped.
        if (result == DOCK_PROC_INSIDE || result == DOCK_PROC_RELAUNCHED) {
            ship->dockPhase = DOCK_PHASE_DONE;
            return result == DOCK_PROC_INSIDE ? DOCK_STEP_INSIDE : DOCK_STEP_RELAUNCHED;
        }
        // The phase is left as it is, because dockOrderStep frees the ship on this result.
        if (order->dockFlags & DOCK_TO_RETIRE) {
            return DOCK_STEP_RETIRED;
        }
        ship->dockPhase = DOCK_PHASE_BACK;
        return DOCK_STEP_DOCKING;
    }
    if (ship->dockPhase == DOCK_PHASE_BACK) {
        // A ship that resumes collecting has work elsewhere, so the flight back is skipped and the
        // ship is finished at once.
        if (order->resumeCollect == 0 && !dockCollectorAtBigHost(ship, host)) {
            const Vector3 back = vecAdd(host->position, ship->dockArrivalOffset);
            // The cube test comes first, so a ship already close enough is not steered again. The
            // minimum speed is handed on with its sign.
            if (!aitrackWithinCubeOfPoint(ship, &back, BACKTODESTINATION_TOLERANCE) &&
                (aishipNavigateToPoint(ship, &back, DOCK_BACK_NAV, BACKTODESTINATION_MINFLYSPEED, &host->velocity) &
                 AISHIP_ARRIVED) == 0) {
                return DOCK_STEP_FLYING_BACK;
            }
        }
        ship->dockPhase = DOCK_PHASE_DONE;
    }
    return DOCK_STEP_FINISHED;
}

// The ship leaves the dock order's list and its order.
static void dockShipLeavesOrder(GroupOrder* order, Ship* ship)
{
    // In a formation, formationShipRemove takes the ship off the list in place of selListRemove.
    // The rest is recomputed just while ships remain, as an empty formation has nothing to lay
    // out.
    if (order->flags & ORDERFLAG_FORMATION) {
        formationShipRemove(order, ship);
        ship->formationOrder = nullptr;
        if (order->ships->numShips > 0) {
            formationRecompute(order);
        }
    } else {
        selListRemove(order->ships, ship);
    }
    if (order->flags & ORDERFLAG_PASSIVEATTACK) {
        cmdShipAttackStateClear(ship);
        cmdWingmanLinksClear(ship, order);
    }
    ship->order = nullptr;
}

// A retired ship pays the host's owner back and leaves the game: out of the
// universe first, its departure told to every module, then freed.
static void dockShipRetire(GroupOrder* order, Ship* ship, Ship* host)
{
    // Must come first: it gives back the busy count, dock point and attachment, which the host
    // would otherwise keep for a ship that no longer exists.
    dockShipStop(ship);
    order->resumeCollect = 0;
    selListRemove(order->ships, ship);
    ship->order = nullptr;
    const ShipStatics* statics = staticsOf(ship);
    if (host->owner != nullptr) {
        // Rounded to the nearest whole unit, halves away from zero: a cost of 355 at a ratio of
        // 0.5 gives 177.5 and pays 178. The sum goes to the owner of the host, who need not own
        // the ship.
        const auto refund = int32_t(std::lround(float(statics->buildCost) * TW_RETIRE_MONEYBACK_RATIO));
        host->owner->resourceUnits += refund;
        GameStatsPlayer& stats = universe.stats[host->owner->index];
        stats.totalGained += refund;
        stats.ruGenerated += refund;
    }
    ship->deathCause = 1001;
    if (statics->isCapitalShip && ship->owner == universe.curPlayer) {
        speechEventRequest(ship, SPEECH_ShipRetired, ship->shipType, 0, ship->owner->index, 0, 0.0f, 0);
    }
    // shipsNode.list tells where the ship is. One held inside a host is on that host's list and
    // not in universe.ships, so the detach is skipped.
    if (ship->shipsNode.list == &universe.ships) {
        univDetachDeadShip(ship);
    }
    // The ship pointer is dead after this, so dockOrderStep goes straight on to the next entry
    // without touching it.
    univFreeShip(ship);
}

// A ship that finished next to its host: it joins the formation guarding
// the host, or goes back to its host's side, or guards it.
static void dockShipFinishedNext(LinkedList* orders, GroupOrder* order, Ship* ship, Ship* host)
{
    // The first ship to finish sets up the guard, and later ones find it here and join, so one
    // host ends up with one formation and not one per ship.
    if (GroupOrder* guard = dockGuardOrderOfShip(host)) {
        cmdFormationShipJoin(ship, guard);
        return;
    }
    // From now on dockOrderStep treats ships of this order that are still flying back as finished,
    // so they break off and join the guard directly.
    order->noGuardOrder = 1;
    if (dockCollectorAtBigHost(ship, host)) {
        cmdLaunchedShipRejoin(orders, ship, host);
        return;
    }
    // Both one-ship lists belong to this function and are released at its end.
    SelectionList* one = selListOfOne(ship);
    SelectionList* charge = selListOfOne(host);
    // The formation is made before the protect order because dockGuardOrderOfShip recognises a
    // guard by both flags. Without the formation, the next ship to finish would not find this one.
    formationShips(orders, one, (order->flags & ORDERFLAG_FORMATION) ? order->formationType : 0);
    if (GroupOrder* guard = cmdProtectShips(orders, one, charge)) {
        guard->protectState |= 0x1;
    }
    memRelease(charge);
    memRelease(one);
}

// Steps each ship once and returns 1 when none is still docking, flying back or newly given a
// host. Ships leave the list while the loop runs, so i advances just past those that stay; the
// entry after a removed ship must not be skipped.
int32_t dockOrderStep(GroupOrder* order)
{
    LinkedList* orders = &universe.orders;
    bool held = false;
    for (int32_t i = 0; i < order->ships->numShips;) {
        Ship* ship = order->ships->ship[i];
        // Kept in a local because dockShipStop clears ship->dockHost, while the follow-up calls
        // below still need the host.
        Ship* host = ship->dockHost;
        if (host == nullptr) {
            // A ship without a host looks for one again on each step, but just for orders that ask
            // for a service. If none is found, the ship does not hold the order open. A ship that
            // finds one starts its approach on the next step.
            if ((order->dockFlags & DOCK_SERVICE_FLAGS) != 0) {
                if (Ship* found = dockHostNearestFind(ship, order->dockFlags)) {
                    dockShipTargetSet(ship, found, order->dockFlags);
                    cmdShipMoveStateReset(ship, 1);
                    held = true;
                }
            }
            i++;
            continue;
        }
        int32_t result = dockShipStep(order, ship, host);
        if (result == DOCK_STEP_FLYING_BACK && order->noGuardOrder != 0) {
            result = DOCK_STEP_FINISHED;
        }
        if (result == DOCK_STEP_DOCKING || result == DOCK_STEP_FLYING_BACK) {
            held = true;
            i++;
            continue;
        }
        if (result == DOCK_STEP_RETIRED) {
            dockShipRetire(order, ship, host);
            continue;
        }
        dockShipStop(ship);
        // The ship stays in the order for collecting and is no longer counted as held. Its host is
        // now null, so a later step takes the branch at the top of the loop.
        if (order->resumeCollect != 0) {
            i++;
            continue;
        }
        dockShipLeavesOrder(order, ship);
        // DOCK_STEP_INSIDE matches neither branch: a ship kept inside leaves the order and gets no
        // new one.
        if (result == DOCK_STEP_FINISHED) {
            dockShipFinishedNext(orders, order, ship, host);
        } else if (result == DOCK_STEP_RELAUNCHED) {
            cmdLaunchedShipRejoin(orders, ship, host);
        }
    }
    return held ? 0 : 1;
}

// ---- service ----------------------------------------------------------------

int32_t dockServiceStep(Ship* ship, Ship* host)
{
    // Does one step of unloading, repair and refuelling, and returns 1 when nothing remains to
    // wait for. The services follow from what the host offers, not from the order's dock flags.
    const ShipStatics* hs = staticsOf(host);
    const ShipStatics* ss = staticsOf(ship);
    // The whole cargo is handed over in one call. It is set to zero after the totals have been
    // raised, so later calls neither pay nor announce it again.
    if (hs->canReceiveResources && ship->carriedResources > 0) {
        PlayerRecord* owner = ship->owner;
        owner->resourceUnits += ship->carriedResources;
        GameStatsPlayer& stats = universe.stats[owner->index];
        stats.totalGained += ship->carriedResources;
        stats.ruCollected += ship->carriedResources;
        universe.collectedTotal += ship->carriedResources;
        if (singlePlayerGame && owner->index == 0) {
            spCollectedResources += ship->carriedResources;
        }
        ship->carriedResources = 0;
        soundEventPlaySound(ship, DOCK_SOUND_UNLOAD, nullptr);
        speechEventRequest(ship, SPEECH_ResourcesDelivered, 0, 0, owner->index, 0, 0.0f, 0);
    }
    bool incomplete = false;
    if (hs->repairOtherShipRate != 0.0f && ship->health < ss->maxhealth) {
        // A collector uses its own repair rate if the host has one, otherwise the common rate. The
        // host must have a common rate in either case, as the test above requires it.
        const bool collectorRate = ship->shipType == ResourceCollector && hs->repairResourceCollectorRate != 0.0f;
        const float rate = collectorRate ? hs->repairResourceCollectorRate : hs->repairOtherShipRate;
        // The rate is a percentage of full health per call: a rate of 5 on a ship with a maximum
        // of 1000 restores 50. The fuel rate below is in fuel units and is scaled by universe.step
        // instead.
        ship->health += rate * ss->maxhealth * 0.01f;
        if (ship->health >= ss->maxhealth) {
            ship->health = ss->maxhealth;
        } else {
            incomplete = true;
        }
    }
    if (hs->pumpFuelRate != 0.0f && ship->fuel < ss->maxfuel) {
        ship->fuel += hs->pumpFuelRate * universe.step;
        if (ship->fuel >= ss->maxfuel) {
            ship->fuel = ss->maxfuel;
        } else {
            incomplete = true;
        }
    }
    // A service the host does not offer leaves incomplete unset and so holds nobody up.
    // dockAbortService ends the stay early with whatever has been restored so far.
    return !incomplete || ship->dockAbortService != 0 ? 1 : 0;
}

// ---- per ship -----------------------------------------------------------------

void dockShipStop(Ship* ship)
{
    CALL_TRACE();
    ship->flags2 &= ~(uint32_t(SHIP2_StayDocked) | uint32_t(SHIP2_DockFlag20000000));
    // The attachment is released just when it ties the ship to this docking host. The test needs
    // dockHostRef, so it has to come before that field is cleared.
    if (ship->dockHostRef != nullptr) {
        const ShipAttachment* attached = attachRecord(ship);
        if (attached != nullptr && attached->host == ship->dockHostRef) {
            attachShipRelease(ship);
        }
    }
    dockBusyRelease(ship);
    // Fetched before both fields are cleared, since dockPointRelease needs the host. It also reads
    // ship->dockPoint, which is why that field is reset after the release and not before.
    Ship* pointHost = ship->dockHost != nullptr ? ship->dockHost : ship->dockHostRef;
    ship->dockHostRef = nullptr;
    if (ship->dockPointIndex >= 0 && pointHost != nullptr) {
        dockPointRelease(ship, pointHost);
    }
    ship->dockPoint = nullptr;
    ship->dockHost = nullptr;
    memRelease(ship->dockData);
    ship->dockData = nullptr;
    shipAnimDockOpen(ship);
}

void dockShipLaunchBegin(Ship* ship, Ship* host)
{
    CALL_TRACE();
    // The host is recorded in both fields, and dockShipLaunchEnd falls back on dockHostRef if
    // dockHost has been cleared. A launch does not count towards the host's busy ships, so
    // dockBusyHost stays null. Earlier dockData must already be released, as the pointer is simply
    // overwritten.
    ship->dockHostRef = host;
    ship->dockHost = host;
    ship->flags2 |= SHIP2_Launching;
    ship->dockPointIndex = -1;
    ship->dockBusyHost = nullptr;
    ship->dockPoint = nullptr;
    ship->dockData = nullptr;
}

void dockShipLaunchEnd(Ship* ship)
{
    CALL_TRACE();
    ship->flags2 &= ~(uint32_t(SHIP2_Launching) | uint32_t(SHIP2_StayDocked) | uint32_t(SHIP2_DockFlag20000000));
    // Follows dockShipStop in fetching the host before the fields are cleared. There is no busy
    // count to give back, because dockShipLaunchBegin took none.
    Ship* host = ship->dockHost != nullptr ? ship->dockHost : ship->dockHostRef;
    ship->dockHostRef = nullptr;
    if (ship->dockPointIndex >= 0 && host != nullptr) {
        dockPointRelease(ship, host);
    }
    ship->dockPoint = nullptr;
    ship->dockHost = nullptr;
    // The launch points were the host's (a launch cut short leaves them set).
    ship->launchCandidates = nullptr;
    shipAnimDockOpen(ship);
    chatterDockExchange(ship);
}

void dockShipLaunchReset(Ship* ship, Ship* host)
{
    // Releases the data, unlike dockShipLaunchBegin, so this can be used on a ship that still
    // holds some. The launching flag and dockHostRef are left as they are.
    memRelease(ship->dockData);
    ship->dockData = nullptr;
    ship->dockPoint = nullptr;
    ship->launchState = 0;
    ship->dockState = 0;
    ship->dockPhase = 0;
    ship->dockBusyHost = nullptr;
    ship->dockPointIndex = -1;
    ship->dockHost = host;
    cmdShipMoveStateReset(ship, 1);
}

void dockLaunchStateClear(Ship* ship)
{
    ship->launchState = 0;
}

int32_t dockShipServicedInside(const Ship* ship)
{
    // dockState has a meaning just within one host procedure, so the procedure is checked before
    // the state is compared. The same holds for dockShipLatched.
    return ship->dockHost != nullptr && staticsOf(ship->dockHost)->dockFunction == dockBigHostDockStep &&
                   ship->dockState == DOCK_BIG_SERVICED_INSIDE
               ? 1
               : 0;
}

int32_t dockShipLatched(const Ship* ship)
{
    if (ship->dockHost == nullptr) {
        return 0;
    }
    const auto procedure = staticsOf(ship->dockHost)->dockFunction;
    return (procedure == dockProcSupportFrigate && ship->dockState == DOCK_LATCH_HELD) ||
                   (procedure == dockBigHostDockStep && ship->dockState == DOCK_BIG_LATCH_HELD)
               ? 1
               : 0;
}

GroupOrder* dockGuardOrderOfShip(const Ship* ship)
{
    for (GroupOrder* order = cmdOrderFirst(&universe.orders); order != nullptr; order = cmdOrderNext(order)) {
        // Both flags are required: a plain protect order without a formation does not count as a
        // guard that others can join. The first match in the order list is returned.
        if ((order->flags & ORDERFLAG_FORMATION) && (order->flags & ORDERFLAG_PROTECT) &&
            order->protectList != nullptr && selListHasShip(order->protectList, ship)) {
            return order;
        }
    }
    return nullptr;
}

void dockOrderCleanup(GroupOrder* order)
{
    CALL_TRACE();
    for (int32_t i = 0; i < order->ships->numShips; i++) {
        dockShipStop(order->ships->ship[i]);
    }
    shipAnimDockOpenAll(order->ships);
}

// Works on the first ship alone. SHIP2_Launching, which dockShipLaunchEnd clears, shows whether
// the end is still due.
void dockLaunchOrderCleanup(GroupOrder* order)
{
    CALL_TRACE();
    // A launch that its step already ended is not ended again.
    if (order->ships->numShips > 0 && (order->ships->ship[0]->flags2 & SHIP2_Launching) != 0) {
        dockShipLaunchEnd(order->ships->ship[0]);
    }
}

// ---- host bookkeeping ---------------------------------------------------------

int32_t dockPointIndexOf(const Ship* host, const DockStaticPoint* point)
{
    const DockStaticTable* table = staticsOf(host)->dockStaticInfo;
    // The range test comes before the subtraction, so a pointer into another host's table gives -1
    // and not a meaningless index.
    if (table == nullptr || point < table->dockstaticpoints || point >= table->dockstaticpoints + table->numDockPoints) {
        return -1;
    }
    return int32_t(point - table->dockstaticpoints);
}

// Whether a point of the host whose name begins with "C" has users.
static bool dockCPointsInUse(const DockStatus* status)
{
    for (int32_t i = 0; i < status->numDockPoints; i++) {
        // The letter is compared with its case, unlike the point names in dockPointIndexFind.
        if (status->points[i].users > 0 && status->points[i].point->name[0] == 'C') {
            return true;
        }
    }
    return false;
}

static bool dockAnyPointInUse(const DockStatus* status)
{
    for (int32_t i = 0; i < status->numDockPoints; i++) {
        if (status->points[i].users > 0) {
            return true;
        }
    }
    return false;
}

static bool dockHostHasSpecialGroup(const Ship* host)
{
    return host->race == R1 && (host->shipType == AdvanceSupportFrigate || host->shipType == ResourceController);
}

// Counts the ship as a user of the point but does not set ship->dockPoint. The caller must set
// that field to the same point, because dockPointRelease finds the point through it and not
// through the index.
void dockPointReserve(Ship* ship, Ship* host, int32_t index)
{
    DockStatus* status = dockStatusOf(host);
    // Stored in 8 signed bits, so indexes above 127 do not fit. It is set even when the test below
    // rejects the index.
    ship->dockPointIndex = int8_t(index);
    if (status == nullptr || index < 0 || index >= status->numDockPoints) {
        return;
    }
    status->points[index].users++;
    // Tested after the count has gone up, so the first ship at a "C" point triggers the opening.
    // The pod works the other way round: it closes when a point is taken and opens again when its
    // last user has left.
    if (dockHostHasSpecialGroup(host) && dockCPointsInUse(status)) {
        shipAnimSpecialOpen(host);
    } else if (host->shipType == P2FuelPod) {
        shipAnimSpecialClose(host);
    }
}

void dockPointRelease(Ship* ship, Ship* host)
{
    DockStatus* status = dockStatusOf(host);
    // The index is worked out anew from dockPoint. If dockPoint is null or lies outside this
    // host's table, the ship's index is reset and no count changes.
    const int32_t index = ship->dockPoint != nullptr ? dockPointIndexOf(host, ship->dockPoint) : -1;
    ship->dockPointIndex = -1;
    if (status == nullptr || index < 0) {
        return;
    }
    if (host->shipType == Mothership && host->race == R1 && strcasecmp(ship->dockPoint->name, "Big") == 0) {
        shipAnimMothershipClose(host);
    }
    // status->points must follow the order and length of the static table, as the index comes from
    // there. The test keeps a release without a matching reservation from taking the count below
    // zero.
    if (status->points[index].users > 0) {
        status->points[index].users--;
    }
    // Looked up after the count has dropped, so the animation runs when the last user leaves.
    if (dockHostHasSpecialGroup(host) && !dockCPointsInUse(status)) {
        shipAnimSpecialClose(host);
    } else if (host->shipType == P2FuelPod && !dockAnyPointInUse(status)) {
        shipAnimSpecialOpen(host);
    }
}

void dockBusyAdd(Ship* ship, Ship* host)
{
    // The host is remembered even if it has no status to count in; dockBusyRelease copes with
    // that. Each call needs one release before the next.
    if (DockStatus* status = dockStatusOf(host)) {
        status->busyCount++;
    }
    ship->dockBusyHost = host;
}

void dockBusyRelease(Ship* ship)
{
    // dockBusyHost shows that a count is outstanding. It is cleared below, so a second release, as
    // when dockShipStop follows a finished procedure, lowers nothing.
    if (ship->dockBusyHost == nullptr) {
        return;
    }
    if (DockStatus* status = dockStatusOf(ship->dockBusyHost); status != nullptr && status->busyCount > 0) {
        status->busyCount--;
    }
    ship->dockBusyHost = nullptr;
}

// ---- ships inside -------------------------------------------------------------

static void dockInsideCount(ShipsInside* inside, const Ship* ship, int32_t delta)
{
    const int32_t shipClass = staticsOf(ship)->shipclass;
    // Other classes are in the list inside but in neither counter, so the two counters can add up
    // to less than the list holds.
    if (shipClass == CLASS_Fighter) {
        inside->fighters = uint16_t(inside->fighters + delta);
    } else if (shipClass == CLASS_Corvette) {
        inside->corvettes = uint16_t(inside->corvettes + delta);
    }
}

void dockShipPutInside(Ship* ship, Ship* host)
{
    CALL_TRACE();
    auto* inside = static_cast<ShipsInside*>(host->shipsInside);
    if (inside != nullptr) {
        // The ship's shipsNode now links it into the host's list, and its list pointer is what
        // dockShipTakeOut and dockShipRetire use to tell where the ship is.
        listAppend(&inside->ships, &ship->shipsNode, ship);
        lmShipListRefresh();
        dockInsideCount(inside, ship, 1);
    }
    if (ship->shipType == SalCapCorvette && (ship->flags2 & SHIP2_Towing) != 0) {
        ship->flags2 &= ~uint32_t(SHIP2_Towing);
        // The prize is fetched before the target is dropped, since the drop ends the link to it.
        // It may be null, and then there is nothing to convert.
        UnivObject* prize = salCapTargetGet(ship);
        salCapTargetDrop(ship);
        if (prize != nullptr) {
            salCapPrizeConvert(prize, host);
        }
    }
}

void dockShipTakeOut(Ship* ship, Ship* host)
{
    auto* inside = static_cast<ShipsInside*>(host->shipsInside);
    // Checked against this particular host, so a ship inside another one is left untouched and the
    // counters stay right.
    if (inside == nullptr || ship->shipsNode.list != &inside->ships) {
        debugPrintf("\nWarning: ship %d not inside ship %d but expected", int(ship->shipId), int(host->shipId));
        return;
    }
    // Afterwards the ship is on no ship list; dockShipPlaceOutside puts it back into
    // universe.ships.
    listNodeDetach(&ship->shipsNode);
    lmShipListRefresh();
    dockInsideCount(inside, ship, -1);
}

void dockShipPlaceOutside(Ship* ship, Ship* host, const Vector3* position, int32_t headingCode, int32_t upCode)
{
    // The ship joins the host's blob if there is one; the nearest blob is the fallback.
    if (host->blob != nullptr) {
        bobAddObjectTo(host->blob, ship);
    } else {
        bobAddObjectToNearest(&universe.blobs, ship);
    }
    listAppend(&universe.allObjects, &ship->allNode, ship);
    // The list nodes are part of the ship itself, so it must first have been taken off its host's
    // list, as dockShipTakeOut does.
    listAppend(&universe.ships, &ship->shipsNode, ship);
    listAppend(&universe.impactable, &ship->impactNode, ship);
    // The hidden state is taken from the host, so a ship leaving a hidden host does not show up
    // ahead of it.
    ship->flags = (ship->flags & ~uint32_t(SOF_Hidden)) | (host->flags & SOF_Hidden);
    if (univIsDrawListMember(host)) {
        univDrawListInsertBeside(ship, host);
    }
    ship->position = *position;
    // Starting at the host's speed keeps the ship beside a moving host.
    ship->velocity = host->velocity;
    Vector3 heading;
    Vector3 up;
    // The two codes must name different axes. Codes that share an axis, such as 0 and 4, make the
    // cross product zero and leave the rotation without a valid right column.
    dockAxisGet(&heading, headingCode, host);
    dockAxisGet(&up, upCode, host);
    Vector3 right;
    vecCross(&right, &heading, &up);
    mat3FromColumns(&ship->rotation, &up, &right, &heading);
    // Has to follow the new position and rotation, from which the bounds in the world are derived.
    collUpdateWorldBounds(ship);
    for (void* trail : ship->engineTrails) {
        if (trail != nullptr) {
            // Old trail points belong to where the ship was before; emptying the trails keeps them
            // from stretching across to the new position.
            trailEmpty(static_cast<EngineTrail*>(trail));
        }
    }
}

void dockAxisGet(Vector3* out, int32_t code, const Ship* host)
{
    const Matrix3& r = host->rotation;
    // The low two bits pick a column of the host's rotation: 0 up, 1 right, 2 or 3 heading, the
    // column order dockShipPlaceOutside builds with. Bit 2 turns the axis round, so code 6 is the
    // host's backward direction.
    switch (code & 0x3) {
    case 0:
        *out = {r.m11, r.m21, r.m31};
        break;
    case 1:
        *out = {r.m12, r.m22, r.m32};
        break;
    default:
        *out = {r.m13, r.m23, r.m33};
        break;
    }
    if (code & 0x4) {
        *out = vecScaled(*out, -1.0f);
    }
}

// The first override of the host for the ship's type and race that applies
// at the point and uses the orientation (or the offset).
static int32_t dockOverrideFind(const Ship* host, const Ship* ship, const DockStaticPoint* point, bool orientation)
{
    const DockOverrideTable* table = staticsOf(host)->dockOverideInfo;
    if (table == nullptr) {
        return -1;
    }
    // The first match wins, so an entry for a named point must stand before a general one for the
    // same ship type and race. Without a match the result is -1.
    for (int32_t i = 0; i < table->numDockOverrides; i++) {
        const DockOverride& entry = table->dockOverrides[i];
        const int16_t used = orientation ? entry.useNewOrientation : entry.useNewOffsetOnLaunch;
        // An entry without a point name applies at any point, even when point is null. One with a
        // name needs a point, and the names must match in case as well.
        if (entry.shipType == ship->shipType && entry.race == ship->race && used == 1 &&
            (!entry.hasDockPointName || (point != nullptr && std::strcmp(entry.dockPointName, point->name) == 0))) {
            return i;
        }
    }
    return -1;
}

int32_t dockOverrideOrientation(const Ship* host, const Ship* ship, const DockStaticPoint* point)
{
    return dockOverrideFind(host, ship, point, true);
}

int32_t dockOverrideOffset(const Ship* host, const Ship* ship, const DockStaticPoint* point)
{
    return dockOverrideFind(host, ship, point, false);
}

int32_t dockPointIndexFind(const char* name, const DockStaticTable* table)
{
    // A null table skips the loop and ends in the fatal exit, just like an unknown name, so
    // callers get an index that exists or no return at all.
    for (int32_t i = 0; table != nullptr && i < table->numDockPoints; i++) {
        if (strcasecmp(table->dockstaticpoints[i].name, name) == 0) {
            return i;
        }
    }
    debugFatalExitf(__FILE__, __LINE__, "Dock name %s not found", name);
}
