// Mission 5's fleet intelligence: the machine "FleetIntel", its dispatcher
// "FIIdle" that plays one event at a time, the send-probe and eradicate
// events with the sensors manager and the universe paused, and the events
// of a single spoken line.
#include "missions/mission05.h"
#include "missions/missionbriefing.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

constexpr uint32_t SPEECH_ARRIVAL = 0x10000A00u;
constexpr uint32_t SPEECH_SEND_PROBE_RACE1 = 0x10001201u;
constexpr uint32_t SPEECH_SEND_PROBE_RACE2 = 0x10001203u;
constexpr uint32_t SPEECH_ERADICATE = 0x10001205u;
constexpr uint32_t SPEECH_DESTROY_COLLECTORS = 0x10001208u;
constexpr uint32_t SPEECH_MOVE_WHILE_ATTACKING = 0x100012FAu;
constexpr uint32_t SPEECH_DEFENDERS = 0x1000120Au;
constexpr uint32_t SPEECH_PLASMA = 0x10001207u;
constexpr uint32_t SPEECH_ION = 0x10001206u;
constexpr uint32_t SPEECH_COMPLETE_RACE1 = 0x1000120Bu;
constexpr uint32_t SPEECH_COMPLETE_RACE2 = 0x1000120Cu;
constexpr int32_t SOUND_PING = 267;
constexpr int32_t MUSIC_BATTLE = 15;

void enterIdle();

// What differs between the send-probe and the eradicate events.
struct IntelEvent {
    const char* lbxIn;
    const char* openSensors;
    const char* briefing;
    const char* pingState;
    const char* waitEnd;
    const char* end;
    const char* briefingTimer;
    const char* pingTimer;
    int32_t pingSeconds;
    const char* endTimer;
    const char* click;
    void (*ping)();
};

void probePing()
{
    if (qivVarRead("NeverCreateSendProbePingAgain") == 0) {
        qivPingPoint(qivPointByName("HidingPOINT"), "HidingPOINT");
        qivVarDefineWith("NeverCreateSendProbePingAgain", 1);
    }
}

void carrierPing()
{
    if (qivVarRead("NeverCreateEradicatePingAgain") == 0) {
        qivPingShips(qivTeamShipsByName("Carrier"), "CarrierPING");
        qivVarDefineWith("NeverCreateEradicatePingAgain", 1);
    }
}

enum : int32_t { SEND_PROBE, ERADICATE };
const IntelEvent events[2] = {
    {"FISendProbeLBXIn", "FISendProbeOpenSensors", "FISendProbe", "FISendProbe2", "FISendProbeWAITEND",
     "FISendProbeEND", "FISendProbeTimer", "FISendProbePINGTimer", 7, "FISendProbeENDTimer", "G_CLICK_SendProbe",
     probePing},
    {"FIEradicateEnemiesLBXIn", "FIEradicateEnemiesOpenSensors", "FIEradicateEnemies", "FIEradicateEnemiesPING",
     "FIEradicateEnemiesWAITEND", "FIEradicateEnemiesEND", "FIEradicateEnemiesTimer", "FIEradicateEnemiesPINGTimer", 0,
     "FIEradicateEnemiesENDTimer", "G_CLICK_EradicateEnemies", carrierPing},
};

template <int32_t E>
void enterEnd();
template <int32_t E>
void enterWaitEnd();
template <int32_t E>
void pingWatch();

template <int32_t E>
void openSensorsInit()
{
    missionScopeState();
    qivTimerAddAndRun("FIOpenSensorsTimer", 4);
}

template <int32_t E>
void briefingInit()
{
    missionScopeState();
    qivTimerAddAndRun(events[E].briefingTimer, 1);
}

void sendProbe2Init();
void eradicate2Init();

template <int32_t E>
void briefingWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove(events[E].briefingTimer)) {
        if (E == SEND_PROBE) {
            qivEnterState("FISendProbe2", sendProbe2Init, pingWatch<SEND_PROBE>);
        } else {
            qivEnterState("FIEradicateEnemies2", eradicate2Init, nullptr);
        }
    }
}

template <int32_t E>
void briefingEnter()
{
    qivEnterState(events[E].briefing, briefingInit<E>, briefingWatch<E>);
}

template <int32_t E>
void openSensorsWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("FIOpenSensorsTimer")) {
        qivSensorsOpen(1);
        qivUniversePause();
        briefingEnter<E>();
    }
}

