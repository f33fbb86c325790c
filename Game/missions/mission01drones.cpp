// Mission 1's target-drone teams: the trial teams that jump in at their trial
// point when the mission lets them and report who attacks them, the
// repopulation teams that keep replacement drones ready and hand them over
// when a trial team was destroyed without the trial being done, and the
// computer player's mothership, hidden for the whole mission.
#include "missions/mission01.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

// Ship type named in the requests of the salvage, interceptor and repopulation teams.
const char* const DRONE = "TargetDrone";
// Distance at which a team counts as having arrived at its trial point.
constexpr float NEAR_POINT = 500.0f;

// Reads a hand-over signal and removes it when it is set.
bool signalTaken(const char* name)
{
    // Just the value 1 counts as a signal; any other value is left as it is and the caller's state
    // goes on.
    if (qivVarRead(name) != 1) {
        return false;
    }
    // Removal makes the signal good for one use. A signal defined while the team is in a state
    // that does not poll it stays set until a later state does.
    qivVarRemove(name);
    return true;
}

// --- the formation and tactics trial teams ---------------------------------------

struct ScoutTeam {
    const char* point; // also the sensor ping's label
    // Variable polled through signalTaken; it must be the same name as the signal in the matching
    // row of repopulations.
    const char* goToWaiting;
    // Full strength. scoutWaitingWatch tests it for equality, so it must match the set size the
    // repopulation team hands over.
    int32_t size;
};

// Indexed by the template argument T, M01_FORMATION or M01_TACTICS, so the rows must keep the
// order of those constants.
const ScoutTeam scoutTeams[2] = {
    {"FormationTrialPING", "G_TDFormationGoToWaiting", 9},
    {"TacticsTrialPING", "G_TDTacticsGoToWaiting", 16},
};

// Declared ahead because the states lead to one another in a circle: position, attackers, waiting,
// position again.
template <int32_t T>
void scoutPositionInit();
template <int32_t T>
void scoutPositionWatch();
template <int32_t T>
void scoutAttackersWatch();
template <int32_t T>
void scoutWaitingWatch();

// Used for the first jump as well as for every replacement set, so both arrive in the same way.
template <int32_t T>
void scoutEnterPosition()
{
    qivEnterState("GetIntoPosition", scoutPositionInit<T>, scoutPositionWatch<T>);
}

// There is no init because this team orders nothing itself: its ships are put into it by the
// repopulation team.
template <int32_t T>
void scoutEnterWaiting()
{
    qivEnterState("WaitingForShips", nullptr, scoutWaitingWatch<T>);
}

template <int32_t T>
void scoutPositionInit()
{
    missionScopeState();
    qivTeamHyperspaceIn(qivPointByName(scoutTeams[T].point));
}

// Arrival is tested before the hand-over signal. If both hold in one step, the signal stays set
// and scoutAttackersWatch takes it on a later step.
template <int32_t T>
void scoutPositionWatch()
{
    missionScopeState();
    if (qivTeamNearPoint(qivPointByName(scoutTeams[T].point), NEAR_POINT)) {
        // The ping carries the point's name as its label; the repopulation team removes it under
        // that label once the drones are gone.
        qivPingShips(missionOwnShips(), scoutTeams[T].point);
        qivEnterState("WatchForAttackers", nullptr, scoutAttackersWatch<T>);
    } else if (signalTaken(scoutTeams[T].goToWaiting)) {
        scoutEnterWaiting<T>();
    }
}

// The attackers themselves are collected by the machine's own watch, formationTrialWatch or
// tacticsTrialWatch. This state looks for early losses and for the hand-over signal.
template <int32_t T>
void scoutAttackersWatch()
{
    missionScopeState();
    // Compiled for the formation team alone; the tactics team has no early start.
    if constexpr (T == M01_FORMATION) {
        // Drones lost before the formation briefing played start it at once.
        if (missionOnce(14, [] {
                return qivTeamShipCount() < scoutTeams[T].size && qivVarRead("G_FIFormationTrialHasPlayed") == 0;
            })) {
            // Read by the fleet intelligence dispatcher. With 8 of the 9 drones left and the
            // briefing not yet played, the variable is set and the dispatcher starts the briefing
            // without waiting for its timer.
            qivVarDefineWith("G_PlayFIFormationImmediately", 1);
        }
    }
    if (signalTaken(scoutTeams[T].goToWaiting)) {
        scoutEnterWaiting<T>();
    }
}

