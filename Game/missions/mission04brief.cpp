// Mission 4's briefings: the machine "MissionBriefing" on the team
// "TeamOfDummys", which takes no orders.  It gives the resource briefing,
// starts the traders' visit once the player has harvested enough, and from
// its resting state "Done" plays each report of the fight once its trigger
// holds: the raiders' strike, the ion frigates, the carrier's retreat, the
// warnings about the traders and the carrier sighted; a clicked objective
// replays its report.
#include <initializer_list>

#include "missions/mission04.h"
#include "missions/missionbriefing.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

// The test for the end of the spoken line, under a short name. States that ask it can leave early;
// those that do not run purely on their timers.
constexpr auto intelWait = mission04IntelWait;

constexpr uint32_t SPEECH_OPENING = 0x100009deu;
constexpr uint32_t SPEECH_RESOURCES = 0x100011dfu;
constexpr uint32_t SPEECH_BUILD_CONTROLLER = 0x100011e0u;
constexpr uint32_t SPEECH_CONTROLLER_EXISTS = 0x100012f9u;
constexpr uint32_t SPEECH_ION_FRIGATES = 0x100011f2u;
constexpr uint32_t SPEECH_PROTECT = 0x10001330u;
constexpr uint32_t SPEECH_PROTECT_COLLECTORS = 0x100011f1u;
constexpr uint32_t SPEECH_CARRIER_RACE0 = 0x100011f5u;
constexpr uint32_t SPEECH_CARRIER_RACE1 = 0x100011f4u;
constexpr uint32_t SPEECH_FIRST_WARNING = 0x100021eeu;
constexpr uint32_t SPEECH_SECOND_WARNING = 0x100011efu;
constexpr uint32_t SPEECH_FIGHT_BACK = 0x100021f0u;
constexpr uint32_t SPEECH_CARRIER_SIGHTED = 0x100011f3u;
constexpr int32_t SOUND_NEW_INTEL = 262;
constexpr int32_t MUSIC_TRACK = 12;

// Adds a primary objective with both texts looked up by the same name, so the name must match a
// row of the objective table for translated words to appear.
void objectivePrimary(const char* name)
{
    qivObjectiveAddPrimary(name, mission04ObjectiveText(name), mission04ObjectivePopup(name));
}

// Goes through the shared "FirstShip" selection, so each call replaces the ship the previous one
// put there. Pointers are taken down together in doneInit.
void pointAtFirstShip(const char* pointer, const char* team)
{
    qivTutPointShip(pointer, mission04FirstShipOf(team));
}

// Declared this early because enterDone is built from them, while nearly every state below ends by
// calling enterDone.
void doneInit();
void doneWatch();
constexpr QivFn enterDone = missionBriefingHub<doneInit, doneWatch>;

// A state whose line ends the briefing early: the bars go out.
void lineEndsWithBars()
{
    // Needed on this path because the normal closing state, which takes the bars out, is skipped,
    // and doneInit does not touch them.
    qivLetterboxOut(30);
    enterDone();
}

// Waits for its timer (kept) and then opens the sensors for the next state.
template <const char* Timer, void (*Next)()>
void sensorsWatch()
{
    missionScopeState();
    if (qivTimerDone(Timer)) {
        missionBriefingSensorsOpen();
        Next();
    }
}

// A last state that closes the bars: its timer (removed) or the line ends it.
template <const char* Timer>
void transOutWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove(Timer) || intelWait()) {
        enterDone();
    }
}

// --- the resource briefing -----------------------------------------------------------

constexpr char TRANS_OUT_TIMER[] = "FiTransOut";
// The resource briefing has its own closing watch, since it must also start the hint timer. The
// other name is a template argument, which C++ accepts as a named array but not as a string
// literal.
constexpr char RESOURCE_TRANS_OUT_TIMER[] = "TimerTransOut";

// The states run from top to bottom, each entering the next one's watch, so the watches are
// declared ahead of their definitions.
void resourceVeinsWatch();
void resourcePingWatch();
void resourceTransOutWatch();
void resourceSensorsWatch();

