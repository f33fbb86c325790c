// Movie player: the program shell's calls.
#include "render/bink.h"

int32_t binkPlaying = 0;

int binkStop()
{
    binkPlaying = 0;
    return 1;
}

void binkPause(int)
{
}
