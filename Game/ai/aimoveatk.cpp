// Team move types: special operations, attacks, kamikaze runs, ship marks.
#include "ai/aimoveatk.h"

#include <cmath>

#include "ai/aihandlers.h"
#include "ai/aimovectl.h"
#include "ai/aimovenav.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "ai/aiutilfleet.h"
#include "ai/aiutiltarget.h"
#include "core/mem.h"
#include "orders/cmd.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "shiptypes/salcap.h"
#include "universe/univ.h"

// Creates the attack, harass, capture, mining and marking moves of a team and runs them one step
// at a time. Each process function works on the team's current move and answers nonzero when that
// move is done. Simple moves give an order in phase 0 and then watch the ships, while the
// composite ones insert sub-moves in front of themselves and carry on when they are current again.
// Sub-moves get their own copies of target lists, because a finished attack frees its list.
float aimFlankAttackRadius = 16000.0f;
int32_t aimFlankMoveFormation = 4;
int32_t aimFlankAttackFormation = 1;
// A squared distance: 4000000 is 2000 squared, so a harass target more than 2000 units from the
// first ship is approached before it is attacked.
float aimMinHarassAttackDistSq = 4000000.0f;
float aimHarassStandoffDist = 16000.0f;
float aimHarassProtectionRadius = 2500.0f;
int32_t aimHarassMoveFormation = 2;
int32_t aimHarassSingleTargetFormation = 5;
int32_t aimHarassMultiTargetFormation = 3;

namespace {

// Squared as well: the strafing point counts as reached within 100 units.
constexpr float AIM_STRAFE_REACHED_DISTSQ = 10000.0f;
constexpr uint32_t AIM_STATUS_MOVE_ATTACK_MARK = 0x200000;
constexpr uint32_t AIM_STATUS_HARASS_SEARCH = 0x8000;
constexpr uint32_t AIM_STATUS_HARASS_RUN = 0x1000;
constexpr uint32_t AIM_KAMIKAZE_FEATURE = 0x80000;
constexpr uint32_t AIM_STATUS_ARMADA = 0x10000;
constexpr uint32_t AIM_STATUS_FANCY_HYPERSPACE = 0x20000;
constexpr int32_t AIM_HARASS_REGROUP_FORMATION = 2;
constexpr int32_t AIM_CAPTURE_SECONDS = 16;
// Salvage states below this one count as idle, so state 2 lets a capture be ordered again and
// state 3 does not.
constexpr int32_t AIM_CAPTURE_WORKING_STATE = 3;
constexpr float AIM_MINE_RESOURCE_RADIUS = 8000.0f;
constexpr float AIM_MINE_ORIGIN_RADIUS = 6000.0f;
constexpr float AIM_MINE_OUTER_MARGIN = 500.0f;

bool hasShips(const SelectionList* list)
{
    // Null and empty lists count alike, since finished attacks leave null and dying ships can
    // leave an empty list.
    return list != nullptr && list->numShips > 0;
}

Vector3 listCentre(const SelectionList* list)
{
    // The radius is computed along with the centre and dropped. The list is handed on unchecked,
    // so callers test it with hasShips first.
    Vector3 centre;
    float radius = 0.0f;
    selCentreCompute(&centre, list, &radius);
    return centre;
}

// The targets freed and the move done (the later steps of the attacks).
int32_t attackOver(AITeamMove* move)
{
    memRelease(move->targets);
    // The pointer must be cleared because aimCommonClose releases the same field when the move is
    // closed; a stale pointer would be released twice.
    move->targets = nullptr;
    return 1;
}

// A simple attack on a copy of the targets in front of the current move.
void insertSimpleAttack(AITeam* team, AITeamMove* move)
{
    SelectionList* copy = selListDuplicate(move->targets, "mvattk", 0);
    // With wait 0 the sub-move is done in the very step that gives the attack order, so the move
    // behind it soon runs again and can watch the ships. The duplicate is the sub-move's to free,
    // and the parent's list stays whole.
    aitInsertCurrentMove(team, aimCreateSimpleAttackMove(copy, move->formation, 0, 1), move);
}

// A point at distance from the targets' centre, sideways to the line to the
// team's centre (a random up vector).
Vector3 sidePoint(const AITeam* team, const SelectionList* targets, float distance)
{
    const Vector3 centre = listCentre(targets);
    const Vector3 teamCentre = aimTeamCentre(team);
    const Vector3 up = {0.0f, 0.0f, 0.0f};
    Vector3 point;
    aiuSidePoint(&point, &centre, &teamCentre, &up, distance);
    return point;
}

} // namespace