// Entered after the opening speech and again when the collecting objective is clicked. The first
// state moves on from inside its own init, which is why it has no watch.
void enterResourceVeinsTransIn()
{
    qivEnterState(
        "ResourceVeinsTransIn",
        [] {
            missionScopeState();
            qivLetterboxIn(90);
            qivEnterState(
                "ResourceVeinsOpenSensors",
                [] {
                    missionScopeState();
                    // On the first run this timer starts about 9 s into the machine's life (4 s
                    // before the opening, 5 s of opening), so the resource line follows at about
                    // 13 s.
                    qivTimerAddAndRun(MISSION_BRIEFING_SENSORS_TIMER, 4);
                },
                resourceSensorsWatch);
        },
        nullptr);
}

// Waits on the timer alone; the end of the opening speech is not asked for.
void introWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("BriefingTimer")) {
        enterResourceVeinsTransIn();
    }
}

void resourceSensorsWatch()
{
    missionScopeState();
    if (missionBriefingSensorsDue()) {
        qivEnterState(
            "FIResourceVeins",
            [] {
                missionScopeState();
                qivSpeechEvent(SPEECH_RESOURCES, 0);
                objectivePrimary("CollectResources");
                // One second of the line passes before the pointer at the veins appears.
                qivTimerAddAndRun("FISeTimer", 1);
            },
            resourceVeinsWatch);
    }
}

// Ends early if the line is over, otherwise moves to the pointer after its timer. The line is
// tested first, so it wins when both hold in the same pass.
void resourceVeinsWatch()
{
    missionScopeState();
    if (intelWait()) {
        // Starts the delay that holds back the controller hints: 30 s when the line ends here, 15
        // s when the briefing runs through to its closing state. Both ways out start it, since
        // controllerHint waits for this timer.
        qivTimerAddAndRun("G_TimerSecondaryObjective01", 30);
        lineEndsWithBars();
    } else if (qivTimerDoneRemove("FISeTimer")) {
        qivEnterState(
            "FIResourceVeinsPING",
            [] {
                missionScopeState();
                qivTutPointVolume("ResourceVeinsPOINTER", "ResourcePointerVolume");
                qivTimerAddAndRun("FIFIResourceVeinsPINGTimer", 5);
            },
            resourcePingWatch);
    }
}

// The line's end is not tested here, so the pointer stays for its full 5 s. A line that ended
// meanwhile is left to the closing state.
void resourcePingWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("FIFIResourceVeinsPINGTimer")) {
        qivEnterState(
            "ResourceVeinsTransOut",
            [] {
                missionScopeState();
                qivLetterboxOut(60);
                qivTimerAddAndRun(RESOURCE_TRANS_OUT_TIMER, 1);
            },
            resourceTransOutWatch);
    }
}

// Whichever comes first, the 1 s timer or the end of the line, leads to rest. On the full path
// that is at most about 7 s after the line began: 1 + 5 + 1.
void resourceTransOutWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove(RESOURCE_TRANS_OUT_TIMER) || intelWait()) {
        qivTimerAddAndRun("G_TimerSecondaryObjective01", 15);
        enterDone();
    }
}

// --- the resource controller's hints ---------------------------------------------------

// The hints and the warnings below are lines that rest once they end.
void hasTechSpeak()
{
    qivSpeechEvent(SPEECH_BUILD_CONTROLLER, 0);
    const char* const name = "BuildResourceController";
    qivObjectiveAddSecondary(name, mission04ObjectiveText(name), mission04ObjectivePopup(name));
}

// These records are template arguments of the enter and watch functions, so each needs its own
// missionSpokenLineWatch entry in briefWatches.
const MissionSpokenLine hasTech = {"HasTech", hasTechSpeak, nullptr, enterDone};
const MissionSpokenLine hasShip = {"HasShip", missionSpeak<SPEECH_CONTROLLER_EXISTS>, nullptr, enterDone};

// Shared by the first hint and by a click on the controller objective; the click path skips the
// conditions in controllerHint.
void enterHasTech()
{
    missionSpokenLineEnter<hasTech>();
}

