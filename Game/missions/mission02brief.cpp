// Mission 2's letterboxed briefings of "FleetIntel": the probe, salvage and
// defend sequences (letterbox, only this team running, the sensors manager
// open over a universe held still, the lines, the ping and the pointer, then
// everything closed again and back to "FIIdle"), their replays from the
// objective clicks, and the derelict scene that opens the third act.  The
// probe briefing gives up as soon as the cinematic is set off.
#include "missions/mission02.h"
#include "missions/missionbriefing.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

constexpr int32_t SOUND_CAMERA = 262;

// The values index briefings and are the template argument B of each state function, so they
// follow the order of the rows.
enum : int32_t { PROBE, SALVAGE, DEFEND, BRIEFINGS };

// The state names follow the course of a first run: letterboxIn, openSensors, timed, pointer,
// waitEnd, end. A replay enters at letterboxIn2 and joins the others at timed. The probe briefing
// has one more state, "FISendProbePING", between pointer and waitEnd.
struct Briefing {
    const char* letterboxIn;
    const char* openSensors;
    const char* timed;   // the state of the 1-s wait
    const char* pointer; // the state that speaks and shows the pointer
    const char* waitEnd;
    const char* end;
    const char* letterboxIn2;
    // The variable of the objective click; endInit removes it.
    const char* click;
    const char* timedTimer;
    const char* pointerTimer;
    const char* endTimer;
    uint32_t speech;
    // Seconds from the start of the line to the pointer, not the time the pointer stays.
    int32_t pointerSeconds;
    int32_t endSeconds;
};

const Briefing briefings[BRIEFINGS] = {
    {"FISendProbeLBXIn", "FISendProbeOpenSensors", "FISendProbe", "FISendProbe2", "FISendProbeWAITEND",
     "FISendProbeEND", "FISendProbeLBXIn2", "G_CLICK_SendProbe", "FISendProbeTimer", "FISendProbePINGTimer",
     "FISendProbeENDTimer", 0x10001194u, 3, 3},
    {"FISalvageWreckLBXIn", "FISalvageWreckOpenSensors", "FISalvageWreck", "FISalvageWreck2",
     "FISalvageWreckWAITEND", "FISalvageWreckEND", "FISalvageWreckLBXIn2", "G_CLICK_SalvageVessel",
     "FISalvageWreckTimer", "FISalvageWreckPINGTimer", "FISalvageWreckENDTimer", 0x10001196u, 3, 2},
    {"FIDefendMothershipLBXIn", "FIDefendMothershipOpenSensors", "FIDefendMothership", "FIDefendMothershipPING",
     "FIDefendMothershipWAITEND", "FIDefendMothershipEND", "FIDefendMothershipLBXIn2", "G_CLICK_DefendMothership",
     "FIDefendMothershipTimer", "FIDefendMothershipPINGTimer", "FIDefendMothershipENDTimer", 0x100011A0u, 1, 3},
};

constexpr uint32_t SPEECH_PROBE_PING = 0x10001195u;
constexpr uint32_t SPEECH_ALL_SHIPS_RECORDING = 0x1020019Fu;

// The derelict's position, pinged at most once per briefing's guard.
void pointPingOnce(const char* guard)
{
    // A variable that was not yet defined has to read as 0 here. The probe and salvage briefings
    // ping the same point under the same name but with a guard each, so one does not stop the
    // other.
    if (qivVarRead(guard) == 0) {
        qivPingPoint(qivPointByName("ServiceVesselPING"), "ServiceVesselPING");
        qivVarDefineWith(guard, 1);
    }
}

// The defend briefing pings the first two third-act teams, once.
void defendPingsOnce()
{
    // One guard covers both pings, so they are made together or not at all.
    if (qivVarRead("NeverCreateDefendPingAgain") == 0) {
        qivPingShips(qivTeamShipsByName("ACT3Fighters"), "ACT3FightersPING");
        qivPingShips(qivTeamShipsByName("ACT3Corvettes1"), "ACT3Corvettes1PING");
        qivVarDefineWith("NeverCreateDefendPingAgain", 1);
    }
}

// The ping is to stay for the player even when a briefing is cut short, so this is called on a
// skip and when the probe briefing gives up, not only when the pointer appears. The guards make
// the repeated calls harmless.
template <int32_t B>
void briefingPings()
{
    if constexpr (B == PROBE) {
        pointPingOnce("NeverCreateSendProbePingAgain");
    } else if constexpr (B == SALVAGE) {
        pointPingOnce("NeverCreateSalvageWreckPingAgain");
    } else {
        defendPingsOnce();
    }
}

void removeAllPointers(int32_t times)
{
    for (int32_t i = 0; i < times; ++i) {
        qivTutRemoveAllPointers();
    }
}

