// Team move types of a swarm group: attackers, refuellers and fuel pods.
#include "ai/aimoveswarm.h"

#include "ai/aimovectl.h"
#include "ai/aimovenav.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "ai/aiutilfleet.h"
#include "ai/aiutilpick.h"
#include "ai/aiutiltarget.h"
#include "core/mem.h"
#include "core/rng.h"
#include "orders/cmd.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "script/sp.h"
#include "script/tut.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// Set in teamStatus, this makes the attack move take the player's swarmTargets as its other
// targets the next time aiuSwarmTargets returns a list; the bit is cleared there, so each setting
// works once.
constexpr uint32_t AIM_STATUS_TAKE_OTHER_TARGETS = 0x400000;
constexpr uint32_t AIM_STATUS_FIRST_READY = 0x800000;
constexpr float AIM_SWARM_MOTHERSHIP_NEAR = 4400.0f;
constexpr float AIM_SWARM_HEALTH_PERCENT = 50.0f;
constexpr float AIM_SWARM_EARLY_FUEL_PERCENT = 85.0f;
constexpr int32_t AIM_SWARM_BIG_DOCK = 7;
constexpr int32_t AIM_SWARM_MISSION = 8;
// A squared distance, 15000 times 15000, because it is compared with vecDistanceSquared.
constexpr float AIM_POD_FOLLOW_DISTSQ = 225000000.0f;
constexpr float AIM_POD_FOLLOW_LIMIT = 5000.0f;
constexpr int32_t AIM_DOCK_WITH_SENDER = AIM_DOCK_WITH_TARGET | AIM_DOCK_STAY;

uint32_t draw()
{
    return rngNext(RNG_COMPUTER_PLAYER_STREAM);
}

bool hasShips(const SelectionList* list)
{
    return list != nullptr && list->numShips > 0;
}

// The bound is inclusive: with percent 50 and a maxfuel of 200, a ship holding exactly 100 counts
// as low.
bool fuelAtMost(const Ship* ship, float percent)
{
    return ship->fuel <= percent / 100.0f * univShipStaticsOf(ship)->maxfuel;
}

bool healthLow(const Ship* ship)
{
    return ship->health <= AIM_SWARM_HEALTH_PERCENT / 100.0f * univShipStaticsOf(ship)->maxhealth;
}

bool isStrikeClass(const Ship* ship)
{
    const int32_t shipClass = univShipStaticsOf(ship)->shipclass;
    return shipClass == CLASS_Corvette || shipClass == CLASS_Fighter;
}

// "DockNow" from a team with ships: every move goes and the team docks with
// the sender's first ship.  True when it did (the step ends).
bool dockNowTaken(AITeam* team)
{
    if (aitTakeMessage(team, "DockNow") == 0 || team->msgSender == nullptr || aimShipCount(team->msgSender) == 0) {
        return false;
    }
    // The host is read before the queue is cleared. Clearing drops the move that was running, so
    // the process functions call this before they read curMove and return at once when it is true.
    Ship* host = aimFirstShip(team->msgSender);
    aitClearMoves(team);
    team->curMove = aimAddDockMove(team, AIM_DOCK_WITH_SENDER, host, 1, 1);
    return true;
}

// The swarm attack move of a team, or null when its current move is another.
AITeamMove* swarmAttackOf(const AITeam* team)
{
    AITeamMove* move = team != nullptr ? team->curMove : nullptr;
    // The type test has to come before any use of data.swarmAttack, since the layout of data
    // depends on the move type.
    return move != nullptr && move->moveType == MOVE_SWARMATTACK ? move : nullptr;
}

AITeamMove* swarmDefendOf(const AITeam* team)
{
    AITeamMove* move = team != nullptr ? team->curMove : nullptr;
    return move != nullptr && move->moveType == MOVE_SWARMDEFEND ? move : nullptr;
}

