// Mission 11's traders: the machine "Traders" keeps the crippled ship
// drifting and alive while the enemy fleet is there, flies it to the player
// once the fleet is destroyed, tells fleet intelligence of the player's
// attacks, strikes back after the final warning, holds its health from the
// second cinematic on, and leaves by hyperspace when told.
#include "missions/mission11.h"
#include "missions/missions.h"
#include "missions/missiontraders.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivtrade.h"
#include "script/qivvars.h"

namespace {

constexpr uint32_t TRADER_FLAGS = 256;

bool attacked(const char* selection)
{
    return qivAttackersOfCurrentTeam(qivSelectionByName(selection)) != 0;
}

void flounderInit();
void flounderWatch();
void flyUpInit();
void flyUpWatch();
void waitWatch();
void hyperspaceOutInit();

void enterFlyUp()
{
    qivEnterState("FlyUpToPlayer", flyUpInit, flyUpWatch);
}

void enterWait()
{
    qivEnterState("WaitToHyperspace", nullptr, waitWatch);
}

// On, where it was going, once nothing attacks it.
void goOn()
{
    if (qivVarRead("G_TradersInPosition") == 1) {
        enterWait();
    } else {
        enterFlyUp();
    }
}

// The strike keeps the traders' health as it was when it began.
const MissionTradersAttacked attackedTraders = {
    .back = goOn,
    .strikeBegin = [] { qivVarDefineWith("CurrentTraderHealth", qivTeamMeanHealth()); },
    .strikeWatch = [] { qivTeamSetHealthPercent(qivVarRead("CurrentTraderHealth")); },
};

void flounderInit()
{
    missionScopeState();
    qivTeamDisable(1);
}

// Released whenever nothing attacks it, and for good once the fleet is gone.
void flounderWatch()
{
    missionScopeState();
    if (!attacked("Null929292")) {
        qivTeamDisable(0);
    }
    if (qivObjectiveState("DestroyFleet") == 1) {
        qivTeamDisable(0);
        enterFlyUp();
    }
}

void flyUpInit()
{
    missionScopeState();
    qivTeamPatrolPath(qivPathByName("TraderPath"));
}

// An attack on the way gives no order: the ship flies on.
void flyUpWatch()
{
    missionScopeState();
    if (missionOnce(15, [] { return qivTeamPathProgress() == 0; })) {
        qivVarDefineWith("G_TradersInPosition", 1);
        enterWait();
    } else if (attacked("Null87238923")) {
        missionTradersAttackSeen<attackedTraders>();
    }
}

void waitWatch()
{
    missionScopeState();
    if (attacked("Null87238923")) {
        missionTradersAttackSeen<attackedTraders>();
    } else if (qivVarRead("G_TradersGoNow") == 1) {
        qivEnterState("HyperspaceOut", hyperspaceOutInit, nullptr);
    }
}

void hyperspaceOutInit()
{
    missionScopeState();
    qivTeamHyperspaceOut();
    qivEnterState("NullState", nullptr, nullptr);
}

const AitWatchFn traderWatches[] = {
    mission11TradersWatch,
    flounderWatch,
    flyUpWatch,
    missionTradersUnderAttackWatch<attackedTraders>,
    missionTradersStrikeWatch<attackedTraders>,
    waitWatch,
};

} // namespace

void mission11TradersInit()
{
    missionScopeMachine();
    qivTeamFlagsAssign(TRADER_FLAGS);
    qivTeamSetHealthPercent(43);
    qivTraderBlock(1);
    qivTeamDisable(1);
    qivEnterState("Flounder", flounderInit, flounderWatch);
}

// The ship's health is forced: 33 after the first cinematic, held at 25 for
// 90 s the first time it falls below, and frozen from the second cinematic.
void mission11TradersWatch()
{
    missionScopeMachine();
    if (missionOnce(12, [] { return qivVarRead("G_Nis7Complete") == 1; })) {
        qivTeamSetHealthPercent(33);
    }
    if (missionOnce(13, [] { return qivTeamMeanHealth() < 25; })) {
        qivTimerAddAndRun("KeepTraderShipAlive", 90);
    }
    if (qivTeamMeanHealth() < 25 && qivTimerSecondsLeft("KeepTraderShipAlive") > 0) {
        qivTeamSetHealthPercent(25);
    }
    if (missionOnce(14, [] { return qivVarRead("G_N08IsPlaying") == 1; })) {
        qivVarDefineWith("CurrentTraderHealth", qivTeamMeanHealth());
        qivVarDefineWith("KeepTolveniAliveForever", 1);
    }
    if (qivVarRead("KeepTolveniAliveForever") == 1) {
        qivTeamSetHealthPercent(qivVarRead("CurrentTraderHealth"));
    }
}

const AitWatchFn* mission11TraderWatches(int32_t* count)
{
    *count = int32_t(sizeof traderWatches / sizeof traderWatches[0]);
    return traderWatches;
}
