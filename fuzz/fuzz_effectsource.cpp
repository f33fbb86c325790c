// Compiles arbitrary bytes as effect source (compile errors are non-fatal,
// as in the reload of changed effects) and walks what it compiled: every
// instruction known, every segment ending on an instruction boundary within
// its limit, every jump inside its segment, no label left unresolved.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "effects/etgcode.h"
#include "effects/etgcompile.h"
#include "effects/etgdef.h"
#include "effects/etgrun.h"

namespace {

uint32_t word(const uint8_t* code, int32_t offset)
{
    uint32_t w;
    std::memcpy(&w, code + offset, 4);
    return w;
}

void check(const EtgEffectDef& definition)
{
    const int32_t limits[ETG_SEGMENTS] = {ETG_STARTUP_BYTES, ETG_EACH_FRAME_BYTES, ETG_TIME_INDEX_BYTES};
    for (int32_t s = 0; s < ETG_SEGMENTS; ++s) {
        const EtgCodeSegment& segment = definition.segments[s];
        if (segment.size > limits[s]) {
            std::abort();
        }
        int32_t at = 0;
        while (at < segment.size) {
            const uint32_t opcode = word(segment.code, at);
            if (opcode >= ETG_OP_COUNT || etgOpcodeTable[opcode].handler == nullptr) {
                std::abort();
            }
            int32_t size = etgOpcodeTable[opcode].size;
            if (opcode == ETG_OP_CALLFN) {
                size = 20 + 8 * static_cast<int32_t>(word(segment.code, at + 8));
            }
            if (opcode == ETG_OP_GOTO || opcode == ETG_OP_CALL) {
                const uint32_t target = word(segment.code, at + 4);
                if (target >= ETG_SEGMENTS ||
                    word(segment.code, at + 8) > static_cast<uint32_t>(definition.segments[target].size)) {
                    std::abort();
                }
            }
            at += size;
        }
        if (at != segment.size) {
            std::abort();
        }
    }
    if (definition.constantSize > ETG_CONSTANT_BYTES || definition.alternateCount > ETG_ALTERNATES_MAX) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    etgCompileReloadModeSet(true);
    // A copy of its own, so a read past the text is caught.
    std::vector<char> text(data, data + size);
    char name[] = "fuzz.ebg";
    EtgEffectDef definition{};
    definition.name = name;
    definition.particleBlockCount = -1;
    if (etgCompileSource(&definition, text.data(), text.size(), name)) {
        check(definition);
    } else if (definition.particleBlockCount != -1 || definition.segments[ETG_SEGMENT_EACH_FRAME].code != nullptr) {
        std::abort();
    }
    definition.name = nullptr;
    etgDefinitionFree(&definition, false);
    etgRegistryFree();
    return 0;
}
