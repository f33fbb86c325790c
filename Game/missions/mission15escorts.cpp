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

bool attacking()
{
    return qivShipsOrderKind(missionOwnShips()) == ORDER_ATTACK;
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
    missionScopeMachine();
    if (missionOnce(DestroyedOnce, [] { return qivTeamGotMessage("HeadShotDestroyed") != 0; })) {
        enterKill();
    } else if (missionOnce(EmptyOnce, [] { return qivSelectionCount(missionOwnShips()) == 0; })) {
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
    missionScopeState();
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
    missionScopeState();
    SelectionBuffer* found = qivSelectionByName("Evaluate");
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
    missionScopeState();
    SelectionBuffer* found = qivSelectionByName("Evaluate");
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
    missionScopeMachine();
    enterGuarding();
}

// --- the harassers ------------------------------------------------------------

void enterBother()
{
    qivEnterState("Bother", botherInit, botherWatch);
}

void botherInit()
{
    missionScopeState();
    if (qivSelectCapital(qivSelectionByName("Evaluate"), missionOwnShips()) == 0) {
        qivTeamFormClaw();
    } else {
        qivTeamFormWall();
    }
    qivTeamHarass();
}

void botherWatch()
{
    missionScopeState();
    SelectionBuffer* found = qivSelectionByName("HEval");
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
    missionScopeState();
    qivTeamGuardShips(qivTeamShipsByName("HeadShot"));
}

void guardWatch()
{
    missionScopeState();
    SelectionBuffer* found = qivSelectionByName("HEval");
    qivSelectionClear(found);
    if (threatFound(found, true)) {
        attackFirst(found);
        enterBother();
    }
}

void harrassInit()
{
    missionScopeMachine();
    qivTeamBeEvasive();
    enterBother();
}

// --- the last attack ------------------------------------------------------------

void killInit()
{
    missionScopeState();
    if (qivSelectionCount(qivSelectionByName("EnemyMShip")) == 0) {
        mission15StartDead();
    }
}

// A team with any small ship sends every team of the computer player to
// ram the mothership.
void killWatch()
{
    missionScopeState();
    SelectionBuffer* mothership = qivSelectionByName("EnemyMShip");
    if (!attacking()) {
        qivTeamBeAggressive();
        if (qivSelectNonCapital(qivSelectionByName("Evaluate"), missionOwnShips()) == 0) {
            qivTeamAttack(mothership);
        } else {
            qivAllTeamsKamikaze(mothership);
        }
    } else if (qivSelectCapital(qivSelectionByName("Evaluate"), missionOwnShips()) >= 1) {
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
    missionScopeMachine();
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