template <int32_t E>
void lbxInInit()
{
    missionScopeState();
    qivFocusTeamOnly();
    qivLetterboxIn(90);
    qivEnterState(events[E].openSensors, openSensorsInit<E>, openSensorsWatch<E>);
}

template <int32_t E>
void enterLbxIn()
{
    qivEnterState(events[E].lbxIn, lbxInInit<E>, nullptr);
}

template <int32_t E>
void pingInit()
{
    missionScopeState();
    qivTimerAddAndRun(events[E].pingTimer, events[E].pingSeconds);
}

// The speech runs: a skip pings what the event shows and closes, the end
// waits out the last seconds, the ping timer shows the place.
template <int32_t E>
void pingWatch()
{
    missionScopeState();
    const int32_t intel = missionBriefingIntelEvent();
    if (intel == 2) {
        events[E].ping();
        qivLetterboxOut(30);
        enterEnd<E>();
    } else if (intel != 0) {
        enterWaitEnd<E>();
    } else if (qivTimerDoneRemove(events[E].pingTimer)) {
        qivSoundEvent(SOUND_PING);
        events[E].ping();
        qivTutTextBoxAtSubtitles();
        qivTutPointVolume("HidingSpherePOINTER", "HidingVolume");
    }
}

// The send-probe order, by the player's race, with the ping's wait.
void sendProbe2Init()
{
    missionScopeState();
    const int32_t race = qivPlayerRace();
    if (race == 0) {
        qivSpeechEvent(SPEECH_SEND_PROBE_RACE1, 0);
    } else if (race == 1) {
        qivSpeechEvent(SPEECH_SEND_PROBE_RACE2, 0);
    }
    pingInit<SEND_PROBE>();
    qivVarDefineWith("G_FleetIntelIntroHasPlayed", 1);
}

void eradicate2Init()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_ERADICATE, 0);
    qivVarDefineWith("G_EradicateEnemiesHasPlayed", 1);
    qivEnterState(events[ERADICATE].pingState, pingInit<ERADICATE>, pingWatch<ERADICATE>);
}

template <int32_t E>
void waitEndInit()
{
    missionScopeState();
    qivTimerAddAndRun(events[E].endTimer, 3);
}

template <int32_t E>
void waitEndWatch()
{
    missionScopeState();
    if (missionBriefingIntelEvent() == 2 || qivTimerDoneRemove(events[E].endTimer)) {
        qivLetterboxOut(30);
        enterEnd<E>();
    }
}

template <int32_t E>
void enterWaitEnd()
{
    qivEnterState(events[E].waitEnd, waitEndInit<E>, waitEndWatch<E>);
}

template <int32_t E>
void endInit()
{
    missionScopeState();
    if (E == ERADICATE && missionOnce(1, [] { return true; })) {
        qivMusicPlay(MUSIC_BATTLE);
    }
    qivTutRemoveAllPointers();
    qivUniverseResume();
    qivFocusAllTeams();
    qivSensorsClose();
    qivVarRemove(events[E].click);
    enterIdle();
}

template <int32_t E>
void enterEnd()
{
    qivEnterState(events[E].end, endInit<E>, nullptr);
}

// The events of one spoken line: the line, then on its end a last action.
struct SpokenEvent {
    const char* state;
    void (*entry)();
    void (*ended)();
};

void destroyResourcerEntry()
{
    qivSpeechEvent(SPEECH_DESTROY_COLLECTORS, 0);
    if (missionOnce(2, [] { return true; })) {
        qivVarDefineWith("G_DestroyResourcerHasPlayed", 1);
        qivPingShips(qivTeamShipsByName("Collector"), "CollectorPING");
        if (mission05TeamShips("Collector2") > 0) {
            qivPingShips(qivTeamShipsByName("Collector2"), "CollectorPING2");
        }
    }
    qivVarRemove("G_CLICK_DestroyResourcer");
}

void defendersEntry()
{
    qivSpeechEvent(SPEECH_DEFENDERS, 0);
    qivVarDefineWith("G_TeachDefenderEventHasPlayed", 1);
    qivVarRemove("G_CLICK_ResearchDefenders");
}

void completeEntry()
{
    const int32_t race = qivPlayerRace();
    if (race == 0) {
        qivSpeechEvent(SPEECH_COMPLETE_RACE1, 0);
    } else if (race == 1) {
        qivSpeechEvent(SPEECH_COMPLETE_RACE2, 0);
    }
}