template <int32_t B>
void openSensorsWatch();
template <int32_t B>
void timedInit();
template <int32_t B>
void timedWatch();
template <int32_t B>
void pointerInit();
template <int32_t B>
void pointerWatch();
template <int32_t B>
void waitEndInit();
template <int32_t B>
void waitEndWatch();
template <int32_t B>
void endInit();
void probePingInit();
void probePingWatch();

// The end state needs no watch, because endInit goes on to the idle state by itself.
template <int32_t B>
void enterEnd()
{
    qivEnterState(briefings[B].end, endInit<B>, nullptr);
}

template <int32_t B>
void enterWaitEnd()
{
    qivEnterState(briefings[B].waitEnd, waitEndInit<B>, waitEndWatch<B>);
}

// The way out for a briefing whose letterbox is already in. One that has not opened it yet goes
// through enterEnd instead.
template <int32_t B>
void closeInto()
{
    qivLetterboxOut(30);
    enterEnd<B>();
}

// The probe briefing gives up while the cinematic is set off or plays:
// true when it did.
bool probeAborted()
{
    if (qivVarRead("G_NISISPlaying") != 1) {
        return false;
    }
    // The ping comes first, since the end state leads straight back to idle and nothing would make
    // it later.
    briefingPings<PROBE>();
    closeInto<PROBE>();
    return true;
}

template <int32_t B>
void letterboxInInit()
{
    missionScopeState();
    // Only the probe briefing asks this. It ends through enterEnd and not closeInto, as no
    // letterbox is in yet.
    if constexpr (B == PROBE) {
        if (qivVarRead("G_NISISPlaying") == 1) {
            briefingPings<PROBE>();
            enterEnd<PROBE>();
            return;
        }
    }
    qivFocusTeamOnly();
    qivLetterboxIn(90);
    // The next state is entered from within this init, so the letterbox state lasts no step of its
    // own and enterFirstRun gives it no watch.
    qivEnterState(briefings[B].openSensors, missionTimerInit<MISSION_BRIEFING_SENSORS_TIMER, 4>, openSensorsWatch<B>);
}

template <int32_t B>
void enterTimed()
{
    qivEnterState(briefings[B].timed, timedInit<B>, timedWatch<B>);
}

template <int32_t B>
void openSensorsWatch()
{
    missionScopeState();
    // Here and in the watches below, the probe's abort is tried only in a step that has not
    // already moved on, so that no step enters two states.
    if (missionBriefingSensorsDue()) {
        enterTimed<B>();
    } else if constexpr (B == PROBE) {
        probeAborted();
    }
}

template <int32_t B>
void timedInit()
{
    missionScopeState();
    qivTimerAddAndRun(briefings[B].timedTimer, 1);
}

template <int32_t B>
void timedWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove(briefings[B].timedTimer)) {
        // Replays pass through this state too, and missionOnce keeps the music to the first defend
        // briefing that gets here.
        if constexpr (B == DEFEND) {
            if (missionOnce(8, [] { return true; })) {
                qivMusicPlay(12);
            }
        }
        qivEnterState(briefings[B].pointer, pointerInit<B>, pointerWatch<B>);
    } else if constexpr (B == PROBE) {
        probeAborted();
    }
}

template <int32_t B>
void pointerInit()
{
    missionScopeState();
    qivSpeechEvent(briefings[B].speech, 0);
    // The timer starts together with the line, so the pointer appears while the line may still be
    // spoken: after 3 seconds for the probe and the wreck, after 1 for the defence.
    qivTimerAddAndRun(briefings[B].pointerTimer, briefings[B].pointerSeconds);
    // The story variables are set once, when the first line begins and not when the briefing ends,
    // so a skip later on does not hold them back.
    if constexpr (B == PROBE) {
        if (missionOnce(1, [] { return true; })) {
            qivVarDefineWith("G_FleetIntelIntroHasPlayed", 1);
        }
    } else if constexpr (B == SALVAGE) {
        if (missionOnce(4, [] { return true; })) {
            qivVarDefineWith("G_FIReactionToN02HasPlayed", 1);
        }
    }
}

// The ping timer shows the pointer at the derelict's volume, or at the first
// two third-act teams.
template <int32_t B>
void pointerShow()
{
    qivSoundEvent(MISSION_BRIEFING_PING_SOUND);
    // The ping keeps to its guard, but the pointer does not: it is shown each time, also when the
    // ping was made before.
    briefingPings<B>();
    if constexpr (B == DEFEND) {
        removeAllPointers(3);
        qivTutTextBoxAtSubtitles();
        qivTutPointShips("ACT3FightersPOINTER", qivTeamShipsByName("ACT3Fighters"));
        qivTutPointShips("ACT3Corvettes1POINTER", qivTeamShipsByName("ACT3Corvettes1"));
    } else {
        qivTutTextBoxAtSubtitles();
        qivTutPointVolume("ServiceVesselPOINTER", "SCVolume");
    }
}

