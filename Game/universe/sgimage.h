// Record images of saved games: each record that a saved game holds is
// written field by field in a 32-bit little-endian image, through a table
// that lists the record's fields in order.  A value field is encoded by its
// type (integers and floats as themselves, vectors and matrices as their
// floats, arrays element by element); a pointer field is a 4-byte slot that
// holds what its kind says (an object, blob or player index, a list
// position, a presence mark 0 or 1, or 0); list heads and nodes are blank
// slots of their 32-bit size.  Image offsets follow from the table: each
// field at the next offset aligned to its element size (at most 4), and a
// field marked with an offset stands exactly there (the table fails to build
// when the fields before it do not fit).  Nothing read from a file is ever
// used as a pointer: the readers turn slots back into pointers through the
// saved game's tables, which check every index.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>

#include "core/lebytes.h"
#include "core/list.h"
#include "core/sgchunk.h"
#include "core/vecmath.h"
#include "universe/sgtable.h"
#include "universe/univ.h"

// What a field's image holds.
enum class SgSlot : uint8_t {
    Value,   // the field's value
    Blank,   // zeros; the reader leaves the field as the record was made
    Zero,    // a pointer written as 0 and read as null (rebuilt by the reader)
    Present, // an owned block: 1 when set (its chunk follows), 0 when null
    Object,  // object index
    Blob,    // blob index
    Player,  // player index
    Custom,  // a 4-byte slot the record's own code fills and reads
};

template <typename T> struct SgCodec;

template <> struct SgCodec<uint8_t> {
    static constexpr uint16_t bytes = 1, align = 1;
    static void put(uint8_t v, uint8_t* o) { o[0] = v; }
    static void get(uint8_t& v, const uint8_t* i) { v = i[0]; }
};
template <> struct SgCodec<int8_t> {
    static constexpr uint16_t bytes = 1, align = 1;
    static void put(int8_t v, uint8_t* o) { o[0] = uint8_t(v); }
    static void get(int8_t& v, const uint8_t* i) { v = int8_t(i[0]); }
};
template <> struct SgCodec<uint16_t> {
    static constexpr uint16_t bytes = 2, align = 2;
    static void put(uint16_t v, uint8_t* o) { sgPutU16(o, v); }
    static void get(uint16_t& v, const uint8_t* i) { v = lebytesU16(i); }
};
template <> struct SgCodec<int16_t> {
    static constexpr uint16_t bytes = 2, align = 2;
    static void put(int16_t v, uint8_t* o) { sgPutU16(o, uint16_t(v)); }
    static void get(int16_t& v, const uint8_t* i) { v = int16_t(lebytesU16(i)); }
};
template <> struct SgCodec<uint32_t> {
    static constexpr uint16_t bytes = 4, align = 4;
    static void put(uint32_t v, uint8_t* o) { sgPutU32(o, v); }
    static void get(uint32_t& v, const uint8_t* i) { v = lebytesU32(i); }
};
template <> struct SgCodec<int32_t> {
    static constexpr uint16_t bytes = 4, align = 4;
    static void put(int32_t v, uint8_t* o) { sgPutU32(o, uint32_t(v)); }
    static void get(int32_t& v, const uint8_t* i) { v = int32_t(lebytesU32(i)); }
};
template <> struct SgCodec<float> {
    static constexpr uint16_t bytes = 4, align = 4;
    static void put(float v, uint8_t* o) { sgPutF32(o, v); }
    static void get(float& v, const uint8_t* i) { v = lebytesF32(i); }
};
template <> struct SgCodec<Vector3> {
    static constexpr uint16_t bytes = 12, align = 4;
    static void put(const Vector3& v, uint8_t* o)
    {
        sgPutF32(o, v.x);
        sgPutF32(o + 4, v.y);
        sgPutF32(o + 8, v.z);
    }
    static void get(Vector3& v, const uint8_t* i)
    {
        v.x = lebytesF32(i);
        v.y = lebytesF32(i + 4);
        v.z = lebytesF32(i + 8);
    }
};
template <> struct SgCodec<Matrix3> {
    static constexpr uint16_t bytes = 36, align = 4;
    static_assert(sizeof(Matrix3) == 36);
    static void put(const Matrix3& m, uint8_t* o)
    {
        float f[9];
        std::memcpy(f, &m, sizeof f);
        for (int k = 0; k < 9; ++k) {
            sgPutF32(o + 4 * k, f[k]);
        }
    }
    static void get(Matrix3& m, const uint8_t* i)
    {
        float f[9];
        for (int k = 0; k < 9; ++k) {
            f[k] = lebytesF32(i + 4 * k);
        }
        std::memcpy(&m, f, sizeof f);
    }
};
// List nodes and heads: blank slots of their 32-bit size.
template <> struct SgCodec<ListNode> {
    static constexpr uint16_t bytes = 16, align = 4;
    static void put(const ListNode&, uint8_t* o) { std::memset(o, 0, 16); }
    static void get(ListNode&, const uint8_t*) {}
};
template <> struct SgCodec<LinkedList> {
    static constexpr uint16_t bytes = 12, align = 4;
    static void put(const LinkedList&, uint8_t* o) { std::memset(o, 0, 12); }
    static void get(LinkedList&, const uint8_t*) {}
};
// A pointer kept in an array field (engine trails and the like): a blank
// slot; the reader makes what it points at anew.
template <> struct SgCodec<void*> {
    static constexpr uint16_t bytes = 4, align = 4;
    static void put(void*, uint8_t* o) { std::memset(o, 0, 4); }
    static void get(void*&, const uint8_t*) {}
};
template <typename T, size_t N> struct SgCodec<T[N]> {
    static constexpr uint16_t bytes = uint16_t(SgCodec<T>::bytes * N), align = SgCodec<T>::align;
    static void put(const T (&a)[N], uint8_t* o)
    {
        for (size_t k = 0; k < N; ++k) {
            SgCodec<T>::put(a[k], o + k * SgCodec<T>::bytes);
        }
    }
    static void get(T (&a)[N], const uint8_t* i)
    {
        for (size_t k = 0; k < N; ++k) {
            SgCodec<T>::get(a[k], i + k * SgCodec<T>::bytes);
        }
    }
};

