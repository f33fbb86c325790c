// Mesh extension data: layout check, loading into one heap block and the
// chunk lookups.  The block holds the MexData record, the chunk table and a
// copy of the file's bytes, in that order.
#include "universe/mex.h"

#include <cstdio>
#include <cstring>

#include "core/debug.h"
#include "core/file.h"
#include "core/mem.h"

static const char MEX_MAGIC[8] = {'m', 'a', 'n', 'n', 'n', 'g', 'o', '\0'};
static constexpr size_t MEX_TYPE_SIZE = 4;
static constexpr size_t MEX_NAME_SIZE = 8;
// Offsets of the point name inside the data of dock, salvage and nav chunks.
static constexpr size_t MEX_DOCK_NAME_OFFSET = 32;
static constexpr size_t MEX_NAV_NAME_OFFSET = 16;

static char mexLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

static bool mexNamesEqual(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        if (mexLower(*a) != mexLower(*b)) {
            return false;
        }
    }
    return *a == *b;
}

// Compares a point name with the zero-terminated name inside a chunk's data;
// a name that is not terminated inside the data never matches.
static bool mexDataNameEquals(const MexChunk* chunk, size_t offset, const char* name)
{
    if (offset >= chunk->size) {
        return false;
    }
    const char* text = reinterpret_cast<const char*>(chunk->data + offset);
    size_t room = chunk->size - offset;
    if (!std::memchr(text, '\0', room)) {
        return false;
    }
    return mexNamesEqual(text, name);
}

static uint16_t mexU16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

static uint32_t mexU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

static bool mexFail(char* why, size_t capacity, const char* text, unsigned chunk)
{
    if (capacity > 0) {
        std::snprintf(why, capacity, text, chunk);
    }
    return false;
}

static bool mexMagicMatches(const uint8_t* p, size_t size)
{
    if (size < sizeof MEX_MAGIC) {
        return false;
    }
    for (size_t i = 0; i < sizeof MEX_MAGIC; ++i) {
        if (mexLower(char(p[i])) != MEX_MAGIC[i]) {
            return false;
        }
    }
    return true;
}

bool mexCheck(const void* bytes, size_t size, char* why, size_t whyCapacity)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    if (size < MEX_HEADER_SIZE || !p) {
        return mexFail(why, whyCapacity, "file shorter than its %u-byte header", unsigned(MEX_HEADER_SIZE));
    }
    if (!mexMagicMatches(p, size)) {
        return mexFail(why, whyCapacity, "wrong magic (header of %u bytes)", unsigned(MEX_HEADER_SIZE));
    }
    unsigned count = mexU16(p + 10);
    size_t offset = MEX_HEADER_SIZE;
    for (unsigned i = 0; i < count; ++i) {
        if (size - offset < MEX_CHUNK_HEAD_SIZE) {
            return mexFail(why, whyCapacity, "chunk %u starts past the end of the file", i);
        }
        const uint8_t* head = p + offset;
        if (!std::memchr(head, '\0', MEX_TYPE_SIZE) || !std::memchr(head + MEX_TYPE_SIZE, '\0', MEX_NAME_SIZE)) {
            return mexFail(why, whyCapacity, "chunk %u has an unterminated type or name", i);
        }
        uint32_t dataSize = mexU32(head + 12);
        if (dataSize > size - offset - MEX_CHUNK_HEAD_SIZE) {
            return mexFail(why, whyCapacity, "chunk %u runs past the end of the file", i);
        }
        offset += MEX_CHUNK_HEAD_SIZE + dataSize;
    }
    if (why && whyCapacity > 0) {
        why[0] = '\0';
    }
    return true;
}

