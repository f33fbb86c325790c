// Camera commands: the main view's camera follows a focus, a set of ships
// the player, a mission script or a cinematic chose.  Every focus command
// pushes a focus entry (the ships and a target camera) on a bounded history
// the player can step back and forward through; every frame the target
// camera is fitted around the focused ships and the drawn camera glides
// towards it, one step per 1/240 s tick.  When no friendly ship has been near
// the focus for a while the focus collapses onto the fleet, or, with no
// fleet left, the sensors manager opens.  Tunables from
// "CameraCommand.script" (angle keys in degrees, kept in radians).  Main
// thread only; nothing here feeds the simulation.
#pragma once
#include <cstdint>

#include "core/list.h"
#include "core/tweak.h"
#include "render/camera.h"

struct Ship;
struct UnivObject;
struct SelectionList;

// A focus: one heap block holding the record and the list of its ships.
struct CameraFocusEntry {
    ListNode node;
    Camera camera;       // the target camera
    SelectionList* focus; // in the same block, right after the record
};

// Modes of the drawn camera.
constexpr int32_t CAMCMD_SNAP = 0;  // copies the current entry
constexpr int32_t CAMCMD_TRACK = 1; // glides towards it

// Kinds of the last focus command.
constexpr int32_t CAMCMD_FOCUS_SHIPS = 0;
constexpr int32_t CAMCMD_FOCUS_CAMERA = 1;
constexpr int32_t CAMCMD_FOCUS_PREVIOUS = 2;
constexpr int32_t CAMCMD_FOCUS_FORWARD = 3;
constexpr int32_t CAMCMD_FOCUS_FLEET = 4;

// Flags of a context.
constexpr uint32_t CAMCMD_NO_USER_CONTROL = 0x1;
constexpr uint32_t CAMCMD_KEEP_EYE = 0x2;  // the eye is not recomputed from the angles
constexpr uint32_t CAMCMD_KEEP_EYE2 = 0x4; // the same, for another owner
constexpr uint32_t CAMCMD_PILOT_VIEW = 0x8;

struct CameraCommand {
    LinkedList stack; // oldest first
    CameraFocusEntry* currentEntry;
    int32_t fleetViewOn;
    Camera actualCamera; // the camera drawn
    int32_t mode;
    int32_t focusKind;
    float focusTime; // game time of the last focus command
    uint32_t userBits; // camUserControl's bits of the last frame
    int32_t fitPending; // the next update sets the entry's distance to the fit
    float pauseStart;   // 0: none
    int32_t justSwitched; // the next tracking step does not carry the focus movement over
    uint32_t flags;
    CameraFocusEntry* firstEntry; // never dropped by stepping back
};

// Per program: the main view's context, also through camCmdUniverse.
extern CameraCommand camCmdMain;
// Raised while a mission script holds the focus: the focus then never
// collapses onto the fleet or the sensors manager.
extern int32_t camCmdScriptFocus;
CameraCommand* camCmdUniverse();
// The ships of the current focus entry (null: no entry).
const SelectionList* camCmdFocusShips(const CameraCommand* context);

