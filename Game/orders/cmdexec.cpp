// Order execution: the per-tick walk of the order list, the steps of each
// order type with and without formation, the move steps, the fly-on of strike
// craft and their forming up into small formations.
#include "orders/cmdexec.h"

#include "ai/aiplayer.h"
#include "audio/speech.h"
#include "core/mem.h"
#include "core/tweakfiles.h"
#include "orders/attack.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/cmdhyperspace.h"
#include "orders/dock.h"
#include "orders/formation.h"
#include "orders/harvest.h"
#include "orders/parade.h"
#include "orders/protect.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "script/sp.h"
#include "shiptypes/shiptypeops.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

// Navigation of a ship under a move order: without turning (it keeps facing
// its targets) or turning to fly.
constexpr uint32_t MOVE_NAV_NO_TURN = NAV_CHECK_OBSCURED | NAV_RETURN_AT_ONCE;
constexpr uint32_t MOVE_NAV_TURN = NAV_TURN_FIRST | NAV_TRACK_HEADING | NAV_CAR_TURN | NAV_CHECK_OBSCURED |
                                   NAV_RETURN_AT_ONCE;
// A formation leader closing in on its target or flying to its dock host.
constexpr uint32_t LEADER_NAV_TO_TARGET = NAV_TRACK_HEADING | NAV_CAR_TURN;
constexpr uint32_t LEADER_NAV_TO_HOST = NAV_TRACK_HEADING | NAV_CAR_TURN | NAV_CHECK_OBSCURED | NAV_RETURN_AT_ONCE;
// A strike craft flying a fly-on leg.
constexpr uint32_t FLYON_NAV = NAV_TRACK_HEADING | NAV_RAW_VELOCITY;
// Half-size of the arrival cube around a destination, and while the ship dodges.
constexpr float MOVE_ARRIVAL_CUBE = 50.0f;
constexpr float MOVE_ARRIVAL_CUBE_DODGING = 250.0f;
// The least speed of a move (negative: at least this many units per second).
constexpr float MOVE_LEAST_SPEED = -20.0f;
// A dock order flown by a formation whose ships make their own way to the host.
constexpr uint32_t DOCK_FLAG_NO_GROUP_FLIGHT = 0x100;
// Ships per strike group, and the fly-on's "no target" distance.
constexpr int32_t STRIKE_GROUP_SIZE = 11;
constexpr float NO_TARGET_DIST_SQ = 1e21f;
// Speech events when a move arrives: the local mothership, and a local probe.
constexpr float SPEECH_ARRIVAL_DELAY = 5.0f;

static Ship* firstShip(const GroupOrder* order)
{
    return order->ships->numShips > 0 ? order->ships->ship[0] : nullptr;
}

// ---- move steps -------------------------------------------------------------

static bool shipDodging(const Ship* ship)
{
    return ship->dodging != 0 || ship->dodgeTime > universe.time;
}

static int32_t researchLinked(const Ship* ship)
{
    return ship->shipType == ResearchShip && (ship->flags & SOF_Grouped) != 0 ? 1 : 0;
}

// The end of a move for a ship that has arrived: it halts and (unless
// noTurn) levels out along the order's heading; 1 once it stands still and
// level.  Out of line: the ships under way pass it by.
[[gnu::noinline]] static int32_t moveArrivedStep(const GroupOrder* order, Ship* ship, int32_t noTurn)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    const int32_t halted = aitrackHaltMotionAndZero(ship);
    if (noTurn != 0 || (statics->pitchdescend != 0.0f && ship->descendFactor < 0.0f)) {
        return halted;
    }
    // A move straight up or down has no heading to level out along.
    Vector3 dir = {order->heading.x, order->heading.y, 0.0f};
    if (vecDot(&dir, &dir) == 0.0f) {
        return halted;
    }
    vecUnitize(&dir);
    const int32_t level =
        aitrackTurnToHeading(ship, &dir, FLYSHIP_HEADINGACCURACY, FLYSHIP_HEADINGACCURACY, statics->sinbank, 0);
    return halted != 0 && level != 0 ? 1 : 0;
}