AITeamMove* aimCreateSpecialMove(SelectionList* targets, int32_t formation, int32_t tactics, int32_t wait,
                                 int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_SPECIAL, targets, wait, remove, formation, tactics);
    move->processFn = aimProcessSpecial;
    return move;
}

AITeamMove* aimAddSpecialMove(AITeam* team, SelectionList* targets, int32_t formation, int32_t tactics,
                              int32_t wait, int32_t remove)
{
    return aimAppend(team, aimCreateSpecialMove(targets, formation, tactics, wait, remove));
}

AITeamMove* aimCreateSimpleAttackMove(SelectionList* targets, int32_t formation, int32_t wait, int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_SIMPLEATTACK, targets, wait, remove, formation, AIM_NEUTRAL_TACTICS);
    move->processFn = aimProcessSimpleAttack;
    return move;
}

AITeamMove* aimAddSimpleAttackMove(AITeam* team, SelectionList* targets, int32_t formation, int32_t wait,
                                   int32_t remove)
{
    return aimAppend(team, aimCreateSimpleAttackMove(targets, formation, wait, remove));
}

// The team's flag decides between a managed and a simple attack. Without it the tactics argument
// is dropped, as a simple attack is always created neutral, and a target's death does not restart
// the attack, since aimCommonShipDied does that for MOVE_ATTACK alone. Callers must not rely on
// the move type they get back.
AITeamMove* aimCreateAttackMove(const AITeam* team, SelectionList* targets, int32_t formation, int32_t tactics,
                                int32_t wait, int32_t remove)
{
    if ((team->teamFlags & AIM_FLAG_MANAGED_ATTACK) == 0) {
        return aimCreateSimpleAttackMove(targets, formation, wait, remove);
    }
    AITeamMove* move = aimCreate(MOVE_ATTACK, targets, wait, remove, formation, tactics);
    move->processFn = aimProcessAttack;
    return move;
}

AITeamMove* aimAddAttackMove(AITeam* team, SelectionList* targets, int32_t formation, int32_t tactics,
                             int32_t wait, int32_t remove)
{
    return aimAppend(team, aimCreateAttackMove(team, targets, formation, tactics, wait, remove));
}

AITeamMove* aimCreateFlankAttackMove(const AITeam* team, SelectionList* targets, int32_t useHyperspace, int32_t wait,
                                     int32_t remove)
{
    // Without the flag the team attacks head on, and the hyperspace request is lost.
    if ((team->teamFlags & AIM_FLAG_FLANK_ATTACK) == 0) {
        return aimCreateSimpleAttackMove(targets, AIM_SAME_FORMATION, wait, remove);
    }
    AITeamMove* move = aimCreate(MOVE_FLANKATTACK, targets, wait, remove, AIM_SAME_FORMATION, AIM_NEUTRAL_TACTICS);
    move->processFn = aimProcessFlankAttack;
    move->data.attack.useHyperspace = uint8_t(useHyperspace != 0);
    return move;
}

AITeamMove* aimAddFlankAttackMove(AITeam* team, SelectionList* targets, int32_t useHyperspace, int32_t wait,
                                  int32_t remove)
{
    return aimAppend(team, aimCreateFlankAttackMove(team, targets, useHyperspace, wait, remove));
}

