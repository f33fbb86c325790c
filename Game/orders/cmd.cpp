// Command layer: order records, the order list, queries, and the removal of
// ships and targets from orders.
#include "orders/cmd.h"

#include <cstring>

#include "core/calllog.h"
#include "core/mem.h"
#include "core/tweakfiles.h"
#include "ingame/cm.h"
#include "ingame/rm.h"
#include "orders/attack.h"
#include "orders/cmdentry.h"
#include "orders/dock.h"
#include "orders/harvest.h"
#include "shiptypes/researchship.h"
#include "orders/formation.h"
#include "orders/parade.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "render/camcmd.h"
#include "render/shipanim.h"
#include "script/sp.h"
#include "shiptypes/proximitysensor.h"
#include "shiptypes/cloakgenerator.h"
#include "shiptypes/corvette.h"
#include "shiptypes/dddfrigate.h"
#include "shiptypes/gravwell.h"
#include "shiptypes/minelayer.h"
#include "shiptypes/repair.h"
#include "shiptypes/repaircorvette.h"
#include "shiptypes/salcap.h"
#include "shiptypes/shiptypeops.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/shipstatics.h"
#include "universe/univcaps.h"
#include "universe/univnew.h"
#include "universe/univ.h"

// Keeps the order records and the ships' pointers to them in step while orders are made, changed
// and removed. A ship leaves its own order through cmdRemoveShipsFromOrders and leaves other
// orders, as target, host or charge, through cmdShipRemoveFromOrders; an order left without ships
// by the first is dropped. Removing an order releases its contents at once, but inside a walk the
// record stays linked until cmdOrderWalkEnd, so loops that may remove orders run between
// cmdOrderWalkBegin and cmdOrderWalkEnd. Resources carry a count of the collect orders aiming at
// them, which the type and target setters keep right.
float MAX_DIST_JOIN_GROUP_SQR = 4000000.0f;
float PROTECT_GET_THIS_CLOSE_CAP = 2000.0f;
float PROTECT_GET_THIS_CLOSE_STRIKE = 2000.0f;
float PROTECT_STILL_VELOCITY = 20.0f;
uint8_t CMD_HYPERSPACE = 0;
// This is a squared distance, as its table row reads it with tweakReadRealSquared: 40000 stands
// for 200. Compare it with squared distances only.
float WINGMAN_JOIN_MAX_DIST = 40000.0f;
uint32_t FIGHTER_PAIRUP_PROB = 255;
// The three entries follow the tactics values, which serve as the index in the table below; the
// other three-entry arrays here are laid out the same way.
uint32_t FIGHTER_PAIR_CHECK_RATE[3] = {7, 7, 7};
uint32_t FIGHTER_SINGLE_CHECK_RATE[3] = {31, 31, 31};
// These are squared too: 4000000 stands for a distance of 2000.
float FIGHTER_MAX_THREAT_DIST[3] = {4000000.0f, 4000000.0f, 4000000.0f};
uint32_t MULTIPLETARGETS_RETARGET_RATE = 31;
int32_t FIGHTER_BREAK_ANGLE_MIN = 25;
int32_t FIGHTER_BREAK_ANGLE_MAX = 45;
int32_t FIGHTER_BREAK_VERTICAL_ANGLE_MIN = 10;
int32_t FIGHTER_BREAK_VERTICAL_ANGLE_MAX = 30;
int32_t BombersUseBombingRun = 0;
float DISTMAXRATIO = 5.0f;
float SHRINKMIN = 0.1f;
float SHRINKMAX = 1.0f;
float FLY_INTO_WORLD_PERCENT_DIST = 0.7f;
float RESCONTROLLER_FOLLOW_BEHIND = 1.5f;

// The row of nulls ends the table, so new rows go before it. CMD_HYPERSPACE has its row spelled
// out because its key, HYPERSPACE, differs from the variable's name.
const TweakEntry cmdTweakTable[] = {
    TWEAK_ROW(MAX_DIST_JOIN_GROUP_SQR, tweakReadRealSquared),
    TWEAK_ROW(PROTECT_GET_THIS_CLOSE_CAP, tweakReadReal),
    TWEAK_ROW(PROTECT_GET_THIS_CLOSE_STRIKE, tweakReadReal),
    TWEAK_ROW(PROTECT_STILL_VELOCITY, tweakReadReal),
    tweakEntry("HYPERSPACE", tweakReadBoolByte, CMD_HYPERSPACE),
    TWEAK_ROW(WINGMAN_JOIN_MAX_DIST, tweakReadRealSquared),
    TWEAK_ROW(FIGHTER_PAIRUP_PROB, tweakReadUint),
    TWEAK_ROW(FIGHTER_PAIR_CHECK_RATE[Evasive], tweakReadUint),
    TWEAK_ROW(FIGHTER_PAIR_CHECK_RATE[Neutral], tweakReadUint),
    TWEAK_ROW(FIGHTER_PAIR_CHECK_RATE[Aggressive], tweakReadUint),
    TWEAK_ROW(FIGHTER_SINGLE_CHECK_RATE[Evasive], tweakReadUint),
    TWEAK_ROW(FIGHTER_SINGLE_CHECK_RATE[Neutral], tweakReadUint),
    TWEAK_ROW(FIGHTER_SINGLE_CHECK_RATE[Aggressive], tweakReadUint),
    TWEAK_ROW(FIGHTER_MAX_THREAT_DIST[Evasive], tweakReadRealSquared),
    TWEAK_ROW(FIGHTER_MAX_THREAT_DIST[Neutral], tweakReadRealSquared),
    TWEAK_ROW(FIGHTER_MAX_THREAT_DIST[Aggressive], tweakReadRealSquared),
    TWEAK_ROW(MULTIPLETARGETS_RETARGET_RATE, tweakReadUint),
    TWEAK_ROW(GLOBAL_SHIP_HEALTH_MODIFIER, tweakReadReal),
    TWEAK_ROW(FIGHTER_BREAK_ANGLE_MIN, tweakReadInt),
    TWEAK_ROW(FIGHTER_BREAK_ANGLE_MAX, tweakReadInt),
    TWEAK_ROW(FIGHTER_BREAK_VERTICAL_ANGLE_MIN, tweakReadInt),
    TWEAK_ROW(FIGHTER_BREAK_VERTICAL_ANGLE_MAX, tweakReadInt),
    TWEAK_ROW(BombersUseBombingRun, tweakReadBool),
    TWEAK_ROW(DISTMAXRATIO, tweakReadReal),
    TWEAK_ROW(SHRINKMIN, tweakReadReal),
    TWEAK_ROW(SHRINKMAX, tweakReadReal),
    TWEAK_ROW(FLY_INTO_WORLD_PERCENT_DIST, tweakReadReal),
    TWEAK_ROW(RESCONTROLLER_FOLLOW_BEHIND, tweakReadReal),
    {nullptr, nullptr, nullptr, 0},
};

