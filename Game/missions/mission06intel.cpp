// Mission 6's fleet intelligence: the machine "FleetIntel", its dispatcher
// "FIIdle" that starts one event at a time, the protect-the-mothership
// briefing and every line of fleet command and of the traders, with the
// warnings when the player attacks them.
#include "missions/mission06.h"
#include "missions/missionbriefing.h"
#include "missions/missions.h"
#include "missions/missiontraders.h"
#include "script/qiv.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivtrade.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

constexpr int32_t SOUND_POINTER = 267;
constexpr uint32_t SPEECH_INTRO = 0x10000A10u;
constexpr uint32_t SPEECH_PROTECT = 0x10001211u;
constexpr uint32_t SPEECH_PROTECT_PING = 0x10001212u;
constexpr uint32_t SPEECH_NEBULA_IS_BAD = 0x10002218u; // one more for the second race

bool isOne(const char* name)
{
    return qivVarRead(name) == 1;
}

bool lineEnded()
{
    return qivIntelEventEnded() != 0;
}

void enterIdle();

// The events that speak one line and go back to "FIIdle" once it has ended.
enum : int32_t {
    LINE_CAP_SHIP_DRIVE,
    LINE_ION_CANNONS,
    LINE_CLEARED_FIELD,
    LINE_TRADERS_ARRIVING,
    LINE_TRADERS_HELLO,
    LINE_GIVE_US_INFO,
    LINE_NEBULA_IS_BAD,
    LINE_MODULE_CHARGED,
};

struct Line {
    const char* state;
    uint32_t speech;
    void (*entry)();  // besides the speech
    void (*action)(); // once the line has ended
};

void arrivingEntry()
{
    qivMusicPlay(16);
}

const Line lines[] = {
    {"FIResearchCapShipDrive", 0x10001213u, nullptr, nullptr},
    {"FIResearchIonCannons", 0x100012FBu, nullptr, nullptr},
    {"FIClearedField", 0x10001215u, nullptr, [] { qivVarDefineWith("G_FISaidClearedField", 1); }},
    {"FITolveniArriving", 0x100012FDu, arrivingEntry,
     [] {
         if (missionOnce(11, [] { return true; })) {
             qivVarDefineWith("G_PlayTraderNISLet", 1);
         }
     }},
    {"TradersHello", 0x10002216u, nullptr, [] { qivTimerAddAndRun("G_BringUpTraderGUI", 1); }},
    {"FCGiveUsInfo", 0x10000A17u, nullptr, [] { qivVarDefineWith("G_GoToTradersNebulaIsBad", 1); }},
    // The traders' closing words differ by the player's race.
    {"TradersNebulaIsBad", 0, nullptr, [] { qivVarDefineWith("G_TradersAreDoneTalking", 1); }},
    {"FIModuleCharged", 0x1000121Au, nullptr, [] { qivVarDefineWith("G_ModuleIsCharged", 1); }},
};

template <int32_t L>
void lineInit()
{
    missionScopeState();
    if (lines[L].entry != nullptr) {
        lines[L].entry();
    }
    if constexpr (L == LINE_NEBULA_IS_BAD) {
        const int32_t race = qivPlayerRace();
        if (race == 0 || race == 1) {
            qivSpeechEvent(SPEECH_NEBULA_IS_BAD + uint32_t(race), 0);
        }
    } else {
        qivSpeechEvent(lines[L].speech, 0);
    }
}

template <int32_t L>
void lineWatch()
{
    missionScopeState();
    if (lineEnded()) {
        if (lines[L].action != nullptr) {
            lines[L].action();
        }
        enterIdle();
    }
}

template <int32_t L>
void enterLine()
{
    qivEnterState(lines[L].state, lineInit<L>, lineWatch<L>);
}

// --- the protect-the-mothership briefing ----------------------------------

void speakInit(uint32_t event)
{
    missionScopeState();
    qivSpeechEvent(event, 0);
}

void protect2Init();
void protect2Watch();

void collisionEnvelopePointer()
{
    qivTutPointVolume("CollisionEnvelopePOINTER", "CollisionEnvelope");
}

// Two lines, the second with the pointer; the briefing pings nothing.
const MissionBriefingStates protect = {
    .lbxIn = "FIProtectMothershipLBXIn",
    .openSensors = "FIProtectMothershipOpenSensors",
    .openSensorsSeconds = 4,
    .briefing = "FIProtectMothership",
    .briefingTimer = "FIProtectMothershipTimer",
    .speaking = "FIProtectMothership2",
    .speakingInit = protect2Init,
    .speakingWatch = protect2Watch,
    .pingTimer = "FIProtectMothershipPINGTimer",
    .pingSeconds = 2,
    .pingGuard = nullptr,
    .ping = nullptr,
    .pointers = collisionEnvelopePointer,
    .waitEnd = "FIProtectMothershipWAITEND",
    .endTimer = "FIProtectMothershipENDTimer",
    .end = "FIProtectMothershipEND",
    .click = "G_CLICK_ProtectMothership",
    .enterHub = enterIdle,
};