// The ship leaves one team for another (and the receiving move's list).
void moveShip(AITeam* from, AITeam* to, Ship* ship, SelectionBuffer* toList)
{
    // The ship leaves the source team's list here, so a loop over that list must not advance its
    // index after a call.
    aitDropShip(from, ship);
    aitInsertShip(to, ship);
    if (toList != nullptr) {
        selBufferAppend(toList, ship);
    }
}

void attackTargets(const SelectionList* ships, const SelectionList* targets, bool split)
{
    if (split) {
        aiuSplitAttack(ships, targets);
    } else {
        aiuIssueAttack(ships, targets);
    }
}

void freeList(SelectionList** list)
{
    memRelease(*list);
    *list = nullptr;
}

} // namespace

AITeamMove* aimAddSwarmAttackMove(AITeam* team, int32_t wait, int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_SWARMATTACK, nullptr, wait, remove, AIM_NO_FORMATION, AIM_NEUTRAL_TACTICS);
    move->processFn = aimProcessSwarmAttack;
    move->shipDiedFn = aimShipDiedSwarmAttack;
    move->closeFn = aimCloseSwarmAttack;
    selBufferInit(&move->data.swarmAttack.returning);
    return aimAppend(team, move);
}

AITeamMove* aimAddSwarmDefendMove(AITeam* team, SelectionList* pods, int32_t wait, int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_SWARMDEFEND, nullptr, wait, remove, AIM_NO_FORMATION, AIM_NEUTRAL_TACTICS);
    move->processFn = aimProcessSwarmDefend;
    move->shipDiedFn = aimShipDiedSwarmDefend;
    move->closeFn = aimCloseSwarmDefend;
    selBufferInit(&move->data.swarmDefend.refuel);
    // The move owns this list from here on and releases it on closing. With null, the first step
    // that finds a pod team copies that team's ships instead.
    move->data.swarmDefend.pods = pods;
    return aimAppend(team, move);
}

AITeamMove* aimAddSwarmPodMove(AITeam* team, int32_t wait, int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_SWARMPOD, nullptr, wait, remove, AIM_NO_FORMATION, AIM_NEUTRAL_TACTICS);
    move->processFn = aimProcessSwarmPod;
    return aimAppend(team, move);
}

