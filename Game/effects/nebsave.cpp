// The nebulae's section of a saved game.  All numbers 32-bit little-endian;
// pointers are written as numbers (-1 for none).
//
//   integer   the nebula draw stamp
//   integer   the number of nebulae (0 to 8)
//   per nebula:
//     integer  its chunk count
//     per chunk, a chunk of type 0x80000700 and 88 bytes:
//        0 flags          4 draw stamp       8 tendril count (0-3)
//       12 inner limit   16 outer limit     20 home (3 f32)
//       32 velocity (3 f32)                  44 drift offset (3 f32)
//       56 tendrils (3 numbers within the nebula)
//       68 tendril ends (3 u32: 1 first, 2 second)
//       80 its object (number in the saved-game object table)
//       84 its nebula's number
//     a block (type 0x80000000) of chunk count x f32: the share of each
//       chunk that weapons harvested (0 to 1)
//     integer  its tendril count
//     per tendril, a chunk of type 0x80000800 and 252 bytes:
//        0 flags   4 draw stamp   8 first chunk   12 second chunk
//       16 direction (3 f32)      28 sphere radius   32 sphere centre (3 f32)
//       44 previous tendril       48 next tendril
//       52 fine tube level, 144 coarse tube level, 92 bytes each:
//          +0 vertex count  +4 0  +8 positions follow (non-zero)
//          +12 normals follow (non-zero)  +16 0  +20 frame (16 f32)
//          +84 segments around  +88 ring steps
//      236 drawn colour  240 base colour  244 fade (f32)  248 base alpha (u8),
//          3 bytes of padding
//     then for the fine and the coarse level: a block (type 0x80000000) of
//     vertex count x 12 bytes with the positions when they follow, one with
//     the normals when they follow.
//
// The reader takes nothing on trust: counts, numbers and tube sizes are
// checked before use, and a refused section leaves no nebula behind.
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/lebytes.h"
#include "core/mem.h"
#include "core/sgchunk.h"
#include "effects/neb.h"
#include "effects/nebdraw.h"
#include "universe/otherstatics.h"
#include "universe/sgtable.h"
#include "universe/univ.h"

