// Mission 10's fleet intelligence on "DummyTeam": the opening line and the
// station's cinematic, the outpost briefing with its pointer, then the hub
// "Done", from which the proximity-detector line, the safe route through the
// radiation, the escaping carrier, the attack on the defences and the mine
// layers are told once each as they arise, and the three objectives replay
// their briefings when clicked.  A press of the skip button ends a briefing
// at once.
#include "missions/mission10.h"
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

// Tells the mission's story as a chain of states, each of which starts a line, a timer or a
// cinematic in its init and waits for the end of it in its watch. flowWatch starts the chain once;
// the opening, the cinematic and the outpost briefing then lead to the hub, whose watch picks one
// telling at a time and to which every telling returns. Click variables both ask for a replay and
// shorten it, and are removed on each entry to the hub. Helpers that enter a state themselves
// report it, so that their callers do not enter a second one.
constexpr uint32_t SPEECH_OPENING = 0x10000A66u;
constexpr uint32_t SPEECH_OUTPOST = 0x10001269u;
constexpr uint32_t SPEECH_CLOSE_FIRST = 0x10000A67u;
constexpr uint32_t SPEECH_CLOSE_SECOND = 0x10001268u;
constexpr uint32_t SPEECH_PROXIMITY = 0x1000126Du;
constexpr uint32_t SPEECH_SAFE_ROUTE = 0x1000130Du;
constexpr uint32_t SPEECH_CARRIER_RACE0 = 0x10001270u;
constexpr uint32_t SPEECH_CARRIER_RACE1 = 0x10001271u;
constexpr uint32_t SPEECH_ATTACK_DEFENCES = 0x1000126Fu;
constexpr uint32_t SPEECH_MINE_LAYER = 0x1000126Eu;
constexpr int32_t SOUND_CUT = 262;
constexpr int32_t MUSIC_STATION = 15;
// Must agree with the "G_Nis6Complete" variable that nisingWatch waits for.
constexpr int32_t NIS_STATION = 6;

const MissionText outpostText = {"Destroy the Research Outpost", "Detruire l'avant-poste de recherche",
                                 "Den Forschungsposten zerstoeren", "Destruir el puesto de investigacion",
                                 "Distruggere l'avamposto di ricerca"};
const MissionText carrierText = {"Destroy the Enemy Carrier", "Detruire le porte-vaisseaux ennemi",
                                 "Den feindlichen Traeger zerstoeren", "Destruir el portanaves enemigo",
                                 "Distruggere la portaerei nemica"};
const MissionText defencesText = {"Destroy all Defence Forces", "Detruire toutes les forces de defense",
                                  "Alle Verteidigungskraefte zerstoeren", "Destruir todas las fuerzas de defensa",
                                  "Distruggere tutte le forze di difesa"};

bool lineEnded()
{
    return qivIntelEventEnded() != 0;
}

// Stays true through the whole replay, because the variables are removed only by doneInit;
// radPointerInit and radPointerWatch depend on that.
bool clicked(const char* objective)
{
    return qivVarRead(objective) != 0;
}

// The skip check: true when the player pressed the skip button.
bool skipped()
{
    return missionBriefingIntelEvent() == MISSION_BRIEFING_SKIPPED;
}

// Two cancels answer the two focus calls in cutTo.
void focusCancelTwice()
{
    qivCameraFocusCancel();
    qivCameraFocusCancel();
}

// Pair each call with a cutBack on the way out of the state that follows, as StopFocusFI and
// ResearchMineLayer do.
void cutTo(const char* team)
{
    qivSoundEvent(SOUND_CUT);
    qivCameraFocus(mission10Ships(team));
    qivCameraFocus(mission10Ships(team));
}

void cutBack()
{
    qivSoundEvent(SOUND_CUT);
    focusCancelTwice();
}

// Declared here because the states name watches that are defined further down.
void introWatch();
void nisIntroWatch();
void nisingWatch();
void radPingWatch();
void radPointerWatch();
void radWatch();
void rad2Watch();
void doneWatch();
void clickRadWatch();
void researchSensorsWatch();
void safeOpenSensorsWatch();
void safeWatch();
void safePointerStationWatch();
void safeTransOutWatch();
void stopTransInWatch();
void stopFocusWatch();
void timeToKillWatch();
void mineLayerTransInWatch();
void mineLayerWatch();

