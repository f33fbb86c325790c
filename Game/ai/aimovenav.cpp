// Team move types: movement, paths, guarding and support.
#include "ai/aimovenav.h"

#include <cmath>
#include <cstring>

#include "ai/aihandlers.h"
#include "ai/aimoveatk.h"
#include "ai/aimovectl.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "ai/aiutilfleet.h"
#include "ai/aiutiltarget.h"
#include "ai/aivar.h"
#include "core/mem.h"
#include "core/rng.h"
#include "orders/sellist.h"
#include "universe/univ.h"

float aimDistMoveEnd = 1300.0f;
// Squared: a target that stood still must be more than about 1414 units from the old aim before
// the team aims again.
float aimInterceptRecalcDistSq = 2000000.0f;
// Share of the sphere's radius that a temporary guard travels: with a radius of 30000 it halts
// after about 19998 units.
float aimTempGuardMoveLocationMult = 0.6666f;
int32_t aimTempGuardMoveFormation = 1;
int32_t aimTempGuardMoveTactics = 2;
int32_t aimTempGuardInvaderFormation = 1;
int32_t aimDefMothershipAttackFormation = 4;
int32_t aidDefendMothershipFuelLow = 5;
float aimSupportSafeDistance = 16000.0f;

namespace {

constexpr float AIM_RECON_REAIM_SECONDS = 5.0f;
// Squared, so 10000 units.
constexpr float AIM_STAY_NEAR_DISTSQ = 100000000.0f;
// Reposition: squared distances from the collector centre that move a
// mothership or carrier, the squared room kept from foreign ones, and the
// time limits; with resource controllers, and without.
struct RepositionRule {
    float mothershipDistSq;
    float carrierDistSq;
    float enemyCarrierDistSq;
};
// As plain distances: 20000 for a mothership, 10000 for a carrier and 40000 kept from enemy
// carriers.
constexpr RepositionRule AIM_REPOSITION_CONTROLLERS = {400000000.0f, 100000000.0f, 1600000000.0f};
// As plain distances: about 14142, 7071 and 28284, so a team without controllers follows its
// collectors sooner.
constexpr RepositionRule AIM_REPOSITION_PLAIN = {200000000.0f, 50000000.0f, 800000000.0f};
constexpr float AIM_REPOSITION_CONTROLLERS_SECONDS = 40.0f;
// The drawn part comes on top, so without controllers a move lasts between 20 and 35 seconds.
constexpr float AIM_REPOSITION_BASE_SECONDS = 20.0f;
constexpr float AIM_REPOSITION_DRAWN_SECONDS = 15.0f;
constexpr int32_t AIM_PATROL_TACTICS = AIM_AGGRESSIVE_TACTICS;
// Bit of teamStatus that aimProcessTempGuard sets while it runs and clears on both of the paths
// where it answers done.
constexpr uint32_t AIM_STATUS_TEMP_GUARD = 0x40000;
// Squared, so 5000 units from the mothership.
constexpr float AIM_RECON_PROBE_DONE_DISTSQ = 25000000.0f;
constexpr float AIM_RECON_HALT_SECONDS = 5.0f;
constexpr float AIM_SUPPORT_HOME_DISTSQ = 100000000.0f;
constexpr float AIM_SUPPORT_HALT_SECONDS = 8.0f;

// The zero vector stands for no destination.
bool aimHasDestination(const Ship* ship)
{
    const Vector3& d = ship->ownDestination;
    return d.x != 0.0f || d.y != 0.0f || d.z != 0.0f;
}

// The list must not be empty, because the sum is divided by its count. aimProcessStayNear checks
// this before it calls.
Vector3 aimListCentre(const SelectionList* list)
{
    Vector3 centre = {0.0f, 0.0f, 0.0f};
    for (int32_t i = 0; i < list->numShips; i++) {
        centre = vecAdd(centre, list->ship[i]->position);
    }
    return vecScaled(centre, 1.0f / float(list->numShips));
}

// Makes the point moves of a path in front of the path move; answers the
// move of the start point (null when none was made) and the loop start.
AITeamMove* aimPathPointsInsert(AITeam* team, AITeamMove* path, AITeamMove** loopStart)
{
    const AimPatrolPath& p = path->data.patrol;
    const bool closed = p.path->closed != 0;
    AITeamMove* start = nullptr;
    *loopStart = nullptr;
    // An open path needs a start point in range, or no moves are made. A closed path does without,
    // since it falls back to its first point.
    if (!closed && (p.startPoint < 0 || p.startPoint >= p.path->count)) {
        return nullptr;
    }
    // A closed path gets moves for all its points, an open one from the start point on. With four
    // points and start 2, a closed path makes 0 to 3 and an open one 2 and 3. Each goes directly
    // in front of the path move, which keeps them in travel order.
    for (int32_t i = closed ? 0 : p.startPoint; i < p.path->count; i++) {
        // Points of a closed path are created with remove 0, because aimProcessPath runs the same
        // moves again on the next lap. Those of an open path are used once and removed.
        AITeamMove* point = aimCreatePathPointMove(&p.path->points[i], i, path->formation, path->tactics, 1,
                                                   closed ? 0 : 1);
        point->handlers = path->handlers;
        aitInsertCurrentMove(team, point, path);
        *loopStart = *loopStart == nullptr ? point : *loopStart;
        start = i == p.startPoint ? point : start;
    }
    // The start point of a closed path was out of range, so travel begins at the first point. With
    // no points at all this is still null.
    if (closed && start == nullptr) {
        start = *loopStart;
    }
    return start;
}

} // namespace