AITeamMove* aimAddFancyAttackMove(AITeam* team, int32_t formation, int32_t tactics, int32_t wait, int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_FANCYATTACK, nullptr, wait, remove, formation, tactics);
    move->processFn = aimProcessFancyAttack;
    return aimAppend(team, move);
}

AITeamMove* aimAddMoveAttackMove(AITeam* team, SelectionList* targets, int32_t mark, int32_t formation,
                                 int32_t tactics, int32_t wait, int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_MOVEATTACK, targets, wait, remove, formation, tactics);
    move->processFn = aimProcessMoveAttack;
    move->shipDiedFn = aimShipDiedMoveAttack;
    if (mark != 0) {
        // The status bit is set when the move is queued, not when it first runs.
        team->teamStatus |= AIM_STATUS_MOVE_ATTACK_MARK;
    }
    return aimAppend(team, move);
}

AITeamMove* aimAddKamikazeMove(AITeam* team, SelectionList* targets, int32_t formation, int32_t wait,
                               int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_KAMIKAZE, targets, wait, remove, formation, AIM_AGGRESSIVE_TACTICS);
    move->processFn = aimProcessKamikaze;
    return aimAppend(team, move);
}

AITeamMove* aimAddHarassMove(AITeam* team, int32_t wait, int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_HARASS, nullptr, wait, remove, AIM_SAME_FORMATION, AIM_NEUTRAL_TACTICS);
    move->processFn = aimProcessHarass;
    move->shipDiedFn = aimShipDiedHarass;
    return aimAppend(team, move);
}

AITeamMove* aimAddCaptureMove(AITeam* team, int32_t wait, int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_CAPTURE, nullptr, wait, remove, AIM_NO_FORMATION, AIM_NEUTRAL_TACTICS);
    move->processFn = aimProcessCapture;
    return aimAppend(team, move);
}

AITeamMove* aimAddMineAreaMove(AITeam* team, int32_t wait, int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_MINEAREA, nullptr, wait, remove, AIM_NO_FORMATION, AIM_NEUTRAL_TACTICS);
    move->processFn = aimProcessMineArea;
    return aimAppend(team, move);
}

AITeamMove* aimCreateLayMinesMove(const AimVolume* volume, int32_t wait, int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_LAYMINES, nullptr, wait, remove, AIM_NO_FORMATION, AIM_NEUTRAL_TACTICS);
    move->processFn = aimProcessLayMines;
    // The volume is copied, so the caller may pass a local one, as aimProcessMineArea does.
    move->data.volume = *volume;
    return move;
}

AITeamMove* aimAddShipMarkMove(AITeam* team, Ship* ship, int32_t wait, int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_SHIPMARK, nullptr, wait, remove, AIM_NO_FORMATION, AIM_NEUTRAL_TACTICS);
    move->processFn = aimProcessShipMark;
    move->shipDiedFn = aimShipDiedShipMark;
    move->data.marked = ship;
    return aimAppend(team, move);
}

int32_t aimProcessSpecial(AITeam* team)
{
    AITeamMove* move = team->curMove;
    if (aimShipCount(team) == 0) {
        return 1;
    }
    if (move->started == 0) {
        // A null list and an empty one differ here: null still sends the special order without a
        // target, as the last leg of mine laying does, while an empty list sends nothing.
        if (move->targets == nullptr || move->targets->numShips > 0) {
            aiuIssueSpecial(team->shipList.list, move->targets);
        }
        move->started = 1;
        return 0;
    }
    if (aitTeamDoingSpecial(team)) {
        // With wait 0 the move is done while the ships are still at work, and the target list is
        // then left for the close function. The order step itself always answers 0, so even such a
        // move takes two steps.
        return move->wait == 0 ? 1 : 0;
    }
    return attackOver(move);
}

