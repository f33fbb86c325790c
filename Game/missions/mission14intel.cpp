// Mission 14's fleet intelligence: the machine "FleetIntel", its dispatcher
// "FIIdle" that plays one event at a time, the mining-base and gates events
// with the sensors manager and the universe paused, and the events of a
// single spoken line; and the two teams of the base's cinematic.
#include "missions/mission14.h"
#include "missions/missionbriefing.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

constexpr uint32_t SPEECH_ARRIVAL = 0x10000AB1u;
constexpr uint32_t SPEECH_MINING_BASE = 0x100012B2u;
constexpr uint32_t SPEECH_SENSORS_ARRAY = 0x100012B4u;
constexpr uint32_t SPEECH_GATES = 0x100012B5u;
constexpr uint32_t SPEECH_HYPERDRIVE = 0x100012B6u;
constexpr int32_t SOUND_PING = 267;

void enterIdle();

void baseMakePing()
{
    qivPingShips(qivTeamShipsByName("MiningBase"), "MiningBasePING");
}

void gatesMakePing()
{
    qivPingPoint(qivPointByName("GATE1"), "GATE1PING");
    qivPingPoint(qivPointByName("GATE2"), "GATE2PING");
    qivPingPoint(qivPointByName("GATE3"), "GATE3PING");
}

void basePointers()
{
    qivTutPointVolume("MiningBasePOINTER", "MiningBaseSphere");
}

void gatesPointers()
{
    qivTutPointVolume("GATE1POINTER", "GATE1Sphere");
    qivTutPointVolume("GATE2POINTER", "GATE2Sphere");
    qivTutPointVolume("GATE3POINTER", "GATE3Sphere");
}

// What differs between the mining-base and the gates events.
struct IntelChain {
    const char* lbxIn;
    const char* openSensors;
    const char* briefing;
    const char* pingState;
    const char* waitEnd;
    const char* end;
    const char* briefingTimer;
    const char* pingTimer;
    const char* endTimer;
    uint32_t speech;
    const char* played;
    const char* click;
    const char* pingGuard;
    void (*ping)();
    void (*pointers)();
};

enum : int32_t { MINING_BASE, GATES };
const IntelChain chains[2] = {
    {"FIDestroyGennyLBXIn", "FIDestroyGennyOpenSensors", "FIDestroyGenny", "FIDestroyGennyPING",
     "FIDestroyGennyWAITEND", "FIDestroyGennyEND", "FIDestroyGennyTimer", "FIDestroyGennyPINGTimer",
     "FIDestroyGennyENDTimer", SPEECH_MINING_BASE, "G_FleetIntelIntroHasPlayed", "G_CLICK_DestroyGenny",
     "NeverCreateGennyPingAgain", baseMakePing, basePointers},
    {"FIDestroyGatesLBXIn", "FIDestroyGatesOpenSensors", "FIDestroyGates", "FIDestroyGatesPING",
     "FIDestroyGatesWAITEND", "FIDestroyGatesEND", "FIDestroyGatesTimer", "FIDestroyGatesPINGTimer",
     "FIDestroyGatesENDTimer", SPEECH_GATES, "G_FIDestroyGatesHasPlayed", "G_CLICK_DestroyGates",
     "NeverCreateGatesPingAgain", gatesMakePing, gatesPointers},
};

// The event's ping, made once for good.
template <int32_t C>
void makePing()
{
    if (qivVarRead(chains[C].pingGuard) == 0) {
        chains[C].ping();
        qivVarDefineWith(chains[C].pingGuard, 1);
    }
}

template <int32_t C>
void endInit()
{
    missionScopeState();
    qivTutRemoveAllPointers();
    qivUniverseResume();
    qivFocusAllTeams();
    qivSensorsClose();
    qivVarRemove(chains[C].click);
    enterIdle();
}

template <int32_t C>
void enterEnd()
{
    qivLetterboxOut(30);
    qivEnterState(chains[C].end, endInit<C>, nullptr);
}

template <int32_t C>
void waitEndInit()
{
    missionScopeState();
    qivTimerAddAndRun(chains[C].endTimer, 3);
}

template <int32_t C>
void waitEndWatch()
{
    missionScopeState();
    if (missionBriefingIntelEvent() == 2 || qivTimerDoneRemove(chains[C].endTimer)) {
        enterEnd<C>();
    }
}

// The speech runs: a skip pings and closes, the end waits out the last
// seconds, the ping timer shows the place.
template <int32_t C>
void pingWatch()
{
    missionScopeState();
    const int32_t intel = missionBriefingIntelEvent();
    if (intel == 2) {
        makePing<C>();
        enterEnd<C>();
    } else if (intel != 0) {
        qivEnterState(chains[C].waitEnd, waitEndInit<C>, waitEndWatch<C>);
    } else if (qivTimerDoneRemove(chains[C].pingTimer)) {
        qivSoundEvent(SOUND_PING);
        makePing<C>();
        qivTutTextBoxAtSubtitles();
        chains[C].pointers();
    }
}

template <int32_t C>
void pingInit()
{
    missionScopeState();
    qivSpeechEvent(chains[C].speech, 0);
    if (C == MINING_BASE) {
        qivTimerAddAndRun(chains[C].pingTimer, 2);
        qivVarDefineWith(chains[C].played, 1);
    } else {
        qivVarDefineWith(chains[C].played, 1);
        qivTimerAddAndRun(chains[C].pingTimer, 2);
    }
}