// Walk state; cleared when the outermost walk ends.
static int32_t cmdWalkDepth = 0;
// Orders removed during a walk, newest first, linked through deleteNext. Their contents are
// already released; just the records wait here.
static GroupOrder* cmdDeleteChain = nullptr;
// The ranks last given at the head and at the tail of an order list, per
// program: they only grow apart, so every list stays in rank order.
static int64_t cmdHeadRank = 0;
// Both ranks start at 0 and step before use: launch orders get -1, -2 and so on at the head,
// appended orders 1, 2 and so on at the tail. A later launch order therefore ranks before an
// earlier one.
static int64_t cmdTailRank = 0;

static int32_t shipClass(const Ship* ship)
{
    return univShipStaticsOf(ship)->shipclass;
}

static bool isStrikeCraft(const Ship* ship)
{
    return shipClass(ship) == CLASS_Fighter || shipClass(ship) == CLASS_Corvette;
}

static const ShipTypeOps* shipOps(const Ship* ship)
{
    return &univShipStaticsOf(ship)->custshipheader;
}

// Walks nest, so a function that opens one may be called from inside another. Each begin needs its
// end on every way out; a missing end would leave the depth above zero, and removed records would
// pile up on the chain.
void cmdOrderWalkBegin()
{
    cmdWalkDepth++;
}

void cmdOrderWalkEnd()
{
    // Just the outermost end brings the depth to 0 and frees. An inner end must leave the chain
    // alone, since the outer loop may still stand on one of those records.
    if (--cmdWalkDepth > 0) {
        return;
    }
    while (cmdDeleteChain != nullptr) {
        GroupOrder* order = cmdDeleteChain;
        // The next link is read first, because the node being freed is part of the order record
        // that holds the link.
        cmdDeleteChain = order->deleteNext;
        listNodeFree(&order->node);
    }
}

// Skips orders that are removed but still linked. Their ship list is already null, so handing one
// to a caller's loop would crash it.
static GroupOrder* liveFrom(ListNode* node)
{
    while (node != nullptr && static_cast<GroupOrder*>(node->object)->deletePending) {
        node = node->next;
    }
    return node != nullptr ? static_cast<GroupOrder*>(node->object) : nullptr;
}

GroupOrder* cmdOrderFirst(const LinkedList* orders)
{
    return liveFrom(orders->head);
}

GroupOrder* cmdOrderNext(const GroupOrder* order)
{
    // The given order may itself have been removed during the current walk, as its node keeps its
    // next link until the walk ends. Without an open walk the record is gone and must not be
    // passed.
    return liveFrom(order->node.next);
}

ResourceObject* cmdOrderCollectAim(const GroupOrder* order)
{
    // An order counts towards a resource only while it is a live collect order with a target. The
    // add and the subtract both go through this test, so they agree as long as they are made
    // around the change and not after it.
    if (order->type != ORDER_COLLECT || order->deletePending || order->resourceTarget == nullptr) {
        return nullptr;
    }
    // The cast holds for these four object types alone. Any other target gives null and is left
    // uncounted.
    switch (order->resourceTarget->objtype) {
    case OBJ_AsteroidType:
    case OBJ_NebulaType:
    case OBJ_GasType:
    case OBJ_DustType:
        return static_cast<ResourceObject*>(order->resourceTarget);
    default:
        return nullptr;
    }
}

// The order leaves, or joins, the count of the resource it aims at.
static void cmdCollectAimCount(const GroupOrder* order, int32_t change)
{
    // The count is unsigned, so it passes through int32_t to take a change of -1: 3 becomes 2.
    if (ResourceObject* resource = cmdOrderCollectAim(order)) {
        resource->collectOrders = uint32_t(int32_t(resource->collectOrders) + change);
    }
}

void cmdOrderTypeSet(GroupOrder* order, uint16_t type)
{
    // The order leaves the count under its old type and joins under the new one. Turning a collect
    // order on an asteroid into a move lowers the asteroid's count by one, and the second call
    // then adds nothing. Writing type directly on an order with a resource target would leave the
    // count wrong.
    cmdCollectAimCount(order, -1);
    order->type = type;
    cmdCollectAimCount(order, 1);
}

void cmdOrderResourceTargetSet(GroupOrder* order, UnivObject* target)
{
    cmdCollectAimCount(order, -1);
    order->resourceTarget = target;
    cmdCollectAimCount(order, 1);
}

void cmdCollectCountsRebuild(const LinkedList* orders)
{
    // The counts are zeroed for all resources first, then built up from the live orders, so
    // whatever they held before does not matter.
    for (ListNode* node = universe.resources.head; node != nullptr; node = node->next) {
        static_cast<ResourceObject*>(node->object)->collectOrders = 0;
    }
    for (const GroupOrder* order = cmdOrderFirst(orders); order != nullptr; order = cmdOrderNext(order)) {
        cmdCollectAimCount(order, 1);
    }
}

// May be called again for an order already removed in this walk; the second call does nothing.
// After the call the order's ship list is null even though the record may still be readable.
void cmdOrderRemove(GroupOrder* order)
{
    if (order->deletePending) {
        return;
    }
    // This must come before deletePending is set: cmdOrderCollectAim gives null for a pending
    // order, and the resource would keep a count for an order that is gone.
    cmdCollectAimCount(order, -1);
    order->deletePending = 1;
    cmdOrderDelete(order);
    if (cmdWalkDepth > 0) {
        order->deleteNext = cmdDeleteChain;
        cmdDeleteChain = order;
    } else {
        listNodeFree(&order->node);
    }
}

