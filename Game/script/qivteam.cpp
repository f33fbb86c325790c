// The mission library's orders that leave the team moves alone, formations,
// tactics, team composition, sides, the computer player's settings and the
// player's building held for a script.
#include "script/qivteam.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "ai/aimove.h"
#include "ai/aiplayer.h"
#include "ai/aimovectl.h"
#include "ai/aimoveatk.h"
#include "ai/aimovenav.h"
#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "ai/aiutilfleet.h"
#include "core/mem.h"
#include "net/netcmd.h"
#include "orders/cmd.h"
#include "orders/sel.h"
#include "script/hyperspacegate.h"
#include "script/qiv.h"
#include "script/sp.h"
#include "shiptypes/dddfrigate.h"
#include "shiptypes/salcap.h"
#include "universe/univ.h"
#include "universe/type.h"
#include "universe/univdeath.h"

namespace {

// Command bits for the docking orders given at once: staying is the target bit plus 128, so 192.
// The dock modes in the header (1, 2 and 4) are a separate numbering that goes into team moves, so
// a value of one kind must not be passed where the other is expected.
constexpr uint32_t QIV_DOCK_WITH_TARGET = 64;
constexpr uint32_t QIV_DOCK_AND_STAY = 64 | 128;
// Kept in a ship's special word while it serves players[1] after being taken from players[0];
// qivShipsSwitchSides sets it on the way over and clears it on the way back.
constexpr uint16_t QIV_SWITCHED_SIDES = 0x100;
// Lives in the computer player's managerFlags, a different word from the ship's special, so the
// equal value of the constant above does not clash with it.
constexpr uint32_t QIV_SWARM_TARGETS_SET = 0x100;

const SelectionList* qivListOf(const SelectionBuffer* selection)
{
    return selection != nullptr ? selection->list : nullptr;
}

bool qivHasShips(const SelectionList* list)
{
    return list != nullptr && list->numShips > 0;
}

// Null without a current team. A list that is returned may still hold no ships, so code that reads
// ship[0] tests with qivHasShips first.
SelectionList* qivTeamShips()
{
    return qivCurrentTeam != nullptr ? qivCurrentTeam->shipList.list : nullptr;
}

void qivTeamForm(int32_t formation)
{
    SelectionList* ships = qivTeamShips();
    if (ships == nullptr) {
        return;
    }
    // The ships are ordered now and the choice is also kept on the team. An empty but existing
    // list still records it; a missing list changes nothing.
    aiuIssueFormation(ships, formation);
    qivCurrentTeam->formation = formation;
}

void qivTeamTactics(int32_t tactics)
{
    SelectionList* ships = qivTeamShips();
    if (ships == nullptr) {
        return;
    }
    // Script moves added later read this value as team->tactics, so the setting reaches beyond the
    // order issued here.
    qivCurrentTeam->tactics = tactics;
    aiuIssueTactics(ships, tactics);
}

// Feature word of the script's numbering: 0 production, 1 defence, 2 attack.
uint32_t* qivFeatureWord(int32_t word)
{
    AIPlayer* computer = aiCurrentPlayer;
    // Word 3 is tested before the computer player, because the team's flags can be reached without
    // one.
    if (word == 3) {
        return qivCurrentTeam != nullptr ? &qivCurrentTeam->teamFlags : nullptr;
    }
    // The range test also guards the table below, which has only the entries 0 to 2.
    if (computer == nullptr || word < 0 || word > 2) {
        return nullptr;
    }
    // The script's order differs from the storage order: word 1 (defence) gives slots[1] = 2, so
    // features[2], while word 2 (attack) gives features[1].
    static constexpr int32_t slots[3] = {0, 2, 1};
    return &computer->features[slots[word]];
}

// Only the first host counts, however many are selected. With no host the order is still issued
// with the same flags and a null target; with no ships to dock nothing is issued and the result is
// 0.
int32_t qivShipsDock(SelectionBuffer* selection, SelectionBuffer* hosts, uint32_t flags)
{
    const SelectionList* ships = qivListOf(selection);
    const SelectionList* host = qivListOf(hosts);
    if (!qivHasShips(ships)) {
        return 0;
    }
    return aiuIssueDock(ships, flags, qivHasShips(host) ? host->ship[0] : nullptr);
}

// A copy of the selection's ships (the move's to own), or null when there
// is nothing to aim at or no current team to order.
SelectionList* qivTargetsCopy(const SelectionBuffer* selection)
{
    if (qivCurrentTeam == nullptr || selection == nullptr || selection->list == nullptr) {
        return nullptr;
    }
    // Emptiness is judged on the copy, which is freed here when it is of no use. A null result
    // therefore leaves the caller nothing to release, and any other result has to be handed to a
    // move.
    SelectionList* copy = selListDuplicate(selection->list, "selDup", 0);
    if (copy->numShips == 0 || copy->ship[0] == nullptr) {
        memRelease(copy);
        return nullptr;
    }
    return copy;
}

// The current team with its moves cleared, ready for the new one (the
// callers have made sure there is one).
AITeam* qivTeamForNewMove()
{
    // This discards the moves the team has, so callers finish their checks and copy their targets
    // first. Calling it earlier would leave the team idle whenever an order turned out to be
    // impossible.
    aitClearMoves(qivCurrentTeam);
    return qivCurrentTeam;
}

// Any one of these flags rules a ship out as a host; qivDockTargetUsable adds the test for leaving
// by hyperspace.
constexpr uint32_t QIV_NOT_A_DOCK_TARGET = SOF_Hidden | SOF_Disabled | SOF_Salvaged;
constexpr uint32_t QIV_LAUNCH_BITS = 0x30000000u;
constexpr float QIV_INTERCEPT_INTERVAL = 2.0f;
constexpr int32_t QIV_ACTIVE_PATROL_MODE = 1;
// Equals QIV_DOCK_TARGET | QIV_DOCK_STAY, so this move must always be given a ship.
constexpr int32_t QIV_DOCK_AT_MOTHERSHIP = 3;
constexpr int32_t QIV_REQUEST_FLAGS = 1;

bool qivDockTargetUsable(const Ship* ship)
{
    return ship != nullptr && (ship->flags & QIV_NOT_A_DOCK_TARGET) == 0 && !spShipLeavingByHyperspace(ship);
}

AITeamMove* qivReinforcementTeam(int32_t shipType, int32_t count)
{
    AITeam* current = qivCurrentTeam;
    if (current == nullptr || shipType < 0) {
        return nullptr;
    }
    AITeam* team = aitNewTeam(SCRIPT_TEAM);
    if (team == nullptr) {
        return nullptr;
    }
    // The precision keeps at most QIV_NAME_KEPT characters of the current name after the R, and
    // snprintf cuts the result to the buffer and ends it with a null.
    std::snprintf(team->teamName, sizeof team->teamName, "R%.*s", QIV_NAME_KEPT, current->teamName);
    team->origShipCount = 0;
    // The three moves are appended in the order they must happen: obtain the ships, join the
    // current team, delete this team. Deleting any earlier would take the team away before its
    // ships were handed over.
    aimAddGetShipsMove(team, shipType, count, QIV_REQUEST_FLAGS, 1, 1);
    aimAddReinforceMove(team, current, AIM_SAME_FORMATION, current->tactics, 1, 1);
    return aimAddDeleteTeamMove(team);
}

} // namespace

