// The tutorial's lessons 2 and 3: the task bar and the build manager, then
// selecting by clicks and band boxes, the info overlay, the camera's focus,
// the health bar, the right-click menu and the harvest order.
#include "missions/tutorial1.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivquery.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

// Supplies the step records of lessons 2 and 3, with the texts they show and the functions that
// some of them call. The dispatcher enters "TaskbarStart", "BuildManagerStart" and
// "SelectingStart" in turn; from each of these the records lead on by the state name in after or
// afterChosen, until one names "Main". Where a record waits with WAIT_CUSTOM, its until function
// decides when the step is over, and enterMore and leaveMore set up and clear away what it needs.
// These functions work together through named selections and script variables.
const TutorialText titleBuild = {{"Lesson 02: Building ships"}};
// Only the first of the five language strings is filled; the other four are null by aggregate
// initialisation. The texts below are all made this way.
const TutorialText textLessonTitleBuild = {{"LESSON 02: BUILDING SHIPS\nPress &N&E&X&T to begin."}};
// The two literals have no comma between them, so they join into one string. A comma there would
// make the second half the text of the second language. The same goes for the other texts that are
// split over two lines.
const TutorialText textTaskbarIntro = {
    {"Most of the controls sit on a task bar that pops up. Move the mouse to the bottom edge of the screen to "
     "open it."}};
const TutorialText textTaskbarDescription = {
    {"There it is. It closes when the mouse leaves it, but for now it stays open. Press &N&E&X&T."}};
const TutorialText textTaskbarBuildManagerButton = {{"This button opens the build manager. Left-click it."}};
const TutorialText textBuildManagerIntro = {{"Welcome to the build manager. Press &N&E&X&T."}};
const TutorialText textBuildManagerRUCount = {{"This is the count of resource units you have to build with."}};
const TutorialText textBuildManagerShipList = {
    {"The ship list shows the ships you can build, their costs and how many are queued."}};
// Choosing the row and adding to the queue are two steps for the collector. During this one the
// arrows are disabled, and the step ends when the row is chosen; the next step enables the arrows
// and waits for one collector in the queue.
const TutorialText textBuildManagerAddResCollector = {{"Left-click the resource collector to select it."}};
const TutorialText textBuildManagerIncrease = {{"Another left-click adds one to the queue."}};
const TutorialText textBuildManagerBuildRC = {{"Left-click the build button to start production."}};
const TutorialText textBuildManagerIDProgressBar = {
    {"The progress bar shows how much of the ship is built. Press &N&E&X&T."}};
// Two clicks, but one ship: the first click chooses the row and the second puts a research ship
// into the queue. Both belong to a single step, watched by researchShipQueued.
const TutorialText textBuildManagerBuildResearchShip = {{"Now add a research ship: left-click it twice."}};
const TutorialText textBuildManagerHitBuildRS = {{"Then left-click the build button."}};
// The number in the text has to agree with the value 10 that the step "BuildManagerBuildScouts"
// waits for in the queue.
const TutorialText textBuildManagerBuildScouts = {{"Now add ten scouts to the queue."}};
const TutorialText textBuildManagerHitBuildScouts = {{"Good. Left-click the build button."}};
const TutorialText textBuildManagerProgressBars = {
    {"The darker upper bar is the progress of the ship being built. Press &N&E&X&T."}};
const TutorialText textBuildManagerBottomProgressBar = {
    {"The lighter lower bar is the progress of the whole order. Press &N&E&X&T."}};
const TutorialText textBuildManagerClose = {{"Leave with the close button or Escape; production goes on without you."}};

// The research ship's arrows come back once its row is chosen.
bool researchShipQueued()
{
    // The step disables "BuildArrows" as it begins, so they have to be given back here or nothing
    // could be queued with them. The flag makes this happen once and not on each tick.
    if (tutorialOnce("_VIFONCE001", [] { return qivTutCanBuildType("ResearchShip") != 0; })) {
        qivTutEnableCommands("BuildArrows");
    }
    // Exactly one is wanted. A player who has queued two stays in this step until the count is
    // back at one.
    return qivTutBuildCountOfType("ResearchShip") == 1;
}

// The build button to click, production being started; `arrowsOn` first
// gives back every arrow.
constexpr TableStep buildButtonStep(const char* state, const TutorialText* text, uint32_t speech, bool arrowsOn,
                                    uint8_t hides, const char* after)
{
    // Old messages are cleared on entry, so that an earlier press of the build button cannot end
    // the step at once. The build command is allowed only from the step's entry to its end, which
    // keeps the player from starting an order before the lesson asks for it. Designated
    // initialisers must stand in the order in which TableStep declares its fields.
    return {.state = state,
            .arrowsOnFirst = arrowsOn,
            .text = text,
            .speech = speech,
            .pointers = {BOX_POINTER, {POINT_FRONT_END, "ThePointer", nullptr, 100, 450, nullptr}},
            .enable = "BuildBuildShips",
            .images = "Tut_Mouse_ButtonL",
            .back = true,
            .clearMessages = true,
            .redraw = true,
            .wait = WAIT_SEEN,
            .waitFor = "CM_BuildShips",
            .hides = hides,
            .disableAfter = "BuildBuildShips",
            .after = after};
}

