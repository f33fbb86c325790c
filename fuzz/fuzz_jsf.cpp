// Feeds arbitrary bytes to the shading-table reader: every record that fits
// whole is read into the lights; nothing may read past the bytes.
#include <cstddef>
#include <cstdint>

#include "render/light.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int32_t lights = lightJsfParse(data, size);
    return lights > 2;
}
