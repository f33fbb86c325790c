// Cameras: the eye, zooming, the player's control, pick rays and the pilot view.
#include "render/camera.h"

#include <cmath>

#include "core/kbd.h"
#include "orders/sellist.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

// Describes a view by an angle, a declination and a distance around a look-at point, from which
// camEyeUpdate derives the eye. Zooming and the player's control change only those three values,
// so the eye stays stale until camEyeUpdate runs. Input arrives in shared variables that
// camUserControl reads, clearing the one-shot requests and leaving the held keys. The pilot view
// goes the other way: it writes the eye, look-at point and up vector directly and leaves the
// angles alone.
static constexpr float CAM_TWO_PI = 6.283185307f;
static constexpr float CAM_DEGREE = 0.017453292f;

// Turn per pixel of mouse movement at sensitivity 1: a drag of 100 pixels turns the camera by 10
// degrees.
float CAMERA_ANGLE_ROT = 0.1f * CAM_DEGREE;
float CAMERA_DECLINATION_ROT = 0.1f * CAM_DEGREE;
// Kept short of 90 degrees, where the line of sight would be parallel to the z up vector and the
// cross product in camPickRay would vanish.
float CAMERA_MAX_DECLINATION = 85.0f * CAM_DEGREE;
float CAMERA_MIN_DECLINATION = -85.0f * CAM_DEGREE;
float CAMERA_ZOOM_IN = 0.995f;
float CAMERA_ZOOM_OUT = 1.005f;
float CAMERA_KEY_ZOOM_IN = 0.9f;
float CAMERA_KEY_ZOOM_OUT = 1.1f;
float CAMERA_AUTO_ZOOM_IN = 0.95f;
float CAMERA_AUTO_ZOOM_OUT = 1.05f;
float CAMERA_FIELD_OF_VIEW = 90.0f;
float CAMERA_CLIP_NEAR = 1.0f;
float CAMERA_CLIP_FAR = 35000.0f;
float CAMERA_CLIP_FAR_PLANET = 455000.0f;
float CAMERA_WHEEL_ZOOM_IN = 0.85f;
float CAMERA_WHEEL_ZOOM_OUT = 1.15f;
float CAMERA_MAX_ZOOMOUT_DISTANCE = 10000.0f;
float CAMERA_MIN_ZOOMOUT_DISTANCE = 10.0f;
float CAMERA_FLOAT_SCALAR0 = 1.05f;
float CAMERA_FLOAT_SCALAR1 = 1.1f;
float CAMERA_FLOAT_DIST_SCALAR = 0.0075f;
float CAMERA_FLOAT_OFFSET_SCALAR0 = 0.3f;
float CAMERA_FLOAT_OFFSET_SCALAR1 = 0.3f;
float CAMERA_FLOAT_OFFSET_SCALAR2 = 0.4f;
float CAMERA_MOUSE_SENS_MIN = -1.0f;
float CAMERA_MOUSE_SENS_MAX = 1.0f;