// --- orders that replace the team's moves ------------------------------------------

void qivTeamAttack(SelectionBuffer* selection)
{
    SelectionList* targets = qivTargetsCopy(selection);
    if (targets == nullptr) {
        return;
    }
    AITeam* team = qivTeamForNewMove();
    aimAddAttackMove(team, targets, AIM_SAME_FORMATION, team->tactics, 1, 1);
}

AITeamMove* qivTeamMoveAttack(SelectionBuffer* selection)
{
    SelectionList* targets = qivTargetsCopy(selection);
    if (targets == nullptr) {
        return nullptr;
    }
    AITeam* team = qivTeamForNewMove();
    return aimAddMoveAttackMove(team, targets, 1, AIM_SAME_FORMATION, team->tactics, 1, 1);
}

AITeamMove* qivTeamSpecialTarget(SelectionBuffer* selection)
{
    SelectionList* targets = qivTargetsCopy(selection);
    if (targets == nullptr) {
        return nullptr;
    }
    AITeam* team = qivTeamForNewMove();
    return aimAddSpecialMove(team, targets, AIM_SAME_FORMATION, team->tactics, 0, 1);
}

void qivTeamFlankAttack(SelectionBuffer* selection)
{
    SelectionList* targets = qivTargetsCopy(selection);
    if (targets == nullptr) {
        return;
    }
    aimAddFlankAttackMove(qivTeamForNewMove(), targets, 0, 0, 1);
}

