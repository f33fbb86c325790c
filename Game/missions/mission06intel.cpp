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

// Runs fleet intelligence as a state machine with FIIdle as its hub: idleWatch picks one due
// event, enters its state, and the state returns by enterIdle. Events reach it as timers and
// variables set by the mission watch and the traders' machine, and finished lines answer with
// variables and timers that move those on. The briefing is built from the shared briefing
// templates and the protect table, with its two spoken states written here. Events that fall due
// during a line are not lost, because their timers and variables are tested only in the hub.
constexpr int32_t SOUND_POINTER = 267;
constexpr uint32_t SPEECH_INTRO = 0x10000A10u;
constexpr uint32_t SPEECH_PROTECT = 0x10001211u;
constexpr uint32_t SPEECH_PROTECT_PING = 0x10001212u;
constexpr uint32_t SPEECH_NEBULA_IS_BAD = 0x10002218u; // one more for the second race

bool isOne(const char* name)
{
    return qivVarRead(name) == 1;
}

// Declared early because the lines below return to it, while idleWatch, which it enters, needs
// those lines in turn.
void enterIdle();

// The events that speak one line and go back to "FIIdle" once it has ended.
void arrivingSpeak()
{
    qivMusicPlay(16);
    qivSpeechEvent(0x100012FDu, 0);
}

void arrivingEnded()
{
    // The mission watch waits for this variable before it brings in the letterbox, so the
    // cinematic cannot cut into the arrival line.
    if (missionOnce(11, [] { return true; })) {
        qivVarDefineWith("G_PlayTraderNISLet", 1);
    }
}

// The traders' closing words differ by the player's race.
void nebulaIsBadSpeak()
{
    // Race 0 speaks 0x10002218 and race 1 speaks 0x10002219. Any other value starts no speech,
    // which keeps the sum from running on into an unrelated speech number.
    const int32_t race = qivPlayerRace();
    if (race == 0 || race == 1) {
        qivSpeechEvent(SPEECH_NEBULA_IS_BAD + uint32_t(race), 0);
    }
}

// Each entry gives the state's name, what starts the speech, what to do at its end and where to go
// next. The end step carries the story on: the hello leads to the trader screen, giveUsInfo to
// nebulaIsBad, and nebulaIsBad to the traders' departure. The two research lines leave nothing
// behind, hence their null. The intro has no return of its own, as its end step begins the
// briefing, which comes back through enterHub.
const MissionSpokenLine capShipDrive = {"FIResearchCapShipDrive", missionSpeak<0x10001213u>, nullptr, enterIdle};
const MissionSpokenLine ionCannons = {"FIResearchIonCannons", missionSpeak<0x100012FBu>, nullptr, enterIdle};
const MissionSpokenLine clearedField = {"FIClearedField", missionSpeak<0x10001215u>,
                                        [] { qivVarDefineWith("G_FISaidClearedField", 1); }, enterIdle};
const MissionSpokenLine tradersArriving = {"FITolveniArriving", arrivingSpeak, arrivingEnded, enterIdle};
const MissionSpokenLine tradersHello = {"TradersHello", missionSpeak<0x10002216u>,
                                        [] { qivTimerAddAndRun("G_BringUpTraderGUI", 1); }, enterIdle};
const MissionSpokenLine giveUsInfo = {"FCGiveUsInfo", missionSpeak<0x10000A17u>,
                                      [] { qivVarDefineWith("G_GoToTradersNebulaIsBad", 1); }, enterIdle};
const MissionSpokenLine nebulaIsBad = {"TradersNebulaIsBad", nebulaIsBadSpeak,
                                       [] { qivVarDefineWith("G_TradersAreDoneTalking", 1); }, enterIdle};
const MissionSpokenLine moduleCharged = {"FIModuleCharged", missionSpeak<0x1000121Au>,
                                         [] { qivVarDefineWith("G_ModuleIsCharged", 1); }, enterIdle};

// --- the protect-the-mothership briefing ----------------------------------

void speakInit(uint32_t event)
{
    missionScopeState();
    qivSpeechEvent(event, 0);
}

// Declared ahead because the protect table points to these two, while their bodies use templates
// that take the table as argument.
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

// Fleet command's arrival line leads into the briefing.
const MissionSpokenLine intro = {"FCIntro", missionSpeak<SPEECH_INTRO>, missionBriefingBegin<protect>, nullptr};

// Starting this line, not ending it, is what lets the mission watch add the objective, so skipping
// the speech does not lose it. A replay sets the variable again, but the objective step has a
// once-number and adds nothing twice.
void protect2Init()
{
    speakInit(SPEECH_PROTECT);
    qivVarDefineWith("G_ProtectMothershipHasPlayed", 1);
}

// Moves straight on to the ping state while the line has only just begun, so this state needs no
// watch and is entered with a null one.
void protect3Init()
{
    speakInit(SPEECH_PROTECT_PING);
    qivEnterState("FIProtectMothershipPING", missionBriefingPingInit<protect>, missionBriefingPingWatch<protect>);
}