// The order gets its own copy of the list, so the caller still owns the one it passed. The ships
// are not pointed at the order here; that is the job of cmdShipsOrderSet.
GroupOrder* cmdOrderNew(LinkedList* orders, const SelectionList* ships, uint16_t type, uint16_t flags)
{
    auto* order = static_cast<GroupOrder*>(memAlloc(sizeof(GroupOrder), 0));
    std::memset(static_cast<void*>(order), 0, sizeof(GroupOrder));
    order->ships = selListDuplicate(ships, "orderShips", 0);
    // The type can be written directly because the resource target is still null, so there is
    // nothing to count. A collect order joins the count when cmdOrderResourceTargetSet gives it a
    // target.
    order->type = type;
    order->flags = flags;
    if (type == ORDER_LAUNCH) {
        // Launch orders go in front of the list and so come first in a walk. The falling rank
        // matches that place.
        order->listRank = --cmdHeadRank;
        listPrepend(orders, &order->node, order);
    } else {
        cmdOrderAppend(orders, order);
    }
    return order;
}

void cmdOrderAppend(LinkedList* orders, GroupOrder* order)
{
    order->listRank = ++cmdTailRank;
    listAppend(orders, &order->node, order);
}

// Finds the order with the lowest rank above that of after among the ships' own orders. Repeated
// calls visit those orders in list order, once each, without walking the whole list: ships whose
// orders rank 5, -1, 5 and 2 give -1, 2, 5 and then null. The rank of after is read even if that
// order was just removed, so a loop that removes orders needs an open walk.
GroupOrder* cmdShipsOrderNext(const SelectionList* ships, const GroupOrder* after)
{
    GroupOrder* next = nullptr;
    for (int32_t i = 0; i < ships->numShips; i++) {
        GroupOrder* order = ships->ship[i]->order;
        if (order == nullptr || order->deletePending || (after != nullptr && order->listRank <= after->listRank)) {
            continue;
        }
        if (next == nullptr || order->listRank < next->listRank) {
            next = order;
        }
    }
    return next;
}

void cmdOrderListInit(LinkedList* orders)
{
    listSetEmpty(orders);
}

// While a next mission is pending, a parade around a ship of the current player survives the
// clearing of the list. A parade without data or host does not.
static bool paradeKeptForNextMission(const GroupOrder* order)
{
    if (!spNextMissionPending || order->type != ORDER_PARADE || order->parade == nullptr) {
        return false;
    }
    const Ship* host = static_cast<const ParadeData*>(order->parade)->host;
    return host != nullptr && host->owner == universe.curPlayer;
}

void cmdOrderListFree(LinkedList* orders)
{
    // The open walk lets cmdOrderNext step on from an order that was just removed.
    cmdOrderWalkBegin();
    for (GroupOrder* order = cmdOrderFirst(orders); order != nullptr; order = cmdOrderNext(order)) {
        if (!paradeKeptForNextMission(order)) {
            cmdOrderRemove(order);
        }
    }
    cmdOrderWalkEnd();
}

void cmdOrderListClose(LinkedList* orders)
{
    cmdOrderListFree(orders);
}

// The answer is the ship's own pointer, so no list is searched and it is only as right as the code
// that sets and clears that pointer.
GroupOrder* cmdShipOrderGet(LinkedList*, const Ship* ship)
{
    return ship->order;
}

// The caller owns the new list and releases it. A ship without an order gives a list holding just
// itself, so the result can be used without a special case.
static SelectionList* shipsCopyOrOne(const GroupOrder* order, Ship* ship)
{
    return order != nullptr ? selListDuplicate(order->ships, "orderCopy", 0) : selListOfOne(ship);
}

SelectionList* cmdShipOrderShipsCopy(LinkedList*, Ship* ship, int32_t* isParade)
{
    *isParade = ship->order != nullptr && ship->order->type == ORDER_PARADE ? 1 : 0;
    return shipsCopyOrOne(ship->order, ship);
}

GroupOrder* cmdShipFormationOrderGet(LinkedList*, const Ship* ship)
{
    return ship->formationOrder;
}

SelectionList* cmdShipFormationShipsCopy(LinkedList*, Ship* ship)
{
    return shipsCopyOrOne(ship->formationOrder, ship);
}

GroupOrder* cmdOrderFindByShips(LinkedList* orders, const SelectionList* ships)
{
    // No ships: the first order without ships, which none of them points at.
    if (ships->numShips == 0) {
        for (GroupOrder* order = cmdOrderFirst(orders); order != nullptr; order = cmdOrderNext(order)) {
            if (order->ships->numShips == 0) {
                return order;
            }
        }
        return nullptr;
    }
    // An order with exactly these ships is the order its ships point at, so looking through the
    // ships' own orders is enough.
    for (GroupOrder* order = cmdShipsOrderNext(ships, nullptr); order != nullptr;
         order = cmdShipsOrderNext(ships, order)) {
        if (selListsSameShips(order->ships, ships)) {
            return order;
        }
    }
    return nullptr;
}

GroupOrder* cmdParadeOrderFind(LinkedList* orders, const Ship* host)
{
    for (GroupOrder* order = cmdOrderFirst(orders); order != nullptr; order = cmdOrderNext(order)) {
        if (order->type == ORDER_PARADE && order->parade != nullptr &&
            static_cast<const ParadeData*>(order->parade)->host == host) {
            return order;
        }
    }
    return nullptr;
}

void cmdFormationsSnap(LinkedList* orders)
{
    for (GroupOrder* order = cmdOrderFirst(orders); order != nullptr; order = cmdOrderNext(order)) {
        if (order->type == ORDER_PARADE) {
            paradeMembersSnap(order);
        } else if (order->flags & ORDERFLAG_FORMATION) {
            formationMembersSnap(order);
        }
    }
}

// Compares addresses and does not read through object.
int32_t cmdListHasObject(const LinkedList* list, const void* object)
{
    for (const ListNode* node = list->head; node != nullptr; node = node->next) {
        if (node->object == object) {
            return 1;
        }
    }
    return 0;
}

int32_t cmdBuildsPendingCount(int32_t shipType, const Ship* builder, int32_t playerIndex)
{
    int32_t count = 0;
    for (GroupOrder* order = cmdOrderFirst(&universe.orders); order != nullptr; order = cmdOrderNext(order)) {
        if (order->type != ORDER_BUILD || order->buildPlayer != playerIndex || order->buildType != shipType) {
            continue;
        }
        // An order without a builder counts for whichever builder is asked about, and a null
        // builder counts the orders of all. With one order for builder A and one without a
        // builder, asking for A gives 2 and asking for B gives 1.
        if (builder == nullptr || order->builder == builder || order->builder == nullptr) {
            count++;
        }
    }
    return count;
}