AITeamMove* qivTeamKamikaze(SelectionBuffer* selection)
{
    SelectionList* targets = qivTargetsCopy(selection);
    if (targets == nullptr) {
        return nullptr;
    }
    return aimAddKamikazeMove(qivTeamForNewMove(), targets, AIM_SAME_FORMATION, 0, 1);
}

void qivAllTeamsKamikaze(SelectionBuffer* selection)
{
    AIPlayer* computer = aiCurrentPlayer;
    if (computer == nullptr || !qivHasShips(qivListOf(selection))) {
        return;
    }
    // A move owns its target list, so each team gets a fresh copy; one list shared by several
    // moves would have several owners. Teams without ships are passed over and keep their moves.
    // qivTargetsCopy asks for a current team, so this order needs one as well.
    for (int32_t i = 0; i < computer->numTeams; ++i) {
        AITeam* team = computer->teams[i];
        SelectionList* targets = qivHasShips(team->shipList.list) ? qivTargetsCopy(selection) : nullptr;
        if (targets != nullptr) {
            aitClearMoves(team);
            aimAddKamikazeMove(team, targets, AIM_SAME_FORMATION, 0, 1);
        }
    }
}

void qivTeamIntercept(SelectionBuffer* selection)
{
    const SelectionList* ships = qivListOf(selection);
    if (qivCurrentTeam == nullptr || !qivHasShips(ships)) {
        return;
    }
    AITeam* team = qivTeamForNewMove();
    // Only the first selected ship is intercepted. It is passed as a ship and not as a list, so no
    // copy of the selection is made.
    aimAddInterceptMove(team, ships->ship[0], QIV_INTERCEPT_INTERVAL, AIM_SAME_FORMATION, team->tactics, 1, 1);
}

void qivTeamAttackPlayerMothership()
{
    Ship* mothership = aiuPlayerMothership(&universe.players[0]);
    if (qivCurrentTeam == nullptr || mothership == nullptr) {
        return;
    }
    // The one-ship list is built only after both checks have passed, and it goes to the move like
    // the copies made by qivTargetsCopy, so it is not released here.
    SelectionList* target = selListAlloc(1);
    target->numShips = 1;
    target->ship[0] = mothership;
    aimAddSimpleAttackMove(qivTeamForNewMove(), target, AIM_SAME_FORMATION, 1, 1);
}

AITeamMove* qivTeamHarass()
{
    return qivCurrentTeam != nullptr ? aimAddHarassMove(qivTeamForNewMove(), 0, 1) : nullptr;
}

AITeamMove* qivTeamGuardMothership()
{
    return qivCurrentTeam != nullptr ? aimAddGuardMothershipMove(qivTeamForNewMove(), 0, 1) : nullptr;
}

void qivTeamGuardShips(SelectionBuffer* selection)
{
    SelectionList* ships = qivTargetsCopy(selection);
    if (ships != nullptr) {
        aimAddGuardShipsMove(qivTeamForNewMove(), ships, 0, 1);
    }
}

AITeamMove* qivTeamPatrolPath(const AIPath* path)
{
    if (path == nullptr || qivCurrentTeam == nullptr) {
        return nullptr;
    }
    AITeam* team = qivTeamForNewMove();
    return aimAddPathMove(team, aiuPathCopy(path), 0, AIM_SAME_FORMATION, team->tactics, 0, 1);
}

AITeamMove* qivTeamActivePatrol()
{
    return qivCurrentTeam != nullptr ? aimAddActivePatrolMove(qivTeamForNewMove(), QIV_ACTIVE_PATROL_MODE, 0, 1) : nullptr;
}