// One tick of one ship flying to destination (cleared on arrival with its
// moveStart); 1 once it has arrived and stands still (and, unless noTurn,
// level along the order's heading).  Inlined into the move steps' loops, so
// that a ship under way costs no call of its own.
[[gnu::always_inline]] static inline int32_t moveStepOne(const GroupOrder* order, Ship* ship, Vector3* destination,
                                                         int32_t noTurn, float speed)
{
    if (ship->moveArrived == 0) {
        const float cube = shipDodging(ship) ? MOVE_ARRIVAL_CUBE_DODGING : MOVE_ARRIVAL_CUBE;
        if (aitrackWithinCubeOfPoint(ship, destination, cube) == 0) {
            const uint32_t navigation = noTurn != 0 ? MOVE_NAV_NO_TURN : MOVE_NAV_TURN;
            if ((aishipNavigateToPoint(ship, destination, navigation, speed, nullptr) & AISHIP_ARRIVED) == 0) {
                return 0;
            }
        }
        ship->moveArrived = 1;
        ship->ownDestination = {0.0f, 0.0f, 0.0f};
        ship->moveStart = {0.0f, 0.0f, 0.0f};
    } else if (ship->moveArrived != 1) {
        return 0;
    }
    return moveArrivedStep(order, ship, noTurn);
}

// Whether a ship may not turn during its move: rotMask and its statics let it
// turn to retaliate (the statics are read only when rotMask is set).
static int32_t turnsToRetaliate(const Ship* ship, int32_t rotMask)
{
    return rotMask != 0 ? rotMask & univShipStaticsOf(ship)->rotateToRetaliate : 0;
}

int32_t cmdMoveStepShips(GroupOrder* order, int32_t rotMask)
{
    // The steps change no ship list: the list and what the order says of all
    // its ships are read once.
    const SelectionList* ships = order->ships;
    const int32_t count = ships->numShips;
    const bool moveAttack = (order->flags & ORDERFLAG_MOVEATTACK) != 0;
    int32_t done = 1;
    for (int32_t i = 0; i < count; i++) {
        Ship* ship = ships->ship[i];
        if (i + 1 < count) {
            univShipPrefetch(ships->ship[i + 1]);
        }
        int32_t noTurn = 0;
        if (ship->shipType == ResearchShip) {
            noTurn = researchLinked(ship) != 0 ? 1 : turnsToRetaliate(ship, rotMask);
        } else {
            noTurn = moveAttack ? 1 : turnsToRetaliate(ship, rotMask);
        }
        const float speed = ship->shipType == HeadShotAsteroid ? -tacticsMaxVelocityGet(ship) : MOVE_LEAST_SPEED;
        // Ships still under way keep their own destinations when another arrives.
        done = moveStepOne(order, ship, &ship->ownDestination, noTurn, speed) != 0 ? done : 0;
    }
    return done;
}

int32_t cmdMoveStepLeader(GroupOrder* order, int32_t rotMask)
{
    Ship* leader = firstShip(order);
    if (leader == nullptr) {
        return 1;
    }
    const int32_t noTurn = researchLinked(leader) != 0 ? 1 : rotMask & univShipStaticsOf(leader)->rotateToRetaliate;
    const uint8_t wasArrived = leader->moveArrived;
    const int32_t done = moveStepOne(order, leader, &order->destination, noTurn, order->travelSpeed);
    if (wasArrived == 0 && leader->moveArrived == 1 && (order->flags & ORDERFLAG_MOVEATTACK) != 0) {
        // The members fly by their slots: their own move data is of no use.
        for (int32_t i = 1; i < order->ships->numShips; i++) {
            order->ships->ship[i]->ownDestination = {0.0f, 0.0f, 0.0f};
            order->ships->ship[i]->moveStart = {0.0f, 0.0f, 0.0f};
        }
    }
    return done;
}

// ---- halts, specials, builds -------------------------------------------------

// Halts motion only when rotMask and its statics let it turn to retaliate,
// else motion and rotation; 1 once it stands still.
static int32_t shipHalt(Ship* ship, int32_t rotMask)
{
    return (rotMask & univShipStaticsOf(ship)->rotateToRetaliate) != 0 ? aitrackHaltMotionAndZero(ship)
                                                                 : aitrackHaltAll(ship);
}

int32_t cmdShipsStop(GroupOrder* order, int32_t rotMask)
{
    int32_t done = 1;
    for (int32_t i = 0; i < order->ships->numShips; i++) {
        done = shipHalt(order->ships->ship[i], rotMask) != 0 ? done : 0;
    }
    return done;
}

