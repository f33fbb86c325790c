// Order entry points: moves, hyperspace jumps, attacks, passive attacks,
// specials, halts, tactics, scuttling, resource transfers, launches, timed
// builds, guarding, parades and formation joins.
#include "orders/cmdentry.h"

#include <cmath>
#include <cstring>

#include "audio/soundevent.h"
#include "audio/speech.h"
#include "core/debug.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/tweakfiles.h"
#include "ingame/cm.h"
#include "ingame/rm.h"
#include "orders/attack.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "orders/formation.h"
#include "orders/parade.h"
#include "orders/protect.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "script/sp.h"
#include "script/tut.h"
#include "shiptypes/salcap.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univstats.h"
#include "universe/univcaps.h"
#include "universe/univnew.h"

// Turns commands given to a selection of ships into GroupOrder records on an order list, and into
// the charges, launches and builds that go with them. The move, hyperspace, attack and halt
// commands first change in place the orders lying wholly inside the selection, then pass the
// leftover ships to a function that reuses an exact match or makes a fresh order. An in-place
// change ends the old activity and cleans up its data before the new type is set, and attaches the
// ships with cmdShipsOrderSet near its end. Target and protect lists are duplicated, so an order
// owns its copy and callers keep theirs, though several commands filter the passed selection.
// Player balances, statistics, the clock and the ship list are shared through universe.
float CMD_SCUTTLE_DELAY_MIN = 0.0f;
float CMD_SCUTTLE_DELAY_MAX = 1.0f;

constexpr uint32_t SOUND_ShipMove = 0x400;
constexpr uint32_t SOUND_ResourcesReceived = 277;
// Ships with this bit are passed over by cmdLaunchShips and cmdAutoLaunchHosts, while
// cmdAutoLaunchOfHost picks them out to launch.
constexpr uint16_t SPECIAL_KeptDocked = 0x100;
constexpr int32_t TACTICS_Evasive = 0;
constexpr int32_t TACTICS_Aggressive = 2;

static Vector3 unitFromTo(Vector3 from, Vector3 to)
{
    Vector3 heading = vecSub(to, from);
    vecUnitize(&heading);
    return heading;
}

static const ShipTypeOps* shipOps(const Ship* ship)
{
    return &univShipStaticsOf(ship)->custshipheader;
}

static bool isStrikeCraft(const Ship* ship)
{
    const int32_t shipClass = univShipStaticsOf(ship)->shipclass;
    return shipClass == CLASS_Fighter || shipClass == CLASS_Corvette;
}

// Both upper bounds must hold: the number of players in this game and the number of records.
// Callers index universe.players only after this check.
static bool playerIndexValid(int32_t index)
{
    return index >= 0 && index < universe.numPlayers && index < UNIV_PLAYER_RECORDS;
}

// Any non-zero state counts as out; such players neither give nor receive resources and get no
// builds.
static bool playerOut(const PlayerRecord* player)
{
    return player->state != 0;
}

// Records where the move began for each ship. Ships that keep attacking while they move pass
// withSound as false, so their start points are stored silently.
static void shipsMoveStart(const SelectionList* ships, bool withSound)
{
    for (int32_t i = 0; i < ships->numShips; i++) {
        Ship* ship = ships->ship[i];
        ship->moveStart = ship->position;
        if (withSound) {
            soundEventPlaySound(ship, SOUND_ShipMove, nullptr);
        }
    }
}

// Resets the move state of the formation's leader only, or of every ship.
static void orderMoveStateReset(GroupOrder* order)
{
    // A formation flag on an empty order falls to the list reset, so ship[0] is not read from an
    // empty list.
    if ((order->flags & ORDERFLAG_FORMATION) && order->ships->numShips > 0) {
        cmdShipMoveStateReset(order->ships->ship[0], 1);
    } else {
        cmdShipsMoveStateReset(order->ships, 1);
    }
}

static void probeLaunchedMark(const SelectionList* ships)
{
    // Two 32-bit words are written below, hence the demand for at least 8 bytes. A probe in a
    // larger group is left unmarked.
    if (ships->numShips == 1 && ships->ship[0]->shipType == Probe && ships->ship[0]->typeData != nullptr &&
        ships->ship[0]->typeDataSize >= 8) {
        auto* words = reinterpret_cast<int32_t*>(ships->ship[0]->typeData);
        words[0] = 1;
        float time = universe.time;
        // memcpy stores the bits of the float unchanged; assigning it to the int32_t word would
        // cut off the fraction.
        std::memcpy(&words[1], &time, sizeof time);
    }
}

// Steps 1 and 2 of the keeping rule: every non-empty order up to the one that
// was last when the walk began and lying wholly inside the copy is kept and
// changed; the ships left in the copy are returned (the caller frees them).
template <typename Change> static SelectionList* ordersKeep(LinkedList* orders, const SelectionList* ships, Change change)
{
    SelectionList* rest = selListDuplicate(ships, "cmdRest", 0);
    if (orders->tail == nullptr) {
        return rest;
    }
    // An order inside the copy holds a ship of it, so only the orders that
    // the ships left in the copy point at are looked at.  Deleted orders stay
    // linked until the walk ends and keep their rank, so the walk still stops
    // at the order that was last.
    const int64_t lastRank = static_cast<const GroupOrder*>(orders->tail->object)->listRank;
    cmdOrderWalkBegin();
    for (GroupOrder* order = cmdShipsOrderNext(rest, nullptr); order != nullptr && order->listRank <= lastRank;
         order = cmdShipsOrderNext(rest, order)) {
        if (order->ships->numShips > 0 && selListIsSubset(order->ships, rest)) {
            // The ships leave rest before change runs, so the next lookup goes by unclaimed ships
            // only, even when change splits the order and makes new ones.
            selListSubtract(rest, order->ships);
            change(order);
        }
    }
    cmdOrderWalkEnd();
    return rest;
}

// A new order of the ships, after they left every order they were in.
static GroupOrder* orderMake(LinkedList* orders, const SelectionList* ships, uint16_t type, uint16_t flags)
{
    cmdRemoveShipsFromOrders(orders, ships);
    return cmdOrderNew(orders, ships, type, flags);
}

