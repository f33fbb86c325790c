// Mission 5's frigate teams: the machine "Frigates" on three teams.  Each
// patrols its path and attacks the player's ships in some of the five boxes
// of the belt at once, in others only after a delay of its own; it defends
// itself when attacked or when the player's salvage corvettes come near,
// replaces its losses at once, and in the third act attacks the mothership.
#include <cstdio>
#include <initializer_list>

#include "missions/mission05.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

// The order matters: a value indexes BOX_NAMES here and the states table in enterBox, so a new box
// must take the same position in both.
enum : int32_t { LEFT, RIGHT, CENTRE, BOTTOM, TOP, BOXES };
const char* const BOX_NAMES[BOXES] = {"LeftBox", "RightBox", "CentreBox", "BottomBox", "TopBox"};

struct DelayedBox {
    int32_t box;
    int32_t seconds;
};

struct FrigateTeam {
    const char* name;
    const char* path;
    const char* prefix;
    // Entries past the counts are zero-filled and would read as LEFT with no delay, so loops must
    // stop at delayedCount and atOnceCount, not at the array sizes.
    DelayedBox delayed[4];
    int32_t delayedCount;
    int32_t atOnce[2];
    int32_t atOnceCount;
};

// A row sorts the five boxes into delayed ones and ones attacked at once. Frigates3 goes for the
// bottom box on sight, waits 90 seconds for right, left and centre and 120 for the top. Order
// within a row is priority, since boxPlan takes the first match.
const FrigateTeam frigateTeams[3] = {
    {"Frigates1", "Frigate1Path", "Frig1", {{RIGHT, 90}, {BOTTOM, 120}, {TOP, 120}}, 3, {LEFT, CENTRE}, 2},
    {"Frigates2", "Frigate2Path", "Frig2", {{LEFT, 90}, {BOTTOM, 120}, {TOP, 120}}, 3, {RIGHT, CENTRE}, 2},
    {"Frigates3", "Frigate3Path", "Frig3", {{RIGHT, 90}, {LEFT, 90}, {CENTRE, 90}, {TOP, 120}}, 4, {BOTTOM}, 1},
};

// Looked up on each call because the same functions serve three teams. A team that matches no row
// gets the first one.
const FrigateTeam& current()
{
    for (const FrigateTeam& team : frigateTeams) {
        if (missionIsTeam(team.name)) {
            return team;
        }
    }
    return frigateTeams[0];
}

// The current team's selection: its prefix and a suffix.
const char* named(const char* suffix)
{
    // One static buffer: the next call overwrites the text, so code that needs two names at once
    // builds them in local arrays, as defendInit does. For Frigates2, "UnderAttack" gives
    // "Frig2UnderAttack".
    static char name[48];
    std::snprintf(name, sizeof name, "%s%s", current().prefix, suffix);
    return name;
}

void boxTimer(char* name, size_t capacity, int32_t box)
{
    std::snprintf(name, capacity, "%sDelayTIMER", BOX_NAMES[box]);
}

// Drops the team's pending waits as an attack begins. The box in except is passed over because its
// timer was removed when it ran out; -1 equals no box and so removes them all.
void removeDelayTimers(const FrigateTeam& team, int32_t except)
{
    char timer[48];
    for (int32_t i = 0; i < team.delayedCount; ++i) {
        if (team.delayed[i].box != except) {
            boxTimer(timer, sizeof timer, team.delayed[i].box);
            qivTimerRemove(timer);
        }
    }
}

// defendInit and act3DefendInit build the "FoundSomeSCs" name again to pick targets from it, so
// the spelling must stay the same in all three places.
bool salvageSearch()
{
    const FrigateTeam& team = current();
    char look[48];
    char found[48];
    std::snprintf(look, sizeof look, "%sL00kingForSCs", team.prefix);
    std::snprintf(found, sizeof found, "%sFoundSomeSCs", team.prefix);
    return mission05SalvageSearch(look, found);
}