int32_t cmdHostOverCapacity(const Ship* host, const Ship* ship)
{
    // These cases, and ships that are neither fighters nor corvettes, do not count as over
    // capacity however full the host is.
    if (spHyperspaceState || (ship->flags2 & SHIP2_StayDocked) != 0 || host->shipsInside == nullptr) {
        return 0;
    }
    const int32_t kind = shipClass(ship);
    if (kind != CLASS_Fighter && kind != CLASS_Corvette) {
        return 0;
    }
    int32_t inside = 0;
    for (const ListNode* node = static_cast<const ShipsInside*>(host->shipsInside)->ships.head; node != nullptr;
         node = node->next) {
        inside += shipClass(static_cast<const Ship*>(node->object)) == kind ? 1 : 0;
    }
    const ShipStatics* statics = univShipStaticsOf(host);
    // Fighters and corvettes have separate limits, and a host exactly at its limit is not over it:
    // with a limit of 10, ten inside give 0 and eleven give 1. The ship itself is part of the
    // count if it is already inside.
    return inside > (kind == CLASS_Fighter ? statics->maxDockableFighters : statics->maxDockableCorvettes) ? 1 : 0;
}

int32_t cmdResearchShipHasPartner(const Ship* ship)
{
    const ResearchShipData* data = researchShipData(ship);
    // A research ship that has started gets 0 whatever other ships its owner has. Missing data is
    // treated as not started.
    if (data != nullptr && data->started != 0) {
        return 0;
    }
    for (const ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        const Ship* other = static_cast<const Ship*>(node->object);
        if (other != ship && other->shipType == ResearchShip && other->owner == ship->owner) {
            return 1;
        }
    }
    return 0;
}

// When the player's mothership is itself a Carrier, mothership comes back null, and the ship can
// appear just among the carriers. The carriers fill the array from the front and the remaining
// entries are null.
void cmdLaunchHostsGet(const PlayerRecord* player, Ship** mothership, Ship* carriers[4])
{
    *mothership = player->mothership != nullptr && player->mothership->shipType != Carrier ? player->mothership
                                                                                          : nullptr;
    int32_t found = 0;
    for (int32_t i = 0; i < 4; i++) {
        carriers[i] = nullptr;
    }
    // The search stops at four, the size of the caller's array; further carriers are left out.
    for (int32_t i = 0; i < cmCarrierCount && found < 4; i++) {
        if (cmCarriers[i].owner == player) {
            carriers[found++] = cmCarriers[i].carrier;
        }
    }
}

int32_t cmdListHasStrikeCraft(const SelectionList* list)
{
    return selListAnyIf(list, isStrikeCraft);
}

int32_t cmdListAllStrikeCraft(const SelectionList* list)
{
    // Looks for a ship that is not strike craft and turns the answer round, so a list where none
    // is found, an empty one included, gives 1.
    return selListAnyIf(list, [](const Ship* ship) { return !isStrikeCraft(ship); }) ? 0 : 1;
}

int32_t cmdListNoneMovesWhileAttacking(const SelectionList* list)
{
    // Strike craft are ignored: a list of fighters alone gives 1, and one larger ship that can
    // move while attacking makes it 0.
    return selListAnyIf(list, [](const Ship* ship) { return !isStrikeCraft(ship) && !univShipStaticsOf(ship)->cantMoveAndAttack; })
               ? 0
               : 1;
}

int32_t cmdListHasCantMoveAndAttack(const SelectionList* list)
{
    return selListAnyIf(list, [](const Ship* ship) { return univShipStaticsOf(ship)->cantMoveAndAttack != 0; });
}

int32_t cmdListHasSwarmers(const SelectionList* list)
{
    return selListAnyIf(list,
                   [](const Ship* ship) { return ship->shipType == P2Swarmer || ship->shipType == P2AdvanceSwarmer; });
}

int32_t cmdListHasKamikazeSalCap(const SelectionList* list)
{
    return selListAnyIf(list, [](const Ship* ship) {
        return ship->shipType == SalCapCorvette && (ship->flags2 & SHIP2_OwnAttackSteers) != 0;
    });
}

int32_t cmdListFightersGet(SelectionList* dst, const SelectionList* src)
{
    return selListCopyIf(dst, src, [](const Ship* ship) { return shipClass(ship) == CLASS_Fighter; });
}

int32_t cmdListCorvettesGet(SelectionList* dst, const SelectionList* src)
{
    return selListCopyIf(dst, src, [](const Ship* ship) { return shipClass(ship) == CLASS_Corvette; });
}

int32_t cmdListNonStrikeGet(SelectionList* dst, const SelectionList* src)
{
    // Together with cmdListFightersGet and cmdListCorvettesGet this splits a list without gaps or
    // overlap, as each ship passes exactly one of the three tests.
    return selListCopyIf(dst, src, [](const Ship* ship) { return !isStrikeCraft(ship); });
}

// Sets just the ship's side of the link. A ship still listed in an earlier order must be taken out
// of it first: once the pointer is overwritten, cmdShipsOrderNext no longer finds the old order
// through this ship.
void cmdShipOrderSet(Ship* ship, GroupOrder* order, int32_t cancelMoveAside)
{
    ship->order = order;
    if (cancelMoveAside && (ship->flags2 & SHIP2_MovingAside) != 0) {
        aishipCancelRowAside(ship);
    }
}

void cmdShipsOrderSet(GroupOrder* order, int32_t cancelMoveAside)
{
    for (int32_t i = 0; i < order->ships->numShips; i++) {
        cmdShipOrderSet(order->ships->ship[i], order, cancelMoveAside);
    }
    tacticsAttackMemoryRemove(order->ships);
}

void cmdShipOrderClear(Ship* ship)
{
    ship->order = nullptr;
}

void cmdShipsOrderClear(GroupOrder* order)
{
    for (int32_t i = 0; i < order->ships->numShips; i++) {
        cmdShipOrderClear(order->ships->ship[i]);
    }
}

void cmdShipMoveStateReset(Ship* ship, int32_t all)
{
    ship->flyState = 0;
    ship->attackPhase = 0;
    if (all) {
        ship->moveArrived = 0;
    }
}

