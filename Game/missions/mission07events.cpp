// Mission 7's story: the machine "Events" on the team "Dummy1".  It opens
// with the location card and the harvest order, plays the arrival of the
// strange mothership with its cinematic, charges the hyperspace module in
// three steps, lets the first jump fail, and ends when the enemy mothership
// has fled or died.  Its machine watch dispatches from "NullState".
#include "missions/mission07.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

// Runs the story as chains of states: an init speaks a line, sets objectives and arms timers, and
// a watch waits for the line, a timer or a message before it enters the next state. Between chains
// the machine rests in "NullState", where eventsWatch looks for the next step that is due.
// startArrival and dispatchFromNull lower InNullState before they enter a state and nullInit
// raises it again, which keeps a second step from cutting into a running one. The mothership's
// machine is steered by messages to its team and by G_PlayingNIS, and it reports its escape with
// "P2MothershipBlowin".
constexpr int32_t SOUND_SPEECH = 262;
constexpr int32_t ARRIVAL_HARVEST = 600;
constexpr int32_t HARVEST_DONE = 1400;
const char* const FLEET_INTEL_POPUP = "fleet intel 3.2";

void speak(uint32_t event)
{
    qivSoundEvent(SOUND_SPEECH);
    qivSpeechEvent(event, 0);
}

bool lineEnded()
{
    return qivIntelEventEnded() != 0;
}

void tellMothership(const char* message)
{
    qivMessageToTeam(qivTeamByName("P2Mothership"), message);
}

SelectionBuffer* mothershipShips()
{
    return qivTeamShipsByName("P2Mothership");
}

void enterNull();
void enterUnknownContactsWait();
void enterNebulaRich();
void enterDefendMothership();
void enterProtectResourcers();

// --- the opening ------------------------------------------------------------

void nullInit()
{
    missionScopeState();
    // Until this is 1, eventsWatch does not look at the step table, so a timer that ends during a
    // spoken state is still there to be taken later.
    qivVarDefineWith("InNullState", 1);
}

void enterNull()
{
    qivEnterState("NullState", nullInit, nullptr);
}

// The states that say their piece on entry and rest in "NullState" from
// their first step on.
void toNullWatch()
{
    missionScopeState();
    enterNull();
}

void wait1Watch()
{
    missionScopeState();
    if (qivTimerDoneRemove("Launching")) {
        enterNebulaRich();
    }
}

void wait1Init()
{
    missionScopeState();
    // The opening's delays add up: 2 s to the location card and 8 s here, so the harvest order
    // comes about 10 s after eventsInit.
    qivTimerAddAndRun("Launching", 8);
}

void locationCardInit()
{
    missionScopeState();
    qivTimerAddAndRun("LocationCardTimer", 2);
}

void locationCardWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("LocationCardTimer")) {
        qivShowLocationCard(5000, mission07Text(M07_TEXT_LOCATION));
        qivEnterState("Wait1", wait1Init, wait1Watch);
    }
}

void nebulaRichInit()
{
    missionScopeState();
    speak(0x1000121Cu);
    qivObjectiveAddPrimary("Harvest", mission07Text(M07_TEXT_HARVEST), FLEET_INTEL_POPUP);
    // This state has no watch to move it on, so the init itself goes to "NullState" once the line
    // and the objective are out.
    enterNull();
}

void enterNebulaRich()
{
    qivEnterState("NebulaRich", nebulaRichInit, nullptr);
}

// --- the arrival of the strange mothership ---------------------------------

void lbxIn1Init();
void lbxIn1Watch();
void unknownContactsInit();
void unknownContactsWatch();
void preparingAmbassadorInit();
void preparingAmbassadorWatch();
void introNisInit();
void introNisWatch();

void unknownContactsWaitInit()
{
    missionScopeState();
    // startArrival has just called the mothership in, so these 20 to 28 s are the time it has to
    // appear before the sensors view points at it.
    qivTimerAddAndRun("ScaryUFOGuys", qivRandomRange(20, 28));
}

void unknownContactsWaitWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("ScaryUFOGuys")) {
        // From here on mothershipGone may count a missing mothership as dead; set earlier, the
        // time before its arrival would look like its loss.
        qivVarDefineWith("P2MothershipIn", 1);
        qivEnterState("LBXIn1", lbxIn1Init, lbxIn1Watch);
    }
}

void enterUnknownContactsWait()
{
    qivEnterState("UnknownContactsWait", unknownContactsWaitInit, unknownContactsWaitWatch);
}

void lbxIn1Init()
{
    missionScopeState();
    qivLetterboxIn(30);
    qivTimerAddAndRun("LBXTimer", 4);
}

// The timer stays: only its seconds are read.
void lbxIn1Watch()
{
    missionScopeState();
    if (qivTimerSecondsLeft("LBXTimer") == 0) {
        qivSensorsOpen(80000);
        qivEnterState("UnknownContacts", unknownContactsInit, unknownContactsWatch);
    }
}

// What is put up here is taken down in two places: the pointer when the line ends, the ping not
// before introNisInit. A new way out of this chain has to clear both.
void unknownContactsInit()
{
    missionScopeState();
    speak(0x1000121Du);
    qivTutPointShips("Contacts", mothershipShips());
    qivPingShips(mothershipShips(), "UnknownContacts");
}

void unknownContactsWatch()
{
    missionScopeState();
    if (lineEnded()) {
        qivTutRemoveAllPointers();
        qivSensorsClose();
        qivLetterboxOut(90);
        qivEnterState("PreparingAmbassador", preparingAmbassadorInit, preparingAmbassadorWatch);
    }
}

void preparingAmbassadorInit()
{
    missionScopeState();
    speak(0x1000121Eu);
}

void preparingAmbassadorWatch()
{
    missionScopeState();
    if (qivIntelEventEnded() == 1) {
        // Both timers start when the line ends: the letterbox closes in after 2 s and the
        // cinematic follows at 5 s, which leaves the letterbox 3 s to settle.
        qivTimerAddAndRun("Ambassador", 5);
        qivTimerAddAndRun("LBX", 2);
    }
    if (qivTimerDoneRemove("LBX")) {
        qivLetterboxIn(90);
    }
    if (qivTimerDoneRemove("Ambassador")) {
        qivEnterState("P2IntroNIS", introNisInit, introNisWatch);
    }
}

void introNisInit()
{
    missionScopeState();
    qivFindEnemyShipsOfType(qivSelectionByName("NISTargetShips"), "Mothership");
    qivPingRemove("UnknownContacts");
    qivVarDefineWith("G_PlayNis", 5);
    // The mothership's reappearWatch halts and hides its ships when it sees this variable, so it
    // has to be set as the cinematic is asked for.
    qivVarDefineWith("G_PlayingNIS", 1);
}

void introNisWatch()
{
    missionScopeState();
    // The mothership waits on the same variable to unhide and start its route, so story and battle
    // go on from one signal.
    if (qivVarRead("G_Nis5Complete") != 0) {
        qivVarDefineWith("G_PlayingNIS", 0);
        qivLetterboxOut(90);
        enterDefendMothership();
    }
}

void defendMothershipInit()
{
    missionScopeState();
    qivMusicPlay(14);
    speak(0x10001226u);
    qivObjectiveAddPrimary("DefendFleet", mission07Text(M07_TEXT_DEFEND), FLEET_INTEL_POPUP);
    // Starts the charge-up, where the init of one step arms the timer of the next: 30 s, then 420
    // s, then 60 s. "LetsGetOutOfHere" therefore comes no sooner than 510 s after this state.
    qivTimerAddAndRun("ChargeUpTimer1", 30);
}

void enterDefendMothership()
{
    qivEnterState("DefendMothership", defendMothershipInit, toNullWatch);
}

// --- the charge-up and the failed jump --------------------------------------

void engageInit();
void engageWatch();
void hyperdriveFailInit();
void hyperdriveFailWatch();
void continueProtectingInit();

