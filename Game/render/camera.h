// Cameras: an eye orbiting a look-at point at an angle around the vertical
// z axis, a declination and a distance, with projection limits; zooming
// within its limits, the player's direct control by wheel, keys and mouse,
// the mouse-sensitivity curve, the pick ray through a screen point and the
// pilot view on a ship.  Tunables from "Camera.script" (angle keys in
// degrees, kept in radians).  Main thread only.
#pragma once
#include <cstdint>

#include "core/tweak.h"
#include "core/vecmath.h"

struct Ship;
struct SelectionList;

struct Camera {
    int32_t flags;       // cleared by camSetup; not read here
    float angle;         // around z, 0 to 2 pi
    float declination;   // CAMERA_MIN_DECLINATION to CAMERA_MAX_DECLINATION
    float distance;      // look-at point to eye
    Vector3 eyeposition; // derived from the three above
    Vector3 lookatpoint;
    Vector3 oldlookatpoint; // kept by the camera commands for tracking
    Vector3 upvector;       // (0, 0, 1) unless the pilot view sets it
    float fieldofview;      // degrees
    float clipPlaneNear;
    float clipPlaneFar;
    float closestZoom;
    float farthestZoom;
    uint8_t ignoreZoom; // zooming is not clamped and the camera commands leave the camera alone
};

// "Camera.script".
extern const TweakEntry cameraTweakTable[];
extern float CAMERA_ANGLE_ROT;
extern float CAMERA_DECLINATION_ROT;
extern float CAMERA_MAX_DECLINATION;
extern float CAMERA_MIN_DECLINATION;
extern float CAMERA_ZOOM_IN;
extern float CAMERA_ZOOM_OUT;
extern float CAMERA_KEY_ZOOM_IN;
extern float CAMERA_KEY_ZOOM_OUT;
extern float CAMERA_AUTO_ZOOM_IN;
extern float CAMERA_AUTO_ZOOM_OUT;
extern float CAMERA_FIELD_OF_VIEW;
extern float CAMERA_CLIP_NEAR;
extern float CAMERA_CLIP_FAR;
extern float CAMERA_CLIP_FAR_PLANET;
extern float CAMERA_WHEEL_ZOOM_IN;
extern float CAMERA_WHEEL_ZOOM_OUT;
// The farthest zoom of new cameras; also the unit of the pick depth of the
// game view's objects.
extern float CAMERA_MAX_ZOOMOUT_DISTANCE;
extern float CAMERA_MIN_ZOOMOUT_DISTANCE;
extern float CAMERA_FLOAT_SCALAR0;
extern float CAMERA_FLOAT_SCALAR1;
extern float CAMERA_FLOAT_DIST_SCALAR;
extern float CAMERA_FLOAT_OFFSET_SCALAR0;
extern float CAMERA_FLOAT_OFFSET_SCALAR1;
extern float CAMERA_FLOAT_OFFSET_SCALAR2;
extern float CAMERA_MOUSE_SENS_MIN;
extern float CAMERA_MOUSE_SENS_MAX;

// The camera the game view draws with; null while there is none.
extern Camera* camCurrent;

// The player-out flag: nonzero once the local player is out of the game or
// while a packet playback is watched; the blob statistics then mark every
// blob as watched (blob flag 0x20).
extern int32_t camPlayerOut;
// The factor of the camera's mouse movements (camMouseSensitivitySet); input
// demos record it.
extern float camMouseSensitivity;

// What camUserControl reads, written by the game view's input handling and
// consumed here: one zoom step out or in by the wheel (forward zooms in),
// the fine-wheel flag (the wheel steps by 0.9; the camera commands clear
// it), the zoom keys held, and the mouse movement in pixels since the last
// read.  The mouse buttons come from the keyboard.
extern int32_t camWheelForwardRequest;
extern int32_t camWheelBackRequest;
extern int32_t camWheelFine;
extern int32_t camMouseDeltaX;
extern int32_t camMouseDeltaY;
extern int32_t camKeyZoomInHeld;
extern int32_t camKeyZoomOutHeld;

// The ships of the main camera's current focus, which limit how close the
// camera may zoom (null: none); the camera commands set it at start-up.
using CameraFocusShips = const SelectionList* (*)();
extern CameraFocusShips camFocusShips;

// Bits of camUserControl's result.
constexpr uint32_t CAM_USER_ROTATED = 1;
constexpr uint32_t CAM_USER_ZOOMED = 2;

// A camera at the distance from the origin, angles 0, limits from the tweaks.
void camSetup(Camera* camera, float distance);
// Normalises the angles and computes the eye.
void camEyeUpdate(Camera* camera);
void camAngleAdd(Camera* camera, float angle);
void camDeclinationAdd(Camera* camera, float declination);
// Angles, distance, eye, look-at and previous look-at.
void camViewCopy(Camera* destination, const Camera* source);
// Distance times the factor, kept within the limits unless ignoreZoom is set
// (the closest one from the focused ships with useShipLimit).
void camZoomScale(Camera* camera, float factor, bool useShipLimit);
// The camera's closest zoom, or a focused ship's larger minimum zoom distance.
float camClosestZoom(const Camera* camera);
// The player's wheel, keys and mouse; CAM_USER_* bits of what changed.
uint32_t camUserControl(Camera* camera, bool useShipLimit);
// Slider 0..100 to a sensitivity from 2^CAMERA_MOUSE_SENS_MIN to 2^CAMERA_MOUSE_SENS_MAX.
void camMouseSensitivitySet(int32_t slider);
// The world direction of the ray through screen point (x, y) of a w x h view.
void camPickRay(Vector3* out, const Camera* camera, float x, float y, float width, float height);
// The pilot view: the eye on the ship, looking along its heading.
void camShipDistance(Camera* camera, const Ship* ship);