// ---- create and add ---------------------------------------------------------------

AITeamMove* aimCreateMoveToMove(const Vector3* destination, int32_t formation, int32_t tactics, int32_t wait,
                                int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_MOVETO, nullptr, wait, remove, formation, tactics);
    move->processFn = aimProcessMoveTo;
    move->data.point.destination = *destination;
    return move;
}

AITeamMove* aimAddMoveToMove(AITeam* team, const Vector3* destination, int32_t formation, int32_t wait,
                             int32_t remove)
{
    return aimAppend(team, aimCreateMoveToMove(destination, formation, AIM_NEUTRAL_TACTICS, wait, remove));
}

AITeamMove* aimCreatePathPointMove(const Vector3* destination, int32_t pointIndex, int32_t formation,
                                   int32_t tactics, int32_t wait, int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_PATHPOINT, nullptr, wait, remove, formation, tactics);
    // Path points run the plain move-to function, which reads the destination and ignores the
    // point index. Both types therefore have to keep using the same data member.
    move->processFn = aimProcessMoveTo;
    move->data.point.destination = *destination;
    move->data.point.pointIndex = pointIndex;
    return move;
}

AITeamMove* aimAddPathPointMove(AITeam* team, const Vector3* destination, int32_t pointIndex, int32_t formation,
                                int32_t tactics, int32_t wait, int32_t remove)
{
    return aimAppend(team, aimCreatePathPointMove(destination, pointIndex, formation, tactics, wait, remove));
}

// Ships and points are paired by index. The move owns the points and releases them on close, and
// it edits both lists when a ship dies, so the caller must not go on using them.
AITeamMove* aimCreateMoveEachMove(SelectionList* ships, AIPath* points, int32_t tactics, int32_t wait,
                                  int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_MOVEEACH, ships, wait, remove, AIM_NO_FORMATION, tactics);
    move->processFn = aimProcessMoveEach;
    move->shipDiedFn = aimShipDiedMoveEach;
    move->closeFn = aimCloseMoveEach;
    move->data.points = points;
    return move;
}

AITeamMove* aimAddMoveEachMove(AITeam* team, SelectionList* ships, AIPath* points, int32_t tactics, int32_t wait,
                               int32_t remove)
{
    return aimAppend(team, aimCreateMoveEachMove(ships, points, tactics, wait, remove));
}

AITeamMove* aimCreateInterceptMove(Ship* target, float interval, int32_t formation, int32_t tactics, int32_t wait,
                                   int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_INTERCEPT, nullptr, wait, remove, formation, tactics);
    move->processFn = aimProcessIntercept;
    move->shipDiedFn = aimShipDiedIntercept;
    // The target is not owned. aimShipDiedIntercept clears the pointer when that ship dies.
    move->data.intercept.target = target;
    move->data.intercept.interval = interval;
    return move;
}

AITeamMove* aimAddInterceptMove(AITeam* team, Ship* target, float interval, int32_t formation, int32_t tactics,
                                int32_t wait, int32_t remove)
{
    return aimAppend(team, aimCreateInterceptMove(target, interval, formation, tactics, wait, remove));
}

AITeamMove* aimCreateMoveToHaltMove(const Vector3* destination, float limit, int32_t limitMode, int32_t formation,
                                    int32_t tactics, int32_t wait, int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_MOVETOHALT, nullptr, wait, remove, formation, tactics);
    move->processFn = aimProcessMoveToHalt;
    move->data.halt.destination = *destination;
    // Seconds or a distance, depending on limitMode. The destination gives the heading: the team
    // may be halted well before it gets there.
    move->data.halt.limit = limit;
    move->data.halt.limitMode = limitMode;
    return move;
}

AITeamMove* aimAddMoveToHaltMove(AITeam* team, const Vector3* destination, float limit, int32_t limitMode,
                                 int32_t formation, int32_t tactics, int32_t wait, int32_t remove)
{
    return aimAppend(team, aimCreateMoveToHaltMove(destination, limit, limitMode, formation, tactics, wait, remove));
}

AITeamMove* aimCreatePathMove(AIPath* path, int32_t startPoint, int32_t formation, int32_t tactics, int32_t wait,
                              int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_PATROLPATH, nullptr, wait, remove, formation, tactics);
    move->processFn = aimProcessPath;
    move->closeFn = aimClosePath;
    // The path now belongs to the move, and aimClosePath releases it.
    move->data.patrol.path = path;
    move->data.patrol.startPoint = startPoint;
    return move;
}