// Waits for the exact count. A hand-over to an empty team brings it from 0 to 9 or 16 at once; a
// partial team would keep waiting.
template <int32_t T>
void scoutWaitingWatch()
{
    missionScopeState();
    if (qivTeamShipCount() == scoutTeams[T].size) {
        // The wall is ordered first, then the ships leave, since the state entered next brings the
        // team in again at the trial point.
        qivTeamFormWall();
        qivTeamHyperspaceOut();
        scoutEnterPosition<T>();
    }
}

// Enters no state: the team stays in hyperspace until formationTrialWatch sees
// G_FormationDronesHyperspaceIn.
void formationTrialInit()
{
    missionScopeMachine();
    qivTeamFlagsAssign(128);
    qivTeamHyperspaceOut();
}

// The last drone's attackers do not count toward the formation test.
void formationTrialWatch()
{
    missionScopeMachine();
    // With 2 or more drones the selection is filled on each step; at 1 or 0 it is emptied, so
    // attackers recorded earlier do not linger in it.
    if (qivTeamShipCount() > 1) {
        qivAttackersOfCurrentTeam(qivSelectionByName("FormTrialTDUnderAttack"));
    } else {
        qivSelectionClear(qivSelectionByName("FormTrialTDUnderAttack"));
    }
    // The variable is set by fleet intelligence and not removed here, so the once-guard is what
    // keeps the team from entering GetIntoPosition again on every step.
    if (missionOnce(13, [] { return qivVarRead("G_FormationDronesHyperspaceIn") == 1; })) {
        scoutEnterPosition<M01_FORMATION>();
    }
}

// Keeps the drones hidden and in hyperspace until the mission sets G_BeginTacticsTrial.
void tacticsWaitForObjectiveInit()
{
    missionScopeState();
    qivShipsHide(missionOwnShips());
    qivTeamHyperspaceOut();
}

void tacticsWaitForObjectiveWatch()
{
    missionScopeState();
    if (qivVarRead("G_BeginTacticsTrial") == 1) {
        // Same order as in scoutWaitingWatch: the formation is given before the position state's
        // init starts the jump in.
        qivTeamFormWall();
        scoutEnterPosition<M01_TACTICS>();
    }
}

void tacticsTrialInit()
{
    missionScopeMachine();
    qivEnterState("WaitForObjective", tacticsWaitForObjectiveInit, tacticsWaitForObjectiveWatch);
}

// Belongs to the machine, so it collects attackers whatever state the team is in. Unlike the
// formation team's watch it does so down to the last drone.
void tacticsTrialWatch()
{
    missionScopeMachine();
    qivAttackersOfCurrentTeam(qivSelectionByName("TacticsTrialTDUnderAttack"));
}

// --- the salvage trial team ----------------------------------------------------

void salvagePositionInit();
void salvagePositionWatch();
void salvageAttackersWatch();
void salvageWaitingWatch();

// An empty team alone does not prove a loss, because a captured drone is not to be replaced. 0
// ships with G_PlayerHasSalvaged at 0 is a loss; 0 ships with it at 1 is not.
bool salvageDroneLost()
{
    return qivTeamShipCount() == 0 && qivVarRead("G_PlayerHasSalvaged") == 0;
}