template <int32_t C>
void briefingInit()
{
    missionScopeState();
    qivTimerAddAndRun(chains[C].briefingTimer, 1);
}

template <int32_t C>
void briefingWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove(chains[C].briefingTimer)) {
        qivEnterState(chains[C].pingState, pingInit<C>, pingWatch<C>);
    }
}

template <int32_t C>
void openSensorsInit()
{
    missionScopeState();
    qivTimerAddAndRun("FIOpenSensorsTimer", 5);
}

template <int32_t C>
void openSensorsWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("FIOpenSensorsTimer")) {
        qivSensorsOpen(1);
        qivUniversePause();
        qivEnterState(chains[C].briefing, briefingInit<C>, briefingWatch<C>);
    }
}

template <int32_t C>
void lbxInInit()
{
    missionScopeState();
    qivFocusTeamOnly();
    qivLetterboxIn(90);
    qivEnterState(chains[C].openSensors, openSensorsInit<C>, openSensorsWatch<C>);
}

template <int32_t C>
void enterLbxIn()
{
    qivEnterState(chains[C].lbxIn, lbxInInit<C>, nullptr);
}

// The events of one spoken line: the line, then on its end what follows.
struct SpokenEvent {
    const char* state;
    uint32_t speech;
    void (*ended)();
};

enum : int32_t { ARRIVAL, SENSORS_ARRAY, HYPERDRIVE };
const SpokenEvent spoken[] = {
    {"FCIntro", SPEECH_ARRIVAL, [] { enterLbxIn<MINING_BASE>(); }},
    {"FISensorTech", SPEECH_SENSORS_ARRAY,
     [] {
         qivVarDefineWith("G_SensorTechEventHasPlayed", 1);
         enterIdle();
     }},
    {"FIHyperdriveOnline", SPEECH_HYPERDRIVE,
     [] {
         qivVarDefineWith("G_TakeUsHomeEventHasPlayed", 1);
         enterIdle();
     }},
};

template <int32_t S>
void spokenInit()
{
    missionScopeState();
    qivSpeechEvent(spoken[S].speech, 0);
}

template <int32_t S>
void spokenWatch()
{
    missionScopeState();
    if (qivIntelEventEnded() != 0) {
        spoken[S].ended();
    }
}

template <int32_t S>
void enterSpoken()
{
    qivEnterState(spoken[S].state, spokenInit<S>, spokenWatch<S>);
}

bool timerRanOut(const char* timer)
{
    return qivTimerDoneRemove(timer) != 0;
}

// The dispatcher: the first branch that holds, one per tick.
void idleWatch()
{
    missionScopeState();
    if (missionOnce(1, [] { return timerRanOut("G_FCHyperspaceSuccessful"); })) {
        enterSpoken<ARRIVAL>();
    } else if (missionOnce(2, [] {
                   return qivVarRead("G_NISPlayingNow") == 0 && timerRanOut("G_PlaySensorArrayTechEvent");
               })) {
        enterSpoken<SENSORS_ARRAY>();
    } else if (missionOnce(3, [] { return timerRanOut("G_PlayHyperspaceGateEvent"); })) {
        enterLbxIn<GATES>();
    } else if (missionOnce(4, [] { return timerRanOut("G_AllObjectivesComplete"); })) {
        enterSpoken<HYPERDRIVE>();
    } else if (qivVarRead("G_CLICK_DestroyGenny") != 0) {
        enterLbxIn<MINING_BASE>();
    } else if (qivVarRead("G_CLICK_DestroyGates") != 0) {
        enterLbxIn<GATES>();
    }
}

void enterIdle()
{
    qivEnterState("FIIdle", nullptr, idleWatch);
}

void intelInit()
{
    missionScopeMachine();
    enterIdle();
}

// The centre of the cinematic waits in a state that does nothing.
void dummyControllerInit()
{
    missionScopeMachine();
    qivEnterState("Null", nullptr, nullptr);
}

void hiddenDummyInit()
{
    missionScopeMachine();
    qivShipsHide(qivTeamShipsByName("HiddenDummy"));
}

const AitWatchFn intelWatches[] = {
    idleWatch,
    openSensorsWatch<MINING_BASE>,
    openSensorsWatch<GATES>,
    briefingWatch<MINING_BASE>,
    briefingWatch<GATES>,
    pingWatch<MINING_BASE>,
    pingWatch<GATES>,
    waitEndWatch<MINING_BASE>,
    waitEndWatch<GATES>,
    spokenWatch<ARRIVAL>,
    spokenWatch<SENSORS_ARRAY>,
    spokenWatch<HYPERDRIVE>,
};

} // namespace

const Mission14Machine mission14IntelMachine = {"FleetIntel", intelInit, nullptr};
const Mission14Machine mission14DummyControllerMachine = {"DummyController", dummyControllerInit, nullptr};
const Mission14Machine mission14HiddenDummyMachine = {"HiddenDummy", hiddenDummyInit, nullptr};

const AitWatchFn* mission14IntelWatches(int32_t* count)
{
    *count = int32_t(sizeof intelWatches / sizeof intelWatches[0]);
    return intelWatches;
}