// Sends each ship to the destination plus its own offset from centre, scaled by a factor, so the
// group keeps its shape but may close up. The factor depends on how far the group travels compared
// with its radius, the distance of the outermost ship from centre.
void cmdShipsDestinationsSet(SelectionList* ships, Vector3 centre, Vector3 destination)
{
    // A lone ship goes exactly to the destination, even if it does not stand at centre.
    if (ships->numShips == 1) {
        ships->ship[0]->ownDestination = destination;
        return;
    }
    if (ships->numShips < 1) {
        return;
    }
    const float d = std::sqrt(vecLengthSquared(vecSub(destination, centre)));
    // Starting below zero lets the first ship's squared distance replace it, even when that is 0.
    // At least two ships are present here, so the root below never sees a negative value.
    float largest = -1.0f;
    for (int32_t i = 0; i < ships->numShips; i++) {
        const float sq = vecLengthSquared(vecSub(ships->ship[i]->position, centre));
        largest = sq > largest ? sq : largest;
    }
    const float radius = std::sqrt(largest);
    // A group sitting on one point has no spread to keep; a ratio limit of 1
    // or less leaves no range to grow the factor over.
    float factor = SHRINKMIN;
    if (radius <= 0.0f) {
        factor = 1.0f;
    } else if (d >= radius) {
        const float ratio = d / radius;
        // The factor grows in a straight line from SHRINKMIN at ratio 1 to SHRINKMAX at
        // DISTMAXRATIO. With d 300, radius 100 and a limit of 5, ratio is 3 and (3 - 1) / (5 - 1)
        // = 0.5, halfway between the two. Moves shorter than the radius skip this branch and keep
        // SHRINKMIN.
        if (ratio < DISTMAXRATIO && DISTMAXRATIO > 1.0f) {
            factor = SHRINKMIN + (SHRINKMAX - SHRINKMIN) * (ratio - 1.0f) / (DISTMAXRATIO - 1.0f);
        } else {
            factor = SHRINKMAX;
        }
    }
    for (int32_t i = 0; i < ships->numShips; i++) {
        Ship* ship = ships->ship[i];
        Vector3 offset = vecSub(ship->position, centre);
        if (factor != 1.0f) {
            offset = {offset.x * factor, offset.y * factor, offset.z * factor};
        }
        ship->ownDestination = vecAdd(destination, offset);
    }
}

// The ships of list that are fighters, corvettes or cannot move and attack.
static SelectionList* strikeCraftOf(const SelectionList* list)
{
    SelectionList* split = selListAlloc(list->numShips);
    // The result holds at most SEL_FIXED_CAPACITY ships; matching ships past that point are not
    // split off. The caller releases the list.
    for (int32_t i = 0; i < list->numShips && split->numShips < SEL_FIXED_CAPACITY; i++) {
        Ship* ship = list->ship[i];
        if (isStrikeCraft(ship) || univShipStaticsOf(ship)->cantMoveAndAttack) {
            split->ship[split->numShips++] = ship;
        }
    }
    return split;
}

// Turns the order into a move in place, so its formation flag survives. An order that is already a
// move skips the cleanup and is merely given a new destination. The from point serves both as the
// start of the heading and as the centre from which the ships' offsets are measured.
static void orderBecomesMove(GroupOrder* order, Vector3 from, Vector3 to)
{
    if (order->type != ORDER_MOVE) {
        // The cleanup runs while the order still carries its old type; the other in-place changes
        // keep the same sequence.
        cmdOrderDataCleanup(order);
        cmdOrderTypeSet(order, ORDER_MOVE);
    }
    order->destination = to;
    order->heading = unitFromTo(from, to);
    orderMoveStateReset(order);
    cmdShipsDestinationsSet(order->ships, from, to);
    shipsMoveStart(order->ships, true);
    cmdShipsOrderSet(order, 1);
    probeLaunchedMark(order->ships);
}

// An attack order can end in three ways. If none of its ships can move while attacking, the whole
// order becomes a move. If only some cannot, those are split into a move order of their own and
// the others keep attacking on the way. With two fighters and one ship that can do both, the
// fighters break off and the third flies and fires. Other order types simply become moves.
void cmdMoveOrderChange(LinkedList* orders, GroupOrder* order, Vector3 from, Vector3 to)
{
    cmdProtectEnd(order);
    cmdPassiveAttackEnd(order);
    if (order->type == ORDER_ATTACK &&
        (cmdListHasStrikeCraft(order->ships) || cmdListHasCantMoveAndAttack(order->ships))) {
        if (cmdListNoneMovesWhileAttacking(order->ships)) {
            orderBecomesMove(order, from, to);
            return;
        }
        SelectionList* split = strikeCraftOf(order->ships);
        // The formation is noted before the ships leave this order, since the split ships end up
        // in a new order that has to be put into formation again.
        const bool formation = (order->flags & ORDERFLAG_FORMATION) != 0;
        const int32_t formationType = order->formationType;
        // Once out of the attack order, the split ships take the plain-move branch of
        // cmdMoveOrderNew; otherwise its loop would find their attack and carry it over.
        cmdRemoveShipsFromOrders(orders, split);
        cmdMoveOrderNew(orders, split, from, to);
        if (formation) {
            formationShips(orders, split, formationType);
        }
        memRelease(split);
    }
    // The split may have taken ships away, so the count is tested again before ship[0] is read.
    if (order->type == ORDER_ATTACK && order->ships->numShips > 0) {
        Ship* first = order->ships->ship[0];
        if ((first->flags2 & SHIP2_AttackMoveEnded) == 0) {
            // The type stays ORDER_ATTACK and the targets are kept; this flag and the destination
            // add the movement to the attack.
            order->flags |= ORDERFLAG_MOVEATTACK;
            order->destination = to;
            order->heading = unitFromTo(from, to);
            cmdShipsMoveStateReset(order->ships, 1);
            cmdShipsDestinationsSet(order->ships, from, to);
            shipsMoveStart(order->ships, false);
            cmdShipsOrderSet(order, 1);
            return;
        }
        // The mark works once: it makes this command a plain move and is cleared, so a later move
        // during an attack keeps the attack again.
        first->flags2 &= ~SHIP2_AttackMoveEnded;
    }
    orderBecomesMove(order, from, to);
}