int32_t aimProcessSimpleAttack(AITeam* team)
{
    AITeamMove* move = team->curMove;
    if (aimShipCount(team) == 0) {
        return 1;
    }
    if (move->started == 0) {
        if (hasShips(move->targets)) {
            aiuIssueAttack(team->shipList.list, move->targets);
        }
        move->started = 1;
        // Without waiting the move ends in its first step, and its targets stay until the close
        // function frees them.
        return move->wait == 0 ? 1 : 0;
    }
    // The attack goes on only while targets remain and at least one ship is still attacking; if
    // either fails, the move is over.
    if (hasShips(move->targets) && !aiuNoneAttacking(team->shipList.list)) {
        return 0;
    }
    return attackOver(move);
}

// Unlike the simple attack, this one ignores the wait flag and ends at once when it has no targets
// at the start. A target's death sets the phase back to 0 through aimCommonShipDied, so the attack
// is ordered afresh on the survivors.
int32_t aimProcessAttack(AITeam* team)
{
    AITeamMove* move = team->curMove;
    if (aimShipCount(team) == 0) {
        return 1;
    }
    if (move->started == 0) {
        if (!hasShips(move->targets)) {
            return 1;
        }
        aiuTeamAttack(team, move->targets);
        move->started = 1;
        return 0;
    }
    if (hasShips(move->targets) && !aiuNoneAttacking(team->shipList.list)) {
        return 0;
    }
    return attackOver(move);
}

// Runs once: the first pass queues an approach to a point beside the targets and an attack on
// them, and when both are through and this move is current again, the phase ends it.
int32_t aimProcessFlankAttack(AITeam* team)
{
    AITeamMove* move = team->curMove;
    if (aimShipCount(team) == 0 || move->started != 0 || !hasShips(move->targets)) {
        return 1;
    }
    const Vector3 point = sidePoint(team, move->targets, aimFlankAttackRadius);
    AITeamMove* approach = move->data.attack.useHyperspace != 0
                               ? aimCreateHyperspaceMove(&point, aimFlankMoveFormation, 1, 1)
                               : aimCreateMoveToMove(&point, aimFlankMoveFormation, AIM_NEUTRAL_TACTICS, 1, 1);
    AITeamMove* attack = aimCreateAttackMove(team, selListDuplicate(move->targets, "flnkattk", 0),
                                             aimFlankAttackFormation, AIM_AGGRESSIVE_TACTICS, 1, 1);
    // The attack goes in before this move and the approach before the attack, giving the order
    // approach, attack, flank move. The attack is linked without orders, because only the approach
    // becomes current now.
    listInsertBefore(&move->node, &attack->node, attack);
    aitInsertCurrentMove(team, approach, attack);
    move->started = 1;
    return 0;
}

// Alternates between attacking and strafing until the targets or the team are gone. Each attack or
// strafe leg is a short sub-move in front of this one, and on return the first ship's order tells
// which of the two comes next.
int32_t aimProcessMoveAttack(AITeam* team)
{
    AITeamMove* move = team->curMove;
    AimAttack& a = move->data.attack;
    if (aimShipCount(team) == 0 || !hasShips(move->targets)) {
        return 1;
    }
    if (move->started == 0) {
        insertSimpleAttack(team, move);
        move->started = 1;
        return 0;
    }
    Ship* first = aimFirstShip(team);
    const GroupOrder* order = cmdShipOrderGet(&universe.orders, first);
    // The first ship stands for the whole team. When its order is no longer an attack, for
    // instance after a strafing leg replaced it, the attack is ordered again and the strafing
    // point forgotten.
    if (order == nullptr || order->type != ORDER_ATTACK) {
        insertSimpleAttack(team, move);
        a.strafe = {0.0f, 0.0f, 0.0f};
        return 0;
    }
    // A zero vector means that no strafing point is set, so the first leg waits until all ships
    // are in gun range. After that a new point is chosen once the first ship has no destination of
    // its own or the team's centre is within 100 units of the old point.
    const bool none = a.strafe.x == 0.0f && a.strafe.y == 0.0f && a.strafe.z == 0.0f;
    const bool stopped = first->ownDestination.x == 0.0f && first->ownDestination.y == 0.0f &&
                         first->ownDestination.z == 0.0f;
    const bool renew = none ? aiuAllInGunRange(team->shipList.list)
                            : stopped || vecDistanceSquared(aimTeamCentre(team), a.strafe) < AIM_STRAFE_REACHED_DISTSQ;
    if (!renew) {
        return 0;
    }
    // The sample is a squared range, hence the root before it is used as a distance.
    const float distance = std::sqrt(aiuGunRangeSample(team->shipList.list));
    a.strafe = sidePoint(team, move->targets, distance);
    // Wait 0 lets the strafing move finish without the ships arriving, so this move regains
    // control while they are under way.
    aitInsertCurrentMove(team, aimCreateMoveToMove(&a.strafe, move->formation, AIM_NEUTRAL_TACTICS, 0, 1), move);
    return 0;
}

