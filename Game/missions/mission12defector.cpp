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
    mission12StateScope();
    qivShipsHide(mission12OwnShips());
    qivTeamHyperspaceOut();
}

void defectorInInit()
{
    mission12StateScope();
    qivTeamHyperspaceIn(qivPointByName("DefectorIN"));
    qivTimerAddAndRun("G_DefectorHasHyperspacedIn", 14);
    qivTimerAddAndRun("G_FocusOnDefectorNow", 19);
    qivTimerAddAndRun("G_ChaseDefectorsComeOnIn", 1);
}

void getToMothershipInit()
{
    mission12StateScope();
    qivTeamPatrolPath(qivPathByName("DefectorSAFE"));
}

void hyperspaceOutWatch()
{
    mission12StateScope();
    if (qivVarRead("G_ACT3HasBegun") == 1) {
        qivEnterState("HyperspaceIn", defectorInInit, hyperspaceInWatch);
    }
}

void hyperspaceInWatch()
{
    mission12StateScope();
    if (qivTimerDone("G_DefectorHasHyperspacedIn") != 0) {
        qivEnterState("GetToPlayerMothership", getToMothershipInit, getToMothershipWatch);
    }
}

void getToMothershipWatch()
{
    mission12StateScope();
    if (missionOnce(27, [] { return qivTeamPathProgress() == 0; })) {
        qivVarDefineWith("G_DefectorIsReadyToLeave", 1);
        qivEnterState("WaitToHyperspaceOut", nullptr, nullptr);
    }
}

void defectorMachineWatch()
{
    mission12MachineScope();
    if (missionOnce(25, [] { return qivTeamMeanHealth() < HOLD_HEALTH_PERCENT; })) {
        qivTimerAddAndRun("KeepDefectorAlive", 90);
    }
    if (qivTeamMeanHealth() < HOLD_HEALTH_PERCENT && qivTimerSecondsLeft("KeepDefectorAlive") > 0) {
        qivTeamSetHealthPercent(HOLD_HEALTH_PERCENT);
    }
    if (missionOnce(26, [] { return qivVarRead("G_MakeDefectorAnAlly") == 1; })) {
        qivTeamFlagsAssign(FLAG_ALLY);
    }
}

void defectorInit()
{
    mission12MachineScope();
    qivTeamSetHealthPercent(200);
    qivShipsDamagePercent(mission12Ships("Defector"), 200);
    qivSelectionAdd(mission12Sel("ThisIsTheDefector"), mission12OwnShips());
    qivEnterState("HyperspaceOut", defectorOutInit, hyperspaceOutWatch);
}

// --- ChaseDefector ----------------------------------------------------------------------

// How a chaser comes in: after which timer, at which point, and the timer
// that holds its attack.
struct Chaser {
    const char* team;
    const char* comeOnIn;
    const char* point;
    const char* isIn;
};
const Chaser chasers[] = {
    {"ChaseDestroyer", "G_DestroyerComeOnIn", "DestroyerIN", "G_DestroyerIsIn"},
    {"ChaseFrigate", "G_FrigateComeOnIn", "FrigateIN", "G_FrigateIsIn"},
    {"ChaseSupport", "G_SupportComeOnIn", "SupportIN", "G_SupportFrigateIsIn"},
};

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
    mission12StateScope();
    qivTeamHyperspaceOut();
}

void waitToHyperspaceWatch()
{
    mission12StateScope();
    if (qivTeamShipCount() == 0) {
        mission12EnterNullState();
    } else if (qivTimerDone("G_WaitToHyperspaceOut") != 0) {
        qivEnterState("HyperspaceOut", chaseOutInit, chaseOutWatch);
    }
}

void launchIntsInit()
{
    mission12StateScope();
    qivTeamLaunch();
}

void waitToHyperspaceInit()
{
    mission12StateScope();
    if (missionOnce(28, [] { return true; })) {
        qivTimerAddAndRun("G_WaitToHyperspaceOut", 3);
    }
    if (isInterceptors()) {
        qivTeamDockInstantly(qivTeamByName("ChaseSupport"));
        qivEnterState("WaitToLaunch", nullptr, waitToLaunchWatch);
    } else if (formsBroad()) {
        qivTeamFormBroad();
    }
}

void chaseOutWatch()
{
    mission12StateScope();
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
        qivTimerAddAndRun(row->isIn, 15);
        if (mission12IsTeam("ChaseSupport")) {
            qivTimerAddAndRun("G_TellInterceptorsToLaunch", 45);
        }
        qivEnterState("WaitToAttack", nullptr, waitToAttackWatch);
    }
}

