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
constexpr int32_t MUSIC_BATTLE = 15;

void enterIdle();
void sendProbe2Init();
void eradicate2Init();

void hidingPing()
{
    qivPingPoint(qivPointByName("HidingPOINT"), "HidingPOINT");
}

void carrierPing()
{
    qivPingShips(qivTeamShipsByName("Carrier"), "CarrierPING");
}

// Shared by both briefings, so the eradicate briefing also points at the hiding place while its
// ping marks the carrier.
void hidingPointer()
{
    qivTutPointVolume("HidingSpherePOINTER", "HidingVolume");
}

// The first end of the eradicate briefing starts the battle music.
void battleMusicOnce()
{
    // A condition that always holds makes this a plain first-time test: the briefing can be
    // replayed by a click, and the music is not started again then.
    if (missionOnce(1, [] { return true; })) {
        qivMusicPlay(MUSIC_BATTLE);
    }
}

// The send-probe and the eradicate briefings.
const MissionBriefingStates sendProbe = {
    .lbxIn = "FISendProbeLBXIn",
    .openSensors = "FISendProbeOpenSensors",
    .openSensorsSeconds = 4,
    .briefing = "FISendProbe",
    .briefingTimer = "FISendProbeTimer",
    .speaking = "FISendProbe2",
    .speakingInit = sendProbe2Init,
    .speakingWatch = missionBriefingPingWatch<sendProbe>,
    .pingTimer = "FISendProbePINGTimer",
    .pingSeconds = 7,
    .pingGuard = "NeverCreateSendProbePingAgain",
    .ping = hidingPing,
    .pointers = hidingPointer,
    .waitEnd = "FISendProbeWAITEND",
    .endTimer = "FISendProbeENDTimer",
    .end = "FISendProbeEND",
    .click = "G_CLICK_SendProbe",
    .enterHub = enterIdle,
};
// Here the speaking state has no watch because eradicate2Init leaves at once for a separate ping
// state; the send-probe briefing pings from its speaking state. The ping has no delay, 0 against 7
// seconds, and the end adds a step for the music.
const MissionBriefingStates eradicate = {
    .lbxIn = "FIEradicateEnemiesLBXIn",
    .openSensors = "FIEradicateEnemiesOpenSensors",
    .openSensorsSeconds = 4,
    .briefing = "FIEradicateEnemies",
    .briefingTimer = "FIEradicateEnemiesTimer",
    .speaking = "FIEradicateEnemies2",
    .speakingInit = eradicate2Init,
    .speakingWatch = nullptr,
    .pingTimer = "FIEradicateEnemiesPINGTimer",
    .pingSeconds = 0,
    .pingGuard = "NeverCreateEradicatePingAgain",
    .ping = carrierPing,
    .pointers = hidingPointer,
    .waitEnd = "FIEradicateEnemiesWAITEND",
    .endTimer = "FIEradicateEnemiesENDTimer",
    .end = "FIEradicateEnemiesEND",
    .ending = battleMusicOnce,
    .click = "G_CLICK_EradicateEnemies",
    .enterHub = enterIdle,
};

// The send-probe order, by the player's race, with the ping's wait.
void sendProbe2Init()
{
    missionScopeState();
    // A race other than 0 or 1 gets no speech, but the ping and the mark below still follow.
    const int32_t race = qivPlayerRace();
    if (race == 0) {
        qivSpeechEvent(SPEECH_SEND_PROBE_RACE1, 0);
    } else if (race == 1) {
        qivSpeechEvent(SPEECH_SEND_PROBE_RACE2, 0);
    }
    missionBriefingPingInit<sendProbe>();
    qivVarDefineWith("G_FleetIntelIntroHasPlayed", 1);
}

void eradicate2Init()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_ERADICATE, 0);
    qivVarDefineWith("G_EradicateEnemiesHasPlayed", 1);
    // Comes last because it replaces the speaking state that is being entered; the speech and the
    // mark must be done by then.
    qivEnterState("FIEradicateEnemiesPING", missionBriefingPingInit<eradicate>, missionBriefingPingWatch<eradicate>);
}

void destroyResourcerEntry()
{
    qivSpeechEvent(SPEECH_DESTROY_COLLECTORS, 0);
    // The line can play again on a click. The mark and the pings belong to the first time only,
    // whether the timer or a click brought it.
    if (missionOnce(2, [] { return true; })) {
        qivVarDefineWith("G_DestroyResourcerHasPlayed", 1);
        qivPingShips(qivTeamShipsByName("Collector"), "CollectorPING");
        if (missionTeamShips("Collector2") > 0) {
            qivPingShips(qivTeamShipsByName("Collector2"), "CollectorPING2");
        }
    }
    // The click must be taken back here: idleWatch looks for a nonzero value, so leaving it would
    // play the line again each time the hub is reached.
    qivVarRemove("G_CLICK_DestroyResourcer");
}

void defendersEntry()
{
    qivSpeechEvent(SPEECH_DEFENDERS, 0);
    qivVarDefineWith("G_TeachDefenderEventHasPlayed", 1);
    qivVarRemove("G_CLICK_ResearchDefenders");
}

// The speech depends on the race at run time, which is why this line has its own entry rather than
// missionSpeak with a fixed speech.
void completeEntry()
{
    const int32_t race = qivPlayerRace();
    if (race == 0) {
        qivSpeechEvent(SPEECH_COMPLETE_RACE1, 0);
    } else if (race == 1) {
        qivSpeechEvent(SPEECH_COMPLETE_RACE2, 0);
    }
}