int32_t aimProcessSwarmAttack(AITeam* team)
{
    if (dockNowTaken(team)) {
        return 0;
    }
    AITeamMove* move = team->curMove;
    AimSwarmAttack& s = move->data.swarmAttack;
    AITeam* refuellers = team->supportTeam;
    AITeamMove* refuelMove = swarmDefendOf(refuellers);
    // The index advances only for a ship that stays, because moving one out brings another into
    // its place.
    for (int32_t i = 0; i < aimShipCount(team);) {
        Ship* ship = team->shipList.list->ship[i];
        // The fuel limit is drawn anew for each ship at each step, so the swarm does not turn back
        // all at once: 14 to 18 percent with targets, 18 to 25 without. A ship at 20 percent
        // fights on while there are targets, but without them it leaves on any draw of 20 or more.
        const uint32_t percent = move->targets != nullptr ? 14 + draw() % 5 : 18 + draw() % 8;
        if (refuellers == nullptr || !(fuelAtMost(ship, float(percent)) || healthLow(ship))) {
            i++;
            continue;
        }
        // A ship that leaves must also go from the returning list, or the attack order below would
        // still reach it. The refuel list it joins tells the defence move that ships have arrived.
        selBufferRemove(&s.returning, ship);
        moveShip(team, refuellers, ship, refuelMove != nullptr ? &refuelMove->data.swarmDefend.refuel : nullptr);
    }
    if (aimShipCount(team) == 0) {
        return 0;
    }
    const SelectionList* ships = team->shipList.list;
    if (move->targets != nullptr &&
        aiuEnemyMothershipNear(aiCurrentPlayer->player, move->targets, AIM_SWARM_MOTHERSHIP_NEAR)) {
        // With the targets dropped, the branch below looks for new ones in this same step.
        freeList(&move->targets);
    }
    if (move->targets != nullptr) {
        // Only ships that have just come back need an order here; the others got theirs when the
        // targets were chosen or last changed.
        if (hasShips(s.returning.list)) {
            aiuIssueAttack(s.returning.list, move->targets);
        }
    } else {
        SelectionList* found = aiuSwarmTargets(team);
        if (found != nullptr && (team->teamStatus & AIM_STATUS_TAKE_OTHER_TARGETS) != 0) {
            // A reference to the player's own pointer, so freeing through it also clears the
            // player's field. The move keeps a copy, and the lists never share memory.
            SelectionList*& others = aiCurrentPlayer->swarmTargets;
            freeList(&s.others);
            if (others != nullptr) {
                s.others = selListDuplicate(others, "swrmothr", 0);
                freeList(&others);
            }
            team->teamStatus &= ~AIM_STATUS_TAKE_OTHER_TARGETS;
        }
        if (found == nullptr) {
            const bool mission = singlePlayerGame != 0 && singlePlayerMission == AIM_SWARM_MISSION;
            // In that mission one to three targets are asked for, otherwise one.
            const int32_t n = mission ? int32_t(1 + draw() % 3) : 1;
            found = aiuFindTargets(ships, n, !mission);
        }
        if (found == nullptr) {
            return 0;
        }
        // The move owns the found list from here. Its first ship decides whether the attack is
        // split, so a list that is not null must hold at least one ship.
        move->targets = found;
        attackTargets(ships, found, isStrikeClass(found->ship[0]));
    }
    if (s.returning.list != nullptr) {
        // The returning ships now have orders, either from the branch for existing targets or as
        // part of the whole team. Only the count is reset, which keeps the buffer for reuse. A
        // step that found no targets returned earlier and leaves the list as it was.
        s.returning.list->numShips = 0;
    }
    return 0;
}

void aimShipDiedSwarmAttack(AITeam* team, AITeamMove* move, Ship* ship)
{
    AimSwarmAttack& s = move->data.swarmAttack;
    if (s.returning.list != nullptr && selListHasShip(s.returning.list, ship)) {
        selBufferRemove(&s.returning, ship);
        return;
    }
    // There is no return after this removal, because the same ship may also be among the current
    // targets.
    if (s.others != nullptr && selListRemove(s.others, ship) != 0 && s.others->numShips == 0) {
        freeList(&s.others);
    }
    if (move->targets == nullptr || selListRemove(move->targets, ship) == 0) {
        return;
    }
    if (move->targets->numShips == 0) {
        // Null targets make the next step choose new ones.
        freeList(&move->targets);
        return;
    }
    const int32_t count = aimShipCount(team);
    if (count > 0) {
        // The attack is split only when the targets number less than half of the ships: with 12
        // ships, 5 targets split (10 < 12) and 6 do not.
        attackTargets(team->shipList.list, move->targets,
                      2 * move->targets->numShips < count && isStrikeClass(move->targets->ship[0]));
    }
}

void aimCloseSwarmAttack(AITeam*, AITeamMove* move)
{
    selBufferFree(&move->data.swarmAttack.returning);
    freeList(&move->targets);
    freeList(&move->data.swarmAttack.others);
}