const TutorialText titleSelecting = {{"Lesson 03: Selecting and focusing"}};
const TutorialText textLessonTitleSelecting = {{"LESSON 03: SELECTING AND FOCUSING\nPress &N&E&X&T to begin."}};
// Shown only when the lesson begins with the camera closer than 5501; otherwise
// afterLessonTitleSelecting passes this step by.
const TutorialText textSelectIntroZoomOut = {{"Zoom out so that you can see the whole mothership."}};
const TutorialText textSelectIntro = {{"Left-click the mothership to select it."}};
const TutorialText textDeselectMothership = {{"Deselect it by left-clicking empty space."}};
const TutorialText textBandboxMothership = {{"Now hold the left button and drag a box around the mothership."}};
// This text and the next belong to the same step. This one asks the player to zoom out, the other
// to press Next, and selectInfoOverlayDone waits for whichever was asked; text and wait have to be
// changed together.
const TutorialText textSelectInfoOverlayFar = {
    {"The info overlay at the top right lists the selected ships. Zoom all the way out to go on."}};
const TutorialText textSelectInfoOverlayNext = {
    {"The info overlay at the top right lists the selected ships. Press &N&E&X&T."}};
const TutorialText textSelectBandboxAll = {{"Drag a big box around as many of your ships as you can."}};
const TutorialText textSelectOverlayClick = {
    {"The overlay lists every selected ship. Click the resource collector in it."}};
const TutorialText textSelectResCollect = {{"Now only the collector is selected. Press &N&E&X&T."}};
const TutorialText textFocusResCollect = {
    {"The camera always turns around its focus. Click the middle button or press F to focus on the collector."}};
const TutorialText textSelectMoveCamera = {
    {"Rotate and zoom: the camera stays centred on the collector. Press &N&E&X&T."}};
const TutorialText textCameraFocusAgain = {{"Focus again to zoom in as close as you can."}};
const TutorialText textSelectFocusIn = {{"Zoom out again to go on."}};
const TutorialText textSelectScouts = {{"The scouts wait in front of the mothership. Drag a box around them."}};
const TutorialText textSelectFocusScouts = {{"Click the middle button or press F."}};
const TutorialText textScoutsCenteredFocusIn = {{"The camera is on the scouts now. Focus once more."}};
const TutorialText textScoutsCloseup = {
    {"You are close in on the scouts. Move the camera around them, then press &N&E&X&T."}};
const TutorialText textSelectFocusPractice = {{"Practise selecting and focusing. Press &N&E&X&T when you are ready."}};
// The three demands stand in the order in which collectorCloseUp follows them: selected alone, in
// view, close.
const TutorialText textSelectResourceCollector = {{"Select the collector, focus on it and zoom in close."}};
const TutorialText textSelectResCollHealthBar = {
    {"This is the selected ship's health bar: it grows shorter and changes colour when the ship is damaged."}};
const TutorialText textSelectResCollContextMenu = {
    {"A selected ship's functions are in its right-click menu. Right-click the collector."}};
const TutorialText textSelectResCollDescribeContextMenu = {{"Left-click the harvest entry of the menu."}};
const TutorialText textSelectResCollCollecting = {
    {"The collector looks for the nearest resources, and the camera is free again. Press &N&E&X&T."}};
// The pointer mentioned here is set by researchShipInView while the step runs, not by the step's
// record.
const TutorialText textSelectFocusResearchShip = {
    {"To go on, select the research ship and focus on it; a pointer marks it."}};

// The same two pictures as FOCUS_IMAGES with the key first; the scouts' focus steps use this
// order.
constexpr const char* FOCUS_KEY_IMAGES = "Tut_Key_F,Tut_Mouse_ButtonM";
// Either message ends a focus step, so the click and the key both count.
constexpr const char* FOCUSED = "Game_ClickFocus,KB_Focus";
// The types that must be absent when researchShipInView looks for the research ship.
// "ResearchShip" must not be added here: its count would have to be one and zero at the same time,
// and the step could not end.
constexpr const char* FLEET_TYPES = "Mothership,LightInterceptor,ResourceCollector";

// The call gives a count, and one ship is enough here. Callers that need an exact number compare
// the count themselves.
bool selectedAny(const char* type)
{
    return qivTutSelectedOfTypes(type) != 0;
}