// A drone destroyed rather than captured is replaced by one new drone.
void salvageReplace()
{
    // The ping belongs to the lost drone; the replacement gets a new one when it arrives.
    qivPingRemove("SalvageTrialPING");
    // This team orders its own replacement and needs no repopulation team, which is why
    // repopulations has no salvage row.
    qivTeamRequestShips(DRONE, 1);
    // The dispatcher answers this with the repopulation briefing, but not before
    // G_BeginSalvageTrial is 1 as well.
    qivVarDefineWith("G_SalvageTrialRepopulation", 1);
    // Leaving the calling state keeps this to one request per loss; staying there would order
    // another drone on every step.
    qivEnterState("WaitingForShips", nullptr, salvageWaitingWatch);
}

// The begin variable is not removed. Changing the state is enough to act on it once, as no later
// state reads it.
void salvageWaitForObjectiveWatch()
{
    missionScopeState();
    if (qivVarRead("G_BeginSalvageTrial") == 1) {
        qivEnterState("GetIntoPosition", salvagePositionInit, salvagePositionWatch);
    }
}

void salvagePositionInit()
{
    missionScopeState();
    qivTeamHyperspaceIn(qivPointByName("SalvageTrialPING"));
}

void salvagePositionWatch()
{
    missionScopeState();
    if (qivTeamNearPoint(qivCurrentTeamCentre(), NEAR_POINT)) {
        qivTeamHalt();
    }
    if (qivTeamNearPoint(qivPointByName("SalvageTrialPING"), NEAR_POINT)) {
        qivPingShips(missionOwnShips(), "SalvageTrialPING");
        qivEnterState("WatchForAttackers", nullptr, salvageAttackersWatch);
    } else if (salvageDroneLost()) {
        // A drone can also be lost before it reaches its point, so the replacement path is needed
        // in this state too.
        salvageReplace();
    }
}

// Tests for the loss and nothing else. After a capture salvageDroneLost stays false, so the team
// rests in this state and no new drone is ordered.
void salvageAttackersWatch()
{
    missionScopeState();
    if (salvageDroneLost()) {
        salvageReplace();
    }
}

void salvageWaitingWatch()
{
    missionScopeState();
    // One ship is the whole team: the drone ordered by salvageReplace. It then takes the same way
    // out and in again as the first one.
    if (qivTeamShipCount() == 1) {
        qivTeamHyperspaceOut();
        qivEnterState("GetIntoPosition", salvagePositionInit, salvagePositionWatch);
    }
}

void salvageTrialInit()
{
    missionScopeMachine();
    qivShipsHide(missionOwnShips());
    qivTeamHyperspaceOut();
    // No init is passed because the hiding and the jump out were already done above.
    qivEnterState("WaitForObjective", nullptr, salvageWaitForObjectiveWatch);
}

// --- the interceptor trial team ---------------------------------------------------

void interceptorWaitingWatch();
void interceptorPositionInit();
void interceptorPositionWatch();
void interceptorAttackersWatch();
void interceptorAttackInit();
void interceptorAttackWatch();
void interceptorPatrolWatch();

// Heavy interceptors among the ships found: they become the targets.
bool heavyInterceptorsAmong(int32_t found)
{
    // The caller must have just filled AdvancedTDFOUND, and found is its count. With 0 found the
    // type test is skipped and InterceptorTargets keeps its former content, so use that selection
    // only after a true result.
    return found > 0 && qivSelectType(qivSelectionByName("InterceptorTargets"), qivSelectionByName("AdvancedTDFOUND"),
                                      "HeavyInterceptor") > 0;
}

bool heavyInterceptorsInVolume()
{
    return heavyInterceptorsAmong(
        qivEnemiesInVolume(qivVolumeByName("InterceptorTRIAL"), qivSelectionByName("AdvancedTDFOUND")));
}

// The guard variable lets the ping be created for the first team that gets here. Nothing in this
// team's states resets it, so replacement teams come in without a ping.
void interceptorPingOnce()
{
    if (qivVarRead("G_NeverCreateTDIntPingAgain") == 0) {
        qivPingShips(missionOwnShips(), "InterceptorTrialPING");
        qivVarDefineWith("G_NeverCreateTDIntPingAgain", 1);
    }
}