void doneInit();
// Both ways into the hub run doneInit and then poll doneWatch, so either one clears the clicks.
constexpr QivFn enterDone = missionBriefingHub<doneInit, doneWatch>;
constexpr QivFn enterAlmostDone = missionBriefingHubBack<doneInit, doneWatch>;

// A step of the safe route, whose timer is asked once a skip has not ended
// the briefing; true when the timer was done.
bool stepDoneUnlessSkipped(const char* timer)
{
    // False has two meanings: the timer is still running, or a skip has already entered the hub.
    // The caller does nothing in both cases, so the hub is not replaced by the next step.
    if (skipped()) {
        qivLetterboxOut(30);
        enterAlmostDone();
        return false;
    }
    return qivTimerDoneRemove(timer) != 0;
}

// --- the opening ------------------------------------------------------------------

void introInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_OPENING, 0);
}

void introWatch()
{
    missionScopeState();
    if (lineEnded()) {
        qivEnterState(
            "NisIntro",
            [] {
                missionScopeState();
                qivLetterboxIn(90);
                // This timer name serves the opening delay, this wait and StopTransIn in turn.
                // That works because qivTimerDoneRemove takes the finished timer away before the
                // name is started again.
                qivTimerAddAndRun("FuckTimer", 3);
            },
            nisIntroWatch);
    }
}

void nisingInit()
{
    missionScopeState();
    SelectionBuffer* hidden = qivSelectionByName("FriendlyHideTemp");
    qivShipsInVolume(qivVolumeByName("ResearchStationVolume"), qivSelectionByName("HideTemp"));
    // Of the ships in the volume only the own ones are hidden, and the station is taken out first
    // because the cinematic is centred on it. The selection has to keep its contents until
    // nisingWatch, which uses it to show the same ships again.
    qivSelectOwn(hidden, qivSelectionByName("HideTemp"));
    qivSelectionRemove(hidden, mission10Ships("ResearchStation"));
    qivShipsHide(hidden);
    qivSelectionAdd(qivSelectionByName("NisCentreShip"), mission10Ships("ResearchStation"));
    qivUniversePause();
    qivVarDefineWith("G_PlayNis", NIS_STATION);
    qivSensorsMarkScriptOpen();
}

void nisIntroWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("FuckTimer") != 0) {
        qivEnterState("NISing", nisingInit, nisingWatch);
    }
}

void radPingInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_OUTPOST, 0);
    // This state is entered by the first telling and by every replay. The line is spoken each
    // time, but the objective is added only once.
    if (missionOnce(2, [] { return true; })) {
        qivObjectiveAddPrimary("DestroyResearchOutpost", missionText(outpostText), missionText(outpostText));
    }
    qivTimerAddAndRun("FIRadPINGTimer", 1);
}

void enterRadPing()
{
    qivEnterState("FIRadPING", radPingInit, radPingWatch);
}

// Waits for the cinematic to report its end, then undoes the hiding before the briefing starts, so
// that the ships are back when the station is pinged.
void nisingWatch()
{
    missionScopeState();
    if (qivVarRead("G_Nis6Complete") != 0) {
        SelectionBuffer* station = mission10Ships("ResearchStation");
        qivShipsUnhide(qivSelectionByName("FriendlyHideTemp"));
        qivShipsSeenClear(station);
        qivPingShips(station, "Research Station");
        enterRadPing();
    }
}

// A skip while the outpost is pointed out also takes the pointer away.
bool radSkipEnds()
{
    if (skipped()) {
        qivTutRemoveAllPointers();
        qivLetterboxOut(30);
        enterAlmostDone();
        return true;
    }
    return false;
}

void radPointerInit()
{
    missionScopeState();
    missionPointAtTeam("ResearchStationPOINTER", "ResearchStation");
    // The pointer stands 3 seconds in a replay and 7 in the first telling. The timer's name is
    // free again, as radPingWatch removed it before coming here.
    qivTimerAddAndRun("FIRadPINGTimer", clicked("G_CLICK_DestroyResearchOutpost") ? 3 : 7);
}

void radPingWatch()
{
    missionScopeState();
    if (radSkipEnds()) {
        return;
    }
    if (qivTimerDoneRemove("FIRadPINGTimer") != 0) {
        qivEnterState("FIRadPointer", radPointerInit, radPointerWatch);
    }
}