// Ships that already form exactly one order have it changed in place. Otherwise attacking ships
// are first gathered into attack orders of their own with the same targets, which are then told to
// move, and the remaining ships share one plain move order. If A and B attack together with E
// while A, B and C are told to move, A and B get a new attack order that moves, C gets a move, and
// E carries on. The caller's list is not changed.
void cmdMoveOrderNew(LinkedList* orders, SelectionList* ships, Vector3 from, Vector3 to)
{
    if (ships->numShips == 0) {
        return;
    }
    probeLaunchedMark(ships);
    if (GroupOrder* same = cmdOrderFindByShips(orders, ships)) {
        cmdMoveOrderChange(orders, same, from, to);
        return;
    }
    SelectionList* copy = selListDuplicate(ships, "cmdMoveCopy", 0);
    // The position advances even when the copy shrinks (the order of the
    // ships decides which attack orders are carried over, on every machine).
    for (int32_t i = 0; i < copy->numShips; i++) {
        const GroupOrder* attack = copy->ship[i]->order;
        if (attack == nullptr || attack->type != ORDER_ATTACK) {
            continue;
        }
        SelectionList* attackers = selListAlloc(attack->ships->numShips);
        for (int32_t j = 0; j < attack->ships->numShips && attackers->numShips < SEL_FIXED_CAPACITY; j++) {
            if (selListHasShip(copy, attack->ships->ship[j])) {
                attackers->ship[attackers->numShips++] = attack->ships->ship[j];
            }
        }
        // Taken out of the copy now, these ships are not swept into the plain move order at the
        // end.
        selListSubtract(copy, attackers);
        // Targets and formation are saved before the ships are removed, because the removal can
        // empty the old attack order. The attack pointer is not read after that.
        SelectionList* targets = selListDuplicate(attack->targets, "cmdMoveTargets", 0);
        const bool formation = (attack->flags & ORDERFLAG_FORMATION) != 0;
        const int32_t formationType = attack->formationType;
        cmdRemoveShipsFromOrders(orders, attackers);
        if (formation) {
            formationShips(orders, attackers, formationType);
        }
        // If putting the ships into formation gave them a shared order, this finds it by its ships
        // and changes it in place, so the formation carries over.
        cmdAttackOrderNew(orders, attackers, targets);
        // When the attack order now holds exactly these ships, this call matches it at once and
        // ends in cmdMoveOrderChange, not in this loop again.
        cmdMoveOrderNew(orders, attackers, from, to);
        memRelease(targets);
        memRelease(attackers);
    }
    if (copy->numShips > 0) {
        GroupOrder* order = orderMake(orders, copy, ORDER_MOVE, 0);
        order->destination = to;
        order->heading = unitFromTo(from, to);
        cmdShipsMoveStateReset(order->ships, 1);
        cmdShipsDestinationsSet(order->ships, from, to);
        shipsMoveStart(order->ships, true);
        cmdShipsOrderSet(order, 1);
    }
    memRelease(copy);
}

// Ships that cannot move are dropped from the caller's own list. The move-away record is taken
// while the old orders still stand; only then are orders changed or made.
void cmdMoveShips(LinkedList* orders, SelectionList* ships, Vector3 from, Vector3 to)
{
    selListDropImmobile(ships);
    salCapOrderChanged(ships, ORDER_MOVE, nullptr, nullptr);
    if (ships->numShips == 0) {
        return;
    }
    tacticsMoveAwayRecord(orders, ships);
    SelectionList* rest = ordersKeep(orders, ships,
                                     [orders, from, to](GroupOrder* order) { cmdMoveOrderChange(orders, order, from, to); });
    cmdMoveOrderNew(orders, rest, from, to);
    memRelease(rest);
}

// Adds up a price for each ship from its type's row: row[0] is the base, row[1] the rate per unit
// of distance beyond row[2], and row[3] the ceiling. With a row of 100, 0.5, 1000 and 400, a
// distance of 500 costs 100, 1200 costs 200, and 5000 works out at 2100 but is held to 400.
int32_t cmdHyperspaceCostGet(float distance, const SelectionList* ships)
{
    float total = 0.0f;
    for (int32_t i = 0; i < ships->numShips; i++) {
        const float* row = tweakHyperspaceCosts[ships->ship[i]->shipType].values;
        float cost = row[0];
        if (distance >= row[2]) {
            cost = row[0] + row[1] * (distance - row[2]);
        }
        total += cost < row[3] ? cost : row[3];
    }
    // The fraction is cut off once, from the total: three ships at 33.4 cost 100, not 99.
    return static_cast<int32_t>(total);
}

// An order already in hyperspace keeps its destination and its progress; only guarding and passive
// attack are ended. Charging for the jump is left to cmdHyperspaceShips.
void cmdHyperspaceOrderChange(GroupOrder* order, Vector3 from, Vector3 to)
{
    cmdProtectEnd(order);
    cmdPassiveAttackEnd(order);
    if (order->type == ORDER_HYPERSPACE) {
        debugPrint("\nA little wierd:  Ships that were hyperspaceing have been given an order to hyperspace again.  "
                   "Ignoreing...");
        return;
    }
    cmdOrderDataCleanup(order);
    order->heading = unitFromTo(from, to);
    order->destination = to;
    cmdOrderTypeSet(order, ORDER_HYPERSPACE);
    orderMoveStateReset(order);
    // A reused order must begin its jump from the first state with a fresh timer.
    order->hyperspaceState = 0;
    order->hyperspaceTime = 0.0f;
    cmdShipsOrderSet(order, 1);
}

void cmdHyperspaceOrderNew(LinkedList* orders, SelectionList* ships, Vector3 from, Vector3 to)
{
    if (ships->numShips == 0) {
        return;
    }
    if (GroupOrder* same = cmdOrderFindByShips(orders, ships)) {
        cmdHyperspaceOrderChange(same, from, to);
        return;
    }
    GroupOrder* order = orderMake(orders, ships, ORDER_HYPERSPACE, 0);
    order->destination = to;
    order->heading = unitFromTo(from, to);
    cmdShipsMoveStateReset(order->ships, 1);
    cmdShipsOrderSet(order, 1);
}

// The jump is all or nothing: the owner of the first ship pays for the whole group before any
// order is touched, and if the balance falls short nothing changes. Ships unable to jump are
// dropped from the caller's list first, so they are not paid for.
void cmdHyperspaceShips(LinkedList* orders, SelectionList* ships, Vector3 from, Vector3 to)
{
    selListDropNoHyperspace(ships);
    if (ships->numShips == 0) {
        return;
    }
    // One distance, from the group's start point to its destination, prices all the ships,
    // wherever each of them stands.
    const int32_t cost = cmdHyperspaceCostGet(std::sqrt(vecLengthSquared(vecSub(to, from))), ships);
    PlayerRecord* payer = ships->ship[0]->owner;
    // Every payer must afford the jump, whatever its index: a balance never goes negative.
    if (payer == nullptr || payer->resourceUnits < cost) {
        return;
    }
    payer->resourceUnits -= cost;
    universe.stats[payer->index].ruSpent += cost;
    tacticsMoveAwayRecord(orders, ships);
    for (int32_t i = 0; i < ships->numShips; i++) {
        cmdShipRemoveFromOrders(orders, ships->ship[i], CMD_REMOVE_DIED | CMD_REMOVE_HYPERSPACE);
    }
    SelectionList* rest = ordersKeep(orders, ships, [from, to](GroupOrder* order) {
        // Each order keeps its first ship's offset from the start point, so separate orders do not
        // all arrive at one spot. With from at x 100, to at x 900 and the first ship at x 110, the
        // order goes to x 910. ordersKeep passes only non-empty orders, so ship[0] exists.
        cmdHyperspaceOrderChange(order, from, vecAdd(vecSub(order->ships->ship[0]->position, from), to));
    });
    if (rest->numShips > 0) {
        cmdHyperspaceOrderNew(orders, rest, from, vecAdd(vecSub(rest->ship[0]->position, from), to));
    }
    memRelease(rest);
}

