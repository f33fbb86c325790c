// Scene renderer: stand-in until the module is built.
#include "render/rndscene.h"

#include "core/calllog.h"
#include "render/prim.h"

void (*rndPostSceneCallback)() = nullptr;

void rndSceneRender(Camera*)
{
    STANDIN(CALL_LOG_QUIET);
    if (primIn2DMode) {
        primLeave2D();
    }
    primEnter2D();
}

float rndShipScreenShare(const Ship*, float)
{
    STANDIN(CALL_LOG_QUIET);
    return 0.0f;
}