// Enter only after heavyInterceptorsAmong has returned true, since the state's init attacks
// whatever InterceptorTargets holds.
void interceptorEnterAttack()
{
    qivEnterState("Attack", interceptorAttackInit, interceptorAttackWatch);
}

// The hand-over signal sends the team back to wait for replacements.
bool interceptorToWaiting()
{
    if (!signalTaken("G_TDInterceptorGoToWaiting")) {
        return false;
    }
    qivEnterState("WaitingForShips", nullptr, interceptorWaitingWatch);
    // Tells the caller that a new state was entered, so that it does not enter another in the same
    // step.
    return true;
}

void interceptorWaitForObjectiveInit()
{
    missionScopeState();
    // Ordered before the trial begins so that the drones can gather in the meantime. The 9 must
    // agree with the count in interceptorWaitingWatch and with the interceptor row of
    // repopulations.
    qivTeamRequestShips(DRONE, 9);
}

void interceptorWaitForObjectiveWatch()
{
    missionScopeState();
    if (qivVarRead("G_BeginInterceptorTrial") == 1) {
        // Goes through WaitingForShips and not straight to the trial point, because the 9 drones
        // may not be complete yet.
        qivEnterState("WaitingForShips", nullptr, interceptorWaitingWatch);
    }
}

// Serves the first set and the replacements alike; fewer than 9 drones keep waiting.
void interceptorWaitingWatch()
{
    missionScopeState();
    if (qivTeamShipCount() == 9) {
        // The formation order is given while the ships are unhidden; they are hidden again before
        // they leave.
        qivShipsUnhide(missionOwnShips());
        qivTeamFormDelta3D();
        qivShipsHide(missionOwnShips());
        qivTeamHyperspaceOut();
        qivEnterState("GetIntoPosition", interceptorPositionInit, interceptorPositionWatch);
    }
}

void interceptorPositionInit()
{
    missionScopeState();
    qivTeamHyperspaceIn(qivPointByName("InterceptorTrialPING"));
    // Arrival is judged by this timer and not by the distance to the point, as the other trial
    // teams do it.
    qivTimerAddAndRun("TDIntHyperspaceInTimer", 12);
}

// Three ways out, tested in this order: the timer has run out, heavy interceptors attack early, or
// the hand-over signal is set.
void interceptorPositionWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("TDIntHyperspaceInTimer")) {
        interceptorPingOnce();
        // Set on both ways into service, here and in the early attack below, so a replacement set
        // receives it on its own passage too.
        qivTeamSetHealthPercent(600);
        qivEnterState("WatchForAttackers", nullptr, interceptorAttackersWatch);
    } else if (heavyInterceptorsAmong(qivAttackersOfCurrentTeam(qivSelectionByName("AdvancedTDFOUND")))) {
        // An early attack already counts as using interceptors. The variable also stops the
        // interceptor repopulation team, which hands over only while it reads 0.
        qivVarDefineWith("G_PlayerHasUsedInterceptors", 1);
        interceptorPingOnce();
        qivTeamSetHealthPercent(600);
        interceptorEnterAttack();
    } else {
        interceptorToWaiting();
    }
}

void interceptorAttackersWatch()
{
    missionScopeState();
    // No shot is needed here: a heavy interceptor inside the trial volume is enough to start the
    // attack.
    if (heavyInterceptorsInVolume()) {
        qivVarDefineWith("G_PlayerHasUsedInterceptors", 1);
        interceptorEnterAttack();
    } else {
        interceptorToWaiting();
    }
}

void interceptorAttackInit()
{
    missionScopeState();
    qivTeamAttack(qivSelectionByName("InterceptorTargets"));
}

