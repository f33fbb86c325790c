// Movie player: stand-in until the module is built, for the program shell's calls.
#include "render/bink.h"

#include "core/calllog.h"

int32_t binkPlaying = 0;

int binkStop()
{
    STANDIN(CALL_LOG_QUIET);
    binkPlaying = 0;
    return 1;
}

void binkPause(int)
{
    STANDIN(CALL_LOG_QUIET);
}

int binkInit(int32_t)
{
    STANDIN();
    return 0;
}

int binkPlay(const char*, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    STANDIN();
    return 0;
}

void binkClose()
{
    STANDIN();
}
