// Feeds arbitrary bytes to the image-file reader: a file that passes the
// check has every texel, palette entry and mask byte it names read; nothing
// may read outside the bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/lif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    LifHeader image;
    char why[160];
    if (!trLifParse(&image, bytes.data(), bytes.size(), why, sizeof why)) {
        return 0;
    }
    const size_t texels = size_t(image.width) * size_t(image.height);
    uint32_t sum = 0;
    for (size_t i = 0; i < texels * trLifTexelBytes(&image); ++i) {
        sum += image.data[i];
    }
    const size_t maskBytes = image.palette != nullptr ? 256 : texels;
    for (size_t i = 0; image.palette != nullptr && i < 256 * 4; ++i) {
        sum += image.palette[i];
    }
    for (size_t i = 0; image.baseMask != nullptr && i < maskBytes; ++i) {
        sum += image.baseMask[i];
    }
    for (size_t i = 0; image.stripeMask != nullptr && i < maskBytes; ++i) {
        sum += image.stripeMask[i];
    }
    return sum == 0xFFFFFFFFu;
}