void radInit()
{
    missionScopeState();
    // The briefing is closed and the focus given up before the closing lines, and neither of their
    // watches looks for a skip.
    missionBriefingClose(false);
    qivSoundEvent(SOUND_CUT);
    focusCancelTwice();
    qivSpeechEvent(SPEECH_CLOSE_FIRST, 0);
}

// A replay asked for by a click ends after the pointer; the first telling
// goes on to the two closing lines.
void radPointerWatch()
{
    missionScopeState();
    if (radSkipEnds()) {
        return;
    }
    if (qivTimerDoneRemove("FIRadPINGTimer") != 0) {
        if (clicked("G_CLICK_DestroyResearchOutpost")) {
            qivLetterboxOut(30);
            enterAlmostDone();
        } else {
            qivEnterState("FIRad", radInit, radWatch);
        }
    }
}

void radWatch()
{
    missionScopeState();
    // The second line waits for the first to end, so the two do not overlap.
    if (lineEnded()) {
        qivEnterState(
            "FIRad2",
            [] {
                missionScopeState();
                qivSpeechEvent(SPEECH_CLOSE_SECOND, 0);
            },
            rad2Watch);
    }
}

void rad2Watch()
{
    missionScopeState();
    if (lineEnded()) {
        enterDone();
    }
}

// --- the hub -------------------------------------------------------------------------

void doneInit()
{
    missionScopeState();
    // Without this the click that started a replay would still be set, and doneWatch would start
    // the same replay again at once. It also drops clicks made while another telling was running.
    qivVarRemove("G_CLICK_DestroyResearchOutpost");
    qivVarRemove("G_CLICK_DestroyEnemyCarrier");
    qivVarRemove("G_CLICK_DestroyDefenceForces");
}

void researchSensorsInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_PROXIMITY, 0);
    qivVarDefineWith("G_GotProx", 1);
}

void safeOpenSensorsInit()
{
    missionScopeState();
    qivTimerAddAndRun("FISafeOpenSensorsTimer", 1);
}

// Enters the next state from within its own init, which is why doneWatch gives SafeTransIn no
// watch. The wait for the letterbox is the one-second timer of SafeOpenSensors.
void safeTransInInit()
{
    missionScopeState();
    qivLetterboxIn(90);
    qivEnterState("SafeOpenSensors", safeOpenSensorsInit, safeOpenSensorsWatch);
}

void stopTransInInit()
{
    missionScopeState();
    qivLetterboxIn(90);
    qivTimerAddAndRun("FuckTimer", 3);
}

// Shared by the first telling of the carrier and its replay by click.
void enterStopTransIn()
{
    qivEnterState("StopTransIn", stopTransInInit, stopTransInWatch);
}

void timeToKillInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_ATTACK_DEFENCES, 0);
    qivMessageToAll("WereOuttaHere");
    // The delay is drawn anew between 30 and 50 seconds; this file starts the timer but does not
    // wait for it.
    qivTimerAddAndRun("G_TimerForQuenna", qivRandomRange(30, 50));
    qivObjectiveAddPrimary("DestroyDefenceForces", missionText(defencesText), missionText(defencesText));
}

void enterTimeToKill()
{
    qivEnterState("ATimeToKill", timeToKillInit, timeToKillWatch);
}

void mineLayerTransInInit()
{
    missionScopeState();
    qivLetterboxIn(45);
    qivTimerAddAndRun("MineTimer", 2);
}

void clickRadInit()
{
    missionScopeState();
    qivLetterboxIn(30);
    qivTimerAddAndRun("FIOpenSensorsTimer", 1);
}

// At most one branch is taken per run, and their order is the priority: unsaid events first,
// clicks last. If damaged ships and intruders in the station's volume appear together, the safe
// route is told first, and the attack follows from the hub if intruders are still there.
void doneWatch()
{
    missionScopeState();
    // The condition is plainly true, so the proximity line is told on the hub's first run, ahead
    // of everything else.
    if (missionOnce(3, [] { return true; })) {
        qivEnterState("ResearchSensors", researchSensorsInit, researchSensorsWatch);
    } else if (missionOnce(4, [] { return mission10Holds(qivSelectionByName("PlayerDamaged")); })) {
        qivEnterState("SafeTransIn", safeTransInInit, nullptr);
    } else if (missionOnce(5, [] {
                   return qivEnemiesInVolume(qivVolumeByName("ResearchStationVolume"),
                                             qivSelectionByName("FuckShips")) != 0;
               })) {
        enterTimeToKill();
    } else if (missionOnce(6, [] { return qivTeamGotMessage("HelpMeOutHere") != 0; })) {
        // Each missionOnce number marks one telling as spent, so a number must not be used twice
        // in this mission.
        enterStopTransIn();
    } else if (missionOnce(7, [] { return qivTimerDoneRemove("G_MinesAreLaid") != 0; })) {
        qivEnterState("ResearchMineLayerTransIn", mineLayerTransInInit, mineLayerTransInWatch);
    } else if (clicked("G_CLICK_DestroyResearchOutpost")) {
        qivEnterState("ClickRad", clickRadInit, clickRadWatch);
    } else if (clicked("G_CLICK_DestroyEnemyCarrier")) {
        enterStopTransIn();
    } else if (clicked("G_CLICK_DestroyDefenceForces")) {
        enterTimeToKill();
    }
}

void clickRadWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("FIOpenSensorsTimer") != 0) {
        // The sensors are opened and the universe paused before the replay joins the state that
        // the first telling reaches from the cinematic.
        qivSensorsOpen(1);
        qivUniversePause();
        enterRadPing();
    }
}

void researchSensorsWatch()
{
    missionScopeState();
    if (lineEnded()) {
        enterAlmostDone();
    }
}

// --- the safe route -----------------------------------------------------------------

const char* const safePointerVolumes[] = {"HighZone3", "HighZone5a", "HighZone6", "HighZone8", "HighZone10"};
const char* const safePointerStates[] = {"FISafePointer1", "FISafePointer2", "FISafePointer3", "FISafePointer4",
                                         "FISafePointer5"};
constexpr int32_t SAFE_POINTERS = 5;

template <int32_t K>
void safePointerInit()
{
    missionScopeState();
    qivTutPointVolume("RSRoutePointerPOINTER", safePointerVolumes[K]);
    qivTimerAddAndRun("FISafePointTimer", 1);
}

// Declared first because the watch of one pointer enters the next, while entering a pointer names
// its watch.
template <int32_t K>
void safePointerWatchAt();

template <int32_t K>
void enterSafePointer()
{
    qivEnterState(safePointerStates[K], safePointerInit<K>, safePointerWatchAt<K>);
}

void safePointerStationInit()
{
    missionScopeState();
    missionPointAtTeam("ResearchStationPOINTER", "ResearchStation");
    qivTimerAddAndRun("FISafePointTimer", 2);
}

// Each pointer stands a second, then the next volume of the route; the last
// is followed by the station.
template <int32_t K>
void safePointerWatchAt()
{
    missionScopeState();
    if (stepDoneUnlessSkipped("FISafePointTimer")) {
        // The old pointer goes before the next is set, as all five use the same pointer name.
        qivTutRemoveAllPointers();
        // For K = 0 the next is pointer 1, "HighZone5a"; for K = 4, 5 < 5 fails and the station
        // follows. The test has to be made by the compiler: with a plain if, enterSafePointer<5>
        // and its successors would be instantiated too, past the end of the tables.
        if constexpr (K + 1 < SAFE_POINTERS) {
            enterSafePointer<K + 1>();
        } else {
            qivEnterState("FISafePointerStation", safePointerStationInit, safePointerStationWatch);
        }
    }
}

void safeInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_SAFE_ROUTE, 0);
    // The route runs on timers and not on the end of the line. From the opening of the sensors
    // they add up to 1 + 4 + 5 * 1 + 2 + 1 = 13 seconds, so a longer recording needs longer
    // timers.
    qivTimerAddAndRun("FISafeTimer", 4);
}

void safeOpenSensorsWatch()
{
    missionScopeState();
    if (stepDoneUnlessSkipped("FISafeOpenSensorsTimer")) {
        qivSensorsOpen(1);
        qivUniversePause();
        qivEnterState("FISafe", safeInit, safeWatch);
    }
}

void safeWatch()
{
    missionScopeState();
    if (stepDoneUnlessSkipped("FISafeTimer")) {
        enterSafePointer<0>();
    }
}

void safeTransOutInit()
{
    missionScopeState();
    qivLetterboxOut(60);
    qivTimerAddAndRun("TimerSafeTransOut", 1);
}

void safePointerStationWatch()
{
    missionScopeState();
    if (stepDoneUnlessSkipped("FISafePointTimer")) {
        qivEnterState("SafeTransOut", safeTransOutInit, safeTransOutWatch);
    }
}