AITeamMove* aimAddPathMove(AITeam* team, AIPath* path, int32_t startPoint, int32_t formation, int32_t tactics,
                           int32_t wait, int32_t remove)
{
    return aimAppend(team, aimCreatePathMove(path, startPoint, formation, tactics, wait, remove));
}

AITeamMove* aimAddActivePatrolMove(AITeam* team, int32_t patrolMode, int32_t wait, int32_t remove)
{
    // The formation is passed on to the path moves this one creates. The tactics are not: those
    // paths are given AIM_PATROL_TACTICS.
    AITeamMove* move = aimCreate(MOVE_ACTIVEPATROL, nullptr, wait, remove, 2, AIM_NEUTRAL_TACTICS);
    move->processFn = aimProcessActivePatrol;
    move->data.patrolMode = patrolMode;
    return aimAppend(team, move);
}

AITeamMove* aimAddShipReconMove(AITeam* team, SelectionList* ships, int32_t formation, int32_t tactics,
                                int32_t wait, int32_t remove)
{
    // The list must be the move's own: ships are taken out of it as they are seen or die.
    AITeamMove* move = aimCreate(MOVE_SHIPRECON, ships, wait, remove, formation, tactics);
    move->processFn = aimProcessShipRecon;
    move->shipDiedFn = aimShipDiedShipRecon;
    move->closeFn = aimCloseShipRecon;
    return aimAppend(team, move);
}

AITeamMove* aimAddGuardMothershipMove(AITeam* team, int32_t wait, int32_t remove)
{
    // The list has room for one ship, the intruder under attack.
    AITeamMove* move = aimCreate(MOVE_DEFMOTHERSHIP, selListAlloc(1), wait, remove, AIM_SAME_FORMATION,
                                 AIM_NEUTRAL_TACTICS);
    move->processFn = aimProcessGuardMothership;
    move->shipDiedFn = aimShipDiedGuardMothership;
    return aimAppend(team, move);
}

AITeamMove* aimAddTempGuardMove(AITeam* team, int32_t formation, int32_t tactics, int32_t wait, int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_TEMPGUARD, nullptr, wait, remove, formation, tactics);
    move->processFn = aimProcessTempGuard;
    return aimAppend(team, move);
}

AITeamMove* aimAddActiveReconMove(AITeam* team, int32_t fleet, int32_t formation, int32_t tactics, int32_t wait,
                                  int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_ACTIVERECON, nullptr, wait, remove, formation, tactics);
    move->processFn = aimProcessActiveRecon;
    // Recon begins with points beyond the enemy and changes side when none is found there.
    move->data.recon.side = 1;
    move->data.recon.fleet = fleet;
    return aimAppend(team, move);
}

AITeamMove* aimAddSupportMove(AITeam* team, SelectionList* ships, int32_t formation, int32_t tactics, int32_t wait,
                              int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_SUPPORT, ships, wait, remove, formation, tactics);
    move->processFn = aimProcessSupport;
    return aimAppend(team, move);
}

AITeamMove* aimAddGuardShipsMove(AITeam* team, SelectionList* ships, int32_t wait, int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_GUARDSHIPS, ships, wait, remove, AIM_SAME_FORMATION, AIM_NEUTRAL_TACTICS);
    move->processFn = aimProcessGuardShips;
    return aimAppend(team, move);
}

AITeamMove* aimCreateGuardSupportMove(int32_t wait, int32_t remove)
{
    AITeamMove* move =
        aimCreate(MOVE_GUARDSUPPORT, nullptr, wait, remove, AIM_SAME_FORMATION, AIM_NEUTRAL_TACTICS);
    move->processFn = aimProcessGuardSupport;
    return move;
}

AITeamMove* aimAddGuardSupportMove(AITeam* team, int32_t wait, int32_t remove)
{
    return aimAppend(team, aimCreateGuardSupportMove(wait, remove));
}

AITeamMove* aimAddStayNearMove(AITeam* team, SelectionList* ships, int32_t wait, int32_t remove)
{
    // With a null or empty list the team stays near the player's collectors instead.
    AITeamMove* move = aimCreate(MOVE_STAYNEAR, ships, wait, remove, AIM_NO_FORMATION, AIM_NEUTRAL_TACTICS);
    move->processFn = aimProcessStayNear;
    return aimAppend(team, move);
}

AITeamMove* aimAddFindSupportMove(AITeam* team, int32_t wait, int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_FINDSUPPORT, nullptr, wait, remove, AIM_NO_FORMATION, AIM_NEUTRAL_TACTICS);
    move->processFn = aimProcessFindSupport;
    return aimAppend(team, move);
}

AITeamMove* aimAddRepositionMove(AITeam* team, int32_t wait, int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_REPOSITION, nullptr, wait, remove, AIM_NO_FORMATION, AIM_NEUTRAL_TACTICS);
    move->processFn = aimProcessReposition;
    return aimAppend(team, move);
}

