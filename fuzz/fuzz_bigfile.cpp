// Opens arbitrary bytes as an archive: the header and table checks must
// refuse what does not fit, and every member of an accepted archive must
// load (or be reported damaged) within its size.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/bigfile.h"
#include "core/file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char folder[] = "/tmp/ov-fuzz-bigfile-XXXXXX";
    if (!mkdtemp(folder)) {
        std::abort();
    }
    std::string path = std::string(folder) + "/fuzz.big";
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::abort();
    }
    if (size) {
        std::fwrite(data, 1, size, out);
    }
    std::fclose(out);
    fileBasePathSet(folder);
    if (bigFileArchivesOpen("fuzz.big", nullptr) == 1) {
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
    fileBasePathSet("");
    std::remove(path.c_str());
    rmdir(folder);
    return 0;
}