void interceptorAttackWatch()
{
    missionScopeState();
    SelectionBuffer* found = qivSelectionByName("AdvancedTDFOUND");
    // Breaks off when enemies are in the volume but none is a heavy interceptor: 3 ships found and
    // 0 of that type halts the team. The same test refreshes InterceptorTargets.
    if (qivEnemiesInVolume(qivVolumeByName("InterceptorTRIAL"), found) > 0 &&
        qivSelectType(qivSelectionByName("InterceptorTargets"), found, "HeavyInterceptor") == 0) {
        qivTeamHalt();
        // Gives the team a pause before interceptorPatrolWatch sends it back to the trial point.
        qivTimerAddAndRun("NotUnderAttack", 10);
        qivEnterState("WaitToPatrolAgain", nullptr, interceptorPatrolWatch);
    } else {
        interceptorToWaiting();
    }
}

void interceptorPatrolWatch()
{
    missionScopeState();
    if (heavyInterceptorsInVolume()) {
        qivVarDefineWith("G_PlayerHasUsedInterceptors", 1);
        interceptorEnterAttack();
    } else if (!interceptorToWaiting() && qivTimerDoneRemove("NotUnderAttack")) {
        qivTeamGoToPoint(qivPointByName("InterceptorTrialPING"));
        qivEnterState("WatchForAttackers", nullptr, interceptorAttackersWatch);
    }
}

void interceptorTrialInit()
{
    missionScopeMachine();
    qivEnterState("WaitForObjective", interceptorWaitForObjectiveInit, interceptorWaitForObjectiveWatch);
}

// --- the repopulation teams ------------------------------------------------------

struct Repopulation {
    // Number of drones requested and handed over as one set; equal to the full strength of the
    // trial team.
    int32_t size;
    const char* trialTeam;
    // Variable that tells the trial was done; the team replaces drones only while it reads 0.
    const char* used;
    const char* ping;
    // Variable that asks fleet intelligence for the repopulation briefing; idleWatch removes it
    // when it starts one.
    const char* request;
    // Must be the name the trial team polls, or the new drones would join a team that never leaves
    // its old state.
    const char* signal;
};

// Indexed by the template argument R: 0 formation, 1 tactics, 2 interceptor.
const Repopulation repopulations[3] = {
    {9, "TDFormationTrial", "G_PlayerHasUsedFormation", "FormationTrialPING", "G_FormationTrialRepopulation",
     "G_TDFormationGoToWaiting"},
    {16, "TDTacticsTrial", "G_PlayerHasUsedTactics", "TacticsTrialPING", "G_TacticsTrialRepopulation",
     "G_TDTacticsGoToWaiting"},
    {9, "TDInterceptorTrial", "G_PlayerHasUsedInterceptors", "InterceptorTrialPING", "G_InterceptorTrialRepopulation",
     "G_TDInterceptorGoToWaiting"},
};

// An added condition per row. The tactics set waits for its trial to have begun, the interceptor
// set for the formation objective to be done; the formation set has none.
template <int32_t R>
bool repopulationExtra()
{
    if constexpr (R == 1) {
        return qivVarRead("G_BeginScoutTrialTactics") == 1;
    } else if constexpr (R == 2) {
        return qivObjectiveState("ScoutTrialFormations") == 1;
    } else {
        return true;
    }
}

template <int32_t R>
void repopulationGiveWatch();

template <int32_t R>
void repopulationFailureInit()
{
    missionScopeState();
    // Ordered on entering the watch, before any loss, so the next set can be gathering while the
    // current drones are still out.
    qivTeamRequestShips(DRONE, repopulations[R].size);
}

template <int32_t R>
void repopulationFailureWatch()
{
    missionScopeState();
    const Repopulation& row = repopulations[R];
    // For row 1, replacement starts when TDTacticsTrial has 0 ships, G_PlayerHasUsedTactics reads
    // 0 and G_BeginScoutTrialTactics reads 1.
    if (qivSelectionCount(qivTeamShipsByName(row.trialTeam)) == 0 && qivVarRead(row.used) == 0 &&
        repopulationExtra<R>()) {
        qivPingRemove(row.ping);
        qivVarDefineWith(row.request, 1);
        qivEnterState("GiveDronesToTeam", nullptr, repopulationGiveWatch<R>);
    }
}

