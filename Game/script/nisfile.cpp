// Cinematics files: checking and reading the ".nis" image, resolving its
// names into game types, the prop types, poses and object references.
//
// File layout (little-endian; integers 32-bit, reals IEEE f32): a main block
// of mainLength bytes (the 132-byte header, then object records, camera
// records and key arrays addressed by offsets from the file's start), then a
// string block of stringsLength bytes addressed from its own start.
//
// Header: 16 flags, 20 mainLength, 24 stringsLength, 28 length, 32 loopTime,
// 36 objectCount, 40 objectsOffset, 44 cameraCount, 48 camerasOffset; the
// rest is written as 0 and not read.  Object record (56 bytes): 4 name, 8
// parent (0 none), 12 category, 16 keyCount, 24 times, 28 tension/
// continuity/bias triples, 32..52 x, y, z, rx, ry, rz.  Camera record (44
// bytes): 4 keyCount, 12 times, 16 triples, 20..40 the six channels.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <strings.h>
#include <vector>

#include "core/debug.h"
#include "core/file.h"
#include "core/lang.h"
#include "core/lebytes.h"
#include "core/mem.h"
#include "effects/etgcompile.h"
#include "effects/etgrun.h"
#include "script/nislocal.h"
#include "script/nisorient.h"
#include "universe/otherstatics.h"
#include "universe/type.h"

namespace {

constexpr float DEGREES_TO_RADIANS = 0.0174532924f;

// Bounds-checked access to the raw image while it is parsed. The two lengths stay 0 and strings
// stays null until nisParse has checked the block sizes, so arrayFits and name must not be used
// before that.
struct Reader {
    const uint8_t* bytes;
    uint32_t mainLength;
    uint32_t stringsLength;
    const uint8_t* strings;
    char* why;
    size_t whyCapacity;

    // Returns false in every case, so a caller can record the reason and clear its flag in one
    // statement, as in ok = r.fail(...). A negative detail leaves out the record number, and a
    // null or zero-sized why buffer drops the text.
    bool fail(const char* text, long detail = -1) const
    {
        if (why != nullptr && whyCapacity > 0) {
            if (detail >= 0) {
                std::snprintf(why, whyCapacity, "%s (record %ld)", text, detail);
            } else {
                std::snprintf(why, whyCapacity, "%s", text);
            }
        }
        return false;
    }

    // An array of count elements of elementBytes at a file offset, inside
    // the main block.
    bool arrayFits(uint32_t offset, int32_t count, uint32_t elementBytes) const
    {
        // The sum is done in 64 bits so that a large offset or count cannot wrap past the test.
        // Two 56-byte records at offset 132 need a mainLength of at least 244. A negative count
        // would turn into a huge unsigned number, so callers test the sign first.
        return offset % 4 == 0 && uint64_t(offset) + uint64_t(count) * elementBytes <= mainLength;
    }

    // A name at a string-block offset: terminated inside the block and short
    // enough; the instance suffix "(n)" is cut off.
    bool name(uint32_t offset, char* out, int32_t* instance) const
    {
        // An offset equal to stringsLength is refused too, which leaves memchr at least one byte
        // to search.
        if (offset >= stringsLength) {
            return false;
        }
        const auto* start = reinterpret_cast<const char*>(strings + offset);
        const void* end = std::memchr(start, '\0', stringsLength - offset);
        // The length excludes the terminator, so the longest accepted name is NIS_NAME_CAPACITY -
        // 1 characters and the strcpy below still has room for its final zero. The limit applies
        // before the suffix is cut.
        if (end == nullptr || size_t(static_cast<const char*>(end) - start) >= NIS_NAME_CAPACITY) {
            return false;
        }
        std::strcpy(out, start);
        *instance = 0;
        // "Scout(3)" gives the name "Scout" and instance 3. A name without a bracket, or with no
        // number after it, gets instance 0.
        if (char* open = std::strchr(out, '('); open != nullptr) {
            if (std::sscanf(open + 1, "%d", instance) != 1) {
                *instance = 0;
            }
            *open = '\0';
        }
        return true;
    }
};

bool finite(const float* values, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            return false;
        }
    }
    return true;
}

