#include "audio/soundstream.h"

std::atomic<int32_t> streamReaderState{0};
std::atomic<int32_t> streamStopBlock{0};

void soundstreamfadeall(float)
{
}