void cmdShipsMoveStateReset(const SelectionList* ships, int32_t all)
{
    for (int32_t i = 0; i < ships->numShips; i++) {
        cmdShipMoveStateReset(ships->ship[i], all);
    }
}

// Unlike cmdShipsMoveStateReset this leaves attackPhase alone, so an attack under way keeps its
// phase.
void cmdShipsArrivalReset(const SelectionList* ships, int32_t all)
{
    for (int32_t i = 0; i < ships->numShips; i++) {
        ships->ship[i]->flyState = 0;
        if (all) {
            ships->ship[i]->moveArrived = 0;
        }
    }
}

// The ship's attack state is cleared and every wingman link of the order's
// ships to it is cut.
static void shipAttackLeave(GroupOrder* order, Ship* ship)
{
    cmdShipAttackStateClear(ship);
    cmdWingmanLinksClear(ship, order);
}

// An order of another type can carry a passive attack as well, and its ships then hold attack
// state that has to go when they leave.
static void shipPassiveLeave(GroupOrder* order, Ship* ship)
{
    if (order->flags & ORDERFLAG_PASSIVEATTACK) {
        shipAttackLeave(order, ship);
    }
}

void cmdShipHyperspaceClear(Ship* ship)
{
    ship->ownDestination = {0.0f, 0.0f, 0.0f};
    ship->moveStart = {0.0f, 0.0f, 0.0f};
    ship->flags |= SOF_Selectable;
}

// A ship leaves an order without formation; 1 when it was in it.
static bool shipLeavePlainOrder(GroupOrder* order, Ship* ship)
{
    // The caller tries each of its ships on each order, so a ship that is not in this one is
    // normal and must be left untouched. Removing it first also means the wingman clean-up below
    // works on the ships that stay.
    if (!selListRemove(order->ships, ship)) {
        return false;
    }
    ship->order = nullptr;
    switch (order->type) {
    case ORDER_NONE:
    case ORDER_HALT:
        shipPassiveLeave(order, ship);
        break;
    case ORDER_MOVE:
        shipPassiveLeave(order, ship);
        ship->ownDestination = {0.0f, 0.0f, 0.0f};
        ship->moveStart = {0.0f, 0.0f, 0.0f};
        break;
    case ORDER_ATTACK:
        shipAttackLeave(order, ship);
        break;
    case ORDER_DOCK:
        shipPassiveLeave(order, ship);
        dockShipStop(ship);
        break;
    case ORDER_LAUNCH:
        shipPassiveLeave(order, ship);
        dockShipLaunchEnd(ship);
        break;
    case ORDER_COLLECT:
        cmdShipCollectCleanup(ship);
        break;
    case ORDER_SPECIAL:
        cmdShipSpecialStop(ship);
        break;
    case ORDER_PARADE:
        shipPassiveLeave(order, ship);
        paradeShipRemove(ship, static_cast<ParadeData*>(order->parade));
        break;
    case ORDER_HYPERSPACE:
        cmdShipHyperspaceClear(ship);
        break;
    default:
        break;
    }
    return true;
}

// A ship leaves a formation order; 1 when it was in it.
static bool shipLeaveFormationOrder(GroupOrder* order, Ship* ship)
{
    // The index is the place the ship had in the formation, negative when it was not there. It is
    // kept because losing the first ship matters to the formation types below.
    const int32_t index = formationShipRemove(order, ship);
    if (index < 0) {
        return false;
    }
    ship->order = nullptr;
    // A formation order is held through both pointers, so both are cleared.
    ship->formationOrder = nullptr;
    // One test covers the attack and the passive attack, so the attack state is cleared once even
    // for an order that has both.
    if ((order->flags & ORDERFLAG_PASSIVEATTACK) || order->type == ORDER_ATTACK) {
        shipAttackLeave(order, ship);
    }
    switch (order->type) {
    case ORDER_DOCK:
        dockShipStop(ship);
        break;
    case ORDER_MOVE:
        ship->ownDestination = {0.0f, 0.0f, 0.0f};
        break;
    case ORDER_SPECIAL:
        cmdShipSpecialStop(ship);
        break;
    case ORDER_HYPERSPACE:
        cmdShipHyperspaceClear(ship);
        break;
    default:
        break;
    }
    // An emptied order has no formation left to work out, and the caller removes it.
    if (order->ships->numShips > 0) {
        formationSpeedUpdate(order);
        // Wall and sphere stay as they are when a ship leaves, a custom formation is recomputed
        // when its first ship goes, and other types are recomputed for any ship. A wall that loses
        // a TargetDrone from first place becomes a custom formation.
        switch (order->formationType) {
        case WALL_FORMATION:
            if (index == 0 && ship->shipType == TargetDrone) {
                order->formationType = CUSTOM_FORMATION;
                formationRecompute(order);
            }
            break;
        case SPHERE_FORMATION:
            break;
        case CUSTOM_FORMATION:
            if (index == 0) {
                formationRecompute(order);
            }
            break;
        default:
            formationRecompute(order);
            break;
        }
    }
    return true;
}

void cmdRemoveShipsFromOrders(LinkedList*, const SelectionList* ships)
{
    // Moves aside are cancelled for all the ships, those without an order included, before any
    // order is changed.
    for (int32_t i = 0; i < ships->numShips; i++) {
        if (ships->ship[i]->flags2 & SHIP2_MovingAside) {
            aishipCancelRowAside(ships->ship[i]);
        }
    }
    // The loop passes each order back to cmdShipsOrderNext after it may have been removed, so its
    // record has to outlive the removal.
    cmdOrderWalkBegin();
    for (GroupOrder* order = cmdShipsOrderNext(ships, nullptr); order != nullptr;
         order = cmdShipsOrderNext(ships, order)) {
        // Build orders keep their ships here; cmdShipRemoveFromOrders ends them when their builder
        // is gone.
        if (order->type == ORDER_BUILD) {
            continue;
        }
        const bool formation = (order->flags & ORDERFLAG_FORMATION) != 0;
        // The loop stops as soon as the order is removed, because its ship list is null from then
        // on. For an order of A and B and a removal of A, B and C, the order goes when B leaves
        // and C is not tried on it.
        for (int32_t i = 0; i < ships->numShips && !order->deletePending; i++) {
            Ship* ship = ships->ship[i];
            const bool left = formation ? shipLeaveFormationOrder(order, ship) : shipLeavePlainOrder(order, ship);
            if (left && !order->deletePending && order->ships->numShips < 1) {
                cmdOrderRemove(order);
            }
        }
    }
    cmdOrderWalkEnd();
}