void charging1Init()
{
    missionScopeState();
    speak(0x10000B14u);
    qivTimerAddAndRun("ChargeUpTimer2", 420);
}

void charging2Init()
{
    missionScopeState();
    speak(0x10000B15u);
    qivTimerAddAndRun("ChargeUpTimer3", 60);
}

void getOutInit()
{
    missionScopeState();
    speak(0x10000A29u);
    // The mothership takes this message in its "MidBattle" state and answers with its last wave
    // after a short delay.
    tellMothership("PlayerPoweredUp");
}

void getOutWatch()
{
    missionScopeState();
    if (lineEnded()) {
        qivEnterState("Engage", engageInit, engageWatch);
    }
}

void hyperspaceObjective()
{
    qivObjectiveAddPrimary("Hyperspace", mission07Text(M07_TEXT_HYPERSPACE), mission07Text(M07_TEXT_ENGAGE));
}

// The jump is held: the player's first attempt fails.
void engageInit()
{
    missionScopeState();
    speak(0x1000122Au);
    qivHyperspaceEffectHold();
    qivObjectiveSetState("DefendFleet", 1);
    hyperspaceObjective();
}

// No timer ends this state: it lasts until the player tries to jump. InNullState is 0 meanwhile,
// so the other steps of the table wait as well.
void engageWatch()
{
    missionScopeState();
    if (qivTutGameMessageSeen("Game_HyperspaceFailed") == 1) {
        qivEnterState("HyperdriveFail", hyperdriveFailInit, hyperdriveFailWatch);
    }
}

void hyperdriveFailInit()
{
    missionScopeState();
    speak(0x10000B16u);
}

void hyperdriveFailWatch()
{
    missionScopeState();
    if (lineEnded()) {
        tellMothership("TheyreGettingAway");
        qivEnterState("ContinueProtecting", continueProtectingInit, toNullWatch);
    }
}

void continueProtectingInit()
{
    missionScopeState();
    speak(0x100012FFu);
    // engageInit has set "DefendFleet" to 1, so it is removed and added anew to stand open again.
    // "Hyperspace" goes too and comes back in hyperspaceBackInit.
    qivObjectiveRemove("DefendFleet");
    qivObjectiveRemove("Hyperspace");
    qivObjectiveAddPrimary("DefendFleet", mission07Text(M07_TEXT_DEFEND), FLEET_INTEL_POPUP);
    // eventsWatch arms a timer of the same name when the swarmers report trouble. Whichever is
    // taken first plays "AddedResearch", and flag 18 keeps it from playing twice.
    qivTimerAddAndRun("ResearchTimer", 45);
}

void addedResearchInit()
{
    missionScopeState();
    speak(0x10001302u);
    qivTechAllowResearch("TargetingSystems");
}

void protectResourcersInit()
{
    missionScopeState();
    speak(0x1000122Du);
    qivObjectiveAddSecondary("ProtectResourcers", mission07Text(M07_TEXT_RESOURCERS),
                             mission07Text(M07_TEXT_RESOURCERS_POPUP));
}

void enterProtectResourcers()
{
    qivEnterState("ProtectResourcers", protectResourcersInit, toNullWatch);
}

// --- the escape ending ------------------------------------------------------

void hyperspaceBackInit();
void hyperspaceBackWatch();

void escapesInit()
{
    missionScopeState();
    qivSoundEvent(SOUND_SPEECH);
    qivCameraFocus(mothershipShips());
    qivCameraFocus(mothershipShips());
    qivMusicStop(4.0f);
    qivTimerAddAndRun("P2EscapeTimer", 20);
    // Ends 6 s before P2EscapeTimer, so the camera is given back while the state is still running.
    qivTimerAddAndRun("CancelFocus", 14);
}