void attackDefectorInit()
{
    mission12StateScope();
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
    mission12StateScope();
    const Chaser* row = chaser();
    if (qivTeamShipCount() == 0) {
        mission12EnterNullState();
    } else if (row != nullptr && qivTimerDone(row->isIn) != 0) {
        enterAttackDefector();
    }
}

void waitToLaunchWatch()
{
    mission12StateScope();
    if (qivTeamShipCount() == 0) {
        mission12EnterNullState();
    } else if (qivTimerDoneRemove("G_TellInterceptorsToLaunch") != 0) {
        qivEnterState("LaunchInts", launchIntsInit, launchIntsWatch);
    }
}

void launchIntsWatch()
{
    mission12StateScope();
    if (qivTeamShipCount() == 0) {
        mission12EnterNullState();
    } else if (qivTeamAllLaunched() != 0) {
        enterAttackDefector();
    }
}

// The interceptors low on fuel, with their support frigate there.
bool interceptorsNeedFuel()
{
    return isInterceptors() && qivTeamWorstFuel() < LOW_FUEL_PERCENT && mission12TeamHasShips("ChaseSupport");
}

bool orderLapsed()
{
    return qivShipsOrderKind(mission12OwnShips()) != ORDER_ATTACK;
}

// Attacked by something other than the player's mothership.
bool attacked()
{
    SelectionBuffer* attackers = mission12Sel("AttackingChaseTeam");
    if (qivAttackersOfCurrentTeam(attackers) == 0) {
        return false;
    }
    mission12DropMotherships(attackers);
    return qivSelectionCount(attackers) >= 1;
}

void chaseDockInit()
{
    mission12StateScope();
    qivTeamDockAndStay(qivTeamByName("ChaseSupport"));
}

void moveAttackDefectorInit()
{
    mission12StateScope();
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

void attackNearbyInit()
{
    mission12StateScope();
    SelectionBuffer* attackers = mission12Sel("AttackingChaseTeam");
    qivSelectClass(mission12Sel("ChaseNearbyFighters"), attackers, "CLASS_Fighter");
    qivSelectClass(mission12Sel("ChaseNearbyFrigates"), attackers, "CLASS_Frigate");
    qivSelectClass(mission12Sel("ChaseNearbyCorvettes"), attackers, "CLASS_Corvette");
    qivSelectClass(mission12Sel("ChaseNearbyDestroyers"), attackers, "CLASS_Destroyer");
    const Target destroyerOrder[] = {{"ChaseNearbyDestroyers", false}, {"ChaseNearbyFrigates", true},
                                     {"ChaseNearbyCorvettes", false},  {"ChaseNearbyFighters", false},
                                     {"AttackingChaseTeam", false}};
    const Target frigateOrder[] = {{"ChaseNearbyCorvettes", false}, {"ChaseNearbyFrigates", true},
                                   {"ChaseNearbyDestroyers", true}, {"ChaseNearbyFighters", false},
                                   {"AttackingChaseTeam", false}};
    const Target interceptorOrder[] = {{"ChaseNearbyFighters", false},   {"ChaseNearbyFrigates", false},
                                       {"ChaseNearbyDestroyers", false}, {"ChaseNearbyCorvettes", false},
                                       {"AttackingChaseTeam", false}};
    const Target* order = mission12IsTeam("ChaseDestroyer") ? destroyerOrder
                          : isInterceptors()                ? interceptorOrder
                                                            : frigateOrder;
    for (int32_t i = 0; i < 5; ++i) {
        SelectionBuffer* targets = mission12Sel(order[i].list);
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

void attackDefectorWatch()
{
    mission12StateScope();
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

void moveAttackDefectorWatch()
{
    mission12StateScope();
    if (qivTeamShipCount() == 0) {
        mission12EnterNullState();
    } else if (orderLapsed()) {
        enterMoveAttackDefector();
    } else if (attacked()) {
        enterAttackNearby();
    }
}

void attackNearbyWatch()
{
    mission12StateScope();
    if (qivTeamShipCount() == 0) {
        mission12EnterNullState();
    } else if (interceptorsNeedFuel()) {
        qivEnterState("Dock", chaseDockInit, chaseDockWatch);
    } else if (orderLapsed() || qivAttackersOfCurrentTeam(mission12Sel("AttackingChaseTeam")) == 0) {
        enterAttackDefector();
    }
}

void chaseDockWatch()
{
    mission12StateScope();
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
    mission12MachineScope();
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
const Mission12Machine mission12ChaseDefector = {"ChaseDefector", chaseDefectorInit, nullptr};

const AitWatchFn* mission12DefectorWatches(int32_t* count)
{
    *count = int32_t(sizeof defectorWatches / sizeof defectorWatches[0]);
    return defectorWatches;
}
