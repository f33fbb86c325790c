// The tutorial's lessons 10 to 12 and its end: docking the scouts by the
// right-click menu, cancelling that order and giving it again, then every
// command free for a battle of three waves; 20 seconds after the last wave
// is dead the tutorial is complete.
#include "missions/tutorial1.h"
#include "script/qiv.h"
#include "script/qivpresent.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

// Supplies the table rows for three tutorial lessons and the few functions those rows call. The
// rows are only data: the shared step functions find a row by its state name, put up what it
// lists, wait for its condition and then enter the state named in its after field. The two lessons
// on docking hand control back to "Main" when they end. The battle lesson instead lets practice()
// and finish() decide on every watch call what comes next. Timers, hidden teams and script
// variables are all addressed by name, so the strings here must match those used elsewhere.
const TutorialText titleDock = {{"Lesson 10: Docking"}};
// Only the first entry of each text is filled. The rest are null, and tutorialSay then falls back
// to the first one for every language.
const TutorialText textLessonTitleDock = {{"LESSON 10: DOCKING\nPress &N&E&X&T to begin."}};
const TutorialText textDocking = {
    {"Some of your scouts may be damaged or short of fuel. To dock them, first open their right-click menu."}};
const TutorialText textSelectDock = {{"Now choose the dock entry."}};
const TutorialText textScoutsDocking = {
    {"The scouts fly to the mothership to be repaired and refuelled. Press &N&E&X&T."}};

const TutorialText titleCancelCommand = {{"Lesson 11: Cancelling orders"}};
const TutorialText textLessonTitleCancelCommand = {{"LESSON 11: CANCELLING ORDERS\nPress &N&E&X&T to begin."}};
const TutorialText textCancelCommandIntro = {{"Orders can be taken back as well. Press &N&E&X&T to see how."}};
const TutorialText textCancelCommandContextMenu = {{"Right-click the scouts to open their menu."}};
const TutorialText textCancelCommand = {{"Choose the entry that cancels their orders."}};
const TutorialText textCancelCommandDescription = {
    {"The scouts have stopped, but they should dock, so give them the dock order again."}};

const TutorialText titlePractice = {{"Lesson 12: Practice"}};
const TutorialText textTutorialPractice = {
    {"A battle is near. Once your frigate is built, a small group of corvettes and fighters will attack. "
     "Stay and practise what you have learnt."}};
const TutorialText textTutorialFinish = {{"Congratulations! You have completed the tutorial."}};

// Shared by SelectDock and CancelCommandDescription, so that the same messages count as a dock
// order in both lessons.
constexpr const char* DOCKED = "CSM_Dock,KB_Dock";

// Runs as the leaveMore of CancelCommandDescription, so it is sent once the dock order has been
// seen, after that step's text is hidden and before "Main" is entered.
void wavesHomeward()
{
    qivMessageToAll("OnTheWayHome");
}

// The first wave comes out; every command is the player's again.
void practiceBegin()
{
    // Called as enterMore, the last thing tutorialStepInit does. practice() asks for this timer by
    // the same name, and tutorialStepWatch sets the same script scope before it does.
    qivTimerAddAndRun("PracticeTimer", 35);
    qivMessageToTeam(qivTeamByName("ActiveFighters"), "UnhideBuddy");
    qivMessageToTeam(qivTeamByName("WimpyCorvettes"), "UnhideBuddy");
    // Earlier steps leave commands switched off, for example through disableAfter, so without this
    // call the player could not use all of them in the battle.
    qivTutEnableAll();
    qivTutAllBuildArrowsOff();
}

// The step's text goes, with the screen blanked, whenever a manager is opened
// and once the time is up; the battle is over when both third-wave teams are.
const char* practice()
{
    // The row clears old messages on entry, so a manager opened in an earlier lesson does not take
    // the text away at once. When a message is seen the timer is not asked on that call; it is
    // still there for a later one.
    if (qivTutGameMessageSeen("KB_Build,KB_Research,KB_Launch,CSM_Build,CSM_Research,CSM_Launch") != 0 ||
        qivTimerDoneRemove("PracticeTimer") != 0) {
        // A step that waits with WAIT_DECIDE never passes through stepLeave, so the hides field
        // would do nothing for it and the text has to be taken down here.
        tutorialHide(HIDE_BACK_TEXT);
        qivBlankScreen();
    }
    // Both variables must be nonzero. With one team dead and the other alive, the function returns
    // null and the step goes on.
    if (qivVarRead("G_ActiveDead3") != 0 && qivVarRead("G_WimpyDead3") != 0) {
        return "TutorialFinish";
    }
    return nullptr;
}

// The tutorial stays in its last step once complete.
const char* finish()
{
    // The row starts this timer at 20 seconds on entry. Asking also removes it, so the mission is
    // completed once although the state keeps being watched afterwards.
    if (qivTimerDoneRemove("FinishTimer") != 0) {
        qivMissionComplete();
    }
    return nullptr;
}

