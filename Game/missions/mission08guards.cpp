// Mission 8's multi-beam frigates and honour guard.  The four multi-beam
// teams ("MBTeam") wait outside the map and jump in one after another once
// "Master" calls them, two to hunt the player's larger ships and two to
// attack the mothership.  The honour guard defends the volume "CheckVolume":
// two swarms ("HonourGuardSwarm"), the first leading, call each other in
// before they go to refuel at the guard's fuel pods, and the guard's frigate
// ("HonourGuardMB") turns on capital ships that enter.
#include "missions/mission08.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

constexpr int32_t LOW_FUEL_PERCENT = 25;

// A team left without ships rests; each machine keeps its own flag.
template <int32_t Flag>
void restWhenEmptyWatch()
{
    missionScopeMachine();
    if (missionOnce(Flag, [] { return qivTeamShipCount() == 0; })) {
        qivEnterState("NullState", nullptr, nullptr);
    }
}

// --- MBTeam ---------------------------------------------------------------------

struct MultiBeam {
    int32_t delayLow, delayHigh; // seconds after the call, bounds included
    const char* point;
    bool priority; // hunts the player's larger ships
};

const MultiBeam multiBeams[4] = {
    {5, 5, "MultibeamPoint2", true},
    {80, 100, "MultibeamPoint1", false},
    {160, 200, "MultibeamPoint4", true},
    {250, 270, "MultibeamPoint3", false},
};

const MultiBeam& multiBeam()
{
    const int32_t n = missionTeamNumber("MB%dTeam", 4);
    return multiBeams[n > 0 ? n - 1 : 0];
}

void mbWaitWatch();
void mbAttackDelayWatch();
void priorityAttackWatch();

void mbWaitInit()
{
    missionScopeState();
    qivTeamHyperspaceOut();
}

void mbAttackDelayInit()
{
    missionScopeState();
    qivTimerAddAndRun("HyperspaceDelay", 10);
}

void mbWaitWatch()
{
    missionScopeState();
    const MultiBeam& team = multiBeam();
    if (qivTeamGotMessage("MultiBeamsGoToIt") != 0) {
        qivTimerAddAndRun("MultiBeamDelay",
                          team.delayLow == team.delayHigh ? team.delayLow
                                                          : qivRandomRange(team.delayLow, team.delayHigh));
    }
    if (qivTimerDoneRemove("MultiBeamDelay") != 0) {
        qivTeamHyperspaceIn(qivPointByName(team.point));
        qivEnterState("AttackDelay", mbAttackDelayInit, mbAttackDelayWatch);
    }
}

void priorityAttackInit()
{
    missionScopeState();
    SelectionBuffer* targets = qivSelectionByName("MBTargets");
    const bool found = qivFindEnemyShipsOfClass(targets, "CLASS_Destroyer") != 0 ||
                       qivFindEnemyShipsOfClass(targets, "CLASS_Frigate") != 0 ||
                       qivFindEnemyShipsOfType(targets, "Carrier") != 0 ||
                       qivFindEnemyShipsOfClass(targets, "CLASS_Mothership") != 0;
    if (found) {
        qivTeamMoveAttack(targets);
    }
}

void enterPriorityAttack()
{
    qivEnterState("PriorityAttack", priorityAttackInit, priorityAttackWatch);
}

void mbAttackInit()
{
    missionScopeState();
    qivTeamAttackPlayerMothership();
}

void mbAttackDelayWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("HyperspaceDelay") != 0) {
        if (multiBeam().priority) {
            enterPriorityAttack();
        } else {
            qivEnterState("Attack", mbAttackInit, nullptr);
        }
    }
}

// The targets gone, the frigates choose again.
void priorityAttackWatch()
{
    missionScopeState();
    if (qivSelectionCount(qivSelectionByName("MBTargets")) == 0) {
        enterPriorityAttack();
    }
}

void mbTeamInit()
{
    missionScopeMachine();
    qivEnterState("WaitForAttack", mbWaitInit, mbWaitWatch);
}

// --- HonourGuardSwarm ---------------------------------------------------------------

void guardWaitingWatch();
void guardLeaderWatch();
void guardAttackWatch();
void guardDockWatch();

void enterWaiting()
{
    qivEnterState("Waiting", nullptr, guardWaitingWatch);
}

void enterWaitingLeader()
{
    qivEnterState("WaitingLeader", nullptr, guardLeaderWatch);
}

void guardWaitingWatch()
{
    missionScopeState();
    if (qivTeamGotMessage("HonourAttack") != 0) {
        enterWaitingLeader();
    }
}

