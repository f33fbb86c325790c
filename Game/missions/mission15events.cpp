// Mission 15's story and countdown: the machine "Events" opens with the
// location card and cinematic 9, lets fleet intelligence show the object in
// the sensors manager, counts the 390 seconds down with its spoken
// warnings, and judges the end: the object destroyed or the time run out
// opens the way to hyperspace, the mothership lost fails the mission.
#include "missions/mission15.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

constexpr int32_t OBJECT_CINEMATIC = 9;
constexpr int32_t SKIPPED = 2;
constexpr int32_t SENSORS_ZOOM = 120000;
constexpr uint32_t SPEECH_OPENING = 0x10000ABDu;
constexpr uint32_t SPEECH_INTRO1 = 0x100012BEu; // one more for a race other than the first
constexpr uint32_t SPEECH_INTRO2 = 0x100012C0u;
constexpr uint32_t SPEECH_HYPERSPACE = 0x100012CAu;
const char* const OBJECT_PING = "HeadshotAsteroidPing";
const char* const OBJECT_POINTER = "HeadshotPointer";

// The countdown's warnings by the seconds left.
struct Warning {
    int32_t secondsLeft;
    uint32_t speech;
};
const Warning warnings[] = {
    {300, 0x100012C4u}, {240, 0x100012C5u}, {180, 0x100012C6u}, {120, 0x100012C7u},
    {60, 0x100012C8u},  {30, 0x100012DFu},  {10, 0x100012E0u},  {5, 0x10000AC9u},
};

bool mothershipLost()
{
    return qivSelectionCount(qivSelectionByName("EnemyMShip")) == 0;
}

SelectionBuffer* objectShips()
{
    return qivTeamShipsByName("Headshot");
}

// The briefing's wait, kept as the team variable "IntelEvent": 2 the player
// skipped, another nonzero value the line ended, 0 it runs.
int32_t intelEvent()
{
    qivVarRemove("IntelEvent");
    qivVarDefineWith("IntelEvent", qivIntelEventEnded());
    return qivVarRead("IntelEvent");
}

void objectiveAdd(const char* name, const MissionText& text)
{
    qivObjectiveAddPrimary(name, missionText(text), missionText(text));
}

void preNisWatch();
void playNisInit();
void playNisWatch();
void intro1Init();
void intro1Watch();
void letterboxInInit();
void letterboxInWatch();
void intro2Init();
void intro2Watch();
void letterboxOutInit();
void letterboxOutWatch();
void countdownInit();
void countdownWatch();
void evaluateInit();
void evaluateWatch();

void preNisInit()
{
    missionScopeState();
    qivTimerAddAndRun("LocationTimer", 19);
}

bool secondsLeft(const char* timer, int32_t seconds)
{
    return qivTimerSecondsLeft(timer) == seconds;
}

// The opening: the location card, fleet command, the music and the bars
// on their seconds, then the cinematic.
void preNisWatch()
{
    missionScopeState();
    if (missionOnce(3, [] { return secondsLeft("LocationTimer", 16); })) {
        qivShowLocationCard(5000, missionText(mission15LocationCard));
    }
    if (missionOnce(4, [] { return secondsLeft("LocationTimer", 13); })) {
        qivSpeechEvent(SPEECH_OPENING, 0);
    }
    if (missionOnce(5, [] { return secondsLeft("LocationTimer", 6); })) {
        qivMusicStop(2.0f);
    }
    if (missionOnce(6, [] { return secondsLeft("LocationTimer", 4); })) {
        qivLetterboxIn(90);
    }
    if (missionOnce(7, [] { return qivTimerDoneRemove("LocationTimer") != 0; })) {
        qivEnterState("PlayNIS", playNisInit, playNisWatch);
    }
}

void playNisInit()
{
    missionScopeState();
    qivVarDefineWith("G_PlayNis", OBJECT_CINEMATIC);
    qivTimerAdd("HoldForIntel");
    qivVarDefineWith("FinishedNIS", 0);
}

// Seven seconds after the cinematic, fleet intelligence.
void playNisWatch()
{
    missionScopeState();
    if (missionOnce(8, [] { return qivVarRead("G_Nis9Complete") != 0; })) {
        qivTimerSetSeconds("HoldForIntel", 7);
        qivTimerRun("HoldForIntel");
        qivVarDefineWith("FinishedNIS", 1);
    }
    if (qivTimerDone("HoldForIntel") != 0 && qivVarRead("FinishedNIS") == 1) {
        qivTimerRemove("HoldForIntel");
        qivEnterState("FIIntro1", intro1Init, intro1Watch);
    }
}

void intro1Init()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_INTRO1 + (qivPlayerRace() != 0 ? 1u : 0u), 0);
    qivTimerAdd("HoldForSM");
}

// Five seconds after the line, the sensors manager.  The timer waits
// stopped until the line has ended (a stopped timer reads as done).
void intro1Watch()
{
    missionScopeState();
    intelEvent();
    if (missionOnce(9, [] { return qivVarRead("IntelEvent") != 0; })) {
        qivTimerSetSeconds("HoldForSM", 5);
        qivTimerRun("HoldForSM");
    }
    if (missionOnceSpent(9) && qivTimerDoneRemove("HoldForSM") != 0) {
        qivEnterState("FIIntroLBXIn", letterboxInInit, letterboxInWatch);
    }
}

