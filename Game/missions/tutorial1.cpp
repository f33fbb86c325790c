// The tutorial's script: the lesson machine "Tutorial10" on the team "Dummy",
// whose dispatcher state "Main" starts one lesson after another, each lesson
// beginning with a lesson point the back button returns to.  The opening and
// lessons 1 to 5 (the camera, building ships, selecting and focusing,
// research, moving) are built; the later ones are not yet, so the
// dispatcher ends the tutorial after lesson 5.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/lang.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

// A text in the five languages; a language without its own reads the first.
struct TutorialText {
    const char* text[5];
};

const char* say(const TutorialText& text)
{
    const int32_t language = langLanguage >= 0 && langLanguage < 5 ? langLanguage : 0;
    return text.text[language] != nullptr ? text.text[language] : text.text[0];
}

const TutorialText textIntro = {{"Welcome to the training of your fleet. These lessons show you the basic controls.\n"
                                 "Press &N&E&X&T to go on."}};
const TutorialText titleCamera = {{"Lesson 01: Using the camera"}};
const TutorialText textCameraIntro = {{"LESSON 01: USING THE CAMERA\nPress &N&E&X&T to begin."}};
const TutorialText textCameraMoveDescription = {
    {"Hold the right mouse button and move the mouse to rotate the camera around the mothership."}};
const TutorialText textCameraMove = {{"Rotate the camera half a turn around the mothership to go on."}};
const TutorialText textCameraMoveUp = {{"Now rotate the camera up to look at the mothership from above."}};
const TutorialText textCameraMoveDown = {{"Now look at it from below."}};
const TutorialText textCameraBackToMiddle = {{"Bring the camera back level. Zooming comes next."}};
const TutorialText textCameraZoomDescription = {
    {"Zoom by holding both mouse buttons and moving the mouse up or down, or roll the wheel."}};
const TutorialText textCameraZoomOut = {{"Zoom out as far as you can."}};
const TutorialText textCameraZoomIn = {{"A good overview. Now zoom in as close as you can."}};
const TutorialText textCameraPractice = {
    {"Well done. Practise rotating and zooming, and press &N&E&X&T when you are ready."}};

// Every script function runs under its team's name.
void inTeam(int32_t scope)
{
    qivScope = scope;
    std::snprintf(qivScopeName, sizeof qivScopeName, "%s", qivCurrentTeam != nullptr ? qivCurrentTeam->teamName : "");
}

// A step's text with its speech line.
void showText(const TutorialText& text, uint32_t speech)
{
    qivTutShowText(say(text));
    qivSpeechEvent(speech, 0);
}

// What a step shows as it begins: its text and speech, a row of input
// images, a pointer from the box to a point measured from the screen's
// bottom-right corner, the next button and the back button (restart form).
struct Step {
    const TutorialText* text;
    uint32_t speech;
    const char* images;     // null: none
    int32_t pointX, pointY; // 0, 0: no pointer
    bool next;
    bool back;
};

void stepBegin(const Step& step)
{
    showText(*step.text, step.speech);
    if (step.images != nullptr) {
        qivTutShowImages(step.images);
    }
    if (step.pointX != 0 || step.pointY != 0) {
        qivTutPointScreenBottomRight("ThePointer", step.pointX, step.pointY);
    }
    if (step.next) {
        qivTutShowNextButton();
    }
    if (step.back) {
        qivTutShowBackButton();
    }
}

const Step stepCameraIntro = {&textCameraIntro, 0x080008C9u, nullptr, 0, 0, true, false};
const Step stepCameraMoveDescription = {
    &textCameraMoveDescription, 0x080008CAu, "Tut_Mouse_ButtonR_MoveLRUD", 576, 416, true, true};
const Step stepCameraMove = {&textCameraMove, 0x080008CBu, "Tut_Mouse_ButtonR_MoveLR", 0, 0, false, true};
const Step stepCameraMoveUp = {&textCameraMoveUp, 0x080008CCu, "Tut_Mouse_ButtonR_MoveD", 0, 0, false, true};
const Step stepCameraMoveDown = {&textCameraMoveDown, 0x080008CDu, "Tut_Mouse_ButtonR_MoveU", 0, 0, false, true};
const Step stepCameraBackToMiddle = {
    &textCameraBackToMiddle, 0x080008CEu, "Tut_Mouse_ButtonR_MoveD", 0, 0, false, true};
const Step stepCameraZoomDescription = {
    &textCameraZoomDescription, 0x080008CFu, "Tut_Mouse_ButtonLR_MoveUD,Tut_Mouse_Middle_RollUD", 512, 416, true, true};
const Step stepCameraZoomOut = {
    &textCameraZoomOut, 0x080008D0u, "Tut_Mouse_ButtonLR_MoveD,Tut_Mouse_Middle_RollD", 0, 0, false, true};
const Step stepCameraZoomIn = {
    &textCameraZoomIn, 0x080008D1u, "Tut_Mouse_ButtonLR_MoveU,Tut_Mouse_Middle_RollU", 0, 0, false, true};
const Step stepCameraPractice = {&textCameraPractice,
                                 0x080008D2u,
                                 "Tut_Mouse_ButtonR_MoveLRUD,Tut_Mouse_ButtonLR_MoveUD,Tut_Mouse_Middle_RollUD",
                                 0,
                                 0,
                                 true,
                                 true};

// The usual end of a step: its buttons and images go.
void stepEnd()
{
    qivTutHideNextButton();
    qivTutHideBackButton();
    qivTutHideImages();
}

void mainInit();
void mainWatch();
void introStartInit();
void introStartWatch();
void cameraStartInit();
void cameraStartWatch();
void cameraIntroInit();
void cameraIntroWatch();
void cameraMoveDescriptionInit();
void cameraMoveDescriptionWatch();
void cameraMoveInit();
void cameraMoveWatch();
void cameraMoveUpInit();
void cameraMoveUpWatch();
void cameraMoveDownInit();
void cameraMoveDownWatch();
void cameraBackToMiddleInit();
void cameraBackToMiddleWatch();
void cameraZoomDescriptionInit();
void cameraZoomDescriptionWatch();
void cameraZoomOutInit();
void cameraZoomOutWatch();
void cameraZoomInInit();
void cameraZoomInWatch();
void cameraPracticeInit();
void cameraPracticeWatch();
void taskbarStartInit();
void taskbarStartWatch();
void buildManagerStartInit();
void buildManagerStartWatch();
void selectingStartInit();
void selectingStartWatch();
void researchStartInit();
void researchStartWatch();
void moveStartInit();
void moveStartWatch();
void tutorialFinishInit();
void tutorialFinishWatch();

void enterMain()
{
    qivEnterState("Main", mainInit, mainWatch);
}

// ---- the machine and its dispatcher -----------------------------------------

void tutorial10Init()
{
    inTeam(QIV_SCOPE_MACHINE);
    qivVarDefineWith("MainCnt", 0);
    qivVarDefineWith("LessonCnt", 1);
    enterMain();
}

