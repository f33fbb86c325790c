// Reads arbitrary bytes as the three distance-curve tables (the first two
// bytes give the lengths of "Volume.lut" and "Range.lut" in units of 4
// bytes; "Frequency.lut" takes the rest) and, when they are accepted, derives
// the slopes and asks every row for volumes, bands and audibility.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/soundevent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) {
        return 0;
    }
    const size_t volumeSize = std::min(size - 2, size_t(data[0]) * 4);
    const size_t rangeSize = std::min(size - 2 - volumeSize, size_t(data[1]) * 4);
    // Copies, so reads past each file's own bytes are caught.
    const std::vector<uint8_t> volume(data + 2, data + 2 + volumeSize);
    const std::vector<uint8_t> range(data + 2 + volumeSize, data + 2 + volumeSize + rangeSize);
    const std::vector<uint8_t> frequency(data + 2 + volumeSize + rangeSize, data + size);
    if (!soundEventCurvesParse(volume.data(), int32_t(volume.size()), range.data(), int32_t(range.size()),
                               frequency.data(), int32_t(frequency.size()), &soundCurves)) {
        if (soundCurves.points != 0 || soundCurves.range) {
            std::abort();
        }
        return 0;
    }
    soundSettings.effectsVolume = 1.0f;
    soundEventLutPrepare();
    for (int32_t row = -1; row <= soundCurves.rows && row < 80; ++row) {
        for (float distance : {0.0f, 1.0f, 999.5f, 4000.0f, 1e6f, 3e9f}) {
            float bands[DSP_BANDS];
            const int32_t level = soundEventSpectrumAtDistance(row, distance, bands);
            if (level < 0 || level > 255) {
                std::abort();
            }
            soundEventInRange(row, distance);
            soundEventInRangeSq(row, distance * distance);
            soundEventVolumeLinearAtDistance(row, distance);
        }
    }
    soundEventCurvesRelease(&soundCurves);
    return 0;
}