// One field of a record's table.
template <typename R> struct SgField {
    SgSlot slot;
    uint16_t bytes;
    uint16_t align;
    int32_t at; // required image offset, -1: the next aligned one
    void (*put)(const R&, uint8_t*);
    void (*get)(R&, const uint8_t*);
    void* (*pointer)(const R&);     // pointer slots: the field's value
    void (*set)(R&, void*);         // pointer slots: stores a pointer
    uint32_t kinds;                 // object slots: the kinds the pointer may name
    int32_t (*customPut)(const R&);    // custom slots: the word written
    void (*customGet)(R&, int32_t);    // custom slots: the pointer from the word
    size_t (*nativeOffset)(const R&); // where the field lies in the record (the coverage test)
    size_t nativeSize;
};

template <typename R, auto M> size_t sgFieldOffset(const R& r)
{
    return size_t(reinterpret_cast<const char*>(&(r.*M)) - reinterpret_cast<const char*>(&r));
}

// A value field of R.
template <typename R, auto M> constexpr SgField<R> sgValue(int32_t at = -1)
{
    using T = std::remove_cvref_t<decltype(std::declval<R&>().*M)>;
    return SgField<R>{SgSlot::Value,
                      SgCodec<T>::bytes,
                      SgCodec<T>::align,
                      at,
                      [](const R& r, uint8_t* o) { SgCodec<T>::put(r.*M, o); },
                      [](R& r, const uint8_t* i) { SgCodec<T>::get(r.*M, i); },
                      nullptr,
                      nullptr,
                      0,
                      nullptr,
                      nullptr,
                      sgFieldOffset<R, M>,
                      sizeof(T)};
}

// A pointer field of R.
template <typename R, auto M> constexpr SgField<R> sgPointer(SgSlot slot, int32_t at = -1)
{
    using T = std::remove_cvref_t<decltype(std::declval<R&>().*M)>;
    static_assert(std::is_pointer_v<T>);
    return SgField<R>{slot,
                      4,
                      4,
                      at,
                      nullptr,
                      nullptr,
                      [](const R& r) { return const_cast<void*>(static_cast<const void*>(r.*M)); },
                      [](R& r, void* p) { r.*M = static_cast<T>(p); },
                      std::is_same_v<T, Ship*> ? SG_KIND_SHIP : SG_KIND_ANY & ~(1u << 7),
                      nullptr,
                      nullptr,
                      sgFieldOffset<R, M>,
                      sizeof(T)};
}

// A pointer field of R whose 4-byte slot the record's own functions fill and
// read back (a list position, a number within a statics table).
template <typename R, auto M>
constexpr SgField<R> sgCustom(int32_t (*put)(const R&), void (*get)(R&, int32_t), int32_t at = -1)
{
    SgField<R> field = sgPointer<R, M>(SgSlot::Custom, at);
    field.customPut = put;
    field.customGet = get;
    return field;
}

