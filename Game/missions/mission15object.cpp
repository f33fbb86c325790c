// Mission 15's object: the machine "HeadShot" sets the object moving when
// the countdown starts, its speed such that it covers the way to the
// player's mothership, less 1500, in the countdown's time; it tells every
// team when the object is destroyed.
#include "missions/mission15.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

constexpr int32_t STOP_SHORT = 1500;
constexpr int32_t BATTLE_MUSIC = 13;

void movingWatch();

// The speed is not kept from going negative: an object that starts closer
// than 1500 to the mothership backs away slowly.
void movingInit()
{
    missionScopeState();
    SelectionBuffer* mothership = qivSelectionByName("Mothership");
    qivSelectionClear(mothership);
    if (qivFindEnemyShipsOfType(mothership, "Mothership") == 0) {
        qivMissionFailed();
        mission15StartDead();
    }
    qivVarDefineWith("G_Dist2MShip",
                     qivPointsDistance(qivCurrentTeamCentre(), qivSelectionCentre("Mothership")) - STOP_SHORT);
    qivTeamSpeedLimit(qivVarRead("G_Dist2MShip") / qivVarRead("G_CountdownTime"));
    qivTeamGoToPoint(qivPointByName("TowardsPoint"));
}

// The battle music with the first shot at it.
void movingWatch()
{
    missionScopeState();
    if (missionOnce(15, [] { return qivAttackersOfCurrentTeam(qivSelectionByName("FirstAttackingShips")) >= 1; })) {
        qivMusicStop(0.0f);
        qivMusicPlay(BATTLE_MUSIC);
    }
}

const AitWatchFn objectWatches[] = {mission15HeadShotWatch, movingWatch};

} // namespace

void mission15HeadShotWatch()
{
    missionScopeMachine();
    if (qivTeamGotMessage("StartedCountdown") != 0) {
        qivEnterState("Moving", movingInit, movingWatch);
    } else if (missionOnce(14, [] { return qivSelectionCount(missionOwnShips()) == 0; })) {
        qivMessageToAll("HeadShotDestroyed");
        qivVarDefineWith("G_HeadshotDestroyed", 1);
        qivTeamHalt();
        qivMusicStop(2.0f);
        mission15StartDead();
    }
}

const AitWatchFn* mission15ObjectWatches(int32_t* count)
{
    *count = int32_t(sizeof objectWatches / sizeof objectWatches[0]);
    return objectWatches;
}