// Keeps only the ships that can attack (with the warning); false when the
// command has no ships or no targets left.
static bool attackersCheck(SelectionList* ships, const SelectionList* targets)
{
    if (!selListAllCanAttack(ships)) {
        // Filters the list onto itself, so the caller's selection shrinks and its later steps see
        // only the ships that can attack.
        selListFilterCanAttack(ships, ships);
        debugPrint("\nWARNING: ships not capable of attacking told to attack");
    }
    if (ships->numShips == 0) {
        return false;
    }
    if (targets == nullptr || targets->numShips == 0) {
        debugPrint("\nWARNING: NO SHIPS TO ATTACK.");
        return false;
    }
    return true;
}

// Leaves hyperspace orders alone and gives any other order the new targets. It does not end
// guarding itself; both callers here call cmdProtectEnd first.
void cmdAttackOrderChange(GroupOrder* order, SelectionList* targets)
{
    cmdPassiveAttackEnd(order);
    if (order->type == ORDER_HYPERSPACE) {
        return;
    }
    // Remembered now because the type is overwritten below, and the final reset depends on it.
    const bool wasAttack = order->type == ORDER_ATTACK;
    if (wasAttack && order->targets != nullptr && selListsIdentical(order->targets, targets)) {
        // The same targets again leave the attack running and only cancel the movement added to
        // it.
        order->flags &= static_cast<uint16_t>(~ORDERFLAG_MOVEATTACK);
        return;
    }
    cmdOrderDataCleanup(order);
    // The targets are copied after the cleanup, so the argument must not be the order's own target
    // list, which the cleanup may release.
    SelectionList* copy = selListDuplicate(targets, "cmdTargets", 0);
    cmdAttackTargetsAssign(order->ships, copy, 1);
    cmdOrderTypeSet(order, ORDER_ATTACK);
    order->targets = copy;
    if (order->flags & ORDERFLAG_FORMATION) {
        order->formationEngaged = 0;
    }
    cmdShipsOrderSet(order, 1);
    // Switching from one attack to another resets only the arrival state; ships coming from
    // another kind of order have their whole move state reset.
    if (wasAttack) {
        cmdShipsArrivalReset(order->ships, 1);
    } else {
        cmdShipsMoveStateReset(order->ships, 1);
    }
}

// Returns the order that now holds the ships, or null when no ship can attack or there are no
// targets. It may shrink the passed list. With an exact match the existing order is returned, even
// if the change left it as it was.
GroupOrder* cmdAttackOrderNew(LinkedList* orders, SelectionList* ships, SelectionList* targets)
{
    if (!attackersCheck(ships, targets)) {
        return nullptr;
    }
    if (GroupOrder* same = cmdOrderFindByShips(orders, ships)) {
        cmdProtectEnd(same);
        cmdAttackOrderChange(same, targets);
        return same;
    }
    GroupOrder* order = orderMake(orders, ships, ORDER_ATTACK, 0);
    order->targets = selListDuplicate(targets, "cmdTargets", 0);
    cmdAttackTargetsAssign(order->ships, order->targets, 1);
    cmdShipsMoveStateReset(order->ships, 1);
    cmdShipsOrderSet(order, 1);
    return order;
}

void cmdAttackShips(LinkedList* orders, SelectionList* ships, SelectionList* targets)
{
    if (!attackersCheck(ships, targets)) {
        return;
    }
    salCapOrderChanged(ships, ORDER_ATTACK, nullptr, targets);
    // The list now holds only attackers. An order of two fighters and a ship that cannot attack is
    // therefore no longer inside it: the fighters fall to the rest and get a new order, while the
    // third ship keeps the old one.
    SelectionList* rest = ordersKeep(orders, ships, [targets](GroupOrder* order) {
        cmdProtectEnd(order);
        cmdAttackOrderChange(order, targets);
    });
    if (rest->numShips > 0) {
        cmdAttackOrderNew(orders, rest, targets);
    }
    memRelease(rest);
}

// More than half of the ships were halted within the cancel time.
static bool mostlyHalted(const SelectionList* ships)
{
    int32_t halted = 0;
    for (int32_t i = 0; i < ships->numShips; i++) {
        halted += ships->ship[i]->haltUntil > universe.time ? 1 : 0;
    }
    // The share must be above one half: 2 halted of 4 is not enough, 3 of 4 is. The count test
    // comes first so that an empty list gives false without dividing by zero.
    return ships->numShips > 0 && static_cast<float>(halted) / static_cast<float>(ships->numShips) > 0.5f;
}

// Returns 1 if a passive attack may be laid over the order. Idle, halted and parading orders
// accept one, moving and docking orders accept one unless they contain strike craft, and the
// remaining types refuse.
int32_t cmdPassiveAttackAllowed(const GroupOrder* order, const SelectionList* targets)
{
    if (order->flags & ORDERFLAG_FLYON) {
        return 0;
    }
    if (order->flags & ORDERFLAG_PASSIVEATTACK) {
        if (order->targets == nullptr || targets == nullptr || targets->numShips == 0) {
            return 0;
        }
        // Different targets count as a change of an attack already running and are allowed
        // whatever the order's type. The same ships fall through to the test by type.
        if (!selListsSameShips(order->targets, targets)) {
            return 1;
        }
    }
    switch (order->type) {
    case ORDER_NONE:
    case ORDER_HALT:
    case ORDER_PARADE:
        return 1;
    case ORDER_MOVE:
    case ORDER_DOCK:
        return cmdListHasStrikeCraft(order->ships) ? 0 : 1;
    default:
        return 0;
    }
}

// Passive attack is a flag over the existing order: the type stays, so an order that moves is
// still a move. Nothing happens if most of its ships were halted recently.
void cmdPassiveAttackSet(GroupOrder* order, SelectionList* targets)
{
    if (mostlyHalted(order->ships)) {
        return;
    }
    // Copying before the old list is released keeps this correct even when targets is the order's
    // own list.
    SelectionList* copy = selListDuplicate(targets, "cmdPassive", 0);
    cmdAttackTargetsAssign(order->ships, copy, 0);
    memRelease(order->targets);
    order->targets = copy;
    order->flags |= ORDERFLAG_PASSIVEATTACK;
    order->flags &= static_cast<uint16_t>(~ORDERFLAG_FLYON);
    cmdShipsMoveStateReset(order->ships, 0);
    cmdShipsOrderSet(order, 0);
    if (order->type == ORDER_NONE && (order->flags & ORDERFLAG_FORMATION)) {
        formationHeadingLock(order, 0);
    }
}

