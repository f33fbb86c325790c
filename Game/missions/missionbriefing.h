// Fleet intelligence's briefings, as the missions play them: a briefing
// pauses the universe under the letterbox bars with the sensors manager open
// and the tutorial's pointers on what it shows; its close undoes that.  A
// fleet intelligence that waits in a hub "Done" between its lines goes back
// there straight or through "AlmostDone", which closes a briefing first.
// Between briefings it speaks single lines, each a state of its own.
#pragma once
#include <cstdint>

#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

// The sound of a briefing's ping.
constexpr int32_t MISSION_BRIEFING_PING_SOUND = 267;

// Fleet intelligence's wait on its line, kept as the current scope's variable
// "IntelEvent": MISSION_BRIEFING_SKIPPED the player skipped, another nonzero
// value the line ended, 0 it runs.
constexpr int32_t MISSION_BRIEFING_SKIPPED = 2;
int32_t missionBriefingIntelEvent();

// The close of a briefing: the pointers go, the universe runs again (with
// focusAllTeams the camera follows every team again) and the sensors manager
// closes.
void missionBriefingClose(bool focusAllTeams);

// The sensors manager opens for fleet intelligence over a universe held still.
void missionBriefingSensorsOpen();

// The timer of the wait before the sensors manager opens.
inline constexpr char MISSION_BRIEFING_SENSORS_TIMER[] = "FIOpenSensorsTimer";

// The wait before the sensors manager opens is over (its timer removed): the
// sensors open and true is returned.
bool missionBriefingSensorsDue();

// --- the hub -----------------------------------------------------------------
//
// DoneInit and DoneWatch are the hub's; "AlmostDone" has no watch.

template <QivFn DoneInit, QivFn DoneWatch>
void missionBriefingHub()
{
    qivEnterState("Done", DoneInit, DoneWatch);
}

template <QivFn DoneInit, QivFn DoneWatch>
void missionBriefingHubBackInit()
{
    missionScopeState();
    missionBriefingClose(false);
    missionBriefingHub<DoneInit, DoneWatch>();
}

template <QivFn DoneInit, QivFn DoneWatch>
void missionBriefingHubBack()
{
    qivEnterState("AlmostDone", missionBriefingHubBackInit<DoneInit, DoneWatch>, nullptr);
}

// --- a briefing's states -------------------------------------------------------
//
// A briefing that a hub starts as an event or on a click of its objective:
// "...LBXIn" brings the bars in and the focus onto the team; "...OpenSensors"
// waits before the sensors manager opens and the universe pauses; the
// briefing's own state waits a second; then its speaking state speaks the
// line and waits for the ping's timer, which sounds, makes the ping if there
// is one (once for good, kept by its guard variable), the text box and the
// pointers.  A skip
// makes the ping at once and ends the briefing; the line ended, "...WAITEND"
// waits three seconds more (a skip ends it sooner).  "...END" closes the
// briefing, drops the click and goes back to the hub.  The watches go into
// the mission's watch table.
struct MissionBriefingStates {
    const char* lbxIn;
    const char* openSensors;
    int32_t openSensorsSeconds;
    const char* briefing;
    const char* briefingTimer;
    // After the briefing's second: the speaking state, whose init speaks the
    // line and starts the ping's timer (as missionBriefingPingInit does) and
    // whose watch is missionBriefingPingWatch; or states of the mission's own
    // that come to those.
    const char* speaking;
    QivFn speakingInit;
    QivFn speakingWatch;
    const char* pingTimer;
    int32_t pingSeconds;
    const char* pingGuard;
    void (*ping)(); // or null
    void (*pointers)();
    const char* waitEnd;
    const char* endTimer;
    const char* end;
    void (*ending)() = nullptr; // first in the end's init
    const char* click;
    QivFn enterHub;
};

template <const MissionBriefingStates& B>
void missionBriefingPingOnce()
{
    if (B.ping != nullptr && qivVarRead(B.pingGuard) == 0) {
        B.ping();
        qivVarDefineWith(B.pingGuard, 1);
    }
}

template <const MissionBriefingStates& B>
void missionBriefingEndInit()
{
    missionScopeState();
    if (B.ending != nullptr) {
        B.ending();
    }
    missionBriefingClose(true);
    qivVarRemove(B.click);
    B.enterHub();
}

template <const MissionBriefingStates& B>
void missionBriefingEnd()
{
    qivLetterboxOut(30);
    qivEnterState(B.end, missionBriefingEndInit<B>, nullptr);
}

template <const MissionBriefingStates& B>
void missionBriefingWaitEndInit()
{
    missionScopeState();
    qivTimerAddAndRun(B.endTimer, 3);
}

template <const MissionBriefingStates& B>
void missionBriefingWaitEndWatch()
{
    missionScopeState();
    if (missionBriefingIntelEvent() == MISSION_BRIEFING_SKIPPED || qivTimerDoneRemove(B.endTimer)) {
        missionBriefingEnd<B>();
    }
}