// Only "Events" runs from here until the bars go out again.
void letterboxInInit()
{
    missionScopeState();
    qivFocusTeamOnly();
    qivLetterboxIn(90);
    qivTimerAddAndRun("LetterboxInTimer", 4);
}

void letterboxInWatch()
{
    missionScopeState();
    if (secondsLeft("LetterboxInTimer", 2)) {
        qivSensorsOpen(SENSORS_ZOOM);
        qivUniversePause();
    }
    if (qivTimerDoneRemove("LetterboxInTimer") != 0) {
        qivEnterState("FIIntro2", intro2Init, intro2Watch);
    }
}

void intro2Init()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_INTRO2, 0);
    qivTimerAddAndRun("PingHeadshot", 1);
    qivVarDefineWith("PingedHeadshot", 0);
}

// The object is pinged and pointed at a second into the line; a skip
// before that pings it at once, without a pointer.
void intro2Watch()
{
    missionScopeState();
    const int32_t event = intelEvent();
    if (event == SKIPPED) {
        if (qivVarRead("PingedHeadshot") == 0) {
            qivTimerRemove("PingHeadshot");
            qivPingShips(objectShips(), OBJECT_PING);
        } else {
            qivTutRemovePointer(OBJECT_POINTER);
        }
    } else if (event != 0) {
        qivTutRemovePointer(OBJECT_POINTER);
    } else {
        if (missionOnce(10, [] { return qivTimerDoneRemove("PingHeadshot") != 0; })) {
            qivPingShips(objectShips(), OBJECT_PING);
            qivTutPointShips(OBJECT_POINTER, objectShips());
            qivVarDefineWith("PingedHeadshot", 1);
        }
        return;
    }
    objectiveAdd("DestroyObject", mission15ObjectText);
    qivEnterState("FIIntroLBXOut", letterboxOutInit, letterboxOutWatch);
}

void letterboxOutInit()
{
    missionScopeState();
    qivTimerAddAndRun("LetterboxOutTimer", 5);
}

void letterboxOutWatch()
{
    missionScopeState();
    if (missionOnce(11, [] { return secondsLeft("LetterboxOutTimer", 4); })) {
        qivUniverseResume();
        qivSensorsClose();
        qivLetterboxOut(30);
        qivFocusAllTeams();
    }
    if (qivTimerDoneRemove("LetterboxOutTimer") != 0) {
        qivEnterState("Countdown", countdownInit, countdownWatch);
    }
}

void countdownInit()
{
    missionScopeState();
    qivTimerAddAndRun("EndofLevel", qivVarRead("G_CountdownTime"));
    qivMessageToAll("StartedCountdown");
    qivVarDefineWith("G_HeadshotDestroyed", 0);
}

void enterEvaluate()
{
    qivEnterState("EvaluateWinner", evaluateInit, evaluateWatch);
}

// One warning at each of its seconds while the object is still there.
void countdownWatch()
{
    missionScopeState();
    for (const Warning& warning : warnings) {
        if (secondsLeft("EndofLevel", warning.secondsLeft) && qivVarRead("G_HeadshotDestroyed") == 0) {
            qivSpeechEvent(warning.speech, 0);
        }
    }
    if (qivTimerDoneRemove("EndofLevel") != 0) {
        enterEvaluate();
    }
}

void evaluateInit()
{
    missionScopeState();
    qivTimerAddAndRun("VazAndDone", 12);
}

// The mothership lost fails the mission; otherwise the way out opens
// twelve seconds in.
void evaluateWatch()
{
    missionScopeState();
    if (missionOnce(12, [] { return qivVarRead("G_HeadshotDestroyed") == 1; })) {
        qivObjectiveSetState("DestroyObject", 1);
    }
    if (mothershipLost()) {
        qivObjectivesRemoveAll();
        qivMissionFailed();
        mission15StartDead();
    }
    if (missionOnce(13, [] { return qivTimerDoneRemove("VazAndDone") != 0; })) {
        objectiveAdd("Hyperspace", mission15HyperspaceText);
        qivSpeechEvent(SPEECH_HYPERSPACE, 0);
    }
}

const AitWatchFn eventsWatches[] = {
    mission15EventsWatch, preNisWatch,       playNisWatch,   intro1Watch,   letterboxInWatch,
    intro2Watch,          letterboxOutWatch, countdownWatch, evaluateWatch,
};

} // namespace

void mission15EventsInit()
{
    missionScopeMachine();
    qivEnterState("PreNIS", preNisInit, preNisWatch);
}

// The mothership lost or the object destroyed ends the story at once,
// whatever it was telling.
void mission15EventsWatch()
{
    missionScopeMachine();
    if (missionOnce(1, [] { return mothershipLost(); })) {
        enterEvaluate();
    } else if (missionOnce(2, [] { return qivTeamGotMessage("HeadShotDestroyed") != 0; })) {
        qivObjectiveSetState("DestroyObject", 1);
        enterEvaluate();
    }
}

const AitWatchFn* mission15EventsWatches(int32_t* count)
{
    *count = int32_t(sizeof eventsWatches / sizeof eventsWatches[0]);
    return eventsWatches;
}