// The reader in each row must match the unit in the script: with tweakReadReal an angle of 85
// would be taken as 85 radians. The null row ends the table.
const TweakEntry cameraTweakTable[] = {
    TWEAK_ROW(CAMERA_ANGLE_ROT, tweakReadDegToRad),
    TWEAK_ROW(CAMERA_DECLINATION_ROT, tweakReadDegToRad),
    TWEAK_ROW(CAMERA_MAX_DECLINATION, tweakReadDegToRad),
    TWEAK_ROW(CAMERA_MIN_DECLINATION, tweakReadDegToRad),
    TWEAK_ROW(CAMERA_ZOOM_IN, tweakReadReal),
    TWEAK_ROW(CAMERA_ZOOM_OUT, tweakReadReal),
    TWEAK_ROW(CAMERA_KEY_ZOOM_IN, tweakReadReal),
    TWEAK_ROW(CAMERA_KEY_ZOOM_OUT, tweakReadReal),
    TWEAK_ROW(CAMERA_AUTO_ZOOM_IN, tweakReadReal),
    TWEAK_ROW(CAMERA_AUTO_ZOOM_OUT, tweakReadReal),
    TWEAK_ROW(CAMERA_FIELD_OF_VIEW, tweakReadReal),
    TWEAK_ROW(CAMERA_CLIP_NEAR, tweakReadReal),
    TWEAK_ROW(CAMERA_CLIP_FAR, tweakReadReal),
    TWEAK_ROW(CAMERA_CLIP_FAR_PLANET, tweakReadReal),
    TWEAK_ROW(CAMERA_WHEEL_ZOOM_IN, tweakReadReal),
    TWEAK_ROW(CAMERA_WHEEL_ZOOM_OUT, tweakReadReal),
    TWEAK_ROW(CAMERA_MAX_ZOOMOUT_DISTANCE, tweakReadReal),
    TWEAK_ROW(CAMERA_MIN_ZOOMOUT_DISTANCE, tweakReadReal),
    TWEAK_ROW(CAMERA_FLOAT_SCALAR0, tweakReadReal),
    TWEAK_ROW(CAMERA_FLOAT_SCALAR1, tweakReadReal),
    TWEAK_ROW(CAMERA_FLOAT_DIST_SCALAR, tweakReadReal),
    TWEAK_ROW(CAMERA_FLOAT_OFFSET_SCALAR0, tweakReadReal),
    TWEAK_ROW(CAMERA_FLOAT_OFFSET_SCALAR1, tweakReadReal),
    TWEAK_ROW(CAMERA_FLOAT_OFFSET_SCALAR2, tweakReadReal),
    TWEAK_ROW(CAMERA_MOUSE_SENS_MIN, tweakReadReal),
    TWEAK_ROW(CAMERA_MOUSE_SENS_MAX, tweakReadReal),
    {nullptr, nullptr, nullptr, 0},
};

Camera* camCurrent = nullptr;
int32_t camPlayerOut = 0;
float camMouseSensitivity = 1.0f;
int32_t camWheelForwardRequest = 0;
int32_t camWheelBackRequest = 0;
int32_t camWheelFine = 0;
int32_t camMouseDeltaX = 0;
int32_t camMouseDeltaY = 0;
int32_t camKeyZoomInHeld = 0;
int32_t camKeyZoomOutHeld = 0;
CameraFocusShips camFocusShips = nullptr;

// The mouse buttons' key codes.
static constexpr int CAM_LEFT_BUTTON = 1;
static constexpr int CAM_RIGHT_BUTTON = 2;

// Clears the whole camera first, so the look-at point is the origin: a distance of 100 puts the
// eye at (100, 0, 0). The limits are copied from the tunables here, so later changes to those do
// not reach an existing camera. The distance itself is not clamped.
void camSetup(Camera* camera, float distance)
{
    *camera = Camera{};
    camera->distance = distance;
    camera->upvector = {0.0f, 0.0f, 1.0f};
    camera->fieldofview = CAMERA_FIELD_OF_VIEW;
    camera->clipPlaneNear = CAMERA_CLIP_NEAR;
    camera->clipPlaneFar = CAMERA_CLIP_FAR;
    camera->closestZoom = CAMERA_MIN_ZOOMOUT_DISTANCE;
    camera->farthestZoom = CAMERA_MAX_ZOOMOUT_DISTANCE;
    camEyeUpdate(camera);
}

// An angle below 0 or above 2 pi is brought back once; the declination is clamped.
static void camAnglesNormalise(Camera* camera)
{
    // One correction suffices while the angle is less than a full turn outside the range: -0.1
    // becomes about 6.183. Exactly 2 pi is left as it is.
    if (camera->angle < 0.0f) {
        camera->angle += CAM_TWO_PI;
    } else if (camera->angle > CAM_TWO_PI) {
        camera->angle -= CAM_TWO_PI;
    }
    if (camera->declination < CAMERA_MIN_DECLINATION) {
        camera->declination = CAMERA_MIN_DECLINATION;
    } else if (camera->declination > CAMERA_MAX_DECLINATION) {
        camera->declination = CAMERA_MAX_DECLINATION;
    }
}