namespace {

// The fuel-pod team the refuellers dock with: a resource team with ships
// that does not work with this team, one without a support team first.
AITeam* podTeamFind(const AITeam* team)
{
    AITeam* last = nullptr;
    for (int32_t r = 0; r < aiCurrentPlayer->numResourceTeams; r++) {
        AITeam* candidate = aiCurrentPlayer->resourceTeams[r];
        if (candidate == nullptr || aimShipCount(candidate) == 0 || candidate->supportTeam == team) {
            continue;
        }
        if (candidate->supportTeam == nullptr) {
            return candidate;
        }
        // Without a free team the last match wins: if A and B both have other support teams, B is
        // returned.
        last = candidate;
    }
    return last;
}

// The ready ships go to the attackers, into their move's returning ships.
void handOver(AITeam* team, AimSwarmDefend& d, AITeam* attackers)
{
    AITeamMove* attack = swarmAttackOf(attackers);
    while (d.ready->numShips > 0) {
        // Taking the first ship and removing it each time ends the loop. The caller must have
        // checked that d.ready is not null.
        Ship* ship = d.ready->ship[0];
        selListRemoveOrdered(d.ready, ship);
        selBufferRemove(&d.refuel, ship);
        // Ships put in the returning list get their attack order at the attackers' next step. If
        // the attackers are running another type of move, the ships change team without being
        // listed.
        moveShip(team, attackers, ship, attack != nullptr ? &attack->data.swarmAttack.returning : nullptr);
    }
}

} // namespace

int32_t aimProcessSwarmDefend(AITeam* team)
{
    // The empty test comes first, so a team without ships does not take the message.
    if (aimShipCount(team) == 0 || dockNowTaken(team)) {
        return 0;
    }
    AITeamMove* move = team->curMove;
    AimSwarmDefend& d = move->data.swarmDefend;
    if (d.pods == nullptr) {
        const AITeam* pods = podTeamFind(team);
        if (pods == nullptr) {
            return 0;
        }
        // A copy owned by this move, kept until it closes: losses are removed by the ship-died
        // function, but ships that join the pod team later are not added.
        d.pods = selListDuplicate(pods->shipList.list, "swrmpods", 0);
    }
    const SelectionList* ships = team->shipList.list;
    // Both lists have room for the whole team, and a ship enters at most one of them, so the
    // appends below need no bounds check.
    SelectionList* toDock = selListAlloc(ships->numShips);
    SelectionList* newlyReady = selListAlloc(ships->numShips);
    for (int32_t i = 0; i < ships->numShips; i++) {
        Ship* ship = ships->ship[i];
        // A ship that already has a dock host keeps its orders and its place in the lists.
        if (ship->dockHost != nullptr) {
            continue;
        }
        // A limit of 45 to 65 percent, drawn per ship and step. A ship at 55 percent counts as
        // ready on a draw of 45 to 54 and is sent to dock on 55 to 65, so a ready ship can be sent
        // back later.
        const auto percent = float(45 + draw() % 21);
        const bool needs = fuelAtMost(ship, percent) || healthLow(ship) ||
                           (d.earlyRefuel != 0 && fuelAtMost(ship, AIM_SWARM_EARLY_FUEL_PERCENT));
        if (needs) {
            toDock->ship[toDock->numShips++] = ship;
            if (d.ready != nullptr) {
                // Otherwise a ship on its way to dock could be handed to the attackers.
                selListRemoveOrdered(d.ready, ship);
            }
        } else if (d.ready == nullptr || !selListHasShip(d.ready, ship)) {
            // Ships already in the ready list are passed over, so the guard order is given once
            // and not at every step.
            newlyReady->ship[newlyReady->numShips++] = ship;
        }
    }
    if (toDock->numShips > AIM_SWARM_BIG_DOCK) {
        tutGameMessage("Swarm_BigDock");
    }
    if (toDock->numShips > 0) {
        aiuDockSpread(toDock, d.pods);
    }
    memRelease(toDock);
    if (newlyReady->numShips > 0) {
        aiuIssueGuard(newlyReady, d.pods);
        // The ready list gets a copy because newlyReady is released just below.
        d.ready = selListsMerge(d.ready, selListDuplicate(newlyReady, "swrmrdy", 0), 3);
    }
    memRelease(newlyReady);
    AITeam* attackers = team->supportTeam;
    const AITeamMove* attack = swarmAttackOf(attackers);
    const bool attackerHasTargets =
        attack != nullptr && (attack->targets != nullptr || attack->data.swarmAttack.others != nullptr);
    const bool sentToRefuel = hasShips(d.refuel.list);
    // Ready ships wait with the pods until the handOver field is set, the attackers have sent
    // ships to refuel, or the attackers have targets. So ships coming in to refuel release the
    // ready ones in exchange.
    if (d.ready != nullptr && attackers != nullptr && (d.handOver != 0 || sentToRefuel || attackerHasTargets)) {
        handOver(team, d, attackers);
        if (d.refuel.list != nullptr) {
            // Cleared so that the same arrivals do not cause another hand-over. While there is no
            // ready list they stay recorded and count at a later step.
            d.refuel.list->numShips = 0;
        }
    }
    return 0;
}

