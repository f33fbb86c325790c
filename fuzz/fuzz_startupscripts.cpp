// Reads arbitrary bytes as "gametypes.script" and as a language script, both
// members of an archive in memory: the game-type table must hold no more
// records than its count allows and every name must end inside its field;
// every language slot must hold a text that ends, whatever the sections,
// counts, names and escapes say.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/bigfile.h"
#include "core/lang.h"
#include "core/tweak.h"
#include "core/tweakfiles.h"
#include "memory_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzArchiveOpen({{"gametypes.script", data, size}, {"English.script", data, size}});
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
    bigFileArchivesClose();
    return 0;
}
