// Arbitrary bytes as "BattleChatter.script", a member of an archive in
// memory: whatever the keys, event names and numbers say, the table keeps
// its 88 events with their names and speech words, and nothing outside it is
// written.
#include <cstdint>
#include <cstring>

#include "audio/chatter.h"
#include "core/tweak.h"
#include "memory_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ChatterEvent before[CHATTER_EVENTS];
    chatterDefaultsSet();
    std::memcpy(before, chatterEvents, sizeof before);
    fuzzArchiveOpen({{"BattleChatter.script", data, size}});
    chatterScriptLoad();
    for (int32_t i = 0; i < CHATTER_EVENTS; ++i) {
        if (chatterEvents[i].name != before[i].name || chatterEvents[i].speechEvent != before[i].speechEvent ||
            chatterEvents[i].lastTime != 0.0f) {
            __builtin_trap();
        }
    }
    chatterRateFromSlider(50);
    return 0;
}