int32_t cmdSpecialStep(GroupOrder* order)
{
    const bool withTargets = order->specialTargets != nullptr && order->specialTargets->numShips > 0;
    int32_t done = 1;
    for (int32_t i = 0; i < order->ships->numShips; i++) {
        Ship* ship = order->ships->ship[i];
        const ShipTypeOps& ops = univShipStaticsOf(ship)->custshipheader;
        int32_t shipDone = 1;
        if (withTargets) {
            if (ops.specialTargets != nullptr) {
                shipDone = ops.specialTargets(ship, order->specialTargets);
            }
        } else if (ops.specialActivate != nullptr) {
            shipDone = ops.specialActivate(ship);
        }
        done = shipDone != 0 ? done : 0;
    }
    return done;
}

int32_t cmdBuildOrderStep(LinkedList* orders, GroupOrder* order)
{
    if (order->buildDoneFrame >= static_cast<int32_t>(universe.frame)) {
        return 0;
    }
    // A build whose builder has gone is still credited to the player it was ordered for.
    const int32_t playerIndex = order->builder != nullptr ? order->builder->owner->index : order->buildPlayer;
    cmdBuiltShipCreate(orders, order->buildType, order->buildRace, playerIndex, order->builder);
    return 1;
}

// ---- fly-on, strike groups, nearest target ------------------------------------

int32_t cmdAttackDoneFlyOn(GroupOrder* order, SelectionList* ships)
{
    if (ships->numShips == 0) {
        return 1;
    }
    const Ship* leader = ships->ship[0];
    if (universe.time - order->flyOnTime > TW_HOLDING_PATTERN_PATHTIME) {
        const Matrix3& m = leader->rotation;
        order->flyOnTime = universe.time;
        order->flyOnOffset = {
            (m.m12 * TW_HOLDING_PATTERN_RIGHT_COEFFICIENT + m.m13 * TW_HOLDING_PATTERN_HEADING_COEFFICIENT) *
                TW_HOLDING_PATTERN_PATH_DISTANCE,
            (m.m22 * TW_HOLDING_PATTERN_RIGHT_COEFFICIENT + m.m23 * TW_HOLDING_PATTERN_HEADING_COEFFICIENT) *
                TW_HOLDING_PATTERN_PATH_DISTANCE,
            (m.m32 * TW_HOLDING_PATTERN_RIGHT_COEFFICIENT + m.m33 * TW_HOLDING_PATTERN_HEADING_COEFFICIENT) *
                TW_HOLDING_PATTERN_PATH_DISTANCE,
        };
        order->flyOnTurns += 1;
        if (static_cast<float>(order->flyOnTurns) > TW_HOLDING_PATTERN_NUM_TURNS) {
            return 1;
        }
    }
    const int32_t flying = (order->flags & ORDERFLAG_FORMATION) != 0 ? 1 : ships->numShips;
    for (int32_t i = 0; i < flying; i++) {
        Ship* ship = ships->ship[i];
        Vector3 point = vecAdd(ship->flyOnStart, order->flyOnOffset);
        aishipNavigateToPoint(ship, &point, FLYON_NAV, TW_HOLDING_PATTERN_PATH_MAX_SPEED, nullptr);
    }
    return 0;
}

// Cuts group in list order into delta formations of STRIKE_GROUP_SIZE ships
// (the last holds the rest), each given the passive targets and the charges.
static void strikeGroupsMake(LinkedList* orders, const SelectionList* group, SelectionList* passive,
                             SelectionList* charges)
{
    SelectionList* chunk = selListAlloc(STRIKE_GROUP_SIZE);
    for (int32_t start = 0; start < group->numShips; start += STRIKE_GROUP_SIZE) {
        chunk->numShips = 0;
        for (int32_t i = start; i < group->numShips && chunk->numShips < STRIKE_GROUP_SIZE; i++) {
            chunk->ship[chunk->numShips++] = group->ship[i];
        }
        formationShips(orders, chunk, DELTA_FORMATION);
        if (passive != nullptr) {
            cmdPassiveAttackShips(orders, chunk, passive);
        }
        if (charges != nullptr) {
            cmdProtectShips(orders, chunk, charges);
        }
    }
    memRelease(chunk);
}

static SelectionList* copyUnlessEmpty(const SelectionList* list, const char* tag)
{
    return list != nullptr && list->numShips > 0 ? selListDuplicate(list, tag, 0) : nullptr;
}