// Chooses the step after the title by the camera's distance, so that a player who is already far
// enough out is not asked to zoom out.
const char* afterLessonTitleSelecting()
{
    // The bound is the same as the value the zoom step waits for. At 5500 the player is sent to
    // "SelectIntroZoomOut", which ends at 5501; at 5501 the lesson goes straight to "SelectIntro".
    return qivCameraDistance() < 5501 ? "SelectIntroZoomOut" : "SelectIntro";
}

// Does the work that other records leave to their text, speech, images and back fields, because
// text and speech depend on the camera's distance as the step begins. The record of
// "SelectInfoOverlay" has none of these fields, but its HIDE_ALL takes down what is shown here.
void selectInfoOverlayEnter()
{
    // Must agree with the bound in selectInfoOverlayDone. A step begun at 12000 counts as close in
    // and ends at 12001; one begun at 12001 counts as far out.
    if (qivCameraDistance() < 12001) {
        tutorialShowText(textSelectInfoOverlayFar, 0x080008EAu);
    } else {
        // Keeps the choice made on entry for the watch. The distance cannot be asked again later,
        // since a player who has zoomed out by then would look like one who began far out. The
        // close branch sets nothing and relies on the variable reading as zero.
        qivVarDefineWith("Alt", 1);
        tutorialShowText(textSelectInfoOverlayNext, 0x08000B33u);
        // Shown in this branch only, as the close branch does not look at Next.
        qivTutShowNextButton();
    }
    qivTutPointScreenRight("ThePointer", 501, 13);
    qivTutShowImages(ZOOM_OUT_IMAGES);
    qivTutShowBackButton();
}

// Begun close in, only zooming out goes on; begun far out, only Next.
bool selectInfoOverlayDone()
{
    // Zero means that selectInfoOverlayEnter took the close branch and did not define the
    // variable.
    if (qivVarRead("Alt") == 0) {
        return qivCameraDistance() > 12000;
    }
    return qivTutNextPressed() != 0;
}

// Without this a later run of the step that begins close in would still read 1 and wait for Next,
// a button which that branch does not show.
void selectInfoOverlayLeave()
{
    qivVarRemove("Alt");
}

// Runs as "SelectBandboxAll" begins. The steps that follow reckon with a single collector:
// overlayClickDone wants it to be the only ship selected, and collectorCloseUp wants exactly one
// selected and one in view.
void clearCollectorQueue()
{
    qivBuildQueueClearType("ResourceCollector");
}

// Asks for the state of the selection and not for the drag itself, so it does not matter how many
// boxes the player needed to get there.
bool bandboxAllDone()
{
    // Mothership and collector alone make two, which is not enough; at least one more ship, such
    // as a scout, has to be in the box.
    return selectedAny("Mothership") && selectedAny("ResourceCollector") && qivSelectedCount() > 2;
}

// A click in the overlay counts only when it leaves the collector alone
// selected; any other is dropped with the rest of the queued messages.
bool overlayClickDone()
{
    // The message is asked for first and the selection only after it, so a collector selected
    // alone without a click in the overlay does not end the step.
    if (qivTutGameMessageSeen("Game_InfoOverlayClick") != 0 && qivSelectedCount() == 1 &&
        selectedAny("ResourceCollector")) {
        return true;
    }
    // Clearing on each tick that does not end the step keeps an old click from counting later. If
    // a click left two ships selected and a band box then picked out the collector, the old
    // message would otherwise complete the step.
    qivTutGameMessagesClear();
    return false;
}

// Done when as many scouts are selected as there are, with no mothership, collector or controller
// among them. The pointer at the scouts is set here as well, so the record has none.
bool scoutsBandboxed()
{
    SelectionBuffer* scouts = qivSelectionByName("Scouts");
    // Counted anew on each tick, because scouts ordered in the build lesson may still be arriving.
    // With seven there, seven selected are enough; once an eighth has come, the same selection no
    // longer is. Despite the word enemy in the call's name, its count is compared with the
    // player's own selected scouts.
    qivVarDefineWith("NumScouts", qivFindEnemyShipsOfType(scouts, "LightInterceptor"));
    // Set after the search, so that the pointer works from the scouts found on this tick.
    qivTutPointShips("ThePointer", qivSelectionLookup("Scouts"));
    // Research ships are not among the types shut out here, so one caught in the box does not hold
    // up the step.
    return qivTutSelectedOfTypes("LightInterceptor") == qivVarRead("NumScouts") &&
           qivTutSelectedOfTypes("Mothership,ResourceCollector,ResourceController") == 0;
}

// The count serves only the comparison in scoutsBandboxed and goes when the step ends.
void scoutsLeave()
{
    qivVarRemove("NumScouts");
}

// Gathers the collector under the name "ResColl" for the pointer. healthBarEnter uses the same
// selection name again in the next step, with different contents.
void collectorPointerEnter()
{
    qivFindEnemyShipsOfType(qivSelectionByName("ResColl"), "ResourceCollector");
    // The selection is passed by its name, so it has to be filled by the line above before the
    // pointer is set.
    qivTutPointShip("ResPointer", "ResColl");
    qivTutGameMessagesClear();
}