void tutorial10Watch()
{
    inTeam(QIV_SCOPE_MACHINE);
}

void mainInit()
{
    inTeam(QIV_SCOPE_STATE);
}

void mainWatch()
{
    inTeam(QIV_SCOPE_STATE);
    const int32_t next = qivVarRead("MainCnt");
    if (next < 0 || next > 14) {
        return;
    }
    qivVarIncrement("MainCnt");
    if (next == 0) {
        qivEnterState("IntroStart", introStartInit, introStartWatch);
    } else if (next == 1) {
        qivEnterState("CameraStart", cameraStartInit, cameraStartWatch);
    } else if (next == 2) {
        qivEnterState("TaskbarStart", taskbarStartInit, taskbarStartWatch);
    } else if (next == 3) {
        qivEnterState("BuildManagerStart", buildManagerStartInit, buildManagerStartWatch);
    } else if (next == 4) {
        qivEnterState("SelectingStart", selectingStartInit, selectingStartWatch);
    } else if (next == 5) {
        qivEnterState("ResearchStart", researchStartInit, researchStartWatch);
    } else if (next == 6) {
        qivEnterState("MoveStart", moveStartInit, moveStartWatch);
    } else {
        qivEnterState("TutorialFinish", tutorialFinishInit, tutorialFinishWatch);
    }
}

// ---- the opening --------------------------------------------------------------

void introStartInit()
{
    inTeam(QIV_SCOPE_STATE);
    qivTutTextBoxScaled(20, 20, 300, 50);
    showText(textIntro, 0x080008C8u);
    qivTutDisableAll();
    qivTutEnableCommands("GameRunning,PauseGame");
    qivTutShowNextButton();
}

void introStartWatch()
{
    inTeam(QIV_SCOPE_STATE);
    if (qivTutNextPressed()) {
        qivTutHideText();
        qivTutHideNextButton();
        enterMain();
    }
}

// ---- lesson 1: the camera ---------------------------------------------------

void cameraStartInit()
{
    inTeam(QIV_SCOPE_STATE);
    qivTutSaveLesson(qivVarRead("LessonCnt"), say(titleCamera));
}

void cameraStartWatch()
{
    inTeam(QIV_SCOPE_STATE);
    qivVarIncrement("LessonCnt");
    qivEnterState("CameraIntro", cameraIntroInit, cameraIntroWatch);
}

void cameraIntroInit()
{
    inTeam(QIV_SCOPE_STATE);
    qivTutTextBoxScaled(20, 20, 300, 50);
    stepBegin(stepCameraIntro);
}

void cameraIntroWatch()
{
    inTeam(QIV_SCOPE_STATE);
    if (qivTutNextPressed()) {
        qivTutHideNextButton();
        qivEnterState("CameraMoveDescription", cameraMoveDescriptionInit, cameraMoveDescriptionWatch);
    }
}

void cameraMoveDescriptionInit()
{
    inTeam(QIV_SCOPE_STATE);
    stepBegin(stepCameraMoveDescription);
}

void cameraMoveDescriptionWatch()
{
    inTeam(QIV_SCOPE_STATE);
    if (qivTutNextPressed()) {
        stepEnd();
        qivEnterState("CameraMove", cameraMoveInit, cameraMoveWatch);
    }
}

void cameraMoveInit()
{
    inTeam(QIV_SCOPE_STATE);
    stepBegin(stepCameraMove);
    qivVarDefineWith("CamAngle", qivCameraAzimuth());
    qivVarDefineWith("CamDelta", 0);
    qivVarDefine("CamTemp");
}

// The signed turn since the last tick, the shorter way round, added up: the
// step ends once the net turn passes half a circle either way.
void cameraMoveWatch()
{
    inTeam(QIV_SCOPE_STATE);
    const int32_t azimuth = qivCameraAzimuth();
    int32_t turn = azimuth - qivVarRead("CamAngle");
    if (turn > 180) {
        turn -= 360;
    } else if (turn < -180) {
        turn += 360;
    }
    qivVarWrite("CamTemp", turn);
    qivVarWrite("CamDelta", qivVarRead("CamDelta") + turn);
    qivVarWrite("CamAngle", azimuth);
    const int32_t delta = qivVarRead("CamDelta");
    if (delta > 180 || delta < -180) {
        stepEnd();
        qivVarRemove("CamAngle");
        qivVarRemove("CamDelta");
        qivVarRemove("CamTemp");
        qivEnterState("CameraMoveUp", cameraMoveUpInit, cameraMoveUpWatch);
    }
}

void cameraMoveUpInit()
{
    inTeam(QIV_SCOPE_STATE);
    stepBegin(stepCameraMoveUp);
}

void cameraMoveUpWatch()
{
    inTeam(QIV_SCOPE_STATE);
    if (qivCameraElevation() < -70) {
        stepEnd();
        qivEnterState("CameraMoveDown", cameraMoveDownInit, cameraMoveDownWatch);
    }
}

void cameraMoveDownInit()
{
    inTeam(QIV_SCOPE_STATE);
    stepBegin(stepCameraMoveDown);
}

void cameraMoveDownWatch()
{
    inTeam(QIV_SCOPE_STATE);
    if (qivCameraElevation() >= 71) {
        stepEnd();
        qivEnterState("CameraBackToMiddle", cameraBackToMiddleInit, cameraBackToMiddleWatch);
    }
}

void cameraBackToMiddleInit()
{
    inTeam(QIV_SCOPE_STATE);
    stepBegin(stepCameraBackToMiddle);
}

void cameraBackToMiddleWatch()
{
    inTeam(QIV_SCOPE_STATE);
    const int32_t elevation = qivCameraElevation();
    if (elevation >= -24 && elevation <= 24) {
        stepEnd();
        qivEnterState("CameraZoomDescription", cameraZoomDescriptionInit, cameraZoomDescriptionWatch);
    }
}

void cameraZoomDescriptionInit()
{
    inTeam(QIV_SCOPE_STATE);
    stepBegin(stepCameraZoomDescription);
}

void cameraZoomDescriptionWatch()
{
    inTeam(QIV_SCOPE_STATE);
    if (qivTutNextPressed()) {
        stepEnd();
        qivEnterState("CameraZoomOut", cameraZoomOutInit, cameraZoomOutWatch);
    }
}

void cameraZoomOutInit()
{
    inTeam(QIV_SCOPE_STATE);
    stepBegin(stepCameraZoomOut);
}

void cameraZoomOutWatch()
{
    inTeam(QIV_SCOPE_STATE);
    if (qivCameraDistance() >= 12001) {
        stepEnd();
        qivEnterState("CameraZoomIn", cameraZoomInInit, cameraZoomInWatch);
    }
}

void cameraZoomInInit()
{
    inTeam(QIV_SCOPE_STATE);
    stepBegin(stepCameraZoomIn);
}

void cameraZoomInWatch()
{
    inTeam(QIV_SCOPE_STATE);
    if (qivCameraDistance() <= 3999) {
        stepEnd();
        qivEnterState("CameraPractice", cameraPracticeInit, cameraPracticeWatch);
    }
}