void protect2Watch()
{
    missionScopeState();
    const int32_t event = missionBriefingIntelEvent();
    // The skip is tested first because the next branch takes every other nonzero event as the end
    // of the first line. Zero means nothing has happened yet, and the state stays.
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
    // The test removes the timer when it finds it finished, so it uses the timer up. Any condition
    // that should hold an event back has to be checked before it, as the branch for giveUsInfo
    // does.
    return missionOnce(number, [timer] { return qivTimerDoneRemove(timer) != 0; });
}

void idleWatch()
{
    missionScopeState();
    // The chain starts at most one event a run, and its order is the priority when several are
    // due: with the hello and the screen timer both finished, the hello goes first and the other
    // waits for the next return to the hub.
    if (onceTimerRanOut(1, "G_FCHyperspaceSuccessful")) {
        missionSpokenLineEnter<intro>();
    } else if (missionOnce(2, [] { return isOne("G_PlayIonTechEvent"); })) {
        missionSpokenLineEnter<ionCannons>();
    } else if (missionOnce(3, [] { return isOne("G_PlaySuperCapTechEvent"); })) {
        missionSpokenLineEnter<capShipDrive>();
    } else if (onceTimerRanOut(4, "G_PlayFIClearedField")) {
        missionSpokenLineEnter<clearedField>();
    } else if (onceTimerRanOut(5, "G_PlayTraderArrival")) {
        missionSpokenLineEnter<tradersArriving>();
    } else if (onceTimerRanOut(6, "G_TradersAreInPlace")) {
        missionSpokenLineEnter<tradersHello>();
    } else if (onceTimerRanOut(7, "G_BringUpTraderGUI")) {
        qivEnterState("TradersBringUpGUI", bringUpGuiInit, nullptr);
    } else if (missionOnce(8, [] {
                   // While the player attacks the traders the timer waits.
                   return qivVarRead("G_PlayerHasAttackedTraders") == 0 &&
                          qivTimerDoneRemove("G_PlayFCTalkToTraders") != 0;
               })) {
        missionSpokenLineEnter<giveUsInfo>();
    } else if (isOne("G_PlayerHasAttackedTraders")) {
        missionTradersWarn<enterIdle>();
    } else if (missionOnce(9, [] {
                   // The test for 0 is stricter than the branch above: an attack value of 2 would
                   // pass that branch by and still hold the closing words back.
                   return isOne("G_GoToTradersNebulaIsBad") && qivVarRead("G_PlayerHasAttackedTraders") == 0;
               })) {
        missionSpokenLineEnter<nebulaIsBad>();
    } else if (onceTimerRanOut(10, "G_TradersHaveLeftTheBuilding")) {
        // The traders' machine starts this timer as it leaves, so the module line follows their
        // departure by 15.
        missionSpokenLineEnter<moduleCharged>();
    } else if (qivVarRead("G_CLICK_ProtectMothership") != 0) {
        // Without a once-number, the player can call up the briefing again. The variable's name
        // must match the click entry of the protect table.
        missionBriefingBegin<protect>();
    }
}

void enterIdle()
{
    qivEnterState("FIIdle", nullptr, idleWatch);
}

// Holds the watch functions of the states this machine enters, as well as its own. States entered
// with a null watch, such as FIProtectMothership3 and TradersBringUpGUI, have no entry. Template
// watches must be named with the same arguments as where they are entered, since other arguments
// make a different function.
const AitWatchFn intelWatches[] = {
    mission06FleetIntelWatch,
    idleWatch,
    missionSpokenLineWatch<intro>,
    missionBriefingOpenSensorsWatch<protect>,
    missionBriefingBriefingWatch<protect>,
    protect2Watch,
    missionBriefingPingWatch<protect>,
    missionBriefingWaitEndWatch<protect>,
    missionTradersWarningWatch<enterIdle>,
    missionTradersCeaseFireWatch<enterIdle>,
    missionTradersFinalWarningWatch,
    missionSpokenLineWatch<capShipDrive>,
    missionSpokenLineWatch<ionCannons>,
    missionSpokenLineWatch<clearedField>,
    missionSpokenLineWatch<tradersArriving>,
    missionSpokenLineWatch<tradersHello>,
    missionSpokenLineWatch<giveUsInfo>,
    missionSpokenLineWatch<nebulaIsBad>,
    missionSpokenLineWatch<moduleCharged>,
};

} // namespace

// The scope is set before the first state is entered, the order the other machine and mission
// functions keep too.
void mission06FleetIntelInit()
{
    missionScopeTeam(QIV_SCOPE_MACHINE);
    enterIdle();
}

void mission06FleetIntelWatch()
{
    missionScopeTeam(QIV_SCOPE_MACHINE);
}

// The count is worked out from the array, so an added watch is counted by itself, and the array
// lasts as long as the program.
const AitWatchFn* mission06IntelWatches(int32_t* count)
{
    *count = int32_t(sizeof intelWatches / sizeof intelWatches[0]);
    return intelWatches;
}
