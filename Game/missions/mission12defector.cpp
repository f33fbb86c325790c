// Mission 12's defector and the teams that chase it.  The defector
// ("Defector") leaves by hyperspace at the start and comes back when act
// three begins, walks its path to safety and waits; its health is held at a
// quarter for a while after it first falls that low, and it changes sides
// when the fleet intelligence says so.  The four chasers ("ChaseDefector")
// leave too, follow it in one after the other, attack it and turn on whoever
// attacks them; the interceptors ride in the support frigate until launched
// and refuel there while it lives.
#include <initializer_list>

#include "missions/mission12.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

// Both the trigger and the value restored. The tests use less-than, so a team put back to exactly
// 25 is left alone until it is hurt again.
constexpr int32_t HOLD_HEALTH_PERCENT = 25;
constexpr int32_t LOW_FUEL_PERCENT = 25;
constexpr float CLOSE_TO_DEFECTOR = 5000.0f;
constexpr int32_t ORDER_ATTACK = 2;
// The team flag that makes the defector the player's ally.
constexpr uint32_t FLAG_ALLY = 256;

// --- Defector -------------------------------------------------------------------------

void hyperspaceOutWatch();
void hyperspaceInWatch();
void getToMothershipWatch();

void defectorOutInit()
{
    missionScopeState();
    qivShipsHide(missionOwnShips());
    qivTeamHyperspaceOut();
}

// Three timers start with the jump in. After 14 seconds the defector sets off on its path, after
// 19 the fleet intelligence turns to it, and after 1 chaseOutWatch starts the chasers' timers of
// 4, 7 and 8, so the destroyer follows about 5 seconds behind, the frigate 8 and the support
// frigate 9.
void defectorInInit()
{
    missionScopeState();
    qivTeamHyperspaceIn(qivPointByName("DefectorIN"));
    qivTimerAddAndRun("G_DefectorHasHyperspacedIn", 14);
    qivTimerAddAndRun("G_FocusOnDefectorNow", 19);
    qivTimerAddAndRun("G_ChaseDefectorsComeOnIn", 1);
}

void getToMothershipInit()
{
    missionScopeState();
    qivTeamPatrolPath(qivPathByName("DefectorSAFE"));
}

void hyperspaceOutWatch()
{
    missionScopeState();
    if (qivVarRead("G_ACT3HasBegun") == 1) {
        qivEnterState("HyperspaceIn", defectorInInit, hyperspaceInWatch);
    }
}

void hyperspaceInWatch()
{
    missionScopeState();
    if (qivTimerDone("G_DefectorHasHyperspacedIn") != 0) {
        qivEnterState("GetToPlayerMothership", getToMothershipInit, getToMothershipWatch);
    }
}

// Progress 0 is taken as the end of the path. The state entered then has neither init nor watch,
// so the machine's own watch is what still acts on the team.
void getToMothershipWatch()
{
    missionScopeState();
    if (missionOnce(27, [] { return qivTeamPathProgress() == 0; })) {
        qivVarDefineWith("G_DefectorIsReadyToLeave", 1);
        qivEnterState("WaitToHyperspaceOut", nullptr, nullptr);
    }
}

// Belongs to the machine and not to a state, so the health hold and the change of sides do not
// depend on how far the defector has come.
void defectorMachineWatch()
{
    missionScopeMachine();
    // The hold is started once; restarting it at each low reading would keep renewing the 90
    // seconds.
    if (missionOnce(25, [] { return qivTeamMeanHealth() < HOLD_HEALTH_PERCENT; })) {
        qivTimerAddAndRun("KeepDefectorAlive", 90);
    }
    // A mean health of 24 with 40 seconds left goes back to 25; with none left it stays at 24.
    // Standing after the timer's start, this already holds the first low reading in the same pass.
    if (qivTeamMeanHealth() < HOLD_HEALTH_PERCENT && qivTimerSecondsLeft("KeepDefectorAlive") > 0) {
        qivTeamSetHealthPercent(HOLD_HEALTH_PERCENT);
    }
    // Set by focusOnDefectorWatch in the fleet intelligence as the camera cuts to the defector.
    if (missionOnce(26, [] { return qivVarRead("G_MakeDefectorAnAlly") == 1; })) {
        qivTeamFlagsAssign(FLAG_ALLY);
    }
}

void defectorInit()
{
    missionScopeMachine();
    qivTeamSetHealthPercent(200);
    qivShipsDamagePercent(mission12Ships("Defector"), 200);
    qivSelectionAdd(qivSelectionByName("ThisIsTheDefector"), missionOwnShips());
    qivEnterState("HyperspaceOut", defectorOutInit, hyperspaceOutWatch);
}