// At most two hints, only after the secondary objective's timer and while
// the traders are away; a controller in the resource volume meets it.
bool controllerHint()
{
    // These conditions hold back more than the hints: a controller standing in the volume is not
    // noticed until the timer has run out and the traders are gone. Once the objective is met, the
    // function stops here for good unless its state changes.
    if (qivTimerDone("G_TimerSecondaryObjective01") == 0 || qivObjectiveState("BuildResourceController") == 1 ||
        qivVarRead("G_TradersRHere") == 1) {
        return false;
    }
    qivEnemiesInVolume(qivVolumeByName("MajorResourceVolume"), qivSelectionByName("PResourcing"));
    const int32_t inVolume = qivSelectType(qivSelectionByName("PResourceController"), qivSelectionByName("PResourcing"),
                                           "ResourceController");
    const int32_t owned = qivFindEnemyShipsOfType(qivSelectionByName("PlayerShips"), "ResourceController");
    // Each hint has its own flag, so at most one of each is spoken. The flag is set before the
    // state changes, and true tells doneWatch to stop, so that it does not enter a second state in
    // the same pass.
    if (owned == 0 && qivVarRead("GotVar") != 1) {
        qivVarDefineWith("GotVar", 1);
        enterHasTech();
        return true;
    }
    // This return comes before the volume check. With a controller already in place, the first
    // pass speaks the line, and only a later pass back in "Done" meets the objective.
    if (owned != 0 && qivVarRead("GotVar2") != 1) {
        qivVarDefineWith("GotVar2", 1);
        missionSpokenLineEnter<hasShip>();
        return true;
    }
    if (inVolume > 0) {
        qivObjectiveSetState("BuildResourceController", 1);
    }
    return false;
}

// --- the ion frigates ------------------------------------------------------------------

const char* const ION_FRIGATES[] = {"IonFrig1", "IonFrig2", "IonFrig3"};
// Matched by index with ION_FRIGATES; the pointer loop runs to a fixed 3, so both lists must keep
// three entries.
const char* const FRIGATE_POINTERS[] = {"Frig1POINTER", "Frig2POINTER", "Frig3POINTER"};

void frigateFIWatch();
void frigatePointerWatch();
// The line starts only after sensorsWatch has opened the sensors, which calls this function as its
// Next.
void enterFrigateFI()
{
    qivEnterState(
        "FrigateFI",
        [] {
            missionScopeState();
            qivSpeechEvent(SPEECH_ION_FRIGATES, 0);
            qivTimerAddAndRun("TimerResourceVeins", 2);
        },
        frigateFIWatch);
}

// Has no condition: the state lasts until its first watch pass and then moves on to the sensors
// timer.
void frigatesTransInWatch()
{
    missionScopeState();
    qivEnterState(
        "FrigatesFIOpenSensors",
        [] {
            missionScopeState();
            qivTimerAddAndRun(MISSION_BRIEFING_SENSORS_TIMER, 1);
        },
        sensorsWatch<MISSION_BRIEFING_SENSORS_TIMER, enterFrigateFI>);
}

void enterFrigatesTransIn()
{
    qivEnterState(
        "FrigatesFITransIn",
        [] {
            missionScopeState();
            qivLetterboxIn(45);
            qivMusicPlay(MUSIC_TRACK);
            // The label is the same for the three teams, and a ping is set for each team's ships
            // before the sensors open.
            for (const char* team : ION_FRIGATES) {
                qivPingShips(qivTeamShipsByName(team), mission04FrigatePingLabel());
            }
        },
        frigatesTransInWatch);
}

// This report runs on timers only and never asks whether the line has ended: 2 s of line, then 4 s
// of pointers, then rest.
void frigateFIWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("TimerResourceVeins")) {
        qivEnterState(
            "FrigatesFIPingAndPointer",
            [] {
                missionScopeState();
                for (int32_t i = 0; i < 3; ++i) {
                    pointAtFirstShip(FRIGATE_POINTERS[i], ION_FRIGATES[i]);
                }
                qivTimerAddAndRun("FIPointerTimer", 4);
            },
            frigatePointerWatch);
    }
}

void frigatePointerWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("FIPointerTimer")) {
        qivEnterState(
            "FrigatesFITransOut",
            [] {
                missionScopeState();
                qivLetterboxOut(60);
                // Rest is entered from this state's init, so the bars get no closing timer and the
                // state needs no watch.
                enterDone();
            },
            nullptr);
    }
}

// --- protect the fleet and destroy the carrier --------------------------------------------

// A report of an objective: bars in, the sensors after a timer, the line
// with its objective, a pointer, bars out.  Both reports run the same
// five states under their own names.
struct Report {
    // The first five fields are state names in the order the report passes through them.
    const char* transIn;
    const char* openSensors;
    const char* line;
    const char* pointer;
    const char* transOut;
    // The timer that separates the start of the line from the pointer; its length is chosen in
    // reportSensorsWatch, 2 s for protection and 1 s for the carrier.
    const char* lineTimer;
    // How long the pointer state lasts, unless the line ends sooner.
    int32_t pointerSeconds;
};