template <int32_t B>
void pointerWatch()
{
    missionScopeState();
    const int32_t event = missionBriefingIntelEvent();
    // The player may skip before the pointer timer is done, so the ping is made here before
    // closing.
    if (event == MISSION_BRIEFING_SKIPPED) {
        briefingPings<B>();
        closeInto<B>();
    } else if (event != 0) {
        // The probe has a second line to speak before the closing wait; the other two go to the
        // wait at once.
        if constexpr (B == PROBE) {
            qivEnterState("FISendProbePING", probePingInit, probePingWatch);
        } else {
            enterWaitEnd<B>();
        }
    } else {
        // The timer is asked only while there is no event. If the line ends in the same step, the
        // briefing moves on without showing the pointer.
        if (qivTimerDoneRemove(briefings[B].pointerTimer)) {
            pointerShow<B>();
        }
        if constexpr (B == PROBE) {
            probeAborted();
        }
    }
}

void probePingInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_PROBE_PING, 0);
}

void probePingWatch()
{
    missionScopeState();
    const int32_t event = missionBriefingIntelEvent();
    if (event == MISSION_BRIEFING_SKIPPED) {
        closeInto<PROBE>();
    } else if (event != 0) {
        enterWaitEnd<PROBE>();
    } else {
        // No timer runs in this state: it lasts until the second line brings an event or the
        // cinematic is set off.
        probeAborted();
    }
}

template <int32_t B>
void waitEndInit()
{
    missionScopeState();
    qivTimerAddAndRun(briefings[B].endTimer, briefings[B].endSeconds);
}

template <int32_t B>
void waitEndWatch()
{
    missionScopeState();
    // Only a skip shortens this wait; any other event is ignored. Otherwise it lasts 3 seconds, or
    // 2 for the salvage briefing.
    if (missionBriefingIntelEvent() == MISSION_BRIEFING_SKIPPED || qivTimerDoneRemove(briefings[B].endTimer)) {
        closeInto<B>();
    } else if constexpr (B == PROBE) {
        probeAborted();
    }
}

// Every end closes all a briefing may have opened (the defend briefing's
// pointers are removed twice more).
template <int32_t B>
void endInit()
{
    // A normal end, a skip and an abort all arrive here, so the clean-up stands in this one place
    // and must also suit a briefing that never opened its letterbox.
    missionScopeState();
    removeAllPointers(B == DEFEND ? 2 : 0);
    missionBriefingClose(true);
    qivVarRemove(briefings[B].click);
    // The enemy's advance and the 110-second timer start with the first end of the defend
    // briefing, whether it was heard out or skipped. missionOnce keeps a replay from starting them
    // again.
    if constexpr (B == DEFEND) {
        if (missionOnce(9, [] { return true; })) {
            qivVarDefineWith("G_EnemyUnitsAdvancing", 1);
            qivTimerAddAndRun("G_PlayDetectedPowerSignature", 110);
        }
    }
    // This must stay last, as it leaves the end state for the dispatcher.
    mission02EnterIdle();
}

// A replay starts at the 1-s wait before the line.
template <int32_t B>
constexpr QivFn replayWatch = missionBriefingReplayWatch<enterTimed<B>>;

template <int32_t B>
void enterFirstRun()
{
    qivEnterState(briefings[B].letterboxIn, letterboxInInit<B>, nullptr);
}

// A replay of the probe briefing does not make the cinematic check of letterboxInInit; timedWatch
// makes it as soon as the replay joins the first run's states.
template <int32_t B>
void enterReplay()
{
    qivEnterState(briefings[B].letterboxIn2, missionBriefingReplayInit<true>, replayWatch<B>);
}

// --- the derelict scene --------------------------------------------------------

void waitOnWreckInit();
void waitOnWreckWatch();
void recordingInit();
void recordingWatch();
void recordingOutInit();
void recordingOutWatch();

void focusOnWreckInit()
{
    missionScopeState();
    qivLetterboxIn(90);
    // The camera waits these 4 seconds so that the letterbox can come in before the view moves.
    qivTimerAddAndRun("FocusOnWreckTimer", 4);
}

void focusOnWreckWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("FocusOnWreckTimer")) {
        qivSoundEvent(SOUND_CAMERA);
        qivCameraFocusDerelict("Shipwreck");
        qivCameraFocusDerelict("Shipwreck");
        qivEnterState("WaitOnWreck", waitOnWreckInit, waitOnWreckWatch);
    }
}

void waitOnWreckInit()
{
    missionScopeState();
    qivTimerAddAndRun("WaitOnWreckTimer", 1);
}

void waitOnWreckWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("WaitOnWreckTimer")) {
        qivEnterState("AllShipsRecording", recordingInit, recordingWatch);
    }
}