template <const MissionBriefingStates& B>
void missionBriefingPingInit()
{
    missionScopeState();
    qivTimerAddAndRun(B.pingTimer, B.pingSeconds);
}

template <const MissionBriefingStates& B>
void missionBriefingPingWatch()
{
    missionScopeState();
    const int32_t intel = missionBriefingIntelEvent();
    if (intel == MISSION_BRIEFING_SKIPPED) {
        missionBriefingPingOnce<B>();
        missionBriefingEnd<B>();
    } else if (intel != 0) {
        qivEnterState(B.waitEnd, missionBriefingWaitEndInit<B>, missionBriefingWaitEndWatch<B>);
    } else if (qivTimerDoneRemove(B.pingTimer)) {
        qivSoundEvent(MISSION_BRIEFING_PING_SOUND);
        missionBriefingPingOnce<B>();
        qivTutTextBoxAtSubtitles();
        B.pointers();
    }
}

template <const MissionBriefingStates& B>
void missionBriefingBriefingInit()
{
    missionScopeState();
    qivTimerAddAndRun(B.briefingTimer, 1);
}

template <const MissionBriefingStates& B>
void missionBriefingBriefingWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove(B.briefingTimer)) {
        qivEnterState(B.speaking, B.speakingInit, B.speakingWatch);
    }
}

template <const MissionBriefingStates& B>
void missionBriefingOpenSensorsInit()
{
    missionScopeState();
    qivTimerAddAndRun(MISSION_BRIEFING_SENSORS_TIMER, B.openSensorsSeconds);
}

template <const MissionBriefingStates& B>
void missionBriefingOpenSensorsWatch()
{
    missionScopeState();
    if (missionBriefingSensorsDue()) {
        qivEnterState(B.briefing, missionBriefingBriefingInit<B>, missionBriefingBriefingWatch<B>);
    }
}

template <const MissionBriefingStates& B>
void missionBriefingLbxInInit()
{
    missionScopeState();
    qivFocusTeamOnly();
    qivLetterboxIn(90);
    qivEnterState(B.openSensors, missionBriefingOpenSensorsInit<B>, missionBriefingOpenSensorsWatch<B>);
}

// The briefing begins, from the hub.
template <const MissionBriefingStates& B>
void missionBriefingBegin()
{
    qivEnterState(B.lbxIn, missionBriefingLbxInInit<B>, nullptr);
}

// --- a replay ------------------------------------------------------------------
//
// A briefing replayed on a click of its objective: the bars come in (with
// FocusTeam the focus onto the team first), and two seconds later the sensors
// manager opens over the universe held still and Next enters the briefing's
// line.  The watch goes into the mission's watch table.
template <bool FocusTeam>
void missionBriefingReplayInit()
{
    missionScopeState();
    if constexpr (FocusTeam) {
        qivFocusTeamOnly();
    }
    qivLetterboxIn(30);
    qivTimerAddAndRun("WideScreenTimer", 2);
}

template <QivFn Next>
void missionBriefingReplayWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("WideScreenTimer")) {
        missionBriefingSensorsOpen();
        Next();
    }
}

// --- a spoken line -------------------------------------------------------------
//
// A state whose entry starts one timer.
template <const char* Timer, int32_t Seconds>
void missionTimerInit()
{
    missionScopeState();
    qivTimerAddAndRun(Timer, Seconds);
}

// A state that speaks one line on entry and, once fleet intelligence's wait
// on it is over (ended or skipped), enters the next state.  The watches go
// into the mission's watch table.
template <uint32_t Event>
void missionLineInit()
{
    missionScopeState();
    qivSpeechEvent(Event, 0);
}

template <void (*Next)()>
void missionLineWatch()
{
    missionScopeState();
    if (missionBriefingIntelEvent() != 0) {
        Next();
    }
}

// A state that speaks one line on entry and, once the line has ended, runs
// what follows it and goes back to the hub.  The watch goes into the
// mission's watch table.
struct MissionSpokenLine {
    const char* state;
    QivFn speak;    // the line (and what comes with it), in the init
    QivFn ended;    // or null: once the line has ended
    QivFn enterHub; // or null: after that
};

// The line of a speech event alone.
template <uint32_t Event>
void missionSpeak()
{
    qivSpeechEvent(Event, 0);
}

template <const MissionSpokenLine& L>
void missionSpokenLineInit()
{
    missionScopeState();
    L.speak();
}

template <const MissionSpokenLine& L>
void missionSpokenLineWatch()
{
    missionScopeState();
    if (qivIntelEventEnded() != 0) {
        if (L.ended != nullptr) {
            L.ended();
        }
        if (L.enterHub != nullptr) {
            L.enterHub();
        }
    }
}

template <const MissionSpokenLine& L>
void missionSpokenLineEnter()
{
    qivEnterState(L.state, missionSpokenLineInit<L>, missionSpokenLineWatch<L>);
}