// --- ChaseDefector ----------------------------------------------------------------------

// How a chaser comes in: after which timer, at which point, and the timer
// that holds its attack.
struct Chaser {
    const char* team;
    const char* comeOnIn;
    const char* point;
    // Started at 15 seconds on arrival; waitToAttackWatch keeps the team waiting until it is done.
    const char* isIn;
};
// ChaseInt has no row, because it travels aboard ChaseSupport and is released by a timer of its
// own.
const Chaser chasers[] = {
    {"ChaseDestroyer", "G_DestroyerComeOnIn", "DestroyerIN", "G_DestroyerIsIn"},
    {"ChaseFrigate", "G_FrigateComeOnIn", "FrigateIN", "G_FrigateIsIn"},
    {"ChaseSupport", "G_SupportComeOnIn", "SupportIN", "G_SupportFrigateIsIn"},
};

// Finds the running team's row, or null for the interceptors. attackDefectorWatch also uses that
// null to keep them out of the move attack.
const Chaser* chaser()
{
    for (const Chaser& row : chasers) {
        if (mission12IsTeam(row.team)) {
            return &row;
        }
    }
    return nullptr;
}

bool isInterceptors()
{
    return mission12IsTeam("ChaseInt");
}

bool formsBroad()
{
    return mission12IsTeam("ChaseFrigate") || mission12IsTeam("ChaseDestroyer");
}

void waitToAttackWatch();
void waitToLaunchWatch();
void launchIntsWatch();
void attackDefectorWatch();
void moveAttackDefectorWatch();
void attackNearbyWatch();
void chaseDockWatch();
void chaseOutWatch();

void chaseOutInit()
{
    missionScopeState();
    qivTeamHyperspaceOut();
}

// The timer is read without being removed because several teams wait on the same one; removing it
// would strand those that look later.
void waitToHyperspaceWatch()
{
    missionScopeState();
    if (qivTeamShipCount() == 0) {
        mission12EnterNullState();
    } else if (qivTimerDone("G_WaitToHyperspaceOut") != 0) {
        qivEnterState("HyperspaceOut", chaseOutInit, chaseOutWatch);
    }
}

void launchIntsInit()
{
    missionScopeState();
    qivTeamLaunch();
}

void waitToHyperspaceInit()
{
    missionScopeState();
    // The condition is always true, so this is simply a start that happens once. The numbers given
    // to missionOnce do not overlap between the mission's machines here: 1 to 10 in the fleet
    // intelligence, 15 to 24 in the strike table, 25 to 30 elsewhere. A new event needs a fresh
    // one.
    if (missionOnce(28, [] { return true; })) {
        qivTimerAddAndRun("G_WaitToHyperspaceOut", 3);
    }
    // The interceptors board before the 3 seconds are up and so leave with the frigate. They
    // change state from inside this init and skip HyperspaceOut, so no step for them may follow
    // the call.
    if (isInterceptors()) {
        qivTeamDockInstantly(qivTeamByName("ChaseSupport"));
        qivEnterState("WaitToLaunch", nullptr, waitToLaunchWatch);
    } else if (formsBroad()) {
        qivTeamFormBroad();
    }
}

void chaseOutWatch()
{
    missionScopeState();
    if (qivTeamShipCount() == 0) {
        mission12EnterNullState();
        return;
    }
    if (missionOnce(29, [] { return qivTimerDone("G_ChaseDefectorsComeOnIn") != 0; })) {
        qivTimerAddAndRun("G_DestroyerComeOnIn", 4);
        qivTimerAddAndRun("G_FrigateComeOnIn", 7);
        qivTimerAddAndRun("G_SupportComeOnIn", 8);
    }
    const Chaser* row = chaser();
    if (row != nullptr && qivTimerDone(row->comeOnIn) != 0) {
        qivTeamHyperspaceIn(qivPointByName(row->point));
        // The support frigate, in about 9 seconds after the defector, may attack at about 24, and
        // its interceptors are told to launch at about 54.
        qivTimerAddAndRun(row->isIn, 15);
        if (mission12IsTeam("ChaseSupport")) {
            qivTimerAddAndRun("G_TellInterceptorsToLaunch", 45);
        }
        qivEnterState("WaitToAttack", nullptr, waitToAttackWatch);
    }
}

