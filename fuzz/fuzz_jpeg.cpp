// Feeds arbitrary bytes to the JPEG reader as the loading screen and the
// credits do: the header first, then, for a picture of a sane size, the
// whole decode into a buffer of the size the header gives.  A broken file
// must come back as an error, never as a read or write outside the bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/jpegio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    JpegioInfo info = {};
    info.bytes = data;
    info.size = size;
    if (!jpegioReadInfo(&info)) {
        return 0;
    }
    const size_t bytes = size_t(info.width) * 3 * size_t(info.height);
    if (bytes == 0 || bytes > (size_t(16) << 20)) {
        return 0;
    }
    std::vector<uint8_t> buffer(bytes);
    info.buffer = buffer.data();
    jpegioRead(&info);
    uint32_t sum = 0;
    for (const uint8_t value : buffer) {
        sum += value;
    }
    return sum == 0xFFFFFFFFu;
}
