// Mission 10's elite carrier and its escorts.  The carrier waits by the
// station until the fleet intelligence tells it to go, then flies its escape
// route and leaves by hyperspace, which loses the mission; while it is under
// attack, or once "G_TimerForQuenna" has run out, it calls out the two
// groups docked inside it ("G_HelpMeOutHere").  Two guard groups wait for
// intruders of their own.
#include "missions/mission10.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

constexpr int32_t SOUND_CUT = 262;
constexpr float ESCORT_REACH = 15000.0f;
constexpr float ESCAPED_WITHIN = 1000.0f;

AITeam* carrierTeam()
{
    return qivTeamByName("EliteCarrier");
}

// --- EliteCarrier -------------------------------------------------------------------

void carrierWatch()
{
    missionScopeMachine();
    SelectionBuffer* attackers = qivSelectionByName("AttackCarrier");
    qivAttackersOfCurrentTeam(attackers);
    if (mission10Holds(attackers) || qivTimerDone("G_TimerForQuenna") != 0) {
        qivMessageToAll("HelpMeOutHere");
        qivVarWrite("G_HelpMeOutHere", 1);
    } else {
        qivVarWrite("G_HelpMeOutHere", 0);
    }
}

void itsOverInit()
{
    missionScopeState();
    qivSoundEvent(SOUND_CUT);
    qivCameraFocus(mission10Ships("EliteCarrier"));
    qivCameraFocus(mission10Ships("EliteCarrier"));
    qivTeamHyperspaceOut();
    qivMissionFailed();
}

void solongWatch()
{
    missionScopeState();
    if (qivTeamNearPoint(qivPointByName("YouLose"), ESCAPED_WITHIN) != 0) {
        qivEnterState("ItsOver", itsOverInit, nullptr);
    }
}

void takeOffInit()
{
    missionScopeState();
    qivTeamPatrolPath(qivPathByName("CarrierFuckOffRoute1"));
}

// The end of the escape route reached, the carrier makes for the point
// where it jumps.
void takeOffWatch()
{
    missionScopeState();
    if (qivTeamPathProgress() == 0) {
        qivTeamGoToPoint(qivPointByName("YouLose"));
        qivEnterState("SolongSucker", nullptr, solongWatch);
    }
}

void waitWatch()
{
    missionScopeState();
    if (qivTeamGotMessage("WereOuttaHere") != 0) {
        qivEnterState("TakeOffState", takeOffInit, takeOffWatch);
    }
}

void carrierInit()
{
    missionScopeMachine();
    qivVarDefineWith("G_HelpMeOutHere", 0);
    qivEnterState("WaitState", nullptr, waitWatch);
}

// --- AttackBomberTeam and MultigunCorvetteTeam -------------------------------------

struct Escort {
    const char* attackers;
    Mission10ClassFilter filter;
    const char* filtered;
    const char* damagedFiltered;
    const char* near;
    const char* filteredNear;
    const char* injuredNear;
};

const Escort escorts[2] = {
    {"AttCarrier", qivSelectCapital, "CapsAttCarrier", "DamagedCapsAttCarrier", "NearAb", "CapsNearAb",
     "InjuredNearAb"},
    {"AttackingCarrier", qivSelectNonCapital, "StrkAttackingCarrier", "DamagedStrkAttackingCarrier", "NearMg",
     "StrkNearMg", "InjuredNearMg"},
};

template <int32_t E>
void escortAttackWatch();
template <int32_t E>
void escortDockingWatch();

void dockingInit()
{
    missionScopeState();
    qivTeamDockAndStay(carrierTeam());
}

template <int32_t E>
void enterDocking()
{
    qivEnterState("Docking", dockingInit, escortDockingWatch<E>);
}

template <int32_t E>
void escortDockingWatch()
{
    missionScopeState();
    if (qivVarRead("G_HelpMeOutHere") == 1) {
        qivEnterState(
            "Attack",
            [] {
                missionScopeState();
                qivTeamLaunch();
            },
            escortAttackWatch<E>);
    }
}

