// Cameras: set-up and the current camera.
#include "render/camera.h"

Camera* camCurrent = nullptr;
int32_t camPlayerOut = 0;

void camSetup(Camera* camera, const Vector3* lookAt, float distance)
{
    camera->lookatpoint = *lookAt;
    camera->distance = distance;
    camera->eyeposition = {lookAt->x, lookAt->y, lookAt->z + distance};
}