void camEyeUpdate(Camera* camera)
{
    // Comes first so that the eye is computed from the clamped declination.
    camAnglesNormalise(camera);
    // The horizontal share of the distance. The z term is subtracted, so a negative declination
    // lifts the eye: at distance 100, angle 0 and -30 degrees it lies 86.6 along x and 50 above
    // the look-at point.
    const float across = std::cos(camera->declination);
    camera->eyeposition = {camera->lookatpoint.x + camera->distance * across * std::cos(camera->angle),
                           camera->lookatpoint.y + camera->distance * across * std::sin(camera->angle),
                           camera->lookatpoint.z - camera->distance * std::sin(camera->declination)};
}

void camAngleAdd(Camera* camera, float angle)
{
    // Moves no eye; a caller that needs the new view must follow with camEyeUpdate.
    camera->angle += angle;
    camAnglesNormalise(camera);
}

void camDeclinationAdd(Camera* camera, float declination)
{
    camera->declination += declination;
    camAnglesNormalise(camera);
}

// The up vector, field of view, clip planes, zoom limits and ignoreZoom are left out, so the
// destination keeps its own projection and limits.
void camViewCopy(Camera* destination, const Camera* source)
{
    destination->angle = source->angle;
    destination->declination = source->declination;
    destination->distance = source->distance;
    destination->eyeposition = source->eyeposition;
    destination->lookatpoint = source->lookatpoint;
    destination->oldlookatpoint = source->oldlookatpoint;
}

float camClosestZoom(const Camera* camera)
{
    // The limit is only ever raised from here, so the most demanding ship wins: a camera limit of
    // 10 with ships at 50 and 300 gives 300.
    float closest = camera->closestZoom;
    const SelectionList* ships = camFocusShips != nullptr ? camFocusShips() : nullptr;
    if (ships == nullptr) {
        return closest;
    }
    for (int32_t i = 0; i < ships->numShips; ++i) {
        const UnivObject* object = ships->ship[i];
        float limit = 0.0f;
        // The object type decides which statics record the pointer refers to, so it must be tested
        // before the cast. Other types keep the limit of 0 and do not count.
        if (object->objtype == OBJ_ShipType) {
            limit = static_cast<const ShipStatics*>(object->statics)->minimumZoomDistance;
        } else if (object->objtype == OBJ_DerelictType) {
            limit = static_cast<const DerelictStatics*>(object->statics)->minimumZoomDistance;
        }
        if (limit > closest) {
            closest = limit;
        }
    }
    return closest;
}

void camZoomScale(Camera* camera, float factor, bool useShipLimit)
{
    camera->distance *= factor;
    if (camera->ignoreZoom) {
        return;
    }
    if (camera->distance > camera->farthestZoom) {
        camera->distance = camera->farthestZoom;
    }
    // The near limit is applied after the far one and so wins when they conflict: with a farthest
    // zoom of 10000 and a ship that demands 12000, the distance becomes 12000.
    const float closest = useShipLimit ? camClosestZoom(camera) : camera->closestZoom;
    if (camera->distance < closest) {
        camera->distance = closest;
    }
}