enum : int32_t { DESTROY_RESOURCER, MOVE_ATTACK, TEACH_DEFENDERS, PLASMA, ION, COMPLETE, ARRIVAL };
const SpokenEvent spoken[] = {
    {"FIDestroyResourcer", destroyResourcerEntry, nullptr},
    {"FITeachMoveAttack", [] { qivSpeechEvent(SPEECH_MOVE_WHILE_ATTACKING, 0); }, nullptr},
    {"FITeachDefenders", defendersEntry, nullptr},
    {"FIPlasmaTech", [] { qivSpeechEvent(SPEECH_PLASMA, 0); }, [] { qivTechAllowResearch("PlasmaWeapons"); }},
    {"FIIonTech", [] { qivSpeechEvent(SPEECH_ION, 0); }, [] { qivTechAllowResearch("IonWeapons"); }},
    {"FIObjectivesComplete", completeEntry, nullptr},
    {"FCIntro", [] { qivSpeechEvent(SPEECH_ARRIVAL, 0); }, [] { enterLbxIn<SEND_PROBE>(); }},
};

template <int32_t S>
void spokenInit()
{
    missionScopeState();
    spoken[S].entry();
}

template <int32_t S>
void spokenWatch()
{
    missionScopeState();
    if (qivIntelEventEnded() != 0) {
        if (spoken[S].ended != nullptr) {
            spoken[S].ended();
        }
        if (S != ARRIVAL) {
            enterIdle();
        }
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
    if (missionOnce(3, [] { return timerRanOut("G_FCHyperspaceSuccessful"); })) {
        enterSpoken<ARRIVAL>();
    } else if (missionOnce(4, [] { return qivObjectiveState("SendProbe") == 1; })) {
        enterLbxIn<ERADICATE>();
    } else if (missionOnce(5, [] { return timerRanOut("G_WaitToPlayFinalEvent"); })) {
        enterSpoken<COMPLETE>();
    } else if (missionOnce(6, [] { return timerRanOut("G_WaitToPlayResourcerEvent"); })) {
        enterSpoken<DESTROY_RESOURCER>();
    } else if (missionOnce(7, [] { return timerRanOut("G_PlayTeachMoveWhileAttacking"); })) {
        enterSpoken<MOVE_ATTACK>();
    } else if (missionOnce(8, [] { return timerRanOut("G_PlayTeachDefenders"); })) {
        enterSpoken<TEACH_DEFENDERS>();
    } else if (missionOnce(9, [] { return qivVarRead("G_PlayPlasmaTechEvent") == 1; })) {
        enterSpoken<PLASMA>();
    } else if (missionOnce(10, [] { return qivVarRead("G_PlayIonTechEvent") == 1; })) {
        enterSpoken<ION>();
    } else if (qivVarRead("G_CLICK_SendProbe") != 0) {
        enterLbxIn<SEND_PROBE>();
    } else if (qivVarRead("G_CLICK_EradicateEnemies") != 0) {
        enterLbxIn<ERADICATE>();
    } else if (qivVarRead("G_CLICK_DestroyResourcer") != 0) {
        enterSpoken<DESTROY_RESOURCER>();
    } else if (qivVarRead("G_CLICK_ResearchDefenders") != 0) {
        enterSpoken<TEACH_DEFENDERS>();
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

const AitWatchFn intelWatches[] = {
    idleWatch,
    openSensorsWatch<SEND_PROBE>,
    openSensorsWatch<ERADICATE>,
    briefingWatch<SEND_PROBE>,
    briefingWatch<ERADICATE>,
    pingWatch<SEND_PROBE>,
    pingWatch<ERADICATE>,
    waitEndWatch<SEND_PROBE>,
    waitEndWatch<ERADICATE>,
    spokenWatch<DESTROY_RESOURCER>,
    spokenWatch<MOVE_ATTACK>,
    spokenWatch<TEACH_DEFENDERS>,
    spokenWatch<PLASMA>,
    spokenWatch<ION>,
    spokenWatch<COMPLETE>,
    spokenWatch<ARRIVAL>,
};

} // namespace

const Mission05Machine mission05IntelMachine = {"FleetIntel", intelInit, nullptr};

const AitWatchFn* mission05IntelWatches(int32_t* count)
{
    *count = int32_t(sizeof intelWatches / sizeof intelWatches[0]);
    return intelWatches;
}