// Whether a ship that left (reason) counts as gone for the order.
static bool shipGoneFor(const GroupOrder* order, const Ship* ship, uint32_t reason)
{
    // Cloaking alone is the one reason that can leave a ship as a target. Together with leaving
    // the game it counts as gone like the rest.
    if ((reason & CMD_REMOVE_CLOAKED) == 0 || (reason & CMD_REMOVE_LEFT_GAME) != 0) {
        return true;
    }
    if (order->ships == nullptr || order->ships->numShips == 0) {
        return true;
    }
    // The owner of the order's first ship decides for the whole order: a cloaked ship that this
    // player still sees stays a target. That is why an order without ships is settled before this
    // line.
    return !proximityShipSeenByPlayer(order->ships->ship[0]->owner, ship);
}

static bool dockingWith(const Ship* docker, const Ship* host)
{
    return docker->dockHostRef == host || docker->dockBusyHost == host;
}

// Every ship of a dock order docking with host stops docking.
static void dockersStop(GroupOrder* order, const Ship* host, bool onlyLatched)
{
    for (int32_t i = 0; i < order->ships->numShips; i++) {
        Ship* docker = order->ships->ship[i];
        // With onlyLatched, ships on their way to the host carry on and just those in dockState 1
        // are stopped.
        if (dockingWith(docker, host) && (!onlyLatched || docker->dockState == 1)) {
            dockShipStop(docker);
        }
    }
}

// The target leaves the list; every ship of the order aiming at it loses it.
static void targetLeave(GroupOrder* order, SelectionList* targets, Ship* target)
{
    // The guns and aims are cleared only if the target was really in this list, so calling this
    // for an unrelated object changes nothing.
    if (targets != nullptr && selListRemove(targets, target)) {
        cmdShipsTargetForget(order, target);
    }
}

static void salvagersForget(GroupOrder* order, Ship* target, bool junkYardDawgsToo)
{
    for (int32_t i = 0; i < order->ships->numShips; i++) {
        Ship* salvager = order->ships->ship[i];
        const bool told = salvager->shipType == SalCapCorvette || (junkYardDawgsToo && salvager->shipType == JunkYardDawg);
        if (told && shipOps(salvager)->forgetShip != nullptr) {
            shipOps(salvager)->forgetShip(salvager, target);
        }
    }
}

static void hyperspaceLeaving(LinkedList* orders, Ship* ship, uint32_t reason)
{
    // A jump touches dock and special orders alone. Attack, protect, launch, build and parade
    // orders keep the ship.
    cmdOrderWalkBegin();
    for (GroupOrder* order = cmdOrderFirst(orders); order != nullptr; order = cmdOrderNext(order)) {
        if (order->type == ORDER_DOCK) {
            const bool stopLatchedOnly = ship->shipType == AdvanceSupportFrigate;
            dockersStop(order, ship, stopLatchedOnly);
        } else if (order->type == ORDER_SPECIAL) {
            // Salvagers are told whether or not the ship is still listed as their target, unlike
            // in cmdShipRemoveFromOrders, where being listed is the condition.
            salvagersForget(order, ship, false);
            if (shipGoneFor(order, ship, reason) && (reason & CMD_REMOVE_CAPTURED) == 0 &&
                order->specialTargets != nullptr) {
                selListRemove(order->specialTargets, ship);
            }
        }
    }
    cmdOrderWalkEnd();
}

void cmdShipRemoveFromOrders(LinkedList* orders, Ship* ship, uint32_t reason)
{
    if (reason & CMD_REMOVE_HYPERSPACE) {
        hyperspaceLeaving(orders, ship, reason);
        return;
    }
    // A ship that left the game this way still counts as gone for attackers, but docking,
    // launching, building and parades that depend on it go on.
    const bool leftGame = (reason & CMD_REMOVE_LEFT_GAME) != 0;
    cmdOrderWalkBegin();
    for (GroupOrder* order = cmdOrderFirst(orders); order != nullptr; order = cmdOrderNext(order)) {
        // A charge leaves the protect list when it dies; capture, cloaking and detaching keep it
        // protected.
        if ((reason & CMD_REMOVE_DIED) && (order->flags & ORDERFLAG_PROTECT) && order->protectList != nullptr &&
            shipGoneFor(order, ship, reason)) {
            selListRemove(order->protectList, ship);
            if (order->protectList->numShips == 0) {
                cmdProtectEnd(order);
                // This has to be read after cmdProtectEnd, which clears the protect flag. An order
                // that then has no flag and no type has nothing left to do.
                if (order->flags == 0 && order->type == ORDER_NONE) {
                    cmdOrderRemove(order);
                    // The order's contents are released, so the rest of the loop body must not run
                    // on it.
                    continue;
                }
            }
        }
        if ((order->flags & ORDERFLAG_PASSIVEATTACK) && shipGoneFor(order, ship, reason)) {
            targetLeave(order, order->targets, ship);
        }
        switch (order->type) {
        case ORDER_ATTACK:
            if (shipGoneFor(order, ship, reason)) {
                targetLeave(order, order->targets, ship);
            }
            break;
        case ORDER_DOCK:
            if (!leftGame) {
                dockersStop(order, ship, false);
            }
            break;
        case ORDER_LAUNCH:
            if (!leftGame && order->launchHost == ship) {
                if (order->ships->numShips > 0) {
                    dockShipLaunchEnd(order->ships->ship[0]);
                }
                cmdOrderRemove(order);
            }
            break;
        case ORDER_BUILD:
            if (!leftGame && order->builder == ship) {
                cmdOrderRemove(order);
            }
            break;
        case ORDER_SPECIAL:
            // A captured ship stays a special target, so the salvagers at work on it are not told
            // to forget it.
            if (shipGoneFor(order, ship, reason) && (reason & CMD_REMOVE_CAPTURED) == 0 &&
                order->specialTargets != nullptr && selListRemove(order->specialTargets, ship)) {
                salvagersForget(order, ship, true);
            }
            break;
        case ORDER_PARADE:
            // A parade that loses its host is changed to a halt instead of being removed, so its
            // ships keep an order.
            if (!leftGame && order->parade != nullptr && static_cast<ParadeData*>(order->parade)->host == ship) {
                cmdHaltOrderChange(order);
            }
            break;
        default:
            break;
        }
    }
    cmdOrderWalkEnd();
}

