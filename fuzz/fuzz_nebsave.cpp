// Arbitrary bytes as the nebulae's section of a saved game over a table of a
// ship and three nebula-chunk objects: a section is refused with no nebula
// left and no object linked, or loads nebulae whose every pointer stays
// inside its own arrays and whose tubes have the sizes they claim.  A loaded
// section then drifts a tick and loses its objects one by one.
#include <cstdint>
#include <cstring>

#include "core/mem.h"
#include "core/sgchunk.h"
#include "effects/neb.h"
#include "universe/sgtable.h"
#include "universe/univ.h"

namespace {

template <typename T>
T* fakeObject(uint32_t objtype)
{
    auto* object = static_cast<T*>(memAlloc(sizeof(T), 0));
    std::memset(static_cast<void*>(object), 0, sizeof(T));
    object->objtype = objtype;
    return object;
}

UnivObject* objects[4];

int setUp()
{
    objects[0] = fakeObject<Ship>(OBJ_ShipType);
    for (int i = 1; i < 4; ++i) {
        objects[i] = fakeObject<ResourceObject>(OBJ_NebulaType);
    }
    return 1;
}

template <typename T>
bool inside(const T* p, const T* base, uint32_t count)
{
    return p == nullptr || (p >= base && p < base + count);
}

void check()
{
    for (int32_t n = 0; n < nebNebulaCount; ++n) {
        const NebulaHeader& h = nebNebulae[n];
        for (uint32_t i = 0; i < h.chunkCount; ++i) {
            const NebChunk& c = h.chunks[i];
            if (c.tendrilCount > 3 || c.header != &h) {
                __builtin_trap();
            }
            for (const NebTendril* t : c.tendrils) {
                if (!inside(t, h.tendrils, h.tendrilCount)) {
                    __builtin_trap();
                }
            }
            if (c.object != nullptr && c.object->kindData != &c) {
                __builtin_trap();
            }
        }
        for (uint32_t i = 0; i < h.tendrilCount; ++i) {
            const NebTendril& t = h.tendrils[i];
            if (!inside(t.first, h.chunks, h.chunkCount) || !inside(t.second, h.chunks, h.chunkCount) ||
                !inside(t.previous, h.tendrils, h.tendrilCount) || !inside(t.next, h.tendrils, h.tendrilCount)) {
                __builtin_trap();
            }
            for (const NebTubeLevel& l : t.levels) {
                if ((l.positions != nullptr || l.normals != nullptr) && l.vertexCount != l.segments * (l.steps + 1)) {
                    __builtin_trap();
                }
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int ready = setUp();
    (void)ready;
    sgObjTableBegin();
    for (UnivObject* object : objects) {
        sgObjTableAdd(object);
    }
    if (sgReadBegin(data, size) == 0) {
        if (nebReadSave()) {
            check();
            nebFrameUpdate();
            for (int i = 1; i < 4; ++i) {
                nebChunkRemoved(objects[i]);
            }
        } else {
            if (nebNebulaCount != 0) {
                __builtin_trap();
            }
            for (int i = 1; i < 4; ++i) {
                if (static_cast<ResourceObject*>(objects[i])->kindData != nullptr) {
                    __builtin_trap();
                }
            }
        }
    }
    sgReadEnd();
    nebModuleClose();
    for (int i = 1; i < 4; ++i) {
        static_cast<ResourceObject*>(objects[i])->kindData = nullptr;
    }
    sgTablesFree();
    return 0;
}