void aimShipDiedMoveAttack(AITeam* team, AITeamMove* move, Ship* ship)
{
    aimCommonShipDied(team, move, ship);
    if (move->data.attack.target == ship) {
        move->data.attack.target = nullptr;
    }
}

int32_t aimProcessKamikaze(AITeam* team)
{
    AITeamMove* move = team->curMove;
    if (aimShipCount(team) == 0) {
        return 1;
    }
    if (move->started == 0) {
        if (hasShips(move->targets)) {
            // Both orders must be accepted before the kamikaze order goes out. If either answers
            // 0, the phase stays 0 and the next step tries again; a refused tactics order also
            // skips the attack order.
            if (aiuIssueTactics(team->shipList.list, AIM_AGGRESSIVE_TACTICS) == 0 ||
                aiuIssueAttack(team->shipList.list, move->targets) == 0) {
                return 0;
            }
            aiuIssueKamikaze(team->shipList.list);
        }
        move->started = 1;
        return 0;
    }
    if (hasShips(move->targets) && !aiuNoneAttacking(team->shipList.list)) {
        return 0;
    }
    return attackOver(move);
}

// Picks a target afresh each time it is current, then either closes in or inserts an attack. It
// ends only when the team has no ships; without a target it just waits for the next step.
int32_t aimProcessHarass(AITeam* team)
{
    AITeamMove* move = team->curMove;
    const Ship* first = aimFirstShip(team);
    if (first == nullptr) {
        return 1;
    }
    team->teamStatus &= ~AIM_STATUS_HARASS_SEARCH;
    Ship* target = aiuBestHarassTarget(team->shipList.list);
    if (target == nullptr) {
        return 0;
    }
    if (vecDistanceSquared(first->position, target->position) > aimMinHarassAttackDistSq) {
        Vector3 point;
        aiuStandoffPoint(&point, &target->position, &first->position, aimHarassStandoffDist);
        // The approach carries this move's event handlers, so the team still reacts to events on
        // the way.
        aimInsertWithHandlers(team, aimCreateMoveToMove(&point, aimHarassMoveFormation, AIM_NEUTRAL_TACTICS, 1, 1));
        return 0;
    }
    team->teamStatus |= AIM_STATUS_HARASS_RUN;
    SelectionList* protectors = aiuThreatsNearShip(target, aimHarassProtectionRadius);
    SelectionList* targets = nullptr;
    int32_t formation = aimHarassSingleTargetFormation;
    // Defenders come first: with none near, the target itself is attacked; with one, that defender
    // alone; with two or more, all of them in the multi-target formation.
    if (protectors->numShips == 0) {
        targets = selListOfOne(target);
        // The target is marked only when it is attacked directly, and its death is what
        // aimShipDiedHarass reacts to.
        move->data.marked = target;
        move->started = 0;
    } else if (protectors->numShips == 1) {
        targets = selListOfOne(protectors->ship[0]);
    } else {
        targets = selListDuplicate(protectors, "harassp", 0);
        formation = aimHarassMultiTargetFormation;
    }
    // The attack has its own list by now, so the search result can go.
    memRelease(protectors);
    AITeamMove* attack = aimCreateAttackMove(team, targets, formation, AIM_AGGRESSIVE_TACTICS, 1, 1);
    // The whole block is copied before the setters run; copied later, it would overwrite the slots
    // they arm. The setters change the attack's block and leave the harass move's own as it was.
    attack->handlers = move->handlers;
    if ((aiCurrentPlayer->features[1] & AIM_KAMIKAZE_FEATURE) != 0) {
        aihSetHealthLow(attack, aihFighterKamikazeHealth, true, false, AIH_KAMIKAZE);
    }
    // The formation number serves as the test for a single target, so the two harass formations
    // must differ; if both were set to 5, a group attack would arm the firing slot too.
    if (formation == aimHarassSingleTargetFormation) {
        aihSetFiring(attack, true, AIH_HARASS_FIRING);
    }
    aitInsertCurrentMove(team, attack, move);
    return 0;
}

