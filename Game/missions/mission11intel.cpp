// Mission 11's fleet intelligence: the machine "FleetIntel" and its hub
// "FIIdle", which starts one line at a time as the story's variables and
// timers come: the arrival, the defence of the traders, the repair
// research, the traders' thanks and council, the second cinematic and the
// way out; and the cease-fire branch when the player fires on the traders.
#include "missions/mission11.h"
#include "missions/missions.h"
#include "missions/missiontraders.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivvars.h"

namespace {

constexpr int32_t THANKS_CINEMATIC = 8;
constexpr uint32_t SPEECH_ARRIVAL = 0x10000A78u;
constexpr uint32_t SPEECH_DEFEND_TRADERS = 0x10001279u; // one more for the second race
constexpr uint32_t SPEECH_REPAIR_RESEARCH = 0x1000130Eu;
constexpr uint32_t SPEECH_TRADERS_THANKS = 0x1000227Bu;
constexpr uint32_t SPEECH_COUNCIL = 0x10002286u;
constexpr uint32_t SPEECH_HYPERDRIVE = 0x10001287u;

bool isOne(const char* name)
{
    return qivVarRead(name) == 1;
}

void idleWatch();

void enterIdle()
{
    qivEnterState("FIIdle", nullptr, idleWatch);
}

// The states that speak one line and go back to the hub once it has ended,
// some with one more action then.
struct Line {
    const char* state;
    uint32_t speech;
    void (*entry)();  // besides the speech
    void (*action)(); // once the line has ended
};

enum : int32_t {
    LINE_INTRO,
    LINE_DEFEND_TRADERS,
    LINE_REPAIR_RESEARCH,
    LINE_THANKS,
    LINE_COUNCIL,
    LINE_HYPERDRIVE,
};

const Line lines[] = {
    {"FCIntro", SPEECH_ARRIVAL, nullptr, [] { qivVarDefineWith("G_FCDoneRasping", 1); }},
    // The line differs by the player's race.
    {"FIDefendTraders", 0, nullptr,
     [] {
         if (missionOnce(1, [] { return true; })) {
             qivVarDefineWith("G_CreateObjectiveNow", 1);
         }
         qivVarRemove("G_CLICK_DestroyFleet");
     }},
    {"FIResearchSuperHeavy", SPEECH_REPAIR_RESEARCH, nullptr, nullptr},
    {"TradersThanks", SPEECH_TRADERS_THANKS, nullptr,
     [] {
         if (missionOnce(2, [] { return true; })) {
             qivVarDefineWith("G_PlayN08Now", 1);
         }
     }},
    {"TradersCouncilComin", SPEECH_COUNCIL, nullptr,
     [] {
         if (missionOnce(3, [] { return true; })) {
             qivVarDefineWith("G_TradersGoNow", 1);
             qivTimerAddAndRun("PlayFinalEvent", 12);
         }
     }},
    {"FIEngageHyperdrive", SPEECH_HYPERDRIVE,
     [] {
         if (missionOnce(4, [] { return true; })) {
             qivVarDefineWith("G_MissionComplete", 1);
         }
     },
     nullptr},
};

template <int32_t L>
void lineInit()
{
    missionScopeState();
    if constexpr (L == LINE_DEFEND_TRADERS) {
        const int32_t race = qivPlayerRace();
        if (race == 0 || race == 1) {
            qivSpeechEvent(SPEECH_DEFEND_TRADERS + uint32_t(race), 0);
        }
    } else {
        qivSpeechEvent(lines[L].speech, 0);
    }
    if (lines[L].entry != nullptr) {
        lines[L].entry();
    }
}

template <int32_t L>
void lineWatch()
{
    missionScopeState();
    if (mission11LineEnded()) {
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

// The second cinematic: the traders hidden while it plays.
void playN08Init()
{
    missionScopeState();
    qivVarDefineWith("G_PlayNis", THANKS_CINEMATIC);
    qivVarDefineWith("G_N08IsPlaying", 1);
    qivShipsHide(qivTeamShipsByName("Traders"));
    enterIdle();
}

// The hub: the first block that enters a state wins.
void idleWatch()
{
    missionScopeState();
    if (missionOnce(5, [] { return qivTimerDoneRemove("G_FCHyperspaceSuccessful") != 0; })) {
        enterLine<LINE_INTRO>();
    } else if (missionOnce(6, [] { return qivTimerDoneRemove("G_FIDefendTraders") != 0; })) {
        enterLine<LINE_DEFEND_TRADERS>();
    } else if (missionOnce(7, [] {
                   return isOne("G_GivePlayerSuperHeavy") && qivVarRead("G_N07IsPlaying") == 0 &&
                          qivVarRead("G_N08IsPlaying") == 0;
               })) {
        enterLine<LINE_REPAIR_RESEARCH>();
    } else if (missionOnce(8, [] { return isOne("G_TradersInPosition"); })) {
        enterLine<LINE_THANKS>();
    } else if (isOne("G_PlayerHasAttackedTraders")) {
        missionTradersWarn<enterIdle>();
    } else {
        if (missionOnce(9, [] { return isOne("G_PlayN08Now"); })) {
            qivTimerAddAndRun("WideScreenInBeforeNIS2", 3);
            qivLetterboxIn(90);
        }
        if (qivTimerDoneRemove("WideScreenInBeforeNIS2") != 0) {
            qivEnterState("TradersPlayN08", playN08Init, nullptr);
        } else if (missionOnce(10, [] { return qivTimerDoneRemove("G_TradersTalk") != 0; })) {
            enterLine<LINE_COUNCIL>();
        } else if (missionOnce(11, [] { return qivTimerDoneRemove("PlayFinalEvent") != 0; })) {
            enterLine<LINE_HYPERDRIVE>();
        } else if (qivVarRead("G_CLICK_DestroyFleet") != 0) {
            enterLine<LINE_DEFEND_TRADERS>();
        }
    }
}

const AitWatchFn intelWatches[] = {
    idleWatch,
    lineWatch<LINE_INTRO>,
    lineWatch<LINE_DEFEND_TRADERS>,
    lineWatch<LINE_REPAIR_RESEARCH>,
    lineWatch<LINE_THANKS>,
    lineWatch<LINE_COUNCIL>,
    lineWatch<LINE_HYPERDRIVE>,
    missionTradersWarningWatch<enterIdle>,
    missionTradersCeaseFireWatch<enterIdle>,
    missionTradersFinalWarningWatch,
};

} // namespace

void mission11FleetIntelInit()
{
    missionScopeMachine();
    enterIdle();
}

const AitWatchFn* mission11IntelWatches(int32_t* count)
{
    *count = int32_t(sizeof intelWatches / sizeof intelWatches[0]);
    return intelWatches;
}