// The carrier's attackers first, of the group's class and hurt before the
// rest, then what is near the group; back into the carrier only when
// nothing is left and the carrier still flies.
template <int32_t E>
void escortAttackWatch()
{
    missionScopeState();
    const Escort& escort = escorts[E];
    SelectionBuffer* attackers = qivSelectionByName(escort.attackers);
    SelectionBuffer* near = qivSelectionByName(escort.near);
    qivAttackersOfTeam(carrierTeam(), attackers);
    escort.filter(qivSelectionByName(escort.filtered), attackers);
    qivSelectDamaged(qivSelectionByName(escort.damagedFiltered), qivSelectionByName(escort.filtered),
                     MISSION10_DAMAGED_PERCENT);
    qivEnemiesNearTeam(near, ESCORT_REACH);
    escort.filter(qivSelectionByName(escort.filteredNear), near);
    qivSelectDamaged(qivSelectionByName(escort.injuredNear), near, MISSION10_DAMAGED_PERCENT);
    SelectionBuffer* const choices[] = {
        qivSelectionByName(escort.damagedFiltered), qivSelectionByName(escort.filtered),    attackers,
        qivSelectionByName(escort.filteredNear),    qivSelectionByName(escort.injuredNear), near};
    if (!missionAttackFirst(choices) && mission10Holds(mission10Ships("EliteCarrier"))) {
        enterDocking<E>();
    }
}

template <int32_t E>
void escortInit()
{
    missionScopeMachine();
    qivTeamDockInstantly(carrierTeam());
    enterDocking<E>();
}

// --- CarrierTeam and CarrierGuardTeam -------------------------------------------

void guardWatch();

// The group would go back to "CarrierPoint" when some of its ships were
// among "RDamaged"; the radiation pass only ever empties that selection.
void waitInit()
{
    missionScopeState();
    SelectionBuffer* temp = qivSelectionByName("CGuardTemp");
    SelectionBuffer* struck = qivSelectionByName("RDamaged");
    qivSelectionAdd(temp, struck);
    qivSelectionRemove(temp, &qivCurrentTeam->shipList);
    if (qivSelectionCount(temp) < qivSelectionCount(struck)) {
        qivTeamGoToPoint(qivPointByName("CarrierPoint"));
    }
}

void guardWaitWatch()
{
    missionScopeState();
    if (qivEnemiesNearTeam(qivSelectionByName("WantMyCarrier"), ESCORT_REACH) >= 1) {
        qivEnterState("Guard", nullptr, guardWatch);
    }
}

void enterWait()
{
    qivEnterState("Wait", waitInit, guardWaitWatch);
}

// Capital ships before strike craft, the hurt before the whole.
void guardWatch()
{
    missionScopeState();
    SelectionBuffer* near = qivSelectionByName("WantMyCarrier");
    qivEnemiesNearTeam(near, ESCORT_REACH);
    qivSelectCapital(qivSelectionByName("CapsWantMyCarrier"), near);
    qivSelectNonCapital(qivSelectionByName("StrkWantMyCarrier"), near);
    qivSelectDamaged(qivSelectionByName("DamStrkWantMyCarrier"), qivSelectionByName("StrkWantMyCarrier"),
                     MISSION10_DAMAGED_PERCENT);
    qivSelectDamaged(qivSelectionByName("DamCapsWantMyCarrier"), qivSelectionByName("CapsWantMyCarrier"),
                     MISSION10_DAMAGED_PERCENT);
    SelectionBuffer* const choices[] = {
        qivSelectionByName("DamCapsWantMyCarrier"), qivSelectionByName("CapsWantMyCarrier"),
        qivSelectionByName("DamStrkWantMyCarrier"), qivSelectionByName("StrkWantMyCarrier")};
    if (!missionAttackFirst(choices) && !mission10Holds(near)) {
        enterWait();
    }
}

void guardInit()
{
    missionScopeMachine();
    enterWait();
}

const AitWatchFn carrierWatches[] = {
    carrierWatch,          waitWatch,
    takeOffWatch,          solongWatch,
    escortDockingWatch<0>, escortAttackWatch<0>,
    escortDockingWatch<1>, escortAttackWatch<1>,
    guardWaitWatch,        guardWatch,
};

} // namespace

const Mission10Machine mission10EliteCarrier = {"EliteCarrier", carrierInit, carrierWatch};
const Mission10Machine mission10AttackBomberTeam = {"AttackBomberTeam", escortInit<0>, nullptr};
const Mission10Machine mission10MultigunCorvetteTeam = {"MultigunCorvetteTeam", escortInit<1>, nullptr};
const Mission10Machine mission10CarrierTeam = {"CarrierTeam", guardInit, nullptr};
const Mission10Machine mission10CarrierGuardTeam = {"CarrierGuardTeam", guardInit, nullptr};

const AitWatchFn* mission10CarrierWatches(int32_t* count)
{
    *count = int32_t(sizeof carrierWatches / sizeof carrierWatches[0]);
    return carrierWatches;
}
