// Movie player: the program shell's calls.
#include "render/bink.h"

#include "core/calllog.h"

int32_t binkPlaying = 0;

int binkStop()
{
    binkPlaying = 0;
    return 1;
}

void binkPause(int)
{
}

int binkInit(int32_t)
{
    callLogAdd("binkInit");
    return 0;
}

int binkPlay(const char*, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    callLogAdd("binkPlay");
    return 0;
}

void binkClose()
{
    callLogAdd("binkClose");
}