AITeamMove* qivTeamGoToPoint(const float* point)
{
    if (point == nullptr || qivCurrentTeam == nullptr) {
        return nullptr;
    }
    const Vector3 destination = {point[0], point[1], point[2]};
    return aimAddMoveToMove(qivTeamForNewMove(), &destination, AIM_SAME_FORMATION, 0, 1);
}

// All lookups and the geometry come before the old moves are cleared, so a team that finds no gate
// carries on with what it was doing.
void qivTeamGoToNearestGate()
{
    if (qivCurrentTeam == nullptr || !qivHasShips(qivCurrentTeam->shipList.list)) {
        return;
    }
    const Vector3 reference = qivCurrentTeam->shipList.list->ship[0]->position;
    float best = 0.0f;
    // The filter skips gate points where no gate stands, so a nearer but empty point cannot win.
    // It also means the lookup after the null check finds a gate.
    const float* point = qivGatePointNearest(
        reference, [](const float* at) { return hyperspaceGateShipAt(at) != nullptr; }, &best);
    if (point == nullptr) {
        return;
    }
    const Derelict* gate = hyperspaceGateShipAt(point);
    const Vector3 centre = gate->position;
    // The third column of the rotation matrix is the gate's heading in world space.
    Vector3 heading = {gate->rotation.m13, gate->rotation.m23, gate->rotation.m33};
    const Vector3 toGate = vecSub(centre, reference);
    // A positive product means the heading points away from the team, so it is turned round. With
    // the team at the origin and a gate at (0, 0, 1000) heading (0, 0, 1), the product is 1000,
    // the heading becomes (0, 0, -1) and the approach point lies at z = 1000 -
    // HYPERSPACEGATE_WAYPOINTDIST, on the team's side.
    if (vecDot(&toGate, &heading) > 0.0f) {
        heading = vecScaled(heading, -1.0f);
    }
    const Vector3 approach = vecAdd(centre, vecScaled(heading, HYPERSPACEGATE_WAYPOINTDIST));
    AITeam* team = qivTeamForNewMove();
    // The approach point has to come first: it puts the team on the gate's axis, so the second
    // move takes it in along the heading and not at a slant.
    aimAddMoveToMove(team, &approach, AIM_SAME_FORMATION, 1, 1);
    aimAddMoveToMove(team, &centre, AIM_SAME_FORMATION, 1, 1);
}

AITeamMove* qivTeamDockAnywhere()
{
    return qivCurrentTeam != nullptr ? aimAddDockMove(qivTeamForNewMove(), 0, nullptr, 0, 1) : nullptr;
}

AITeamMove* qivTeamDock()
{
    return qivTeamDockAnywhere();
}

AITeamMove* qivTeamDockWithMode(const AITeam* team, int32_t mode)
{
    if (qivCurrentTeam == nullptr) {
        return nullptr;
    }
    Ship* target = team != nullptr && qivHasShips(team->shipList.list) ? team->shipList.list->ship[0] : nullptr;
    if (!qivDockTargetUsable(target)) {
        target = nullptr;
    }
    // The target bit is added here and not by the callers, so the mode and the pointer agree. Dock
    // and stay (2) becomes 3 with a usable host and stays 2 with a null one; docking instantly (6)
    // becomes 7.
    return aimAddDockMove(qivTeamForNewMove(), target != nullptr ? mode | QIV_DOCK_TARGET : mode, target, 0, 1);
}

AITeamMove* qivTeamDockWithTeam(const AITeam* team)
{
    return qivTeamDockWithMode(team, 0);
}

AITeamMove* qivTeamDockAndStay(const AITeam* team)
{
    return qivTeamDockWithMode(team, QIV_DOCK_STAY);
}

AITeamMove* qivTeamDockInstantly(const AITeam* team)
{
    return qivTeamDockWithMode(team, QIV_DOCK_STAY | QIV_DOCK_AT_ONCE);
}

void qivTeamDockAtMothership()
{
    const SelectionList* ships = qivTeamShips();
    if (!qivHasShips(ships) || ships->ship[0]->owner == nullptr) {
        return;
    }
    // The owner of the team's first ship decides which mothership is used. Unlike
    // qivTeamDockWithMode there is no fallback to docking anywhere: an unusable mothership leaves
    // the old moves in place.
    Ship* mothership = ships->ship[0]->owner->mothership;
    if (qivDockTargetUsable(mothership)) {
        aimAddDockMove(qivTeamForNewMove(), QIV_DOCK_AT_MOTHERSHIP, mothership, 0, 1);
    }
}