void cmdStrikeGroupsFormUp(LinkedList* orders, GroupOrder* order)
{
    if ((order->flags & ORDERFLAG_FORMATION) != 0) {
        return;
    }
    SelectionList* passive =
        (order->flags & ORDERFLAG_PASSIVEATTACK) != 0 ? copyUnlessEmpty(order->targets, "strikePassive") : nullptr;
    SelectionList* charges =
        (order->flags & ORDERFLAG_PROTECT) != 0 ? copyUnlessEmpty(order->protectList, "strikeCharges") : nullptr;
    // The groups are split off before any formation is made: making one takes
    // ships out of this order.
    const int32_t count = order->ships->numShips;
    SelectionList* fighters = selListAlloc(count);
    SelectionList* corvettes = selListAlloc(count);
    SelectionList* others = selListAlloc(count);
    cmdListFightersGet(fighters, order->ships);
    cmdListCorvettesGet(corvettes, order->ships);
    cmdListNonStrikeGet(others, order->ships);
    for (SelectionList* group : {fighters, corvettes, others}) {
        strikeGroupsMake(orders, group, passive, charges);
        memRelease(group);
    }
    memRelease(passive);
    memRelease(charges);
}

float cmdNearestTargetDistSq(const GroupOrder* order)
{
    float nearest = NO_TARGET_DIST_SQ;
    const Ship* first = firstShip(order);
    if (first == nullptr || order->targets == nullptr) {
        return nearest;
    }
    for (int32_t i = 0; i < order->targets->numShips; i++) {
        const UnivObject* target = order->targets->ship[i];
        const float distSq = vecDistanceSquared(target->position, first->position);
        if (distSq < nearest) {
            nearest = distSq;
        }
    }
    return nearest;
}

// ---- the walk ----------------------------------------------------------------

// Clears the ships' stabilising permission; false when a ship is locked (or,
// in the campaign, gone into hyperspace), so that the order waits this tick.
static bool orderMayStep(const GroupOrder* order)
{
    const uint32_t lockFlags = singlePlayerGame != 0 ? uint32_t(SOF_Disabled | SOF_Hyperspace) : uint32_t(SOF_Disabled);
    for (int32_t i = 0; i < order->ships->numShips; i++) {
        Ship* ship = order->ships->ship[i];
        ship->stabiliseAllowed = 0;
        if ((ship->flags & lockFlags) != 0) {
            return false;
        }
    }
    return true;
}

static void orderFinish(GroupOrder* order)
{
    cmdOrderDataCleanup(order);
    cmdOrderTypeSet(order, ORDER_NONE);
}

// The order's flags once it has done its work: deleted when it carries
// nothing else, else kept as ORDER_NONE with its guard or passive targets.
static void orderDoneUnlessCarrying(GroupOrder* order, uint16_t carried)
{
    if ((order->flags & carried) == 0) {
        cmdOrderRemove(order);
    } else {
        orderFinish(order);
    }
}

// The passive part of a step: the ships fire at passive targets that come
// near, and the passive attack ends once they are gone.  Returns rotMask.
static int32_t passiveStep(GroupOrder* order)
{
    if ((order->flags & ORDERFLAG_PASSIVEATTACK) == 0) {
        return 0;
    }
    if (cmdPassiveAttackStep(order) != 0) {
        cmdPassiveAttackEnd(order);
    }
    order->flags &= static_cast<uint16_t>(~ORDERFLAG_FLYON);
    return 1;
}

static void moveArrivalSpeech(const GroupOrder* order)
{
    const PlayerRecord* local = universe.curPlayer;
    if (local == nullptr) {
        return;
    }
    Ship* mothership = local->mothership;
    if (mothership != nullptr && mothership->shipType == Mothership && selListHasShip(order->ships, mothership)) {
        speechEventRequest(mothership, SPEECH_MothershipArrived, 0, 0, universe.curPlayerIndex, 0,
                           SPEECH_ARRIVAL_DELAY, 0);
    }
    for (int32_t i = 0; i < order->ships->numShips; i++) {
        Ship* ship = order->ships->ship[i];
        if (ship->shipType == Probe && ship->owner == local) {
            speechEventRequest(ship, SPEECH_ProbeArrived, 0, 0, universe.curPlayerIndex, 0, SPEECH_ARRIVAL_DELAY, 0);
            break;
        }
    }
}

