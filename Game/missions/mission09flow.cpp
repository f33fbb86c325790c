// Mission 9's fleet intelligence: the machine "MissionFlow" on "DummyTeam",
// its hub "Done" that starts one sequence at a time as the story's messages
// come in, the opening investigation of the alien vessel and the warning
// once its field has seized three times.
#include "missions/mission09.h"
#include "missions/missionbriefing.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

// Runs fleet intelligence as a chain of states, with one watch for the machine and one for the
// current state. mission09FlowInit starts a five-second timer, mission09FlowWatch then enters the
// opening, and the opening ends in the hub, where doneWatch picks the next sequence. A state's
// init starts a timer or a line; its watch waits for one of these and enters the next state.
// Variables, messages and named timers carry the story between the machines.
constexpr uint32_t SPEECH_GHOST_INTRO = 0x10000A4Bu;
constexpr uint32_t SPEECH_GHOST = 0x1000124Cu;
constexpr uint32_t SPEECH_GHOST2 = 0x1000124Du;
constexpr uint32_t SPEECH_YOURE_STUPID = 0x10001250u;

bool isOne(const char* name)
{
    return qivVarRead(name) == 1;
}

// G_AreTheyHere starts at 0 and goes up by one each time mission09FlowWatch acts on this test, so
// the test can hold at 0 and 1 and fails from 2 on.
bool playerAttacksTraders()
{
    return isOne("G_FuckingStupid") && qivVarRead("G_AreTheyHere") < 2;
}

// Named arrays, because a string literal cannot be a template argument. Each name gives timerWatch
// its own instantiation, and so its own function for the watch table.
constexpr char GO_INTO_SM[] = "GoIntoSM";
constexpr char OPEN_SENSORS_TIMER[] = "FIOpenSensorsTimer";
constexpr char SE_TIMER[] = "FISeTimer";
constexpr char PING_TIMER[] = "FIGhostPINGTimer";
constexpr char GHOST2_TIMER[] = "FIGhost2Timer";
constexpr char TRANS_OUT_TIMER[] = "TimerTransOut";
constexpr char STUPID_OPEN_SENSORS_TIMER[] = "FIYoureStupidOpenSensorsTimer";
constexpr char STUPID_SE_TIMER[] = "FIYoureStupidSeTimer";
constexpr char STUPID_PING_TIMER[] = "FIYoureStupidPINGTimer";
constexpr char STUPID_TRANS_OUT_TIMER[] = "YoureStupidTimerTransOut";

void doneWatch();
void enterTransIn();
void stupidTransInInit();

// A state that goes on once its timer has run out.
template <const char* Timer, void (*Next)()>
void timerWatch()
{
    missionScopeState();
    if (qivTimerDone(Timer) != 0) {
        Next();
    }
}

// A state that goes on once fleet intelligence's line has ended.
template <void (*Next)()>
void lineWatch()
{
    missionScopeState();
    if (mission09LineEnded()) {
        Next();
    }
}

void speakInit(uint32_t event)
{
    missionScopeState();
    qivSpeechEvent(event, 0);
}

// A click variable left set would start its sequence again as soon as the hub's watch ran, so all
// three are dropped on entry. Clicks made while a sequence was still playing go with them.
void doneInit()
{
    missionScopeState();
    qivVarRemove("G_CLICK_InvestigateAnomoly");
    qivVarRemove("G_CLICK_DestroyUnknownVessel");
    qivVarRemove("G_CLICK_SalvageUnknownVessel");
}

bool takes(const char* message)
{
    return qivTeamGotMessage(message) != 0;
}

// The missile destroyer is shown only when the player has exactly one.
bool oneMissileDestroyer()
{
    SelectionBuffer* found = qivSelectionByName("PlayerMslDestroyer");
    // Enemy is seen from the machine's own team, so these are the player's ships. The selection
    // stays filled under its name, and the destroyer sequence uses it as its camera target.
    qivFindEnemyShipsOfType(found, "MissileDestroyer");
    return qivSelectionCount(found) == 1;
}