AITeamMove* qivTeamLaunch()
{
    SelectionList* ships = qivTeamShips();
    if (ships == nullptr) {
        return nullptr;
    }
    // The bits are set on the whole team before the launch move is added. An empty list passes
    // through the loop untouched and still gets the move.
    for (int32_t i = 0; i < ships->numShips; ++i) {
        ships->ship[i]->flags2 |= QIV_LAUNCH_BITS;
    }
    return aimAddLaunchMove(qivTeamForNewMove(), 0, 1);
}

AITeamMove* qivTeamMergeInto(AITeam* team)
{
    if (team == nullptr || qivCurrentTeam == nullptr) {
        return nullptr;
    }
    AITeam* current = qivTeamForNewMove();
    return aimAddReinforceMove(current, team, AIM_SAME_FORMATION, current->tactics, 1, 1);
}

// --- reinforcement teams -----------------------------------------------------------

AITeamMove* qivTeamRequestShips(const char* shipTypeName, int32_t count)
{
    // A null name becomes -1, which qivReinforcementTeam turns down like any other negative type.
    const int32_t type = shipTypeName != nullptr ? typeShipTypeFromName(shipTypeName) : -1;
    return qivReinforcementTeam(type, count);
}

// Counts from the ships the team started with, not those left, and rounds to the nearest whole
// number before clamping. 40 percent of 7 gives 2.8, so 3 ships; 10 percent of 3 gives 0.3, which
// rounds to 0 and is raised to 1; 100 percent of 200 is cut to 127.
AITeamMove* qivTeamReplenish(int32_t percent)
{
    const AITeam* current = qivCurrentTeam;
    if (current == nullptr) {
        return nullptr;
    }
    // The request carries a signed byte: a count beyond it asks for the most
    // it holds rather than wrapping to a small or negative one.
    const int32_t count =
        std::clamp(int32_t(double(percent) * double(current->origShipCount) * 0.01 + 0.5), 1, int32_t(INT8_MAX));
    return qivReinforcementTeam(current->scriptShipType, count);
}

// --- orders at once ------------------------------------------------------------

int32_t qivShipsAttack(SelectionBuffer* targets, SelectionBuffer* attackers)
{
    const SelectionList* ships = qivListOf(attackers);
    const SelectionList* aims = qivListOf(targets);
    // Scripts name the targets first, but the command takes the attackers first, so the two lists
    // change places here.
    return qivHasShips(ships) && qivHasShips(aims) ? aiuIssueAttack(ships, aims) : 0;
}

int32_t qivShipsGoToPoint(SelectionBuffer* selection, const float* point)
{
    const SelectionList* ships = qivListOf(selection);
    if (!qivHasShips(ships) || point == nullptr) {
        return 0;
    }
    const Vector3 destination = {point[0], point[1], point[2]};
    return aiuIssueMove(ships, &destination);
}

int32_t qivShipsDockWithTeam(SelectionBuffer* selection, SelectionBuffer* hosts)
{
    return qivShipsDock(selection, hosts, QIV_DOCK_WITH_TARGET);
}

int32_t qivShipsDockAndStay(SelectionBuffer* selection, SelectionBuffer* hosts)
{
    return qivShipsDock(selection, hosts, QIV_DOCK_AND_STAY);
}

int32_t qivShipsFormCustom(SelectionBuffer* selection)
{
    const SelectionList* ships = qivListOf(selection);
    return qivHasShips(ships) ? aiuIssueFormation(ships, CUSTOM_FORMATION) : 0;
}

