// Mission 1's trial briefings of "FleetIntel": letterbox, only this team
// running, the sensors manager open over a universe held still, the lines,
// the drones pinged and pointed at, then everything closed again and back to
// "FIIdle".  The player may skip a briefing or replay it by clicking the
// trial's objective.  One set of states per trial, told apart by its row.
#include "missions/mission01.h"
#include "missions/missionbriefing.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

// Plays each trial's briefing as a chain of states in the fleet-intelligence machine, using one
// set of templates that take their names, timers and speech from a constant row. A first run
// passes through letterbox, sensors, trial, trial2, ping, waitEnd and end, and then returns to
// idle. A replay joins the chain at ping, and a repopulation speaks a single line. A skip jumps to
// the end state, where the formation and tactics trials set the variables that make the mission
// watch add their objectives. Every watch given to a state also has to appear in briefWatches.
struct Trial {
    // The fields from here to trial2, with trialTimer and trialSpeech, serve only the first run.
    // They are null or 0 for the interceptor trial, which has none.
    const char* letterboxIn;
    const char* openSensors;
    const char* trial;
    const char* trial2;
    const char* ping;
    const char* waitEnd;
    const char* end;
    const char* letterboxIn2;
    const char* repopulation;
    const char* team;
    const char* pointer;
    const char* click;
    const char* trialTimer;
    const char* pingTimer;
    const char* endTimer;
    uint32_t trialSpeech;
    uint32_t pingSpeech;
    uint32_t repopulationSpeech;
    // How long after the ping state's line starts the drones are pointed at, if the line is still
    // running then.
    int32_t pingSeconds;
    // Whether a replay asks for the focus. It is a template argument of the replay init, so it
    // must be a compile-time constant.
    bool replayFocus;
};

// Indexed by the M01_ values, so the rows must keep the order of that enum.
constexpr Trial trials[M01_TRIALS] = {
    {"FIFormationTrialLBXIn",
     "FIFormationOpenSensors",
     "FIFormationTrial",
     "FIFormationTrial2",
     "FIFormationTrialPING",
     "FIFormationTrialWAITEND",
     "FIFormationTrialEND",
     "FIFormationTrialLBXIn2",
     "FIFormationTrialRepopulation",
     "TDFormationTrial",
     "FormationTrialPOINTER",
     "G_CLICK_ScoutTrialFormations",
     "FIFormationTrialTimer",
     "FIFormationTrialPINGTimer",
     "FIFormationTrialENDTimer",
     0x1000117Bu,
     0x1000117Cu,
     0x1000117Du,
     1,
     true},
    {"FITacticsTrialLBXIn",
     "FITacticsOpenSensors",
     "FITacticsTrial",
     "FITacticsTrial2",
     "FITacticsTrialPING",
     "FITacticsTrialWAITEND",
     "FITacticsTrialEND",
     "FITacticsTrialLBXIn2",
     "FITacticsTrialRepopulation",
     "TDTacticsTrial",
     "TacticsTrialPOINTER",
     "G_CLICK_ScoutTrialTactics",
     "FITacticsTrialTimer",
     "FITacticsTrialPINGTimer",
     "FITacticsTrialENDTimer",
     0x1000117Eu,
     0x1000117Fu,
     0x10001180u,
     6,
     false},
    {"FISalvageTrialLBXIn",
     "FISalvageOpenSensors",
     "FISalvageTrial",
     "FISalvageTrial2",
     "FISalvageTrialPING",
     "FISalvageTrialWAITEND",
     "FISalvageTrialEND",
     "FISalvageTrialLBXIn2",
     "FISalvageTrialRepopulation",
     "TDSalvageTrial",
     "SalvageTrialPOINTER",
     "G_CLICK_SalvageTrial",
     "FISalvageTrialTimer",
     "FISalvageTrialPINGTimer",
     "FISalvageTrialENDTimer",
     0x10001181u,
     0x10001182u,
     0x10001183u,
     4,
     true},
    {nullptr,
     nullptr,
     nullptr,
     nullptr,
     "FIInterceptorTrialPING",
     "FIInterceptorTrialWAITEND",
     "FIInterceptorTrialEND",
     "FIInterceptorTrialLBXIn2",
     "FIInterceptorTrialRepopulation",
     "TDInterceptorTrial",
     "InterceptorTrialPOINTER",
     "G_CLICK_InterceptorTrial",
     nullptr,
     "FIInterceptorTrialPINGTimer",
     "FIInterceptorTrialENDTimer",
     0,
     0x10001185u,
     0x10001186u,
     3,
     false},
};