// The collector alone in the selection, then on screen, then close: the
// images change once at each of the first two.
bool collectorCloseUp()
{
    // Alone means one collector and none of the three types named here; a ship of another type in
    // the selection would not be noticed.
    const bool alone = qivTutSelectedOfTypes("ResourceCollector") == 1 &&
                       qivTutSelectedOfTypes("LightInterceptor,Mothership,ResearchShip") == 0;
    // The flag is read and set by hand here. The condition uses local values, and a lambda that
    // captures them does not convert to the plain function pointer that tutorialOnce takes.
    // Without the flag the pictures would be taken down and put up again on each tick.
    if (alone && qivVarRead("_VIFONCE002") == 0) {
        qivVarDefineWith("_VIFONCE002", 1);
        qivTutHideImages();
        qivTutShowImages(FOCUS_IMAGES);
    }
    // Exactly one collector on screen; its being in view stands for the focus that the text asks
    // for, whichever way the player brought it there.
    const bool inView = qivTutShipsInViewOfTypes("ResourceCollector") == 1;
    // Must come after the block above. If the collector is already in view when it is selected,
    // both blocks run on the same tick, and the zoom pictures have to be the ones that remain.
    if (alone && inView && qivVarRead("_VIFONCE003") == 0) {
        qivVarDefineWith("_VIFONCE003", 1);
        qivTutHideImages();
        qivTutShowImages("Tut_Mouse_ButtonLR_MoveU,Tut_Mouse_Middle_RollU");
    }
    // All three must hold on the same tick. A player who zooms in close but has lost the selection
    // on the way has to select the collector again; at a distance of exactly 5500 the step still
    // waits.
    return alone && inView && qivCameraDistance() < 5500;
}

// This pointer has a name of its own, "ResPointer", given in collectorPointerEnter; the two names
// must stay the same for it to be removed.
void collectorCloseUpLeave()
{
    qivTutRemovePointer("ResPointer");
}

// Puts the pointer at the health bar of the ship selected in the step before. It runs after the
// record's other entry fields.
void healthBarEnter()
{
    SelectionBuffer* collector = qivSelectionByName("ResColl");
    // Takes the player's selection instead of searching by type. "SelectResourceCollector" ended
    // with the collector selected and then disabled clicking and band boxes, so that selection is
    // what the pointer should mark.
    qivGetPlayerSelection(collector);
    qivTutPointHealthBar("ThePointer", "ResColl");
}

// The fleet in one selection for the camera: the mothership, the scouts and
// the research ship.
void fleetFocusLeave()
{
    // The three named selections are fetched first and filled one by one below; "Scouts" and
    // "Research" are names that scoutsBandboxed and researchShipInView use too.
    SelectionBuffer* mothership = qivSelectionByName("Mothership");
    SelectionBuffer* scouts = qivSelectionByName("Scouts");
    SelectionBuffer* research = qivSelectionByName("Research");
    qivFindEnemyShipsOfType(mothership, "Mothership");
    qivFindEnemyShipsOfType(scouts, "LightInterceptor");
    qivFindEnemyShipsOfType(research, "ResearchShip");
    // The first argument receives the ships of the second. From here on "Mothership" holds the
    // scouts and the research ship as well, so code that wants the mothership alone has to fill
    // the selection again.
    qivSelectionAdd(mothership, scouts);
    qivSelectionAdd(mothership, research);
    // Comes last, when the selection is complete; earlier the camera would be given only part of
    // the fleet. The next step, "SelectFocusResearchShip", begins from this view.
    qivCameraFocus(mothership);
}

// Clears what is left of the research ship order, as researchShipInView wants exactly one such
// ship in view.
void researchQueueEnter()
{
    qivBuildQueueClearType("ResearchShip");
    // Selecting was disabled when the collector's close-up ended, and the player needs it again to
    // pick out the research ship and focus on it.
    qivTutEnableCommands("Focus,BandSelect,ClickSelect");
}

// Done when the research ship is the only one of the four types on screen;
// while it alone is selected the focus images are shown again.
bool researchShipInView()
{
    // Filled again on each tick before the pointer is set, so a research ship that is finished
    // only during the step is found too.
    qivFindEnemyShipsOfType(qivSelectionByName("Research"), "ResearchShip");
    qivTutPointShip("ThePointer", "Research");
    // The ship has to be on screen without the mothership, scouts or collector. A wide view of the
    // whole fleet therefore does not count; the player has to bring the camera close to the
    // research ship or turn it away from the others.
    if (qivTutShipsInViewOfTypes("ResearchShip") == 1 && qivTutShipsInViewOfTypes(FLEET_TYPES) == 0) {
        return true;
    }
    // Reached only while the view is not yet right. No flag guards the change of pictures, so it
    // is repeated on each tick for as long as the research ship is selected without the others.
    if (qivTutSelectedOfTypes("ResearchShip") == 1 && qivTutSelectedOfTypes(FLEET_TYPES) == 0) {
        qivTutHideImages();
        qivTutShowImages(FOCUS_IMAGES);
    }
    return false;
}