void escapesWatch()
{
    missionScopeState();
    // The player changed the focus himself: it is left to him.
    if (qivTutGameMessageSeen("Game_BandBoxFocus,Game_ClickFocus,KB_CancelFocus,KB_Focus") != 0) {
        // Without its timer the cancel below is not reached, while P2EscapeTimer runs on and still
        // ends the state.
        qivTimerRemove("CancelFocus");
    }
    if (qivTimerDoneRemove("CancelFocus")) {
        qivSoundEvent(SOUND_SPEECH);
        qivCameraFocusCancel();
        qivCameraFocusCancel();
    }
    if (qivTimerDoneRemove("P2EscapeTimer")) {
        // Makes mothershipGone false from now on. Otherwise the ship that has left would count as
        // dead, and step 21 would play "HyperspaceBack" a second time.
        qivVarDefineWith("P2MothershipIn", 0);
        qivEnterState("HyperspaceBack", hyperspaceBackInit, hyperspaceBackWatch);
    }
}

void finalInit()
{
    missionScopeState();
    // Needed besides InNullState: a click on an objective can still replay its state, which ends
    // in nullInit and raises InNullState again. This variable then keeps the step table closed.
    qivVarDefineWith("InFinalState", 1);
}

void jumpAwayInit()
{
    missionScopeState();
    speak(0x10001301u);
}

void jumpAwayWatch()
{
    missionScopeState();
    // Does not wait for the line: the final state is entered on the first step while the speech
    // may still be playing.
    qivEnterState("FinalState", finalInit, nullptr);
}

void hyperspaceBackInit()
{
    missionScopeState();
    speak(0x10001300u);
    hyperspaceObjective();
    qivObjectiveSetState("DefendFleet", 1);
}

void hyperspaceBackWatch()
{
    missionScopeState();
    if (lineEnded()) {
        qivEnterState("JumpAway", jumpAwayInit, jumpAwayWatch);
    }
}

// --- the machine ------------------------------------------------------------

void startArrival()
{
    // Brings the mothership from its "Wait" state to "Reappear", while this machine counts down to
    // the first sighting.
    tellMothership("MothershipComeOnIn");
    qivVarDefineWith("InNullState", 0);
    enterUnknownContactsWait();
}

// The objectives' clicks replay their states, every time.
bool replayClicked()
{
    struct Click {
        const char* variable;
        void (*enter)();
    };
    static const Click clicks[] = {
        {"G_CLICK_Harvest", enterNebulaRich},
        {"G_CLICK_DefendFleet", enterDefendMothership},
        {"G_CLICK_ProtectResourcers", enterProtectResourcers},
    };
    for (const Click& click : clicks) {
        if (qivVarRead(click.variable) != 0) {
            // Removed before the state is entered, so one click gives one replay. A second clicked
            // objective keeps its variable and is served on a later step.
            qivVarRemove(click.variable);
            click.enter();
            return true;
        }
    }
    return false;
}

// The variable is tested first because finding no ship means a loss only between the arrival and
// the escape, when P2MothershipIn is 1.
bool mothershipGone()
{
    return qivVarRead("P2MothershipIn") != 0 && qivFindOwnShipsOfType(qivSelectionByName("Temp"), "P2Mothership") == 0;
}