void attackDefectorInit()
{
    missionScopeState();
    if (isInterceptors()) {
        qivTeamFormSphere();
    } else if (formsBroad()) {
        qivTeamFormBroad();
    }
    qivTeamAttack(mission12Ships("Defector"));
}

void enterAttackDefector()
{
    qivEnterState("AttackDefector", attackDefectorInit, attackDefectorWatch);
}

void waitToAttackWatch()
{
    missionScopeState();
    const Chaser* row = chaser();
    if (qivTeamShipCount() == 0) {
        mission12EnterNullState();
    } else if (row != nullptr && qivTimerDone(row->isIn) != 0) {
        enterAttackDefector();
    }
}

void waitToLaunchWatch()
{
    missionScopeState();
    if (qivTeamShipCount() == 0) {
        // Only the interceptors wait on this timer, so it can be removed as it is read.
        mission12EnterNullState();
    } else if (qivTimerDoneRemove("G_TellInterceptorsToLaunch") != 0) {
        qivEnterState("LaunchInts", launchIntsInit, launchIntsWatch);
    }
}

void launchIntsWatch()
{
    missionScopeState();
    if (qivTeamShipCount() == 0) {
        mission12EnterNullState();
    } else if (qivTeamAllLaunched() != 0) {
        enterAttackDefector();
    }
}

// The interceptors low on fuel, with their support frigate there.
bool interceptorsNeedFuel()
{
    // The worst ship decides: one at 24 percent sends the whole team to dock. Without the support
    // frigate they fight on, however low they are.
    return isInterceptors() && qivTeamWorstFuel() < LOW_FUEL_PERCENT && mission12TeamHasShips("ChaseSupport");
}

bool orderLapsed()
{
    // The move-attack states use this test too, so both orders are expected to read as
    // ORDER_ATTACK.
    return qivShipsOrderKind(missionOwnShips()) != ORDER_ATTACK;
}

// Attacked by something other than the player's mothership.
bool attacked()
{
    SelectionBuffer* attackers = qivSelectionByName("AttackingChaseTeam");
    if (qivAttackersOfCurrentTeam(attackers) == 0) {
        return false;
    }
    // The trimmed list stays in AttackingChaseTeam, where attackNearbyInit picks it up to choose a
    // target.
    mission12DropMotherships(attackers);
    return qivSelectionCount(attackers) >= 1;
}

void chaseDockInit()
{
    missionScopeState();
    qivTeamDockAndStay(qivTeamByName("ChaseSupport"));
}

void moveAttackDefectorInit()
{
    missionScopeState();
    if (formsBroad()) {
        qivTeamFormBroad();
    }
    qivTeamMoveAttack(mission12Ships("Defector"));
}

void enterMoveAttackDefector()
{
    qivEnterState("MoveAttackDefector", moveAttackDefectorInit, moveAttackDefectorWatch);
}

// A nearby target list and how it is attacked.
struct Target {
    const char* list;
    bool moveAttack;
};

// Sorts the attackers into four classes and takes the first non-empty list in the team's order of
// preference. The frigate team, hit by two fighters and one frigate, finds no corvettes, then the
// frigate, and move-attacks it, leaving the fighters alone. The last entry is the whole attacker
// list, which catches ships of other classes.
void attackNearbyInit()
{
    missionScopeState();
    SelectionBuffer* attackers = qivSelectionByName("AttackingChaseTeam");
    qivSelectClass(qivSelectionByName("ChaseNearbyFighters"), attackers, "CLASS_Fighter");
    qivSelectClass(qivSelectionByName("ChaseNearbyFrigates"), attackers, "CLASS_Frigate");
    qivSelectClass(qivSelectionByName("ChaseNearbyCorvettes"), attackers, "CLASS_Corvette");
    qivSelectClass(qivSelectionByName("ChaseNearbyDestroyers"), attackers, "CLASS_Destroyer");
    const Target destroyerOrder[] = {{"ChaseNearbyDestroyers", false}, {"ChaseNearbyFrigates", true},
                                     {"ChaseNearbyCorvettes", false},  {"ChaseNearbyFighters", false},
                                     {"AttackingChaseTeam", false}};
    const Target frigateOrder[] = {{"ChaseNearbyCorvettes", false}, {"ChaseNearbyFrigates", true},
                                   {"ChaseNearbyDestroyers", true}, {"ChaseNearbyFighters", false},
                                   {"AttackingChaseTeam", false}};
    const Target interceptorOrder[] = {{"ChaseNearbyFighters", false},   {"ChaseNearbyFrigates", false},
                                       {"ChaseNearbyDestroyers", false}, {"ChaseNearbyCorvettes", false},
                                       {"AttackingChaseTeam", false}};
    // ChaseSupport has no order of its own and shares the frigates'.
    const Target* order = mission12IsTeam("ChaseDestroyer") ? destroyerOrder
                          : isInterceptors()                ? interceptorOrder
                                                            : frigateOrder;
    // The bound is the length of all three arrays, so they have to change together.
    for (int32_t i = 0; i < 5; ++i) {
        SelectionBuffer* targets = qivSelectionByName(order[i].list);
        if (qivSelectionCount(targets) >= 1) {
            if (order[i].moveAttack) {
                qivTeamMoveAttack(targets);
            } else {
                if (isInterceptors()) {
                    qivTeamFormClaw();
                }
                qivTeamAttack(targets);
            }
            return;
        }
    }
}