namespace {

constexpr int32_t NEB_SG_CHUNK = int32_t(0x80000700u);
constexpr int32_t NEB_SG_TENDRIL = int32_t(0x80000800u);
constexpr int32_t NEB_CHUNK_BYTES = 88;
constexpr int32_t NEB_TENDRIL_BYTES = 252;
constexpr int32_t NEB_LEVEL_AT[2] = {52, 144};
// Far more than any level makes (a "Nebula" line has at most 65536
// tendrils, and a tendril keeps two chunks).
constexpr int32_t NEB_SAVE_COUNT_MAX = 1 << 18;

void putVec(uint8_t* at, const Vector3& v)
{
    sgPutF32(at, v.x);
    sgPutF32(at + 4, v.y);
    sgPutF32(at + 8, v.z);
}

Vector3 getVec(const uint8_t* at)
{
    return {lebytesF32(at), lebytesF32(at + 4), lebytesF32(at + 8)};
}

int32_t tendrilIndex(const NebulaHeader& header, const NebTendril* t)
{
    if (t == nullptr || t < header.tendrils || t >= header.tendrils + header.tendrilCount) {
        return -1;
    }
    return int32_t(t - header.tendrils);
}

void chunkWrite(const NebulaHeader& header, int32_t nebula, const NebChunk& c)
{
    uint8_t image[NEB_CHUNK_BYTES] = {};
    sgPutU32(image, c.flags);
    sgPutU32(image + 4, c.drawStamp);
    sgPutU32(image + 8, c.tendrilCount);
    sgPutF32(image + 12, c.innerLimit);
    sgPutF32(image + 16, c.outerLimit);
    putVec(image + 20, c.home);
    putVec(image + 32, c.velocity);
    putVec(image + 44, c.offset);
    for (int i = 0; i < NEB_CHUNK_TENDRILS; ++i) {
        sgPutU32(image + 56 + 4 * i, uint32_t(tendrilIndex(header, c.tendrils[i])));
        sgPutU32(image + 68 + 4 * i, c.ends[i]);
    }
    sgPutU32(image + 80, uint32_t(sgObjToIndex(c.object)));
    sgPutU32(image + 84, uint32_t(nebula));
    sgChunkWrite(NEB_SG_CHUNK, image, NEB_CHUNK_BYTES);
}

void tendrilWrite(NebulaHeader& header, const NebTendril& t)
{
    uint8_t image[NEB_TENDRIL_BYTES] = {};
    sgPutU32(image, t.flags);
    sgPutU32(image + 4, t.drawStamp);
    sgPutU32(image + 8, uint32_t(nebChunkToIndex(&header, t.first)));
    sgPutU32(image + 12, uint32_t(nebChunkToIndex(&header, t.second)));
    putVec(image + 16, t.direction);
    sgPutF32(image + 28, t.radius);
    putVec(image + 32, t.centre);
    sgPutU32(image + 44, uint32_t(tendrilIndex(header, t.previous)));
    sgPutU32(image + 48, uint32_t(tendrilIndex(header, t.next)));
    for (int level = 0; level < 2; ++level) {
        const NebTubeLevel& tube = t.levels[level];
        uint8_t* at = image + NEB_LEVEL_AT[level];
        sgPutU32(at, uint32_t(tube.vertexCount));
        sgPutU32(at + 8, tube.positions != nullptr ? 1u : 0u);
        sgPutU32(at + 12, tube.normals != nullptr ? 1u : 0u);
        for (int k = 0; k < 16; ++k) {
            sgPutF32(at + 20 + 4 * k, tube.frame[k]);
        }
        sgPutU32(at + 84, uint32_t(tube.segments));
        sgPutU32(at + 88, uint32_t(tube.steps));
    }
    sgPutU32(image + 236, t.drawnColour);
    sgPutU32(image + 240, t.baseColour);
    sgPutF32(image + 244, t.fade);
    image[248] = t.baseAlpha;
    sgChunkWrite(NEB_SG_TENDRIL, image, NEB_TENDRIL_BYTES);
    for (const NebTubeLevel& tube : t.levels) {
        for (const float* array : {tube.positions, tube.normals}) {
            if (array != nullptr) {
                sgChunkWrite(SG_BLOCK, array, tube.vertexCount * 12);
            }
        }
    }
}

// A number read from the file: -1 or 0 .. count - 1; anything else refuses.
int32_t indexRead(const uint8_t* at, uint32_t count)
{
    const int32_t index = int32_t(lebytesU32(at));
    if (index < -1 || (index >= 0 && uint32_t(index) >= count)) {
        sgReadRefuse();
        return -1;
    }
    return index;
}

bool chunksRead(NebulaHeader* header, int32_t nebula)
{
    const int32_t count = sgIntRead();
    if (sgReadFailed() || count < 0 || count > NEB_SAVE_COUNT_MAX) {
        sgReadRefuse();
        return false;
    }
    // The images stay in the file's bytes until the tendril count is known.
    std::vector<const uint8_t*> images;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* image = sgChunkRead(NEB_SG_CHUNK, NEB_CHUNK_BYTES, NEB_CHUNK_BYTES, nullptr);
        if (image == nullptr) {
            return false;
        }
        images.push_back(image);
    }
    const uint8_t* harvested = sgChunkRead(SG_BLOCK, 4 * count, 4 * count, nullptr);
    if (harvested == nullptr) {
        return false;
    }
    const int32_t tendrils = sgIntRead();
    if (sgReadFailed() || tendrils < 0 || tendrils > NEB_SAVE_COUNT_MAX) {
        sgReadRefuse();
        return false;
    }
    header->chunkCount = uint32_t(count);
    header->tendrilCount = uint32_t(tendrils);
    header->chunks = static_cast<NebChunk*>(memAlloc(sizeof(NebChunk) * size_t(count > 0 ? count : 1), 0));
    header->tendrils = static_cast<NebTendril*>(memAlloc(sizeof(NebTendril) * size_t(tendrils > 0 ? tendrils : 1), 0));
    std::memset(static_cast<void*>(header->chunks), 0, sizeof(NebChunk) * size_t(count > 0 ? count : 1));
    std::memset(static_cast<void*>(header->tendrils), 0, sizeof(NebTendril) * size_t(tendrils > 0 ? tendrils : 1));
    nebBytesAllocated += uint32_t(sizeof(NebChunk) * size_t(count) + sizeof(NebTendril) * size_t(tendrils));
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* image = images[size_t(i)];
        NebChunk& c = header->chunks[i];
        c.flags = lebytesU32(image);
        c.drawStamp = lebytesU32(image + 4);
        c.tendrilCount = lebytesU32(image + 8);
        c.innerLimit = lebytesF32(image + 12);
        c.outerLimit = lebytesF32(image + 16);
        c.home = getVec(image + 20);
        c.velocity = getVec(image + 32);
        c.offset = getVec(image + 44);
        c.header = header;
        c.harvested = lebytesF32(harvested + 4 * i);
        if (c.tendrilCount > uint32_t(NEB_CHUNK_TENDRILS) || int32_t(lebytesU32(image + 84)) != nebula ||
            !(c.harvested >= 0.0f && c.harvested <= 1.0f)) {
            sgReadRefuse();
            return false;
        }
        for (int k = 0; k < NEB_CHUNK_TENDRILS; ++k) {
            const int32_t t = indexRead(image + 56 + 4 * k, header->tendrilCount);
            c.tendrils[k] = t >= 0 ? &header->tendrils[t] : nullptr;
            c.ends[k] = lebytesU32(image + 68 + 4 * k);
            if (c.ends[k] > NEB_END_SECOND) {
                sgReadRefuse();
            }
        }
        UnivObject* object = sgIndexToPtr(int32_t(lebytesU32(image + 80)), 1u << OBJ_NebulaType);
        if (object != nullptr) {
            auto* resource = static_cast<ResourceObject*>(object);
            if (resource->kindData != nullptr) {
                // Two chunks cannot share one object.
                sgReadRefuse();
                return false;
            }
            resource->kindData = &c;
            nebChunkLinkObject(resource);
        }
    }
    return !sgReadFailed();
}