// ---- processes -------------------------------------------------------------------

int32_t aimProcessMoveTo(AITeam* team)
{
    // Works in two stages, as most of these functions do: the first pass issues the order and sets
    // started, and later passes test for arrival. An answer of 1 means the move is done.
    AITeamMove* move = team->curMove;
    const Vector3& destination = move->data.point.destination;
    if (aimShipCount(team) == 0) {
        return 1;
    }
    if (move->started == 0) {
        // When the order is refused, started stays 0 and the next pass tries again.
        if (aiuIssueMove(team->shipList.list, &destination) == 0) {
            return 0;
        }
        move->started = 1;
        // A move that does not wait is done as soon as its order is out. aimProcessIntercept
        // relies on this to get control back while the team is still flying.
        return move->wait == 0 ? 1 : 0;
    }
    if (aitTeamArrived(team, destination.x, destination.y, destination.z, aimDistMoveEnd)) {
        return 1;
    }
    return move->wait == 0 ? 1 : 0;
}

int32_t aimProcessMoveEach(AITeam* team)
{
    AITeamMove* move = team->curMove;
    const SelectionList* ships = move->targets;
    const AIPath* points = move->data.points;
    if (aimShipCount(team) == 0) {
        return 1;
    }
    const int32_t listed = ships == nullptr ? 0 : ships->numShips;
    if (move->started == 0) {
        // Stops at the shorter of the two lists: five ships with three points give three orders,
        // and the last two ships get none.
        for (int32_t i = 0; points != nullptr && i < listed && i < points->count; i++) {
            // A list of one for each ship, since every ship has its own destination.
            AiuFixedList one;
            one.list()->ship[one.list()->numShips++] = ships->ship[i];
            aiuIssueMove(one.list(), &points->points[i]);
        }
        move->started = 1;
        return move->wait != 0 ? 0 : 1;
    }
    // Done when no listed ship has a destination left. Ships that were given no point are tested
    // as well.
    for (int32_t i = 0; i < listed; i++) {
        if (aimHasDestination(ships->ship[i])) {
            return 0;
        }
    }
    return 1;
}

// Takes the ship and its point out together, so that the index pairing holds. If the second of
// ships A, B, C dies, the third point moves into slot 1, the count falls to two, and C still flies
// to its own point.
void aimShipDiedMoveEach(AITeam*, AITeamMove* move, Ship* ship)
{
    SelectionList* ships = move->targets;
    AIPath* points = move->data.points;
    for (int32_t i = 0; ships != nullptr && i < ships->numShips; i++) {
        if (ships->ship[i] != ship) {
            continue;
        }
        for (int32_t j = i; points != nullptr && j + 1 < points->count; j++) {
            points->points[j] = points->points[j + 1];
        }
        // A ship beyond the end of the points had none, so the count stays as it is.
        if (points != nullptr && i < points->count) {
            points->count--;
        }
        selListRemoveOrdered(ships, ship);
        // The list has just been shortened, so the loop must not go on over it.
        return;
    }
}

void aimCloseMoveEach(AITeam* team, AITeamMove* move)
{
    aimCommonClose(team, move);
    memRelease(move->data.points);
    move->data.points = nullptr;
}

int32_t aimProcessIntercept(AITeam* team)
{
    AITeamMove* move = team->curMove;
    AimIntercept& i = move->data.intercept;
    if (i.target == nullptr || aimShipCount(team) == 0) {
        return 1;
    }
    if (move->started == 0) {
        if (aimHasDestination(i.target)) {
            // Aims halfway between the target and where it is going: a target at x 0 bound for x
            // 10000 is met at x 5000.
            i.aim = vecScaled(vecAdd(i.target->position, i.target->ownDestination), 0.5f);
            i.course = 1;
        } else {
            i.aim = i.target->position;
            i.course = 0;
        }
        // This move-to does not wait, so it is done once its order is accepted and the intercept
        // becomes current again to watch the distance.
        aimInsertWithHandlers(team, aimCreateMoveToMove(&i.aim, move->formation, AIM_NEUTRAL_TACTICS, 0, 1));
        move->started = 1;
        i.nextTime = universe.time + i.interval;
        return 0;
    }
    // Measured from the first ship of the team, not from its centre.
    if (vecDistanceSquared(i.target->position, aimFirstShip(team)->position) < aimInterceptFinishDistSq) {
        return 1;
    }
    // The aim is reconsidered once per interval. The finishing distance above is tested on every
    // pass.
    if (universe.time < i.nextTime) {
        return 0;
    }
    if (i.course == 0) {
        if (vecDistanceSquared(i.target->position, i.aim) > aimInterceptRecalcDistSq) {
            // Clearing started does not aim at once: the next pass takes the first branch again,
            // with the target's new position.
            move->started = 0;
        }
    } else {
        const Vector3& d = i.target->ownDestination;
        if (d.x != i.aim.x || d.y != i.aim.y || d.z != i.aim.z) {
            move->started = 0;
        }
    }
    return 0;
}