int32_t qivTeamSwarmMoveTo(SelectionBuffer* selection)
{
    const SelectionList* team = qivTeamShips();
    const SelectionList* around = qivListOf(selection);
    if (!qivHasShips(team) || !qivHasShips(around)) {
        return 0;
    }
    // Both lists have room for the whole team, since every ship may fall into the same group.
    SelectionList* swarmers = selListAlloc(team->numShips);
    SelectionList* others = selListAlloc(team->numShips);
    swarmers->numShips = others->numShips = 0;
    for (int32_t i = 0; i < team->numShips; ++i) {
        Ship* ship = team->ship[i];
        SelectionList* group = ship->shipType == P2Swarmer || ship->shipType == P2AdvanceSwarmer ? swarmers : others;
        group->ship[group->numShips++] = ship;
    }
    Vector3 centre;
    float radius;
    selCentreCompute(&centre, around, &radius);
    int32_t result;
    // In a mixed team only the other ships get the move; the swarmers come along by guarding them.
    // The result is that of the move, and the guard order's own is dropped.
    if (swarmers->numShips > 0 && others->numShips > 0) {
        aiuIssueGuard(swarmers, others);
        result = aiuIssueMove(others, &centre);
    } else {
        // With one kind of ship there is nobody to guard, so whichever list has ships moves. One
        // of them must, because an empty team was turned away above.
        result = aiuIssueMove(swarmers->numShips > 0 ? swarmers : others, &centre);
    }
    memRelease(swarmers);
    memRelease(others);
    return result;
}

int32_t qivTeamEngageInRange(SelectionBuffer* targets, SelectionBuffer* engaged, SelectionBuffer* attackers,
                             int32_t range)
{
    // Both selections are emptied before the checks, so a call that finds nothing to do does not
    // leave the ships of an earlier call in them.
    qivSelectionEmptyList(engaged);
    qivSelectionEmptyList(attackers);
    const SelectionList* team = qivTeamShips();
    const SelectionList* aims = qivListOf(targets);
    if (!qivHasShips(team) || !qivHasShips(aims) || engaged == nullptr || attackers == nullptr) {
        return engaged != nullptr && engaged->list != nullptr ? engaged->list->numShips : 0;
    }
    // Squared distances are compared, which saves a root for every pair. A range of 1000 gives
    // 1000000, and a target offset by (600, 800, 0) lies exactly on the limit and is left out, as
    // the test is strict.
    const float limit = float(range) * float(range);
    // One scratch list, large enough for all the targets, is refilled for each team ship.
    SelectionList* near = selListAlloc(aims->numShips);
    for (int32_t i = 0; i < team->numShips; ++i) {
        Ship* ship = team->ship[i];
        // A ship already attacking keeps its order and is not counted among the attackers, so
        // repeated calls do not restart its attack.
        if (ship->order != nullptr && ship->order->type == ORDER_ATTACK) {
            continue;
        }
        near->numShips = 0;
        for (int32_t t = 0; t < aims->numShips; ++t) {
            const Vector3 d = {aims->ship[t]->position.x - ship->position.x,
                               aims->ship[t]->position.y - ship->position.y,
                               aims->ship[t]->position.z - ship->position.z};
            if (d.x * d.x + d.y * d.y + d.z * d.z < limit) {
                near->ship[near->numShips++] = aims->ship[t];
            }
        }
        if (near->numShips == 0) {
            continue;
        }
        // Each ship is ordered through a list of its own because the targets in range differ from
        // ship to ship.
        SelectionList* alone = selListAlloc(1);
        alone->numShips = 1;
        alone->ship[0] = ship;
        aiuIssueAttack(alone, near);
        memRelease(alone);
        // The loop visits each list entry once, so a plain append does for attackers, while one
        // target may be near several ships and needs the unique append. Two ships close to the
        // same frigate give two attackers and one engaged target.
        selBufferAppend(attackers, ship);
        for (int32_t t = 0; t < near->numShips; ++t) {
            selBufferAppendUnique(engaged, near->ship[t]);
        }
    }
    memRelease(near);
    return engaged->list->numShips;
}

void qivTeamHarvest()
{
    const SelectionList* team = qivTeamShips();
    if (!qivHasShips(team)) {
        return;
    }
    // Only the collectors are gathered, so the rest of the team keeps its orders, and a team
    // without collectors sends no command.
    SelectionList* collectors = selListAlloc(team->numShips);
    collectors->numShips = 0;
    for (int32_t i = 0; i < team->numShips; ++i) {
        if (team->ship[i]->shipType == ResourceCollector) {
            collectors->ship[collectors->numShips++] = team->ship[i];
        }
    }
    if (collectors->numShips > 0) {
        netcmdCollectResources(&universe.orders, collectors, nullptr);
    }
    memRelease(collectors);
}

