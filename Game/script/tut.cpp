// Tutorial: stand-in until the module is built.
#include "script/tut.h"

#include "core/calllog.h"

void tutImagesReset()
{
    STANDIN();
}

void tutShutdown()
{
    STANDIN();
}

int32_t tutorialGame = 0;
uint32_t tutFlags = 0;

int32_t tutCommandEnabled(const char*)
{
    STANDIN(CALL_LOG_QUIET);
    return 1;
}

void tutForgetShip(Ship*)
{
    STANDIN();
}

void tutGameMessage(const char*)
{
    STANDIN(CALL_LOG_QUIET);
}

int32_t tutPointersDrawn = 0;

void tutPointersDraw(int32_t, int32_t, int32_t, int32_t)
{
    STANDIN();
}
