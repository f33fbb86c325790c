// Music tracks: stand-in until the module is built.
#include "audio/music.h"

#include "core/calllog.h"

int32_t musicVolumeChanged = 0;

void musicSlopesCompute()
{
    STANDIN();
}

void musicFrameUpdate()
{
    STANDIN(CALL_LOG_QUIET);
}

void soundEventTrackBegin(int32_t)
{
    STANDIN();
}

void soundEventTrackFadeOutAt(int32_t, float)
{
    STANDIN();
}

void soundEventTrackFadeOut(float)
{
    STANDIN();
}
