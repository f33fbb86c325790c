// Bitmap fonts: stand-in that logs its calls.
#include "render/glfont.h"

#include "core/calllog.h"

// Per program: the current font.
static int32_t glfontCurrent = 0;

int32_t glfontSelect(int32_t handle)
{
    STANDIN(CALL_LOG_QUIET);
    const int32_t previous = glfontCurrent;
    glfontCurrent = handle;
    return previous;
}

int32_t glfontWidth(const char*)
{
    STANDIN(CALL_LOG_QUIET);
    return 0;
}

void glfontPrint(int32_t, int32_t, uint32_t, const char*)
{
    STANDIN(CALL_LOG_QUIET);
}

void glfontModeSet(int32_t, uint32_t)
{
    STANDIN(CALL_LOG_QUIET);
}
