// Feeds arbitrary bytes to the animation-file reader: a file that passes has
// every animation and channel name, key and curve read, and each channel's
// curves stepped through an animation; nothing may read outside the records.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "render/mad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char why[160];
    MadHeader* header = madFileParse(data, size, why, sizeof why);
    if (!header) {
        return 0;
    }
    size_t sum = 0;
    for (int32_t a = 0; a < header->nAnimations; ++a) {
        sum += std::strlen(header->animations[a].name);
    }
    float total = 0;
    for (int32_t c = 0; c < header->nChannels; ++c) {
        const MadChannel& channel = header->channels[c];
        sum += std::strlen(channel.name);
        for (int i = 0; i < 6; ++i) {
            Spline curve;
            splineSetTCB(&curve, channel.keyCount, channel.curves[i], channel.times, channel.parameters);
            for (int step = 0; step < 4; ++step) {
                total += splineStep(&curve, 0.25f);
            }
        }
    }
    madFileFree(header);
    return sum == size_t(-1) || total == 1.5e30f;
}