void cmdShipDiedRemove(LinkedList* orders, Ship* ship)
{
    SelectionList* one = selListOfOne(ship);
    // The outer walk spans both removals, so records dropped by the first are freed after the
    // second has run. The ship goes as a member first and then as a target.
    cmdOrderWalkBegin();
    cmdRemoveShipsFromOrders(orders, one);
    cmdShipRemoveFromOrders(orders, ship, CMD_REMOVE_DIED);
    cmdOrderWalkEnd();
    memRelease(one);
    // The order clean-up may run more than once for a ship, but the caps and the lab count must
    // fall just once; lossCounted guards that.
    if (ship->lossCounted) {
        return;
    }
    ship->lossCounted = 1;
    univCapsShipRemoved(ship, ship->owner);
    if (ship->shipType == ResearchShip && ship->owner != nullptr) {
        rmLabLose(ship->owner);
    }
}

void cmdShipDetachedRemove(Ship* ship)
{
    cmdShipRemoveFromOrders(&universe.orders, ship, CMD_REMOVE_LEFT_GAME);
}

void cmdShipCapturedRemove(Ship* ship)
{
    cmdShipRemoveFromOrders(&universe.orders, ship, CMD_REMOVE_CAPTURED);
    camCmdShipRemove(&camCmdMain, ship);
    // What the ship ran for its old owner stops.
    if (ship->shipType == DDDFrigate) {
        dddFrigateDronesScuttle(ship);
    } else if (ship->shipType == CloakGenerator) {
        cloakGeneratorDecloak(ship);
    } else if (ship->shipType == GravWellGenerator) {
        gravWellGeneratorDeactivate(ship);
    }
    shipAnimGunsClose(ship);
    if (ship->shipType != SensorArray) {
        shipAnimDockClose(ship);
        shipAnimSpecialClose(ship);
    }
}

void cmdShipCloakedRemove(Ship* ship)
{
    cmdShipRemoveFromOrders(&universe.orders, ship, CMD_REMOVE_CLOAKED);
    // The player's own ships stay in the camera's focus when they cloak, as do foreign ones the
    // player can still detect.
    if (ship->owner != universe.curPlayer && !proximityShipSeenByPlayer(universe.curPlayer, ship)) {
        camCmdShipRemove(&camCmdMain, ship);
    }
}

// The object leaves the targets of the order's passive attack and of its attack.
static void attackTargetsLeave(GroupOrder* order, Ship* entry)
{
    if (order->flags & ORDERFLAG_PASSIVEATTACK) {
        targetLeave(order, order->targets, entry);
    }
    // Both blocks use the same list. For an attack order with the passive flag, the second finds
    // the entry already gone and does nothing.
    if (order->type == ORDER_ATTACK) {
        targetLeave(order, order->targets, entry);
    }
}

void cmdDerelictTargetRemove(LinkedList* orders, UnivObject* derelict)
{
    // Target lists are typed as ships but also hold other objects. The cast serves to find the
    // entry by its address; no Ship field may be read through it.
    Ship* entry = reinterpret_cast<Ship*>(derelict);
    cmdOrderWalkBegin();
    for (GroupOrder* order = cmdOrderFirst(orders); order != nullptr; order = cmdOrderNext(order)) {
        attackTargetsLeave(order, entry);
        if (order->specialTargets != nullptr) {
            selListRemove(order->specialTargets, entry);
        }
    }
    cmdOrderWalkEnd();
}

void cmdResourceTargetRemove(LinkedList* orders, UnivObject* resource)
{
    Ship* entry = reinterpret_cast<Ship*>(resource);
    cmdOrderWalkBegin();
    for (GroupOrder* order = cmdOrderFirst(orders); order != nullptr; order = cmdOrderNext(order)) {
        attackTargetsLeave(order, entry);
        if (order->type == ORDER_COLLECT && order->resourceTarget == resource) {
            for (int32_t i = 0; i < order->ships->numShips; i++) {
                cmdShipCollectCleanup(order->ships->ship[i]);
            }
            // Goes through the setter so that the resource's count falls, which means the resource
            // must still exist at this point. The order itself stays, with no target.
            cmdOrderResourceTargetSet(order, nullptr);
        }
    }
    cmdOrderWalkEnd();
}

void cmdMissileTargetRemove(LinkedList* orders, UnivObject* missile)
{
    Ship* entry = reinterpret_cast<Ship*>(missile);
    cmdOrderWalkBegin();
    for (GroupOrder* order = cmdOrderFirst(orders); order != nullptr; order = cmdOrderNext(order)) {
        if (order->type == ORDER_ATTACK) {
            targetLeave(order, order->targets, entry);
        }
    }
    cmdOrderWalkEnd();
}

void cmdDockersOfShipAbort(Ship* host)
{
    // A host that cannot receive ships has no dockers, so the order list is not walked.
    if (!univShipStaticsOf(host)->canReceiveShips) {
        return;
    }
    for (GroupOrder* order = cmdOrderFirst(&universe.orders); order != nullptr; order = cmdOrderNext(order)) {
        if (order->type == ORDER_DOCK) {
            dockersStop(order, host, false);
        }
    }
}

void cmdLaunchOrdersOfPlayerCancel(const PlayerRecord* player)
{
    cmdOrderWalkBegin();
    for (GroupOrder* order = cmdOrderFirst(&universe.orders); order != nullptr; order = cmdOrderNext(order)) {
        if (order->type != ORDER_LAUNCH) {
            continue;
        }
        // The index moves on only past a ship that stays, since a removal puts another ship in the
        // same slot. If the first two of two ships are cancelled, both are handled at index 0.
        for (int32_t i = 0; i < order->ships->numShips;) {
            Ship* ship = order->ships->ship[i];
            // Capital ships finish their launch; CryoTray and Probe are the exceptions that can be
            // cancelled.
            const bool mayCancel = !univShipStaticsOf(ship)->isCapitalShip || ship->shipType == CryoTray ||
                                   ship->shipType == Probe;
            if (ship->owner == player && mayCancel) {
                dockShipLaunchEnd(ship);
                selListRemove(order->ships, ship);
                ship->order = nullptr;
            } else {
                i++;
            }
        }
        if (order->ships->numShips == 0) {
            cmdOrderRemove(order);
        }
    }
    cmdOrderWalkEnd();
}

