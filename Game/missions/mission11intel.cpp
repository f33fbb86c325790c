// Mission 11's fleet intelligence: the machine "FleetIntel" and its hub
// "FIIdle", which starts one line at a time as the story's variables and
// timers come: the arrival, the defence of the traders, the repair
// research, the traders' thanks and council, the second cinematic and the
// way out; and the cease-fire branch when the player fires on the traders.
#include "missions/mission11.h"
#include "missions/missionbriefing.h"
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

// The line differs by the player's race.
void defendTradersSpeak()
{
    const int32_t race = qivPlayerRace();
    if (race == 0 || race == 1) {
        qivSpeechEvent(SPEECH_DEFEND_TRADERS + uint32_t(race), 0);
    }
}

void defendTradersEnded()
{
    if (missionOnce(1, [] { return true; })) {
        qivVarDefineWith("G_CreateObjectiveNow", 1);
    }
    qivVarRemove("G_CLICK_DestroyFleet");
}

void thanksEnded()
{
    if (missionOnce(2, [] { return true; })) {
        qivVarDefineWith("G_PlayN08Now", 1);
    }
}

void councilEnded()
{
    if (missionOnce(3, [] { return true; })) {
        qivVarDefineWith("G_TradersGoNow", 1);
        qivTimerAddAndRun("PlayFinalEvent", 12);
    }
}

void hyperdriveSpeak()
{
    qivSpeechEvent(SPEECH_HYPERDRIVE, 0);
    if (missionOnce(4, [] { return true; })) {
        qivVarDefineWith("G_MissionComplete", 1);
    }
}

const MissionSpokenLine intro = {"FCIntro", missionSpeak<SPEECH_ARRIVAL>,
                                 [] { qivVarDefineWith("G_FCDoneRasping", 1); }, enterIdle};
const MissionSpokenLine defendTraders = {"FIDefendTraders", defendTradersSpeak, defendTradersEnded, enterIdle};
const MissionSpokenLine repairResearch = {"FIResearchSuperHeavy", missionSpeak<SPEECH_REPAIR_RESEARCH>, nullptr,
                                          enterIdle};
const MissionSpokenLine thanks = {"TradersThanks", missionSpeak<SPEECH_TRADERS_THANKS>, thanksEnded, enterIdle};
const MissionSpokenLine council = {"TradersCouncilComin", missionSpeak<SPEECH_COUNCIL>, councilEnded, enterIdle};
const MissionSpokenLine hyperdrive = {"FIEngageHyperdrive", hyperdriveSpeak, nullptr, enterIdle};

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
        missionSpokenLineEnter<intro>();
    } else if (missionOnce(6, [] { return qivTimerDoneRemove("G_FIDefendTraders") != 0; })) {
        missionSpokenLineEnter<defendTraders>();
    } else if (missionOnce(7, [] {
                   return isOne("G_GivePlayerSuperHeavy") && qivVarRead("G_N07IsPlaying") == 0 &&
                          qivVarRead("G_N08IsPlaying") == 0;
               })) {
        missionSpokenLineEnter<repairResearch>();
    } else if (missionOnce(8, [] { return isOne("G_TradersInPosition"); })) {
        missionSpokenLineEnter<thanks>();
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
            missionSpokenLineEnter<council>();
        } else if (missionOnce(11, [] { return qivTimerDoneRemove("PlayFinalEvent") != 0; })) {
            missionSpokenLineEnter<hyperdrive>();
        } else if (qivVarRead("G_CLICK_DestroyFleet") != 0) {
            missionSpokenLineEnter<defendTraders>();
        }
    }
}

const AitWatchFn intelWatches[] = {
    idleWatch,
    missionSpokenLineWatch<intro>,
    missionSpokenLineWatch<defendTraders>,
    missionSpokenLineWatch<repairResearch>,
    missionSpokenLineWatch<thanks>,
    missionSpokenLineWatch<council>,
    missionSpokenLineWatch<hyperdrive>,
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
