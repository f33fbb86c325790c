// Arbitrary bytes as the device statistics file "devstats.dat": every row
// kept has a nonzero first number, and there are never more rows than lines
// (a line longer than the reader's buffer reads as several).
// The file is read from disk as the program reads it (the reader opens disk
// files only), in a folder of the target's own.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/file.h"
#include "core/mainrender.h"
#include "render/rdev.h"

static const std::string& fuzzFolder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/fuzz-devstats-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr) {
            __builtin_trap();
        }
        return std::string(made) + "/";
    }();
    return folder;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = fuzzFolder();
    FILE* out = std::fopen((folder + DEVSTATS_FILE_NAME).c_str(), "wb");
    if (out == nullptr || (size != 0 && std::fwrite(data, 1, size, out) != size) || std::fclose(out) != 0) {
        __builtin_trap();
    }
    if (!fileBasePathSet(folder.c_str())) {
        __builtin_trap();
    }
    mainDevStatsInit();
    size_t lines = 1 + size / 511;
    for (size_t i = 0; i < size; ++i) {
        lines += data[i] == '\n' || data[i] == '\r';
    }
    if (devTableCount < 0 || size_t(devTableCount) > lines || (devTableCount > 0) != (devTable != nullptr)) {
        __builtin_trap();
    }
    for (int32_t i = 0; i < devTableCount; ++i) {
        if (devTable[i].primaryKey == 0) {
            __builtin_trap();
        }
    }
    mainDevStatsFree();
    return 0;
}