void aimShipDiedIntercept(AITeam*, AITeamMove* move, Ship* ship)
{
    if (move->data.intercept.target == ship) {
        // aimProcessIntercept answers done on a null target, so the dead ship is not read again.
        move->data.intercept.target = nullptr;
    }
}

int32_t aimProcessMoveToHalt(AITeam* team)
{
    AITeamMove* move = team->curMove;
    AimMoveToHalt& h = move->data.halt;
    if (aimShipCount(team) == 0) {
        return 1;
    }
    if (move->started == 0) {
        // The order waits until no ship of the team is hidden, and the limit does not start to run
        // before then.
        if (aiuAnyShipHidden(team->shipList.list)) {
            return 0;
        }
        aiuIssueMove(team->shipList.list, &h.destination);
        h.startTime = universe.time;
        // A distance limit is measured from where the team's centre was at the order, not from the
        // destination.
        h.startCentre = aimTeamCentre(team);
        move->started = 1;
        return 0;
    }
    // With a limitMode that is neither of the two, the limit is never reached and the move stays
    // current.
    bool over = false;
    if (h.limitMode == AIM_LIMIT_TIME) {
        over = universe.time - h.startTime > h.limit;
    } else if (h.limitMode == AIM_LIMIT_DISTANCE) {
        // Both sides are squared: with a limit of 3000 the centre must have moved by more than
        // 9000000 squared.
        over = vecDistanceSquared(aimTeamCentre(team), h.startCentre) > h.limit * h.limit;
    }
    if (!over) {
        return 0;
    }
    aiuIssueHalt(team->shipList.list);
    return 1;
}

// The first pass places the point moves in front and hands control to one of them. When they have
// run, the path move is current again and either ends (open) or starts another lap (closed).
int32_t aimProcessPath(AITeam* team)
{
    AITeamMove* move = team->curMove;
    AimPatrolPath& p = move->data.patrol;
    if (aimShipCount(team) == 0 || p.path == nullptr) {
        return 1;
    }
    const bool closed = p.path->closed != 0;
    if (move->started == 0) {
        AITeamMove* loopStart = nullptr;
        AITeamMove* start = aimPathPointsInsert(team, move, &loopStart);
        if (closed) {
            p.loopStart = loopStart;
        }
        // Travel begins at the start point, even though a closed path also has earlier points in
        // the queue. With no point made, the path move itself stays current and the next pass
        // decides.
        team->curMove = start != nullptr ? start : move;
        move->started = 1;
        return 0;
    }
    if (!closed) {
        return 1;
    }
    // A closed path for which no points were made stays current without doing anything, for as
    // long as the team has ships.
    if (p.loopStart == nullptr) {
        return 0;
    }
    // The point moves still carry started from the last lap and would only test for arrival,
    // without issuing an order. Clearing it on everything between the loop start and this move
    // makes them order again.
    for (ListNode* node = &p.loopStart->node; node != nullptr && node->object != move; node = node->next) {
        static_cast<AITeamMove*>(node->object)->started = 0;
    }
    // Later laps begin at the first point. The start point applies to the first lap alone.
    team->curMove = p.loopStart;
    return 0;
}

void aimClosePath(AITeam*, AITeamMove* move)
{
    memRelease(move->data.patrol.path);
    move->data.patrol.path = nullptr;
    // The loop start is one of the queue's own moves, so the pointer is dropped and nothing is
    // freed through it.
    move->data.patrol.loopStart = nullptr;
}

int32_t aimProcessActivePatrol(AITeam* team)
{
    AITeamMove* move = team->curMove;
    if (aimShipCount(team) == 0) {
        return 1;
    }
    // The path answered is owned here: it is either handed to the path move, which releases it on
    // close, or released below when it has no points.
    AIPath* path = aiuSupportGuardPath(move->data.patrolMode);
    if (path->count > 0) {
        aimInsertWithHandlers(team, aimCreatePathMove(path, 0, move->formation, AIM_PATROL_TACTICS, 1, 1));
    } else {
        memRelease(path);
    }
    // Not done while the team has ships, so a fresh path is built whenever this move is current
    // again.
    return 0;
}