// State names are the only links between rows: DockStart leads to LessonTitleDock, Docking,
// SelectDock, ScoutsDocking and then "Main". A name in after that matches no row would leave the
// team in a state whose init and watch do nothing. The rows ending in Start carry only a lesson
// title and WAIT_ALWAYS, so they record the lesson and move on at the first watch.
const TableStep steps[] = {
    {.state = "DockStart", .lessonTitle = &titleDock, .wait = WAIT_ALWAYS, .after = "LessonTitleDock"},
    {.state = "LessonTitleDock",
     .box = BOX_TOP_LEFT,
     .text = &textLessonTitleDock,
     .speech = 0x0800093Fu,
     .next = true,
     .restart = true,
     .hides = HIDE_BACK_NEXT_TEXT,
     .after = "Docking"},
    {.state = "Docking",
     .text = &textDocking,
     .speech = 0x08000940u,
     .only = "GameRunning,PauseGame,ContextMenus,Focus,Formation,ContextFormDelta,ContextFormBroad,ContextFormX,"
             "ContextFormClaw,ContextFormWall,ContextFormSphere",
     .images = MENU_IMAGES,
     .back = true,
     .enterMore = tutorialContextMenuReset,
     .wait = WAIT_CONTEXT_MENU,
     .waitFor = "LightInterceptor",
     .hides = HIDE_BACK_IMAGES_TEXT,
     .after = "SelectDock"},
    {.state = "SelectDock",
     .text = &textSelectDock,
     .speech = 0x08000941u,
     .enable = "Dock",
     .images = "Tut_Mouse_ButtonL",
     .back = true,
     .clearMessages = true,
     .wait = WAIT_SEEN,
     .waitFor = DOCKED,
     .hides = HIDE_BACK_IMAGES_TEXT,
     .disableAfter = "ContextMenus,Dock",
     .after = "ScoutsDocking"},
    {.state = "ScoutsDocking",
     .text = &textScoutsDocking,
     .speech = 0x08000942u,
     .next = true,
     .back = true,
     .hides = HIDE_BACK_NEXT_TEXT,
     .after = "Main"},

    {.state = "CancelCommandStart",
     .lessonTitle = &titleCancelCommand,
     .wait = WAIT_ALWAYS,
     .after = "LessonTitleCancelCommand"},
    {.state = "LessonTitleCancelCommand",
     .text = &textLessonTitleCancelCommand,
     .speech = 0x08000943u,
     .next = true,
     .restart = true,
     .hides = HIDE_BACK_NEXT_TEXT,
     .after = "CancelCommandIntro"},
    {.state = "CancelCommandIntro",
     .text = &textCancelCommandIntro,
     .speech = 0x08000944u,
     .next = true,
     .back = true,
     .hides = HIDE_BACK_NEXT_TEXT,
     .after = "CancelCommandContextMenu"},
    menuStep("CancelCommandContextMenu", &textCancelCommandContextMenu, 0x08000945u, "LightInterceptor",
             HIDE_BACK_IMAGES_TEXT, "CancelCommand"),
    {.state = "CancelCommand",
     .text = &textCancelCommand,
     .speech = 0x08000946u,
     .enable = "CancelCommand",
     .images = "Tut_Mouse_ButtonL",
     .back = true,
     .clearMessages = true,
     .wait = WAIT_SEEN,
     .waitFor = "CSM_Cancel,KB_Undo",
     .hides = HIDE_BACK_IMAGES_TEXT,
     .disableAfter = "ContextMenus,CancelCommand",
     .after = "CancelCommandDescription"},
    // The dock order given again tells the first wave the scouts are going
    // home.
    {.state = "CancelCommandDescription",
     .text = &textCancelCommandDescription,
     .speech = 0x08000947u,
     .enable = "ContextMenus,Dock",
     .images = MENU_IMAGES,
     .back = true,
     .clearMessages = true,
     .wait = WAIT_SEEN,
     .waitFor = DOCKED,
     .hides = HIDE_BACK_IMAGES_TEXT,
     .leaveMore = wavesHomeward,
     .after = "Main"},

    {.state = "PracticeStart", .lessonTitle = &titlePractice, .wait = WAIT_ALWAYS, .after = "TutorialPractice"},
    {.state = "TutorialPractice",
     .text = &textTutorialPractice,
     .speech = 0x08000948u,
     .restart = true,
     .clearMessages = true,
     .enterMore = practiceBegin,
     .wait = WAIT_DECIDE,
     .decide = practice},
    {.state = "TutorialFinish",
     .text = &textTutorialFinish,
     .speech = 0x08000949u,
     .back = true,
     .timerStart = TIMER_ADD_AND_RUN,
     .timer = "FinishTimer",
     .seconds = 20,
     .wait = WAIT_DECIDE,
     .decide = finish},
};

} // namespace

// Returned by value, but the pointer inside leads to an array that lives as long as the program,
// so rows found through it stay valid.
TableSteps tutorialPracticeSteps()
{
    return {steps, int32_t(sizeof steps / sizeof steps[0])};
}