void guardAttackInit()
{
    missionScopeState();
    qivTeamBeAggressive();
    qivTeamAttack(qivSelectionByName("Invaders"));
}

void guardLeaderWatch()
{
    missionScopeState();
    if (qivEnemiesInVolume(qivVolumeByName("CheckVolume"), qivSelectionByName("Invaders")) != 0) {
        qivEnterState("Attack", guardAttackInit, guardAttackWatch);
    }
}

// Refuelling: at both fuel pods while both stand, else at the one left.
void guardDockInit()
{
    missionScopeState();
    SelectionBuffer* pod1 = qivTeamShipsByName("HighGuardFuelPod1");
    SelectionBuffer* pod2 = qivTeamShipsByName("HighGuardFuelPod2");
    if (qivSelectionCount(pod1) != 0 && qivSelectionCount(pod2) != 0) {
        qivSelectionAdd(qivSelectionByName("DockShips"), pod1);
        qivSelectionAdd(qivSelectionByName("DockShips"), pod2);
        qivShipsDockWithTeam(missionOwnShips(), qivSelectionByName("DockShips"));
    } else if (qivSelectionCount(pod1) != 0) {
        qivTeamDockWithTeam(qivTeamByName("HighGuardFuelPod1"));
    } else if (qivSelectionCount(pod2) != 0) {
        qivTeamDockWithTeam(qivTeamByName("HighGuardFuelPod2"));
    }
}

// With the intruders gone or the fuel low, the swarm calls the other one in
// and goes to refuel three seconds later.
void guardAttackWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("DockTimer") != 0) {
        qivEnterState("Dock", guardDockInit, guardDockWatch);
    } else if (qivTimerSecondsLeft("DockTimer") == 0 &&
               (qivSelectionCount(qivSelectionByName("Invaders")) == 0 || qivTeamWorstFuel() < LOW_FUEL_PERCENT)) {
        qivTimerAddAndRun("DockTimer", 3);
        qivMessageToAll("HonourAttack");
    }
}

void guardDockWatch()
{
    missionScopeState();
    if (qivTeamIsDocking() == 0) {
        enterWaiting();
    }
}

void honourGuardSwarmInit()
{
    missionScopeMachine();
    if (missionTeamNumber("HighGuardSwarmers%d", 2) == 1) {
        enterWaitingLeader();
    } else {
        enterWaiting();
    }
}

// --- HonourGuardMB ------------------------------------------------------------------

void bladeWaitingWatch();
void bladeAttackWatch();

void bladeAttackInit()
{
    missionScopeState();
    qivTeamMoveAttack(qivSelectionByName("HGTargets"));
}

void bladeWaitingWatch()
{
    missionScopeState();
    qivEnemiesInVolume(qivVolumeByName("CheckVolume"), qivSelectionByName("Invaders"));
    if (qivSelectCapital(qivSelectionByName("HGTargets"), qivSelectionByName("Invaders")) != 0) {
        qivEnterState("Attack", bladeAttackInit, bladeAttackWatch);
    }
}

void bladeAttackWatch()
{
    missionScopeState();
    if (qivSelectionCount(qivSelectionByName("HGTargets")) == 0) {
        qivEnterState("Waiting", nullptr, bladeWaitingWatch);
    }
}

void honourGuardMBInit()
{
    missionScopeMachine();
    qivTeamBeAggressive();
    qivEnterState("Waiting", nullptr, bladeWaitingWatch);
}

const AitWatchFn guardWatches[] = {
    restWhenEmptyWatch<15>, mbWaitWatch,       mbAttackDelayWatch, priorityAttackWatch,
    restWhenEmptyWatch<1>,  guardWaitingWatch, guardLeaderWatch,   guardAttackWatch,
    guardDockWatch,         restWhenEmptyWatch<16>, bladeWaitingWatch, bladeAttackWatch,
};

} // namespace

const Mission08Machine mission08MBTeam = {"MBTeam", mbTeamInit, restWhenEmptyWatch<15>};
const Mission08Machine mission08HonourGuardSwarm = {"HonourGuardSwarm", honourGuardSwarmInit, restWhenEmptyWatch<1>};
const Mission08Machine mission08HonourGuardMB = {"HonourGuardMB", honourGuardMBInit, restWhenEmptyWatch<16>};

const AitWatchFn* mission08GuardWatches(int32_t* count)
{
    *count = int32_t(sizeof guardWatches / sizeof guardWatches[0]);
    return guardWatches;
}
