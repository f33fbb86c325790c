/*
 * Builds a nebula by hand as the only one in the module: n chunks in a row along x, each joined to
 * the next by a tendril. Chunks and tendrils point at each other, and the tendrils also form a
 * linked list.
 */
#include "tests/support/neb_chain.h"

#include <cstring>
#include <initializer_list>

#include "core/mem.h"
#include "effects/neb.h"

// n must be at least 2, as the chain needs a tendril to carry its start and end flags.
NebulaHeader* nebTestChain(int32_t n, float spacing, float first)
{
    nebModuleClose();
    NebulaHeader* h = &nebNebulae[0];
    nebNebulaCount = 1;
    h->chunkCount = uint32_t(n);
    h->tendrilCount = uint32_t(n - 1);
    h->chunks = static_cast<NebChunk*>(memAlloc(sizeof(NebChunk) * size_t(n), 0));
    h->tendrils = static_cast<NebTendril*>(memAlloc(sizeof(NebTendril) * size_t(n - 1), 0));
    // The zeroing matters: tendrilCount is incremented and flags are or-ed below, both from 0.
    std::memset(static_cast<void*>(h->chunks), 0, sizeof(NebChunk) * size_t(n));
    std::memset(static_cast<void*>(h->tendrils), 0, sizeof(NebTendril) * size_t(n - 1));
    for (int32_t i = 0; i < n; ++i) {
        NebChunk& c = h->chunks[i];
        c.home = {first + spacing * float(i), 0.0f, 0.0f};
        c.innerLimit = 160.0f;
        c.outerLimit = 245.0f;
        c.header = h;
    }
    for (int32_t i = 0; i + 1 < n; ++i) {
        NebTendril& t = h->tendrils[i];
        t.first = &h->chunks[i];
        t.second = &h->chunks[i + 1];
        t.direction = {1.0f, 0.0f, 0.0f};
        t.baseColour = 0xA3B34D1Au;
        t.baseAlpha = 163;
        t.fade = 1.0f;
        t.previous = i > 0 ? &h->tendrils[i - 1] : nullptr;
        t.next = i + 2 < n ? &h->tendrils[i + 1] : nullptr;
        // Fills ends and tendrils at the same index. With n = 3 the chunks end up with 1, 2 and 1
        // tendrils.
        for (NebChunk* c : {t.first, t.second}) {
            c->ends[c->tendrilCount] = c == t.first ? NEB_END_FIRST : NEB_END_SECOND;
            c->tendrils[c->tendrilCount++] = &t;
        }
    }
    h->tendrils[0].flags |= NEB_TENDRIL_CHAIN_START;
    // With n = 2 this is the same tendril as above, and it carries both flags.
    h->tendrils[n - 2].flags |= NEB_TENDRIL_CHAIN_END;
    return h;
}