// The rows must stay in the order of the enumerators below, which index this table.
const Report REPORTS[2] = {
    {"PTFTransIn", "PTFOpenSensors", "ProtectFI", "PTFPingAndPointer", "PTFTransOut", "TimerProtect", 9},
    {"DP1TransIn", "DP1OpenSensors", "DP1CFI", "DP1PingAndPointer", "DP1TransOut", "TimerDP1C", 8},
};
// Used as template argument, table index and branch choice alike: PROTECT is 0, CARRIER is 1.
enum : int32_t { PROTECT, CARRIER };

// G_FirstStriker counts from 1 in this order, so 3 means STRIKERS[2], "StdCorvette1". The order
// differs from RAIDER_TEAMS in mission04.cpp, and the two lists cannot be swapped for each other.
const char* const STRIKERS[] = {"RaiderHarrassFighters", "RaiderFighters", "StdCorvette1", "StdCorvette2",
                                "MissileCorvette1"};

// Declared ahead because each step of the report names the watch of the step after it.
template <int32_t R>
void reportLineWatch();
template <int32_t R>
void reportPointerWatch();

// The protection report keeps its sensors timer; the carrier's removes it.
template <int32_t R>
void reportSensorsWatch()
{
    missionScopeState();
    const bool due = R == PROTECT ? qivTimerDone(MISSION_BRIEFING_SENSORS_TIMER) != 0
                                  : qivTimerDoneRemove(MISSION_BRIEFING_SENSORS_TIMER) != 0;
    if (!due) {
        return;
    }
    missionBriefingSensorsOpen();
    qivEnterState(
        REPORTS[R].line,
        [] {
            missionScopeState();
            if constexpr (R == PROTECT) {
                // The speech depends on whether "ResourcersNearby" holds a ship at the moment the
                // line starts; the objective added is the same either way.
                const bool collectors = qivSelectionCount(qivSelectionByName("ResourcersNearby")) > 0;
                qivSpeechEvent(collectors ? SPEECH_PROTECT_COLLECTORS : SPEECH_PROTECT, 0);
                objectivePrimary("ProtectTheFleet");
            } else {
                mission04RaceSpeech(SPEECH_CARRIER_RACE0, SPEECH_CARRIER_RACE1);
                objectivePrimary("DestroyP1Ms");
            }
            qivTimerAddAndRun(REPORTS[R].lineTimer, R == PROTECT ? 2 : 1);
        },
        reportLineWatch<R>);
}

// The state functions are lambdas without captures, which can be passed as plain function
// pointers. They reach their row only because R is a compile-time constant, so a run-time report
// number would not work here.
template <int32_t R>
void enterReport()
{
    qivEnterState(
        REPORTS[R].transIn,
        [] {
            missionScopeState();
            qivLetterboxIn(90);
            qivEnterState(
                REPORTS[R].openSensors,
                [] {
                    missionScopeState();
                    qivTimerAddAndRun(MISSION_BRIEFING_SENSORS_TIMER, 2);
                },
                reportSensorsWatch<R>);
        },
        nullptr);
}

// The line's end is tested before the timer, so a line that is already over leads straight to rest
// and no pointer is shown.
template <int32_t R>
void reportLineWatch()
{
    missionScopeState();
    if (intelWait()) {
        lineEndsWithBars();
    } else if (qivTimerDoneRemove(REPORTS[R].lineTimer)) {
        qivEnterState(
            REPORTS[R].pointer,
            [] {
                missionScopeState();
                if constexpr (R == PROTECT) {
                    const int32_t striker = qivVarRead("G_FirstStriker");
                    // With no striker recorded (0) no pointer is set, but the timer below still
                    // starts, so the report goes on as usual. The range check also keeps the index
                    // within the five entries.
                    if (striker >= 1 && striker <= 5) {
                        pointAtFirstShip("BadPOINTER", STRIKERS[striker - 1]);
                    }
                } else {
                    pointAtFirstShip("GoodPOINTER", "P1Mothership");
                }
                qivTimerAddAndRun("FIPointerTimer", REPORTS[R].pointerSeconds);
            },
            reportPointerWatch<R>);
    }
}