// An attack-move gives way to its move: the first ship's flag makes the
// order a plain move, back to the first ship's own move.
static void attackMoveResume(LinkedList* orders, GroupOrder* order, Ship* first)
{
    first->flags2 |= SHIP2_AttackMoveEnded;
    cmdMoveOrderChange(orders, order, first->moveStart, first->ownDestination);
}

// What becomes of an attack order after its step: attacked is the step's
// result (1 when the targets are gone).
static void attackComplete(LinkedList* orders, GroupOrder* order, int32_t attacked, bool formation)
{
    Ship* first = firstShip(order);
    const bool moveAttack = (order->flags & ORDERFLAG_MOVEATTACK) != 0 && first != nullptr;
    const bool stillMoving = !formation || (first != nullptr && first->moveArrived == 0);
    if (attacked == 0) {
        if (moveAttack &&
            (static_cast<int32_t>(universe.frame) & CHECK_ATTACKMOVE_TO_MOVE_RATE) == CHECK_ATTACKMOVE_TO_MOVE_FRAME &&
            cmdNearestTargetDistSq(order) >= movingAttackTurnsIntoMoveCommandDistance) {
            if (stillMoving) {
                attackMoveResume(orders, order, first);
            } else {
                cmdHaltOrderChange(order);
            }
        }
        return;
    }
    if (moveAttack && stillMoving) {
        attackMoveResume(orders, order, first);
    } else {
        orderFinish(order);
    }
}

// The guards of a guard order keep station: all near a single charge, a
// single guard near the group, else guard i near charge i mod the charges.
static void guardStep(GroupOrder* order, int32_t rotMask)
{
    SelectionList* charges = order->protectList;
    if (charges == nullptr || charges->numShips == 0) {
        return;
    }
    SelectionList* guards = order->ships;
    if (charges->numShips == 1) {
        for (int32_t i = 0; i < guards->numShips; i++) {
            cmdProtectFollowShip(guards->ship[i], charges->ship[0], rotMask);
        }
    } else if (guards->numShips == 1) {
        cmdProtectFollowGroup(guards->ship[0], charges, rotMask);
    } else {
        for (int32_t i = 0; i < guards->numShips; i++) {
            cmdProtectFollowShip(guards->ship[i], charges->ship[i % charges->numShips], rotMask);
        }
    }
}

// A resting order: deleted without flags, flown-on ships form up, passive
// fire with the first ship halted, or guarding.
static void restingStep(LinkedList* orders, GroupOrder* order)
{
    if (order->flags == 0) {
        cmdOrderRemove(order);
    } else if ((order->flags & ORDERFLAG_FLYON) != 0) {
        cmdStrikeGroupsFormUp(orders, order);
    } else if ((order->flags & ORDERFLAG_PROTECT) == 0) {
        if ((order->flags & ORDERFLAG_PASSIVEATTACK) == 0) {
            return;
        }
        passiveStep(order);
        Ship* first = firstShip(order);
        if (first == nullptr) {
            return;
        }
        if (univShipStaticsOf(first)->rotateToRetaliate == 0) {
            aitrackHaltAll(first);
        } else if (first->tactics != Evasive) {
            aitrackHaltMotionAndZero(first);
        }
    } else {
        guardStep(order, passiveStep(order));
    }
}

