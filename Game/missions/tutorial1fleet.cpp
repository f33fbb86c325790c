// The tutorial's lessons 4 to 6: the research manager, moving the scouts
// with the right-click menu, the movement disc and height, and the sensors
// manager with its dots, leaving it by a ship and moving and focusing in it.
#include "missions/tutorial1.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivquery.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

// The table below keeps the address of this and the other texts, so they must stay at namespace
// scope and be defined above it.
const TutorialText titleResearch = {{"Lesson 04: Researching technology"}};
const TutorialText textLessonTitleResearch = {{"LESSON 04: RESEARCHING TECHNOLOGY\nPress &N&E&X&T to begin."}};
// The task bar has to be open before the next step, which puts its pointer on a button at a fixed
// place in that bar.
const TutorialText textResearchIntro = {
    {"This is a research ship: the more of them you have, the faster you research. Open the task bar."}};
// Either message, CSM_Research or KB_Research, ends this step, so the player may also open the
// manager without the button.
const TutorialText textTaskbarResearchManagerButton = {{"This button opens the research manager. Left-click it."}};
// This step sets the research manager's text box. The steps that follow inside the manager name no
// box of their own.
const TutorialText textResearchManagerScreen = {
    {"Welcome to the research manager. Technologies let you build new types of ships. Press &N&E&X&T."}};
const TutorialText textResearchManagerTopicWindow = {
    {"This is the technology list, where you choose what to research. Press &N&E&X&T."}};
// The dot is pointed at by fixed coordinates, 23 across and 60 down, unlike the technology list
// before it, which is found by its region name. A change to the screen's layout must be carried
// over to such numbers by hand.
const TutorialText textResearchManagerGreenDot = {
    {"A green dot marks a technology already researched. Press &N&E&X&T."}};
// The step waits for the selection message of Chassis3 alone, so choosing another technology does
// not move the lesson on.
const TutorialText textResearchManagerSelectTech = {{"Left-click the chassis technology to select it."}};
// A double-click message counts as well as the research one, so both ways of starting the research
// end the step.
const TutorialText textResearchManagerTopicDescription = {{"Left-click the research button."}};
// Nothing here waits for the research to finish; the player goes on with Next while the bar is
// still filling.
const TutorialText textResearchManagerResearching = {
    {"The technology's progress bar shows how far the research has got. Press &N&E&X&T."}};
const TutorialText textResearchManagerClose = {{"Left-click the close button to leave the research manager."}};

// After the research manager the camera goes back to the mothership.
void mothershipFocusLeave()
{
    // Despite the word Enemy in the call, the ships found here are the player's own. The named
    // selection has to be filled before the camera is focused on it.
    SelectionBuffer* mothership = qivSelectionByName("Mothership");
    qivFindEnemyShipsOfType(mothership, "Mothership");
    qivCameraFocus(mothership);
}

// ---- lesson 5: moving ships -----------------------------------------------------

const TutorialText titleMove = {{"Lesson 05: Moving ships"}};
// Leaving this title counts the scouts, and the count drives the loop of build steps that runs
// before the next text appears.
const TutorialText textLessonTitleMove = {{"LESSON 05: MOVING SHIPS\nPress &N&E&X&T to begin."}};
// The number in the text is the number tenScoutsSelected tests for; change the two together, and
// the ten in scoutsInViewOnNext with them.
const TutorialText textMoveSelectScouts = {{"Let us move the ten scouts. Zoom far out and select them all."}};
// Focus was already enabled by the selection step before, which does not switch it off when it
// ends. This step does, once KB_Focus has been seen.
const TutorialText textMoveFocusScouts = {{"Focus on the scouts."}};
// Straight down is taken loosely: see lookingStraightDown for the limit.
const TutorialText textMoveCameraOverview = {{"Rotate the camera to look straight down on the scouts."}};
const TutorialText textMoveCameraZoomOut = {{"Zoom out as far as you can."}};
const TutorialText textMoveContextMenu = {{"A good overview for moving. Right-click a scout to open its menu."}};
// The step ends on the menu entry's message or on Game_Move, so opening the disc by another way is
// accepted too.
const TutorialText textMoveSelectMove = {{"Choose the move entry of the menu."}};
// MoveIssue is enabled with this step and disabled after it, together with Move and the context
// menus, so the player is held to one order until the lesson asks for the next.
const TutorialText textMovePizzaDishIntro = {
    {"This is the movement disc. Left-click anywhere on it to send the scouts there."}};