// The hub: the first sequence whose event has come starts; each comes back.
void doneWatch()
{
    missionScopeState();
    // The order is the priority: a branch is tested only when those above it have failed, so of
    // two waiting events the upper one starts and the lower is not yet marked as spent.
    if (missionOnce(7, [] { return takes("WereAttacking"); })) {
        mission09EnterDangerClose();
    } else if (missionOnce(8, [] { return takes("FirstShipUsurped"); })) {
        mission09EnterControlField();
    } else if (missionOnce(9, [] { return qivVarRead("G_NumberOfUsurpedShips") > 2; })) {
        // The variable counts seizures, not ships: 2 is still quiet, the third starts the warning.
        // No watch is given because the init enters the next state itself.
        qivEnterState("FIYoureStupidTransIn", stupidTransInInit, nullptr);
    } else if (missionOnce(10, [] { return isOne("G_GiveMissileTech"); }) && oneMissileDestroyer()) {
        // Number 10 is spent before the destroyers are counted, so the count decides on one tick
        // alone; with none or two at that moment the hub goes on without this sequence.
        mission09EnterMissileDestroyer();
    } else if (missionOnce(11, [] { return takes("10%Damagetaken"); })) {
        mission09EnterMajorFluctuations();
    } else if (missionOnce(12, [] { return takes("20%Damagetaken"); })) {
        mission09EnterFieldReleased();
    } else if (missionOnce(13, [] { return qivTutGameMessageSeen("Game_TechnologyReturned") != 0; })) {
        mission09EnterItsOld();
    } else if (missionOnce(14, [] { return qivTimerDoneRemove("FuckTimer") != 0; })) {
        mission09EnterNisLet();
    } else if (playerAttacksTraders()) {
        mission09EnterFirstWarning();
    } else if (missionOnce(15, [] { return takes("FuckingStupid"); })) {
        mission09EnterYoureMeat();
    } else if (missionOnce(16, [] { return takes("SeeYa"); })) {
        mission09EnterItsOver();
    } else if (qivVarRead("G_CLICK_InvestigateAnomoly") != 0) {
        enterTransIn();
    } else if (qivVarRead("G_CLICK_DestroyUnknownVessel") != 0) {
        mission09EnterDangerClose();
    } else if (qivVarRead("G_CLICK_SalvageUnknownVessel") != 0) {
        mission09EnterSendACrew();
    }
}

// --- the investigation -------------------------------------------------------

void enterGhostPointer2();

void transOutInit()
{
    missionScopeState();
    qivLetterboxOut(60);
    qivTimerAddAndRun(TRANS_OUT_TIMER, 1);
}

void enterTransOut()
{
    qivEnterState("GhostTransOut", transOutInit, timerWatch<TRANS_OUT_TIMER, mission09EnterAlmostDone>);
}

void pointer2Init()
{
    missionScopeState();
    qivTutPointShips("FrigPOINTER", qivTeamShipsByName("CapturedFrigates"));
    qivTutPointShips("ArrayPOINTER", qivTeamShipsByName("CapturedIonArray"));
    qivTutPointShips("DestroyerPOINTER", qivTeamShipsByName("CapturedMissileDestroyer"));
    // InvestigateAnomoly is a key, spelling included: mission09story sets the objective's state by
    // it, and the hub's click variable ends in the same word.
    mission09Objective("InvestigateAnomoly", mission09InvestigateText, mission09InvestigatePopup);
}

void enterGhostPointer2()
{
    qivEnterState("FIGhostPointer2", pointer2Init, lineWatch<enterTransOut>);
}

void pointersGone()
{
    // This must come before the next state is entered: that state's init puts up pointers of its
    // own, which a later removal would take away too.
    qivTutRemoveAllPointers();
    enterGhostPointer2();
}

void ghost2Init()
{
    speakInit(SPEECH_GHOST2);
    qivTimerAddAndRun(GHOST2_TIMER, 1);
}

void enterGhost2()
{
    qivEnterState("FIGhost2", ghost2Init, timerWatch<GHOST2_TIMER, pointersGone>);
}

void pointerInit()
{
    missionScopeState();
    qivTutPointShips("GhostPOINTER", qivTeamShipsByName("GhostShip"));
    qivTimerAddAndRun(PING_TIMER, 3);
}

void enterGhostPointer()
{
    // The line awaited here was begun back in FIGhost, which like FIGhostPING passes on after one
    // second while it is spoken. FIGhostPointer2 waits for the line of FIGhost2 in the same way.
    qivEnterState("FIGhostPointer", pointerInit, lineWatch<enterGhost2>);
}

void pingInit()
{
    missionScopeState();
    // The ping outlives the briefing; the story removes it by the name Ghostship, which is spelled
    // differently from the team.
    qivPingShips(qivTeamShipsByName("GhostShip"), "Ghostship");
    qivTimerAddAndRun(PING_TIMER, 1);
}

void enterGhostPing()
{
    qivEnterState("FIGhostPING", pingInit, timerWatch<PING_TIMER, enterGhostPointer>);
}

void ghostInit()
{
    speakInit(SPEECH_GHOST);
    qivTimerAddAndRun(SE_TIMER, 1);
}

// The sensors manager opens on a paused universe for a briefing.
template <void (*Next)()>
void sensorsOpened()
{
    qivSensorsOpen(1);
    qivUniversePause();
    Next();
}

void enterGhost()
{
    qivEnterState("FIGhost", ghostInit, timerWatch<SE_TIMER, enterGhostPing>);
}

void enterOpenSensors()
{
    qivEnterState("GhostOpenSensors", missionTimerInit<OPEN_SENSORS_TIMER, 1>,
                  timerWatch<OPEN_SENSORS_TIMER, sensorsOpened<enterGhost>>);
}

void transInInit()
{
    missionScopeState();
    qivLetterboxIn(90);
    qivTimerAddAndRun(GO_INTO_SM, 4);
}