static void orderStep(LinkedList* orders, GroupOrder* order)
{
    switch (order->type) {
    case ORDER_NONE:
        restingStep(orders, order);
        break;
    case ORDER_MOVE:
        passiveStep(order);
        if (cmdMoveStepShips(order, 0) != 0) {
            moveArrivalSpeech(order);
            orderDoneUnlessCarrying(order, ORDERFLAG_PROTECT | ORDERFLAG_PASSIVEATTACK);
        }
        break;
    case ORDER_ATTACK: {
        const int32_t attacked = cmdAttackStep(order);
        if (!order->deletePending) {
            attackComplete(orders, order, attacked, false);
        }
        break;
    }
    case ORDER_DOCK:
        if (dockOrderStep(order) != 0) {
            if (order->resumeCollect == 0) {
                cmdOrderRemove(order);
            } else {
                cmdOrderDataCleanup(order);
                harvestOrderResume(order);
            }
        }
        break;
    case ORDER_LAUNCH:
        if (cmdLaunchStepOne(order) != 0) {
            // Deleting the order frees its ship list: the ship and its host
            // are read first.
            Ship* ship = order->ships->ship[0];
            Ship* host = order->launchHost;
            cmdOrderRemove(order);
            cmdLaunchedShipRejoin(orders, ship, host);
            aiplayerShipLaunched(ship);
        }
        break;
    case ORDER_COLLECT:
        if (harvestOrderStep(order) != 0) {
            Ship* collector = firstShip(order);
            cmdOrderRemove(order);
            Ship* mothership = collector != nullptr && collector->owner != nullptr ? collector->owner->mothership
                                                                                   : nullptr;
            if (mothership != nullptr) {
                cmdParadeJoin(orders, collector, mothership);
            }
        }
        break;
    case ORDER_BUILD:
        if (cmdBuildOrderStep(orders, order) != 0) {
            cmdOrderRemove(order);
        }
        break;
    case ORDER_SPECIAL:
        if (cmdSpecialStep(order) != 0) {
            cmdOrderRemove(order);
        }
        break;
    case ORDER_HALT:
        if (cmdShipsStop(order, passiveStep(order)) != 0) {
            orderDoneUnlessCarrying(order, 0xFFFF);
        }
        break;
    case ORDER_PARADE:
        paradeFlightUpdate(order, passiveStep(order));
        break;
    case ORDER_HYPERSPACE:
        if (cmdHyperspaceStep(order) != 0) {
            orderFinish(order);
        }
        break;
    default:
        break;
    }
}

static int32_t holdsFormationInBattle(const Ship* leader)
{
    return leader->tactics >= Evasive && leader->tactics <= Aggressive ? holdFormationDuringBattle[leader->tactics]
                                                                        : 0;
}

static void formationAttackStep(LinkedList* orders, GroupOrder* order, Ship* leader)
{
    if (order->formationEngaged == 0 && order->targets != nullptr && order->targets->numShips > 0) {
        UnivObject* target = order->targets->ship[0];
        if (cmdTargetInReach(leader, target) == 0) {
            aishipNavigateToPoint(leader, &target->position, LEADER_NAV_TO_TARGET, order->travelSpeed, nullptr);
            leader->passiveCheck = 0;
            formationFlightUpdate(order, 0, 0);
            return;
        }
    }
    order->formationEngaged = 1;
    const int32_t attacked = holdsFormationInBattle(leader) == 0 || order->ships->numShips == 1
                                 ? cmdAttackStep(order)
                                 : cmdAttackStepGroup(order);
    if (!order->deletePending) {
        attackComplete(orders, order, attacked, true);
    }
}

// The leader of a formation dock order leads the group to the host first
// (unless the ships dock one by one or at different hosts); false while it is
// on its way.
static bool formationDockApproach(GroupOrder* order, Ship* leader)
{
    if ((order->dockFlags & DOCK_FLAG_NO_GROUP_FLIGHT) != 0 || order->allSameHost == 0 || order->groupArrived != 0) {
        return true;
    }
    Ship* host = leader->dockHost;
    if (host != nullptr && dockInHostRange(leader, host) == 0 &&
        (aishipNavigateToPoint(leader, &host->position, LEADER_NAV_TO_HOST, order->travelSpeed, nullptr) &
         AISHIP_ARRIVED) == 0) {
        leader->passiveCheck = 0;
        formationFlightUpdate(order, 0, 0);
        return false;
    }
    order->groupArrived = 1;
    return true;
}

// A resting formation without guard: it flies on, or its leader halts.
static void formationRestingStep(GroupOrder* order, Ship* leader)
{
    const int32_t rotMask = passiveStep(order);
    if ((order->flags & ORDERFLAG_FLYON) != 0) {
        if (cmdAttackDoneFlyOn(order, order->ships) != 0) {
            order->flags &= static_cast<uint16_t>(~ORDERFLAG_FLYON);
        }
    } else {
        shipHalt(leader, rotMask);
    }
    const int32_t stationary = rotMask == 0 && (order->flags & ORDERFLAG_FLYON) == 0 ? 1 : 0;
    formationFlightUpdate(order, stationary, rotMask);
}