const TutorialText textMoveScoutsMove = {{"Moving matters, so once more. Press &N&E&X&T."}};
// The step waits for Game_Move and not for the key itself, and it enables the context menus again,
// so the menu also gets the player through.
const TutorialText textMoveHitM = {{"The M key opens the movement disc too."}};
// The camera work is advice and is not checked: the step ends as soon as a move order is issued.
const TutorialText textMoveCameraPizzaDish = {{"This time rotate and zoom the camera before you give the move order."}};
const TutorialText textMoveHitM2 = {{"Now move in three dimensions: open the movement disc again."}};
// MoveIssue stays disabled during this step, having been switched off after the last order. The
// height comes first, and the order is enabled by the step after.
const TutorialText textMoveUp = {{"Hold Shift and move the mouse up or down to set the height of the target point."}};
const TutorialText textMoveUpRelease = {
    {"The height is fixed. Move the cursor on that level and left-click to send the scouts."}};
// This step enables MoveIssue alone, because Move and the context menus are still on from
// MoveHitM2. All three are switched off when it ends.
const TutorialText textMovePractice = {
    {"Good work. Practise horizontal and vertical moves, and press &N&E&X&T when you are done."}};

// Shared by both steps that ask for the M key and by the practice step, so that they show the same
// pair of pictures.
constexpr const char* MOVE_KEY_IMAGES = "Tut_Key_M,Tut_Rightclick";

// Runs on leaving the lesson's title, because the build step that follows reads "IntCount" as soon
// as it is entered.
void scoutsCountLeave()
{
    // One call does two jobs: it fills the "Scouts" selection, and its result is kept as the
    // number of passes to make.
    qivVarDefineWith("IntCount", qivFindEnemyShipsOfType(qivSelectionByName("Scouts"), "LightInterceptor"));
}

// One pass a tick for each scout the player has: the scouts still queued are
// finished one by one.
void buildRemainingEnter()
{
    // The test keeps the count from going below zero. With no scouts the step is entered once,
    // does nothing and goes on.
    if (qivVarRead("IntCount") != 0) {
        qivBuildQueueClearType("LightInterceptor");
        // This decrement is what ends the loop. With 3 scouts, the entries take the count to 2, 1
        // and 0, and the third pass leads on to the selection step.
        qivVarDecrement("IntCount");
    }
}

// Runs after buildRemainingEnter has lowered the count. Returning the step's own name makes the
// table enter it again.
const char* afterBuildRemaining()
{
    if (qivVarRead("IntCount") != 0) {
        return "MoveBuildRemainingScouts";
    }
    // The variable goes only on the way out, since each pass before that needs it. Starting the
    // lesson again defines it anew.
    qivVarRemove("IntCount");
    return "MoveSelectScouts";
}

// Looks for the scouts again instead of using the set from the count, because the passes of the
// build loop lie in between and the fleet may have changed.
void scoutsPointerEnter()
{
    qivFindEnemyShipsOfType(qivSelectionByName("Scouts"), "LightInterceptor");
    // The pointer is made here in code and is not in the step's pointers list. It must follow the
    // search, which gives the selection its ships.
    qivTutPointShips("ScoutPointer", qivSelectionLookup("Scouts"));
}

// Asked repeatedly while the step waits, and not a pure test: it also changes the pictures when
// the player has zoomed out.
bool tenScoutsSelected()
{
    // The key keeps this check apart from the others of its kind, so each needs one of its own.
    // Past a distance of 5000 the zoom pictures have done their work.
    if (tutorialOnce("_VIFONCE004", [] { return qivCameraDistance() > 5000; })) {
        // Hiding comes first because the call names no pictures; made after the next line, it
        // would take the new ones away too.
        qivTutHideImages();
        qivTutShowImages("Tut_Mouse_ButtonL,Tut_Mouse_Lbandbox");
    }
    // The count must be exact: 9 scouts do not pass, nor do 10 with a resource collector among
    // them. The camera distance plays no part in the result, so a player who selects all ten
    // without zooming out goes on as well.
    return qivTutSelectedOfTypes("LightInterceptor") == 10 &&
           qivTutSelectedOfTypes("Mothership,ResourceCollector,ResearchShip") == 0;
}