void enterTransIn()
{
    qivEnterState("GhostTransIn", transInInit, timerWatch<GO_INTO_SM, enterOpenSensors>);
}

void introInit()
{
    speakInit(SPEECH_GHOST_INTRO);
}

// --- the warning after three seizures ----------------------------------------

// The line ended early: the bars go out quickly and the view comes back.
template <const char* Timer, void (*Next)()>
void stupidWatch()
{
    missionScopeState();
    // The line is tested first, so if it ends on the very tick the timer runs out, the short way
    // back is taken.
    if (mission09LineEnded()) {
        qivLetterboxOut(30);
        mission09EnterAlmostDone();
    } else if (qivTimerDone(Timer) != 0) {
        Next();
    }
}

void stupidTransOutInit()
{
    missionScopeState();
    qivLetterboxOut(60);
    qivTimerAddAndRun(STUPID_TRANS_OUT_TIMER, 1);
}

void enterStupidTransOut()
{
    qivEnterState("YoureStupidTransOut", stupidTransOutInit,
                  timerWatch<STUPID_TRANS_OUT_TIMER, mission09EnterAlmostDone>);
}

void stupidPointerInit()
{
    missionScopeState();
    qivTutPointVolume("GhostUsurpingRangePOINTER", "GhostUsurpingRange");
    qivTimerAddAndRun(STUPID_PING_TIMER, 4);
}

void enterStupidPointer()
{
    qivEnterState("FIYoureStupidPointer", stupidPointerInit, stupidWatch<STUPID_PING_TIMER, enterStupidTransOut>);
}

void stupidInit()
{
    speakInit(SPEECH_YOURE_STUPID);
    qivTimerAddAndRun(STUPID_SE_TIMER, 1);
}

void enterStupid()
{
    qivEnterState("FIYoureStupid", stupidInit, stupidWatch<STUPID_SE_TIMER, enterStupidPointer>);
}

// Enters the next state from its own init, so nothing waits here. When the line outlasts the
// timers the warning takes about 1 + 1 + 4 + 1 = 7 seconds: sensors, speech, pointer, bars out.
void stupidTransInInit()
{
    missionScopeState();
    qivLetterboxIn(90);
    qivEnterState("YoureStupidOpenSensors", missionTimerInit<STUPID_OPEN_SENSORS_TIMER, 1>,
                  timerWatch<STUPID_OPEN_SENSORS_TIMER, sensorsOpened<enterStupid>>);
}

// Holds the watches this file hands to its states, and the machine's own. A template watch with
// another timer or successor is a different function, so changing a state's watch means changing
// its row here.
const AitWatchFn flowWatches[] = {
    mission09FlowWatch,
    doneWatch,
    lineWatch<enterTransIn>,
    timerWatch<GO_INTO_SM, enterOpenSensors>,
    timerWatch<OPEN_SENSORS_TIMER, sensorsOpened<enterGhost>>,
    timerWatch<SE_TIMER, enterGhostPing>,
    timerWatch<PING_TIMER, enterGhostPointer>,
    lineWatch<enterGhost2>,
    timerWatch<GHOST2_TIMER, pointersGone>,
    lineWatch<enterTransOut>,
    timerWatch<TRANS_OUT_TIMER, mission09EnterAlmostDone>,
    timerWatch<STUPID_OPEN_SENSORS_TIMER, sensorsOpened<enterStupid>>,
    stupidWatch<STUPID_SE_TIMER, enterStupidPointer>,
    stupidWatch<STUPID_PING_TIMER, enterStupidTransOut>,
    timerWatch<STUPID_TRANS_OUT_TIMER, mission09EnterAlmostDone>,
};

} // namespace

void mission09EnterDone()
{
    missionBriefingHub<doneInit, doneWatch>();
}

// The way back for sequences that opened the sensors manager and paused the universe; those in
// mission09story do neither and return through mission09EnterDone.
void mission09EnterAlmostDone()
{
    missionBriefingHubBack<doneInit, doneWatch>();
}

void mission09FlowInit()
{
    missionScopeMachine();
    qivVarDefineWith("G_AreTheyHere", 0);
    qivTimerAddAndRun("StartTimer", 5);
}

// While the player fires on the traders the hub is entered again and again,
// until fleet intelligence has warned twice.  The opening starts once, five
// seconds after the mission's.
void mission09FlowWatch()
{
    missionScopeMachine();
    // Tested for the machine, so it can cut into whatever state is running. The count goes up
    // before the hub is entered, because the hub makes the same test. The start timer is looked at
    // only when this fails, and waits until then.
    if (playerAttacksTraders()) {
        qivVarIncrement("G_AreTheyHere");
        mission09EnterDone();
    } else if (qivTimerDoneRemove("StartTimer") != 0) {
        qivEnterState("GhostIntro", introInit, lineWatch<enterTransIn>);
    }
}

const AitWatchFn* mission09FlowWatches(int32_t* count)
{
    *count = int32_t(sizeof flowWatches / sizeof flowWatches[0]);
    return flowWatches;
}
