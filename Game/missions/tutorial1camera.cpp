// The tutorial's opening and lesson 1: turning, tilting and zooming the
// camera around the mothership.
#include "missions/tutorial1.h"
#include "script/qivgame.h"
#include "script/qivvars.h"

namespace {

// The step table below holds the addresses of these texts, so they live at namespace scope and
// last as long as the program does.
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

// Runs on entry to CameraMove. The step's running state has to outlive a single tick, so it is
// kept in script variables that turnedHalfWay reads and writes back each time it is polled.
void rotationBegin()
{
    // Starting from the present azimuth makes the first poll measure only what has moved since
    // entry. A start value of 0 would add the camera's old heading to the turn.
    qivVarDefineWith("CamAngle", qivCameraAzimuth());
    qivVarDefineWith("CamDelta", 0);
    qivVarDefine("CamTemp");
}

// The signed turn since the last tick, the shorter way round, added up: the
// step ends once the net turn passes half a circle either way.
bool turnedHalfWay()
{
    // Read once, so that the difference and the angle stored for the next tick come from the same
    // reading.
    const int32_t azimuth = qivCameraAzimuth();
    int32_t turn = azimuth - qivVarRead("CamAngle");
    // Crossing the zero heading gives a raw difference of nearly a full circle. From 350 to 10 the
    // raw value is -340, which becomes 20; from 10 to 350 it is 340, which becomes -20. Without
    // this, one small movement across zero could end the step.
    if (turn > 180) {
        turn -= 360;
    } else if (turn < -180) {
        turn += 360;
    }
    qivVarWrite("CamTemp", turn);
    // The sum is signed, so turning 100 one way and 100 back leaves 0; swinging to and fro does
    // not add up to half a turn.
    qivVarWrite("CamDelta", qivVarRead("CamDelta") + turn);
    qivVarWrite("CamAngle", azimuth);
    // Read back after the write, so this tick's turn already counts. The limit itself is not
    // enough: 180 keeps waiting and 181 ends the step.
    const int32_t delta = qivVarRead("CamDelta");
    return delta > 180 || delta < -180;
}

// Takes away what rotationBegin defined, so that another pass through the step starts from newly
// defined variables.
void rotationEnd()
{
    qivVarRemove("CamAngle");
    qivVarRemove("CamDelta");
    qivVarRemove("CamTemp");
}

// Looking down on the mothership gives negative elevations here. The limit is exclusive: -71
// passes, -70 does not.
bool lookingFromAbove()
{
    return qivCameraElevation() < -70;
}

// The mirror of lookingFromAbove: for whole numbers, at least 71 is the same as more than 70.
bool lookingFromBelow()
{
    return qivCameraElevation() >= 71;
}

// Both ends count as level. Since the step before ended at 71 or more, the player has to come back
// by at least 47 to reach 24.
bool lookingLevel()
{
    const int32_t elevation = qivCameraElevation();
    return elevation >= -24 && elevation <= 24;
}

// 3999 passes and 4000 does not. CameraZoomOut comes first and waits for at least 12001, so this
// cannot already hold when that step is completed.
bool zoomedIn()
{
    return qivCameraDistance() <= 3999;
}

// Steps are linked only by the strings in .state and .after, which the compiler does not check, so
// renaming a state means changing each step that leads to it. IntroStart and CameraPractice both
// hand over to "Main", which is not a step of this table. The steps between run in a fixed order:
// turn, above, below, level, far, near. WAIT_CUSTOM steps name their test in .until, while
// CameraZoomOut gives its limit in .value.
const TableStep steps[] = {
    {.state = "IntroStart",
     .box = BOX_TOP_LEFT,
     .text = &textIntro,
     .speech = 0x080008C8u,
     .only = "GameRunning,PauseGame",
     .next = true,
     .hides = HIDE_NEXT_TEXT,
     .after = "Main"},
    {.state = "CameraStart", .lessonTitle = &titleCamera, .wait = WAIT_ALWAYS, .after = "CameraIntro"},
    {.state = "CameraIntro",
     .box = BOX_TOP_LEFT,
     .text = &textCameraIntro,
     .speech = 0x080008C9u,
     .next = true,
     .hides = HIDE_NEXT,
     .after = "CameraMoveDescription"},
    {.state = "CameraMoveDescription",
     .text = &textCameraMoveDescription,
     .speech = 0x080008CAu,
     .pointers = {{POINT_SCREEN_BOTTOM_RIGHT, "ThePointer", nullptr, 576, 416, nullptr}},
     .images = "Tut_Mouse_ButtonR_MoveLRUD",
     .next = true,
     .back = true,
     .hides = HIDE_BACK_NEXT_IMAGES,
     .after = "CameraMove"},
    {.state = "CameraMove",
     .text = &textCameraMove,
     .speech = 0x080008CBu,
     .images = "Tut_Mouse_ButtonR_MoveLR",
     .back = true,
     .enterMore = rotationBegin,
     .wait = WAIT_CUSTOM,
     .until = turnedHalfWay,
     .hides = HIDE_BACK_IMAGES,
     .leaveMore = rotationEnd,
     .after = "CameraMoveUp"},
    {.state = "CameraMoveUp",
     .text = &textCameraMoveUp,
     .speech = 0x080008CCu,
     .images = "Tut_Mouse_ButtonR_MoveD",
     .back = true,
     .wait = WAIT_CUSTOM,
     .until = lookingFromAbove,
     .hides = HIDE_BACK_IMAGES,
     .after = "CameraMoveDown"},
    {.state = "CameraMoveDown",
     .text = &textCameraMoveDown,
     .speech = 0x080008CDu,
     .images = "Tut_Mouse_ButtonR_MoveU",
     .back = true,
     .wait = WAIT_CUSTOM,
     .until = lookingFromBelow,
     .hides = HIDE_BACK_IMAGES,
     .after = "CameraBackToMiddle"},
    {.state = "CameraBackToMiddle",
     .text = &textCameraBackToMiddle,
     .speech = 0x080008CEu,
     .images = "Tut_Mouse_ButtonR_MoveD",
     .back = true,
     .wait = WAIT_CUSTOM,
     .until = lookingLevel,
     .hides = HIDE_BACK_IMAGES,
     .after = "CameraZoomDescription"},
    {.state = "CameraZoomDescription",
     .text = &textCameraZoomDescription,
     .speech = 0x080008CFu,
     .pointers = {{POINT_SCREEN_BOTTOM_RIGHT, "ThePointer", nullptr, 512, 416, nullptr}},
     .images = "Tut_Mouse_ButtonLR_MoveUD,Tut_Mouse_Middle_RollUD",
     .next = true,
     .back = true,
     .hides = HIDE_BACK_NEXT_IMAGES,
     .after = "CameraZoomOut"},
    {.state = "CameraZoomOut",
     .text = &textCameraZoomOut,
     .speech = 0x080008D0u,
     .images = "Tut_Mouse_ButtonLR_MoveD,Tut_Mouse_Middle_RollD",
     .back = true,
     .wait = WAIT_DISTANCE_AT_LEAST,
     .value = 12001,
     .hides = HIDE_BACK_IMAGES,
     .after = "CameraZoomIn"},
    {.state = "CameraZoomIn",
     .text = &textCameraZoomIn,
     .speech = 0x080008D1u,
     .images = "Tut_Mouse_ButtonLR_MoveU,Tut_Mouse_Middle_RollU",
     .back = true,
     .wait = WAIT_CUSTOM,
     .until = zoomedIn,
     .hides = HIDE_BACK_IMAGES,
     .after = "CameraPractice"},
    {.state = "CameraPractice",
     .text = &textCameraPractice,
     .speech = 0x080008D2u,
     .images = "Tut_Mouse_ButtonR_MoveLRUD,Tut_Mouse_ButtonLR_MoveUD,Tut_Mouse_Middle_RollUD",
     .next = true,
     .back = true,
     .hides = HIDE_NEXT | HIDE_IMAGES,
     .after = "Main"},
};

} // namespace

TableSteps tutorialCameraSteps()
{
    // The count comes from the array itself, so adding or removing a step needs no change here.
    return {steps, int32_t(sizeof steps / sizeof steps[0])};
}