// Serves as the wait condition of MoveCameraOverview; when it turns true, afterOverview picks the
// next step.
bool lookingStraightDown()
{
    // The limit itself is excluded: -75 does not pass, -76 does. The margin spares the player from
    // having to hit the vertical exactly.
    return qivCameraElevation() < -75;
}

// Spares the player the zoom step if the camera is already far enough out when the overview step
// ends.
const char* afterOverview()
{
    // At 12000 the lesson goes straight to the menu. At 11999 it goes to the zoom step, which then
    // waits for at least 12001.
    return qivCameraDistance() >= 12000 ? "MoveContextMenu" : "MoveCameraZoomOut";
}

// ---- lesson 6: the sensors manager ------------------------------------------

const TutorialText titleSM = {{"Lesson 06: The sensors manager"}};
const TutorialText textLessonTitleSM = {{"LESSON 06: THE SENSORS MANAGER\nPress &N&E&X&T to begin."}};
// As in lesson 4, the bar must be open first, because the next step points at a place in it.
const TutorialText textSMIntro = {{"The sensors manager is a large map of the whole area. First open the task bar."}};
const TutorialText textSMPressSensors = {{"Left-click this button to open the sensors manager."}};
// The two literals are joined into one string, so the space at the end of the first is what
// separates the sentences.
const TutorialText textSMSensorsManager = {
    {"Welcome to the sensors manager: an overview, and a way to move ships over long distances. "
     "Press &N&E&X&T."}};
// The five dot texts do not ask for Next, because their steps go on by time: 5, 5, 6, 8 and 8
// seconds, about 32 in all.
const TutorialText textSMDescriptionMoShip = {{"This is your mothership."}};
const TutorialText textSMDescriptionGreenDot = {{"Green dots are your ships."}};
// There is something red to point at because helplessShow has brought out the HelplessFighters two
// steps earlier.
const TutorialText textSMDescriptionRedDot = {{"Red dots are enemy ships."}};
const TutorialText textSMDescriptionLgBrownDot = {{"Large brown dots are resources you can harvest."}};
const TutorialText textSMDescriptionSmBrownDot = {{"Small brown dots are dust, which cannot be collected."}};
// The step waits for the manager to close, which is enabled just for this step, and then allows
// the task bar to be closed again.
const TutorialText textSMBandBox = {
    {"Left-click one of your ships to leave the sensors manager with the camera on it."}};
// The text offers two ways back, and both are covered by the two messages in SENSORS_OPENED.
const TutorialText textSMExit = {
    {"This is a fast way to cross long distances. Use the task bar or press the space bar to return to the "
     "sensors manager."}};
const TutorialText textSMSelected = {{"Selected ships blink in the sensors manager. Press &N&E&X&T."}};
const TutorialText textSMMoveButton = {
    {"Ships move here as they do outside: press M for the movement disc and pick a destination."}};
// Unlike MoveFocusScouts, which waits for the focus key, this step waits for the sensors manager
// to close, so SensorsClose has to be enabled along with Focus.
const TutorialText textSMFocus = {{"Focusing works here too: press F or click the middle button."}};
// The text spells out the condition that scoutsInViewOnNext tests; without it a player could not
// tell why Next has no effect.
const TutorialText textSMPractice = {
    {"Practise moving the scouts and using the sensors manager. When you are ready, focus the camera on the "
     "scouts and press &N&E&X&T."}};

// Runs on entering SMSensorsManager, so that the team is visible before SMDescriptionRedDot puts
// its pointer on the team's ships.
void helplessShow()
{
    // The ships are shown directly and no "UnhideBuddy" message is sent, so the team's own machine
    // stays in "Hidden" and does not begin to report losses.
    qivShipsUnhide(qivTeamShipsByName("HelplessFighters"));
}

// The counterpart of helplessShow, run on entering SMExit when the manager has been closed. It
// puts the ships back as the team's machine, still in "Hidden", left them.
void helplessHide()
{
    qivShipsHide(qivTeamShipsByName("HelplessFighters"));
}