// Image offsets of a table, computed once; end is the image's used size.
template <typename R, size_t N> struct SgLayout {
    std::array<uint16_t, N> at{};
    uint32_t end = 0;
    bool fits = true;
};

template <typename R, size_t N> constexpr SgLayout<R, N> sgLayoutOf(const std::array<SgField<R>, N>& table)
{
    SgLayout<R, N> layout;
    uint32_t cursor = 0;
    for (size_t k = 0; k < N; ++k) {
        cursor = (cursor + table[k].align - 1) / table[k].align * table[k].align;
        if (table[k].at >= 0) {
            if (cursor > uint32_t(table[k].at)) {
                layout.fits = false;
            }
            cursor = uint32_t(table[k].at);
        }
        layout.at[k] = uint16_t(cursor);
        cursor += table[k].bytes;
    }
    layout.end = cursor;
    return layout;
}

// Writes the value and blank fields of a record into its image (which the
// caller zeroed); pointer slots are left to sgImagePointersPut.
template <typename R, size_t N>
void sgImageValuesPut(const std::array<SgField<R>, N>& table, const SgLayout<R, N>& layout, const R& record,
                      uint8_t* image)
{
    for (size_t k = 0; k < N; ++k) {
        if (table[k].put != nullptr) {
            table[k].put(record, image + layout.at[k]);
        }
    }
}

template <typename R, size_t N>
void sgImageValuesGet(const std::array<SgField<R>, N>& table, const SgLayout<R, N>& layout, R& record,
                      const uint8_t* image)
{
    for (size_t k = 0; k < N; ++k) {
        if (table[k].get != nullptr) {
            table[k].get(record, image + layout.at[k]);
        }
    }
}

// Pointer slots of the kinds Zero, Present, Object, Blob and Player into an
// image (Custom slots are the record's own).
template <typename R, size_t N>
void sgImagePointersPut(const std::array<SgField<R>, N>& table, const SgLayout<R, N>& layout, const R& record,
                        uint8_t* image)
{
    for (size_t k = 0; k < N; ++k) {
        if (table[k].pointer == nullptr) {
            continue;
        }
        const void* p = table[k].pointer(record);
        int32_t word = 0;
        switch (table[k].slot) {
        case SgSlot::Present: word = p != nullptr ? 1 : 0; break;
        case SgSlot::Object: word = sgObjToIndex(p); break;
        case SgSlot::Blob: word = sgBlobToIndex(static_cast<const Blob*>(p)); break;
        case SgSlot::Player: word = sgPlayerToIndex(static_cast<const PlayerRecord*>(p)); break;
        case SgSlot::Custom: word = table[k].customPut(record); break;
        default: continue;
        }
        sgPutU32(image + layout.at[k], uint32_t(word));
    }
}

// Turns the Object, Blob, Player and Custom slots of an image back into
// pointers (the other pointer fields are the reader's: zero or made anew).
template <typename R, size_t N>
void sgImagePointersGet(const std::array<SgField<R>, N>& table, const SgLayout<R, N>& layout, R& record,
                        const uint8_t* image)
{
    for (size_t k = 0; k < N; ++k) {
        const int32_t word = int32_t(lebytesU32(image + layout.at[k]));
        switch (table[k].slot) {
        case SgSlot::Object: table[k].set(record, sgIndexToPtr(word, table[k].kinds)); break;
        case SgSlot::Blob: table[k].set(record, sgIndexToBlob(word)); break;
        case SgSlot::Player: table[k].set(record, sgIndexToPlayer(word)); break;
        case SgSlot::Custom: table[k].customGet(record, word); break;
        default: break;
        }
    }
}

// The presence mark of a Present slot: false for 0, true for 1; any other
// word refuses the file.
template <typename R, size_t N>
bool sgImagePresent(const SgLayout<R, N>& layout, size_t field, const uint8_t* image)
{
    const uint32_t word = lebytesU32(image + layout.at[field]);
    if (word > 1) {
        sgReadRefuse();
    }
    return word == 1;
}

// A record chunk of the type: the record's image, bytes long, built in the
// caller's buffer of at least that size.
template <typename R, size_t N>
void sgImageChunkWrite(int32_t type, const std::array<SgField<R>, N>& table, const SgLayout<R, N>& layout,
                       const R& record, uint8_t* image, uint32_t bytes)
{
    std::memset(image, 0, bytes);
    sgImageValuesPut(table, layout, record, image);
    sgImagePointersPut(table, layout, record, image);
    sgChunkWrite(type, image, int32_t(bytes));
}

