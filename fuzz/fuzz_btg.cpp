// Feeds arbitrary bytes to the background reader: a file that passes has
// every vertex, bitmap name and polygon corner it names inside its records,
// and every corner names a vertex; nothing may read outside the bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "render/btg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    BtgFile file{};
    char why[128];
    if (!btgParse(bytes.data(), bytes.size(), &file, why, sizeof why)) {
        return 0;
    }
    double sum = 0.0;
    for (uint32_t i = 0; i < file.numVertices; ++i) {
        sum += file.vertices[i].x + double(file.vertices[i].brightness);
    }
    for (uint32_t i = 0; i < file.numBitmaps; ++i) {
        sum += double(std::strlen(file.bitmaps[i].name));
    }
    for (uint32_t i = 0; i < file.numPolygons; ++i) {
        for (int32_t corner : file.polygons[i].vertex) {
            if (corner < 0 || uint32_t(corner) >= file.numVertices) {
                __builtin_trap();
            }
            sum += file.vertices[corner].y;
        }
    }
    btgFileFree(&file);
    return sum == -1.0;
}