// Unlike cmdAttackShips, this does not split the selection by its existing orders. The ships
// either match one order exactly, which may refuse, or all leave their orders for a new one of
// type ORDER_NONE carrying the passive flag.
void cmdPassiveAttackShips(LinkedList* orders, SelectionList* ships, SelectionList* targets)
{
    if (ships->numShips == 0) {
        return;
    }
    if (targets == nullptr || targets->numShips == 0) {
        debugPrint("\nWARNING: NO SHIPS TO PASSIVE ATTACK.");
        return;
    }
    if (GroupOrder* same = cmdOrderFindByShips(orders, ships)) {
        if (cmdPassiveAttackAllowed(same, targets)) {
            cmdPassiveAttackSet(same, targets);
        } else {
            debugPrint("\nWARNING: Couldn't change order to passive attack");
        }
        return;
    }
    // Tested before orderMake, so ships that were just halted stay in the orders they have.
    if (mostlyHalted(ships)) {
        return;
    }
    GroupOrder* order = orderMake(orders, ships, ORDER_NONE, ORDERFLAG_PASSIVEATTACK);
    order->targets = selListDuplicate(targets, "cmdPassive", 0);
    cmdAttackTargetsAssign(order->ships, order->targets, 0);
    cmdShipsMoveStateReset(order->ships, 0);
    cmdShipsOrderSet(order, 0);
}

// Null targets are valid and leave specialTargets null, which is how a special without targets is
// stored.
void cmdSpecialOrderChange(GroupOrder* order, SelectionList* targets)
{
    cmdProtectEnd(order);
    cmdPassiveAttackEnd(order);
    cmdOrderDataCleanup(order);
    order->specialTargets = targets != nullptr ? selListDuplicate(targets, "cmdSpecial", 0) : nullptr;
    cmdOrderTypeSet(order, ORDER_SPECIAL);
    cmdShipsOrderSet(order, 1);
}

// With targets, the whole selection gets one special order. Without targets, ships whose special
// is a single action fire it at once and keep their current orders, and only ships with a
// continuous special receive an order. The work is done on a copy, so the caller's list keeps all
// its ships.
void cmdSpecialShips(LinkedList* orders, SelectionList* ships, SelectionList* targets)
{
    if (ships->numShips == 0) {
        return;
    }
    Ship* first = ships->ship[0];
    // A lone SalCapCorvette already working on one of the given targets returns here, so repeating
    // the command does not disturb the task under way.
    if (ships->numShips == 1 && first->shipType == SalCapCorvette && first->order != nullptr &&
        first->order->type == ORDER_SPECIAL && targets != nullptr && salCapTargetGet(first) != nullptr &&
        selListHasShip(targets, reinterpret_cast<const Ship*>(salCapTargetGet(first)))) {
        return;
    }
    if (first->owner == universe.curPlayer) {
        // Only the local player hears the reply, and the break limits it to one however many ships
        // of these types are selected.
        for (int32_t i = 0; i < ships->numShips; i++) {
            const int32_t type = ships->ship[i]->shipType;
            if (type == AdvanceSupportFrigate || type == Carrier || type == RepairCorvette ||
                type == ResourceCollector || type == ResourceController) {
                speechEventRequest(first, SPEECH_SpecialAcknowledged, 0, 0, first->owner->index, 0, 0.0f, 0);
                break;
            }
        }
    }
    salCapOrderChanged(ships, ORDER_SPECIAL, nullptr, targets);
    SelectionList* copy = selListDuplicate(ships, "cmdSpecialShips", 0);
    if (targets == nullptr) {
        // The index advances only when a ship stays: after a removal the next ship has moved into
        // slot i and would otherwise be skipped.
        for (int32_t i = 0; i < copy->numShips;) {
            Ship* ship = copy->ship[i];
            if (!univShipStaticsOf(ship)->specialActivateIsContinuous) {
                selListRemoveOrdered(copy, ship);
                if (shipOps(ship)->specialActivate != nullptr) {
                    shipOps(ship)->specialActivate(ship);
                }
            } else {
                i++;
            }
        }
        if (copy->numShips == 0) {
            memRelease(copy);
            return;
        }
    }
    // A selection with a SalCapCorvette never reuses an order; its ships leave their old ones and
    // get a new special order.
    GroupOrder* same = selListCountType(copy, SalCapCorvette) == 0 ? cmdOrderFindByShips(orders, copy) : nullptr;
    if (same != nullptr) {
        cmdSpecialOrderChange(same, targets);
    } else {
        GroupOrder* order = orderMake(orders, copy, ORDER_SPECIAL, 0);
        order->specialTargets = targets != nullptr ? selListDuplicate(targets, "cmdSpecial", 0) : nullptr;
        cmdShipsOrderSet(order, 1);
    }
    memRelease(copy);
}

// Also serves as the change that cmdHaltShips passes to ordersKeep. The move-while-attacking flag
// is cleared here, or the halted order would still be marked as moving.
void cmdHaltOrderChange(GroupOrder* order)
{
    cmdProtectEnd(order);
    cmdPassiveAttackEnd(order);
    order->flags &= static_cast<uint16_t>(~ORDERFLAG_MOVEATTACK);
    cmdOrderDataCleanup(order);
    cmdOrderTypeSet(order, ORDER_HALT);
    cmdShipsOrderSet(order, 1);
}

// Ships docking or launching with a host are not halted directly: they are marked to break off and
// dropped from the passed list, so they keep their order. A ResearchShip is the exception and is
// halted like the others.
void cmdHaltOrderNew(LinkedList* orders, SelectionList* ships)
{
    if (ships->numShips == 0) {
        return;
    }
    for (int32_t i = 0; i < ships->numShips;) {
        Ship* ship = ships->ship[i];
        const GroupOrder* order = ship->order;
        if (order != nullptr && (order->type == ORDER_DOCK || order->type == ORDER_LAUNCH) &&
            ship->dockHostRef != nullptr && ship->shipType != ResearchShip) {
            ship->dockAbortService = 1;
            selListRemoveOrdered(ships, ship);
        } else {
            i++;
        }
    }
    salCapOrderChanged(ships, ORDER_HALT, nullptr, nullptr);
    if (ships->numShips == 0) {
        return;
    }
    if (GroupOrder* same = cmdOrderFindByShips(orders, ships)) {
        Ship* first = same->ships->ship[0];
        // The speech depends on what the ships were doing, so it must be chosen before
        // cmdHaltOrderChange overwrites the type.
        if (same->type == ORDER_MOVE) {
            speechEventRequest(first, SPEECH_HaltMove, 0, 0, first->owner != nullptr ? first->owner->index : 0, 0,
                               0.0f, 0);
        } else if (same->type == ORDER_ATTACK) {
            speechEventRequest(first, SPEECH_HaltAttack, 0, 0, first->owner != nullptr ? first->owner->index : 0,
                               0, 0.0f, 0);
        }
        cmdHaltOrderChange(same);
        return;
    }
    GroupOrder* order = orderMake(orders, ships, ORDER_HALT, 0);
    cmdShipsOrderSet(order, 1);
}