// The events of one spoken line.
const MissionSpokenLine destroyResourcer = {"FIDestroyResourcer", destroyResourcerEntry, nullptr, enterIdle};
const MissionSpokenLine moveAttack = {"FITeachMoveAttack", missionSpeak<SPEECH_MOVE_WHILE_ATTACKING>, nullptr,
                                      enterIdle};
const MissionSpokenLine teachDefenders = {"FITeachDefenders", defendersEntry, nullptr, enterIdle};
// The third function opens the research the speech is about; being free of captures, the lambda
// can stand where a plain function is expected.
const MissionSpokenLine plasma = {"FIPlasmaTech", missionSpeak<SPEECH_PLASMA>,
                                  [] { qivTechAllowResearch("PlasmaWeapons"); }, enterIdle};
const MissionSpokenLine ion = {"FIIonTech", missionSpeak<SPEECH_ION>, [] { qivTechAllowResearch("IonWeapons"); },
                               enterIdle};
const MissionSpokenLine complete = {"FIObjectivesComplete", completeEntry, nullptr, enterIdle};
// The one line without a way to the hub: it leads into the send-probe briefing, whose own table
// names enterIdle.
const MissionSpokenLine arrival = {"FCIntro", missionSpeak<SPEECH_ARRIVAL>, missionBriefingBegin<sendProbe>, nullptr};

bool timerRanOut(const char* timer)
{
    // Asking removes the timer, so a timer that ran out is reported once.
    return qivTimerDoneRemove(timer) != 0;
}

// The dispatcher: the first branch that holds, one per tick.
void idleWatch()
{
    missionScopeState();
    // Order is priority. Events that fall due together are not lost: the first leaves the hub, and
    // the others keep their timer or variable until the hub runs again. The numbers 3 to 10 belong
    // to one event each and, like 1 and 2 above, must not be shared.
    if (missionOnce(3, [] { return timerRanOut("G_FCHyperspaceSuccessful"); })) {
        missionSpokenLineEnter<arrival>();
    } else if (missionOnce(4, [] { return qivObjectiveState("SendProbe") == 1; })) {
        missionBriefingBegin<eradicate>();
    } else if (missionOnce(5, [] { return timerRanOut("G_WaitToPlayFinalEvent"); })) {
        missionSpokenLineEnter<complete>();
    } else if (missionOnce(6, [] { return timerRanOut("G_WaitToPlayResourcerEvent"); })) {
        missionSpokenLineEnter<destroyResourcer>();
    } else if (missionOnce(7, [] { return timerRanOut("G_PlayTeachMoveWhileAttacking"); })) {
        missionSpokenLineEnter<moveAttack>();
    } else if (missionOnce(8, [] { return timerRanOut("G_PlayTeachDefenders"); })) {
        missionSpokenLineEnter<teachDefenders>();
    } else if (missionOnce(9, [] { return qivVarRead("G_PlayPlasmaTechEvent") == 1; })) {
        // The variable is not reset here, so the once guard alone keeps the line from repeating.
        missionSpokenLineEnter<plasma>();
    } else if (missionOnce(10, [] { return qivVarRead("G_PlayIonTechEvent") == 1; })) {
        missionSpokenLineEnter<ion>();
    } else if (qivVarRead("G_CLICK_SendProbe") != 0) {
        // The player's clicks come after the story events and carry no once guard, so a briefing
        // or line can be replayed as often as it is asked for.
        missionBriefingBegin<sendProbe>();
    } else if (qivVarRead("G_CLICK_EradicateEnemies") != 0) {
        missionBriefingBegin<eradicate>();
    } else if (qivVarRead("G_CLICK_DestroyResourcer") != 0) {
        missionSpokenLineEnter<destroyResourcer>();
    } else if (qivVarRead("G_CLICK_ResearchDefenders") != 0) {
        missionSpokenLineEnter<teachDefenders>();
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

// One instance per briefing or line. The send-probe's speaking state shares its ping watch, and
// the eradicate speaking state has none, so neither needs an entry of its own. A line added above
// needs one here.
const AitWatchFn intelWatches[] = {
    idleWatch,
    missionBriefingOpenSensorsWatch<sendProbe>,
    missionBriefingOpenSensorsWatch<eradicate>,
    missionBriefingBriefingWatch<sendProbe>,
    missionBriefingBriefingWatch<eradicate>,
    missionBriefingPingWatch<sendProbe>,
    missionBriefingPingWatch<eradicate>,
    missionBriefingWaitEndWatch<sendProbe>,
    missionBriefingWaitEndWatch<eradicate>,
    missionSpokenLineWatch<destroyResourcer>,
    missionSpokenLineWatch<moveAttack>,
    missionSpokenLineWatch<teachDefenders>,
    missionSpokenLineWatch<plasma>,
    missionSpokenLineWatch<ion>,
    missionSpokenLineWatch<complete>,
    missionSpokenLineWatch<arrival>,
};

} // namespace

// The machine itself has no watch: the polling is done by the states.
const Mission05Machine mission05IntelMachine = {"FleetIntel", intelInit, nullptr};

const AitWatchFn* mission05IntelWatches(int32_t* count)
{
    *count = int32_t(sizeof intelWatches / sizeof intelWatches[0]);
    return intelWatches;
}