// Copies one record's arrays (times, triples, six channels) into keys and
// checks them; offsets holds the file offsets in that order.
bool keysCopy(const Reader& r, const uint32_t offsets[8], int32_t count, float* keys)
{
    // All eight ranges are checked before anything is read. Index 1 is the triples, with 12 bytes
    // per key where the other arrays have 4.
    for (int i = 0; i < 8; ++i) {
        if (!r.arrayFits(offsets[i], count, i == 1 ? 12 : 4)) {
            return false;
        }
    }
    // The copy is packed without gaps: count times, 3 * count triple values, then six channels of
    // count each, 10 * count floats in all. keysAttach relies on this same layout.
    float* out = keys;
    for (int i = 0; i < 8; ++i) {
        const int32_t n = i == 1 ? 3 * count : count;
        for (int32_t k = 0; k < n; ++k) {
            out[k] = lebytesF32(r.bytes + offsets[i] + 4 * size_t(k));
        }
        out += n;
    }
    // This must come before the order test, because a comparison with NaN is false and would let a
    // NaN time through.
    if (!finite(keys, 10 * count)) {
        return false;
    }
    // Times may repeat but never go back: 0, 1, 1, 2 passes and 0, 2, 1 does not.
    for (int32_t k = 1; k < count; ++k) {
        if (keys[k] < keys[k - 1]) {
            return false;
        }
    }
    // Times, triples and x, y, z take up the first 7 * count floats, so the rest are rx, ry, rz.
    // With 2 keys these are floats 14 to 19 of 20. Everything that reads the copied keys therefore
    // gets radians.
    for (int32_t k = 7 * count; k < 10 * count; ++k) {
        keys[k] *= DEGREES_TO_RADIANS;
    }
    return true;
}

// Points a record's arrays into its block of keys.
template <typename Record>
void keysAttach(Record* record, float* keys, int32_t count)
{
    // The pointers only borrow from the block in header->keys, so they are not released one by one
    // and become invalid when that block goes.
    record->times = keys;
    record->tcb = reinterpret_cast<const SplineTCB*>(keys + count);
    record->x = keys + 4 * count;
    record->y = keys + 5 * count;
    record->z = keys + 6 * count;
    record->rx = keys + 7 * count;
    record->ry = keys + 8 * count;
    record->rz = keys + 9 * count;
}

// Keys of a record: at least two entries, and few enough to fit the block.
bool keyCountFits(const Reader& r, int32_t count)
{
    // The times array alone takes 4 bytes per key, so a larger count could not fit. This is a
    // cheap first limit; keysCopy later checks each array at its real offset.
    return count >= 2 && uint64_t(count) * 4 <= r.mainLength;
}

} // namespace