void enterPatrol();
void enterDefend();
void enterAct3Attack();
void enterAct3Defend();
void enterBox(int32_t box);

// The box is a template parameter because a state's functions take no arguments; each instance has
// its own address for the table in enterBox.
template <int32_t B>
void boxInit()
{
    missionScopeState();
    char found[48];
    char targets[48];
    std::snprintf(found, sizeof found, "%s%sFOUND", current().prefix, BOX_NAMES[B]);
    std::snprintf(targets, sizeof targets, "%s%sTargets", current().prefix, BOX_NAMES[B]);
    // Scans the box anew: a delayed box is entered on its timer alone, 90 or 120 seconds after the
    // sighting, and the selection from then may be out of date.
    qivEnemiesInVolume(qivVolumeByName(BOX_NAMES[B]), qivSelectionByName(found));
    const Mission05Filter filters[] = {
        {false, "CLASS_Corvette", found}, {false, "CLASS_Frigate", found}, {false, "CLASS_Fighter", found}};
    if (!mission05TargetChoice(targets, filters, found)) {
        enterPatrol();
    }
}

template <int32_t B>
void boxWatch()
{
    missionScopeState();
    char targets[48];
    std::snprintf(targets, sizeof targets, "%s%sTargets", current().prefix, BOX_NAMES[B]);
    // When the attack is over the same box is entered again and scanned afresh, so the team stays
    // on it until boxInit has no target. Salvage corvettes are looked for only while the attack
    // runs.
    if (!mission05AttackRunning(targets, current().name)) {
        enterBox(B);
    } else if (salvageSearch()) {
        enterDefend();
    }
}

void enterBox(int32_t box)
{
    static const struct {
        const char* state;
        QivFn init;
        QivFn watch;
    } states[BOXES] = {{"AttackLeftBox", boxInit<LEFT>, boxWatch<LEFT>},
                       {"AttackRightBox", boxInit<RIGHT>, boxWatch<RIGHT>},
                       {"AttackCentreBox", boxInit<CENTRE>, boxWatch<CENTRE>},
                       {"AttackBottomBox", boxInit<BOTTOM>, boxWatch<BOTTOM>},
                       {"AttackTopBox", boxInit<TOP>, boxWatch<TOP>}};
    qivEnterState(states[box].state, states[box].init, states[box].watch);
}

// The box plan: a delayed box whose timer ran out, a box attacked at once
// that holds the player's ships, or the first occupied delayed box timed.
bool boxPlan()
{
    const FrigateTeam& team = current();
    char timer[48];
    char found[48];
    // Timers that ran out come ahead of the boxes attacked at once. Whether the box is still
    // occupied is not asked here; boxInit finds out.
    for (int32_t i = 0; i < team.delayedCount; ++i) {
        boxTimer(timer, sizeof timer, team.delayed[i].box);
        if (qivTimerDoneRemove(timer)) {
            removeDelayTimers(team, team.delayed[i].box);
            enterBox(team.delayed[i].box);
            return true;
        }
    }
    for (int32_t i = 0; i < team.atOnceCount; ++i) {
        const int32_t box = team.atOnce[i];
        std::snprintf(found, sizeof found, "%s%sFOUND", team.prefix, BOX_NAMES[box]);
        if (qivEnemiesInVolume(qivVolumeByName(BOX_NAMES[box]), qivSelectionByName(found)) != 0) {
            removeDelayTimers(team, -1);
            enterBox(box);
            return true;
        }
    }
    // Starts at most one timer per call. A box whose timer is running fails the second test and
    // the loop moves on: Frigates1, seeing ships right and below, starts 90 seconds for the right
    // box in one tick and 120 for the bottom box in the next.
    for (int32_t i = 0; i < team.delayedCount; ++i) {
        const int32_t box = team.delayed[i].box;
        std::snprintf(found, sizeof found, "%s%sFOUND", team.prefix, BOX_NAMES[box]);
        boxTimer(timer, sizeof timer, box);
        if (qivEnemiesInVolume(qivVolumeByName(BOX_NAMES[box]), qivSelectionByName(found)) != 0 &&
            qivTimerSecondsLeft(timer) == 0) {
            qivTimerAddAndRun(timer, team.delayed[i].seconds);
            break;
        }
    }
    // A timer just started is no attack yet: the team stays on patrol, and patrolWatch goes on to
    // its other checks in the same tick.
    return false;
}

