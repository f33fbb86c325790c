// Input demos: recording and playback of everything the player fed into the
// game.  Until recording and playback exist, neither is ever active.
#pragma once
#include <cstdint>

// Nonzero while an input demo is being recorded.
extern int32_t demoRecording;
// Nonzero while an input demo is being played back.
extern int32_t demoPlayback;

// Appends a scheduler step's tick count to the recording.
void demoCaptureInt(int32_t ticks);
// The tick count the scheduler step is to use during playback.
int32_t demoReplayTiming(int32_t realTicks);
// Ends playback.
void demoReplayEnd();