// Returns a header to be released with nisDelete, or null with the reason in why. Names and keys
// are copied, so the result holds no pointer into bytes and the image can go at once. Types are
// not resolved and parents not linked here; nisLoad does both afterwards.
NisHeader* nisParse(const uint8_t* bytes, size_t size, char* why, size_t whyCapacity)
{
    Reader r{bytes, 0, 0, nullptr, why, whyCapacity};
    // Must come first, since the fixed header fields below are read without further checks.
    if (size < NIS_HEADER_BYTES) {
        r.fail("shorter than its header");
        return nullptr;
    }
    r.mainLength = lebytesU32(bytes + 20);
    r.stringsLength = lebytesU32(bytes + 24);
    // The sum is taken in 64 bits so that two large lengths cannot wrap to a small one. Bytes
    // after the string block are tolerated.
    if (r.mainLength < NIS_HEADER_BYTES || uint64_t(r.mainLength) + r.stringsLength > size) {
        r.fail("the main and string blocks do not fit in the file");
        return nullptr;
    }
    r.strings = bytes + r.mainLength;
    const float length = lebytesF32(bytes + 28);
    const float loopTime = lebytesF32(bytes + 32);
    // A negative loop time is accepted as it is; one from 0 up must lie before the end. With
    // length 10, a loop time of 4 passes and 10 is refused; with length 0 only a negative one
    // passes.
    if (!std::isfinite(length) || length < 0.0f || !std::isfinite(loopTime) ||
        (loopTime >= 0.0f && loopTime >= length)) {
        r.fail("the play length or loop time is out of range");
        return nullptr;
    }
    const auto objectCount = static_cast<int32_t>(lebytesU32(bytes + 36));
    const uint32_t objectsOffset = lebytesU32(bytes + 40);
    const auto cameraCount = static_cast<int32_t>(lebytesU32(bytes + 44));
    const uint32_t camerasOffset = lebytesU32(bytes + 48);
    // The sign tests stand before the arrayFits calls because those convert the count to unsigned.
    if (objectCount < 0 || !r.arrayFits(objectsOffset, objectCount, NIS_OBJECT_BYTES) || cameraCount < 0 ||
        !r.arrayFits(camerasOffset, cameraCount, NIS_CAMERA_BYTES)) {
        r.fail("the object or camera records do not fit in the main block");
        return nullptr;
    }

    // Key counts first: they size the one block of copied arrays.
    uint64_t keyFloats = 0;
    for (int32_t i = 0; i < objectCount; ++i) {
        const auto count = static_cast<int32_t>(lebytesU32(bytes + objectsOffset + NIS_OBJECT_BYTES * i + 16));
        if (!keyCountFits(r, count)) {
            r.fail("an object's key count is out of range", i);
            return nullptr;
        }
        // Ten floats per key: one time, three triple values and six channels.
        keyFloats += 10 * uint64_t(count);
    }
    for (int32_t i = 0; i < cameraCount; ++i) {
        const auto count = static_cast<int32_t>(lebytesU32(bytes + camerasOffset + NIS_CAMERA_BYTES * i + 4));
        if (!keyCountFits(r, count)) {
            r.fail("a camera's key count is out of range", i);
            return nullptr;
        }
        keyFloats += 10 * uint64_t(count);
    }
    // The copies stay in proportion to the file: records sharing arrays
    // could otherwise ask for far more memory than the file holds.
    if (keyFloats > r.mainLength) {
        r.fail("the key arrays do not fit in the main block");
        return nullptr;
    }

    // Objects, ordered by their raw parent offset (those without one first).
    std::vector<int32_t> order(static_cast<size_t>(objectCount));
    std::iota(order.begin(), order.end(), 0);
    // This is the offset of the parent's name in the string block, not a record index.
    auto parentOffset = [&](int32_t i) { return lebytesU32(bytes + objectsOffset + NIS_OBJECT_BYTES * i + 8); };
    // Records with equal offsets keep their file order: parent offsets 40, 0, 12, 0 give the order
    // 1, 3, 2, 0. nisLoad searches for a parent only among earlier records, so this order decides
    // which links can be made.
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t a, int32_t b) { return parentOffset(a) < parentOffset(b); });

    // The header is cleared before anything can fail, so the event and misc type counts are 0 and
    // nisDelete can take a half-built header.
    auto* header = static_cast<NisHeader*>(memAlloc(sizeof(NisHeader), MEM_FROM_TOP));
    *header = {};
    header->length = length;
    header->loopTime = loopTime;
    header->focusObject = -1;
    header->objectCount = objectCount;
    header->cameraCount = cameraCount;
    // At least one element is requested, so a file without objects never asks for a block of size
    // 0. The cameras and keys below do the same.
    header->objects = static_cast<NisObjectRecord*>(
        memAlloc(sizeof(NisObjectRecord) * size_t(std::max(objectCount, 1)), MEM_FROM_TOP));
    header->cameras = static_cast<NisCameraRecord*>(
        memAlloc(sizeof(NisCameraRecord) * size_t(std::max(cameraCount, 1)), MEM_FROM_TOP));
    header->keys = static_cast<float*>(memAlloc(size_t(std::max<uint64_t>(keyFloats, 1)) * 4, MEM_FROM_TOP));

    float* keys = header->keys;
    // Both loops stop at the first failure, which keeps the first reason in why.
    bool ok = true;
    for (int32_t n = 0; ok && n < objectCount; ++n) {
        // n is the sorted position and order[n] the record's place in the file. Failures report
        // the latter, so the number matches the file.
        const uint8_t* raw = bytes + objectsOffset + NIS_OBJECT_BYTES * order[size_t(n)];
        NisObjectRecord& record = header->objects[n];
        record = {};
        record.category = lebytesU32(raw + 12);
        record.keyCount = static_cast<int32_t>(lebytesU32(raw + 16));
        record.parent = -1;
        // Offset 0 means no parent, so parentName stays empty, which nisLoad takes as its sign to
        // skip the search.
        const uint32_t parent = lebytesU32(raw + 8);
        uint32_t offsets[8];
        for (int i = 0; i < 8; ++i) {
            offsets[i] = lebytesU32(raw + 24 + 4 * i);
        }
        if (record.category > NIS_CAT_MISC) {
            ok = r.fail("an object's category is unknown", order[size_t(n)]);
        } else if (!r.name(lebytesU32(raw + 4), record.name, &record.instance) ||
                   (parent != 0 && !r.name(parent, record.parentName, &record.parentInstance))) {
            ok = r.fail("an object's name is outside the string block or too long", order[size_t(n)]);
        } else if (!keysCopy(r, offsets, record.keyCount, keys)) {
            ok = r.fail("an object's key arrays are outside the main block or not in order", order[size_t(n)]);
        } else {
            keysAttach(&record, keys, record.keyCount);
            // Moves on by exactly what keysCopy wrote. The counts come from the same fields that
            // were summed into keyFloats, so the records fill the block without overrunning it.
            keys += 10 * record.keyCount;
        }
    }
    // Cameras are not sorted; they keep their file order.
    for (int32_t n = 0; ok && n < cameraCount; ++n) {
        const uint8_t* raw = bytes + camerasOffset + NIS_CAMERA_BYTES * n;
        NisCameraRecord& camera = header->cameras[n];
        camera = {};
        camera.keyCount = static_cast<int32_t>(lebytesU32(raw + 4));
        uint32_t offsets[8];
        for (int i = 0; i < 8; ++i) {
            offsets[i] = lebytesU32(raw + 12 + 4 * i);
        }
        if (!keysCopy(r, offsets, camera.keyCount, keys)) {
            ok = r.fail("a camera's key arrays are outside the main block or not in order", n);
        } else {
            keysAttach(&camera, keys, camera.keyCount);
            keys += 10 * camera.keyCount;
        }
    }
    if (!ok) {
        // Releases everything allocated so far, including records that were already filled.
        nisDelete(header);
        return nullptr;
    }
    return header;
}