void patrolInit()
{
    missionScopeState();
    qivTeamFormBroad();
    qivTeamPatrolPath(qivPathByName(current().path));
}

void patrolWatch()
{
    missionScopeState();
    // Tested first so that a team that reaches patrol after the third act began, say from
    // allDeadWatch, goes straight on to the mothership.
    if (qivVarRead("G_ACT3HasBegun") == 1) {
        enterAct3Attack();
    } else if (boxPlan()) {
        return;
    } else if (mission05AttackedByMoreThanMotherships(named("UnderAttack"))) {
        char timer[48];
        // Goes over all five boxes, not the team's own list. A delayed box still occupied after
        // the fight starts its full wait again.
        for (int32_t box = 0; box < BOXES; ++box) {
            boxTimer(timer, sizeof timer, box);
            qivTimerRemove(timer);
        }
        enterDefend();
    } else if (salvageSearch()) {
        enterDefend();
    }
}

void enterPatrol()
{
    qivEnterState("Patrol", patrolInit, patrolWatch);
}

void defendInit()
{
    missionScopeState();
    char underAttack[48];
    char found[48];
    std::snprintf(underAttack, sizeof underAttack, "%sUnderAttack", current().prefix);
    std::snprintf(found, sizeof found, "%sFoundSomeSCs", current().prefix);
    // Salvage corvettes lead the list, both those among the attackers and those the search found;
    // the class filters look at the attackers alone.
    const Mission05Filter filters[] = {{true, "SalCapCorvette", underAttack},
                                       {true, "SalCapCorvette", found},
                                       {false, "CLASS_Corvette", underAttack},
                                       {false, "CLASS_Frigate", underAttack},
                                       {false, "CLASS_Fighter", underAttack}};
    if (!mission05TargetChoice(named("NearbyTargets"), filters, underAttack)) {
        enterPatrol();
    }
}

void defendWatch()
{
    missionScopeState();
    // Does not go back to patrol itself: entering the state again makes defendInit choose anew,
    // and that returns to patrol when it has no target.
    if (!mission05AttackRunning(named("NearbyTargets"), current().name) || salvageSearch()) {
        enterDefend();
    }
}

void enterDefend()
{
    qivEnterState("DefendYourself", defendInit, defendWatch);
}

const char* attackers()
{
    static char name[48];
    // Uses the number given in frigateInit, not the prefix: 2 makes "AttackingFrig2". The buffer
    // is separate from the one in named, so act3DefendInit can hold this name across a call to
    // named.
    std::snprintf(name, sizeof name, "AttackingFrig%d", int(qivVarRead("ThisFrigateNum")));
    return name;
}

void act3AttackInit()
{
    missionScopeState();
    mission05Act3Advance("ACT3FrigFound");
}

void act3AttackWatch()
{
    missionScopeState();
    if (mission05AttackedByMoreThanMotherships(attackers()) || salvageSearch()) {
        enterAct3Defend();
    }
}

void enterAct3Attack()
{
    qivEnterState("ACT3AttackMothership", act3AttackInit, act3AttackWatch);
}

void act3DefendInit()
{
    missionScopeState();
    char found[48];
    std::snprintf(found, sizeof found, "%sFoundSomeSCs", current().prefix);
    const char* from = attackers();
    const Mission05Filter filters[] = {{true, "SalCapCorvette", found},
                                       {false, "CLASS_Corvette", from},
                                       {false, "CLASS_Frigate", from},
                                       {false, "CLASS_Fighter", from}};
    if (!mission05TargetChoice(named("Targets"), filters, from)) {
        enterAct3Attack();
    }
}