void cameraPracticeInit()
{
    inTeam(QIV_SCOPE_STATE);
    stepBegin(stepCameraPractice);
}

void cameraPracticeWatch()
{
    inTeam(QIV_SCOPE_STATE);
    if (qivTutNextPressed()) {
        qivTutHideImages();
        qivTutHideNextButton();
        enterMain();
    }
}

// ---- lesson 2: building ships -------------------------------------------------
//
// Each step is a record: what it shows and allows as it begins, what it waits
// for, and what it takes down before the next step.  One pair of state
// functions runs them all, finding the step by the team's state name.

enum BoxKind : uint8_t { BOX_KEEP, BOX_TOP_LEFT, BOX_BUILD_MANAGER, BOX_RESEARCH_MANAGER };
enum PointerKind : uint8_t { POINT_NONE, POINT_REGION, POINT_FRONT_END, POINT_TASKBAR, POINT_SCREEN_RIGHT };
// Next pressed; a listed message seen; the type's row chosen; the type's
// queued count equal to queued; the camera at least queued far; a ship of
// the type selected; nothing selected; the step's own test.
enum WaitKind : uint8_t {
    WAIT_NEXT,
    WAIT_SEEN,
    WAIT_CAN_BUILD,
    WAIT_QUEUED,
    WAIT_DISTANCE_AT_LEAST,
    WAIT_SELECTED,
    WAIT_NONE_SELECTED,
    WAIT_CUSTOM,
};
enum : uint8_t { HIDE_NEXT = 1, HIDE_BACK = 2, HIDE_TEXT = 4, HIDE_IMAGES = 8 };

struct StepPointer {
    PointerKind kind;
    const char* name;
    const char* region; // POINT_REGION
    int32_t x, y;       // the others
};

struct TableStep {
    const char* state;
    // Entry, in this order.
    BoxKind box = BOX_KEEP;
    bool arrowsOnFirst = false;
    const TutorialText* text = nullptr;
    uint32_t speech = 0;
    StepPointer pointers[3] = {};
    const char* hideArrows = nullptr; // the arrows of these types go, the arrow display is on
    const char* enable = nullptr;
    const char* disable = nullptr;
    const char* only = nullptr;
    const char* images = nullptr;
    bool next = false;
    bool back = false;
    bool restart = false;
    bool clearMessages = false;
    bool redraw = false;
    void (*enterMore)() = nullptr; // the step's own entry, last
    // Watch.
    WaitKind wait = WAIT_NEXT;
    const char* waitFor = nullptr; // the messages or the ship type
    int32_t queued = 0;            // or the distance
    bool (*until)() = nullptr;     // WAIT_CUSTOM
    bool redrawEachTick = false;
    // Exit, in this order.
    uint8_t hides = 0;
    bool arrowsOnAfter = false;
    bool blankAfter = false;
    const char* disableAfter = nullptr;
    const char* onlyAfter = nullptr;
    void (*leaveMore)() = nullptr;
    const char* after = nullptr;            // "Main": the lesson's part is over
    const char* (*afterChosen)() = nullptr; // instead of after
};

const TutorialText titleBuild = {{"Lesson 02: Building ships"}};
const TutorialText textLessonTitleBuild = {{"LESSON 02: BUILDING SHIPS\nPress &N&E&X&T to begin."}};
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
const TutorialText textBuildManagerAddResCollector = {{"Left-click the resource collector to select it."}};
const TutorialText textBuildManagerIncrease = {{"Another left-click adds one to the queue."}};
const TutorialText textBuildManagerBuildRC = {{"Left-click the build button to start production."}};
const TutorialText textBuildManagerIDProgressBar = {
    {"The progress bar shows how much of the ship is built. Press &N&E&X&T."}};
const TutorialText textBuildManagerBuildResearchShip = {{"Now add a research ship: left-click it twice."}};
const TutorialText textBuildManagerHitBuildRS = {{"Then left-click the build button."}};
const TutorialText textBuildManagerBuildScouts = {{"Now add ten scouts to the queue."}};
const TutorialText textBuildManagerHitBuildScouts = {{"Good. Left-click the build button."}};
const TutorialText textBuildManagerProgressBars = {
    {"The darker upper bar is the progress of the ship being built. Press &N&E&X&T."}};
const TutorialText textBuildManagerBottomProgressBar = {
    {"The lighter lower bar is the progress of the whole order. Press &N&E&X&T."}};
const TutorialText textBuildManagerClose = {{"Leave with the close button or Escape; production goes on without you."}};

constexpr StepPointer boxPointer = {POINT_REGION, "PointerTut", "TutorialText", 0, 0};
constexpr StepPointer buildButton = {POINT_FRONT_END, "ThePointer", nullptr, 100, 450};
constexpr uint8_t HIDE_BACK_IMAGES = HIDE_BACK | HIDE_IMAGES;
constexpr uint8_t HIDE_BACK_NEXT = HIDE_BACK | HIDE_NEXT;
constexpr uint8_t HIDE_BACK_NEXT_TEXT = HIDE_BACK | HIDE_NEXT | HIDE_TEXT;
constexpr uint8_t HIDE_BACK_IMAGES_TEXT = HIDE_BACK | HIDE_IMAGES | HIDE_TEXT;