void safeTransOutWatch()
{
    missionScopeState();
    // The skip is no longer asked here: the letterbox is already on its way out and the hub comes
    // next in any case.
    if (qivTimerDoneRemove("TimerSafeTransOut") != 0) {
        enterAlmostDone();
    }
}

// --- the carrier, the defences and the mine layers ------------------------------

void stopFocusInit()
{
    missionScopeState();
    // The line depends on the player's race. For any other value nothing is spoken, but the
    // objective, the ping and the timer still follow, so the state ends normally.
    if (qivPlayerRace() == 0) {
        qivSpeechEvent(SPEECH_CARRIER_RACE0, 0);
    } else if (qivPlayerRace() == 1) {
        qivSpeechEvent(SPEECH_CARRIER_RACE1, 0);
    }
    qivObjectiveAddPrimary("DestroyEnemyCarrier", missionText(carrierText), missionText(carrierText));
    qivPingShips(mission10Ships("EliteCarrier"), "EscapingCarrier");
    qivTimerAddAndRun("FIStopTimer", 3);
}

void stopTransInWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("FuckTimer") != 0) {
        // The cut comes before the state is entered, so the camera is already on the carrier when
        // the line starts. stopFocusWatch undoes it.
        cutTo("EliteCarrier");
        qivEnterState("StopFocusFI", stopFocusInit, stopFocusWatch);
    }
}

void stopFocusWatch()
{
    missionScopeState();
    // Ends after three seconds by the timer, whether or not the line has finished.
    if (qivTimerDoneRemove("FIStopTimer") != 0) {
        qivLetterboxOut(45);
        cutBack();
        enterDone();
    }
}

void timeToKillWatch()
{
    missionScopeState();
    // The station's music starts only after the line has been heard.
    if (lineEnded()) {
        qivMusicPlay(MUSIC_STATION);
        enterDone();
    }
}

void mineLayerInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_MINE_LAYER, 0);
    qivVarDefineWith("G_MiningTheField", 1);
}

void mineLayerTransInWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("MineTimer") != 0) {
        // Input is locked from the cut until the line ends. mineLayerWatch is the only way out of
        // the state, and any further exit would have to unlock it as well.
        qivGameInputLock(1);
        cutTo("MineLayingTeam2");
        qivEnterState("ResearchMineLayer", mineLayerInit, mineLayerWatch);
    }
}

void mineLayerWatch()
{
    missionScopeState();
    if (lineEnded()) {
        qivLetterboxOut(45);
        // The camera is given back before the input is unlocked, so the player regains control
        // with the view already restored.
        cutBack();
        qivGameInputLock(0);
        enterAlmostDone();
    }
}

// --- the machine ------------------------------------------------------------------------

void flowInit()
{
    missionScopeMachine();
    qivTimerAddAndRun("FuckTimer", 2);
}

// Polled as the machine's own watch. The timer's name is used again by NisIntro and StopTransIn,
// and missionOnce keeps those later timers from bringing the opening back.
void flowWatch()
{
    missionScopeMachine();
    if (missionOnce(1, [] { return qivTimerDoneRemove("FuckTimer") != 0; })) {
        qivEnterState("Intro", introInit, introWatch);
    }
}

// Holds the machine's watch and that of every state above, the five pointer steps as separate
// instances; SafeTransIn has none to list.
const AitWatchFn flowWatches[] = {
    flowWatch,
    introWatch,
    nisIntroWatch,
    nisingWatch,
    radPingWatch,
    radPointerWatch,
    radWatch,
    rad2Watch,
    doneWatch,
    clickRadWatch,
    researchSensorsWatch,
    safeOpenSensorsWatch,
    safeWatch,
    safePointerWatchAt<0>,
    safePointerWatchAt<1>,
    safePointerWatchAt<2>,
    safePointerWatchAt<3>,
    safePointerWatchAt<4>,
    safePointerStationWatch,
    safeTransOutWatch,
    stopTransInWatch,
    stopFocusWatch,
    timeToKillWatch,
    mineLayerTransInWatch,
    mineLayerWatch,
};

} // namespace

const Mission10Machine mission10MissionFlow = {"MissionFlow", flowInit, flowWatch};

const AitWatchFn* mission10FlowWatches(int32_t* count)
{
    *count = int32_t(sizeof flowWatches / sizeof flowWatches[0]);
    return flowWatches;
}