// A guarding formation: a sphere surrounds its charge by itself, otherwise
// the leader keeps station and the members follow it.
static void formationGuardStep(GroupOrder* order, Ship* leader)
{
    const int32_t rotMask = passiveStep(order);
    SelectionList* charges = order->protectList;
    if (order->formationType == SPHERE_FORMATION && order->ships->numShips > 1) {
        formationFlightUpdate(order, 0, rotMask);
    } else if (charges == nullptr || charges->numShips == 0) {
        formationFlightUpdate(order, 1, rotMask);
    } else if (charges->numShips == 1) {
        Ship* charge = charges->ship[0];
        cmdProtectFollowShip(leader, charge, rotMask);
        formationFlightUpdate(order, charge->motionBits == 0 ? 1 : 0, rotMask);
    } else {
        cmdProtectFollowGroup(leader, charges, rotMask);
        formationFlightUpdate(order, 0, rotMask);
    }
}

static void formationOrderStep(LinkedList* orders, GroupOrder* order)
{
    Ship* leader = firstShip(order);
    if (leader == nullptr && order->type != ORDER_DOCK) {
        return;
    }
    switch (order->type) {
    case ORDER_ATTACK:
        formationAttackStep(orders, order, leader);
        break;
    case ORDER_HALT: {
        const int32_t rotMask = passiveStep(order);
        const int32_t still = shipHalt(leader, rotMask);
        formationFlightUpdate(order, 1, rotMask);
        if (still != 0) {
            orderFinish(order);
        }
        break;
    }
    case ORDER_NONE:
        if ((order->flags & ORDERFLAG_PROTECT) == 0) {
            formationRestingStep(order, leader);
        } else {
            formationGuardStep(order, leader);
        }
        break;
    case ORDER_MOVE:
        passiveStep(order);
        if (cmdMoveStepLeader(order, 0) != 0) {
            moveArrivalSpeech(order);
            orderFinish(order);
        }
        formationFlightUpdate(order, 0, 0);
        break;
    case ORDER_SPECIAL:
        if (cmdSpecialStep(order) != 0) {
            orderFinish(order);
        }
        if (cmdListHasKamikazeSalCap(order->ships)) {
            formationFlightUpdate(order, 0, 0);
        }
        break;
    case ORDER_HYPERSPACE:
        if (cmdHyperspaceStep(order) != 0) {
            orderFinish(order);
        }
        break;
    case ORDER_DOCK:
        if ((leader == nullptr || formationDockApproach(order, leader)) && dockOrderStep(order) != 0) {
            if (order->ships->numShips > 0) {
                orderFinish(order);
            } else {
                cmdOrderRemove(order);
            }
        }
        break;
    default:
        break;
    }
}

// Asks the processor for what the walk reads of the orders ahead, one link
// of each chain a step before the next, while this order steps: of the next
// order the hot fields of its first ship and of every other ship the lines
// its lock test reads and writes (the flags and the stabilising permission;
// the ship steps ask for the rest one ship ahead); the ship list of the
// second; the record of the third.  Always inlined: the compiler counts a
// function that only prefetches as one without effects and drops its calls.
[[gnu::always_inline]] static inline void orderPrefetchAhead(const GroupOrder* order)
{
    const ListNode* next = order->node.next;
    if (next == nullptr) {
        return;
    }
    const ListNode* second = next->next;
    if (second != nullptr) {
        // The count and the first eight ships of the list.
        memPrefetch(static_cast<const GroupOrder*>(second->object)->ships, sizeof(SelectionList) + 8 * sizeof(Ship*));
        if (second->next != nullptr) {
            memPrefetch(second->next->object, sizeof(GroupOrder));
        }
    }
    const SelectionList* ships = static_cast<const GroupOrder*>(next->object)->ships;
    if (ships == nullptr || ships->numShips <= 0) {
        return;
    }
    univShipPrefetch(ships->ship[0]);
    for (int32_t i = 1; i < ships->numShips; ++i) {
        __builtin_prefetch(ships->ship[i]);
        __builtin_prefetch(&ships->ship[i]->stabiliseAllowed);
    }
}

void cmdOrdersExecute(LinkedList* orders)
{
    cmdOrderWalkBegin();
    for (GroupOrder* order = cmdOrderFirst(orders); order != nullptr; order = cmdOrderNext(order)) {
        orderPrefetchAhead(order);
        if (!orderMayStep(order)) {
            continue;
        }
        if ((order->flags & ORDERFLAG_FORMATION) != 0) {
            formationOrderStep(orders, order);
        } else {
            orderStep(orders, order);
        }
    }
    cmdOrderWalkEnd();
}
