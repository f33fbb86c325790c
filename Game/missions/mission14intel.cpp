// Mission 14's fleet intelligence: the machine "FleetIntel", its dispatcher
// "FIIdle" that plays one event at a time, the mining-base and gates events
// with the sensors manager and the universe paused, and the events of a
// single spoken line; and the two teams of the base's cinematic.
#include "missions/mission14.h"
#include "missions/missionbriefing.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

// Three of these are template arguments of missionSpeak, so they must remain compile-time
// constants.
constexpr uint32_t SPEECH_ARRIVAL = 0x10000AB1u;
constexpr uint32_t SPEECH_MINING_BASE = 0x100012B2u;
constexpr uint32_t SPEECH_SENSORS_ARRAY = 0x100012B4u;
constexpr uint32_t SPEECH_GATES = 0x100012B5u;
constexpr uint32_t SPEECH_HYPERDRIVE = 0x100012B6u;

// Declared early because the briefing tables and spoken lines below take its address as their way
// back to the dispatcher.
void enterIdle();

// The ping is set on the team's ships, whereas the gates' pings sit on named points.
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

// Each pointer is tied to its own volume; the three pairs match the three points pinged by
// gatesMakePing.
void gatesPointers()
{
    qivTutPointVolume("GATE1POINTER", "GATE1Sphere");
    qivTutPointVolume("GATE2POINTER", "GATE2Sphere");
    qivTutPointVolume("GATE3POINTER", "GATE3Sphere");
}

// The tables need the addresses of these inits, and the inits read their timer's name and length
// from the tables, so one side has to be declared ahead.
void miningBasePingInit();
void gatesPingInit();

// The mining-base and the gates briefings.
const MissionBriefingStates miningBase = {
    .lbxIn = "FIDestroyGennyLBXIn",
    .openSensors = "FIDestroyGennyOpenSensors",
    .openSensorsSeconds = 5,
    .briefing = "FIDestroyGenny",
    .briefingTimer = "FIDestroyGennyTimer",
    .speaking = "FIDestroyGennyPING",
    .speakingInit = miningBasePingInit,
    .speakingWatch = missionBriefingPingWatch<miningBase>,
    .pingTimer = "FIDestroyGennyPINGTimer",
    .pingSeconds = 2,
    .pingGuard = "NeverCreateGennyPingAgain",
    .ping = baseMakePing,
    .pointers = basePointers,
    .waitEnd = "FIDestroyGennyWAITEND",
    .endTimer = "FIDestroyGennyENDTimer",
    .end = "FIDestroyGennyEND",
    .click = "G_CLICK_DestroyGenny",
    .enterHub = enterIdle,
};
// The table is itself the template argument of its ping watch, which works because it has static
// storage. A table made from a copy must name itself there, or its speaking state would be watched
// with the other briefing's timers and states. The state, timer and variable names also differ
// from those of miningBase, so the two briefings do not touch each other's progress.
const MissionBriefingStates gates = {
    .lbxIn = "FIDestroyGatesLBXIn",
    .openSensors = "FIDestroyGatesOpenSensors",
    .openSensorsSeconds = 5,
    .briefing = "FIDestroyGates",
    .briefingTimer = "FIDestroyGatesTimer",
    .speaking = "FIDestroyGatesPING",
    .speakingInit = gatesPingInit,
    .speakingWatch = missionBriefingPingWatch<gates>,
    .pingTimer = "FIDestroyGatesPINGTimer",
    .pingSeconds = 2,
    .pingGuard = "NeverCreateGatesPingAgain",
    .ping = gatesMakePing,
    .pointers = gatesPointers,
    .waitEnd = "FIDestroyGatesWAITEND",
    .endTimer = "FIDestroyGatesENDTimer",
    .end = "FIDestroyGatesEND",
    .click = "G_CLICK_DestroyGates",
    .enterHub = enterIdle,
};

// The briefing's line, the ping's wait and the note that it has played.
void miningBasePingInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_MINING_BASE, 0);
    // Name and length come from the table, so the ping watch, which is given the same table, can
    // find the timer started here.
    qivTimerAddAndRun(miningBase.pingTimer, miningBase.pingSeconds);
    qivVarDefineWith("G_FleetIntelIntroHasPlayed", 1);
}

void gatesPingInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_GATES, 0);
    // Each briefing has its own variable to say that it has played; this one must not be mixed up
    // with "G_FleetIntelIntroHasPlayed".
    qivVarDefineWith("G_FIDestroyGatesHasPlayed", 1);
    qivTimerAddAndRun(gates.pingTimer, gates.pingSeconds);
}