void enterAttackNearby()
{
    qivEnterState("AttackNearby", attackNearbyInit, attackNearbyWatch);
}

// Fuel comes before the fight, and a lapsed order is renewed before attackers are looked at, so
// striking back waits for a later pass.
void attackDefectorWatch()
{
    missionScopeState();
    if (qivTeamShipCount() == 0) {
        mission12EnterNullState();
    } else if (interceptorsNeedFuel()) {
        qivEnterState("Dock", chaseDockInit, chaseDockWatch);
    } else if (chaser() != nullptr && qivTeamNearPoint(qivTeamCentre("Defector"), CLOSE_TO_DEFECTOR) != 0) {
        enterMoveAttackDefector();
    } else if (orderLapsed()) {
        enterAttackDefector();
    } else if (attacked()) {
        enterAttackNearby();
    }
}

// There is no fuel test because the interceptors never come here. After AttackNearby the team
// returns through AttackDefector, whose distance test brings it back here if it is still close.
void moveAttackDefectorWatch()
{
    missionScopeState();
    if (qivTeamShipCount() == 0) {
        mission12EnterNullState();
    } else if (orderLapsed()) {
        enterMoveAttackDefector();
    } else if (attacked()) {
        enterAttackNearby();
    }
}

// Motherships are not dropped from this reading, so one that is still attacking keeps the state
// going, although it could not have started it.
void attackNearbyWatch()
{
    missionScopeState();
    if (qivTeamShipCount() == 0) {
        mission12EnterNullState();
    } else if (interceptorsNeedFuel()) {
        qivEnterState("Dock", chaseDockInit, chaseDockWatch);
    } else if (orderLapsed() || qivAttackersOfCurrentTeam(qivSelectionByName("AttackingChaseTeam")) == 0) {
        enterAttackDefector();
    }
}

// Once all are docked they launch and attack again; if the frigate is lost first, they give up
// docking and attack at once.
void chaseDockWatch()
{
    missionScopeState();
    if (qivTeamShipCount() == 0) {
        mission12EnterNullState();
    } else if (qivTeamAllDocked() != 0) {
        qivEnterState("LaunchInts", launchIntsInit, launchIntsWatch);
    } else if (!mission12TeamHasShips("ChaseSupport")) {
        enterAttackDefector();
    }
}

void chaseDefectorInit()
{
    missionScopeMachine();
    qivTeamSetHealthPercent(200);
    for (const char* team : {"ChaseDestroyer", "ChaseFrigate", "ChaseSupport", "ChaseInt"}) {
        qivShipsDamagePercent(mission12Ships(team), 200);
    }
    qivEnterState("WaitToHyperspace", waitToHyperspaceInit, waitToHyperspaceWatch);
}

const AitWatchFn defectorWatches[] = {
    defectorMachineWatch, hyperspaceOutWatch, hyperspaceInWatch,   getToMothershipWatch,    waitToHyperspaceWatch,
    chaseOutWatch,        waitToAttackWatch,  waitToLaunchWatch,   launchIntsWatch,         attackDefectorWatch,
    moveAttackDefectorWatch, attackNearbyWatch, chaseDockWatch,
};

} // namespace

const Mission12Machine mission12Defector = {"Defector", defectorInit, defectorMachineWatch};
// The chase has no machine watch, so its state watches each test for an empty team themselves.
const Mission12Machine mission12ChaseDefector = {"ChaseDefector", chaseDefectorInit, nullptr};

const AitWatchFn* mission12DefectorWatches(int32_t* count)
{
    *count = int32_t(sizeof defectorWatches / sizeof defectorWatches[0]);
    return defectorWatches;
}