const TableStep lesson2Steps[] = {
    {.state = "LessonTitleBuild", .text = &textLessonTitleBuild, .speech = 0x080008D3u,
     .only = "GameRunning,PauseGame", .next = true, .restart = true, .hides = HIDE_BACK_NEXT_TEXT,
     .after = "TaskbarIntro"},
    {.state = "TaskbarIntro", .box = BOX_TOP_LEFT, .text = &textTaskbarIntro, .speech = 0x080008D4u,
     .enable = "TaskbarOpen", .back = true, .clearMessages = true, .wait = WAIT_SEEN, .waitFor = "Game_TaskbarOn",
     .after = "TaskbarDescription"},
    {.state = "TaskbarDescription", .text = &textTaskbarDescription, .speech = 0x080008D5u, .next = true,
     .back = true, .hides = HIDE_NEXT, .after = "Main"},
    {.state = "TaskbarBuildManagerButton", .text = &textTaskbarBuildManagerButton, .speech = 0x080008D6u,
     .pointers = {{POINT_TASKBAR, "XYPointer", nullptr, 120, 450}}, .enable = "BuildManager",
     .images = "Tut_Mouse_ButtonL", .back = true, .clearMessages = true, .wait = WAIT_SEEN,
     .waitFor = "CSM_Build,KB_Build", .hides = HIDE_BACK_IMAGES_TEXT, .blankAfter = true,
     .after = "BuildManagerIntro"},
    {.state = "BuildManagerIntro", .box = BOX_BUILD_MANAGER, .arrowsOnFirst = true, .text = &textBuildManagerIntro,
     .speech = 0x080008D7u, .pointers = {{POINT_REGION, "ThePointer", "TutorialText", 0, 0}}, .next = true,
     .back = true, .redraw = true, .hides = HIDE_BACK_NEXT_TEXT, .after = "BuildManagerRUCount"},
    {.state = "BuildManagerRUCount", .text = &textBuildManagerRUCount, .speech = 0x080008D8u,
     .pointers = {{POINT_REGION, "TutPointer", "TutorialText", 0, 0},
                  {POINT_REGION, "ThePointer", "CM_RUs", 0, 0},
                  {POINT_FRONT_END, "PointerXY", nullptr, 273, 55}},
     .next = true, .back = true, .redraw = true, .hides = HIDE_BACK_NEXT_TEXT, .after = "BuildManagerShipList"},
    {.state = "BuildManagerShipList", .text = &textBuildManagerShipList, .speech = 0x080008D9u,
     .pointers = {boxPointer, {POINT_REGION, "ThePointer", "CM_Ships", 0, 0}}, .next = true, .back = true,
     .redraw = true, .hides = HIDE_BACK_NEXT_TEXT, .after = "BuildManagerAddResCollector"},
    {.state = "BuildManagerAddResCollector", .text = &textBuildManagerAddResCollector, .speech = 0x080008DAu,
     .pointers = {boxPointer, {POINT_FRONT_END, "ThePointer", nullptr, 80, 141}}, .hideArrows = "ResourceCollector",
     .disable = "BuildArrows", .images = "Tut_Mouse_ButtonL", .back = true, .redraw = true,
     .wait = WAIT_CAN_BUILD, .waitFor = "ResourceCollector", .hides = HIDE_BACK_IMAGES_TEXT,
     .after = "BuildManagerIncrease"},
    {.state = "BuildManagerIncrease", .text = &textBuildManagerIncrease, .speech = 0x080008DBu,
     .pointers = {boxPointer, {POINT_FRONT_END, "ThePointer", nullptr, 80, 141}}, .enable = "BuildArrows",
     .images = "Tut_Mouse_ButtonL", .back = true, .redraw = true, .wait = WAIT_QUEUED, .waitFor = "ResourceCollector",
     .queued = 1, .hides = HIDE_BACK_IMAGES_TEXT, .arrowsOnAfter = true, .after = "BuildManagerBuildRC"},
    {.state = "BuildManagerBuildRC", .text = &textBuildManagerBuildRC, .speech = 0x080008DCu,
     .pointers = {boxPointer, buildButton}, .enable = "BuildBuildShips", .images = "Tut_Mouse_ButtonL", .back = true,
     .clearMessages = true, .redraw = true, .wait = WAIT_SEEN, .waitFor = "CM_BuildShips", .hides = HIDE_BACK_IMAGES,
     .disableAfter = "BuildBuildShips", .after = "BuildManagerIDProgressBar"},
    {.state = "BuildManagerIDProgressBar", .text = &textBuildManagerIDProgressBar, .speech = 0x080008DDu,
     .pointers = {boxPointer, {POINT_FRONT_END, "ThePointer", nullptr, 25, 142}}, .next = true, .back = true,
     .redraw = true, .hides = HIDE_BACK_NEXT, .after = "BuildManagerBuildResearchShip"},
    {.state = "BuildManagerBuildResearchShip", .text = &textBuildManagerBuildResearchShip, .speech = 0x080008DEu,
     .pointers = {boxPointer, {POINT_FRONT_END, "ThePointer", nullptr, 92, 165}}, .hideArrows = "ResearchShip",
     .disable = "BuildArrows", .images = "Tut_Mouse_ButtonL", .back = true, .redraw = true, .wait = WAIT_QUEUED,
     .waitFor = "ResearchShip", .queued = 1, .hides = HIDE_BACK_IMAGES, .arrowsOnAfter = true,
     .after = "BuildManagerHitBuildRS"},
    {.state = "BuildManagerHitBuildRS", .text = &textBuildManagerHitBuildRS, .speech = 0x080008DFu,
     .pointers = {boxPointer, buildButton}, .enable = "BuildBuildShips", .images = "Tut_Mouse_ButtonL", .back = true,
     .clearMessages = true, .redraw = true, .wait = WAIT_SEEN, .waitFor = "CM_BuildShips", .hides = HIDE_IMAGES,
     .disableAfter = "BuildBuildShips", .after = "BuildManagerBuildScouts"},
    {.state = "BuildManagerBuildScouts", .text = &textBuildManagerBuildScouts, .speech = 0x080008E0u,
     .pointers = {boxPointer, {POINT_FRONT_END, "ThePointer", nullptr, 50, 110}}, .hideArrows = "LightInterceptor",
     .images = "Tut_Mouse_ButtonL", .back = true, .redraw = true, .wait = WAIT_QUEUED, .waitFor = "LightInterceptor",
     .queued = 10, .hides = HIDE_BACK_IMAGES, .arrowsOnAfter = true, .after = "BuildManagerHitBuildScouts"},
    {.state = "BuildManagerHitBuildScouts", .arrowsOnFirst = true, .text = &textBuildManagerHitBuildScouts,
     .speech = 0x080008E1u, .pointers = {boxPointer, buildButton}, .enable = "BuildBuildShips",
     .images = "Tut_Mouse_ButtonL", .back = true, .clearMessages = true, .redraw = true, .wait = WAIT_SEEN,
     .waitFor = "CM_BuildShips", .hides = HIDE_BACK_IMAGES, .disableAfter = "BuildBuildShips",
     .after = "BuildManagerProgressBars"},
    {.state = "BuildManagerProgressBars", .text = &textBuildManagerProgressBars, .speech = 0x080008E2u,
     .pointers = {boxPointer, {POINT_FRONT_END, "ThePointer", nullptr, 62, 107}}, .next = true, .back = true,
     .redraw = true, .hides = HIDE_BACK_NEXT, .after = "BuildManagerBottomProgressBar"},
    {.state = "BuildManagerBottomProgressBar", .text = &textBuildManagerBottomProgressBar, .speech = 0x080008E3u,
     .pointers = {boxPointer, {POINT_FRONT_END, "ThePointer", nullptr, 20, 112}}, .next = true, .back = true,
     .redraw = true, .hides = HIDE_BACK_NEXT, .after = "BuildManagerClose"},
    {.state = "BuildManagerClose", .text = &textBuildManagerClose, .speech = 0x080008E4u,
     .pointers = {boxPointer, {POINT_FRONT_END, "PointerXY", nullptr, 520, 450}}, .enable = "BuildClose",
     .back = true, .clearMessages = true, .redraw = true, .wait = WAIT_SEEN, .waitFor = "CM_Close",
     .hides = HIDE_BACK, .arrowsOnAfter = true, .onlyAfter = "GameRunning,PauseGame,TaskbarClose", .after = "Main"},
};

// ---- lesson 3: selecting and focusing -----------------------------------------