void cmdHaltShips(LinkedList* orders, SelectionList* ships)
{
    if (ships->numShips == 0) {
        return;
    }
    for (int32_t i = 0; i < ships->numShips; i++) {
        Ship* ship = ships->ship[i];
        const GroupOrder* order = ship->order;
        // Halting ships that are already idle holds back passive attacks for a while; halting busy
        // ships only stops them. At time 100 with a modifier of 5, an idle ship gets 105, and
        // mostlyHalted counts it until then. This loop must run before the orders change, since
        // afterwards every halted ship would look idle.
        const bool idle = order == nullptr || order->type == ORDER_NONE || order->type == ORDER_HALT ||
                          order->type == ORDER_PARADE;
        ship->haltUntil = idle ? universe.time + TW_GLOBAL_PASSIVE_ATTACK_CANCEL_MODIFIER : 0.0f;
    }
    SelectionList* rest = ordersKeep(orders, ships, cmdHaltOrderChange);
    cmdHaltOrderNew(orders, rest);
    memRelease(rest);
}

void cmdTacticsSet(LinkedList*, SelectionList* ships, int32_t tactics)
{
    if (tactics < TACTICS_Evasive || tactics > TACTICS_Aggressive) {
        return;
    }
    for (int32_t i = 0; i < ships->numShips; i++) {
        Ship* ship = ships->ship[i];
        // The target is dropped only on the switch into evasive and only for ships with a pair
        // leader; a ship that is already evasive keeps its target.
        if (tactics == TACTICS_Evasive && ship->tactics != TACTICS_Evasive && ship->pairLeader != nullptr) {
            ship->target = nullptr;
        }
        ship->tactics = tactics;
    }
}

void cmdKamikazeShips(LinkedList*, SelectionList* ships)
{
    for (int32_t i = 0; i < ships->numShips; i++) {
        Ship* ship = ships->ship[i];
        const GroupOrder* order = ship->order;
        if (order == nullptr) {
            continue;
        }
        // Only ships engaged on something can ram: those attacking, or a SalCapCorvette on a
        // special order. The others in the selection are passed over.
        if (order->type == ORDER_ATTACK || (ship->shipType == SalCapCorvette && order->type == ORDER_SPECIAL)) {
            ship->flags2 |= SHIP2_Kamikaze | SHIP2_OwnAttackSteers;
            ship->kamikazeState = 0;
        }
    }
}

// Sets a time of death for each ship, spread at random so that a group does not go all at once.
// The ships are not destroyed here.
void cmdScuttleShips(LinkedList*, SelectionList* ships)
{
    if (tutorialGame && !tutCommandEnabled("Scuttle")) {
        return;
    }
    for (int32_t i = 0; i < ships->numShips; i++) {
        // One draw per ship from the shared universe stream: changing the number or order of draws
        // would shift the later random results of the game.
        const uint32_t r = rngNext(RNG_UNIVERSE_STREAM);
        const float span = CMD_SCUTTLE_DELAY_MAX - CMD_SCUTTLE_DELAY_MIN;
        // Dividing by 2 to the power 32 turns the draw into a fraction. With limits of 0 and 1, a
        // draw of 2147483648 gives a delay of 0.5. The product is taken in double because a float
        // cannot hold every 32-bit value.
        ships->ship[i]->deathTime = universe.time + CMD_SCUTTLE_DELAY_MIN +
                                    static_cast<float>(static_cast<double>(span) * r / 4294967296.0);
    }
}

void cmdResourcesTransfer(int32_t, int32_t toPlayer, int32_t fromPlayer, int32_t amount, int32_t kind)
{
    // An amount below 1 is refused, since a negative one would pull resources from the receiver.
    // Kinds 101 to 103 move no resources here.
    if (amount < 1 || (kind >= 101 && kind <= 103) || !playerIndexValid(toPlayer) || !playerIndexValid(fromPlayer) ||
        toPlayer == fromPlayer) {
        return;
    }
    PlayerRecord* to = &universe.players[toPlayer];
    PlayerRecord* from = &universe.players[fromPlayer];
    // The sender must hold the full amount; there is no partial transfer. What leaves one balance
    // is exactly what enters the other.
    if (playerOut(to) || playerOut(from) || from->resourceUnits < amount) {
        return;
    }
    from->resourceUnits -= amount;
    to->resourceUnits += amount;
    universe.stats[fromPlayer].ruGiven += amount;
    universe.stats[toPlayer].ruReceived += amount;
    universe.stats[toPlayer].totalGained += amount;
    if (from == universe.curPlayer) {
        speechEventRequest(nullptr, SPEECH_ResourcesSent, 0, 0, fromPlayer, 0, 0.0f, 0);
    } else if (to == universe.curPlayer) {
        soundEventPlaySound(nullptr, SOUND_ResourcesReceived, nullptr);
        speechEventRequest(nullptr, SPEECH_ResourcesReceived, 0, 0, toPlayer, 0, 0.0f, 0);
    }
}

static bool shipInUniverse(const Ship* ship)
{
    // A ship inside a host sits in that host's own list, so the list its node belongs to tells
    // whether it is out in the world.
    return ship->shipsNode.list == &universe.ships;
}

// Handles only the first ship of the list. A ship already launching or already out is ignored, so
// a repeated command does no harm. The order and its launchHost are in place before the docking
// code starts the launch.
void cmdLaunchShip(LinkedList* orders, SelectionList* oneShip, Ship* host)
{
    if (oneShip->numShips < 1 || host == nullptr) {
        return;
    }
    Ship* ship = oneShip->ship[0];
    if ((ship->flags2 & SHIP2_Launching) != 0 || shipInUniverse(ship)) {
        return;
    }
    SelectionList* one = selListOfOne(ship);
    GroupOrder* order = orderMake(orders, one, ORDER_LAUNCH, 0);
    memRelease(one);
    order->launchHost = host;
    dockShipLaunchBegin(ship, host);
    dockLaunchStateClear(ship);
    cmdShipsMoveStateReset(order->ships, 1);
    cmdShipsOrderSet(order, 1);
}

void cmdLaunchShips(LinkedList* orders, SelectionList* ships, Ship* host)
{
    if (ships == nullptr || host == nullptr) {
        return;
    }
    for (int32_t i = 0; i < ships->numShips; i++) {
        Ship* ship = ships->ship[i];
        if ((ship->special & SPECIAL_KeptDocked) != 0) {
            continue;
        }
        SelectionList* one = selListOfOne(ship);
        cmdLaunchShip(orders, one, host);
        memRelease(one);
    }
}

// Launches the ships inside host for which launch(ship) holds; the count.
template <typename Launch> static int32_t hostLaunch(Ship* host, Launch launch)
{
    auto* inside = static_cast<ShipsInside*>(host->shipsInside);
    int32_t launched = 0;
    if (inside == nullptr) {
        return 0;
    }
    ListNode* node = inside->ships.head;
    while (node != nullptr) {
        // The next node is read first because launching can take the ship out of this list.
        ListNode* next = node->next;
        auto* ship = static_cast<Ship*>(node->object);
        if (launch(ship)) {
            SelectionList* one = selListOfOne(ship);
            cmdLaunchShip(&universe.orders, one, host);
            memRelease(one);
            launched++;
        }
        node = next;
    }
    return launched;
}

