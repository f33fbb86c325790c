// Mission 6's traders: the machine "Traders" keeps its ships whole, puts
// its technology into the trader screen, notices the player's attacks,
// strikes back at the fleet around the mothership once fleet intelligence's
// warnings have run out, and leaves by hyperspace after its closing words.
#include "missions/mission06.h"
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

constexpr int32_t TECH_PRICE = 500;

void watchingWatch();
void hyperspaceOutInit();

void enterWatching()
{
    qivEnterState("Watching", nullptr, watchingWatch);
}

const MissionTradersAttacked attacked = {.back = enterWatching, .strikeBegin = nullptr, .strikeWatch = nullptr};

void tradingInit()
{
    missionScopeState();
    qivTechSetPrice("DDDFDFGFTech", TECH_PRICE);
    qivTechOfferForSale("DDDFDFGFTech");
    for (int32_t line = 0; line < 4; ++line) {
        qivTraderDialogue(line, mission06TraderGreeting());
    }
    qivTraderDialogue(4, mission06TraderThanks());
    qivTraderDialogue(5, mission06TraderThanks());
    enterWatching();
}

// Done talking, the traders leave even while they are attacked.
void watchingWatch()
{
    missionScopeState();
    if (qivVarRead("G_TradersAreDoneTalking") == 1) {
        qivEnterState("HyperspaceOut", hyperspaceOutInit, nullptr);
    } else if (qivAttackersOfCurrentTeam(qivSelectionByName("Null87238923")) != 0) {
        missionTradersAttackSeen<attacked>();
    }
}

void hyperspaceOutInit()
{
    missionScopeState();
    qivTimerAddAndRun("G_TradersHaveLeftTheBuilding", 15);
    qivTeamHyperspaceOut();
    qivMusicStop(4.0f);
    qivEnterState("NullState", nullptr, nullptr);
}

const AitWatchFn traderWatches[] = {
    mission06TradersWatch,
    watchingWatch,
    missionTradersUnderAttackWatch<attacked>,
    missionTradersStrikeWatch<attacked>,
};

} // namespace

void mission06TradersInit()
{
    missionScopeTeam(QIV_SCOPE_MACHINE);
    qivTraderBlock(0);
    qivTeamFlagsAssign(256);
    qivEnterState("Trading", tradingInit, nullptr);
}

// The traders are kept at full health.
void mission06TradersWatch()
{
    missionScopeTeam(QIV_SCOPE_MACHINE);
    if (qivTeamMeanHealth() < 95) {
        qivTeamSetHealthPercent(100);
    }
}

const AitWatchFn* mission06TraderWatches(int32_t* count)
{
    *count = int32_t(sizeof traderWatches / sizeof traderWatches[0]);
    return traderWatches;
}
