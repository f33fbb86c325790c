// Input demos: the flags and the calls of the scheduler and the keyboard.
#include "universe/demo.h"

int32_t demoRecording = 0;
int32_t demoPlayback = 0;

void demoCaptureInt(int32_t)
{
}

int32_t demoReplayTiming(int32_t realTicks)
{
    return realTicks;
}

void demoReplayEnd()
{
    demoPlayback = 0;
}