// A state name in after must match the state of a record, or be "Main". Fields left out keep their
// defaults: a record without wait waits for Next, and one without hides takes nothing down, as
// "TaskbarIntro" does, whose text box and back button stay for "TaskbarDescription". Commands can
// outlast a step: "SelectBandboxAll" enables "BandSelect", and "SelectOverlayClick" disables it at
// its end. When a step is moved or taken out, look at its neighbours for what it leaves enabled or
// shown.
const TableStep steps[] = {
    {.state = "TaskbarStart", .lessonTitle = &titleBuild, .wait = WAIT_ALWAYS, .after = "LessonTitleBuild"},
    // The build manager's part begins without a lesson point.
    {.state = "BuildManagerStart", .wait = WAIT_ALWAYS, .after = "TaskbarBuildManagerButton"},
    {.state = "LessonTitleBuild",
     .text = &textLessonTitleBuild,
     .speech = 0x080008D3u,
     .only = "GameRunning,PauseGame",
     .next = true,
     .restart = true,
     .hides = HIDE_BACK_NEXT_TEXT,
     .after = "TaskbarIntro"},
    {.state = "TaskbarIntro",
     .box = BOX_TOP_LEFT,
     .text = &textTaskbarIntro,
     .speech = 0x080008D4u,
     .enable = "TaskbarOpen",
     .back = true,
     .clearMessages = true,
     .wait = WAIT_SEEN,
     .waitFor = "Game_TaskbarOn",
     .after = "TaskbarDescription"},
    {.state = "TaskbarDescription",
     .text = &textTaskbarDescription,
     .speech = 0x080008D5u,
     .next = true,
     .back = true,
     .hides = HIDE_NEXT,
     .after = "Main"},
    taskbarButtonStep("TaskbarBuildManagerButton", &textTaskbarBuildManagerButton, 0x080008D6u,
                      {POINT_TASKBAR, "XYPointer", nullptr, 120, 450, nullptr}, "BuildManager", "CSM_Build,KB_Build",
                      true, nullptr, "BuildManagerIntro"),
    {.state = "BuildManagerIntro",
     .box = BOX_BUILD_MANAGER,
     .arrowsOnFirst = true,
     .text = &textBuildManagerIntro,
     .speech = 0x080008D7u,
     .pointers = {{POINT_REGION, "ThePointer", "TutorialText", 0, 0, nullptr}},
     .next = true,
     .back = true,
     .redraw = true,
     .hides = HIDE_BACK_NEXT_TEXT,
     .after = "BuildManagerRUCount"},
    {.state = "BuildManagerRUCount",
     .text = &textBuildManagerRUCount,
     .speech = 0x080008D8u,
     .pointers = {{POINT_REGION, "TutPointer", "TutorialText", 0, 0, nullptr},
                  {POINT_REGION, "ThePointer", "CM_RUs", 0, 0, nullptr},
                  {POINT_FRONT_END, "PointerXY", nullptr, 273, 55, nullptr}},
     .next = true,
     .back = true,
     .redraw = true,
     .hides = HIDE_BACK_NEXT_TEXT,
     .after = "BuildManagerShipList"},
    {.state = "BuildManagerShipList",
     .text = &textBuildManagerShipList,
     .speech = 0x080008D9u,
     .pointers = {BOX_POINTER, {POINT_REGION, "ThePointer", "CM_Ships", 0, 0, nullptr}},
     .next = true,
     .back = true,
     .redraw = true,
     .hides = HIDE_BACK_NEXT_TEXT,
     .after = "BuildManagerAddResCollector"},
    {.state = "BuildManagerAddResCollector",
     .text = &textBuildManagerAddResCollector,
     .speech = 0x080008DAu,
     .pointers = {BOX_POINTER, {POINT_FRONT_END, "ThePointer", nullptr, 80, 141, nullptr}},
     .hideArrows = "ResourceCollector",
     .disable = "BuildArrows",
     .images = "Tut_Mouse_ButtonL",
     .back = true,
     .redraw = true,
     .wait = WAIT_CAN_BUILD,
     .waitFor = "ResourceCollector",
     .hides = HIDE_BACK_IMAGES_TEXT,
     .after = "BuildManagerIncrease"},
    {.state = "BuildManagerIncrease",
     .text = &textBuildManagerIncrease,
     .speech = 0x080008DBu,
     .pointers = {BOX_POINTER, {POINT_FRONT_END, "ThePointer", nullptr, 80, 141, nullptr}},
     .enable = "BuildArrows",
     .images = "Tut_Mouse_ButtonL",
     .back = true,
     .redraw = true,
     .wait = WAIT_QUEUED,
     .waitFor = "ResourceCollector",
     .value = 1,
     .hides = HIDE_BACK_IMAGES_TEXT,
     .arrowsOnAfter = true,
     .after = "BuildManagerBuildRC"},
    buildButtonStep("BuildManagerBuildRC", &textBuildManagerBuildRC, 0x080008DCu, false, HIDE_BACK_IMAGES,
                    "BuildManagerIDProgressBar"),
    {.state = "BuildManagerIDProgressBar",
     .text = &textBuildManagerIDProgressBar,
     .speech = 0x080008DDu,
     .pointers = {BOX_POINTER, {POINT_FRONT_END, "ThePointer", nullptr, 25, 142, nullptr}},
     .next = true,
     .back = true,
     .redraw = true,
     .hides = HIDE_BACK_NEXT,
     .after = "BuildManagerBuildResearchShip"},
    {.state = "BuildManagerBuildResearchShip",
     .text = &textBuildManagerBuildResearchShip,
     .speech = 0x080008DEu,
     .pointers = {BOX_POINTER, {POINT_FRONT_END, "ThePointer", nullptr, 92, 165, nullptr}},
     .hideArrows = "ResearchShip",
     .disable = "BuildArrows",
     .images = "Tut_Mouse_ButtonL",
     .back = true,
     .redraw = true,
     .wait = WAIT_CUSTOM,
     .until = researchShipQueued,
     .hides = HIDE_BACK_IMAGES,
     .arrowsOnAfter = true,
     .after = "BuildManagerHitBuildRS"},
    // The back button stays shown.
    buildButtonStep("BuildManagerHitBuildRS", &textBuildManagerHitBuildRS, 0x080008DFu, false, HIDE_IMAGES,
                    "BuildManagerBuildScouts"),
    {.state = "BuildManagerBuildScouts",
     .text = &textBuildManagerBuildScouts,
     .speech = 0x080008E0u,
     .pointers = {BOX_POINTER, {POINT_FRONT_END, "ThePointer", nullptr, 50, 110, nullptr}},
     .hideArrows = "LightInterceptor",
     .images = "Tut_Mouse_ButtonL",
     .back = true,
     .redraw = true,
     .wait = WAIT_QUEUED,
     .waitFor = "LightInterceptor",
     .value = 10,
     .hides = HIDE_BACK_IMAGES,
     .arrowsOnAfter = true,
     .after = "BuildManagerHitBuildScouts"},
    buildButtonStep("BuildManagerHitBuildScouts", &textBuildManagerHitBuildScouts, 0x080008E1u, true, HIDE_BACK_IMAGES,
                    "BuildManagerProgressBars"),
    {.state = "BuildManagerProgressBars",
     .text = &textBuildManagerProgressBars,
     .speech = 0x080008E2u,
     .pointers = {BOX_POINTER, {POINT_FRONT_END, "ThePointer", nullptr, 62, 107, nullptr}},
     .next = true,
     .back = true,
     .redraw = true,
     .hides = HIDE_BACK_NEXT,
     .after = "BuildManagerBottomProgressBar"},
    {.state = "BuildManagerBottomProgressBar",
     .text = &textBuildManagerBottomProgressBar,
     .speech = 0x080008E3u,
     .pointers = {BOX_POINTER, {POINT_FRONT_END, "ThePointer", nullptr, 20, 112, nullptr}},
     .next = true,
     .back = true,
     .redraw = true,
     .hides = HIDE_BACK_NEXT,
     .after = "BuildManagerClose"},
    {.state = "BuildManagerClose",
     .text = &textBuildManagerClose,
     .speech = 0x080008E4u,
     .pointers = {BOX_POINTER, {POINT_FRONT_END, "PointerXY", nullptr, 520, 450, nullptr}},
     .enable = "BuildClose",
     .back = true,
     .clearMessages = true,
     .redraw = true,
     .wait = WAIT_SEEN,
     .waitFor = "CM_Close",
     .hides = HIDE_BACK,
     .arrowsOnAfter = true,
     .onlyAfter = "GameRunning,PauseGame,TaskbarClose",
     .after = "Main"},
    {.state = "SelectingStart", .lessonTitle = &titleSelecting, .wait = WAIT_ALWAYS, .after = "LessonTitleSelecting"},
    {.state = "LessonTitleSelecting",
     .box = BOX_TOP_LEFT,
     .text = &textLessonTitleSelecting,
     .speech = 0x080008E5u,
     .next = true,
     .restart = true,
     .hides = HIDE_BACK_NEXT_TEXT,
     .afterChosen = afterLessonTitleSelecting},
    {.state = "SelectIntroZoomOut",
     .text = &textSelectIntroZoomOut,
     .speech = 0x080008E6u,
     .images = ZOOM_OUT_IMAGES,
     .back = true,
     .wait = WAIT_DISTANCE_AT_LEAST,
     .value = 5501,
     .hides = HIDE_BACK_IMAGES,
     .after = "SelectIntro"},
    {.state = "SelectIntro",
     .box = BOX_TOP_LEFT,
     .text = &textSelectIntro,
     .speech = 0x080008E7u,
     .enable = "ClickSelect",
     .images = "Tut_Mouse_ButtonL",
     .back = true,
     .wait = WAIT_SELECTED,
     .waitFor = "Mothership",
     .hides = HIDE_BACK_NEXT_TEXT,
     .disableAfter = "ClickSelect",
     .after = "DeselectMothership"},
    {.state = "DeselectMothership",
     .text = &textDeselectMothership,
     .speech = 0x080008E8u,
     .enable = "CancelSelect",
     .images = "Tut_Mouse_ButtonL",
     .back = true,
     .wait = WAIT_NONE_SELECTED,
     .hides = HIDE_BACK_IMAGES_TEXT,
     .disableAfter = "CancelSelect",
     .after = "BandboxMothership"},
    {.state = "BandboxMothership",
     .text = &textBandboxMothership,
     .speech = 0x080008E9u,
     .enable = "BandSelect",
     .images = "Tut_Mouse_Lbandbox",
     .back = true,
     .wait = WAIT_SELECTED,
     .waitFor = "Mothership",
     .hides = HIDE_BACK_IMAGES_TEXT,
     .disableAfter = "BandSelect",
     .after = "SelectInfoOverlay"},
    {.state = "SelectInfoOverlay",
     .enterMore = selectInfoOverlayEnter,
     .wait = WAIT_CUSTOM,
     .until = selectInfoOverlayDone,
     .hides = HIDE_ALL,
     .leaveMore = selectInfoOverlayLeave,
     .after = "SelectBandboxAll"},
    {.state = "SelectBandboxAll",
     .text = &textSelectBandboxAll,
     .speech = 0x080008EBu,
     .enable = "BandSelect",
     .images = "Tut_Mouse_Lbandbox",
     .back = true,
     .enterMore = clearCollectorQueue,
     .wait = WAIT_CUSTOM,
     .until = bandboxAllDone,
     .hides = HIDE_BACK_IMAGES_TEXT,
     .after = "SelectOverlayClick"},
    {.state = "SelectOverlayClick",
     .text = &textSelectOverlayClick,
     .speech = 0x080008ECu,
     .pointers = {{POINT_SCREEN_RIGHT, "ThePointer", nullptr, 501, 23, nullptr}},
     .images = "Tut_Mouse_ButtonL",
     .back = true,
     .clearMessages = true,
     .wait = WAIT_CUSTOM,
     .until = overlayClickDone,
     .hides = HIDE_BACK_IMAGES_TEXT,
     .disableAfter = "BandSelect",
     .after = "SelectResCollect"},
    {.state = "SelectResCollect",
     .text = &textSelectResCollect,
     .speech = 0x080008EDu,
     .next = true,
     .back = true,
     .hides = HIDE_BACK_NEXT_TEXT,
     .after = "FocusResCollect"},
    {.state = "FocusResCollect",
     .text = &textFocusResCollect,
     .speech = 0x080008F0u,
     .enable = "Focus",
     .images = FOCUS_IMAGES,
     .back = true,
     .clearMessages = true,
     .wait = WAIT_SEEN,
     .waitFor = FOCUSED,
     .hides = HIDE_BACK_IMAGES_TEXT,
     .disableAfter = "Focus",
     .after = "SelectMoveCamera"},
    {.state = "SelectMoveCamera",
     .text = &textSelectMoveCamera,
     .speech = 0x080008F1u,
     .images = CAMERA_IMAGES,
     .next = true,
     .back = true,
     .hides = HIDE_ALL,
     .after = "CameraFocusAgain"},
    {.state = "CameraFocusAgain",
     .text = &textCameraFocusAgain,
     .speech = 0x080008F2u,
     .enable = "Focus",
     .images = FOCUS_IMAGES,
     .back = true,
     .clearMessages = true,
     .wait = WAIT_SEEN,
     .waitFor = FOCUSED,
     .hides = HIDE_BACK_IMAGES_TEXT,
     .disableAfter = "Focus",
     .after = "SelectFocusIn"},
    {.state = "SelectFocusIn",
     .text = &textSelectFocusIn,
     .speech = 0x080008F3u,
     .images = ZOOM_OUT_IMAGES,
     .back = true,
     .wait = WAIT_DISTANCE_AT_LEAST,
     .value = 12001,
     .hides = HIDE_BACK_IMAGES_TEXT,
     .after = "SelectScouts"},
    {.state = "SelectScouts",
     .text = &textSelectScouts,
     .speech = 0x080008F4u,
     .enable = "BandSelect",
     .images = "Tut_Mouse_ButtonL",
     .back = true,
     .wait = WAIT_CUSTOM,
     .until = scoutsBandboxed,
     .hides = HIDE_BACK_IMAGES_TEXT,
     .disableAfter = "BandSelect",
     .leaveMore = scoutsLeave,
     .after = "SelectFocusScouts"},
    {.state = "SelectFocusScouts",
     .text = &textSelectFocusScouts,
     .speech = 0x080008F5u,
     .enable = "Focus",
     .images = FOCUS_KEY_IMAGES,
     .back = true,
     .clearMessages = true,
     .wait = WAIT_SEEN,
     .waitFor = FOCUSED,
     .hides = HIDE_BACK_IMAGES_TEXT,
     .disableAfter = "Focus",
     .after = "ScoutsCenteredFocusIn"},
    {.state = "ScoutsCenteredFocusIn",
     .text = &textScoutsCenteredFocusIn,
     .speech = 0x080008F6u,
     .enable = "Focus",
     .images = FOCUS_KEY_IMAGES,
     .back = true,
     .clearMessages = true,
     .wait = WAIT_SEEN,
     .waitFor = FOCUSED,
     .hides = HIDE_BACK_IMAGES_TEXT,
     .disableAfter = "Focus",
     .after = "ScoutsCloseup"},
    {.state = "ScoutsCloseup",
     .text = &textScoutsCloseup,
     .speech = 0x080008F7u,
     .images = "Tut_Mouse_ButtonR_MoveLRUD",
     .next = true,
     .back = true,
     .hides = HIDE_BACK_NEXT_TEXT,
     .after = "SelectFocusPractice"},
    {.state = "SelectFocusPractice",
     .text = &textSelectFocusPractice,
     .speech = 0x080008F8u,
     .enable = "ClickSelect,BandSelect,Focus",
     .images = "Tut_Mouse_ButtonL,Tut_Mouse_Lbandbox,Tut_Mouse_ButtonM,Tut_Key_F",
     .next = true,
     .back = true,
     .hides = HIDE_ALL,
     .onlyAfter = "GameRunning,PauseGame,Focus",
     .after = "SelectResourceCollector"},
    {.state = "SelectResourceCollector",
     .text = &textSelectResourceCollector,
     .speech = 0x080008F9u,
     .enable = "ClickSelect,BandSelect,Focus",
     .images = "Tut_Mouse_ButtonL",
     .back = true,
     .enterMore = collectorPointerEnter,
     .wait = WAIT_CUSTOM,
     .until = collectorCloseUp,
     .hides = HIDE_BACK_IMAGES_TEXT,
     .disableAfter = "ClickSelect,BandSelect,Focus",
     .leaveMore = collectorCloseUpLeave,
     .after = "SelectResCollHealthBar"},
    {.state = "SelectResCollHealthBar",
     .text = &textSelectResCollHealthBar,
     .speech = 0x080008FAu,
     .next = true,
     .back = true,
     .enterMore = healthBarEnter,
     .hides = HIDE_BACK_NEXT_TEXT,
     .after = "SelectResCollContextMenu"},
    menuStep("SelectResCollContextMenu", &textSelectResCollContextMenu, 0x080008FBu, "ResourceCollector",
             HIDE_BACK_IMAGES_TEXT, "SelectResCollDescribeContextMenu"),
    {.state = "SelectResCollDescribeContextMenu",
     .text = &textSelectResCollDescribeContextMenu,
     .speech = 0x080008FCu,
     .enable = "Harvest",
     .images = "Tut_Mouse_ButtonL",
     .back = true,
     .clearMessages = true,
     .wait = WAIT_SEEN,
     .waitFor = "CSM_Harvest",
     .hides = HIDE_BACK_IMAGES_TEXT,
     .disableAfter = "Harvest,ContextMenus",
     .after = "SelectResCollCollecting"},
    {.state = "SelectResCollCollecting",
     .text = &textSelectResCollCollecting,
     .speech = 0x080008FDu,
     .enable = "Focus",
     .images = CAMERA_IMAGES,
     .next = true,
     .back = true,
     .hides = HIDE_BACK_NEXT_TEXT,
     .leaveMore = fleetFocusLeave,
     .after = "SelectFocusResearchShip"},
    {.state = "SelectFocusResearchShip",
     .text = &textSelectFocusResearchShip,
     .speech = 0x080008FEu,
     .images = "Tut_Mouse_ButtonL",
     .back = true,
     .enterMore = researchQueueEnter,
     .wait = WAIT_CUSTOM,
     .until = researchShipInView,
     .hides = HIDE_BACK_IMAGES_TEXT,
     .after = "Main"},
};

} // namespace

// The only way into this file from outside; the table and its functions are local to it.
TableSteps tutorialBasicsSteps()
{
    // The count comes from the array's size, so a new record is included without further change.
    // The table has static storage, and the pointer stays valid after the return.
    return {steps, int32_t(sizeof steps / sizeof steps[0])};
}