// "CameraCommand.script".
extern const TweakEntry camCmdTweakTable[];
extern float CAMERA_DEFAULT_DISTANCE;
extern float CAMERA_FAR_DISTANCE;
extern float CAMERA_FOCUSFAR_DISTANCE;
extern float CAMERA_MOTHERSHIPFOCUS_DISTANCE;
extern float CAMERA_MOTHERSHIPFOCUS_ANGLE;
extern float CAMERA_MOTHERSHIPFOCUS_DECLINATION;
extern float GO_CAMERA_DELAY_TIME;
extern float CAMERA_MAX_ZOOM_OUT_RATE;
extern float CAMERA_SCREEN_BORDER;
extern float CAMERA_NEAR_BORDER;
extern float CAMERA_NEAR_BIGBORDER;
extern float CLOSE_ON_ANGLE_SPEED;
extern float CAMERA_ELASTIC_DISTANCE;
extern float CAMERA_ELASTIC_PULL_FACTOR;
extern float CAMERA_OUTBY_SCALE_ZOOM;
extern float CAMERA_MIN_CLOSEFAST_RATE;
extern int32_t MAX_CAMERA_STACKS;
extern float CAM_TRACK_ANG_AUTO;
extern float CAM_TRACK_ANG_USER;
extern float CAM_TRACK_DIST_AUTO;
extern float CAM_TRACK_DIST_USER;
extern float CAM_TRACK_DIST_THRESHOLD;
extern float CAM_EXP_DIST_AUTO;
extern float CAM_EXP_DIST_USER;
extern float CAM_TRACK_POS;
extern float CAM_TRACK_THRESHOLD;
extern float CAM_EXP_POS;
extern float CAM_CUBIC_EVAL_TWEAK;
extern float CAM_CUBIC_EVAL_ANGLE_TWEAK;
extern float CollapseTimeDelay;

// A new entry, in no stack, with its own copy of the ships (none for null).
CameraFocusEntry* camCmdEntryNew(const Camera* camera, const SelectionList* ships);
// The context in a saved game (its stack and its camera), and back: false
// when the file is refused, which leaves the default context.
void camCmdSave(const CameraCommand* context);
bool camCmdLoad(CameraCommand* context);
// Null when the saved-game tables name every field of the context and of
// the camera; otherwise the record and the bytes missed.
const char* camCmdSaveTablesCheck();

// An empty stack with the default entry (no ships) current; the drawn camera
// at CAMERA_FAR_DISTANCE.  Close frees every entry; reset closes and opens.
void camCmdInit(CameraCommand* context);
void camCmdClose(CameraCommand* context);
void camCmdReset(CameraCommand* context);

// Focus on ships (the list stays the caller's); far leaves the fit pending.
void camCmdFocus(CameraCommand* context, const SelectionList* ships, int32_t far);
void camCmdFocusNear(CameraCommand* context, const SelectionList* ships);
void camCmdFocusFar(CameraCommand* context, const SelectionList* ships);
// Focus with a given target camera.
void camCmdFocusCamera(CameraCommand* context, const SelectionList* ships, const Camera* camera);
// The current player's mothership; a player's mothership with the camera behind it.
void camCmdFocusMothership(CameraCommand* context);
void camCmdFocusPlayer(CameraCommand* context, int32_t player);
void camCmdFocusPrevious(CameraCommand* context);
void camCmdFocusForward(CameraCommand* context);
// The current player's live ships; 0 when there are none.
int32_t camCmdFocusFleet(CameraCommand* context);
void camCmdFleetViewToggle(CameraCommand* context);
// The current entry's and the drawn camera's view from a camera's eye and look-at.
void camCmdCameraSet(CameraCommand* context, const Camera* camera);
// An object left the game: it leaves every entry.
void camCmdShipRemove(CameraCommand* context, UnivObject* object);
void camCmdFlagsClear(CameraCommand* context, uint32_t bits);
// Once a frame: the fit, the player's control, the collapse test, the glide.
void camCmdUpdate(CameraCommand* context);
// The drawn camera snapped to the current entry.
void camCmdViewRefresh(CameraCommand* context);
// The entry's look-at and the distance that fits its ships; 8 for an entry
// without ships (the distance is then its closest zoom), else 0.
int32_t camCmdEntryCompute(CameraFocusEntry* entry, float* outDistance);
// Keeps the ships near their mean, or the largest neighbourhood.
void camCmdShipsCluster(SelectionList* ships, float limitSquared);
// The glide steps (exposed for tests): velocities persist between calls.
void camCmdCubicStep(float* x, float* v, float target, float t);
void camCmdCubicAngleStep(float* x, float* v, float target, float t);
void camCmdExpStep(float* x, float* v, float target, float threshold, float t, float base);
