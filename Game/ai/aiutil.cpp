// Computer-player utilities: stand-in until the module is built.
#include "ai/aiutil.h"

#include "core/calllog.h"

void aiuPathSetPoint(float x, float y, float z, int32_t index, AIPath* path)
{
    STANDIN();
    if (index >= 0 && index < path->numPoints) {
        path->points[index] = {x, y, z};
    }
}