// The events of one spoken line.
const MissionSpokenLine arrival = {"FCIntro", missionSpeak<SPEECH_ARRIVAL>, missionBriefingBegin<miningBase>, nullptr};
// This line and the next note in a variable that they have played and return to the dispatcher.
// The arrival line puts the start of the mining-base briefing in the place of the note and leaves
// the last field null.
const MissionSpokenLine sensorsArray = {"FISensorTech", missionSpeak<SPEECH_SENSORS_ARRAY>,
                                        [] { qivVarDefineWith("G_SensorTechEventHasPlayed", 1); }, enterIdle};
const MissionSpokenLine hyperdrive = {"FIHyperdriveOnline", missionSpeak<SPEECH_HYPERDRIVE>,
                                      [] { qivVarDefineWith("G_TakeUsHomeEventHasPlayed", 1); }, enterIdle};

// Asking uses the timer up: once it has run out it is removed, so a second question about the same
// timer is not answered with true again. Ask only where the answer is acted on.
bool timerRanOut(const char* timer)
{
    return qivTimerDoneRemove(timer) != 0;
}

// The dispatcher: the first branch that holds, one per tick.
void idleWatch()
{
    // The else-if chain leaves later timers untouched. If the sensors-array and the gates timers
    // have both run out on one tick, the sensors line plays, and the gates timer is still there to
    // be found when "FIIdle" is entered again. The numbers 1 to 4 tell the missionOnce calls
    // apart, so a new branch needs a number of its own.
    missionScopeState();
    if (missionOnce(1, [] { return timerRanOut("G_FCHyperspaceSuccessful"); })) {
        missionSpokenLineEnter<arrival>();
    } else if (missionOnce(
                   2, [] { return qivVarRead("G_NISPlayingNow") == 0 && timerRanOut("G_PlaySensorArrayTechEvent"); })) {
        // "G_NISPlayingNow" is read before the timer. While it is not 0 the timer is not asked and
        // so not removed, and the event is held back instead of lost.
        missionSpokenLineEnter<sensorsArray>();
    } else if (missionOnce(3, [] { return timerRanOut("G_PlayHyperspaceGateEvent"); })) {
        missionBriefingBegin<gates>();
    } else if (missionOnce(4, [] { return timerRanOut("G_AllObjectivesComplete"); })) {
        // This timer is tested last of the four, so the earlier events go first when several are
        // due.
        missionSpokenLineEnter<hyperdrive>();
    } else if (qivVarRead("G_CLICK_DestroyGenny") != 0) {
        // The clicks are not wrapped in missionOnce, so a briefing can be played again. They come
        // after the timed events, which therefore win on a shared tick.
        missionBriefingBegin<miningBase>();
    } else if (qivVarRead("G_CLICK_DestroyGates") != 0) {
        missionBriefingBegin<gates>();
    }
}

// There is no init: entering does nothing by itself, and the choice is left to idleWatch. That
// lets every event come back here without starting another one in the same call.
void enterIdle()
{
    qivEnterState("FIIdle", nullptr, idleWatch);
}

// The dispatcher is the machine's first state; nothing plays until one of its timers or clicks
// shows up.
void intelInit()
{
    missionScopeMachine();
    enterIdle();
}

// The centre of the cinematic waits in a state that does nothing.
void dummyControllerInit()
{
    missionScopeMachine();
    // With neither init nor watch, nothing in this state can move the team on.
    qivEnterState("Null", nullptr, nullptr);
}

// Hiding the ships is all this machine does; it enters no state afterwards.
void hiddenDummyInit()
{
    missionScopeMachine();
    qivShipsHide(qivTeamShipsByName("HiddenDummy"));
}

// Watches made from templates are separate functions for each table, so both briefings list their
// four and each spoken line lists its one. A further briefing or line needs its own entries here.
const AitWatchFn intelWatches[] = {
    idleWatch,
    missionBriefingOpenSensorsWatch<miningBase>,
    missionBriefingOpenSensorsWatch<gates>,
    missionBriefingBriefingWatch<miningBase>,
    missionBriefingBriefingWatch<gates>,
    missionBriefingPingWatch<miningBase>,
    missionBriefingPingWatch<gates>,
    missionBriefingWaitEndWatch<miningBase>,
    missionBriefingWaitEndWatch<gates>,
    missionSpokenLineWatch<arrival>,
    missionSpokenLineWatch<sensorsArray>,
    missionSpokenLineWatch<hyperdrive>,
};

} // namespace

// The machine's name is also the team's in the hidden dummy's case, where hiddenDummyInit looks
// its ships up under "HiddenDummy".
const Mission14Machine mission14IntelMachine = {"FleetIntel", intelInit, nullptr};
const Mission14Machine mission14DummyControllerMachine = {"DummyController", dummyControllerInit, nullptr};
const Mission14Machine mission14HiddenDummyMachine = {"HiddenDummy", hiddenDummyInit, nullptr};

// The caller gets the length through the pointer, which must not be null, and the array itself
// without a copy.
const AitWatchFn* mission14IntelWatches(int32_t* count)
{
    *count = int32_t(sizeof intelWatches / sizeof intelWatches[0]);
    return intelWatches;
}