// Ships move from the target list to the seen list once the team's first ship shares a blob with
// them. Until then the team intercepts the nearest one still unseen.
int32_t aimProcessShipRecon(AITeam* team)
{
    AITeamMove* move = team->curMove;
    SelectionList* toSee = move->targets;
    const Ship* first = aimFirstShip(team);
    if (first == nullptr || toSee == nullptr || toSee->numShips == 0) {
        return 1;
    }
    for (int32_t i = 0; i < toSee->numShips;) {
        Ship* ship = toSee->ship[i];
        // Without the null test, two ships that are both in no blob would count as being in the
        // same one.
        if (ship->blob == nullptr || ship->blob != first->blob) {
            i++;
            continue;
        }
        // The index is not advanced after a removal, because the next ship has moved into this
        // slot.
        selListRemoveOrdered(toSee, ship);
        move->data.seen = selListsMerge(move->data.seen, selListOfOne(ship), 3);
        // The ship being intercepted may be the one just seen, so a new nearest ship has to be
        // chosen.
        move->started = 0;
    }
    if (toSee->numShips == 0) {
        return 1;
    }
    if (move->started != 0) {
        return 0;
    }
    Ship* nearest = aiuNearestShip(toSee, first);
    AITeamMove* intercept =
        aimCreateInterceptMove(nearest, AIM_RECON_REAIM_SECONDS, AIM_NO_FORMATION, AIM_EVASIVE_TACTICS, 1, 1);
    intercept->handlers = move->handlers;
    // Goes in behind this move, unlike the insertions elsewhere, and curMove is left alone, so the
    // recon move stays current.
    listInsertAfter(&move->node, &intercept->node, intercept);
    move->started = 1;
    return 0;
}

void aimShipDiedShipRecon(AITeam*, AITeamMove* move, Ship* ship)
{
    if (move->targets != nullptr) {
        selListRemoveOrdered(move->targets, ship);
    }
    SelectionList*& seen = move->data.seen;
    // A ship can be in either list by now. An emptied seen list is released and nulled, so the
    // next ship seen starts a new one.
    if (seen != nullptr && selListRemoveOrdered(seen, ship) != 0 && seen->numShips == 0) {
        memRelease(seen);
        seen = nullptr;
    }
}

void aimCloseShipRecon(AITeam* team, AITeamMove* move)
{
    aimCommonClose(team, move);
    // The seen list is the extra one this move owns, so it is released here in addition to the
    // common close.
    memRelease(move->data.seen);
    move->data.seen = nullptr;
}

int32_t aimProcessGuardShips(AITeam* team)
{
    AITeamMove* move = team->curMove;
    if (aimShipCount(team) == 0) {
        // An empty team does not end this move: it waits, and the guard order goes out when ships
        // arrive.
        return 0;
    }
    const bool guarded = move->targets != nullptr && move->targets->numShips > 0;
    if (move->started == 0) {
        if (guarded && aiuIssueGuard(team->shipList.list, move->targets) == 0) {
            // The guard order was refused, so it is tried again on the next pass.
            return 0;
        }
        move->started = 1;
        return 0;
    }
    if (guarded) {
        return 0;
    }
    // Reached when the list of ships to guard is null or has run empty after the start. The move's
    // list is closed here, before the move answers done.
    aimCommonClose(team, move);
    return 1;
}

int32_t aimProcessGuardSupport(AITeam* team)
{
    AITeamMove* move = team->curMove;
    if (aimShipCount(team) == 0) {
        return 0;
    }
    // With no support team, or an empty one, no order is issued, yet the move is still done in
    // this pass.
    if (team->supportTeam != nullptr && aimShipCount(team->supportTeam) > 0) {
        aiuIssueGuard(team->shipList.list, team->supportTeam->shipList.list);
    }
    move->started = 1;
    return 1;
}

// Not done while the team has ships: on each pass it compares the first ship with the centre of
// the listed ships, or of the collectors, and brings the team back when it is over 10000 units
// away.
int32_t aimProcessStayNear(AITeam* team)
{
    const AITeamMove* move = team->curMove;
    const Ship* first = aimFirstShip(team);
    if (first == nullptr) {
        return 1;
    }
    Vector3 centre;
    if (move->targets != nullptr && move->targets->numShips > 0) {
        centre = aimListCentre(move->targets);
    } else {
        aiuCollectorCentre(&centre);
    }
    if (vecDistanceSquared(first->position, centre) > AIM_STAY_NEAR_DISTSQ) {
        aimInsertWithHandlers(team, aimCreateMoveToMove(&centre, AIM_NO_FORMATION, AIM_NEUTRAL_TACTICS, 1, 1));
    }
    return 0;
}

int32_t aimProcessFindSupport(AITeam* team)
{
    const Ship* first = aimFirstShip(team);
    if (first == nullptr) {
        return 1;
    }
    // A team that is already linked has nothing to look for. The search resumes if the link is
    // gone.
    if (team->supportTeam != nullptr) {
        return 0;
    }
    AITeam* target = aitFindSupportTarget(first->shipType);
    if (target == nullptr) {
        return 0;
    }
    // Linked before the guard move goes in, because aimProcessGuardSupport reads the ship list of
    // team->supportTeam.
    aitLinkSupport(team, target);
    // Created with remove 0, unlike the other moves inserted in this way.
    aimInsertWithHandlers(team, aimCreateGuardSupportMove(1, 0));
    return 0;
}