// Closes the loop: each hand-over comes back here, and the state's init orders a further set.
template <int32_t R>
void repopulationEnterFailure()
{
    qivEnterState("WatchForFailure", repopulationFailureInit<R>, repopulationFailureWatch<R>);
}

// Only a full set is handed over.
template <int32_t R>
void repopulationGiveWatch()
{
    missionScopeState();
    const Repopulation& row = repopulations[R];
    if (qivTeamShipCount() == row.size) {
        SelectionBuffer* own = missionOwnShips();
        qivTeamAddShips(qivTeamByName(row.trialTeam), own);
        // Taking the selection from itself empties it, so the ships given away no longer count as
        // this team's and the next set is counted from 0.
        qivSelectionRemove(own, own);
        // Set after the ships were moved, so the trial team finds its full count as soon as it is
        // in WaitingForShips.
        qivVarDefineWith(row.signal, 1);
        repopulationEnterFailure<R>();
    }
}

template <int32_t R>
void repopulationInit()
{
    missionScopeMachine();
    repopulationEnterFailure<R>();
}

// --- the computer player's mothership ---------------------------------------------

void mothershipHideInit()
{
    missionScopeState();
    qivShipsHide(missionOwnShips());
    // A state without init or watch: nothing runs for this team afterwards.
    qivEnterState("Null", nullptr, nullptr);
}

void mothershipInit()
{
    missionScopeMachine();
    qivEnterState("Hide", mothershipHideInit, nullptr);
}

// Holds the machine watches and state watches used above. Each template instance is a function of
// its own and needs its own entry; a new watch has to be added here as well.
const AitWatchFn droneWatches[] = {
    formationTrialWatch,
    scoutPositionWatch<M01_FORMATION>,
    scoutAttackersWatch<M01_FORMATION>,
    scoutWaitingWatch<M01_FORMATION>,
    tacticsTrialWatch,
    tacticsWaitForObjectiveWatch,
    scoutPositionWatch<M01_TACTICS>,
    scoutAttackersWatch<M01_TACTICS>,
    scoutWaitingWatch<M01_TACTICS>,
    salvageWaitForObjectiveWatch,
    salvagePositionWatch,
    salvageAttackersWatch,
    salvageWaitingWatch,
    interceptorWaitForObjectiveWatch,
    interceptorWaitingWatch,
    interceptorPositionWatch,
    interceptorAttackersWatch,
    interceptorAttackWatch,
    interceptorPatrolWatch,
    repopulationFailureWatch<0>,
    repopulationGiveWatch<0>,
    repopulationFailureWatch<1>,
    repopulationGiveWatch<1>,
    repopulationFailureWatch<2>,
    repopulationGiveWatch<2>,
};

} // namespace

// The names are those of the teams; the trial names must match the trialTeam strings in
// repopulations. A null watch means the machine works through its states alone.
const Mission01Machine mission01DroneMachines[] = {
    {"TDFormationTrial", formationTrialInit, formationTrialWatch},
    {"TDFormationRepopulation", repopulationInit<0>, nullptr},
    {"TDTacticsTrial", tacticsTrialInit, tacticsTrialWatch},
    {"TDTacticsRepopulation", repopulationInit<1>, nullptr},
    {"TDSalvageTrial", salvageTrialInit, nullptr},
    {"TDInterceptorTrial", interceptorTrialInit, nullptr},
    {"TDIntRepopulation", repopulationInit<2>, nullptr},
    {"R2Mothership", mothershipInit, nullptr},
};
const int32_t mission01DroneMachineCount = int32_t(sizeof mission01DroneMachines / sizeof mission01DroneMachines[0]);

// The table is static, so the pointer stays valid and the caller does not own it.
const AitWatchFn* mission01DroneWatches(int32_t* count)
{
    *count = int32_t(sizeof droneWatches / sizeof droneWatches[0]);
    return droneWatches;
}
