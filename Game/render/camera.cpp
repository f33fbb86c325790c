// Cameras: stand-in until the module is built, for the set-up and the current camera.
#include "render/camera.h"

#include "core/calllog.h"

Camera* camCurrent = nullptr;
int32_t camPlayerOut = 0;
float CAMERA_MAX_ZOOMOUT_DISTANCE = 10000.0f;
float camMouseSensitivity = 1.0f;
int32_t camWheelForwardRequest = 0;
int32_t camWheelBackRequest = 0;
int32_t camMouseDeltaX = 0;
int32_t camMouseDeltaY = 0;
int32_t camKeyZoomInHeld = 0;
int32_t camKeyZoomOutHeld = 0;

void camSetup(Camera* camera, const Vector3* lookAt, float distance)
{
    STANDIN(CALL_LOG_QUIET);
    camera->lookatpoint = *lookAt;
    camera->distance = distance;
    camera->eyeposition = {lookAt->x, lookAt->y, lookAt->z + distance};
    camera->upvector = {0.0f, 1.0f, 0.0f};
}

void camPickRay(Vector3* out, const Camera* camera, float x, float y, float width, float height)
{
    STANDIN(CALL_LOG_QUIET);
    Vector3 forward = {camera->lookatpoint.x - camera->eyeposition.x, camera->lookatpoint.y - camera->eyeposition.y,
                       camera->lookatpoint.z - camera->eyeposition.z};
    Vector3 right;
    vecCross(&right, &forward, &camera->upvector);
    Vector3 up;
    vecCross(&up, &right, &forward);
    vecUnitize(&forward);
    vecUnitize(&right);
    vecUnitize(&up);
    const float sx = x / width - 0.5f;
    const float sy = (y / height - 0.5f) * (height / width);
    out->x = 0.49f * forward.x + sx * right.x - sy * up.x;
    out->y = 0.49f * forward.y + sx * right.y - sy * up.y;
    out->z = 0.49f * forward.z + sx * right.z - sy * up.z;
}
