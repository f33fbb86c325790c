// Mission 9's traders: the machine "Traders" greets the fleet, opens the
// trader screen with a repair technology for nothing, talks and leaves;
// fired upon, it waits twelve seconds and then forgives a player who has
// stopped or attacks every ship of a player who has not, and leaves.
#include "missions/mission09.h"
#include "missions/missions.h"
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
constexpr float NEAR_EVERYWHERE = 1000000.0f;
constexpr uint32_t SPEECH_TALKING = 0x10002257u;
constexpr uint32_t SPEECH_TALKING_MORE = 0x10002258u;
constexpr uint32_t SPEECH_PURCHASED = 0x10002259u;
constexpr uint32_t SPEECH_BLAH_BLAH = 0x10000A5Au;     // one more for the second race
constexpr uint32_t SPEECH_TALK_TOO_MUCH = 0x1000225Cu; // one more for the second race

void dialogue()
{
    for (int32_t line = 0; line < 4; ++line) {
        qivTraderDialogue(line, missionText(mission09TraderGreeting));
    }
    qivTraderDialogue(4, missionText(mission09TraderThanks));
    qivTraderDialogue(5, missionText(mission09TraderThanks));
}

// The line for the player's race; none for a race without one.
void raceLine(uint32_t first)
{
    const int32_t race = qivPlayerRace();
    if (race == 0 || race == 1) {
        qivSpeechEvent(first + uint32_t(race), 0);
    }
}

void talkingWatch();
void talkingMoreWatch();
void tradingInit();
void tradingWatch();
void blahBlahWatch();
void talkTooMuchWatch();
void outtaHereInit();
void attack1Watch();
void attack2Init();
void attack2Watch();

void talkingInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_TALKING, 0);
}

void enterTalking()
{
    qivEnterState("Talking", talkingInit, talkingWatch);
}

void talkingWatch()
{
    missionScopeState();
    if (mission09LineEnded()) {
        qivEnterState(
            "TalkingMore",
            [] {
                missionScopeState();
                qivSpeechEvent(SPEECH_TALKING_MORE, 0);
            },
            talkingMoreWatch);
    }
}

void talkingMoreWatch()
{
    missionScopeState();
    if (mission09LineEnded()) {
        qivEnterState("Trading", tradingInit, tradingWatch);
    }
}

void tradingInit()
{
    missionScopeState();
    qivTraderOpen();
    qivTechSetPrice("RepairTech", 0);
    qivTechOfferForSale("RepairTech");
    dialogue();
    qivTimerAddAndRun("WaitingForPurchase", 60);
}

// The thanks come once the purchase is made or the time is up, and only
// while the screen is open.
void tradingWatch()
{
    missionScopeState();
    if (missionOnce(1, [] {
            return (qivTimerDoneRemove("WaitingForPurchase") != 0 || qivTechOwned("RepairTech") != 0) &&
                   qivTraderIsOpen() == 1;
        })) {
        qivSpeechEvent(SPEECH_PURCHASED, 0);
        qivTimerAddAndRun("WaitingToTalk", 6);
    }
    if (missionOnce(2, [] { return qivTimerDone("WaitingToTalk") != 0; })) {
        qivEnterState(
            "BlahBlah",
            [] {
                missionScopeState();
                raceLine(SPEECH_BLAH_BLAH);
            },
            blahBlahWatch);
    }
}

void blahBlahWatch()
{
    missionScopeState();
    if (mission09LineEnded()) {
        qivEnterState(
            "Utalk2Much",
            [] {
                missionScopeState();
                raceLine(SPEECH_TALK_TOO_MUCH);
            },
            talkTooMuchWatch);
    }
}

void enterOuttaHere()
{
    qivEnterState("OuttaHere", outtaHereInit, nullptr);
}

void talkTooMuchWatch()
{
    missionScopeState();
    if (mission09LineEnded()) {
        enterOuttaHere();
    }
}

void outtaHereInit()
{
    missionScopeState();
    qivMusicStop(4.0f);
    qivTeamHyperspaceOut();
    qivMessageToAll("SeeYa");
}

// Twelve seconds after the first shot: still under fire, the traders
// strike back; otherwise they forgive and talk again.
void attack1Watch()
{
    missionScopeState();
    if (qivTimerDoneRemove("AttackTraders1Timer") == 0) {
        return;
    }
    if (qivAttackersOfCurrentTeam(qivSelectionByName("FuckingStupid")) > 0) {
        qivEnterState("Attack2", attack2Init, attack2Watch);
    } else {
        qivVarRemove("G_FuckingStupid");
        qivVarDefineWith("G_AreTheyHere", 1);
        enterTalking();
    }
}

void attack2Init()
{
    missionScopeState();
    qivMessageToAll("FuckingStupid");
}

// Every ship of the player but the mothership, until none is left.
void attack2Watch()
{
    missionScopeState();
    SelectionBuffer* targets = qivSelectionByName("DeadPlayerShips");
    qivEnemiesNearTeam(targets, NEAR_EVERYWHERE);
    qivSelectionRemove(targets, qivSelectionByName("PlayerMothership"));
    if (qivSelectionCount(targets) > 0) {
        qivTeamAttack(targets);
    } else {
        enterOuttaHere();
    }
}

const AitWatchFn traderWatches[] = {
    mission09TradersWatch, talkingWatch,     talkingMoreWatch, tradingWatch,
    blahBlahWatch,         talkTooMuchWatch, attack1Watch,     attack2Watch,
};

} // namespace

void mission09TradersInit()
{
    missionScopeMachine();
    qivTraderBlock(0);
    dialogue();
    qivTeamFlagsAssign(TRADER_FLAGS);
    enterTalking();
}

// A first shot at the traders is answered; otherwise they are kept whole.
void mission09TradersWatch()
{
    missionScopeMachine();
    SelectionBuffer* attackers = qivSelectionByName("FuckingStupid");
    qivAttackersOfCurrentTeam(attackers);
    if (qivSelectionCount(attackers) > 0 && qivVarRead("G_FuckingStupid") == 0) {
        qivVarDefineWith("G_FuckingStupid", 1);
        qivTimerAddAndRun("AttackTraders1Timer", 12);
        qivEnterState("Attack1", nullptr, attack1Watch);
    } else if (qivTeamMeanHealth() < 40) {
        qivTeamSetHealthPercent(100);
    }
}

const AitWatchFn* mission09TraderWatches(int32_t* count)
{
    *count = int32_t(sizeof traderWatches / sizeof traderWatches[0]);
    return traderWatches;
}
