// Mesh extension data: layout check, loading into one heap block and the
// chunk lookups.  The block holds the MexData record, the chunk table and a
// copy of the file's bytes, in that order.
#include "universe/mex.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/debug.h"
#include "core/file.h"
#include "core/mem.h"
#include "universe/shipstatics.h"

// Eight bytes, terminator included, so a file whose magic runs on into further letters does not
// match. It is kept in lower case because mexMagicMatches folds only the file's side.
static const char MEX_MAGIC[8] = {'m', 'a', 'n', 'n', 'n', 'g', 'o', '\0'};
static constexpr size_t MEX_TYPE_SIZE = 4;
static constexpr size_t MEX_NAME_SIZE = 8;
// Offsets of the point name inside the data of dock, salvage and nav chunks.
static constexpr size_t MEX_DOCK_NAME_OFFSET = 32;
// A nav chunk holds its position in bytes 0 to 11 and its colour in bytes 12 to 14. Dock and
// salvage chunks hold eight floats first, so their name starts at 32.
static constexpr size_t MEX_NAV_NAME_OFFSET = 16;

static char mexLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Case-insensitive for ASCII letters only. The loop stops at the first terminator in either
// string, and the last comparison is true only when both ended together, so "Gun1" does not equal
// "Gun10".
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
    // Must come before the subtraction below, which is unsigned and would wrap to a huge room for
    // a chunk shorter than the offset.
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

// Reads bytes one at a time, least significant first, so neither the host's byte order nor the
// pointer's alignment matters: bytes 03 01 give 3 + 256 = 259.
static uint16_t mexU16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

