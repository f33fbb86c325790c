// Opens arbitrary bytes as an archive, read from memory: the header and table
// checks must refuse what does not fit, and every member of an accepted
// archive must load (or be reported damaged) within its size.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/bigfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A memory stream cannot be empty; the empty input reads as an empty file.
    FILE* stream = size ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : std::fopen("/dev/null", "rb");
    if (!stream) {
        std::abort();
    }
    if (bigFileArchivesOpenStreams(stream, nullptr) == 1) {
        BigArchive* archive = bigFileMainArchive();
        for (uint32_t i = 0; i < archive->count; ++i) {
            std::vector<uint8_t> buffer(archive->table[i].realSize + 1);
            int32_t loaded = bigFileLoadInto(archive, i, buffer.data(), buffer.size());
            if (loaded != -1 && uint32_t(loaded) != archive->table[i].realSize) {
                std::abort();
            }
        }
        uint32_t index = 0;
        for (const char* name : {"a", "ab", "abc", "Tweak.script", "FEMan\\Front_End.fib"}) {
            bigFileTocLookup(archive, name, &index);
        }
    }
    bigFileArchivesClose();
    return 0;
}
