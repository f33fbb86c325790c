// Mission 9's alien vessel and the ships it holds.  "GhostShip" seizes the
// player's capital ships that come into its field, reports its damage and
// falls dormant for good once hurt; "UsurpedShips" keeps the seized teams
// drifting until the player's ships come close, fights while they stay,
// and gives the ships back to the player once the field has failed.
#include <initializer_list>

#include "missions/mission09.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

constexpr uint32_t GHOST_FLAGS = 1;
constexpr uint32_t RELEASED_FLAGS = 0x3000;

bool teamHasShips(const char* team)
{
    return qivSelectionCount(qivTeamShipsByName(team)) > 0;
}

// --- the vessel ---------------------------------------------------------------

void ghostWaitingWatch();
void transmutionInit();
void ghostDormantInit();
void ghostDormantWatch();

void enterGhostWaiting()
{
    qivEnterState("Waiting", nullptr, ghostWaitingWatch);
}

void ghostWaitingWatch()
{
    missionScopeState();
    qivEnemiesInVolume(qivVolumeByName("GhostUsurpingRange"), qivSelectionByName("CouldbUsurped"));
    qivSelectCapital(qivSelectionByName("WillbUsurped"), qivSelectionByName("CouldbUsurped"));
    if (qivSelectionCount(qivSelectionByName("WillbUsurped")) >= 1) {
        qivEnterState("Transmution", transmutionInit, nullptr);
    }
}

// One seizure, however many ships it takes at once.
void transmutionInit()
{
    missionScopeState();
    SelectionBuffer* seized = qivSelectionByName("WillbUsurped");
    qivVarIncrement("G_NumberOfUsurpedShips");
    qivSelectionSwitchSides(seized);
    qivTeamAddShips(qivTeamByName("UsurpTeam"), seized);
    qivSelectionClear(seized);
    enterGhostWaiting();
}

void ghostDormantInit()
{
    missionScopeState();
    qivVarDefineWith("G_ItsAlive", 0);
}

void ghostDormantWatch()
{
    missionScopeState();
    if (qivTeamMeanHealth() < 20) {
        qivTeamSetHealthPercent(100);
    }
}

// --- the seized teams ---------------------------------------------------------

void usurpedWaitingInit();
void usurpedWaitingWatch();
void combatreInit();
void combatreWatch();
void usurpedDormantInit();
void usurpedDormantWatch();

void enterUsurpedWaiting()
{
    qivEnterState("Waiting", usurpedWaitingInit, usurpedWaitingWatch);
}

void usurpedWaitingInit()
{
    missionScopeState();
    qivTeamDisable(1);
}

void usurpedWaitingWatch()
{
    missionScopeState();
    SelectionBuffer* near = qivSelectionByName("WillbAttacked");
    qivEnemiesInVolume(qivVolumeByName("GhostCombatRange"), near);
    if (qivSelectionCount(near) >= 1) {
        qivSelectionClear(near);
        qivEnterState("Combatre", combatreInit, combatreWatch);
    }
}

void combatreInit()
{
    missionScopeState();
    if (missionOnce(19, [] { return true; })) {
        qivTimerAddAndRun("WellGetToYouSoon", 20);
    }
    qivTeamDisable(0);
}

void combatreWatch()
{
    missionScopeState();
    if (missionOnce(20, [] { return qivTimerDone("WellGetToYouSoon") != 0; })) {
        qivMessageToAll("WereAttacking");
    }
    SelectionBuffer* targets = qivSelectionByName("WillbDestroyed");
    qivEnemiesInVolume(qivVolumeByName("GhostCombatRange"), targets);
    if (qivSelectionCount(targets) > 0) {
        qivTeamAttack(targets);
    } else {
        enterUsurpedWaiting();
    }
}

// The ships go back to the player; the team keeps none.
void usurpedDormantInit()
{
    missionScopeState();
    bool held = false;
    for (const char* team : {"CapturedFrigates", "CapturedIonArray", "CapturedMissileDestroyer", "CapturedMultiBeam"}) {
        held = held || teamHasShips(team);
    }
    if (held) {
        qivVarDefineWith("G_FuckVariable", 1);
    }
    if (missionOnce(21, [] { return teamHasShips("CapturedMissileDestroyer"); })) {
        qivTimerAddAndRun("MissileTimer", 15);
    }
    qivTeamFlagsOn(RELEASED_FLAGS);
    qivTeamSwitchSides();
}

void usurpedDormantWatch()
{
    missionScopeState();
    if (missionOnce(22, [] { return qivTimerDone("MissileTimer") != 0; })) {
        qivVarDefineWith("G_GiveMissileTech", 1);
    }
    if (qivVarRead("G_ItsAlive") == 1) {
        enterUsurpedWaiting();
    }
}

const AitWatchFn ghostWatches[] = {
    mission09GhostWatch, ghostWaitingWatch, ghostDormantWatch,   mission09UsurpedWatch,
    usurpedWaitingWatch, combatreWatch,     usurpedDormantWatch,
};

} // namespace

void mission09GhostInit()
{
    missionScopeMachine();
    qivShipsMarkFriendly(&qivCurrentTeam->shipList);
    qivVarDefineWith("G_ItsAlive", 1);
    qivVarDefineWith("G_NumberOfUsurpedShips", 0);
    qivTeamFlagsAssign(GHOST_FLAGS);
    enterGhostWaiting();
}

// The first hurt is reported once; below 90 the vessel is dormant and says
// so on every tick.
void mission09GhostWatch()
{
    missionScopeMachine();
    if (missionOnce(17, [] { return qivTeamMeanHealth() < 95; })) {
        qivMessageToAll("10%Damagetaken");
    }
    if (qivTeamMeanHealth() < 90) {
        qivMessageToAll("20%Damagetaken");
        qivEnterState("Dormant", ghostDormantInit, ghostDormantWatch);
    } else if (missionOnce(18,
                           [] { return qivVarRead("G_NumberOfUsurpedShips") == 1 && qivVarRead("G_NoCaps") != 1; })) {
        qivVarDefineWith("G_NoCaps", 1);
        qivMessageToAll("FirstShipUsurped");
    }
}

void mission09UsurpedInit()
{
    missionScopeMachine();
    enterUsurpedWaiting();
}

// While the field is down the team is handed over again on every tick.
void mission09UsurpedWatch()
{
    missionScopeMachine();
    if (qivVarRead("G_ItsAlive") == 0) {
        qivEnterState("Dormant", usurpedDormantInit, usurpedDormantWatch);
    }
}

const AitWatchFn* mission09GhostWatches(int32_t* count)
{
    *count = int32_t(sizeof ghostWatches / sizeof ghostWatches[0]);
    return ghostWatches;
}