void qivTeamSpecialToggle()
{
    SelectionList* team = qivTeamShips();
    if (qivHasShips(team)) {
        netcmdSpecialShips(&universe.orders, team, nullptr);
    }
}

void qivTeamHalt()
{
    if (qivCurrentTeam == nullptr) {
        return;
    }
    // The moves go first: a move left in place could order the ships on again after the halt. A
    // team without ships still loses its moves.
    aitClearMoves(qivCurrentTeam);
    SelectionList* team = qivTeamShips();
    if (qivHasShips(team)) {
        netcmdHaltShips(&universe.orders, team);
    }
}

void qivTeamDumpCaptured()
{
    SelectionList* team = qivTeamShips();
    if (team == nullptr) {
        return;
    }
    for (int32_t i = 0; i < team->numShips; ++i) {
        salCapHalt(team->ship[i]);
    }
}

// --- formations and tactics ----------------------------------------------------

void qivTeamFormDelta()
{
    qivTeamForm(DELTA_FORMATION);
}

void qivTeamFormBroad()
{
    qivTeamForm(BROAD_FORMATION);
}

void qivTeamFormDelta3D()
{
    qivTeamForm(DELTA3D_FORMATION);
}

void qivTeamFormClaw()
{
    qivTeamForm(CLAW_FORMATION);
}

void qivTeamFormWall()
{
    qivTeamForm(WALL_FORMATION);
}

void qivTeamFormSphere()
{
    qivTeamForm(SPHERE_FORMATION);
}

// The tactics numbers run from 0 for evasive through 1 for neutral to 2 for aggressive.
void qivTeamBeAggressive()
{
    qivTeamTactics(2);
}

void qivTeamBeNeutral()
{
    qivTeamTactics(1);
}

void qivTeamBeEvasive()
{
    qivTeamTactics(0);
}

// --- composition and sides -------------------------------------------------------

void qivTeamAddShips(AITeam* team, SelectionBuffer* selection)
{
    const SelectionList* ships = qivListOf(selection);
    if (team == nullptr || !qivHasShips(ships)) {
        return;
    }
    for (int32_t i = 0; i < ships->numShips; ++i) {
        selBufferAppend(&team->shipList, ships->ship[i]);
    }
    // Marking the current move as not started makes it begin again, so that the added ships take
    // part in it.
    if (team->curMove != nullptr) {
        team->curMove->started = 0;
    }
}

void qivTeamGiveToComputer()
{
    AIPlayer* computer = aiCurrentPlayer;
    if (qivCurrentTeam == nullptr || computer == nullptr) {
        return;
    }
    // The list shrinks as ships are dropped, so the loop takes the first ship until none is left
    // and fetches the list anew each time. An index counting upwards would skip ships.
    while (qivHasShips(qivTeamShips())) {
        Ship* ship = qivTeamShips()->ship[0];
        // The ship leaves the team before it enters the pool, so it is not held by both at once.
        aitDropShip(qivCurrentTeam, ship);
        selBufferAppend(&computer->pool, ship);
        // When several builders are handed over, the last one becomes the main builder.
        if (ship->shipType == Carrier || ship->shipType == Mothership) {
            computer->mainBuilder = ship;
        }
    }
}