// Applies each pending input in turn and reports which kinds were seen. CAM_USER_ZOOMED means that
// zoom input arrived, even if the limits left the distance unchanged.
uint32_t camUserControl(Camera* camera, bool useShipLimit)
{
    const float s = camMouseSensitivity;
    uint32_t changed = 0;
    if (camWheelBackRequest) {
        // Sensitivity scales the step's departure from 1, not the factor itself: 1.15 becomes
        // 1.075 at 0.5 and 1.3 at 2.
        camZoomScale(camera, (CAMERA_WHEEL_ZOOM_OUT - 1.0f) * s + 1.0f, useShipLimit);
        // Cleared so that one request gives one step; without this the camera would zoom again on
        // every call.
        camWheelBackRequest = 0;
        changed |= CAM_USER_ZOOMED;
    }
    if (camWheelForwardRequest) {
        const float wheel = camWheelFine ? 0.9f : CAMERA_WHEEL_ZOOM_IN;
        camZoomScale(camera, 1.0f - (1.0f - wheel) * s, useShipLimit);
        camWheelForwardRequest = 0;
        changed |= CAM_USER_ZOOMED;
    }
    // Held keys are not cleared here, so the factor compounds per call: ten calls at sensitivity 1
    // multiply the distance by about 2.59.
    if (camKeyZoomOutHeld) {
        camZoomScale(camera, (CAMERA_KEY_ZOOM_OUT - 1.0f) * s + 1.0f, useShipLimit);
        changed |= CAM_USER_ZOOMED;
    }
    if (camKeyZoomInHeld) {
        camZoomScale(camera, 1.0f - (1.0f - CAMERA_KEY_ZOOM_IN) * s, useShipLimit);
        changed |= CAM_USER_ZOOMED;
    }
    if ((camMouseDeltaX != 0 || camMouseDeltaY != 0) && (kbdLatchedState[CAM_RIGHT_BUTTON] & KBD_DOWN)) {
        const float dx = float(camMouseDeltaX);
        const float dy = float(camMouseDeltaY);
        // With the right button alone the mouse rotates; with both held, its vertical movement
        // zooms and the horizontal one is ignored. The new angles are not normalised until
        // camEyeUpdate or one of the add functions runs.
        if (!(kbdLatchedState[CAM_LEFT_BUTTON] & KBD_DOWN)) {
            camera->declination += dy * CAMERA_DECLINATION_ROT * s;
            camera->angle += dx * CAMERA_ANGLE_ROT * s;
            changed |= CAM_USER_ROTATED;
        } else if (dy < 0.0f) {
            // Both factors are negative here, so the result exceeds 1 and zooms out: 10 pixels up
            // at sensitivity 1 give -0.005 * -10 + 1 = 1.05. The opposite drag below gives 0.95.
            // The step is linear in the pixels, not compounded.
            camZoomScale(camera, (1.0f - CAMERA_ZOOM_OUT) * dy * s + 1.0f, useShipLimit);
            changed |= CAM_USER_ZOOMED;
        } else if (dy > 0.0f) {
            camZoomScale(camera, 1.0f - (1.0f - CAMERA_ZOOM_IN) * dy * s, useShipLimit);
            changed |= CAM_USER_ZOOMED;
        }
    }
    // Dropped even when no button was held, so that earlier movement does not make the view jump
    // once the button goes down.
    camMouseDeltaX = 0;
    camMouseDeltaY = 0;
    return changed;
}

void camMouseSensitivitySet(int32_t slider)
{
    // An exponent makes equal slider steps equal ratios: with the default range of -1 to 1, the
    // positions 0, 50 and 100 give 0.5, 1 and 2.
    camMouseSensitivity =
        std::exp2(CAMERA_MOUSE_SENS_MIN + (CAMERA_MOUSE_SENS_MAX - CAMERA_MOUSE_SENS_MIN) * float(slider) / 100.0f);
}

static Vector3 camUnit(Vector3 v)
{
    const float length = std::sqrt(vecLengthSquared(v));
    // A zero vector is returned unchanged, which avoids a division by zero.
    return length > 0.0f ? vecScaled(v, 1.0f / length) : v;
}

void camPickRay(Vector3* out, const Camera* camera, float x, float y, float width, float height)
{
    Vector3 forward = vecSub(camera->lookatpoint, camera->eyeposition);
    Vector3 right;
    vecCross(&right, &forward, &camera->upvector);
    Vector3 up;
    // The camera's up vector need not be perpendicular to the line of sight, so a perpendicular
    // one is rebuilt from right and forward.
    vecCross(&up, &right, &forward);
    forward = camUnit(forward);
    right = camUnit(right);
    up = camUnit(up);
    // Both offsets are in units of the view's width, which keeps pixels square: in an 800 x 600
    // view the right edge gives 0.5 and the bottom edge 0.5 * 0.75 = 0.375. The resulting ray is
    // not of unit length; through the centre it is 0.49 long.
    const float across = x / width - 0.5f;
    const float down = (y / height - 0.5f) * (height / width);
    *out = vecSub(vecAdd(vecScaled(forward, 0.49f), vecScaled(right, across)), vecScaled(up, down));
}