bool levelRead(NebTubeLevel* tube, const uint8_t* at, int32_t level)
{
    tube->vertexCount = int32_t(lebytesU32(at));
    for (int k = 0; k < 16; ++k) {
        tube->frame[k] = lebytesF32(at + 20 + 4 * k);
    }
    tube->segments = int32_t(lebytesU32(at + 84));
    tube->steps = int32_t(lebytesU32(at + 88));
    const bool positions = lebytesU32(at + 8) != 0;
    const bool normals = lebytesU32(at + 12) != 0;
    if (!positions && !normals) {
        return true;
    }
    const int32_t steps = level == NEB_LEVEL_FINE ? NEB_FINE_STEPS : NEB_COARSE_STEPS;
    if (tube->segments != NEB_TUBE_SIDES || tube->steps != steps ||
        tube->vertexCount != NEB_TUBE_SIDES * (steps + 1)) {
        sgReadRefuse();
        return false;
    }
    const int32_t bytes = tube->vertexCount * 12;
    const int32_t count = tube->vertexCount;
    tube->vertexCount = 0;
    nebTubeLevelAlloc(tube, count);
    for (auto [follows, array] : {std::pair{positions, &tube->positions}, std::pair{normals, &tube->normals}}) {
        if (!follows) {
            nebBytesAllocated -= uint32_t(bytes);
            memRelease(*array);
            *array = nullptr;
        } else if (!sgBlockReadInto(*array, bytes)) {
            return false;
        }
    }
    return true;
}