const TutorialText titleSelecting = {{"Lesson 03: Selecting and focusing"}};
const TutorialText textLessonTitleSelecting = {{"LESSON 03: SELECTING AND FOCUSING\nPress &N&E&X&T to begin."}};
const TutorialText textSelectIntroZoomOut = {{"Zoom out so that you can see the whole mothership."}};
const TutorialText textSelectIntro = {{"Left-click the mothership to select it."}};
const TutorialText textDeselectMothership = {{"Deselect it by left-clicking empty space."}};
const TutorialText textBandboxMothership = {{"Now hold the left button and drag a box around the mothership."}};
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
const TutorialText textSelectResourceCollector = {{"Select the collector, focus on it and zoom in close."}};
const TutorialText textSelectResCollHealthBar = {
    {"This is the selected ship's health bar: it grows shorter and changes colour when the ship is damaged."}};
const TutorialText textSelectResCollContextMenu = {
    {"A selected ship's functions are in its right-click menu. Right-click the collector."}};
const TutorialText textSelectResCollDescribeContextMenu = {{"Left-click the harvest entry of the menu."}};
const TutorialText textSelectResCollCollecting = {
    {"The collector looks for the nearest resources, and the camera is free again. Press &N&E&X&T."}};
const TutorialText textSelectFocusResearchShip = {
    {"To go on, select the research ship and focus on it; a pointer marks it."}};

constexpr const char* ZOOM_OUT_IMAGES = "Tut_Mouse_ButtonLR_MoveD,Tut_Mouse_Middle_RollD";
constexpr const char* FOCUS_IMAGES = "Tut_Mouse_ButtonM,Tut_Key_F";
constexpr const char* FOCUS_KEY_IMAGES = "Tut_Key_F,Tut_Mouse_ButtonM";
constexpr const char* CAMERA_IMAGES = "Tut_Mouse_ButtonR_MoveLRUD,Tut_Mouse_ButtonLR_MoveUD,Tut_Mouse_Middle_RollUD";
constexpr const char* FOCUSED = "Game_ClickFocus,KB_Focus";
constexpr const char* FLEET_TYPES = "Mothership,LightInterceptor,ResourceCollector";

bool selectedAny(const char* type)
{
    return qivTutSelectedOfTypes(type) != 0;
}

const char* afterLessonTitleSelecting()
{
    return qivCameraDistance() < 5501 ? "SelectIntroZoomOut" : "SelectIntro";
}

void selectInfoOverlayEnter()
{
    if (qivCameraDistance() < 12001) {
        showText(textSelectInfoOverlayFar, 0x080008EAu);
    } else {
        qivVarDefineWith("Alt", 1);
        showText(textSelectInfoOverlayNext, 0x08000B33u);
        qivTutShowNextButton();
    }
    qivTutPointScreenRight("ThePointer", 501, 13);
    qivTutShowImages(ZOOM_OUT_IMAGES);
    qivTutShowBackButton();
}

// Begun close in, only zooming out goes on; begun far out, only Next.
bool selectInfoOverlayDone()
{
    if (qivVarRead("Alt") == 0) {
        return qivCameraDistance() > 12000;
    }
    return qivTutNextPressed() != 0;
}

void selectInfoOverlayLeave()
{
    qivVarRemove("Alt");
}

void clearCollectorQueue()
{
    qivBuildQueueClearType("ResourceCollector");
}

bool bandboxAllDone()
{
    return selectedAny("Mothership") && selectedAny("ResourceCollector") && qivSelectedCount() > 2;
}

// A click in the overlay counts only when it leaves the collector alone
// selected; any other is dropped with the rest of the queued messages.
bool overlayClickDone()
{
    if (qivTutGameMessageSeen("Game_InfoOverlayClick") != 0 && qivSelectedCount() == 1 &&
        selectedAny("ResourceCollector")) {
        return true;
    }
    qivTutGameMessagesClear();
    return false;
}

bool scoutsBandboxed()
{
    SelectionBuffer* scouts = qivSelectionByName("Scouts");
    qivVarDefineWith("NumScouts", qivFindEnemyShipsOfType(scouts, "LightInterceptor"));
    qivTutPointShips("ThePointer", qivSelectionLookup("Scouts"));
    return qivTutSelectedOfTypes("LightInterceptor") == qivVarRead("NumScouts") &&
           qivTutSelectedOfTypes("Mothership,ResourceCollector,ResourceController") == 0;
}

void scoutsLeave()
{
    qivVarRemove("NumScouts");
}

void collectorPointerEnter()
{
    qivFindEnemyShipsOfType(qivSelectionByName("ResColl"), "ResourceCollector");
    qivTutPointShip("ResPointer", "ResColl");
    qivTutGameMessagesClear();
}

// The collector alone in the selection, then on screen, then close: the
// images change once at each of the first two.
bool collectorCloseUp()
{
    const bool alone = qivTutSelectedOfTypes("ResourceCollector") == 1 &&
                       qivTutSelectedOfTypes("LightInterceptor,Mothership,ResearchShip") == 0;
    if (alone && qivVarRead("_VIFONCE002") == 0) {
        qivVarDefineWith("_VIFONCE002", 1);
        qivTutHideImages();
        qivTutShowImages(FOCUS_IMAGES);
    }
    const bool inView = qivTutShipsInViewOfTypes("ResourceCollector") == 1;
    if (alone && inView && qivVarRead("_VIFONCE003") == 0) {
        qivVarDefineWith("_VIFONCE003", 1);
        qivTutHideImages();
        qivTutShowImages("Tut_Mouse_ButtonLR_MoveU,Tut_Mouse_Middle_RollU");
    }
    return alone && inView && qivCameraDistance() < 5500;
}

void collectorCloseUpLeave()
{
    qivTutRemovePointer("ResPointer");
}

void healthBarEnter()
{
    SelectionBuffer* collector = qivSelectionByName("ResColl");
    qivGetPlayerSelection(collector);
    qivTutPointHealthBar("ThePointer", "ResColl");
}

void contextMenuEnter()
{
    qivTutContextMenuReset();
}

bool contextMenuOnCollector()
{
    return qivTutContextMenuType("ResourceCollector") == 1;
}

// The fleet in one selection for the camera: the mothership, the scouts and
// the research ship.
void fleetFocusLeave()
{
    SelectionBuffer* mothership = qivSelectionByName("Mothership");
    SelectionBuffer* scouts = qivSelectionByName("Scouts");
    SelectionBuffer* research = qivSelectionByName("Research");
    qivFindEnemyShipsOfType(mothership, "Mothership");
    qivFindEnemyShipsOfType(scouts, "LightInterceptor");
    qivFindEnemyShipsOfType(research, "ResearchShip");
    qivSelectionAdd(mothership, scouts);
    qivSelectionAdd(mothership, research);
    qivCameraFocus(mothership);
}

void researchQueueEnter()
{
    qivBuildQueueClearType("ResearchShip");
    qivTutEnableCommands("Focus,BandSelect,ClickSelect");
}