MexData* mexFromBytes(const void* bytes, size_t size, const char* fileName)
{
    char why[96];
    if (!mexCheck(bytes, size, why, sizeof why)) {
        if (bytes && !mexMagicMatches(static_cast<const uint8_t*>(bytes), size)) {
            debugFatalExit(__FILE__, __LINE__, "Invalid MEX file");
        }
        debugFatalExitf(__FILE__, __LINE__, "Invalid MEX file %s: %s", fileName, why);
    }
    const uint8_t* source = static_cast<const uint8_t*>(bytes);
    uint32_t count = mexU16(source + 10);
    size_t tableBytes = sizeof(MexChunk) * count;
    auto* block = static_cast<uint8_t*>(memAlloc(sizeof(MexData) + tableBytes + size, 0));
    auto* mex = reinterpret_cast<MexData*>(block);
    auto* chunks = reinterpret_cast<MexChunk*>(block + sizeof(MexData));
    uint8_t* copy = block + sizeof(MexData) + tableBytes;
    std::memcpy(copy, source, size);

    size_t offset = MEX_HEADER_SIZE;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* head = copy + offset;
        MexChunk& chunk = chunks[i];
        std::memcpy(chunk.type, head, MEX_TYPE_SIZE);
        std::memcpy(chunk.name, head + MEX_TYPE_SIZE, MEX_NAME_SIZE);
        chunk.size = mexU32(head + 12);
        chunk.data = head + MEX_CHUNK_HEAD_SIZE;
        offset += MEX_CHUNK_HEAD_SIZE + chunk.size;
    }
    mex->chunkCount = count;
    mex->chunks = chunks;
    return mex;
}

MexData* mexLoad(const char* fileName)
{
    void* bytes = nullptr;
    int32_t size = fileLoadAlloc(fileName, &bytes, 0);
    MexData* mex = mexFromBytes(bytes, size_t(size), fileName);
    memRelease(bytes);
    return mex;
}

void mexFree(MexData* mex)
{
    memRelease(mex);
}

const MexChunk* mexChunkFind(const MexData* mex, const char* type, const char* name)
{
    if (!mex) {
        return nullptr;
    }
    for (uint32_t i = 0; i < mex->chunkCount; ++i) {
        const MexChunk* chunk = &mex->chunks[i];
        if (mexNamesEqual(chunk->type, type) && mexNamesEqual(chunk->name, name)) {
            return chunk;
        }
    }
    return nullptr;
}

static const MexChunk* mexPointChunkFind(const MexData* mex, const char* type, const char* name,
                                         size_t nameOffset, const char* pointName)
{
    if (!mex) {
        return nullptr;
    }
    for (uint32_t i = 0; i < mex->chunkCount; ++i) {
        const MexChunk* chunk = &mex->chunks[i];
        if (mexNamesEqual(chunk->type, type) && mexNamesEqual(chunk->name, name) &&
            mexDataNameEquals(chunk, nameOffset, pointName)) {
            return chunk;
        }
    }
    return nullptr;
}

const MexChunk* mexDockChunkFind(const MexData* mex, const char* pointName)
{
    return mexPointChunkFind(mex, "Dok", "Dock", MEX_DOCK_NAME_OFFSET, pointName);
}

const MexChunk* mexSalvageChunkFind(const MexData* mex, const char* pointName)
{
    return mexPointChunkFind(mex, "Sal", "SALVAGE", MEX_DOCK_NAME_OFFSET, pointName);
}

const MexChunk* mexNavChunkFind(const MexData* mex, const char* pointName)
{
    return mexPointChunkFind(mex, "Nav", "Nav", MEX_NAV_NAME_OFFSET, pointName);
}

bool mexChunkReals(const MexChunk* chunk, size_t offset, float* out, size_t count)
{
    if (offset > chunk->size || count > (chunk->size - offset) / 4) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        uint32_t bits = mexU32(chunk->data + offset + 4 * i);
        std::memcpy(&out[i], &bits, sizeof bits);
    }
    return true;
}

bool mexChunkReal(const MexChunk* chunk, size_t offset, float* out)
{
    return mexChunkReals(chunk, offset, out, 1);
}

bool mexChunkByte(const MexChunk* chunk, size_t offset, uint8_t* out)
{
    if (offset >= chunk->size) {
        return false;
    }
    *out = chunk->data[offset];
    return true;
}