// Only the formation briefing pings its drones, and at most once.
void formationPingOnce()
{
    // The variable is shared by the timed, skipped and replayed paths, so whichever comes first
    // places the ping and the others do nothing. A replay after the trial is won therefore does
    // not bring the ping back.
    if (qivVarRead("NeverCreateFormationPingAgain") == 0) {
        qivPingShips(qivTeamShipsByName("TDFormationTrial"), "FormationTrialPING");
        qivVarDefineWith("NeverCreateFormationPingAgain", 1);
    }
}

// Declared ahead because the helpers and states below name functions that are defined after them.
template <int32_t T>
void openSensorsWatch();
template <int32_t T>
void trialInit();
template <int32_t T>
void trialWatch();
template <int32_t T>
void trial2Init();
template <int32_t T>
void trial2Watch();
template <int32_t T>
void pingInit();
template <int32_t T>
void pingWatch();
template <int32_t T>
void waitEndInit();
template <int32_t T>
void waitEndWatch();
template <int32_t T>
void endInit();
template <int32_t T>
void endWatch();

// Reached from the first run and from a replay, so pingInit cannot rely on the earlier states
// having run.
template <int32_t T>
void enterPing()
{
    qivEnterState(trials[T].ping, pingInit<T>, pingWatch<T>);
}

// The tactics end state acts on its first step, the others on entry.
template <int32_t T>
void enterEnd()
{
    qivEnterState(trials[T].end, endInit<T>, T == M01_TACTICS ? endWatch<T> : nullptr);
}

// Does all its work on entry and moves straight on to the sensors state, which is why its state is
// given no watch.
template <int32_t T>
void letterboxInInit()
{
    missionScopeState();
    if constexpr (T == M01_FORMATION) {
        qivTutRemoveAllPointers();
    }
    // Salvage marks its trial as begun here, which makes the mission watch reset the capture
    // variable. It is the one first run that does not ask for the focus.
    if constexpr (T == M01_SALVAGE) {
        if (missionOnce(6, [] { return true; })) {
            qivVarDefineWith("G_SalvageTrialHasBegun", 1);
        }
    } else {
        qivFocusTeamOnly();
    }
    qivLetterboxIn(90);
    qivEnterState(trials[T].openSensors, missionTimerInit<MISSION_BRIEFING_SENSORS_TIMER, 4>, openSensorsWatch<T>);
}

template <int32_t T>
void openSensorsWatch()
{
    missionScopeState();
    if (missionBriefingSensorsDue()) {
        qivEnterState(trials[T].trial, trialInit<T>, trialWatch<T>);
    }
}

// A pause of 1 on the timer between the sensors state and the first line.
template <int32_t T>
void trialInit()
{
    missionScopeState();
    qivTimerAddAndRun(trials[T].trialTimer, 1);
}

template <int32_t T>
void trialWatch()
{
    missionScopeState();
    // Only the tactics briefing can be skipped during this pause; the others first look for a skip
    // in trial2.
    if constexpr (T == M01_TACTICS) {
        if (missionBriefingIntelEvent() == MISSION_BRIEFING_SKIPPED) {
            qivLetterboxOut(30);
            enterEnd<T>();
            // Without this return, a timer that ran out in the same step would enter trial2 on top
            // of the end state.
            return;
        }
    }
    if (qivTimerDoneRemove(trials[T].trialTimer)) {
        qivEnterState(trials[T].trial2, trial2Init<T>, trial2Watch<T>);
    }
}