// If the line outlasts the timers, the protection report takes about 14 s from its sensors timer
// to rest (2 + 2 + 9 + 1) and the carrier's about 12 s (2 + 1 + 8 + 1).
template <int32_t R>
void reportPointerWatch()
{
    missionScopeState();
    if (intelWait()) {
        lineEndsWithBars();
    } else if (qivTimerDoneRemove("FIPointerTimer")) {
        qivEnterState(
            REPORTS[R].transOut,
            [] {
                missionScopeState();
                qivLetterboxOut(60);
                qivTimerAddAndRun(TRANS_OUT_TIMER, 1);
            },
            transOutWatch<TRANS_OUT_TIMER>);
    }
}

// --- the traders' warnings and the carrier sighted ------------------------------------------

// The second warning only while the player still fires on the traders.
void secondWarningSpeak()
{
    // If the player has stopped firing by now, the state is left from within its own opening step
    // and nothing is spoken.
    if (qivSelectionCount(qivSelectionByName("TraderAttackers")) == 0) {
        enterDone();
    } else {
        qivSpeechEvent(SPEECH_SECOND_WARNING, 0);
    }
}

const MissionSpokenLine secondWarning = {"RUCrazy", secondWarningSpeak, nullptr, enterDone};
const MissionSpokenLine fightBack = {"YoureMeat", missionSpeak<SPEECH_FIGHT_BACK>, nullptr, enterDone};

// The 2 s count from the start of the first warning, whose end is not waited for.
void warningWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("UBetterStop")) {
        missionSpokenLineEnter<secondWarning>();
    }
}

// No timer limits this state: the view stays on the carrier until the line ends, and the bars, the
// camera and the state are then released together.
void carrierSightedWatch()
{
    missionScopeState();
    if (intelWait()) {
        qivLetterboxOut(30);
        qivSoundEvent(SOUND_NEW_INTEL);
        qivCameraFocusCancel();
        qivCameraFocusCancel();
        enterDone();
    }
}

// The bars have 4 s before the camera turns to the carrier and the line begins.
void carrierTransInWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("CarrierFocusTimer")) {
        qivEnterState(
            "RenderedCarrier",
            [] {
                missionScopeState();
                qivSoundEvent(SOUND_NEW_INTEL);
                qivCameraFocus(qivTeamShipsByName("P1Mothership"));
                qivCameraFocus(qivTeamShipsByName("P1Mothership"));
                qivSpeechEvent(SPEECH_CARRIER_SIGHTED, 0);
            },
            carrierSightedWatch);
    }
}

// --- the resting state -----------------------------------------------------------------

void doneInit()
{
    missionScopeState();
    qivTutRemoveAllPointers();
    qivUniverseResume();
    // Closes the sensors only when they are open, since lines such as the hints reach this state
    // without having opened them.
    if (qivSensorsIsOpen(1) == 1) {
        qivSensorsClose();
    }
    // Clicks made during a report are dropped on the way back to rest. This also uses up the click
    // that started a replay, which would otherwise start again at once.
    for (const char* click : {"G_CLICK_ProtectTheFleet", "G_CLICK_BuildResourceController", "G_CLICK_DestroyP1Ms",
                              "G_CLICK_CollectResources"}) {
        qivVarRemove(click);
    }
}

// The hints first, then the first report whose trigger holds.
void doneWatch()
{
    missionScopeState();
    // A spoken hint has already changed the state, so the pass must end here.
    if (controllerHint()) {
        return;
    }
    // The chain enters at most one report per pass, and its triggers are tested only while the
    // machine rests. One that comes true during another report and still holds afterwards is
    // played on return: ion frigates arriving during the protection report wait for it to finish.
    if (missionOnce(10, [] {
            return qivVarRead("G_ResourcersAttacked") == 1 || mission04TeamShips("RaiderHarrassFighters") == 0;
        })) {
        qivMusicPlay(MUSIC_TRACK);
        enterReport<PROTECT>();
    } else if (missionOnce(11, [] { return qivVarRead("G_IonFrigsHere") == 1; })) {
        enterFrigatesTransIn();
    } else if (missionOnce(12, [] {
                   // If the carrier's team is already empty, this trigger does not fire and its
                   // step stays unused. The click on the objective below has no such test.
                   return qivVarRead("G_IcantLetYouGo") == 1 && mission04TeamShips("P1Mothership") > 0;
               })) {
        enterReport<CARRIER>();
    } else if (qivVarRead("G_PlayerHostile") == 1) {
        qivEnterState(
            "FirstWarning",
            [] {
                missionScopeState();
                // This branch has no missionOnce, so raising the value from 1 to 2 is what keeps
                // the warning from repeating on the next return to rest.
                qivVarDefineWith("G_PlayerHostile", 2);
                qivSpeechEvent(SPEECH_FIRST_WARNING, 0);
                qivTimerAddAndRun("UBetterStop", 2);
            },
            warningWatch);
    } else if (missionOnce(13, [] { return qivVarRead("G_PlayerHostile2") == 1; })) {
        missionSpokenLineEnter<fightBack>();
    } else if (missionOnce(14, [] { return qivShipsSeenBy(qivTeamShipsByName("P1Mothership"), 3) != 0; })) {
        qivEnterState(
            "CarrierTransIn",
            [] {
                missionScopeState();
                qivLetterboxIn(90);
                qivTimerAddAndRun("CarrierFocusTimer", 4);
            },
            carrierTransInWatch);
    } else if (qivVarRead("G_CLICK_BuildResourceController") != 0) {
        enterHasTech();
    } else if (qivVarRead("G_CLICK_CollectResources") != 0) {
        enterResourceVeinsTransIn();
    } else if (qivVarRead("G_CLICK_DestroyP1Ms") != 0) {
        enterReport<CARRIER>();
    } else if (qivVarRead("G_CLICK_ProtectTheFleet") != 0) {
        enterReport<PROTECT>();
    }
}

