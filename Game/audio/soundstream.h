// Sound streams: stand-in until the module is built.  Speech and music will
// stream from their data files through a reader thread into stream channels
// of the mixer; this holds the reader's state words, which the sound library
// clears, sets and waits on.
#pragma once
#include <atomic>
#include <cstdint>

// The reader thread's state: 0 ended, 1 stopped, 4 running, 7 stopping,
// 11 held while the application is inactive.
extern std::atomic<int32_t> streamReaderState;
// The mixer block at which a stopping reader clears its buffers.
extern std::atomic<int32_t> streamStopBlock;

// Fades out every stream over the time (in seconds); there are no streams yet.
void soundstreamfadeall(float time);
