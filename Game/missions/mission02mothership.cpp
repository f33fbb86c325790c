// Mission 2's enemy mothership, the machine "P1Mothership": hidden and out of
// the universe until the cinematic has played, it jumps in near the derelict
// when a player salvage corvette comes close and defends itself there; in
// the third act it patrols around the player's fleet and turns evasive when
// attacked; it flees once, when badly damaged or when the attacking force is
// beaten, waiting a while for the third-act teams to dock.
#include "missions/mission02.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivattrib.h"
#include "script/qivvars.h"

namespace {

// Runs one team as a state machine: mothershipInit puts it in Hide, then the current state's watch
// and mothershipWatch choose what follows. Before the third act the path is Hide, Amble,
// GetIntoPosition, then a loop of InPosition, DefendYourself and BackInPosition. mothershipWatch
// cuts across that path to start the patrol or the flight. States pass data on through named
// variables, timers and selections, so an init may rely on what an earlier watch stored.
void ambleWatch();
void inPositionWatch();
void defendYourselfInit();
void defendYourselfWatch();
void backInPositionInit();
void backInPositionWatch();
void patrolInit();
void patrolWatch();
void retreat2Init();
void retreat2Watch();
void outtaHereInit();
void outtaHereWatch();
void hyperspaceOutInit();

// Refills the selection AttackingP1Mothership as it counts, so a call also refreshes the list from
// which defendYourselfInit picks its targets.
bool attacked()
{
    return qivAttackersOfCurrentTeam(qivSelectionByName("AttackingP1Mothership")) > 0;
}

void enterInPosition()
{
    qivEnterState("InPosition", nullptr, inPositionWatch);
}

void enterBackInPosition()
{
    qivEnterState("BackInPosition", backInPositionInit, backInPositionWatch);
}

void enterPatrol()
{
    qivEnterState("PatrolPlayerFleet", patrolInit, patrolWatch);
}

void enterOuttaHere()
{
    qivEnterState("OuttaHereQuickly", outtaHereInit, outtaHereWatch);
}

void hideInit()
{
    missionScopeState();
    qivShipsHide(missionOwnShips());
    qivTeamHyperspaceOut();
}

void hideWatch()
{
    missionScopeState();
    if (qivVarRead("G_Nis2Complete") != 0) {
        qivEnterState("Amble", nullptr, ambleWatch);
    }
}

void getIntoPositionInit()
{
    missionScopeState();
    qivTeamHyperspaceIn(qivPointByName("NearDerelict"));
    qivTimerAddAndRun("G_P1MothershipHasHyperspacedIn", 24);
    enterInPosition();
}

// It comes in only for a salvage corvette of the player's.
void ambleWatch()
{
    missionScopeState();
    // The order of the two tests matters: the first fills P1MothershipFound, and the second picks
    // the salvage corvettes out of that list.
    if (qivEnemiesInVolume(qivVolumeByName("nisVolume"), qivSelectionByName("P1MothershipFound")) > 0 &&
        qivSelectType(qivSelectionByName("P1MothershipFoundSC"), qivSelectionByName("P1MothershipFound"),
                      "SalCapCorvette") > 0) {
        qivEnterState("GetIntoPosition", getIntoPositionInit, nullptr);
    }
}

void inPositionWatch()
{
    missionScopeState();
    if (attacked()) {
        qivEnterState("DefendYourself", defendYourselfInit, defendYourselfWatch);
    }
}

// Corvettes first, then fighters, then whatever attacks it.
void defendYourselfInit()
{
    missionScopeState();
    SelectionBuffer* targets = qivSelectionByName("P1MothershipTargets");
    SelectionBuffer* attackers = qivSelectionByName("AttackingP1Mothership");
    // The && stops at the first class found: with 2 corvettes and 5 fighters attacking, the first
    // call returns 2 and the fighters are not selected. All attackers are added only when both
    // calls return 0.
    if (qivSelectClass(targets, attackers, "CLASS_Corvette") == 0 &&
        qivSelectClass(targets, attackers, "CLASS_Fighter") == 0) {
        qivSelectionAdd(targets, attackers);
    }
    if (qivSelectionCount(targets) == 0) {
        enterBackInPosition();
    } else {
        qivTeamAttack(targets);
    }
}

// It chases its attackers only so far from the derelict.
void defendYourselfWatch()
{
    missionScopeState();
    if (mission02Count("P1MothershipTargets") > 0 &&
        qivShipsOrderKind(qivTeamShipsByName("P1Mothership")) == 2) {
        // The chase ends beyond 35000, but backInPositionWatch wants the team within 3000 before
        // InPosition looks for attackers again. Drawn 36000 away, it takes up no new targets on
        // the way back.
        if (qivTeamNearPoint(qivPointByName("NearDerelict"), 35000) == 0) {
            enterBackInPosition();
        }
    } else {
        enterBackInPosition();
    }
}

void backInPositionInit()
{
    missionScopeState();
    qivTeamGoToPoint(qivPointByName("NearDerelict"));
}

void backInPositionWatch()
{
    missionScopeState();
    if (qivTeamNearPoint(qivPointByName("NearDerelict"), 3000) != 0) {
        enterInPosition();
    }
}

void patrolInit()
{
    missionScopeState();
    qivTeamPatrolPath(qivPathByName("AroundPlayerFleet"));
    // Needed on the return from Retreat2 as well, whose init made the team evasive.
    qivTeamBeNeutral();
}

void patrolWatch()
{
    missionScopeState();
    if (attacked()) {
        qivEnterState("Retreat2", retreat2Init, retreat2Watch);
    }
}

void retreat2Init()
{
    missionScopeState();
    qivVarDefineWith("G_P1MothershipUnderAttack", 1);
    qivTeamBeEvasive();
}

void retreat2Watch()
{
    missionScopeState();
    qivEnemiesNearTeam(qivSelectionByName("NearP1Mothership"), 16000);
    if (!attacked()) {
        qivMessageToAll("P1MothershipSafe");
        enterPatrol();
    }
}

void outtaHereInit()
{
    missionScopeState();
    // Set when the flight begins, not at the jump: mothershipWatch then no longer starts the
    // patrol, and mission02ReinforceStep stops asking for ships for teams marked onlyUntilFlight.
    qivVarDefineWith("G_P1MothershipGettinOut", 1);
    qivTimerAddAndRun("WaitingForEveryoneToDock", 120);
    qivTeamBeEvasive();
}

bool act3TeamsDocked()
{
    return qivVarRead("G_ACT3FightersHaveDocked") == 1 && qivVarRead("G_ACT3Corvettes1HaveDocked") == 1 &&
           qivVarRead("G_ACT3Corvettes2HaveDocked") == 1;
}

void outtaHereWatch()
{
    missionScopeState();
    // Whichever comes first ends the wait. A flight begun at health 44 lasts until the teams dock
    // or the timer of 120 runs out, but a fall to 29 makes it leave without them.
    if (act3TeamsDocked() || qivTeamMeanHealth() <= 29 || qivTimerDoneRemove("WaitingForEveryoneToDock") != 0) {
        qivEnterState("HyperspaceOut", hyperspaceOutInit, nullptr);
    }
}

void hyperspaceOutInit()
{
    missionScopeState();
    // From here on notRetreated() is false, which keeps mothershipWatch from pulling the team out
    // of NullState into a second flight.
    qivVarDefineWith("G_P1MothershipHasRetreated", 1);
    qivMusicStop(4);
    qivTeamHyperspaceOut();
    qivEnterState("NullState", nullptr, nullptr);
}

void mothershipInit()
{
    missionScopeMachine();
    qivEnterState("Hide", hideInit, hideWatch);
}

bool notRetreated()
{
    return qivVarRead("G_P1MothershipHasRetreated") == 0;
}

void mothershipWatch()
{
    missionScopeMachine();
    if (missionOnce(35, [] { return qivTimerDoneRemove("G_ACT3Timer") != 0; })) {
        qivVarDefineWith("G_BeginACT3Now", 1);
        if (qivVarRead("G_P1MothershipGettinOut") == 0) {
            enterPatrol();
            // Leaves the flight tests to the next step, so that they cannot replace the patrol
            // state within the step that entered it.
            return;
        }
    }
    // Low health is tested before the objective, and both lead to the same flight. On a step that
    // starts one, the fighters' kill counters are not looked at.
    if (missionOnce(36, [] { return qivTeamMeanHealth() < 45 && notRetreated(); })) {
        enterOuttaHere();
    } else if (missionOnce(37, [] { return qivObjectiveState("DestroyAllP1") == 1 && notRetreated(); })) {
        enterOuttaHere();
    } else if (qivVarRead("G_TOTALDoggedFightersKilled") + qivVarRead("G_TOTALSCFightersKilled") >= 21) {
        // The second act's fighters give up.
        qivMessageToAll("DontHassleSCAnymore");
    }
}

// Lists the machine's watch and the watch of each state above that has one; a new state's watch
// belongs here too.
const AitWatchFn mothershipWatches[] = {
    mothershipWatch, hideWatch,   ambleWatch,  inPositionWatch, defendYourselfWatch, backInPositionWatch,
    patrolWatch,     retreat2Watch, outtaHereWatch,
};

} // namespace

const Mission02Machine mission02MothershipMachine = {"P1Mothership", mothershipInit, mothershipWatch};

const AitWatchFn* mission02MothershipWatches(int32_t* count)
{
    *count = int32_t(sizeof mothershipWatches / sizeof mothershipWatches[0]);
    return mothershipWatches;
}