void aimShipDiedHarass(AITeam* team, AITeamMove* move, Ship* ship)
{
    if (move->data.marked != ship) {
        return;
    }
    move->data.marked = nullptr;
    AihSlot& firing = move->handlers.firing;
    // This looks at the harass move's own block, not at the copy its attack carries. A slot that
    // has fired is made ready for the next target, and the team is put back into its regrouping
    // formation.
    if (firing.handler != AIH_NONE && firing.fired != 0) {
        firing.fired = 0;
        aiuIssueTeamFormation(team->shipList.list, AIM_HARASS_REGROUP_FORMATION);
    }
    move->started = 0;
}

// Waits for armada targets and sends a flank attack at them, again and again for as long as the
// team has ships.
int32_t aimProcessFancyAttack(AITeam* team)
{
    AITeamMove* move = team->curMove;
    if (aimShipCount(team) == 0) {
        return 1;
    }
    const SelectionList* armada = aiCurrentPlayer->armadaTargets;
    if (move->started != 0) {
        if (armada != nullptr) {
            // Back from a flank attack, the move only resets its phase, and only if there are
            // targets; the next attack is launched one step later.
            move->started = 0;
        }
        return 0;
    }
    team->teamStatus |= AIM_STATUS_ARMADA;
    if (armada == nullptr) {
        return 0;
    }
    // The ships are filtered in a copy, because dropping those without hyperspace from the team's
    // own list would take them out of the team.
    AiuFixedList jumpers;
    selListCopy(jumpers.list(), team->shipList.list);
    selListDropNoHyperspace(jumpers.list());
    // One ship able to jump is enough, but the team's status bit and a resource reserve above zero
    // are needed too.
    const bool jump = (team->teamStatus & AIM_STATUS_FANCY_HYPERSPACE) != 0 && jumpers.list()->numShips > 0 &&
                      aiCurrentPlayer->ruReserve > 0;
    AITeamMove* flank = aimCreateFlankAttackMove(team, selListDuplicate(armada, "fancyatk", 0), jump ? 1 : 0, 1, 1);
    aimInsertWithHandlers(team, flank);
    move->started = 1;
    return 0;
}