// Done when the research ship is the only one of the four types on screen;
// while it alone is selected the focus images are shown again.
bool researchShipInView()
{
    qivFindEnemyShipsOfType(qivSelectionByName("Research"), "ResearchShip");
    qivTutPointShip("ThePointer", "Research");
    if (qivTutShipsInViewOfTypes("ResearchShip") == 1 && qivTutShipsInViewOfTypes(FLEET_TYPES) == 0) {
        return true;
    }
    if (qivTutSelectedOfTypes("ResearchShip") == 1 && qivTutSelectedOfTypes(FLEET_TYPES) == 0) {
        qivTutHideImages();
        qivTutShowImages(FOCUS_IMAGES);
    }
    return false;
}

constexpr uint8_t HIDE_ALL = HIDE_BACK | HIDE_NEXT | HIDE_TEXT | HIDE_IMAGES;
constexpr uint8_t HIDE_BACK_TEXT = HIDE_BACK | HIDE_TEXT;

const TableStep lesson3Steps[] = {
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
     .queued = 5501,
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
     .pointers = {{POINT_SCREEN_RIGHT, "ThePointer", nullptr, 501, 23}},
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
     .queued = 12001,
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
    {.state = "SelectResCollContextMenu",
     .text = &textSelectResCollContextMenu,
     .speech = 0x080008FBu,
     .enable = "ContextMenus",
     .images = "Tut_Rightclick",
     .back = true,
     .enterMore = contextMenuEnter,
     .wait = WAIT_CUSTOM,
     .until = contextMenuOnCollector,
     .hides = HIDE_BACK_IMAGES_TEXT,
     .after = "SelectResCollDescribeContextMenu"},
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

// ---- lesson 4: research -------------------------------------------------------

const TutorialText titleResearch = {{"Lesson 04: Researching technology"}};
const TutorialText textLessonTitleResearch = {{"LESSON 04: RESEARCHING TECHNOLOGY\nPress &N&E&X&T to begin."}};
const TutorialText textResearchIntro = {
    {"This is a research ship: the more of them you have, the faster you research. Open the task bar."}};
const TutorialText textTaskbarResearchManagerButton = {{"This button opens the research manager. Left-click it."}};
const TutorialText textResearchManagerScreen = {
    {"Welcome to the research manager. Technologies let you build new types of ships. Press &N&E&X&T."}};
const TutorialText textResearchManagerTopicWindow = {
    {"This is the technology list, where you choose what to research. Press &N&E&X&T."}};
const TutorialText textResearchManagerGreenDot = {
    {"A green dot marks a technology already researched. Press &N&E&X&T."}};
const TutorialText textResearchManagerSelectTech = {{"Left-click the chassis technology to select it."}};
const TutorialText textResearchManagerTopicDescription = {{"Left-click the research button."}};
const TutorialText textResearchManagerResearching = {
    {"The technology's progress bar shows how far the research has got. Press &N&E&X&T."}};
const TutorialText textResearchManagerClose = {{"Left-click the close button to leave the research manager."}};

// After the research manager the camera goes back to the mothership.
void mothershipFocusLeave()
{
    SelectionBuffer* mothership = qivSelectionByName("Mothership");
    qivFindEnemyShipsOfType(mothership, "Mothership");
    qivCameraFocus(mothership);
}

constexpr StepPointer boxPointerTut = {POINT_REGION, "TutPointer", "TutorialText", 0, 0};

const TableStep lesson4Steps[] = {
    {.state = "LessonTitleResearch",
     .text = &textLessonTitleResearch,
     .speech = 0x080008FFu,
     .only = "GameRunning,PauseGame,Focus",
     .next = true,
     .restart = true,
     .hides = HIDE_NEXT | HIDE_TEXT,
     .after = "ResearchIntro"},
    {.state = "ResearchIntro",
     .box = BOX_TOP_LEFT,
     .text = &textResearchIntro,
     .speech = 0x08000900u,
     .enable = "TaskbarOpen",
     .back = true,
     .clearMessages = true,
     .wait = WAIT_SEEN,
     .waitFor = "Game_TaskbarOn",
     .hides = HIDE_BACK_TEXT,
     .after = "TaskbarResearchManagerButton"},
    {.state = "TaskbarResearchManagerButton",
     .text = &textTaskbarResearchManagerButton,
     .speech = 0x08000901u,
     .pointers = {{POINT_TASKBAR, "ThePointer", nullptr, 200, 450}},
     .enable = "ResearchManager",
     .images = "Tut_Mouse_ButtonL",
     .back = true,
     .clearMessages = true,
     .wait = WAIT_SEEN,
     .waitFor = "CSM_Research,KB_Research",
     .hides = HIDE_BACK_IMAGES_TEXT,
     .blankAfter = true,
     .disableAfter = "ResearchManager",
     .after = "ResearchManagerScreen"},
    {.state = "ResearchManagerScreen",
     .box = BOX_RESEARCH_MANAGER,
     .text = &textResearchManagerScreen,
     .speech = 0x08000902u,
     .pointers = {{POINT_REGION, "ThePointer", "TutorialText", 0, 0}},
     .next = true,
     .back = true,
     .redrawEachTick = true,
     .hides = HIDE_BACK_NEXT_TEXT,
     .after = "ResearchManagerTopicWindow"},
    {.state = "ResearchManagerTopicWindow",
     .text = &textResearchManagerTopicWindow,
     .speech = 0x08000903u,
     .pointers = {{POINT_REGION, "ThePointer", "RM_TechListWindow", 0, 0}, boxPointerTut},
     .next = true,
     .back = true,
     .redraw = true,
     .hides = HIDE_BACK_NEXT_TEXT,
     .after = "ResearchManagerGreenDot"},
    {.state = "ResearchManagerGreenDot",
     .text = &textResearchManagerGreenDot,
     .speech = 0x08000904u,
     .pointers = {{POINT_FRONT_END, "XYPointer", nullptr, 23, 60}, boxPointerTut},
     .next = true,
     .back = true,
     .redrawEachTick = true,
     .hides = HIDE_BACK_NEXT_TEXT,
     .after = "ResearchManagerSelectTech"},
    {.state = "ResearchManagerSelectTech",
     .text = &textResearchManagerSelectTech,
     .speech = 0x08000905u,
     .pointers = {{POINT_FRONT_END, "XYPointer", nullptr, 100, 83}, boxPointerTut},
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
     .pointers = {{POINT_FRONT_END, "XYPointer", nullptr, 70, 450}, boxPointerTut},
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
     .pointers = {{POINT_FRONT_END, "XYPointer", nullptr, 40, 82}, boxPointerTut},
     .next = true,
     .back = true,
     .redraw = true,
     .redrawEachTick = true,
     .hides = HIDE_NEXT | HIDE_TEXT,
     .after = "ResearchManagerClose"},
    {.state = "ResearchManagerClose",
     .text = &textResearchManagerClose,
     .speech = 0x08000908u,
     .pointers = {{POINT_FRONT_END, "XYPointer", nullptr, 520, 450}, boxPointerTut},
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
};

// ---- lesson 5: moving ships -----------------------------------------------------

const TutorialText titleMove = {{"Lesson 05: Moving ships"}};
const TutorialText textLessonTitleMove = {{"LESSON 05: MOVING SHIPS\nPress &N&E&X&T to begin."}};
const TutorialText textMoveSelectScouts = {{"Let us move the ten scouts. Zoom far out and select them all."}};
const TutorialText textMoveFocusScouts = {{"Focus on the scouts."}};
const TutorialText textMoveCameraOverview = {{"Rotate the camera to look straight down on the scouts."}};
const TutorialText textMoveCameraZoomOut = {{"Zoom out as far as you can."}};
const TutorialText textMoveContextMenu = {{"A good overview for moving. Right-click a scout to open its menu."}};
const TutorialText textMoveSelectMove = {{"Choose the move entry of the menu."}};
const TutorialText textMovePizzaDishIntro = {
    {"This is the movement disc. Left-click anywhere on it to send the scouts there."}};
const TutorialText textMoveScoutsMove = {{"Moving matters, so once more. Press &N&E&X&T."}};
const TutorialText textMoveHitM = {{"The M key opens the movement disc too."}};
const TutorialText textMoveCameraPizzaDish = {{"This time rotate and zoom the camera before you give the move order."}};
const TutorialText textMoveHitM2 = {{"Now move in three dimensions: open the movement disc again."}};
const TutorialText textMoveUp = {{"Hold Shift and move the mouse up or down to set the height of the target point."}};
const TutorialText textMoveUpRelease = {
    {"The height is fixed. Move the cursor on that level and left-click to send the scouts."}};
const TutorialText textMovePractice = {
    {"Good work. Practise horizontal and vertical moves, and press &N&E&X&T when you are done."}};

constexpr const char* MOVE_KEY_IMAGES = "Tut_Key_M,Tut_Rightclick";

void scoutsCountLeave()
{
    qivVarDefineWith("IntCount", qivFindEnemyShipsOfType(qivSelectionByName("Scouts"), "LightInterceptor"));
}

// One pass a tick for each scout the player has: the scouts still queued are
// finished one by one.
void buildRemainingEnter()
{
    if (qivVarRead("IntCount") != 0) {
        qivBuildQueueClearType("LightInterceptor");
        qivVarDecrement("IntCount");
    }
}

bool always()
{
    return true;
}

const char* afterBuildRemaining()
{
    if (qivVarRead("IntCount") != 0) {
        return "MoveBuildRemainingScouts";
    }
    qivVarRemove("IntCount");
    return "MoveSelectScouts";
}

void scoutsPointerEnter()
{
    qivFindEnemyShipsOfType(qivSelectionByName("Scouts"), "LightInterceptor");
    qivTutPointShips("ScoutPointer", qivSelectionLookup("Scouts"));
}

bool tenScoutsSelected()
{
    if (qivVarRead("_VIFONCE004") == 0 && qivCameraDistance() > 5000) {
        qivVarDefineWith("_VIFONCE004", 1);
        qivTutHideImages();
        qivTutShowImages("Tut_Mouse_ButtonL,Tut_Mouse_Lbandbox");
    }
    return qivTutSelectedOfTypes("LightInterceptor") == 10 &&
           qivTutSelectedOfTypes("Mothership,ResourceCollector,ResearchShip") == 0;
}

bool lookingStraightDown()
{
    return qivCameraElevation() < -75;
}

const char* afterOverview()
{
    return qivCameraDistance() >= 12000 ? "MoveContextMenu" : "MoveCameraZoomOut";
}

bool contextMenuOnScout()
{
    return qivTutContextMenuType("LightInterceptor") == 1;
}

const TableStep lesson5Steps[] = {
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
     .wait = WAIT_CUSTOM,
     .until = always,
     .afterChosen = afterBuildRemaining},
    {.state = "MoveSelectScouts",
     .box = BOX_TOP_LEFT,
     .text = &textMoveSelectScouts,
     .speech = 0x0800090Au,
     .enable = "ClickSelect,BandSelect,Focus",
     .images = ZOOM_OUT_IMAGES,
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
     .images = ZOOM_OUT_IMAGES,
     .back = true,
     .wait = WAIT_DISTANCE_AT_LEAST,
     .queued = 12001,
     .hides = HIDE_BACK_IMAGES_TEXT,
     .after = "MoveContextMenu"},
    {.state = "MoveContextMenu",
     .text = &textMoveContextMenu,
     .speech = 0x0800090Eu,
     .enable = "ContextMenus",
     .images = "Tut_Rightclick",
     .back = true,
     .enterMore = contextMenuEnter,
     .wait = WAIT_CUSTOM,
     .until = contextMenuOnScout,
     .hides = HIDE_BACK_IMAGES,
     .after = "MoveSelectMove"},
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
};

const TableStep* tableStepOf(const char* state)
{
    for (const TableStep& step : lesson2Steps) {
        if (std::strcmp(step.state, state) == 0) {
            return &step;
        }
    }
    for (const TableStep& step : lesson3Steps) {
        if (std::strcmp(step.state, state) == 0) {
            return &step;
        }
    }
    for (const TableStep& step : lesson4Steps) {
        if (std::strcmp(step.state, state) == 0) {
            return &step;
        }
    }
    for (const TableStep& step : lesson5Steps) {
        if (std::strcmp(step.state, state) == 0) {
            return &step;
        }
    }
    return nullptr;
}

void tableStepInit();
void tableStepWatch();

void tableStepEnter(const char* state)
{
    if (std::strcmp(state, "Main") == 0) {
        enterMain();
    } else {
        qivEnterState(state, tableStepInit, tableStepWatch);
    }
}

void tableStepPoint(const StepPointer& pointer)
{
    switch (pointer.kind) {
    case POINT_REGION: qivTutPointRegion(pointer.name, pointer.region); break;
    case POINT_FRONT_END: qivTutPointFrontEnd(pointer.name, pointer.x, pointer.y); break;
    case POINT_TASKBAR: qivTutPointTaskbar(pointer.name, pointer.x, pointer.y); break;
    case POINT_SCREEN_RIGHT: qivTutPointScreenRight(pointer.name, pointer.x, pointer.y); break;
    case POINT_NONE: break;
    }
}

void tableStepInit()
{
    inTeam(QIV_SCOPE_STATE);
    const TableStep* step = tableStepOf(qivCurrentTeam->stateName);
    if (step == nullptr) {
        return;
    }
    if (step->box == BOX_TOP_LEFT) {
        qivTutTextBoxScaled(20, 20, 300, 50);
    } else if (step->box == BOX_BUILD_MANAGER) {
        qivTutTextBoxCentred(12, 180, 280, 24);
    } else if (step->box == BOX_RESEARCH_MANAGER) {
        qivTutTextBoxCentred(10, 100, 228, 24);
    }
    if (step->arrowsOnFirst) {
        qivTutAllBuildArrowsOn();
    }
    if (step->text != nullptr) {
        showText(*step->text, step->speech);
    }
    for (const StepPointer& pointer : step->pointers) {
        tableStepPoint(pointer);
    }
    if (step->hideArrows != nullptr) {
        qivTutHideBuildArrows(step->hideArrows);
    }
    if (step->only != nullptr) {
        qivTutDisableAll();
    }
    for (const char* list : {step->enable, step->only}) {
        if (list != nullptr) {
            qivTutEnableCommands(list);
        }
    }
    if (step->disable != nullptr) {
        qivTutDisableCommands(step->disable);
    }
    if (step->images != nullptr) {
        qivTutShowImages(step->images);
    }
    if (step->next) {
        qivTutShowNextButton();
    }
    if (step->back) {
        qivTutShowBackButton();
    }
    if (step->restart) {
        qivTutShowRestartButton();
    }
    if (step->clearMessages) {
        qivTutGameMessagesClear();
    }
    if (step->redraw) {
        qivTutRedrawScreens();
    }
    if (step->enterMore != nullptr) {
        step->enterMore();
    }
}

bool tableStepDone(const TableStep& step)
{
    switch (step.wait) {
    case WAIT_NEXT: return qivTutNextPressed() != 0;
    case WAIT_SEEN: return qivTutGameMessageSeen(step.waitFor) != 0;
    case WAIT_CAN_BUILD: return qivTutCanBuildType(step.waitFor) != 0;
    case WAIT_QUEUED: return qivTutBuildCountOfType(step.waitFor) == step.queued;
    case WAIT_DISTANCE_AT_LEAST: return qivCameraDistance() >= step.queued;
    case WAIT_SELECTED: return qivTutSelectedOfTypes(step.waitFor) != 0;
    case WAIT_NONE_SELECTED: return qivSelectedCount() == 0;
    case WAIT_CUSTOM: return step.until();
    }
    return false;
}

void tableStepWatch()
{
    inTeam(QIV_SCOPE_STATE);
    const TableStep* step = tableStepOf(qivCurrentTeam->stateName);
    if (step == nullptr) {
        return;
    }
    // The research ship's arrows come back once its row is chosen.
    if (std::strcmp(step->state, "BuildManagerBuildResearchShip") == 0 && qivVarRead("_VIFONCE001") == 0 &&
        qivTutCanBuildType("ResearchShip") != 0) {
        qivVarDefineWith("_VIFONCE001", 1);
        qivTutEnableCommands("BuildArrows");
    }
    if (step->redrawEachTick) {
        qivTutRedrawScreens();
    }
    if (!tableStepDone(*step)) {
        return;
    }
    const uint8_t hides = step->hides;
    if ((hides & HIDE_BACK) != 0) {
        qivTutHideBackButton();
    }
    if ((hides & HIDE_NEXT) != 0) {
        qivTutHideNextButton();
    }
    if ((hides & HIDE_TEXT) != 0) {
        qivTutHideText();
    }
    if ((hides & HIDE_IMAGES) != 0) {
        qivTutHideImages();
    }
    if (step->arrowsOnAfter) {
        qivTutAllBuildArrowsOn();
    }
    if (step->blankAfter) {
        qivBlankScreen();
    }
    if (step->disableAfter != nullptr) {
        qivTutDisableCommands(step->disableAfter);
    }
    if (step->onlyAfter != nullptr) {
        qivTutDisableAll();
        qivTutEnableCommands(step->onlyAfter);
    }
    if (step->leaveMore != nullptr) {
        step->leaveMore();
    }
    tableStepEnter(step->afterChosen != nullptr ? step->afterChosen() : step->after);
}

// The lesson point of lesson 2, then the task bar; the build manager's part
// begins without a lesson point.
void taskbarStartInit()
{
    inTeam(QIV_SCOPE_STATE);
    qivTutSaveLesson(qivVarRead("LessonCnt"), say(titleBuild));
}

void taskbarStartWatch()
{
    inTeam(QIV_SCOPE_STATE);
    qivVarIncrement("LessonCnt");
    tableStepEnter("LessonTitleBuild");
}

void selectingStartInit()
{
    inTeam(QIV_SCOPE_STATE);
    qivTutSaveLesson(qivVarRead("LessonCnt"), say(titleSelecting));
}

void selectingStartWatch()
{
    inTeam(QIV_SCOPE_STATE);
    qivVarIncrement("LessonCnt");
    tableStepEnter("LessonTitleSelecting");
}

void researchStartInit()
{
    inTeam(QIV_SCOPE_STATE);
    qivTutSaveLesson(qivVarRead("LessonCnt"), say(titleResearch));
}

void researchStartWatch()
{
    inTeam(QIV_SCOPE_STATE);
    qivVarIncrement("LessonCnt");
    tableStepEnter("LessonTitleResearch");
}

void moveStartInit()
{
    inTeam(QIV_SCOPE_STATE);
    qivTutSaveLesson(qivVarRead("LessonCnt"), say(titleMove));
}

void moveStartWatch()
{
    inTeam(QIV_SCOPE_STATE);
    qivVarIncrement("LessonCnt");
    tableStepEnter("LessonTitleMove");
}

void buildManagerStartInit()
{
    inTeam(QIV_SCOPE_STATE);
}

void buildManagerStartWatch()
{
    inTeam(QIV_SCOPE_STATE);
    tableStepEnter("TaskbarBuildManagerButton");
}

// ---- the end ------------------------------------------------------------------

void tutorialFinishInit()
{
    inTeam(QIV_SCOPE_STATE);
    qivTutHideText();
    stepEnd();
    qivTutEnableAll();
    qivMissionComplete();
}

void tutorialFinishWatch()
{
    inTeam(QIV_SCOPE_STATE);
}

} // namespace