namespace {

// The type value of a record's name by category, registering props and
// loading effects.
void typeResolve(NisHeader* header, NisObjectRecord* record)
{
    const char* name = record->name;
    switch (record->category) {
    case NIS_CAT_ASTEROID: record->type = typeAsteroidFromName(name); break;
    case NIS_CAT_DUST_CLOUD: record->type = typeDustCloudFromName(name); break;
    case NIS_CAT_GAS_CLOUD: record->type = typeGasCloudFromName(name); break;
    case NIS_CAT_NEBULA: record->type = typeNebulaFromName(name); break;
    case NIS_CAT_DERELICT: record->type = typeDerelictFromName(name); break;
    case NIS_CAT_EFFECT: {
        char path[FILE_NAME_CAPACITY];
        std::snprintf(path, sizeof path, "ETG\\%s.ebg", name);
        // Stays -1 when the effect gives no definition or the definition is not in the registry.
        record->type = -1;
        EtgEffectDef* definition = etgCompileFile(path);
        // The registry is searched by pointer, because the type has to be the slot number and the
        // compile call returns only the definition.
        for (int32_t i = 0; definition != nullptr && i < ETG_REGISTRY_SIZE; ++i) {
            if (etgRegistry[i].definition == definition) {
                record->type = i;
            }
        }
        break;
    }
    case NIS_CAT_MISC: record->type = nisMiscStaticsRegister(header, name); break;
    default:
        // A missile keeps its old category in type before the category is overwritten, so these
        // two assignments must stay in this order.
        if (strcasecmp(name, "Missile") == 0) {
            record->type = static_cast<int32_t>(record->category);
            record->category = NIS_CAT_MISSILE;
        } else {
            record->type = typeShipTypeFromName(name);
        }
        break;
    }
}

} // namespace

// Returns a header with types resolved, parents linked and, if scriptName is given, the script's
// events read. Release it with nisDelete. A file that cannot be parsed ends the program with the
// reason, so callers get no null for it.
NisHeader* nisLoad(const char* fileName, const char* scriptName)
{
    void* image = nullptr;
    const int32_t size = fileLoadAlloc(fileName, &image, 0);
    char why[128] = "";
    // A negative size is passed as 0, which nisParse refuses as shorter than its header before
    // reading a byte.
    NisHeader* header = nisParse(static_cast<const uint8_t*>(image), size_t(std::max(size, 0)), why, sizeof why);
    memRelease(image);
    if (header == nullptr) {
        debugFatalExitf(__FILE__, __LINE__, "nisLoad: %s: %s", fileName, why);
    }
    // One pass is enough for types and parents, since the search looks only at records below i,
    // whose types are already resolved.
    for (int32_t i = 0; i < header->objectCount; ++i) {
        NisObjectRecord* record = &header->objects[i];
        typeResolve(header, record);
        if (record->parentName[0] == '\0') {
            continue;
        }
        // The parent's name is looked up as a ship type, and the first earlier record with that
        // type and instance wins. Categories are not compared. Without a match, parent stays -1.
        const int32_t parentType = typeShipTypeFromName(record->parentName);
        for (int32_t j = 0; j < i; ++j) {
            if (header->objects[j].type == parentType && header->objects[j].instance == record->parentInstance) {
                record->parent = j;
                break;
            }
        }
    }
    if (scriptName != nullptr) {
        char path[FILE_NAME_CAPACITY];
        std::snprintf(path, sizeof path, "%s", scriptName);
        const char* language = langLanguage == 1 ? "French\\" : langLanguage == 2 ? "German\\" : "";
        if (language[0] != '\0') {
            // The language folder goes between directory and file name: with langLanguage 1,
            // "Scripts\Intro.script" becomes "Scripts\French\Intro.script", cut being 8. Without a
            // backslash cut is 0 and the folder comes first.
            const char* slash = std::strrchr(scriptName, '\\');
            const size_t cut = slash == nullptr ? 0 : size_t(slash - scriptName) + 1;
            std::snprintf(path, sizeof path, "%.*s%s%s", int(cut), scriptName, language, scriptName + cut);
        }
        nisScriptRead(header, path);
    }
    return header;
}