// Two message checks in one tick: the first empties the queue, so a move
// issued in the same tick as the disc opened is not seen until posted again.
bool smMoveIssued()
{
    // Until the disc is open no picture is shown, as the step's row names none. The left button
    // appears once Game_Move is seen, and the row's hides setting takes it away at the end.
    if (tutorialOnce("_VIFONCE005", [] { return qivTutGameMessageSeen("Game_Move") != 0; })) {
        qivTutHideImages();
        qivTutShowImages("Tut_Mouse_ButtonL");
    }
    // Opening the disc does not end the step; the order itself has to be given.
    return qivTutGameMessageSeen("Game_MoveIssued") != 0;
}

// Runs on leaving SMMoveButton, a step that lists no pointers itself. The call takes no name, so
// it also reaches pointers made in code, as scoutsPointerEnter does.
void removeAllPointers()
{
    qivTutRemoveAllPointers();
}

// A press of Next counts only with the ten scouts on screen; any other press
// is used up.
bool scoutsInViewOnNext()
{
    // The order of the two tests matters. The press is read first and so is used up even when the
    // view is wrong; the other way round, a press made with 9 scouts in view would stay unread and
    // could count later.
    return qivTutNextPressed() != 0 && qivTutShipsInViewOfTypes("LightInterceptor") == 10;
}

// Used by SMPressSensors and again by SMExit, so opening the manager by the bar or by the keyboard
// counts the same in both.
constexpr const char* SENSORS_OPENED = "TB_SensorsManager,KB_Sensors";

// A step that explains a kind of dot and goes on by time alone, on the one
// timer "SMTimer": the first step starts it (with the screen redrawn, the
// manager having just opened), the last removes it.
enum DotPlace : uint8_t { DOT_FIRST, DOT_MIDDLE, DOT_LAST };

// Builds the five rows from SMDescriptionMoShip to SMDescriptionSmBrownDot. The place given must
// match the row's position in that chain, since the rows share one timer and each relies on what
// the one before did with it.
constexpr TableStep dotStep(DotPlace place, const char* state, const TutorialText* text, uint32_t speech,
                            StepPointer pointer, int32_t seconds, const char* after)
{
    // Only the first row adds the timer; the later ones set it to their own seconds. A later row
    // entered without the first would have no timer to set.
    const bool first = place == DOT_FIRST;
    // Only the last row removes the timer when it runs out. Done in a middle row, this would leave
    // the next one nothing to set again.
    const bool last = place == DOT_LAST;
    // Members not named here keep their defaults. The named ones have to stand in the order in
    // which TableStep declares them, as C++ requires of designated initializers.
    return {.state = state,
            .text = text,
            .speech = speech,
            .pointers = {pointer},
            .back = true,
            .redraw = first,
            .timerStart = first ? TIMER_ADD_AND_RUN : TIMER_SET_AND_RUN,
            .timer = "SMTimer",
            .seconds = seconds,
            .wait = last ? WAIT_TIMER_REMOVED : WAIT_TIMER,
            .hides = first ? HIDE_BACK_NEXT_TEXT : HIDE_BACK_TEXT,
            .after = after};
}