void act3DefendWatch()
{
    missionScopeState();
    if (!mission05AttackRunning(named("Targets"), current().name) || salvageSearch()) {
        enterAct3Defend();
    }
}

void enterAct3Defend()
{
    qivEnterState("ACT3DefendYourself", act3DefendInit, act3DefendWatch);
}

void waitingWatch()
{
    missionScopeState();
    qivTeamSetHealthPercent(60);
    if (qivObjectiveState("SendProbe") == 1) {
        enterPatrol();
    }
}

void allDeadWatch()
{
    missionScopeState();
    if (mission05ShipsArrived()) {
        enterPatrol();
    }
}

void frigateInit()
{
    missionScopeMachine();
    qivTeamSetHealthPercent(60);
    qivVarDefineWith("SHIPSOriginal", missionOwnCount());
    for (const char* name : {"SHIPSRequested", "SHIPSNeeded", "SHIPSNewships"}) {
        qivVarDefineWith(name, 0);
    }
    qivVarIncrement("G_NumFrigateTeams");
    // The ships the team starts with are no reinforcements that arrived.
    qivTeamNewShipsTaken();
    // Read after the increment, so teams are numbered in the order they start: from a counter at 0
    // the first becomes 1.
    qivVarDefineWith("ThisFrigateNum", qivVarRead("G_NumFrigateTeams"));
    qivEnterState("WaitingToPatrol", nullptr, waitingWatch);
}

void frigateWatch()
{
    missionScopeMachine();
    const int32_t ships = missionOwnCount();
    if (mission05WaitWhenEmpty(allDeadWatch)) {
        return;
    }
    // Ships on order count as present, or the same loss would be ordered again on each tick. With
    // 5 originally, 3 left and none on order, 2 are requested; the next tick sees 3 + 2 and asks
    // for none. Arrivals are taken off the order below, which makes it 5 + 0.
    if (ships + qivVarRead("SHIPSRequested") < qivVarRead("SHIPSOriginal")) {
        const int32_t needed = qivVarRead("SHIPSOriginal") - ships - qivVarRead("SHIPSRequested");
        qivVarDefineWith("SHIPSNeeded", needed);
        qivTeamRequestShips("StandardFrigate", needed);
        qivVarDefineWith("SHIPSRequested", qivVarRead("SHIPSRequested") + needed);
    }
    qivVarDefineWith("SHIPSNewships", qivTeamNewShipsTaken());
    if (qivVarRead("SHIPSNewships") != 0) {
        qivVarDefineWith("SHIPSRequested", qivVarRead("SHIPSRequested") - qivVarRead("SHIPSNewships"));
    }
    mission05ReportFrigateAttack("FrigatesUnderAttack", "FrigatesVsFrigates", "NullScratchSelection",
                                 "G_FrigatesUnderAttack", qivVarRead("ThisFrigateNum"));
    // Pulls the team out of whatever state it is in when the act begins. Without the once guard
    // the attack would be entered on each tick and the team could not stay in its defence.
    if (missionOnce(18, [] { return qivVarRead("G_ACT3HasBegun") == 1; })) {
        enterAct3Attack();
    }
}

const AitWatchFn frigateWatches[] = {
    frigateWatch,     waitingWatch,     allDeadWatch,  patrolWatch, boxWatch<LEFT>,  boxWatch<RIGHT>,
    boxWatch<CENTRE>, boxWatch<BOTTOM>, boxWatch<TOP>, defendWatch, act3AttackWatch, act3DefendWatch,
};

} // namespace

const Mission05Machine mission05FrigateMachine = {"Frigates", frigateInit, frigateWatch};

const AitWatchFn* mission05FrigateWatches(int32_t* count)
{
    *count = int32_t(sizeof frigateWatches / sizeof frigateWatches[0]);
    return frigateWatches;
}