// The word of a field's slot in an image.
template <typename R, size_t N>
int32_t sgImageWord(const SgLayout<R, N>& layout, size_t field, const uint8_t* image)
{
    return int32_t(lebytesU32(image + layout.at[field]));
}

// The position of field M in a table (for the reader's look at one slot).
template <typename R, auto M, size_t N> constexpr size_t sgIndexOf(const std::array<SgField<R>, N>& table)
{
    for (size_t k = 0; k < N; ++k) {
        if (table[k].nativeOffset == &sgFieldOffset<R, M>) {
            return k;
        }
    }
    return N;
}

// The fields of the common head, of the kinds that can be hit, and of the
// resource kinds, for the tables of every object kind.
#define SG_HEAD_FIELDS(R)                                                                                          \
    sgValue<R, &R::allNode>(), sgValue<R, &R::objtype>(), sgValue<R, &R::flags>(),                                 \
        sgPointer<R, &R::statics>(SgSlot::Zero, 24), sgValue<R, &R::drawNode>(), sgValue<R, &R::lod>(),            \
        sgValue<R, &R::seenBits>(), sgValue<R, &R::special>(), sgValue<R, &R::special2>(),                         \
        sgValue<R, &R::cameraDistSq>(), sgValue<R, &R::toCamera>(), sgValue<R, &R::blobDistance>(),                \
        sgPointer<R, &R::blob>(SgSlot::Blob, 72), sgValue<R, &R::position>(), sgValue<R, &R::velocity>(),          \
        sgValue<R, &R::force>(), sgValue<R, &R::motionBits>(), sgValue<R, &R::placed>(),                           \
        sgValue<R, &R::rotation>(), sgValue<R, &R::rotationSpeed>(), sgValue<R, &R::torque>(),                     \
        sgValue<R, &R::worldSphereOffset>(), sgValue<R, &R::worldCollCentre>(), sgValue<R, &R::worldBox>(),        \
        sgPointer<R, &R::preciseSelection>(SgSlot::Zero, 296), sgValue<R, &R::screenX>(),                          \
        sgValue<R, &R::screenY>(), sgValue<R, &R::screenRadius>(), sgValue<R, &R::screenDepth>()
#define SG_IMPACT_FIELDS(R)                                                                                        \
    sgValue<R, &R::impactNode>(316), sgValue<R, &R::health>(), sgValue<R, &R::spare>(),                            \
        sgValue<R, &R::lastCollisionTime>()
// Bytes of the common head's image and of the impactable kinds' head.
constexpr uint32_t SG_HEAD_BYTES = 316;
constexpr uint32_t SG_IMPACT_HEAD_BYTES = 344;

// A field's place in the native record (for sgTableCoverage).
struct SgSpan {
    size_t at;
    size_t size;
};
template <typename R, auto M> SgSpan sgSpanOf(const R& r)
{
    return {sgFieldOffset<R, M>(r), sizeof(r.*M)};
}

// Checks that a table names every field of its record: the native bytes of
// the table's fields and of the fields the record's own code saves (extra)
// cover the record but for padding (gaps under 8 bytes).  Null when they do;
// otherwise a text naming the record and the first byte not covered.
template <typename R, size_t N>
const char* sgTableCoverage(const char* name, const std::array<SgField<R>, N>& table, const SgSpan* extra,
                            size_t extraCount, size_t recordBytes = sizeof(R))
{
    static char report[96];
    alignas(R) static unsigned char storage[sizeof(R)];
    const R& record = *reinterpret_cast<const R*>(storage);
    SgSpan spans[N + 16];
    size_t count = 0;
    for (size_t k = 0; k < N; ++k) {
        spans[count++] = {table[k].nativeOffset(record), table[k].nativeSize};
    }
    for (size_t k = 0; k < extraCount && count < N + 16; ++k) {
        spans[count++] = extra[k];
    }
    for (size_t i = 1; i < count; ++i) {
        for (size_t j = i; j > 0 && spans[j].at < spans[j - 1].at; --j) {
            const SgSpan swap = spans[j];
            spans[j] = spans[j - 1];
            spans[j - 1] = swap;
        }
    }
    size_t covered = 0;
    for (size_t k = 0; k < count; ++k) {
        if (spans[k].at >= covered + 8 || spans[k].at < covered) {
            std::snprintf(report, sizeof report, "%s: bytes %zu to %zu", name, covered, spans[k].at);
            return report;
        }
        covered = spans[k].at + spans[k].size;
    }
    if (covered + 8 <= recordBytes) {
        std::snprintf(report, sizeof report, "%s: bytes %zu to %zu", name, covered, recordBytes);
        return report;
    }
    return nullptr;
}