static uint32_t mexU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Always returns false, so a failed check can report and return in one statement. The reason is
// optional: a null or zero-sized buffer is skipped, and a long message is cut to fit with its
// terminator.
__attribute__((format(printf, 3, 4))) static bool mexFail(char* why, size_t capacity, const char* format, ...)
{
    if (why && capacity > 0) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(why, capacity, format, args);
        va_end(args);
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

// Walks the whole chunk chain without changing anything. Loading relies on it: mexFromBytes
// repeats the same walk with no bounds tests of its own. Bytes left over after the last counted
// chunk are accepted.
bool mexCheck(const void* bytes, size_t size, char* why, size_t whyCapacity)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    if (size < MEX_HEADER_SIZE || !p) {
        return mexFail(why, whyCapacity, "file shorter than its %u-byte header", unsigned(MEX_HEADER_SIZE));
    }
    if (!mexMagicMatches(p, size)) {
        return mexFail(why, whyCapacity, "the file does not start with the magic \"mannngo\"");
    }
    unsigned count = mexU16(p + 10);
    size_t offset = MEX_HEADER_SIZE;
    for (unsigned i = 0; i < count; ++i) {
        // offset never exceeds size here, because each step below is tested before it is taken, so
        // the unsigned subtraction cannot wrap.
        if (size - offset < MEX_CHUNK_HEAD_SIZE) {
            return mexFail(why, whyCapacity, "chunk %u starts past the end of the file", i);
        }
        const uint8_t* head = p + offset;
        // Type and name are later compared as C strings, so each must end inside its own field of
        // 4 or 8 bytes.
        if (!std::memchr(head, '\0', MEX_TYPE_SIZE) || !std::memchr(head + MEX_TYPE_SIZE, '\0', MEX_NAME_SIZE)) {
            return mexFail(why, whyCapacity, "chunk %u has an unterminated type or name", i);
        }
        uint32_t dataSize = mexU32(head + 12);
        // Written as a subtraction on the size side, since adding a hostile or damaged dataSize to
        // offset could overflow where size_t is 32 bits. A chunk with no data passes.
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

// Builds the record, the table and the byte copy in a single allocation, so one release frees them
// all. The caller keeps ownership of the bytes passed in. Data that fails the check ends the
// program.
MexData* mexFromBytes(const void* bytes, size_t size, const char* fileName)
{
    char why[96];
    if (!mexCheck(bytes, size, why, sizeof why)) {
        // A wrong magic gets the short message; null bytes or a damaged layout get the file name
        // and the reason.
        if (bytes && !mexMagicMatches(static_cast<const uint8_t*>(bytes), size)) {
            debugFatalExit(__FILE__, __LINE__, "Invalid MEX file");
        }
        debugFatalExitf(__FILE__, __LINE__, "Invalid MEX file %s: %s", fileName, why);
    }
    const uint8_t* source = static_cast<const uint8_t*>(bytes);
    uint32_t count = mexU16(source + 10);
    // The count was read from 16 bits, so the table has at most 65535 entries.
    size_t tableBytes = sizeof(MexChunk) * count;
    auto* block = static_cast<uint8_t*>(memAlloc(sizeof(MexData) + tableBytes + size, 0));
    auto* mex = reinterpret_cast<MexData*>(block);
    auto* chunks = reinterpret_cast<MexChunk*>(block + sizeof(MexData));
    uint8_t* copy = block + sizeof(MexData) + tableBytes;
    std::memcpy(copy, source, size);

    size_t offset = MEX_HEADER_SIZE;
    for (uint32_t i = 0; i < count; ++i) {
        // Points into the copy, not into source: chunk.data must stay valid after the caller has
        // released its bytes, as mexLoad does.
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

// The first match in file order wins. The result points into the block of mex and dies with it in
// mexFree. A null mex gives null.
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

// Used where several chunks may share a type and name, so the point name stored in the chunk's
// data tells them apart. Chunks too short to hold a name are passed over.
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

// Reads all the floats or none: on failure out is untouched. The chunk must not be null.
bool mexChunkReals(const MexChunk* chunk, size_t offset, float* out, size_t count)
{
    // Dividing the remaining bytes avoids the overflow that count * 4 could cause. At offset 4, a
    // chunk of 20 bytes leaves 16 and so allows 4 floats; one of 19 leaves 15 and allows only 3.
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

// Degrees to radians as the data files' angles are turned.
static constexpr float MEX_DEG_TO_RAD = 0.017453292f;

static Vector3 mexVector(const float* values)
{
    return Vector3{values[0], values[1], values[2]};
}

void mexCopyDirection(Vector3* destination, const Vector3* source)
{
    // A zero vector has no direction to normalise, so it becomes the +x axis and the result always
    // has a direction.
    if (source->x != 0.0f || source->y != 0.0f || source->z != 0.0f) {
        *destination = *source;
        vecUnitize(destination);
    } else {
        *destination = Vector3{1.0f, 0.0f, 0.0f};
    }
}

// A point chunk: position, direction, first and second angle.
struct MexPoint {
    Vector3 position;
    Vector3 direction;
    float firstAngle;
    float secondAngle;
};

// Needs 32 bytes of data. A null chunk returns false, so a lookup's result can be passed in
// directly, and point is left unwritten on failure.
static bool mexPointRead(const MexChunk* chunk, MexPoint* point)
{
    float values[8];
    if (!chunk || !mexChunkReals(chunk, 0, values, 8)) {
        return false;
    }
    point->position = mexVector(values);
    Vector3 direction = mexVector(values + 3);
    mexCopyDirection(&point->direction, &direction);
    point->firstAngle = values[6];
    point->secondAngle = values[7];
    return true;
}

// The cone's half-angle is the sum of both angles, kept as a cosine: 20 and 10 degrees give cos
// 30, about 0.866. A wider cone therefore has a smaller value.
static float mexConeCosine(const MexPoint& point)
{
    return mathCos((point.firstAngle + point.secondAngle) * MEX_DEG_TO_RAD);
}

// Guns are matched by index, gun 0 with chunk "Gun0" and so on. A gun without a usable chunk is
// reported and keeps its old values, and the rest are still filled.
void mexGunsFill(GunStaticsSet* guns, const MexData* mex)
{
    if (!mex) {
        debugPrint("\nWarning: Gun info not retrieved.  Mesh extensions not loaded");
        return;
    }
    for (int32_t i = 0; i < guns->numGuns; ++i) {
        GunStatics* gun = &guns->gunStatics[i];
        char name[16];
        std::snprintf(name, sizeof name, "Gun%d", int(i));
        MexPoint point;
        if (!mexPointRead(mexChunkFind(mex, "Gun", name), &point)) {
            debugPrintf("\nWarning: Could not find gun in mex at %p", static_cast<const void*>(mex));
            continue;
        }
        gun->position = point.position;
        gun->direction = point.direction;
        // Angles that are already set win over the file's; only when both are zero are they taken
        // from the chunk. The stored values are cosines: with angles 30 and 10, MinAngle becomes
        // cos 10, about 0.985, and MaxAngle cos 40, about 0.766.
        if (gun->MinAngle == 0.0f && gun->MaxAngle == 0.0f) {
            gun->MinAngle = mathCos(point.secondAngle * MEX_DEG_TO_RAD);
            gun->MaxAngle = mexConeCosine(point);
        }
    }
}

// The table's names must be set beforehand, as they are the lookup keys.
void mexDockPointsFill(DockStaticTable* table, const MexData* mex)
{
    if (!mex) {
        debugPrint("\nWarning: Dock info not retrieved.  Mesh extensions not loaded");
        return;
    }
    for (int32_t i = 0; i < table->numDockPoints; ++i) {
        DockStaticPoint* dock = &table->dockstaticpoints[i];
        // Set before the lookup, so a point missing from the file still has its index.
        dock->dockindex = i;
        MexPoint point;
        if (!mexPointRead(mexDockChunkFind(mex, dock->name), &point)) {
            debugPrintf("\nWarning: Could not find dock point in mex at %p", static_cast<const void*>(mex));
            continue;
        }
        dock->position = point.position;
        dock->conenormal = point.direction;
        // Holds a cosine despite the field's name, so it compares with dot products of unit
        // vectors rather than with degrees.
        dock->coneangle = mexConeCosine(point);
    }
}

// Works as the dock fill does, with the same data layout but "Sal" chunks; number is likewise set
// even when the lookup fails.
void mexSalvagePointsFill(SalvageStaticTable* table, const MexData* mex)
{
    if (!mex) {
        debugPrint("\nWarning: Salvage info not retrieved.  Mesh extensions not loaded");
        return;
    }
    for (int32_t i = 0; i < table->numSalvagePoints; ++i) {
        SalvageStaticPoint* salvage = &table->salvageStaticPoints[i];
        salvage->number = i;
        MexPoint point;
        if (!mexPointRead(mexSalvageChunkFind(mex, salvage->name), &point)) {
            debugPrintf("\nWarning: Could not find salvage point in mex at %p", static_cast<const void*>(mex));
            continue;
        }
        salvage->position = point.position;
        salvage->conenormal = point.direction;
        salvage->coneangle = mexConeCosine(point);
    }
}

void mexNavLightsFill(NavLightStaticTable* table, const MexData* mex)
{
    if (!mex) {
        debugPrint("\nWarning: NAV Light info not retrieved.  Mesh extensions not loaded");
        return;
    }
    for (int32_t i = 0; i < table->numNAVLights; ++i) {
        NavLightStatic* light = &table->navlightstatics[i];
        const MexChunk* chunk = mexNavChunkFind(mex, light->name);
        float position[3];
        uint8_t red, blue, green;
        // The file stores the colour as red, blue, green, in that order. Any short read skips the
        // light, so position and colour change together or not at all.
        if (!chunk || !mexChunkReals(chunk, 0, position, 3) || !mexChunkByte(chunk, 12, &red) ||
            !mexChunkByte(chunk, 13, &blue) || !mexChunkByte(chunk, 14, &green)) {
            debugPrintf("\nWarning: Could not find NAVLight point in mex at %p", static_cast<const void*>(mex));
            continue;
        }
        light->position = mexVector(position);
        // Packs red in the lowest byte, then green, then blue, with the top byte full. Red 0x10,
        // green 0x30 and blue 0x20 give 0xFF203010.
        light->color = uint32_t(red) | (uint32_t(green) << 8) | (uint32_t(blue) << 16) | 0xFF000000u;
    }
}

// Returns a new record that the caller owns, or null when the mex, the chunk or its 24 bytes are
// missing. Only a missing mex is reported. Allocation comes after the read, so a failure leaks
// nothing.
static NozzleStatic* mexNozzleGet(const MexData* mex, const char* name)
{
    if (!mex) {
        debugPrint("\nWarning: ResNozzle info not retrieved.  Mesh extensions not loaded");
        return nullptr;
    }
    float values[6];
    const MexChunk* chunk = mexChunkFind(mex, "Gun", name);
    if (!chunk || !mexChunkReals(chunk, 0, values, 6)) {
        return nullptr;
    }
    auto* nozzle = static_cast<NozzleStatic*>(memAlloc(sizeof(NozzleStatic), 0));
    nozzle->position = mexVector(values);
    Vector3 direction = mexVector(values + 3);
    mexCopyDirection(&nozzle->direction, &direction);
    return nozzle;
}

// Uses the same chunk that mexGunsFill gives to gun 0.
NozzleStatic* mexResNozzleGet(const MexData* mex)
{
    return mexNozzleGet(mex, "Gun0");
}

// The beam nozzle is also stored under type "Gun"; only the name differs.
NozzleStatic* mexBeamNozzleGet(const MexData* mex)
{
    return mexNozzleGet(mex, "Beam0");
}

// Needs only the 12 bytes of position, so no direction is read. The caller owns the result.
RepairNozzleStatic* mexRepairNozzleGet(const MexData* mex)
{
    if (!mex) {
        debugPrint("\nWarning: RepairNozzle info not retrieved.  Mesh extensions not loaded");
        return nullptr;
    }
    float values[3];
    const MexChunk* chunk = mexChunkFind(mex, "Gun", "Rep0");
    if (!chunk || !mexChunkReals(chunk, 0, values, 3)) {
        return nullptr;
    }
    auto* nozzle = static_cast<RepairNozzleStatic*>(memAlloc(sizeof(RepairNozzleStatic), 0));
    nozzle->position = mexVector(values);
    return nozzle;
}

void mexEngineNozzleGet(Vector3* destination, const MexData* mex, int engine)
{
    // The mask keeps the number to one digit from 0 to 3, so engine 5 reads "Eng1". The
    // destination is unchanged when the chunk is missing or short.
    char name[8] = {'E', 'n', 'g', char('0' + (engine & 3)), '\0'};
    float values[3];
    const MexChunk* chunk = mexChunkFind(mex, "Eng", name);
    if (chunk && mexChunkReals(chunk, 0, values, 3)) {
        *destination = mexVector(values);
    }
}

// Grows one box axis about its centre by the scale.
static void mexBoxAxisScale(float* corner, float* extent, float scale)
{
    // The corner moves first because it needs the old extent. Corner -2, extent 4 and scale 1.5
    // give corner -3 and extent 6, with the centre still at 0.
    if (scale != 1.0f) {
        *corner += -(*extent * scale - *extent) * 0.5f;
        *extent *= scale;
    }
}

// The sphere must be settled before the box, which reads its radius and, without a box chunk, its
// centre too. A null mex leaves coll untouched.
void mexCollisionFill(StaticsCollision* coll, const MexData* mex, float scaleForward, float scaleUp,
                      float scaleRight, float offsetX, float offsetY, float offsetZ)
{
    if (!mex) {
        return;
    }
    // A scale of zero stands for "not given" and means 1; otherwise the box would collapse on that
    // axis.
    if (scaleForward == 0.0f) {
        scaleForward = 1.0f;
    }
    if (scaleUp == 0.0f) {
        scaleUp = 1.0f;
    }
    if (scaleRight == 0.0f) {
        scaleRight = 1.0f;
    }
    float sphere[4];
    const MexChunk* col = mexChunkFind(mex, "Col", "Col0");
    // The floats start at byte 4 of the data in both collision chunks. Without this chunk, the
    // sphere already in coll stays and the offsets are not applied to it.
    if (col && mexChunkReals(col, 4, sphere, 4)) {
        univStaticsRadiiSet(coll, sphere[3]);
        coll->sphereCentre = Vector3{sphere[0] + offsetX, sphere[1] + offsetY, sphere[2] + offsetZ};
    }
    float box[6];
    const MexChunk* rct = mexChunkFind(mex, "Rct", "Rct0");
    if (rct && mexChunkReals(rct, 4, box, 6)) {
        coll->boxCorner = Vector3{offsetX + box[0], offsetY + box[1], offsetZ + box[2]};
        coll->boxExtent = mexVector(box + 3);
        // The up scale applies to x, right to y and forward to z. The offset is already in the
        // corner, so each axis grows about the shifted centre and the offset itself is not scaled.
        mexBoxAxisScale(&coll->boxCorner.x, &coll->boxExtent.x, scaleUp);
        mexBoxAxisScale(&coll->boxCorner.y, &coll->boxExtent.y, scaleRight);
        mexBoxAxisScale(&coll->boxCorner.z, &coll->boxExtent.z, scaleForward);
        Vector3 half{coll->boxExtent.x * 0.5f, coll->boxExtent.y * 0.5f, coll->boxExtent.z * 0.5f};
        // Half the box's diagonal plus a tenth. Extents 6, 4 and 12 give half sizes 3, 2 and 6,
        // length 7, so a reach of 7.7; a sphere with a smaller radius is enlarged to that, a
        // larger one is kept.
        float reach = 1.1f * vecLength(&half);
        if (coll->sphereRadius < reach) {
            univStaticsRadiiSet(coll, reach);
        }
    } else {
        // Without a box chunk the box is derived from the sphere. With radius 10, centre 0 and
        // scales of 1 it runs from -5 to 5 on each axis.
        float r = coll->sphereRadius;
        coll->boxCorner = Vector3{coll->sphereCentre.x - r * 0.5f, coll->sphereCentre.y - r * 0.5f,
                                  coll->sphereCentre.z - r * 0.5f};
        coll->boxExtent = Vector3{scaleUp * r, scaleRight * r, scaleForward * r};
    }
    // Computed last, from the final extents, whichever branch set them.
    coll->boxDiagonal = vecLength(&coll->boxExtent);
}