const AitWatchFn tutorial1Watches[] = {
    tutorial10Watch,
    mainWatch,
    introStartWatch,
    cameraStartWatch,
    cameraIntroWatch,
    cameraMoveDescriptionWatch,
    cameraMoveWatch,
    cameraMoveUpWatch,
    cameraMoveDownWatch,
    cameraBackToMiddleWatch,
    cameraZoomDescriptionWatch,
    cameraZoomOutWatch,
    cameraZoomInWatch,
    cameraPracticeWatch,
    taskbarStartWatch,
    buildManagerStartWatch,
    tableStepWatch,
    selectingStartWatch,
    researchStartWatch,
    moveStartWatch,
    tutorialFinishWatch,
};
const int32_t tutorial1WatchCount = int32_t(sizeof tutorial1Watches / sizeof tutorial1Watches[0]);

void tutorial1Init()
{
    qivScope = QIV_SCOPE_LEVEL;
    std::snprintf(qivScopeName, sizeof qivScopeName, "%s", "Tutorial1");
    if (AITeam* dummy = qivTeamByName("Dummy")) {
        qivStartTeamMachine("Tutorial10", tutorial10Init, tutorial10Watch, dummy);
    }
    qivTechGrant("MassDrive100Kt");
    qivTechAllowResearch("Chassis3");
    if (SelectionBuffer* helpless = qivTeamShipsByName("HelplessFighters")) {
        qivShipsMarkFriendly(helpless);
    }
}

void tutorial1Watch()
{
    qivScope = QIV_SCOPE_LEVEL;
    std::snprintf(qivScopeName, sizeof qivScopeName, "%s", "Tutorial1");
}