int32_t aimProcessCapture(AITeam* team)
{
    AITeamMove* move = team->curMove;
    const Ship* first = aimFirstShip(team);
    if (first == nullptr) {
        return 1;
    }
    if (move->started == 0) {
        const AiuHeavyTargets heavy = aiuHeavyTargets(team->shipList.list);
        Ship* target = nullptr;
        for (Ship* candidate : heavy.ships) {
            // Keeps the first entry that is not null; with none, the phase stays 0 and the search
            // is repeated next step.
            target = target != nullptr ? target : candidate;
        }
        if (target == nullptr) {
            return 0;
        }
        AiuFixedList one;
        one.list()->ship[one.list()->numShips++] = target;
        aiuIssueSpecial(team->shipList.list, one.list());
        move->started = 1;
        return 0;
    }
    const SalCapData* salvager = salCapDataGet(first);
    const bool idle = salvager == nullptr || salvager->salCapState < AIM_CAPTURE_WORKING_STATE;
    // The time is cut to whole seconds, so the check passes during one second in sixteen: 32.7
    // becomes 32 and passes, 33.0 does not. An idle first ship then sends the move back to phase 0
    // to choose a target again, which spaces out the retries.
    if (int32_t(universe.time) % AIM_CAPTURE_SECONDS == 0 && idle) {
        move->started = 0;
    }
    return 0;
}

int32_t aimProcessMineArea(AITeam* team)
{
    AITeamMove* move = team->curMove;
    if (aimShipCount(team) == 0 || move->started != 0) {
        return 1;
    }
    // Zeroing also sets the kind to 0, a sphere, the one kind for which aimProcessLayMines lays
    // anything.
    AimVolume sphere{};
    if (aiuBestResourceBlob(&sphere.centre)) {
        sphere.radius = AIM_MINE_RESOURCE_RADIUS;
    } else {
        sphere.centre = {0.0f, 0.0f, 0.0f};
        sphere.radius = AIM_MINE_ORIGIN_RADIUS;
    }
    aimInsertWithHandlers(team, aimCreateLayMinesMove(&sphere, 1, 1));
    // The area is chosen once; when the laying is finished and this move is current again, the
    // phase ends it.
    move->started = 1;
    return 0;
}

int32_t aimProcessLayMines(AITeam* team)
{
    AITeamMove* move = team->curMove;
    if (aimShipCount(team) == 0 || move->started != 0) {
        return 1;
    }
    move->started = 1;
    const AimVolume& v = move->data.volume;
    // Other kinds of volume give no orders, and the move is done at its next step.
    if (v.kind != 0) {
        return 0;
    }
    const int32_t n = aimShipCount(team);
    // Three legs: a circle outside the volume, a circle on its edge, then the special order
    // without targets. With a radius of 8000 the circles are 8500 and 8000. Each circle is made
    // for as many points as the team has ships, and every leg owns its list and path.
    AITeamMove* legs[3] = {
        aimCreateMoveEachMove(selListDuplicate(team->shipList.list, "mineo", 0),
                              aiuPathCircle(n, &v.centre, v.radius + AIM_MINE_OUTER_MARGIN, 0), AIM_EVASIVE_TACTICS,
                              1, 1),
        aimCreateMoveEachMove(selListDuplicate(team->shipList.list, "minei", 0), aiuPathCircle(n, &v.centre, v.radius, 0),
                              AIM_EVASIVE_TACTICS, 1, 1),
        aimCreateSpecialMove(nullptr, AIM_NO_FORMATION, AIM_EVASIVE_TACTICS, 1, 1),
    };
    for (AITeamMove* leg : legs) {
        leg->handlers = move->handlers;
        // Inserting each leg directly before this move keeps them in array order, with this move
        // last.
        listInsertBefore(&move->node, &leg->node, leg);
    }
    // Set directly rather than through aitInsertCurrentMove, so no tactics or formation orders go
    // out here.
    team->curMove = legs[0];
    return 0;
}

int32_t aimProcessShipMark(AITeam*)
{
    // The mark gives no orders and takes no time; the move exists for the ship pointer it holds.
    return 1;
}

void aimShipDiedShipMark(AITeam*, AITeamMove* move, Ship* ship)
{
    if (move->data.marked == ship) {
        // Cleared so that the mark does not keep a pointer to a ship that is gone.
        move->data.marked = nullptr;
    }
}