bool tendrilsRead(NebulaHeader* header)
{
    for (uint32_t i = 0; i < header->tendrilCount; ++i) {
        const uint8_t* image = sgChunkRead(NEB_SG_TENDRIL, NEB_TENDRIL_BYTES, NEB_TENDRIL_BYTES, nullptr);
        if (image == nullptr) {
            return false;
        }
        NebTendril& t = header->tendrils[i];
        t.flags = lebytesU32(image);
        t.drawStamp = lebytesU32(image + 4);
        t.first = nebChunkFromIndex(header, indexRead(image + 8, header->chunkCount));
        t.second = nebChunkFromIndex(header, indexRead(image + 12, header->chunkCount));
        t.direction = getVec(image + 16);
        t.radius = lebytesF32(image + 28);
        t.centre = getVec(image + 32);
        const int32_t previous = indexRead(image + 44, header->tendrilCount);
        const int32_t next = indexRead(image + 48, header->tendrilCount);
        t.previous = previous >= 0 ? &header->tendrils[previous] : nullptr;
        t.next = next >= 0 ? &header->tendrils[next] : nullptr;
        t.drawnColour = lebytesU32(image + 236);
        t.baseColour = lebytesU32(image + 240);
        t.fade = lebytesF32(image + 244);
        t.baseAlpha = image[248];
        for (int level = 0; level < 2; ++level) {
            if (!levelRead(&t.levels[level], image + NEB_LEVEL_AT[level], level)) {
                return false;
            }
        }
        if ((t.first == nullptr) != (t.second == nullptr)) {
            // A tendril joins two chunks or none.
            sgReadRefuse();
            return false;
        }
        const bool tubes = t.levels[0].positions != nullptr && t.levels[0].normals != nullptr &&
                           t.levels[1].positions != nullptr && t.levels[1].normals != nullptr;
        if (!tubes) {
            // Without its tubes a tendril makes them anew when next drawn.
            t.flags &= ~NEB_TENDRIL_BUILT;
        }
    }
    return !sgReadFailed();
}

} // namespace

void nebWriteSave()
{
    sgIntWrite(int32_t(nebDrawStamp));
    sgIntWrite(nebNebulaCount);
    for (int32_t n = 0; n < nebNebulaCount; ++n) {
        NebulaHeader& header = nebNebulae[n];
        sgIntWrite(int32_t(header.chunkCount));
        std::vector<uint8_t> harvested(size_t(header.chunkCount) * 4);
        for (uint32_t i = 0; i < header.chunkCount; ++i) {
            chunkWrite(header, n, header.chunks[i]);
            sgPutF32(harvested.data() + 4 * i, header.chunks[i].harvested);
        }
        sgChunkWrite(SG_BLOCK, harvested.data(), int32_t(harvested.size()));
        sgIntWrite(int32_t(header.tendrilCount));
        for (uint32_t i = 0; i < header.tendrilCount; ++i) {
            tendrilWrite(header, header.tendrils[i]);
        }
    }
}

bool nebReadSave()
{
    nebModuleClose();
    nebFogColorSet();
    const uint32_t stamp = uint32_t(sgIntRead());
    const int32_t count = sgIntRead();
    if (sgReadFailed() || count < 0 || count > NEB_MAX_NEBULAE) {
        sgReadRefuse();
        return false;
    }
    nebDrawStamp = stamp;
    for (int32_t n = 0; n < count; ++n) {
        NebulaHeader* header = &nebNebulae[n];
        nebNebulaCount = n + 1;
        if (!chunksRead(header, n) || !tendrilsRead(header)) {
            nebModuleClose();
            return false;
        }
    }
    return true;
}
