#include "lib/common/TickCount.h"

#include <atomic>

#include "platform/time.h"

namespace QORCommon {

static uint32_t monotonicTicks()
{
    // Whole seconds and the rest apart, so that a large counter cannot overflow.
    uint64_t counter = uint64_t(platCounterRead());
    uint64_t frequency = uint64_t(platCounterFrequency());
    return uint32_t((counter / frequency) * 1000 + (counter % frequency) * 1000 / frequency);
}

static std::atomic<uint32_t (*)()> sTickSource{monotonicTicks};

uint32_t TickCount()
{
    return sTickSource.load()();
}

void SetTickSource(uint32_t (*source)())
{
    sTickSource = source ? source : monotonicTicks;
}

} // namespace QORCommon