void briefingInit()
{
    // The machine's init and watch use the team scope, while the states use the state scope.
    missionScopeTeam(QIV_SCOPE_MACHINE);
    qivVarDefineWith("G_AreTheyHere", 0);
    qivTimerAddAndRun("TimerFIInitialBriefing", 4);
}

// The opening briefing 4 s in; the traders 9 s after 600 units harvested,
// whatever the machine is doing.
void briefingWatch()
{
    // This watch belongs to the machine and not to a state, which is why harvesting is noticed in
    // the middle of a briefing too.
    missionScopeTeam(QIV_SCOPE_MACHINE);
    if (missionOnce(8, [] { return qivTimerDone("TimerFIInitialBriefing") != 0; })) {
        qivEnterState(
            "ResourceVeinsIntro",
            [] {
                missionScopeState();
                qivSpeechEvent(SPEECH_OPENING, 0);
                qivTimerAddAndRun("BriefingTimer", 5);
            },
            introWatch);
        // Leaves the harvest check to the next pass, after the opening state has been entered.
        return;
    }
    // The limit is inclusive: 599 does nothing, 600 starts the traders' timer and meets the
    // collecting objective in the same pass.
    if (missionOnce(9, [] { return qivPlayerRUsHarvested() >= 600; })) {
        qivTimerAddAndRun("G_TimerTradersVisit", 9);
        qivObjectiveSetState("CollectResources", 1);
    }
}

// A new state's watch has to be added here, because mission04WatchTable collects nothing else from
// this file. Each template instance counts as a watch of its own, so the reports fill six entries,
// while their closing watch is one shared instance. The 25 entries count towards the 160 places of
// the joint table.
const AitWatchFn briefWatches[] = {
    briefingWatch,
    introWatch,
    resourceSensorsWatch,
    resourceVeinsWatch,
    resourcePingWatch,
    resourceTransOutWatch,
    missionSpokenLineWatch<hasTech>,
    missionSpokenLineWatch<hasShip>,
    missionSpokenLineWatch<secondWarning>,
    missionSpokenLineWatch<fightBack>,
    frigatesTransInWatch,
    sensorsWatch<MISSION_BRIEFING_SENSORS_TIMER, enterFrigateFI>,
    frigateFIWatch,
    frigatePointerWatch,
    reportSensorsWatch<PROTECT>,
    reportLineWatch<PROTECT>,
    reportPointerWatch<PROTECT>,
    reportSensorsWatch<CARRIER>,
    reportLineWatch<CARRIER>,
    reportPointerWatch<CARRIER>,
    transOutWatch<TRANS_OUT_TIMER>,
    warningWatch,
    carrierTransInWatch,
    carrierSightedWatch,
    doneWatch,
};

} // namespace

// machineNamed finds the machine by this string. If it differed from the name in the MACHINES row,
// mission04Init would pass over the row and there would be no briefings.
const Mission04Machine mission04BriefingMachine = {"MissionBriefing", briefingInit, briefingWatch};

// The count comes from the array's size, so an added entry needs no change here.
const AitWatchFn* mission04BriefWatches(int32_t* count)
{
    *count = int32_t(sizeof briefWatches / sizeof briefWatches[0]);
    return briefWatches;
}
