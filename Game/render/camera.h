// Cameras: stand-in until the module is built, for a camera's eye and look-at
// point, its set-up and the camera the game view draws with.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct Camera {
    Vector3 eyeposition;
    Vector3 lookatpoint;
    Vector3 upvector;
    float distance;
};

// Camera tunable: the farthest eye distance of a zoom; also the unit of the
// pick depth of the game view's objects.
extern float CAMERA_MAX_ZOOMOUT_DISTANCE;

// The camera the game view draws with; null while there is none.
extern Camera* camCurrent;

// The player-out flag: nonzero once the local player is out of the game or
// while a packet playback is watched; the blob statistics then mark every
// blob as watched (blob flag 0x20).
extern int32_t camPlayerOut;
// The factor of the camera's mouse movements (the options slider sets it);
// input demos record it.
extern float camMouseSensitivity;

// The game view's requests to the camera, consumed and cleared by it: one
// zoom step in or out by the wheel, the drag deltas in pixels, and the zoom
// keys held.
extern int32_t camWheelForwardRequest;
extern int32_t camWheelBackRequest;
extern int32_t camMouseDeltaX;
extern int32_t camMouseDeltaY;
extern int32_t camKeyZoomInHeld;
extern int32_t camKeyZoomOutHeld;

// The world-space direction (not of unit length) of the ray from the eye
// through the pixel (x, y) of a width x height screen.
void camPickRay(Vector3* out, const Camera* camera, float x, float y, float width, float height);

// Sets a camera up looking at the point from the distance (the eye above it
// on +z, up along +y).
void camSetup(Camera* camera, const Vector3* lookAt, float distance);