// Steps are linked by state name, not by position, so a misspelt name compiles. Each lesson begins
// at its Start row and ends by going to "Main". What a row enables lasts until some row disables
// it: Move, enabled by MoveHitM2, is still on in MovePractice, two rows after MoveUp began. When
// moving or removing a row, check which later rows rely on its commands. Rows written out with
// WAIT_SEEN also set clearMessages, so that the wait begins with no earlier messages.
const TableStep steps[] = {
    {.state = "ResearchStart", .lessonTitle = &titleResearch, .wait = WAIT_ALWAYS, .after = "LessonTitleResearch"},
    {.state = "LessonTitleResearch",
     .text = &textLessonTitleResearch,
     .speech = 0x080008FFu,
     .only = "GameRunning,PauseGame,Focus",
     .next = true,
     .restart = true,
     .hides = HIDE_NEXT | HIDE_TEXT,
     .after = "ResearchIntro"},
    taskbarStep("ResearchIntro", &textResearchIntro, 0x08000900u, "TaskbarOpen", "TaskbarResearchManagerButton"),
    taskbarButtonStep("TaskbarResearchManagerButton", &textTaskbarResearchManagerButton, 0x08000901u,
                      {POINT_TASKBAR, "ThePointer", nullptr, 200, 450, nullptr}, "ResearchManager",
                      "CSM_Research,KB_Research", true, "ResearchManager", "ResearchManagerScreen"),
    {.state = "ResearchManagerScreen",
     .box = BOX_RESEARCH_MANAGER,
     .text = &textResearchManagerScreen,
     .speech = 0x08000902u,
     .pointers = {{POINT_REGION, "ThePointer", "TutorialText", 0, 0, nullptr}},
     .next = true,
     .back = true,
     .redrawEachTick = true,
     .hides = HIDE_BACK_NEXT_TEXT,
     .after = "ResearchManagerTopicWindow"},
    {.state = "ResearchManagerTopicWindow",
     .text = &textResearchManagerTopicWindow,
     .speech = 0x08000903u,
     .pointers = {{POINT_REGION, "ThePointer", "RM_TechListWindow", 0, 0, nullptr}, BOX_POINTER_TUT},
     .next = true,
     .back = true,
     .redraw = true,
     .hides = HIDE_BACK_NEXT_TEXT,
     .after = "ResearchManagerGreenDot"},
    {.state = "ResearchManagerGreenDot",
     .text = &textResearchManagerGreenDot,
     .speech = 0x08000904u,
     .pointers = {{POINT_FRONT_END, "XYPointer", nullptr, 23, 60, nullptr}, BOX_POINTER_TUT},
     .next = true,
     .back = true,
     .redrawEachTick = true,
     .hides = HIDE_BACK_NEXT_TEXT,
     .after = "ResearchManagerSelectTech"},
    {.state = "ResearchManagerSelectTech",
     .text = &textResearchManagerSelectTech,
     .speech = 0x08000905u,
     .pointers = {{POINT_FRONT_END, "XYPointer", nullptr, 100, 83, nullptr}, BOX_POINTER_TUT},
     .enable = "ResearchSelectTech",
     .back = true,
     .clearMessages = true,
     .wait = WAIT_SEEN,
     .waitFor = "RM_TechSelect_Chassis3",
     .redrawEachTick = true,
     .hides = HIDE_BACK_NEXT_TEXT,
     .disableAfter = "ResearchSelectTech",
     .after = "ResearchManagerTopicDescription"},
    {.state = "ResearchManagerTopicDescription",
     .text = &textResearchManagerTopicDescription,
     .speech = 0x08000906u,
     .pointers = {{POINT_FRONT_END, "XYPointer", nullptr, 70, 450, nullptr}, BOX_POINTER_TUT},
     .enable = "ResearchResearch",
     .back = true,
     .clearMessages = true,
     .wait = WAIT_SEEN,
     .waitFor = "RM_ResearchItem,RM_DoubleClick",
     .redrawEachTick = true,
     .hides = HIDE_BACK_TEXT,
     .disableAfter = "ResearchResearch",
     .after = "ResearchManagerResearching"},
    {.state = "ResearchManagerResearching",
     .text = &textResearchManagerResearching,
     .speech = 0x08000907u,
     .pointers = {{POINT_FRONT_END, "XYPointer", nullptr, 40, 82, nullptr}, BOX_POINTER_TUT},
     .next = true,
     .back = true,
     .redraw = true,
     .redrawEachTick = true,
     .hides = HIDE_NEXT | HIDE_TEXT,
     .after = "ResearchManagerClose"},
    {.state = "ResearchManagerClose",
     .text = &textResearchManagerClose,
     .speech = 0x08000908u,
     .pointers = {{POINT_FRONT_END, "XYPointer", nullptr, 520, 450, nullptr}, BOX_POINTER_TUT},
     .enable = "ResearchClose",
     .back = true,
     .clearMessages = true,
     .redraw = true,
     .wait = WAIT_SEEN,
     .waitFor = "RM_ExitMenu",
     .redrawEachTick = true,
     .hides = HIDE_BACK_TEXT,
     .disableAfter = "ResearchClose",
     .leaveMore = mothershipFocusLeave,
     .after = "Main"},
    {.state = "MoveStart", .lessonTitle = &titleMove, .wait = WAIT_ALWAYS, .after = "LessonTitleMove"},
    {.state = "LessonTitleMove",
     .box = BOX_TOP_LEFT,
     .text = &textLessonTitleMove,
     .speech = 0x08000909u,
     .only = "GameRunning,PauseGame,Focus,TaskbarClose",
     .next = true,
     .restart = true,
     .hides = HIDE_BACK_NEXT_TEXT,
     .leaveMore = scoutsCountLeave,
     .after = "MoveBuildRemainingScouts"},
    {.state = "MoveBuildRemainingScouts",
     .enterMore = buildRemainingEnter,
     .wait = WAIT_ALWAYS,
     .afterChosen = afterBuildRemaining},
    {.state = "MoveSelectScouts",
     .box = BOX_TOP_LEFT,
     .text = &textMoveSelectScouts,
     .speech = 0x0800090Au,
     .enable = "ClickSelect,BandSelect,Focus",
     .images = MOVE_ZOOM_OUT_IMAGES,
     .back = true,
     .enterMore = scoutsPointerEnter,
     .wait = WAIT_CUSTOM,
     .until = tenScoutsSelected,
     .hides = HIDE_BACK_IMAGES,
     .disableAfter = "ClickSelect,BandSelect",
     .after = "MoveFocusScouts"},
    {.state = "MoveFocusScouts",
     .text = &textMoveFocusScouts,
     .speech = 0x0800090Bu,
     .images = FOCUS_IMAGES,
     .back = true,
     .clearMessages = true,
     .wait = WAIT_SEEN,
     .waitFor = "KB_Focus",
     .hides = HIDE_BACK_IMAGES_TEXT,
     .disableAfter = "Focus",
     .after = "MoveCameraOverview"},
    {.state = "MoveCameraOverview",
     .text = &textMoveCameraOverview,
     .speech = 0x0800090Cu,
     .images = "Tut_Mouse_ButtonR_MoveLRUD",
     .back = true,
     .wait = WAIT_CUSTOM,
     .until = lookingStraightDown,
     .hides = HIDE_BACK_IMAGES_TEXT,
     .afterChosen = afterOverview},
    {.state = "MoveCameraZoomOut",
     .text = &textMoveCameraZoomOut,
     .speech = 0x0800090Du,
     .images = MOVE_ZOOM_OUT_IMAGES,
     .back = true,
     .wait = WAIT_DISTANCE_AT_LEAST,
     .value = 12001,
     .hides = HIDE_BACK_IMAGES_TEXT,
     .after = "MoveContextMenu"},
    menuStep("MoveContextMenu", &textMoveContextMenu, 0x0800090Eu, "LightInterceptor", HIDE_BACK_IMAGES,
             "MoveSelectMove"),
    {.state = "MoveSelectMove",
     .text = &textMoveSelectMove,
     .speech = 0x0800090Fu,
     .enable = "Move",
     .images = "Tut_Mouse_ButtonL",
     .back = true,
     .clearMessages = true,
     .wait = WAIT_SEEN,
     .waitFor = "CSM_Move,Game_Move",
     .hides = HIDE_BACK_IMAGES,
     .after = "MovePizzaDishIntro"},
    {.state = "MovePizzaDishIntro",
     .text = &textMovePizzaDishIntro,
     .speech = 0x08000910u,
     .enable = "MoveIssue",
     .images = "Tut_Mouse_ButtonL",
     .back = true,
     .clearMessages = true,
     .wait = WAIT_SEEN,
     .waitFor = "Game_MoveIssued",
     .hides = HIDE_BACK_IMAGES_TEXT,
     .disableAfter = "MoveIssue,Move,ContextMenus",
     .after = "MoveScoutsMove"},
    {.state = "MoveScoutsMove",
     .text = &textMoveScoutsMove,
     .speech = 0x08000911u,
     .next = true,
     .back = true,
     .hides = HIDE_BACK_NEXT,
     .after = "MoveHitM"},
    {.state = "MoveHitM",
     .text = &textMoveHitM,
     .speech = 0x08000912u,
     .enable = "Move,ContextMenus",
     .images = MOVE_KEY_IMAGES,
     .back = true,
     .clearMessages = true,
     .wait = WAIT_SEEN,
     .waitFor = "Game_Move",
     .hides = HIDE_BACK_IMAGES_TEXT,
     .after = "MoveCameraPizzaDish"},
    {.state = "MoveCameraPizzaDish",
     .text = &textMoveCameraPizzaDish,
     .speech = 0x08000913u,
     .enable = "MoveIssue",
     .images = "Tut_Mouse_ButtonR_MoveLRUD,Tut_Mouse_Middle_RollUD,Tut_Mouse_ButtonLR_MoveUD",
     .back = true,
     .clearMessages = true,
     .wait = WAIT_SEEN,
     .waitFor = "Game_MoveIssued",
     .hides = HIDE_BACK_IMAGES_TEXT,
     .disableAfter = "MoveIssue,Move,ContextMenus",
     .after = "MoveHitM2"},
    {.state = "MoveHitM2",
     .text = &textMoveHitM2,
     .speech = 0x08000914u,
     .enable = "Move,ContextMenus",
     .images = MOVE_KEY_IMAGES,
     .back = true,
     .clearMessages = true,
     .wait = WAIT_SEEN,
     .waitFor = "Game_Move",
     .hides = HIDE_BACK_IMAGES_TEXT,
     .after = "MoveUp"},
    {.state = "MoveUp",
     .text = &textMoveUp,
     .speech = 0x08000915u,
     .images = "Tut_Key_Shift",
     .back = true,
     .clearMessages = true,
     .wait = WAIT_SEEN,
     .waitFor = "Game_MoveXY",
     .hides = HIDE_BACK_IMAGES_TEXT,
     .after = "MoveUpRelease"},
    {.state = "MoveUpRelease",
     .text = &textMoveUpRelease,
     .speech = 0x08000916u,
     .enable = "MoveIssue",
     .images = "Tut_Mouse_ButtonR",
     .back = true,
     .clearMessages = true,
     .wait = WAIT_SEEN,
     .waitFor = "Game_MoveIssued",
     .hides = HIDE_BACK_IMAGES_TEXT,
     .disableAfter = "MoveIssue",
     .after = "MovePractice"},
    {.state = "MovePractice",
     .text = &textMovePractice,
     .speech = 0x08000917u,
     .enable = "MoveIssue",
     .images = MOVE_KEY_IMAGES,
     .next = true,
     .back = true,
     .hides = HIDE_ALL,
     .disableAfter = "Move,MoveIssue,ContextMenus",
     .after = "Main"},
    {.state = "SMStart", .lessonTitle = &titleSM, .wait = WAIT_ALWAYS, .after = "LessonTitleSM"},
    {.state = "LessonTitleSM",
     .text = &textLessonTitleSM,
     .speech = 0x08000918u,
     .only = "GameRunning,PauseGame,Focus",
     .next = true,
     .restart = true,
     .hides = HIDE_BACK_NEXT_TEXT,
     .after = "SMIntro"},
    taskbarStep("SMIntro", &textSMIntro, 0x08000919u, "TaskbarOpen,TaskbarClose", "SMPressSensors"),
    taskbarButtonStep("SMPressSensors", &textSMPressSensors, 0x0800091Au,
                      {POINT_TASKBAR, "XYPointer", nullptr, 40, 450, nullptr}, "SensorsManager", SENSORS_OPENED, false,
                      "SensorsManager,TaskbarOpen", "SMSensorsManager"),
    {.state = "SMSensorsManager",
     .box = BOX_SENSORS,
     .text = &textSMSensorsManager,
     .speech = 0x0800091Bu,
     .next = true,
     .back = true,
     .redraw = true,
     .enterMore = helplessShow,
     .hides = HIDE_BACK_NEXT_TEXT,
     .after = "SMDescriptionMoShip"},
    dotStep(DOT_FIRST, "SMDescriptionMoShip", &textSMDescriptionMoShip, 0x0800091Cu,
            {POINT_SHIP_OF_TYPE, "ThePointer", "Mothership", 0, 0, "Mothership"}, 5, "SMDescriptionGreenDot"),
    dotStep(DOT_MIDDLE, "SMDescriptionGreenDot", &textSMDescriptionGreenDot, 0x0800091Du,
            {POINT_SHIP_OF_TYPE, "ptr", "ResColl", 0, 0, "ResourceCollector"}, 5, "SMDescriptionRedDot"),
    dotStep(DOT_MIDDLE, "SMDescriptionRedDot", &textSMDescriptionRedDot, 0x0800091Eu,
            {POINT_TEAM_SHIPS, "ptr", "HelplessFighters", 0, 0, nullptr}, 6, "SMDescriptionLgBrownDot"),
    dotStep(DOT_MIDDLE, "SMDescriptionLgBrownDot", &textSMDescriptionLgBrownDot, 0x0800091Fu,
            {POINT_VOLUME, "ptr", "HarvestHere", 0, 0, nullptr}, 8, "SMDescriptionSmBrownDot"),
    dotStep(DOT_LAST, "SMDescriptionSmBrownDot", &textSMDescriptionSmBrownDot, 0x08000920u,
            {POINT_VOLUME, "ptr", "CantHarvestHere", 0, 0, nullptr}, 8, "SMBandBox"),
    {.state = "SMBandBox",
     .text = &textSMBandBox,
     .speech = 0x08000921u,
     .enable = "SensorsClose",
     .images = "Tut_Mouse_ButtonL",
     .back = true,
     .clearMessages = true,
     .redraw = true,
     .wait = WAIT_SEEN,
     .waitFor = "Game_SensorsClose",
     .hides = HIDE_BACK_IMAGES_TEXT,
     .disableAfter = "SensorsClose",
     .enableAfter = "TaskbarClose",
     .after = "SMExit"},
    {.state = "SMExit",
     .box = BOX_TOP_LEFT,
     .text = &textSMExit,
     .speech = 0x08000922u,
     .enable = "TaskbarOpen,SensorsManager",
     .images = "Tut_Key_Space",
     .back = true,
     .clearMessages = true,
     .enterMore = helplessHide,
     .wait = WAIT_SEEN,
     .waitFor = SENSORS_OPENED,
     .hides = HIDE_BACK_IMAGES_TEXT,
     .disableAfter = "TaskbarOpen,SensorsManager",
     .after = "SMSelected"},
    {.state = "SMSelected",
     .box = BOX_SENSORS,
     .text = &textSMSelected,
     .speech = 0x08000923u,
     .pointers = {{POINT_SELECTED, "ThePointer", "Selected", 0, 0, nullptr}},
     .next = true,
     .back = true,
     .redraw = true,
     .hides = HIDE_BACK_NEXT_TEXT,
     .after = "SMMoveButton"},
    {.state = "SMMoveButton",
     .text = &textSMMoveButton,
     .speech = 0x08000924u,
     .enable = "Move,MoveIssue",
     .back = true,
     .clearMessages = true,
     .redraw = true,
     .wait = WAIT_CUSTOM,
     .until = smMoveIssued,
     .hides = HIDE_BACK_IMAGES_TEXT,
     .disableAfter = "Move,MoveIssue",
     .leaveMore = removeAllPointers,
     .after = "SMFocus"},
    {.state = "SMFocus",
     .text = &textSMFocus,
     .speech = 0x08000925u,
     .enable = "Focus,SensorsClose",
     .images = FOCUS_IMAGES,
     .back = true,
     .clearMessages = true,
     .redraw = true,
     .wait = WAIT_SEEN,
     .waitFor = "Game_SensorsClose",
     .hides = HIDE_BACK_IMAGES_TEXT,
     .disableAfter = "Focus,SensorsClose",
     .after = "SMPractice"},
    {.state = "SMPractice",
     .box = BOX_TOP_LEFT,
     .text = &textSMPractice,
     .speech = 0x08000926u,
     .enable = "SensorsManager,SensorsClose,ContextMenus,TaskbarOpen,TaskbarClose,Focus,Move,MoveIssue",
     .next = true,
     .back = true,
     .wait = WAIT_CUSTOM,
     .until = scoutsInViewOnNext,
     .hides = HIDE_BACK_NEXT_TEXT,
     .after = "Main"},
};

} // namespace

// Hands out a pointer to the table, not a copy. It stays valid after the return because the table
// has static storage.
TableSteps tutorialFleetSteps()
{
    // The count is worked out from the array, so a new row needs no other change here.
    return {steps, int32_t(sizeof steps / sizeof steps[0])};
}
