// Reads arbitrary bytes as "gametypes.script": the game-type table must hold
// no more records than its count allows, and every name must end inside its
// field, whatever the sections, counts and names say.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/file.h"
#include "core/tweakfiles.h"

// The folder the script is written to, made once per run and removed at exit.
static char fuzzFolderName[] = "/tmp/ov-fuzz-gametypes-XXXXXX";

static void fuzzFolderRemove()
{
    std::remove((std::string(fuzzFolderName) + "/gametypes.script").c_str());
    rmdir(fuzzFolderName);
}

static const std::string& fuzzFolder()
{
    static const std::string folder = [] {
        if (mkdtemp(fuzzFolderName) == nullptr || !fileBasePathSet(fuzzFolderName)) {
            std::abort();
        }
        std::atexit(fuzzFolderRemove);
        return std::string(fuzzFolderName);
    }();
    return folder;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzFolder() + "/gametypes.script";
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        std::abort();
    }
    if (size > 0) {
        std::fwrite(data, 1, size, out);
    }
    std::fclose(out);
    tweakGameTypesLoad();
    if (tweakGameTypes != nullptr) {
        if (tweakGameTypes->count < 0 || tweakGameTypes->count > TWEAK_GAME_TYPES_MAX) {
            std::abort();
        }
        for (int32_t i = 0; i < tweakGameTypes->count; ++i) {
            const GameType& type = tweakGameTypes->types()[i];
            if (std::memchr(type.name, '\0', sizeof type.name) == nullptr && type.name[0] != char(0xFF)) {
                std::abort();
            }
        }
    }
    tweakGameTypesFree();
    return 0;
}
