// Sound streams: stand-in until the module is built.
#include "audio/soundstream.h"

#include "core/calllog.h"

std::atomic<int32_t> streamReaderState{0};
std::atomic<int32_t> streamStopBlock{0};

void soundstreamfadeall(float)
{
    STANDIN(CALL_LOG_QUIET);
}