// The per-type part of deleting an order or changing its type.
static void orderTypeDataFree(GroupOrder* order)
{
    // Works by the order's current type, so it has to run before the type is changed. The ship
    // list itself is left for the caller.
    SelectionList* ships = order->ships;
    switch (order->type) {
    case ORDER_MOVE:
        for (int32_t i = 0; i < ships->numShips; i++) {
            ships->ship[i]->ownDestination = {0.0f, 0.0f, 0.0f};
            ships->ship[i]->moveStart = {0.0f, 0.0f, 0.0f};
        }
        break;
    case ORDER_ATTACK:
        cmdAttackOrderCleanup(order);
        memRelease(order->targets);
        order->targets = nullptr;
        break;
    case ORDER_DOCK:
        dockOrderCleanup(order);
        break;
    case ORDER_LAUNCH:
        dockLaunchOrderCleanup(order);
        break;
    case ORDER_COLLECT:
        cmdCollectOrderCleanup(order);
        break;
    case ORDER_SPECIAL:
        cmdSpecialOrderCleanup(order);
        break;
    case ORDER_PARADE:
        if (order->parade != nullptr) {
            paradeDataFree(static_cast<ParadeData*>(order->parade));
            memRelease(order->parade);
            order->parade = nullptr;
        }
        break;
    case ORDER_HYPERSPACE:
        for (int32_t i = 0; i < ships->numShips; i++) {
            cmdShipHyperspaceClear(ships->ship[i]);
        }
        break;
    default:
        break;
    }
}

void cmdOrderDelete(GroupOrder* order)
{
    SelectionList* ships = order->ships;
    if (order->flags & ORDERFLAG_PROTECT) {
        memRelease(order->protectList);
        order->protectList = nullptr;
        order->flags &= static_cast<uint16_t>(~ORDERFLAG_PROTECT);
    }
    if (order->flags & ORDERFLAG_FORMATION) {
        for (int32_t i = 0; i < ships->numShips; i++) {
            ships->ship[i]->formationOrder = nullptr;
        }
        memRelease(order->customFormation);
        order->customFormation = nullptr;
        order->flags &= static_cast<uint16_t>(~ORDERFLAG_FORMATION);
    }
    if (order->flags & ORDERFLAG_PASSIVEATTACK) {
        cmdAttackOrderCleanup(order);
        memRelease(order->targets);
        // The null matters: an attack order with the passive flag comes to orderTypeDataFree next,
        // which releases targets again, and a stale pointer would be freed twice.
        order->targets = nullptr;
        order->flags &= static_cast<uint16_t>(~ORDERFLAG_PASSIVEATTACK);
    }
    tacticsOrderRetreatsRemove(order);
    cmdShipsOrderClear(order);
    orderTypeDataFree(order);
    // The ship list goes last because the steps above still walk it.
    memRelease(ships);
    order->ships = nullptr;
}

// Strips what belongs to the current type so that the order can take another. Ships, formation,
// protection and passive attack stay.
void cmdOrderDataCleanup(GroupOrder* order)
{
    tacticsOrderRetreatsRemove(order);
    orderTypeDataFree(order);
    // The fly-on flag belongs to an attack; an order of another type must not carry it further.
    if (order->type != ORDER_ATTACK) {
        order->flags &= static_cast<uint16_t>(~ORDERFLAG_FLYON);
    }
}

void cmdProtectEnd(GroupOrder* order)
{
    order->flags &= static_cast<uint16_t>(~ORDERFLAG_PROTECT);
    memRelease(order->protectList);
    order->protectList = nullptr;
    // A sphere is worked out again once the flag and the list are gone, so the new shape is
    // computed for an order that protects nothing.
    if ((order->flags & ORDERFLAG_FORMATION) && order->formationType == SPHERE_FORMATION &&
        order->ships->numShips > 0) {
        formationRecompute(order);
    }
}

void cmdPassiveAttackEnd(GroupOrder* order)
{
    // Without the flag the targets may belong to a full attack, so they are left alone.
    if ((order->flags & ORDERFLAG_PASSIVEATTACK) == 0) {
        return;
    }
    order->flags &= static_cast<uint16_t>(~ORDERFLAG_PASSIVEATTACK);
    cmdAttackOrderCleanup(order);
    memRelease(order->targets);
    order->targets = nullptr;
}

void cmdShipSpecialStop(Ship* ship)
{
    // The salvager flag is tested before the type and ends the function, so a flagged ship gets no
    // clean-up by type.
    if (ship->flags2 & SHIP2_Salvager) {
        salCapTargetFlagClear(ship);
        salCapTargetDrop(ship);
        return;
    }
    switch (ship->shipType) {
    case HeavyCorvette:
        heavyCorvetteBurstReset(ship);
        break;
    case MinelayerCorvette:
        minelayerCorvetteStop(ship);
        break;
    case RepairCorvette:
        repairCorvetteStop(ship);
        break;
    case AdvanceSupportFrigate:
        repairBeamStop(ship);
        break;
    default:
        // No other type keeps special state past its order; a collector's
        // harvest beam in particular belongs to its collect order.
        break;
    }
}

void cmdSpecialOrderCleanup(GroupOrder* order)
{
    for (int32_t i = 0; i < order->ships->numShips; i++) {
        Ship* ship = order->ships->ship[i];
        // Covers beam-capable ships of other types, which cmdShipSpecialStop passes over. For an
        // AdvanceSupportFrigate the beam may be stopped twice.
        if (univShipStaticsOf(ship)->repairBeamCapable != 0) {
            repairBeamStop(ship);
        }
        cmdShipSpecialStop(ship);
    }
    memRelease(order->specialTargets);
    order->specialTargets = nullptr;
}

// Used both for a ship leaving its collect order and for a whole order whose resource is gone, so
// in either case the ship's harvesting starts again from state 0.
void cmdShipCollectCleanup(Ship* ship)
{
    harvestShipStop(ship);
    ship->harvestState = 0;
    ship->harvestAiState = 0;
}

// The resource's count is not touched here; cmdOrderRemove and the two setters take care of it.
void cmdCollectOrderCleanup(GroupOrder* order)
{
    for (int32_t i = 0; i < order->ships->numShips; i++) {
        cmdShipCollectCleanup(order->ships->ship[i]);
    }
}
