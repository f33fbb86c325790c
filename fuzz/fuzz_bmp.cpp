// Feeds arbitrary bytes to the BMP reader as the scenario picker does: the
// header first, then the pixels into a buffer of a fixed size.  A picture
// that does not fit the buffer or the bytes must be refused, never read or
// written outside them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/bigfile.h"
#include "memory_archive.h"
#include "render/shot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzArchiveOpen({{"Scenario.bmp", data, size}});
    uint8_t header[BMP_HEADER_SIZE] = {};
    const FileHandle file = bmpHeaderRead(header, "Scenario.bmp");
    if (file != 0) {
        std::vector<uint32_t> pixels(64 * 64);
        bmpPixelsRead(pixels.data(), pixels.size(), file, header);
    }
    bigFileArchivesClose();
    return 0;
}
