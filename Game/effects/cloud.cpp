// Dust clouds: stand-in until the module is built.
#include "effects/cloud.h"

#include <cstring>

#include "core/calllog.h"
#include "core/mem.h"
#include "core/tweak.h"

const TweakEntry cloudTweakTable[] = {
    {nullptr, nullptr, nullptr, 0},
};

void cloudModuleInit()
{
    STANDIN();
}

void cloudModuleClose()
{
    STANDIN();
}

void cloudFrameUpdate()
{
    STANDIN();
}

// The look record is 36 bytes; the stand-in keeps it zeroed.
void* cloudLookCreate(float, float)
{
    STANDIN(CALL_LOG_QUIET);
    void* look = memAlloc(36, 0);
    std::memset(look, 0, 36);
    return look;
}

void cloudLookFree(void* look)
{
    STANDIN(CALL_LOG_QUIET);
    memRelease(look);
}

void cloudBoltsDetach(void* lightning)
{
    STANDIN(CALL_LOG_QUIET);
    memRelease(lightning);
}

void cloudLookScaleSet(void*, float)
{
    STANDIN();
}

void cloudResetForGame()
{
    STANDIN();
}