template <int32_t T>
void trial2Init()
{
    missionScopeState();
    // The salvage objective is requested as the first line starts, so skipping that line does not
    // lose it.
    if constexpr (T == M01_SALVAGE) {
        if (missionOnce(7, [] { return true; })) {
            qivVarDefineWith("G_CreateSalvageObjective", 1);
        }
    }
    qivSpeechEvent(trials[T].trialSpeech, 0);
}

template <int32_t T>
void trial2Watch()
{
    missionScopeState();
    const int32_t event = missionBriefingIntelEvent();
    // Skipping is tested first, since the next branch takes any other non-zero event as the end of
    // the line and goes on to the ping. Zero means keep waiting.
    if (event == MISSION_BRIEFING_SKIPPED) {
        qivLetterboxOut(30);
        enterEnd<T>();
    } else if (event != 0) {
        enterPing<T>();
    }
}

template <int32_t T>
void pingInit()
{
    missionScopeState();
    // Repeats the request made in trial2Init for a replay, which enters here directly. Adding the
    // objective is a one-shot in the mission watch, so two requests still give one objective.
    if constexpr (T == M01_SALVAGE) {
        if (missionOnce(8, [] { return true; })) {
            qivVarDefineWith("G_CreateSalvageObjective", 1);
        }
    }
    qivSpeechEvent(trials[T].pingSpeech, 0);
    qivTimerAddAndRun(trials[T].pingTimer, trials[T].pingSeconds);
}

// The event is looked at before the timer. If the line ends or is skipped first, the pointer is
// not shown; otherwise the timer branch runs once, as the finished timer is removed, and the state
// goes on waiting for the line.
template <int32_t T>
void pingWatch()
{
    missionScopeState();
    const int32_t event = missionBriefingIntelEvent();
    if (event == MISSION_BRIEFING_SKIPPED) {
        // A skipped formation briefing still has to leave its ping for the trial itself. If the
        // timer branch has already placed it, this call does nothing.
        if constexpr (T == M01_FORMATION) {
            formationPingOnce();
        }
        if constexpr (T == M01_SALVAGE) {
            qivSoundEvent(MISSION_BRIEFING_PING_SOUND);
        }
        qivLetterboxOut(30);
        enterEnd<T>();
    } else if (event != 0) {
        qivEnterState(trials[T].waitEnd, waitEndInit<T>, waitEndWatch<T>);
    } else if (qivTimerDoneRemove(trials[T].pingTimer)) {
        qivSoundEvent(MISSION_BRIEFING_PING_SOUND);
        if constexpr (T == M01_FORMATION) {
            formationPingOnce();
        }
        qivTutTextBoxAtSubtitles();
        qivTutPointShips(trials[T].pointer, qivTeamShipsByName(trials[T].team));
    }
}

// Holds the picture for 2 on the timer after the last line, so that the briefing does not close
// abruptly.
template <int32_t T>
void waitEndInit()
{
    missionScopeState();
    qivTimerAddAndRun(trials[T].endTimer, 2);
}

template <int32_t T>
void waitEndWatch()
{
    missionScopeState();
    if (missionBriefingIntelEvent() == MISSION_BRIEFING_SKIPPED || qivTimerDoneRemove(trials[T].endTimer)) {
        qivLetterboxOut(30);
        enterEnd<T>();
    }
}

// Every end closes all a briefing may have opened, so a sequence that did
// not focus still ends the focus.
template <int32_t T>
void endActions()
{
    missionBriefingClose(true);
    // Removed before idle is entered, so a click stored during the briefing does not carry over
    // into it.
    qivVarRemove(trials[T].click);
    if constexpr (T == M01_FORMATION) {
        // A replay ends here as well; the one-shot keeps it from defining the variable again. As
        // it is set at the end, the objective appears only once the briefing has closed, whether
        // played out or skipped.
        if (missionOnce(4, [] { return true; })) {
            qivVarDefineWith("G_BeginScoutTrialFormations", 1);
        }
    }
    if constexpr (T == M01_TACTICS) {
        if (missionOnce(5, [] { return true; })) {
            qivVarDefineWith("G_BeginScoutTrialTactics", 1);
        }
    }
    // Comes last because it leaves the end state.
    mission01EnterIdle();
}