void introInit()
{
    speakInit(SPEECH_INTRO);
}

void introWatch()
{
    missionScopeState();
    if (lineEnded()) {
        missionBriefingBegin<protect>();
    }
}

void protect2Init()
{
    speakInit(SPEECH_PROTECT);
    qivVarDefineWith("G_ProtectMothershipHasPlayed", 1);
}

void protect3Init()
{
    speakInit(SPEECH_PROTECT_PING);
    qivEnterState("FIProtectMothershipPING", missionBriefingPingInit<protect>, missionBriefingPingWatch<protect>);
}

void protect2Watch()
{
    missionScopeState();
    const int32_t event = missionBriefingIntelEvent();
    if (event == MISSION_BRIEFING_SKIPPED) {
        missionBriefingEnd<protect>();
    } else if (event != 0) {
        qivEnterState("FIProtectMothership3", protect3Init, nullptr);
    }
}

// --- the traders' screen -------------------------------------------------

void bringUpGuiInit()
{
    missionScopeState();
    qivSoundEvent(SOUND_POINTER);
    qivTraderOpen();
    enterIdle();
}

// --- the dispatcher -------------------------------------------------------

bool onceTimerRanOut(int32_t number, const char* timer)
{
    return missionOnce(number, [timer] { return qivTimerDoneRemove(timer) != 0; });
}

void idleWatch()
{
    missionScopeState();
    if (onceTimerRanOut(1, "G_FCHyperspaceSuccessful")) {
        qivEnterState("FCIntro", introInit, introWatch);
    } else if (missionOnce(2, [] { return isOne("G_PlayIonTechEvent"); })) {
        enterLine<LINE_ION_CANNONS>();
    } else if (missionOnce(3, [] { return isOne("G_PlaySuperCapTechEvent"); })) {
        enterLine<LINE_CAP_SHIP_DRIVE>();
    } else if (onceTimerRanOut(4, "G_PlayFIClearedField")) {
        enterLine<LINE_CLEARED_FIELD>();
    } else if (onceTimerRanOut(5, "G_PlayTraderArrival")) {
        enterLine<LINE_TRADERS_ARRIVING>();
    } else if (onceTimerRanOut(6, "G_TradersAreInPlace")) {
        enterLine<LINE_TRADERS_HELLO>();
    } else if (onceTimerRanOut(7, "G_BringUpTraderGUI")) {
        qivEnterState("TradersBringUpGUI", bringUpGuiInit, nullptr);
    } else if (missionOnce(8, [] {
                   // While the player attacks the traders the timer waits.
                   return qivVarRead("G_PlayerHasAttackedTraders") == 0 &&
                          qivTimerDoneRemove("G_PlayFCTalkToTraders") != 0;
               })) {
        enterLine<LINE_GIVE_US_INFO>();
    } else if (isOne("G_PlayerHasAttackedTraders")) {
        missionTradersWarn<enterIdle>();
    } else if (missionOnce(9, [] {
                   return isOne("G_GoToTradersNebulaIsBad") && qivVarRead("G_PlayerHasAttackedTraders") == 0;
               })) {
        enterLine<LINE_NEBULA_IS_BAD>();
    } else if (onceTimerRanOut(10, "G_TradersHaveLeftTheBuilding")) {
        enterLine<LINE_MODULE_CHARGED>();
    } else if (qivVarRead("G_CLICK_ProtectMothership") != 0) {
        missionBriefingBegin<protect>();
    }
}

void enterIdle()
{
    qivEnterState("FIIdle", nullptr, idleWatch);
}

const AitWatchFn intelWatches[] = {
    mission06FleetIntelWatch,
    idleWatch,
    introWatch,
    missionBriefingOpenSensorsWatch<protect>,
    missionBriefingBriefingWatch<protect>,
    protect2Watch,
    missionBriefingPingWatch<protect>,
    missionBriefingWaitEndWatch<protect>,
    missionTradersWarningWatch<enterIdle>,
    missionTradersCeaseFireWatch<enterIdle>,
    missionTradersFinalWarningWatch,
    lineWatch<LINE_CAP_SHIP_DRIVE>,
    lineWatch<LINE_ION_CANNONS>,
    lineWatch<LINE_CLEARED_FIELD>,
    lineWatch<LINE_TRADERS_ARRIVING>,
    lineWatch<LINE_TRADERS_HELLO>,
    lineWatch<LINE_GIVE_US_INFO>,
    lineWatch<LINE_NEBULA_IS_BAD>,
    lineWatch<LINE_MODULE_CHARGED>,
};

} // namespace

void mission06FleetIntelInit()
{
    missionScopeTeam(QIV_SCOPE_MACHINE);
    enterIdle();
}

void mission06FleetIntelWatch()
{
    missionScopeTeam(QIV_SCOPE_MACHINE);
}

const AitWatchFn* mission06IntelWatches(int32_t* count)
{
    *count = int32_t(sizeof intelWatches / sizeof intelWatches[0]);
    return intelWatches;
}