int32_t aimProcessReposition(AITeam* team)
{
    const Ship* first = aimFirstShip(team);
    if (first == nullptr) {
        return 1;
    }
    Vector3 point;
    aiuCollectorCentre(&point);
    const float d = vecDistanceSquared(first->position, point);
    const bool controllers = aiCurrentPlayer->numControllers > 0;
    const RepositionRule& rule = controllers ? AIM_REPOSITION_CONTROLLERS : AIM_REPOSITION_PLAIN;
    // Ships other than a mothership or carrier never count as far. A mothership 15000 from the
    // collectors gives 225000000: far without controllers (200000000), near enough with them
    // (400000000).
    const bool far = (first->shipType == Mothership && d > rule.mothershipDistSq) ||
                     (first->shipType == Carrier && d > rule.carrierDistSq);
    if (!far || !aiuNoEnemyCarrierNear(&point, rule.enemyCarrierDistSq)) {
        return 0;
    }
    float seconds = AIM_REPOSITION_CONTROLLERS_SECONDS;
    if (!controllers) {
        // Scales the draw to a fraction of one: a fraction of 0.5 gives 27.5 seconds.
        const double drawn = double(rngNext(RNG_COMPUTER_PLAYER_STREAM)) / 4294967296.0;
        seconds = AIM_REPOSITION_BASE_SECONDS + AIM_REPOSITION_DRAWN_SECONDS * float(drawn);
    }
    // Limited by time, so the team moves towards the collectors for that long and then halts, and
    // the distance is judged again.
    aimInsertWithHandlers(team, aimCreateMoveToHaltMove(&point, seconds, AIM_LIMIT_TIME, AIM_NO_FORMATION,
                                                        AIM_NEUTRAL_TACTICS, 1, 1));
    return 0;
}

int32_t aimProcessGuardMothership(AITeam* team)
{
    AITeamMove* move = team->curMove;
    if (aimShipCount(team) == 0) {
        // An empty team waits here. Done is answered when there are ships but no intruder.
        return 0;
    }
    Ship* intruder = aiuNearestIntruder(team->shipList.list);
    if (intruder == nullptr) {
        return 1;
    }
    // aimShipDiedGuardMothership releases the list when the target dies, so it may have to be made
    // again.
    if (move->targets == nullptr) {
        move->targets = selListAlloc(1);
    }
    move->targets->numShips = 1;
    move->targets->ship[0] = intruder;
    // The attack gets its own copy of the list, because this move keeps, reuses and releases the
    // original independently.
    AITeamMove* attack = aimCreateAttackMove(team, selListDuplicate(move->targets, "defms", 0),
                                             aimDefMothershipAttackFormation, AIM_AGGRESSIVE_TACTICS, 1, 1);
    aihSetFuelLow(attack, aidDefendMothershipFuelLow, true, true, AIH_DOCK_TO_REFUEL);
    // The attack runs in front. When it is over, this move is current again and looks for the next
    // intruder.
    aitInsertCurrentMove(team, attack, move);
    return 0;
}

void aimShipDiedGuardMothership(AITeam* team, AITeamMove* move, Ship* ship)
{
    if (move->targets == nullptr || !selListHasShip(move->targets, ship)) {
        return;
    }
    memRelease(move->targets);
    move->targets = nullptr;
    move->started = 0;
    // The process function works on team->curMove, so it may be called from here only when that is
    // this move. It then picks the next intruder at once, without waiting for the next pass.
    if (team->curMove == move) {
        aimProcessGuardMothership(team);
    }
}

int32_t aimProcessTempGuard(AITeam* team)
{
    AITeamMove* move = team->curMove;
    AIPlayer* aiPlayer = aiCurrentPlayer;
    if (aimShipCount(team) == 0) {
        team->teamStatus &= ~AIM_STATUS_TEMP_GUARD;
        return 1;
    }
    team->teamStatus |= AIM_STATUS_TEMP_GUARD;
    // A negative value in the player's wave variable ends the guard.
    if (aivarRead(aivarLookup(aiPlayer->waveVarName)) < 0) {
        team->teamStatus &= ~AIM_STATUS_TEMP_GUARD;
        return 1;
    }
    if (move->started == 0) {
        if (aiPlayer->player->mothership != nullptr) {
            // The team sets out for the origin and is halted after covering the given distance.
            const Vector3 origin = {0.0f, 0.0f, 0.0f};
            const float limit = aimTempGuardMoveLocationMult * std::sqrt(aiPlayer->sphereRadiusSq);
            aimInsertWithHandlers(team, aimCreateMoveToHaltMove(&origin, limit, AIM_LIMIT_DISTANCE,
                                                                aimTempGuardMoveFormation, aimTempGuardMoveTactics,
                                                                1, 1));
        }
        // Set even when the player has no mothership and no move was made, so later passes go on
        // to the invaders.
        move->started = 1;
        return 0;
    }
    if (aiPlayer->invaders != nullptr) {
        // A copy, because the filter below removes ships from the list in place. The attack move
        // takes it over when capital ships remain, otherwise it is released.
        SelectionList* capital = selListDuplicate(aiPlayer->invaders, "tgcap", 0);
        if (selListKeepCapital(capital) > 0) {
            aimInsertWithHandlers(team, aimCreateAttackMove(team, capital, aimTempGuardInvaderFormation,
                                                            AIM_NEUTRAL_TACTICS, 1, 1));
            // After the attack the team makes the move towards the origin again before it looks at
            // further invaders.
            move->started = 0;
            return 0;
        }
        memRelease(capital);
    }
    if (aiPlayer->attackedShips != nullptr) {
        SelectionList* attacked = selListDuplicate(aiPlayer->attackedShips, "tgatt", 0);
        // Controllers are considered only when no attacked support frigate was answered.
        if (aiuRescueOfType(attacked, team, AdvanceSupportFrigate) == nullptr) {
            aiuRescueOfType(attacked, team, ResourceController);
        }
        memRelease(attacked);
    }
    return 0;
}