// Exactly one of endInit and endWatch runs the closing actions: for tactics this only sets the
// scope and leaves them to the watch.
template <int32_t T>
void endInit()
{
    missionScopeState();
    if constexpr (T != M01_TACTICS) {
        endActions<T>();
    }
}

template <int32_t T>
void endWatch()
{
    missionScopeState();
    endActions<T>();
}

// A replay starts at the line that pings and points.
template <int32_t T>
constexpr QivFn replayWatch = missionBriefingReplayWatch<enterPing<T>>;

// The drones replaced: one line, then back to "FIIdle".
constexpr QivFn repopulationWatch = missionLineWatch<mission01EnterIdle>;

template <int32_t T>
void enterFirstRun()
{
    qivEnterState(trials[T].letterboxIn, letterboxInInit<T>, nullptr);
}

// Uses the second letterbox state, not the first run's, and so passes over the sensors, trial and
// trial2 states.
template <int32_t T>
void enterReplay()
{
    qivEnterState(trials[T].letterboxIn2, missionBriefingReplayInit<trials[T].replayFocus>, replayWatch<T>);
}

template <int32_t T>
void enterRepopulation()
{
    qivEnterState(trials[T].repopulation, missionLineInit<trials[T].repopulationSpeech>, repopulationWatch);
}

// The seven watches of a trial with a first run. endWatch is not among them, as only the tactics
// end state is given one.
#define MISSION01_FULL_TRIAL_WATCHES(T) \
    openSensorsWatch<T>, trialWatch<T>, trial2Watch<T>, pingWatch<T>, waitEndWatch<T>, replayWatch<T>, \
        repopulationWatch

// Gives 26 entries: three times seven, the tactics end and four for the interceptor trial. A state
// given a new watch needs an entry here too, or the mission's table will lack it.
const AitWatchFn briefWatches[] = {
    MISSION01_FULL_TRIAL_WATCHES(M01_FORMATION),
    MISSION01_FULL_TRIAL_WATCHES(M01_TACTICS),
    endWatch<M01_TACTICS>,
    MISSION01_FULL_TRIAL_WATCHES(M01_SALVAGE),
    pingWatch<M01_INTERCEPTOR>,
    waitEndWatch<M01_INTERCEPTOR>,
    replayWatch<M01_INTERCEPTOR>,
    repopulationWatch,
};

using Enter = void (*)();
// These three arrays are indexed by trial number and must follow the enum's order. The interceptor
// trial is last, so leaving it out here shifts no other entry.
const Enter firstRuns[] = {enterFirstRun<M01_FORMATION>, enterFirstRun<M01_TACTICS>, enterFirstRun<M01_SALVAGE>};
const Enter replays[] = {enterReplay<M01_FORMATION>, enterReplay<M01_TACTICS>, enterReplay<M01_SALVAGE>,
                         enterReplay<M01_INTERCEPTOR>};
const Enter repopulations[] = {enterRepopulation<M01_FORMATION>, enterRepopulation<M01_TACTICS>,
                               enterRepopulation<M01_SALVAGE>, enterRepopulation<M01_INTERCEPTOR>};

} // namespace

// The bound is the array's own size, 3, so M01_INTERCEPTOR (3) is ignored like any number out of
// range and the current state stays.
void mission01EnterTrialFirstRun(int32_t trial)
{
    if (trial >= 0 && trial < int32_t(sizeof firstRuns / sizeof firstRuns[0])) {
        firstRuns[trial]();
    }
}

// All four trials can be replayed: 0 to 3 are accepted, while -1 or 4 does nothing.
void mission01EnterTrialReplay(int32_t trial)
{
    if (trial >= 0 && trial < M01_TRIALS) {
        replays[trial]();
    }
}

void mission01EnterTrialRepopulation(int32_t trial)
{
    if (trial >= 0 && trial < M01_TRIALS) {
        repopulations[trial]();
    }
}

// The array is static and stays owned here; the mission's table copies its entries.
const AitWatchFn* mission01BriefWatches(int32_t* count)
{
    *count = int32_t(sizeof briefWatches / sizeof briefWatches[0]);
    return briefWatches;
}
