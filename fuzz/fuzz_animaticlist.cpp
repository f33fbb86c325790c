// Feeds arbitrary bytes to the movie list reader: whatever the lines hold,
// only the 19 entries are written, each a terminated name that fits.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/bigfile.h"
#include "memory_archive.h"
#include "render/animatic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzArchiveOpen({{"Movies\\animatics.lst", data, size}});
    animaticListLoad();
    for (const char* name : animaticNames) {
        if (std::memchr(name, '\0', ANIMATIC_NAME_CAPACITY) == nullptr) {
            __builtin_trap();
        }
    }
    bigFileArchivesClose();
    return 0;
}