void aimShipDiedSwarmDefend(AITeam* team, AITeamMove* move, Ship* ship)
{
    AimSwarmDefend& d = move->data.swarmDefend;
    if (d.refuel.list != nullptr && selListHasShip(d.refuel.list, ship)) {
        selBufferRemove(&d.refuel, ship);
        return;
    }
    if (d.ready != nullptr && selListHasShip(d.ready, ship)) {
        // The flag concerns the first ready ship, so the comparison must come before the removal
        // shifts the list.
        if (d.ready->ship[0] == ship) {
            team->teamStatus &= ~AIM_STATUS_FIRST_READY;
        }
        selListRemoveOrdered(d.ready, ship);
        return;
    }
    if (d.pods != nullptr) {
        selListRemove(d.pods, ship);
    }
}

void aimCloseSwarmDefend(AITeam*, AITeamMove* move)
{
    AimSwarmDefend& d = move->data.swarmDefend;
    selBufferFree(&d.refuel);
    freeList(&d.ready);
    freeList(&d.pods);
}

int32_t aimProcessSwarmPod(AITeam* team)
{
    AITeamMove* move = team->curMove;
    const Ship* first = aimFirstShip(team);
    if (first == nullptr) {
        return 0;
    }
    if (aitTakeMessage(team, "P2MothershipBlowin") != 0) {
        AiuFixedList active;
        if (aiuCopyActiveShips(team->shipList.list, active.list()) > 0) {
            cmdRemoveShipsFromOrders(&universe.orders, active.list());
            spShipsHyperspaceOut(active.list());
        }
        spHyperspaceInDelay = 0.0f;
        // This is the only path in the three process functions that returns 1.
        return 1;
    }
    AITeam* attackers = team->supportTeam;
    if (attackers == nullptr) {
        return 0;
    }
    // Runs once, at the first step with an attacking team; without one the function has returned
    // above and started stays 0.
    if (move->started == 0) {
        AITeamMove* attack = swarmAttackOf(attackers);
        AITeam* refuellers = attackers->supportTeam;
        // Each pass takes one ship away, which ends the loop. The test against attackers is needed
        // because moving ships from a team to itself would never empty it.
        while (refuellers != nullptr && refuellers != attackers && aimShipCount(refuellers) > 0) {
            moveShip(refuellers, attackers, aimFirstShip(refuellers),
                     attack != nullptr ? &attack->data.swarmAttack.returning : nullptr);
        }
        if (attack != nullptr) {
            // With both lists gone, the attack move picks targets afresh for the enlarged team at
            // its next step.
            freeList(&attack->targets);
            freeList(&attack->data.swarmAttack.others);
        }
        move->started = 1;
    }
    const Vector3 centre = aimTeamCentre(attackers);
    // Pods stay put up to and including 15000 units. At 16000 the square is 256000000, above the
    // limit, and a move to the attackers' centre is inserted.
    if (aimShipCount(attackers) > 0 && vecDistanceSquared(centre, first->position) > AIM_POD_FOLLOW_DISTSQ) {
        aimInsertWithHandlers(team, aimCreateMoveToHaltMove(&centre, AIM_POD_FOLLOW_LIMIT, AIM_LIMIT_DISTANCE,
                                                            AIM_NO_FORMATION, AIM_EVASIVE_TACTICS, 1, 1));
    }
    return 0;
}
