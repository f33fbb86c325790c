// Scene renderer: stand-in until the module is built.
#include "render/rndscene.h"

#include "core/calllog.h"

void (*rndPostSceneCallback)() = nullptr;

void rndSceneRender(Camera*)
{
    STANDIN();
}

float rndShipScreenShare(const Ship*, float)
{
    STANDIN(CALL_LOG_QUIET);
    return 0.0f;
}