static bool hostHoldsShips(const Ship* host)
{
    const auto* inside = static_cast<const ShipsInside*>(host->shipsInside);
    // A DDDFrigate never counts as a host here, even with ships inside.
    return inside != nullptr && inside->ships.count > 0 && host->shipType != DDDFrigate;
}

// Bit 0 of mask stands for the mothership and bits 1 to 4 for carriers[0] to carriers[3]. A mask
// of 10, which is 2 + 8, selects carriers[0] and carriers[2].
int32_t cmdAutoLaunchHosts(PlayerRecord* player, uint32_t mask)
{
    Ship* mothership = nullptr;
    Ship* carriers[4];
    cmdLaunchHostsGet(player, &mothership, carriers);
    int32_t launched = 0;
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        auto* host = static_cast<Ship*>(node->object);
        if (host->owner != player || !hostHoldsShips(host)) {
            continue;
        }
        bool selected = (mask & 1) != 0 && host == mothership;
        for (int32_t i = 0; i < 4; i++) {
            selected = selected || ((mask & (2u << i)) != 0 && host == carriers[i]);
        }
        if (selected) {
            launched += hostLaunch(host, [](const Ship* ship) { return (ship->special & SPECIAL_KeptDocked) == 0; });
        }
    }
    return launched;
}

// Acts only on the bits that differ from the player's setting. Going from 1 to 3 leaves the
// mothership alone and launches from carriers[0]. Turning a bit off just clears it. However many
// hosts launch, there is at most one speech, and none if nothing was launched.
void cmdAutoLaunchSet(uint32_t bits, int32_t playerIndex)
{
    if (playerIndex < 0 || playerIndex >= UNIV_PLAYER_RECORDS) {
        return;
    }
    PlayerRecord* player = &universe.players[playerIndex];
    int32_t launched = 0;
    for (uint32_t bit = 1; bit <= 16; bit <<= 1) {
        if ((bits & bit) == (player->autoLaunch & bit)) {
            continue;
        }
        if (bits & bit) {
            player->autoLaunch |= bit;
            launched += cmdAutoLaunchHosts(player, bit);
        } else {
            player->autoLaunch &= ~bit;
        }
    }
    if (launched > 0 && singlePlayerMission != 16) {
        speechEventRequest(nullptr, SPEECH_AutoLaunch, 0, 0, playerIndex, 0, 0.0f, 0);
    }
}

// Goes through all of the player's hosts and launches what must not stay: ships with the
// SPECIAL_KeptDocked bit and ships beyond the host's capacity.
void cmdAutoLaunchOfHost(PlayerRecord* player)
{
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        auto* host = static_cast<Ship*>(node->object);
        if (host->owner == player && hostHoldsShips(host)) {
            hostLaunch(host, [host](const Ship* ship) {
                return (ship->special & SPECIAL_KeptDocked) != 0 || cmdHostOverCapacity(host, ship);
            });
        }
    }
}

// Creates a finished ship at its builder, enters it in the player's counts and places it inside.
// It then launches if automatic launch is on for that builder or the builder is too full. Returns
// null, with nothing created, if the builder, player or ship type is unusable. No price is charged
// here; cmdBuildShipTimed takes it in advance.
Ship* cmdBuiltShipCreate(LinkedList* orders, int32_t shipType, int32_t race, int32_t playerIndex, Ship* builder)
{
    if (builder == nullptr || !playerIndexValid(playerIndex) || playerOut(&universe.players[playerIndex]) ||
        univShipStaticsIfLoaded(shipType, race) == nullptr) {
        return nullptr;
    }
    PlayerRecord* player = &universe.players[playerIndex];
    Ship* mothership = nullptr;
    Ship* carriers[4];
    cmdLaunchHostsGet(player, &mothership, carriers);
    // Uses the same bits as cmdAutoLaunchHosts. A builder that is neither the mothership nor a
    // listed carrier leaves 0, so only lack of room can launch the ship.
    uint32_t hostBit = builder == mothership ? 1u : 0u;
    for (int32_t i = 0; i < 4 && hostBit == 0; i++) {
        hostBit = builder == carriers[i] ? 2u << i : 0u;
    }
    Ship* ship = univNewShip(shipType, race, &builder->position, static_cast<uint16_t>(playerIndex), 2);
    univCapsShipAdded(ship, player);
    univStatsShipBuilt(ship, playerIndex);
    // The pending counts belong to the local player alone. The limits keep the index inside the
    // table and the count from going below zero.
    if (playerIndex == universe.curPlayerIndex && shipType < CM_SHIP_TYPES && cmPendingBuilt[shipType] > 0) {
        cmPendingBuilt[shipType] -= 1;
    }
    if (shipType == ResearchShip) {
        rmLabAdd(player);
    }
    // Must come before the launch: cmdLaunchShip ignores a ship that is linked in universe.ships.
    dockShipPutInside(ship, builder);
    if ((player->autoLaunch & hostBit) != 0 || cmdHostOverCapacity(builder, ship)) {
        SelectionList* one = selListOfOne(ship);
        cmdLaunchShip(orders, one, builder);
        memRelease(one);
    }
    return ship;
}

// Takes the full price at once and queues a build order that falls due at a set frame. Too small a
// balance leaves everything as it was.
void cmdBuildShipTimed(LinkedList* orders, int32_t shipType, int32_t race, int32_t playerIndex, Ship* builder)
{
    if (builder == nullptr || !playerIndexValid(playerIndex)) {
        return;
    }
    const ShipStatics* statics = univShipStaticsIfLoaded(shipType, race);
    PlayerRecord* player = &universe.players[playerIndex];
    if (statics == nullptr || playerOut(player) || player->resourceUnits < statics->buildCost) {
        return;
    }
    player->resourceUnits -= statics->buildCost;
    universe.stats[playerIndex].ruSpent += statics->buildCost;
    // Counted before the new order is added, or the build would wait for itself as well.
    const int32_t pending = cmdBuildsPendingCount(shipType, builder, playerIndex);
    // A build order has no ships; the walk in ordersKeep passes over such empty orders.
    SelectionList* none = selListAlloc(1);
    GroupOrder* order = cmdOrderNew(orders, none, ORDER_BUILD, 0);
    memRelease(none);
    order->buildPlayer = playerIndex;
    order->builder = builder;
    order->buildRace = race;
    order->buildType = shipType;
    // Builds of one type at one builder follow each other. At frame 1000 with a build time of 200
    // and two pending, this one is due at 1000 + 3 * 200 = 1600.
    order->buildDoneFrame = static_cast<int32_t>(universe.frame) + (pending + 1) * statics->buildTime;
    cmdShipsOrderSet(order, 1);
}