void qivShipsSwitchSides(SelectionList* ships)
{
    if (ships == nullptr || ships->numShips == 0) {
        return;
    }
    // A copy: forgetting a ship may take it out of the very list walked.
    SelectionList* list = selListDuplicate(ships, "qivSides", 0);
    // Orders are cleaned up while the ships still have their old owner. The call below then
    // removes each ship the way a dead one is removed, so that nothing goes on treating it as
    // belonging to its former side.
    cmdRemoveShipsFromOrders(&universe.orders, list);
    for (int32_t i = 0; i < list->numShips; ++i) {
        Ship* ship = list->ship[i];
        cmdShipRemoveFromOrders(&universe.orders, ship, CMD_REMOVE_DIED);
        // Each ship is judged by its own owner, so a mixed list is exchanged: ships of players[0]
        // go to players[1], and ships of anyone else go to players[0].
        if (ship->owner == &universe.players[0]) {
            // The player must lose every hold on the ship: it leaves the current selection and the
            // hotkey groups, and without the selectable flag it cannot be picked again.
            selListRemove(selCurrent, ship);
            univShipLeaveHotkeyGroups(ship, 0);
            ship->flags &= ~uint32_t(SOF_Selectable);
            ship->special = uint16_t(ship->special | QIV_SWITCHED_SIDES);
            ship->owner = &universe.players[1];
            dddFrigateDronesOwnerSet(ship, 1);
        } else {
            // The computer player's records drop the ship as if it had died, and this happens
            // before the owner changes.
            aiplayerForgetDeadShip(ship);
            ship->special = uint16_t(ship->special & ~QIV_SWITCHED_SIDES);
            // The ship now belongs to the player outright, so it no longer counts as salvaged; the
            // flag would also bar it as a docking host in qivDockTargetUsable.
            ship->flags &= ~uint32_t(SOF_Salvaged);
            ship->flags |= SOF_Selectable;
            ship->owner = &universe.players[0];
            dddFrigateDronesOwnerSet(ship, 0);
        }
    }
    memRelease(list);
}

void qivTeamSwitchSides()
{
    if (qivCurrentTeam != nullptr) {
        // This passes the team's own list, the case for which qivShipsSwitchSides walks a copy.
        qivShipsSwitchSides(qivTeamShips());
    }
}

void qivSelectionSwitchSides(SelectionBuffer* selection)
{
    if (selection != nullptr) {
        qivShipsSwitchSides(selection->list);
    }
}

// --- the computer player --------------------------------------------------------

void qivComputerFeatureOn(uint32_t bits, int32_t word)
{
    // Null stands for an unknown word or a missing owner of it, and the call then does nothing.
    // Word 3 changes the current team's flags, so the effect depends on which team is current.
    uint32_t* features = qivFeatureWord(word);
    if (features != nullptr) {
        *features |= bits;
    }
}

void qivComputerFeatureOff(uint32_t bits, int32_t word)
{
    uint32_t* features = qivFeatureWord(word);
    if (features != nullptr) {
        *features &= ~bits;
    }
}

void qivComputerFeaturesClear()
{
    // Only the computer player's three words are cleared; team flags, reached as word 3, keep
    // their bits.
    if (aiCurrentPlayer != nullptr) {
        aiCurrentPlayer->features[0] = aiCurrentPlayer->features[1] = aiCurrentPlayer->features[2] = 0;
    }
}

void qivComputerFeaturesAll()
{
    if (aiCurrentPlayer != nullptr) {
        aiCurrentPlayer->features[0] = aiCurrentPlayer->features[1] = aiCurrentPlayer->features[2] = ~0u;
    }
}

void qivComputerManagersEnable(int32_t flag)
{
    // Outside a single player game the flag is ignored and the setting keeps its value.
    if (singlePlayerGame != 0) {
        qivComputerManagersOn = flag;
    }
}

void qivComputerSetBuilder(const AITeam* team)
{
    if (aiCurrentPlayer != nullptr && team != nullptr && qivHasShips(team->shipList.list)) {
        // The first ship becomes the script's builder. This field is separate from mainBuilder,
        // which qivTeamGiveToComputer sets.
        aiCurrentPlayer->scriptBuilder = team->shipList.list->ship[0];
    }
}

void qivSwarmSetTargets(const SelectionBuffer* selection)
{
    AIPlayer* computer = aiCurrentPlayer;
    if (computer == nullptr) {
        return;
    }
    // The computer player owns its target list, so the old one is freed before it is replaced. The
    // pointer is cleared at once, or it would go on pointing at freed memory when no selection is
    // given.
    memRelease(computer->swarmTargets);
    computer->swarmTargets = nullptr;
    if (selection != nullptr && selection->list != nullptr) {
        computer->swarmTargets = selListDuplicate(selection->list, "selDup", 0);
    }
    // The bit is set even when no list was given, so a script that set no targets can be told from
    // one that never made the call.
    computer->managerFlags |= QIV_SWARM_TARGETS_SET;
}
