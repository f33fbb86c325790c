// Feeds arbitrary bytes to the plug image's TGA decoder: whatever it takes
// must hold the pixels its header promises, and nothing may be touched
// outside the bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "render/rnd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    int width = 0;
    int height = 0;
    const uint8_t* pixels = rndPlugImageDecode(bytes.data(), bytes.size(), &width, &height);
    if (pixels) {
        const size_t start = size_t(pixels - bytes.data());
        if (width <= 0 || height <= 0 || start + size_t(width) * size_t(height) * 4 > bytes.size()) {
            std::abort();
        }
    }
    return 0;
}
