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

static std::string folder;

static void fuzzFolderRemove()
{
    std::remove((folder + "/fuzz.big").c_str());
    rmdir(folder.c_str());
}

static std::string fuzzFolder()
{
    if (folder.empty()) {
        char pattern[] = "/tmp/ov-fuzz-bigfile-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::abort();
        }
        folder = pattern;
        std::atexit(fuzzFolderRemove);
        fileBasePathSet(folder.c_str());
    }
    return folder;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = fuzzFolder() + "/fuzz.big";
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        return 0;
    }
    if (size) {
        std::fwrite(data, 1, size, out);
    }
    std::fclose(out);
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
    return 0;
}