int32_t aimProcessActiveRecon(AITeam* team)
{
    AITeamMove* move = team->curMove;
    AimRecon& r = move->data.recon;
    const Ship* first = aimFirstShip(team);
    if (first == nullptr) {
        // An empty team does not end this move: it waits for ships.
        return 0;
    }
    const Ship* home = aiCurrentPlayer->player->mothership;
    // A probe has done its work once it is more than 5000 units from the mothership. Other ship
    // types go on.
    if (first->shipType == Probe && home != nullptr &&
        vecDistanceSquared(first->position, home->position) > AIM_RECON_PROBE_DONE_DISTSQ) {
        return 1;
    }
    if (move->started == 0) {
        const uint32_t r100 = rngNext(RNG_COMPUTER_PLAYER_STREAM) % 100;
        // Of the 100 values, 0 and 1 give aggressive tactics, 2 to 8 neutral and the other 91
        // evasive.
        const int32_t tactics = r100 <= 1 ? AIM_AGGRESSIVE_TACTICS : r100 <= 8 ? AIM_NEUTRAL_TACTICS : AIM_EVASIVE_TACTICS;
        Vector3 facing;
        aiuPlayerMothershipPosition(&facing, aiCurrentPlayer->player);
        // A short opening leg of five seconds before the first recon point is chosen.
        aimInsertWithHandlers(team, aimCreateMoveToHaltMove(&facing, AIM_RECON_HALT_SECONDS, AIM_LIMIT_TIME,
                                                            AIM_SAME_FORMATION, tactics, 1, 1));
        move->started = 1;
        return 0;
    }
    if (home == nullptr) {
        return 1;
    }
    Vector3 point;
    if (r.side != 0) {
        (r.fleet != 0 ? aiuFleetBeyond : aiuBlobBeyond)(&point, home, first);
    } else {
        (r.fleet != 0 ? aiuFleetNearSide : aiuBlobNearSide)(&point, home, first);
    }
    // The zero vector means that no point was found. The other side is tried on the next pass.
    if (point.x == 0.0f && point.y == 0.0f && point.z == 0.0f) {
        r.side = r.side != 0 ? 0 : 1;
        return 0;
    }
    aimInsertWithHandlers(team, aimCreateMoveToMove(&point, AIM_SAME_FORMATION, AIM_NEUTRAL_TACTICS, 1, 1));
    const auto n = int32_t(aiuEnemyFleetCount());
    const auto drawn = int32_t(rngNext(RNG_COMPUTER_PLAYER_STREAM) % 101);
    // More enemy fleets make fleet points less likely. With two, a fleet leg is followed by
    // another for draws up to 60, and a blob leg by a fleet leg for draws above 30. With none, a
    // fleet leg is always followed by another.
    r.fleet = r.fleet != 0 ? (100 - 20 * n >= drawn ? 1 : 0) : (15 * n < drawn ? 1 : 0);
    return 0;
}

int32_t aimProcessSupport(AITeam* team)
{
    AITeamMove* move = team->curMove;
    const Ship* first = aimFirstShip(team);
    if (first == nullptr) {
        return 1;
    }
    Vector3 point;
    if (move->targets != nullptr && move->targets->numShips > 0) {
        aiuSafestPoint(&point, move->targets, aimSupportSafeDistance);
        // No safe point was found, so the team stays where it is.
        if (point.x == 0.0f && point.y == 0.0f && point.z == 0.0f) {
            return 0;
        }
    } else {
        aiuMothershipPosition(&point, aiCurrentPlayer->player);
        // With no ships to support, the team goes home, and is left alone once within 10000 units
        // of the mothership.
        if (vecDistanceSquared(first->position, point) < AIM_SUPPORT_HOME_DISTSQ) {
            return 0;
        }
    }
    // Limited to eight seconds, so the point is worked out again while the ships and threats move.
    aimInsertWithHandlers(team, aimCreateMoveToHaltMove(&point, AIM_SUPPORT_HALT_SECONDS, AIM_LIMIT_TIME,
                                                        AIM_SAME_FORMATION, AIM_EVASIVE_TACTICS, 1, 1));
    return 0;
}
