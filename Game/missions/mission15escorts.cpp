// Mission 15's escorts: seven teams wait for the countdown ("WaitForCountDown");
// then four guard the object and strike back at what threatens it
// ("Protection") and three harass the player and guard the object in turn
// ("Harrass"); once the object is destroyed they all go for the player's
// mothership ("KillMShip").  A team that has lost its ships is "Dead".
#include <initializer_list>

#include "missions/mission15.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

constexpr int32_t ORDER_ATTACK = 2;
constexpr float THREAT_RANGE = 20000.0f;

void stateScope()
{
    mission15StateScope();
}

SelectionBuffer* selection(const char* name)
{
    return qivSelectionByName(name);
}

bool attacking()
{
    return qivShipsOrderKind(mission15OwnShips()) == ORDER_ATTACK;
}

bool isTeam(const char* name)
{
    return qivIsCurrentTeam(qivTeamByName(name)) != 0;
}

// The first source of threats that yields ships leaves them in the
// selection: attackers of the team, attackers of the object, the player's
// ships near, the player's ships along the object's path.  The guards ask
// for ships near the selection, which is empty at that point, so only the
// harassers find ships by distance.
bool threatFound(SelectionBuffer* found, bool harasser)
{
    if (qivAttackersOfCurrentTeam(found) > 0 || qivAttackersOfTeam(qivTeamByName("HeadShot"), found) > 0) {
        return true;
    }
    const int32_t near =
        harasser ? qivEnemiesNearTeam(found, THREAT_RANGE) : qivEnemiesNearSelection(found, THREAT_RANGE);
    return near > 0 || qivEnemiesInVolume(qivVolumeByName("HeadshotPathArea"), found) > 0;
}

// The first ship of the threats, attacked.
void attackFirst(SelectionBuffer* found)
{
    qivSelectIndex(found, found, 0);
    qivTeamAttack(found);
}

void killInit();
void killWatch();
void guardingInit();
void guardingWatch();
void retaliateWatch();
void protectionInit();
void harrassInit();
void botherInit();
void botherWatch();
void guardInit();
void guardWatch();

void enterKill()
{
    qivEnterState("KillMShip", killInit, killWatch);
}

// Both machines: on to the mothership once the object is destroyed, dead
// once the team's ships are gone.
template <int32_t DestroyedOnce, int32_t EmptyOnce>
void escortMachineWatch()
{
    mission15MachineScope();
    if (missionOnce(DestroyedOnce, [] { return qivTeamGotMessage("HeadShotDestroyed") != 0; })) {
        enterKill();
    } else if (missionOnce(EmptyOnce, [] { return qivSelectionCount(mission15OwnShips()) == 0; })) {
        mission15StartDead();
    }
}

// --- the guards ---------------------------------------------------------------

void enterGuarding()
{
    qivEnterState("Guarding", guardingInit, guardingWatch);
}

void guardingInit()
{
    stateScope();
    if (isTeam("DefendersGuard")) {
        qivTeamFormWall();
    } else {
        qivTeamFormBroad();
    }
    qivTeamBeNeutral();
    qivTeamGuardShips(qivTeamShipsByName("HeadShot"));
}

void guardingWatch()
{
    stateScope();
    SelectionBuffer* found = selection("Evaluate");
    qivSelectionClear(found);
    if (threatFound(found, false)) {
        qivTeamAttack(found);
        qivEnterState("Retaliate", nullptr, retaliateWatch);
    }
}

// A new target only when the last attack is over; the tactics follow the
// team's health.
void retaliateWatch()
{
    stateScope();
    SelectionBuffer* found = selection("Evaluate");
    qivSelectionClear(found);
    if (!attacking()) {
        if (!threatFound(found, false)) {
            enterGuarding();
            return;
        }
        attackFirst(found);
    }
    const int32_t health = qivTeamMeanHealth();
    if (health < 40) {
        qivTeamBeEvasive();
    } else if (health < 75) {
        qivTeamBeNeutral();
    } else {
        qivTeamBeAggressive();
    }
}

void protectionInit()
{
    mission15MachineScope();
    enterGuarding();
}

// --- the harassers ------------------------------------------------------------

void enterBother()
{
    qivEnterState("Bother", botherInit, botherWatch);
}

void botherInit()
{
    stateScope();
    if (qivSelectCapital(selection("Evaluate"), mission15OwnShips()) == 0) {
        qivTeamFormClaw();
    } else {
        qivTeamFormWall();
    }
    qivTeamHarass();
}

void botherWatch()
{
    stateScope();
    SelectionBuffer* found = selection("HEval");
    qivSelectionClear(found);
    if (attacking()) {
        return;
    }
    qivSelectionClear(found);
    if (threatFound(found, true)) {
        attackFirst(found);
    } else {
        qivEnterState("Guard", guardInit, guardWatch);
    }
}

void guardInit()
{
    stateScope();
    qivTeamGuardShips(qivTeamShipsByName("HeadShot"));
}

void guardWatch()
{
    stateScope();
    SelectionBuffer* found = selection("HEval");
    qivSelectionClear(found);
    if (threatFound(found, true)) {
        attackFirst(found);
        enterBother();
    }
}

void harrassInit()
{
    mission15MachineScope();
    qivTeamBeEvasive();
    enterBother();
}

// --- the last attack ------------------------------------------------------------

void killInit()
{
    stateScope();
    if (qivSelectionCount(selection("EnemyMShip")) == 0) {
        mission15StartDead();
    }
}

// A team with any small ship sends every team of the computer player to
// ram the mothership.
void killWatch()
{
    stateScope();
    SelectionBuffer* mothership = selection("EnemyMShip");
    if (!attacking()) {
        qivTeamBeAggressive();
        if (qivSelectNonCapital(selection("Evaluate"), mission15OwnShips()) == 0) {
            qivTeamAttack(mothership);
        } else {
            qivAllTeamsKamikaze(mothership);
        }
    } else if (qivSelectCapital(selection("Evaluate"), mission15OwnShips()) >= 1) {
        qivTeamMoveAttack(mothership);
    }
}

const AitWatchFn escortWatches[] = {
    mission15WaitWatch,
    escortMachineWatch<16, 17>,
    escortMachineWatch<18, 19>,
    guardingWatch,
    retaliateWatch,
    botherWatch,
    guardWatch,
    killWatch,
};

} // namespace

// The countdown sends each team to its work.
void mission15WaitWatch()
{
    mission15MachineScope();
    if (qivTeamGotMessage("StartedCountdown") == 0) {
        return;
    }
    for (const char* guard : {"Destroyers", "FrigatesGuard", "DefendersGuard", "CorvetteGuard"}) {
        if (isTeam(guard)) {
            qivStartTeamMachine("Protection", protectionInit, escortMachineWatch<16, 17>, qivCurrentTeam);
            return;
        }
    }
    for (const char* harasser : {"FrgHarrass", "InterceptorsHarrass", "CorvetteHarass"}) {
        if (isTeam(harasser)) {
            qivStartTeamMachine("Harrass", harrassInit, escortMachineWatch<18, 19>, qivCurrentTeam);
            return;
        }
    }
}

const AitWatchFn* mission15EscortWatches(int32_t* count)
{
    *count = int32_t(sizeof escortWatches / sizeof escortWatches[0]);
    return escortWatches;
}