// The pilot eye's height over a ship by type, in collision-box heights: the
// first column for every race but race 1, the second for race 1.
static constexpr float CAM_PILOT_FACTORS[UNIV_SHIP_TYPE_COUNT][2] = {
    {0.5203f, 1.0f},    {1.3399f, 0.6936f}, {0.7213f, 0.7571f}, {1.0f, 0.5f},       {0.5903f, 1.0f},
    {0.4924f, 0.5f},    {0.5f, 0.5f},       {0.5f, 0.7059f},    {0.5275f, 1.0f},    {1.1517f, 0.7477f},
    {0.7017f, 0.6393f}, {0.8779f, 0.5f},    {1.53f, 0.933f},    {0.5546f, 0.7301f}, {1.1632f, 0.7571f},
    {0.5f, 0.5f},       {1.639f, 0.7476f},  {1.0644f, 0.6514f}, {0.7043f, 0.6629f}, {0.2843f, 0.9401f},
    {1.0832f, 0.8367f}, {0.4974f, 0.5f},    {0.5f, 0.5f},       {0.7498f, 0.7146f}, {0.5838f, 0.5f},
    {0.6583f, 0.5047f}, {0.6809f, 0.5047f}, {0.8164f, 0.5537f}, {0.5f, 0.5f},       {0.735f, 0.6522f},
    {0.5375f, 0.7868f}, {0.5f, 0.5f},       {0.6682f, 0.5f},    {0.5f, 0.5f},       {0.5f, 0.5f},
    {1.0486f, 0.5f},    {0.5673f, 0.5f},    {0.7527f, 0.5f},    {0.5774f, 0.5f},    {0.7223f, 0.5f},
    {0.5f, 0.5f},       {0.6502f, 0.5f},    {0.5363f, 0.5f},    {0.681f, 0.5f},     {0.5f, 0.5f},
    {0.5f, 0.5f},       {0.5f, 0.5f},       {0.5f, 0.5f},       {0.5f, 0.5f},       {0.5f, 0.5f},
    {0.5f, 0.5f},       {0.5f, 0.5f},       {0.5f, 0.5f},       {0.5f, 0.5f},       {0.0f, 0.0f},
    {0.0f, 0.0f},       {0.0f, 0.0f},       {0.0f, 0.0f},       {0.0f, 0.0f},
};

void camShipDistance(Camera* camera, const Ship* ship)
{
    // Used for a type outside the table, which must not be indexed with it.
    float factor = 0.5f;
    if (ship->shipType >= 0 && ship->shipType < UNIV_SHIP_TYPE_COUNT) {
        factor = CAM_PILOT_FACTORS[ship->shipType][ship->race == 1 ? 1 : 0];
    }
    // For type 0 and any race but 1, an extent of 100 gives a height of 52.03.
    const float height = factor * ship->statics->collision.boxExtent.x;
    // The first column of the rotation matrix is the ship's up axis and the third its heading.
    const Vector3 up = {ship->rotation.m11, ship->rotation.m21, ship->rotation.m31};
    const Vector3 heading = {ship->rotation.m13, ship->rotation.m23, ship->rotation.m33};
    camera->eyeposition = vecAdd(ship->position, vecScaled(up, height));
    camera->lookatpoint = vecAdd(camera->eyeposition, heading);
    // The view now rolls with the ship. Going back to an orbiting view takes more than
    // camEyeUpdate, which recomputes the eye but not this vector; camViewCopy does not restore it
    // either.
    camera->upvector = up;
}
