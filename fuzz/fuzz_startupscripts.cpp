// Reads arbitrary bytes as "gametypes.script" and as a language script: the
// game-type table must hold no more records than its count allows and every
// name must end inside its field; every language slot must hold a text that
// ends, whatever the sections, counts, names and escapes say.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/file.h"
#include "core/lang.h"
#include "core/tweak.h"
#include "core/tweakfiles.h"

// The folder the script is written to, made once per run and removed at exit.
static char fuzzFolderName[] = "/tmp/ov-fuzz-startupscripts-XXXXXX";

static const char* const fuzzScripts[] = {"gametypes.script", "English.script"};

static void fuzzFolderRemove()
{
    for (const char* script : fuzzScripts) {
        std::remove((std::string(fuzzFolderName) + "/" + script).c_str());
    }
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
    for (const char* script : fuzzScripts) {
        FILE* out = std::fopen((fuzzFolder() + "/" + script).c_str(), "wb");
        if (out == nullptr) {
            std::abort();
        }
        if (size > 0) {
            std::fwrite(data, 1, size, out);
        }
        std::fclose(out);
    }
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

    langStringsLoad(0);
    for (const char* text : langStrings) {
        if (text == nullptr || std::strlen(text) >= TWEAK_LINE_CAPACITY) {
            std::abort();
        }
    }
    langStringsFree();
    return 0;
}