// Accepts null and headers that nisParse gave up on. Blocks owned by an element are released
// before the array that holds it.
void nisDelete(NisHeader* header)
{
    if (header == nullptr) {
        return;
    }
    for (int32_t i = 0; i < header->eventCount; ++i) {
        nisEventRelease(&header->events[i]);
    }
    memRelease(header->events);
    for (int32_t i = 0; i < header->miscTypeCount; ++i) {
        NisMiscType* type = header->miscTypes[i];
        // Frees what the statics hold; the structure itself is a separate block and is released
        // next.
        univDerelictStaticsFree(type->statics);
        memRelease(type->statics);
        memRelease(type->name);
        memRelease(type);
    }
    memRelease(header->miscTypes);
    // One release covers the key arrays of all objects and cameras.
    memRelease(header->keys);
    memRelease(header->cameras);
    memRelease(header->objects);
    memRelease(header);
}

// Returns the index of name in header->miscTypes, adding and loading it on first use. Objects with
// the same name share one entry. The comparison is case-sensitive, so "Crate" and "crate" are
// loaded separately.
int32_t nisMiscStaticsRegister(NisHeader* header, const char* name)
{
    for (int32_t i = 0; i < header->miscTypeCount; ++i) {
        if (std::strcmp(header->miscTypes[i]->name, name) == 0) {
            return i;
        }
    }
    const int32_t index = header->miscTypeCount;
    // The table holds pointers, so the NisMiscType blocks stay where they are when it grows and
    // moves.
    header->miscTypes = static_cast<NisMiscType**>(
        memResize(header->miscTypes, sizeof(NisMiscType*) * size_t(index + 1), MEM_FROM_TOP));
    auto* type = static_cast<NisMiscType*>(memAlloc(sizeof(NisMiscType), MEM_FROM_TOP));
    type->name = memStrClone(name);
    type->statics = static_cast<DerelictStatics*>(memAlloc(sizeof(DerelictStatics), MEM_FROM_TOP));
    *type->statics = {};
    header->miscTypes[index] = type;
    header->miscTypeCount = index + 1;
    // The extra 8 bytes hold ".shp" and the terminator after the longest name a record can carry.
    char fileName[NIS_NAME_CAPACITY + 8];
    std::snprintf(fileName, sizeof fileName, "%s.shp", name);
    univDerelictStaticsLoad(type->statics, NIS_MISC_DERELICT_BASE + index, "Misc\\", fileName);
    return index;
}

// Gives the pose at an object's first key, not at the current play time. A -1 for category, type
// or instance matches anything. Returns 1 when an object was found, otherwise 0.
int32_t nisFindObjectPose(Vector3* position, Matrix3* orientation, const NisHeader* header, int32_t category,
                          int32_t type, int32_t instance)
{
    const NisObjectRecord* found = nullptr;
    for (int32_t i = 0; found == nullptr && i < header->objectCount; ++i) {
        const NisObjectRecord& r = header->objects[i];
        // A record with the centre mark is taken whatever the arguments ask for. The search stops
        // at the first hit, so an ordinary match earlier in the list still wins over a later
        // marked one.
        if ((r.category & NIS_CENTRE_MARK) != 0 ||
            ((instance == -1 || r.instance == instance) &&
             (category == -1 || int32_t(r.category & NIS_CAT_MASK) == category) && (type == -1 || r.type == type))) {
            found = &r;
        }
    }
    // Without a match the outputs are still set, to the origin and the identity matrix.
    if (found == nullptr) {
        *position = {0.0f, 0.0f, 0.0f};
        *orientation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        return 0;
    }
    *position = {-found->z[0], found->x[0], found->y[0]};
    // The position above is turned from file axes into (-z, x, y): file (1, 2, 3) becomes (-3, 1,
    // 2). The angles are already in radians from keysCopy, and key 0 exists because each record
    // has at least two.
    nisEulerToMatrix(orientation, found->rx[0], found->ry[0], found->rz[0]);
    return 1;
}
