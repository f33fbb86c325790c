// The tutorial's lessons 7 to 9: the six formations by the right-click menu
// and the Tab key, finding the first enemy group with the sensors manager,
// attacking it by clicking and by band box, the game halted to focus with
// Alt, and, once the group is dead, building an assault frigate.
#include "missions/tutorial1.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivtut.h"
#include "script/qivvars.h"
#include "script/tut.h"

namespace {

const TutorialText titleFormations = {{"Lesson 07: Formations"}};
const TutorialText textLessonTitleFormations = {{"LESSON 07: FORMATIONS\nPress &N&E&X&T to begin."}};
const TutorialText textFormationIntro = {{"Right-click the scouts to open their menu."}};
const TutorialText textFormationDelta = {{"Point at the formation entry and left-click Delta."}};
const TutorialText textFormationDeltaBroad = {
    {"The fighters fly in the delta formation. Now set the broad formation with the menu."}};
const TutorialText textFormationBroadX = {{"Good. Now the X formation."}};
const TutorialText textFormationXClaw = {{"The Tab key sets formations too. Press Tab for the claw."}};
const TutorialText textFormationClawWall = {{"Tab steps on to the next formation. Press it again."}};
const TutorialText textFormationWallSphere = {{"This is the wall. Press Tab for the sphere."}};
const TutorialText textFormationPractice = {
    {"Get to know the formations. When you are ready, give the scouts the claw formation and press "
     "&N&E&X&T."}};
const TutorialText textLookForEnemy = {
    {"The combat lesson begins. Use the sensors manager to bring the scouts near the enemy."}};
const TutorialText textLookInSensors = {{"This is the enemy. Bring the scouts here."}};
const TutorialText textLeaveSensors = {{"Once the move is ordered you may leave the sensors manager."}};

const TutorialText titleAttacking = {{"Lesson 08: Attacking"}};
const TutorialText textLessonTitleAttacking = {{"LESSON 08: ATTACKING\nPress &N&E&X&T to begin."}};
const TutorialText textAttackingMouseOver = {
    {"Turn the camera until you see the enemy ships, then left-click one of them to attack it."}};
const TutorialText textBandboxAttack = {{"Good. To attack all of them, hold Ctrl and drag a box around the enemy."}};
const TutorialText textAttackingTimeStop = {
    {"The action is halted to show you how to focus without selecting. Press &N&E&X&T."}};

const TutorialText titleAltFocus = {{"Lesson 09: Focusing with Alt"}};
const TutorialText textLessonTitleAltFocus = {{"LESSON 09: FOCUSING WITH ALT\nPress &N&E&X&T to begin."}};
const TutorialText textAltFocus = {{"Hold Alt and left-click any ship, even an enemy's, to focus on it."}};
const TutorialText textAltFocusBandbox = {{"Hold Alt and drag a box to focus on several ships. Try it."}};
const TutorialText textPracticeAndUnPause = {{"Good. Practise focusing, and press P to let the action go on."}};
const TutorialText textBuildFrigate = {
    {"The research you ordered is complete: you can now build an assault frigate. Go to the build manager."}};
const TutorialText textBuildFrigateReminder = {{"Open the task bar."}};
const TutorialText textBuildFrigateStart = {{"Build an assault frigate."}};
const TutorialText textBuildFrigateUnderway = {{"Back to the scouts: left-click the close button."}};

// Shared by lookForEnemy and leaveSensors, so that both recognise the opening of the sensors
// manager by the same messages.
constexpr const char* SENSORS_OPENED = "TB_SensorsManager,KB_Sensors";
// GameRunning has to be in this list: it is applied after everything has been disabled, and a
// command set without it halts the game, as AttackingTimeStop does on purpose.
constexpr const char* SIGHTED_COMMANDS =
    "GameRunning,PauseGame,Focus,Formation,ContextFormDelta,ContextFormBroad,ContextFormX,ContextFormClaw,"
    "ContextFormWall,ContextFormSphere";

// Runs on entry to LookForEnemy. It only posts a message to the enemy team and does not touch the
// ships itself.
void helplessUnhide()
{
    qivMessageToTeam(qivTeamByName("HelplessFighters"), "UnhideBuddy");
}

// The scouts in the claw formation when Next is pressed; any other press is
// used up.
bool clawOnNext()
{
    // The order of the two tests matters. Next is taken first, so a press made in another
    // formation is spent at once. With the formation tested first, that press would stay pending
    // and end the step as soon as the scouts formed the claw.
    return qivTutNextPressed() != 0 && qivSelectedInFormation(3) != 0;
}

// Once the enemy is on screen the lesson's part is over, with the formations
// and the camera left to the player.
const char* sighted(const char* more)
{
    // Must come before the enabling calls below, which build the new command set up from nothing;
    // afterwards it would wipe them out.
    qivTutDisableAll();
    qivTutHideText();
    qivTutHideImages();
    qivTutEnableCommands(SIGHTED_COMMANDS);
    // leaveSensors passes "SensorsClose" here, because the enemy may be sighted while the sensors
    // manager is still open and the player must be able to get out. lookForEnemy has nothing to
    // add and passes nullptr.
    if (more != nullptr) {
        qivTutEnableCommands(more);
    }
    return "Main";
}

const char* lookForEnemy()
{
    // Opening the sensors manager is tested before the sighting, so if both happen in one tick the
    // player still gets the sensors steps.
    if (qivTutGameMessageSeen(SENSORS_OPENED) != 0) {
        tutorialHide(HIDE_BACK_TEXT);
        return "LookInSensors";
    }
    // A player who finds the enemy without the sensors manager skips LookInSensors and
    // LeaveSensors and goes straight to "Main". A nullptr result names no next step, so the wait
    // goes on.
    return tutorialEnemySighted() ? sighted(nullptr) : nullptr;
}

void pointAtEnemy()
{
    // Uses the same pointer name and the same ships as the LeaveSensors entry in the table, so
    // reopening the sensors manager brings back the pointer that closing it removed.
    qivTutPointShips("ThePointer", qivTeamShipsByName("HelplessFighters"));
}

// Runs on entry to LeaveSensors, so that sightings recorded in the earlier steps are not carried
// over into this one.
void forgetSightings()
{
    qivShipsSeenClear(qivTeamShipsByName("HelplessFighters"));
}

// Both message checks see what came since the last tick; the queue is
// emptied once, after them.
const char* leaveSensors()
{
    // Closing is handled before opening. With both messages waiting in one tick the pointers are
    // first removed and then set again, so the enemy ends up marked.
    if (tutGameMessageWaiting("Game_SensorsClose") != 0) {
        qivTutRemoveAllPointers();
    }
    if (tutGameMessageWaiting(SENSORS_OPENED) != 0) {
        pointAtEnemy();
    }
    // The checks above leave their messages in the queue. Without this call one closing or opening
    // would be acted on again at every tick.
    qivTutGameMessagesClear();
    return tutorialEnemySighted() ? sighted("SensorsClose") : nullptr;
}

// bandboxAttack compares this number with 3 and 7 to see how far the enemy group has shrunk.
int32_t helplessCount()
{
    return qivSelectionCount(qivTeamShipsByName("HelplessFighters"));
}

// A click attack seen, or a kill without one, goes on; a band-box attack
// posted meanwhile is remembered, unless the click check emptied it first.
const char* attackingMouseOver()
{
    // The name given to tutorialOnce stands for this one condition and is not used for another in
    // this table's functions. Sharing it would let one event use up the other's single turn.
    if (tutorialOnce("_VIFONCE006", [] { return qivTutGameMessageSeen("Game_ClickAttack") != 0; })) {
        tutorialHide(HIDE_BACK_IMAGES_TEXT);
        // Remembers the click for the kill check below, which may succeed many ticks later.
        qivVarDefineWith("Clicked", 1);
    }
    // Only a kill moves the lesson on. A click attack by itself takes down the text and images,
    // and the step then waits for the result.
    if (qivTeamGotMessage("HelplessKilled") != 0) {
        // Clicked has not been defined if no click attack was seen, so this relies on such a
        // variable reading as 0. The step's text is then still up and has to be hidden here, and
        // the kill is put down to a band box.
        if (qivVarRead("Clicked") == 0) {
            tutorialHide(HIDE_BACK_IMAGES_TEXT);
            qivVarDefineWith("Bandboxed", 1);
        }
        return "BandboxAttack";
    }
    // Carries an early band-box attack over into bandboxAttack, where Bandboxed decides whether a
    // kill message counts.
    if (qivTutGameMessageSeen("Game_BandboxAttack") != 0) {
        qivVarDefineWith("Bandboxed", 1);
    }
    return nullptr;
}

const char* bandboxAttack()
{
    // Passes with two ships or fewer left. From then on ClickSelect is off, until the step ends
    // and turns it back on.
    if (tutorialOnce("_VIFONCE007", [] { return helplessCount() < 3; })) {
        qivTutDisableCommands("ClickSelect");
    }
    // A band-box attack completes the instruction, so its text goes, but the step still waits for
    // a kill or for the group to shrink.
    if (tutorialOnce("_VIFONCE008", [] { return qivTutGameMessageSeen("Game_BandboxAttack") != 0; })) {
        qivVarDefineWith("Bandboxed", 1);
        tutorialHide(HIDE_BACK_IMAGES_TEXT);
    }
    // The kill message is taken whenever it is tested.
    if (tutorialOnce("_VIFONCE009", [] {
            // Two ways to go on: a kill once a band box has been used, or fewer than seven ships
            // left however they were lost. With Bandboxed at 0 and seven ships left a kill message
            // is spent without effect; with six left the step goes on regardless.
            return (qivTeamGotMessage("HelplessKilled") != 0 && qivVarRead("Bandboxed") != 0) || helplessCount() < 7;
        })) {
        // The flag has done its work, and removing it keeps it from counting in a later pass.
        qivVarRemove("Bandboxed");
        // A short countdown leaves a moment of action between the kill and the halt, instead of
        // stopping the game in the same tick.
        qivTimerAddAndRun("TimeStopCountdown", 1);
    }
    // Stands outside the block that starts the timer, since that block runs for one tick only
    // while the timer must be polled on the ticks after it. Removing the timer when done frees its
    // name.
    if (qivTimerDoneRemove("TimeStopCountdown") != 0) {
        // Undoes the ban made when fewer than three ships were left. It is called whether or not
        // that ban was reached.
        qivTutEnableCommands("ClickSelect");
        return "AttackingTimeStop";
    }
    return nullptr;
}

// P lets the halted action go on; the lesson goes on once the first group
// is dead.
const char* practiceAndUnpause()
{
    // Watches for the key message once, so pressing P again later does not repeat the enabling and
    // the forced unpause.
    if (tutorialOnce("_VIFONCE010", [] { return qivTutGameMessageSeen("KB_Pause") != 0; })) {
        // The game has stood still since AttackingTimeStop allowed only Focus. GameRunning has to
        // be given back before the unpause below, along with the commands for finishing off the
        // enemy.
        qivTutEnableCommands("GameRunning,PauseGame,Attack,ClickSelect,BandSelect,Focus,Formation,ContextFormDelta,"
                             "ContextFormBroad,ContextFormX,ContextFormClaw,ContextFormWall,ContextFormSphere");
        qivTutForceUnpause();
        qivTutHideText();
    }
    // Tested on each tick, apart from the P key. The variable is set outside this function, which
    // only reads it. Just the back button is hidden here, because the P branch has already taken
    // down the text.
    if (qivVarRead("G_HelplessDead") != 0) {
        qivTutHideBackButton();
        return "BuildFrigate";
    }
    return nullptr;
}

// The frigate's technology is the player's even when its research never
// finished.
void frigateTechnology()
{
    // Runs on entry to BuildFrigate, before the player is asked to build, so the step's claim that
    // the research is complete holds. Technology already owned is not granted a second time.
    if (qivTechOwned("Chassis3") == 0) {
        qivTechGrant("Chassis3");
    }
}

const char* buildFrigate()
{
    // RetardTimer is started by the BuildFrigate step with 60 seconds. If the build manager has
    // not been opened by then, the long text is replaced by the short reminder; a player who is
    // quicker does not see it.
    if (tutorialOnce("_VIFONCE011", [] { return qivTimerDoneRemove("RetardTimer") != 0; })) {
        qivTutHideText();
        tutorialShowText(textBuildFrigateReminder, 0x0800093Cu);
    }
    // The reminder and this check are independent, so the build manager can be opened before or
    // after the reminder appears.
    if (qivTutGameMessageSeen("CSM_Build,KB_Build") != 0) {
        tutorialHide(HIDE_BACK_TEXT);
        qivBlankScreen();
        return "BuildFrigateStart";
    }
    return nullptr;
}

// The arrows come back while one frigate is queued; building it goes on.
bool frigateBuilding()
{
    // BuildFrigateStart hides arrows for this ship type on entry. The test is for exactly one: at
    // 0 or 2 queued this line leaves the arrows alone.
    if (qivTutBuildCountOfType("StandardFrigate") == 1) {
        qivTutAllBuildArrowsOn();
    }
    // The result depends on construction having begun, not on the queue: a frigate that is only
    // queued keeps the step waiting. Once it ends, the table disables BuildBuildShips, so no
    // further ships can be ordered.
    return qivTutBuildingOfType("StandardFrigate") == 1;
}

// A formation step: its formation seen (again) takes the step down and
// waits four seconds more.
constexpr TableStep formationStep(const char* state, const TutorialText* text, uint32_t speech, const char* enable,
                                  const char* images, const char* formation, uint8_t hides, const char* disable,
                                  const char* after)
{
    // FormationDelta shows the course of such a step: Game_Formation_DELTA_FORMATION is seen, the
    // text is hidden, ContextFormDelta is disabled, FormationTimer runs for 4 seconds, and its
    // removal leads to FormationDeltaBroad. Old messages are cleared on entry, so a formation set
    // earlier does not count. The steps can share one timer name because each waits until it is
    // removed. A nullptr for enable or disable leaves the commands as they are, as in the steps
    // for the Tab key.
    return {.state = state,
            .text = text,
            .speech = speech,
            .enable = enable,
            .images = images,
            .back = true,
            .clearMessages = true,
            .timer = "FormationTimer",
            .seconds = 4,
            .duringSeen = formation,
            .duringHides = hides,
            .duringDisable = disable,
            .wait = WAIT_TIMER_REMOVED,
            .after = after};
}

// Three chains, starting at FormationStart, AttackingStart and AltFocusStart, each of which
// returns to "Main". Steps with WAIT_DECIDE have no .after: the string returned by their function
// picks the next state, so it must match a .state here exactly. Commands carry over from step to
// step unless .only replaces them. FormationBroadX takes ContextMenus away, which leaves Tab for
// the next three formations, and FormationPractice gives it back. The halt begun in
// AttackingTimeStop lasts through lesson 9 until PracticeAndUnPause.
const TableStep steps[] = {
    {.state = "FormationStart",
     .box = BOX_TOP_LEFT,
     .lessonTitle = &titleFormations,
     .wait = WAIT_ALWAYS,
     .after = "LessonTitleFormations"},
    {.state = "LessonTitleFormations",
     .text = &textLessonTitleFormations,
     .speech = 0x08000927u,
     .only = "GameRunning,PauseGame,Focus",
     .next = true,
     .restart = true,
     .enterMore = tutorialFocusSelected,
     .hides = HIDE_NEXT_TEXT,
     .after = "FormationIntro"},
    menuStep("FormationIntro", &textFormationIntro, 0x08000928u, "LightInterceptor", HIDE_BACK_IMAGES_TEXT,
             "FormationDelta"),
    formationStep("FormationDelta", &textFormationDelta, 0x08000929u, "Formation,ContextFormDelta", MENU_IMAGES,
                  "Game_Formation_DELTA_FORMATION", HIDE_BACK_IMAGES_TEXT, "ContextFormDelta", "FormationDeltaBroad"),
    formationStep("FormationDeltaBroad", &textFormationDeltaBroad, 0x0800092Au, "ContextFormBroad", MENU_IMAGES,
                  "Game_Formation_BROAD_FORMATION", HIDE_BACK_IMAGES_TEXT, "ContextFormBroad", "FormationBroadX"),
    formationStep("FormationBroadX", &textFormationBroadX, 0x0800092Bu, "ContextFormX", MENU_IMAGES,
                  "Game_Formation_DELTA3D_FORMATION", HIDE_BACK_IMAGES_TEXT, "ContextFormX,ContextMenus",
                  "FormationXClaw"),
    formationStep("FormationXClaw", &textFormationXClaw, 0x0800092Cu, nullptr, TAB_IMAGES,
                  "Game_Formation_CLAW_FORMATION", HIDE_BACK_IMAGES_TEXT, nullptr, "FormationClawWall"),
    formationStep("FormationClawWall", &textFormationClawWall, 0x0800092Du, nullptr, TAB_IMAGES,
                  "Game_Formation_WALL_FORMATION", HIDE_BACK_IMAGES_TEXT, nullptr, "FormationWallSphere"),
    formationStep("FormationWallSphere", &textFormationWallSphere, 0x0800092Eu, nullptr, TAB_IMAGES,
                  "Game_Formation_SPHERE_FORMATION", HIDE_BACK_TEXT, nullptr, "FormationPractice"),
    {.state = "FormationPractice",
     .text = &textFormationPractice,
     .speech = 0x0800092Fu,
     .enable = "ContextMenus,ContextFormDelta,ContextFormBroad,ContextFormX,ContextFormClaw,ContextFormWall,"
               "ContextFormSphere",
     .images = "Tut_Rightclick,Tut_Key_Tab",
     .next = true,
     .back = true,
     .wait = WAIT_CUSTOM,
     .until = clawOnNext,
     .hides = HIDE_ALL,
     .onlyAfter = "GameRunning,PauseGame,Focus",
     .after = "LookForEnemy"},
    {.state = "LookForEnemy",
     .text = &textLookForEnemy,
     .speech = 0x08000930u,
     .only = "GameRunning,PauseGame,SensorsManager,SensorsClose,Move,MoveIssue,ContextMenus,TaskbarOpen,"
             "TaskbarClose,Focus,Formation,ContextFormDelta,ContextFormBroad,ContextFormX,ContextFormClaw,"
             "ContextFormWall,ContextFormSphere",
     .images = "Tut_Key_Space",
     .back = true,
     .clearMessages = true,
     .enterMore = helplessUnhide,
     .wait = WAIT_DECIDE,
     .decide = lookForEnemy},
    {.state = "LookInSensors",
     .text = &textLookInSensors,
     .speech = 0x08000931u,
     .pointers = {{POINT_TEAM_SHIPS, "ThePointer", "HelplessFighters", 0, 0, nullptr}},
     .back = true,
     .clearMessages = true,
     .wait = WAIT_SEEN,
     .waitFor = "Game_MoveIssued",
     .hides = HIDE_BACK_TEXT,
     .after = "LeaveSensors"},
    {.state = "LeaveSensors",
     .text = &textLeaveSensors,
     .speech = 0x08000932u,
     .pointers = {{POINT_TEAM_SHIPS, "ThePointer", "HelplessFighters", 0, 0, nullptr}},
     .back = true,
     .enterMore = forgetSightings,
     .wait = WAIT_DECIDE,
     .decide = leaveSensors},

    {.state = "AttackingStart", .lessonTitle = &titleAttacking, .wait = WAIT_ALWAYS, .after = "LessonTitleAttacking"},
    {.state = "LessonTitleAttacking",
     .text = &textLessonTitleAttacking,
     .speech = 0x08000933u,
     .next = true,
     .restart = true,
     .hides = HIDE_NEXT_TEXT,
     .after = "AttackingMouseOver"},
    {.state = "AttackingMouseOver",
     .text = &textAttackingMouseOver,
     .speech = 0x08000934u,
     .pointers = {{POINT_TEAM_SHIPS, "ThePointer", "HelplessFighters", 0, 0, nullptr}},
     .enable = "Attack,ClickSelect",
     .images = "Tut_Mouse_ButtonL",
     .back = true,
     .clearMessages = true,
     .wait = WAIT_DECIDE,
     .decide = attackingMouseOver},
    {.state = "BandboxAttack",
     .text = &textBandboxAttack,
     .speech = 0x08000935u,
     .images = "Tut_Key_Ctrl,Tut_Mouse_Lbandbox",
     .back = true,
     .clearMessages = true,
     .wait = WAIT_DECIDE,
     .decide = bandboxAttack},
    // Only focusing is allowed: the game halts.
    {.state = "AttackingTimeStop",
     .text = &textAttackingTimeStop,
     .speech = 0x08000936u,
     .only = "Focus",
     .next = true,
     .back = true,
     .hides = HIDE_BACK_NEXT_TEXT,
     .after = "Main"},

    {.state = "AltFocusStart", .lessonTitle = &titleAltFocus, .wait = WAIT_ALWAYS, .after = "LessonTitleAltFocus"},
    {.state = "LessonTitleAltFocus",
     .text = &textLessonTitleAltFocus,
     .speech = 0x08000937u,
     .next = true,
     .restart = true,
     .hides = HIDE_BACK_NEXT_TEXT,
     .after = "AltFocus"},
    {.state = "AltFocus",
     .text = &textAltFocus,
     .speech = 0x08000938u,
     .enable = "ClickSelect,Focus",
     .images = "Tut_Key_Alt,Tut_Mouse_ButtonL",
     .back = true,
     .clearMessages = true,
     .wait = WAIT_SEEN,
     .waitFor = "Game_ClickFocus",
     .hides = HIDE_BACK_TEXT,
     .after = "AltFocusBandbox"},
    {.state = "AltFocusBandbox",
     .text = &textAltFocusBandbox,
     .speech = 0x08000939u,
     .images = "Tut_Key_Alt,Tut_Mouse_Lbandbox",
     .back = true,
     .clearMessages = true,
     .wait = WAIT_SEEN,
     .waitFor = "Game_BandBoxFocus",
     .hides = HIDE_BACK_IMAGES_TEXT,
     .after = "PracticeAndUnPause"},
    {.state = "PracticeAndUnPause",
     .text = &textPracticeAndUnPause,
     .speech = 0x0800093Au,
     .back = true,
     .clearMessages = true,
     .wait = WAIT_DECIDE,
     .decide = practiceAndUnpause},
    {.state = "BuildFrigate",
     .text = &textBuildFrigate,
     .speech = 0x0800093Bu,
     .only = "GameRunning,PauseGame,TaskbarOpen,TaskbarClose,BuildManager",
     .back = true,
     .clearMessages = true,
     .timerStart = TIMER_ADD_AND_RUN,
     .timer = "RetardTimer",
     .seconds = 60,
     .enterMore = frigateTechnology,
     .wait = WAIT_DECIDE,
     .decide = buildFrigate},
    {.state = "BuildFrigateStart",
     .box = BOX_FRIGATE,
     .text = &textBuildFrigateStart,
     .speech = 0x0800093Du,
     .pointers = {{POINT_REGION, "ThePointer", "CM_Ships", 0, 0, nullptr}, BOX_POINTER_TUT},
     .hideArrows = "StandardFrigate",
     .enable = "BuildBuildShips",
     .back = true,
     .redraw = true,
     .wait = WAIT_CUSTOM,
     .until = frigateBuilding,
     .hides = HIDE_BACK_TEXT,
     .arrowsOnAfter = true,
     .disableAfter = "BuildBuildShips",
     .after = "BuildFrigateUnderway"},
    {.state = "BuildFrigateUnderway",
     .text = &textBuildFrigateUnderway,
     .speech = 0x0800093Eu,
     .pointers = {BOX_POINTER, {POINT_FRONT_END, "PointerXY", nullptr, 520, 450, nullptr}},
     .enable = "BuildClose",
     .back = true,
     .clearMessages = true,
     .redraw = true,
     .wait = WAIT_SEEN,
     .waitFor = "CM_Close",
     .hides = HIDE_BACK,
     .onlyAfter = "GameRunning,PauseGame,TaskbarClose,Focus,Formation,ContextFormDelta,ContextFormBroad,"
                  "ContextFormX,ContextFormClaw,ContextFormWall,ContextFormSphere",
     .leaveMore = tutorialFocusSelected,
     .after = "Main"},
};

} // namespace

TableSteps tutorialCombatSteps()
{
    // Hands out the table with its length taken from the array, so the two cannot drift apart when
    // steps are added or removed.
    return {steps, int32_t(sizeof steps / sizeof steps[0])};
}