// From "NullState": one step of the story at a time.  A spent flag skips
// its condition, so a timer whose step has played is never consumed.
void dispatchFromNull()
{
    struct Step {
        int32_t once;
        bool (*ready)();
        const char* state;
        void (*init)();
        void (*watch)();
    };
    static const Step steps[] = {
        {15, [] { return qivTimerDoneRemove("ChargeUpTimer1") != 0; }, "HyperModuleCharging1", charging1Init,
         toNullWatch},
        {16, [] { return qivTimerDoneRemove("ChargeUpTimer2") != 0; }, "HyperModuleCharging2", charging2Init,
         toNullWatch},
        {17, [] { return qivTimerDoneRemove("ChargeUpTimer3") != 0; }, "LetsGetOutOfHere", getOutInit, getOutWatch},
        {18, [] { return qivTimerDoneRemove("ResearchTimer") != 0; }, "AddedResearch", addedResearchInit, toNullWatch},
        {19, [] { return qivTimerDoneRemove("Resourcers") != 0; }, "ProtectResourcers", protectResourcersInit,
         toNullWatch},
        {20, [] { return qivTeamGotMessage("P2MothershipBlowin") != 0; }, "P2MothershipEscapes", escapesInit,
         escapesWatch},
        {21, mothershipGone, "HyperspaceBack", hyperspaceBackInit, hyperspaceBackWatch},
    };
    // The rows are in order of precedence and the loop stops at the first one ready. If
    // ChargeUpTimer2 and ResearchTimer have both ended, row 16 plays now; row 18 is not even
    // asked, so its timer is kept for the next rest in "NullState".
    for (const Step& step : steps) {
        if (missionOnce(step.once, step.ready)) {
            // Lowered before the state is entered, as the next eventsWatch would otherwise start
            // another row over it.
            qivVarDefineWith("InNullState", 0);
            qivEnterState(step.state, step.init, step.watch);
            return;
        }
    }
}

void eventsInit()
{
    missionScopeTeam(QIV_SCOPE_MACHINE);
    // The opening chain must not be interrupted by the step table, so this starts at 0 and first
    // becomes 1 after "NebulaRich".
    qivVarDefineWith("InNullState", 0);
    qivIntelSkipClear();
    qivEnterState("LocationCard", locationCardInit, locationCardWatch);
}

void eventsWatch()
{
    missionScopeTeam(QIV_SCOPE_MACHINE);
    // Each trigger starts the arrival once; the second restarts it.
    if (missionOnce(10, [] { return qivVarRead("G_HarvestedRUs") > ARRIVAL_HARVEST; }) ||
        missionOnce(11, [] { return qivFindEnemyShipsOfType(qivSelectionByName("Stuff"), "HeavyCruiser") != 0; })) {
        startArrival();
        return;
    }
    // This total is read apart from G_HarvestedRUs, which starts the arrival above 600. Exactly
    // 1400 does not complete the harvest; 1401 does.
    if (missionOnce(12, [] { return qivPlayerRUsHarvested() > HARVEST_DONE; })) {
        qivObjectiveSetState("Harvest", 1);
    }
    if (missionOnce(13, [] { return qivTeamGotMessage("ImTakingTheResourcers") != 0; })) {
        // The message is turned into a timer here, whatever state is playing, and the warning
        // itself waits for "NullState".
        qivTimerAddAndRun("Resourcers", qivRandomRange(20, 30));
    }
    if (missionOnce(14, [] { return qivTeamGotMessage("MoSwarmersInTrouble") != 0; })) {
        qivTimerAddAndRun("ResearchTimer", 45);
    }
    // Tested ahead of InNullState, so a click is answered from any state. Replaying "DefendFleet"
    // arms ChargeUpTimer1 again, but once flag 15 is spent the charge-up does not start over.
    if (replayClicked()) {
        return;
    }
    if (qivVarRead("InNullState") != 0 && qivVarRead("InFinalState") == 0) {
        dispatchFromNull();
    }
}

// Holds eventsWatch and each watch this file passes to qivEnterState. The watch of a new state has
// to be added here too.
const AitWatchFn eventWatches[] = {
    eventsWatch,
    toNullWatch,
    locationCardWatch,
    wait1Watch,
    unknownContactsWaitWatch,
    lbxIn1Watch,
    unknownContactsWatch,
    preparingAmbassadorWatch,
    introNisWatch,
    getOutWatch,
    engageWatch,
    hyperdriveFailWatch,
    escapesWatch,
    hyperspaceBackWatch,
    jumpAwayWatch,
};

} // namespace

const Mission07Machine mission07Events = {"Events", eventsInit, eventsWatch};

// The count follows from the array's size, so it needs no change when a watch is added. The array
// is static and stays owned by this file.
const AitWatchFn* mission07EventWatches(int32_t* count)
{
    *count = int32_t(sizeof eventWatches / sizeof eventWatches[0]);
    return eventWatches;
}