// Guarding is a flag on an order of type ORDER_NONE, with its own copy of the protected ships.
// Returns the order, or null when there are no guards or nothing to protect; in the latter case
// salCapOrderChanged has still been told of a halt.
GroupOrder* cmdProtectShips(LinkedList* orders, SelectionList* guards, SelectionList* protectees)
{
    if (guards->numShips == 0) {
        return nullptr;
    }
    salCapOrderChanged(guards, ORDER_HALT, nullptr, nullptr);
    if (protectees == nullptr || protectees->numShips == 0) {
        return nullptr;
    }
    if (GroupOrder* same = cmdOrderFindByShips(orders, guards)) {
        cmdProtectOrderChange(same, protectees);
        return same;
    }
    GroupOrder* order = orderMake(orders, guards, ORDER_NONE, ORDERFLAG_PROTECT);
    order->protectList = selListDuplicate(protectees, "cmdProtect", 0);
    order->protectState = 0;
    cmdShipsOrderSet(order, 1);
    cmdProtectLoopMark(order);
    return order;
}

// The same protected ships again only set the guard state back to 0. A different list ends the old
// activity and puts the guards on the new one.
void cmdProtectOrderChange(GroupOrder* order, SelectionList* protectees)
{
    order->protectState = 0;
    if ((order->flags & ORDERFLAG_PROTECT) && order->protectList != nullptr &&
        selListsIdentical(order->protectList, protectees)) {
        return;
    }
    cmdProtectEnd(order);
    cmdOrderDataCleanup(order);
    cmdOrderTypeSet(order, ORDER_NONE);
    order->flags |= ORDERFLAG_PROTECT;
    order->protectList = selListDuplicate(protectees, "cmdProtect", 0);
    cmdShipsOrderSet(order, 1);
    cmdProtectLoopMark(order);
    // Done last, so the sphere is worked out with the new protect list already in place.
    if ((order->flags & ORDERFLAG_FORMATION) && order->formationType == SPHERE_FORMATION) {
        formationRecompute(order);
    }
}

// Builds a list one longer and swaps it in, since the old one may have no room. The order points
// at the new list before the old is released; any pointer a caller holds to the old order->ships
// is dead afterwards.
void cmdFormationShipAppend(Ship* ship, GroupOrder* order)
{
    SelectionList* old = order->ships;
    SelectionList* grown = selListAlloc(old->numShips + 1);
    grown->reserved = old->reserved;
    for (int32_t i = 0; i < old->numShips; i++) {
        grown->ship[grown->numShips++] = old->ship[i];
    }
    grown->ship[grown->numShips++] = ship;
    order->ships = grown;
    memRelease(old);
    cmdShipOrderSet(ship, order, 1);
}

// The ship must be in the order's list before the formation is recomputed, or it would get no
// place in it.
void cmdFormationShipJoin(Ship* ship, GroupOrder* order)
{
    cmdFormationShipAppend(ship, order);
    ship->formationOrder = order;
    formationRecompute(order);
    cmdShipMoveStateReset(ship, 1);
}

void cmdParadeJoin(LinkedList* orders, Ship* ship, Ship* host)
{
    if (GroupOrder* parade = cmdParadeOrderFind(orders, host)) {
        paradeJoinExisting(ship, parade);
    } else {
        paradeOrderNew(orders, ship, host);
    }
}

// Gathers the selection around one host chosen from it. The host keeps its own order, and each
// other ship leaves its orders before joining.
void cmdParadeShips(LinkedList* orders, SelectionList* ships)
{
    const int32_t hostIndex = selListFindParadeHost(ships);
    if (hostIndex < 0) {
        debugPrint("\nWarning: No ship to form parade around");
        return;
    }
    Ship* host = ships->ship[hostIndex];
    for (int32_t i = 0; i < ships->numShips; i++) {
        Ship* ship = ships->ship[i];
        if (ship == host) {
            continue;
        }
        const GroupOrder* order = ship->order;
        // Ships already parading around this host are skipped, so repeating the command does not
        // pull them from their places.
        if (order != nullptr && order->type == ORDER_PARADE && order->parade != nullptr &&
            static_cast<const ParadeData*>(order->parade)->host == host) {
            continue;
        }
        SelectionList* one = selListOfOne(ship);
        cmdRemoveShipsFromOrders(orders, one);
        memRelease(one);
        cmdParadeJoin(orders, ship, host);
    }
}

// Per program: the hooks of the modules above, set at start-up.
static CmdAllianceHook cmdAllianceHook;
static CmdConstructionHook cmdConstructionHook;

void cmdAllianceHookSet(CmdAllianceHook hook)
{
    cmdAllianceHook = hook;
}

void cmdAllianceRequest(int32_t type, int32_t first, int32_t second)
{
    // The pointer starts out null, so a request made before a hook is set is dropped quietly.
    if (cmdAllianceHook != nullptr) {
        cmdAllianceHook(type, first, second);
    }
}

void cmdConstructionHookSet(CmdConstructionHook hook)
{
    cmdConstructionHook = hook;
}

// Forwards the job only with a builder, a valid player who is still in the game, and a hook, so
// the hook can rely on those three. The three values are passed on unread.
void cmdConstructionJob(int32_t command, LinkedList*, int32_t a, int32_t b, int32_t c, int32_t playerIndex,
                        Ship* builder)
{
    if (builder == nullptr || !playerIndexValid(playerIndex) || playerOut(&universe.players[playerIndex]) ||
        cmdConstructionHook == nullptr) {
        return;
    }
    cmdConstructionHook(command, a, b, c, playerIndex, builder);
}

// Operation 0 assigns the technology to the lab and 1 clears the lab; any other operation is
// ignored.
void cmdResearchCommand(int32_t operation, int32_t playerIndex, int32_t lab, int32_t technology)
{
    if (!playerIndexValid(playerIndex) || lab < 0) {
        return;
    }
    PlayerRecord* player = &universe.players[playerIndex];
    if (operation == 0) {
        rmLabAssign(player, lab, technology);
    } else if (operation == 1) {
        rmLabClear(player, lab);
    }
}

// Decides where a ship goes after leaving its host. A ResearchShip with a partner docks with it
// and can no longer be selected; other ships join the host's formation if it has one, or else its
// parade.
void cmdLaunchedShipRejoin(LinkedList* orders, Ship* ship, Ship* host)
{
    if (ship->shipType == ResearchShip && cmdResearchShipHasPartner(ship)) {
        ship->flags &= ~uint32_t(SOF_Selectable);
        SelectionList* one = selListOfOne(ship);
        dockShips(orders, one, DOCK_WITH_RESEARCH_PARTNER, nullptr);
        memRelease(one);
        return;
    }
    // A deleted order can stay linked for a while, so the pointer alone is not enough: joining an
    // order about to go would leave the ship without one.
    if (host->formationOrder != nullptr && !host->formationOrder->deletePending) {
        cmdFormationShipJoin(ship, host->formationOrder);
    } else {
        cmdParadeJoin(orders, ship, host);
    }
}