// The recording starts the third act's clock.
void recordingInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_ALL_SHIPS_RECORDING, 0);
    qivTimerAddAndRun("G_ACT3Timer", 35);
    // recordingWatch takes a focus or sensors message for the player's wish to have the camera
    // back. Messages from before the scene must be cleared, or they could end the letterbox at
    // once.
    qivTutGameMessagesClear();
}

// A player who takes the camera back ends the letterbox at once, and the
// scene then leaves the camera where the player put it.
void recordingWatch()
{
    missionScopeState();
    // Any event ends the recording, a skip as well as the end of the line.
    if (missionBriefingIntelEvent() != 0) {
        // The 15-second timer is started only while the enemy mothership has not retreated.
        if (qivVarRead("G_P1MothershipHasRetreated") == 0) {
            qivTimerAddAndRun("PlayEnemyUnitsAdvancing", 15);
        }
        // If the player took the camera, the letterbox is already on its way out, so the closing
        // state with its camera move is passed over.
        if (qivVarRead("PlayerChangedFocus") != 0) {
            mission02EnterIdle();
        } else {
            qivEnterState("FIAllShipsRecordingLBXOut", recordingOutInit, recordingOutWatch);
        }
    } else if (qivTutGameMessageSeen("Game_BandBoxFocus,Game_ClickFocus,KB_FocusMothership,KB_CancelFocus,KB_Focus,"
                                     "KB_Sensors,TB_SensorsManager") != 0 &&
               qivVarRead("PlayerChangedFocus") == 0) {
        qivLetterboxOut(60);
        qivVarDefineWith("PlayerChangedFocus", 1);
    }
}

// The three timers start together and make a sequence: the camera goes back after 1 second, the
// letterbox leaves after 2, and the idle state follows after 4, which gives the letterbox 2
// seconds.
void recordingOutInit()
{
    missionScopeState();
    qivTimerAddAndRun("G_GoBackToPreviousFocus", 1);
    qivTimerAddAndRun("G_StartUnLetterbox", 2);
    qivTimerAddAndRun("G_WaitForLBXOutToFinish", 4);
}

void recordingOutWatch()
{
    missionScopeState();
    // The timer is asked first, so it is removed when done even if the camera is to be left alone.
    if (qivTimerDoneRemove("G_GoBackToPreviousFocus") && qivVarRead("PlayerChangedFocus") == 0) {
        qivSoundEvent(SOUND_CAMERA);
        qivCameraFocusCancel();
    }
    if (qivTimerDoneRemove("G_StartUnLetterbox") && qivVarRead("PlayerChangedFocus") == 0) {
        qivLetterboxOut(60);
        qivVarDefineWith("PlayerChangedFocus", 1);
    }
    // The end hangs on this timer alone, so the scene returns to idle whether or not the two steps
    // above did anything.
    if (qivTimerDoneRemove("G_WaitForLBXOutToFinish")) {
        mission02EnterIdle();
    }
}

#define MISSION02_BRIEFING_WATCHES(B) \
    openSensorsWatch<B>, timedWatch<B>, pointerWatch<B>, waitEndWatch<B>, replayWatch<B>

// The probe's second line exists in one briefing only and so stands outside the macro. The first
// letterbox state and the end state have no watch and do not appear.
const AitWatchFn briefWatches[] = {
    MISSION02_BRIEFING_WATCHES(PROBE),
    probePingWatch,
    MISSION02_BRIEFING_WATCHES(SALVAGE),
    MISSION02_BRIEFING_WATCHES(DEFEND),
    focusOnWreckWatch,
    waitOnWreckWatch,
    recordingWatch,
    recordingOutWatch,
};

} // namespace

// The state templates are local to this source; this function and those after it are the plain
// names by which the dispatcher enters them.
void mission02EnterSendProbe()
{
    enterFirstRun<PROBE>();
}

void mission02EnterSendProbeReplay()
{
    enterReplay<PROBE>();
}

void mission02EnterSalvageWreck()
{
    enterFirstRun<SALVAGE>();
}

void mission02EnterSalvageWreckReplay()
{
    enterReplay<SALVAGE>();
}

void mission02EnterDefendMothership()
{
    enterFirstRun<DEFEND>();
}

void mission02EnterDefendMothershipReplay()
{
    enterReplay<DEFEND>();
}

// The scene has no replay, and its states pass from one to the next by themselves until the last
// returns to idle.
void mission02EnterFocusOnWreck()
{
    qivEnterState("FocusOnWreck", focusOnWreckInit, focusOnWreckWatch);
}

const AitWatchFn* mission02BriefWatches(int32_t* count)
{
    *count = int32_t(sizeof briefWatches / sizeof briefWatches[0]);
    // Points to a static array, so it stays valid and is not the caller's to free.
    return briefWatches;
}
