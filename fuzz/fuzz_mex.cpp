// Feeds arbitrary bytes to the mesh extension reader: images that pass the
// layout check are loaded and searched; nothing may read outside them.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "universe/mex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char why[96];
    if (!mexCheck(data, size, why, sizeof why)) {
        return 0;
    }
    MexData* mex = mexFromBytes(data, size, "fuzz.mex");
    static const char* const names[][2] = {
        {"Gun", "Gun0"}, {"Gun", "Rep0"}, {"Gun", "Beam0"}, {"Col", "Col0"}, {"Rct", "Rct0"}, {"Eng", "Eng1"},
    };
    float values[8];
    uint8_t byte = 0;
    for (const auto& name : names) {
        if (const MexChunk* chunk = mexChunkFind(mex, name[0], name[1])) {
            mexChunkReals(chunk, 0, values, 8);
            mexChunkReal(chunk, 16, values);
        }
    }
    for (const MexChunk* chunk : {mexDockChunkFind(mex, "Dock0"), mexSalvageChunkFind(mex, "Sal0"),
                                  mexNavChunkFind(mex, "Nav0")}) {
        if (chunk) {
            mexChunkReals(chunk, 0, values, 8);
            mexChunkByte(chunk, 13, &byte);
        }
    }
    mexFree(mex);
    return 0;
}
