// The saved game's object and blob tables and the chunks of object indices.
#include "universe/sgtable.h"

#include <cstring>

#include "core/mem.h"
#include "core/sgchunk.h"
#include "orders/sellist.h"
#include "universe/bob.h"
#include "universe/univ.h"

namespace {
// A growable table of pointers in the game heap; kept between saves.
template <typename T> struct SgTable {
    // Slots from count up to capacity may hold pointers left from an earlier save or load, so
    // nothing may read past count.
    T** slots = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;

    void add(T* entry)
    {
        // Room is made only when the table is full: 16 slots at first, then doubled, so the 17th
        // entry grows it to 32.
        if (count == capacity) {
            capacity = capacity == 0 ? 16 : capacity * 2;
            slots = static_cast<T**>(memResize(slots, size_t(capacity) * sizeof(T*), 0));
        }
        // The position is stamped into the entry before count moves on, so saveIndex names the
        // slot filled on the next line. Adding the same entry twice would leave it pointing at the
        // later slot.
        entry->saveIndex = count;
        slots[count++] = entry;
    }
    int32_t indexOf(const T* entry) const
    {
        if (entry == nullptr) {
            return -1;
        }
        // saveIndex may be left over from an earlier table. The range test comes first because
        // slots beyond count are stale, and the slot must also hold this very entry.
        const int32_t at = entry->saveIndex;
        return at >= 0 && at < count && slots[at] == entry ? at : -1;
    }
    T* at(int32_t index) const
    {
        if (index == -1) {
            return nullptr;
        }
        // Unlike -1, which is a stored null, any other index out of range marks the whole read as
        // refused.
        if (index < 0 || index >= count) {
            sgReadRefuse();
            return nullptr;
        }
        return slots[index];
    }
    void release()
    {
        memRelease(slots);
        slots = nullptr;
        count = 0;
        capacity = 0;
    }
};
} // namespace

// The tables of the save or load under way; emptied when the next begins.
static SgTable<UnivObject> sgObjects;
static SgTable<Blob> sgBlobs;

void sgObjTableBegin()
{
    // Dropping the count is enough to forget the old objects: their saveIndex values now fail the
    // range test in indexOf.
    sgObjects.count = 0;
}

void sgObjTableAdd(UnivObject* object)
{
    sgObjects.add(object);
}

void sgObjTableAddUnique(UnivObject* object)
{
    if (sgObjects.indexOf(object) < 0) {
        sgObjects.add(object);
    }
}

int32_t sgObjTableCount()
{
    return sgObjects.count;
}

UnivObject* sgObjTableAt(int32_t index)
{
    // The index is not checked, so callers stay between 0 and sgObjTableCount() - 1.
    return sgObjects.slots[index];
}

int32_t sgObjToIndex(const void* object)
{
    return sgObjects.indexOf(static_cast<const UnivObject*>(object));
}

UnivObject* sgIndexToPtr(int32_t index, uint32_t kinds)
{
    UnivObject* object = sgObjects.at(index);
    // The kind is compared with 8 before the shift, so the shift stays within the nine kind bits.
    // A null object passes through: it was either -1 or already refused by at.
    if (object != nullptr && (object->objtype > 8 || !(kinds & 1u << object->objtype))) {
        sgReadRefuse();
        return nullptr;
    }
    return object;
}

Ship* sgIndexToShip(int32_t index)
{
    return static_cast<Ship*>(sgIndexToPtr(index, SG_KIND_SHIP));
}

int32_t sgPlayerToIndex(const PlayerRecord* player)
{
    if (player == nullptr) {
        return -1;
    }
    const ptrdiff_t at = player - universe.players;
    return at >= 0 && at < UNIV_PLAYER_RECORDS ? int32_t(at) : -1;
}

PlayerRecord* sgIndexToPlayer(int32_t index)
{
    if (index == -1) {
        return nullptr;
    }
    if (index < 0 || index >= UNIV_PLAYER_RECORDS) {
        sgReadRefuse();
        return nullptr;
    }
    return &universe.players[index];
}

void sgBlobTableInit()
{
    sgBlobs.count = 0;
}

void sgBlobTableAdd(Blob* blob)
{
    sgBlobs.add(blob);
}

int32_t sgBlobTableCount()
{
    return sgBlobs.count;
}

Blob* sgBlobTableAt(int32_t index)
{
    return sgBlobs.slots[index];
}

int32_t sgBlobToIndex(const Blob* blob)
{
    return sgBlobs.indexOf(blob);
}

Blob* sgIndexToBlob(int32_t index)
{
    return sgBlobs.at(index);
}

void sgTablesFree()
{
    sgObjects.release();
    sgBlobs.release();
}

// Writes a counted chunk of object indices taken from count entries.
template <typename Entry> static void sgIndicesWrite(int32_t type, int32_t count, Entry entry)
{
    // Up to 64 indices fit on the stack; longer lists borrow a heap block that is released after
    // the write.
    int32_t stack[64] = {};
    int32_t* values = count <= 64 ? stack : static_cast<int32_t*>(memAlloc(size_t(count) * 4, 0));
    for (int32_t i = 0; i < count; ++i) {
        // entry is called once per i in ascending order. sgObjectListWrite depends on this,
        // because its callback ignores i and steps along the list.
        values[i] = sgObjToIndex(entry(i));
    }
    sgIndexArrayWrite(type, values, count);
    if (values != stack) {
        memRelease(values);
    }
}

void sgSelectionWrite(const SelectionList* list)
{
    sgIndicesWrite(SG_SELECTION, list->numShips, [&](int32_t i) { return list->ship[i]; });
}

bool sgSelectionReadInto(SelectionList* list, int32_t capacity, uint32_t kinds)
{
    list->numShips = 0;
    int32_t count;
    const uint8_t* values = sgIndexArrayRead(SG_SELECTION, capacity, &count);
    for (int32_t i = 0; values != nullptr && i < count; ++i) {
        UnivObject* object = sgIndexToPtr(sgIndexAt(values, i), kinds);
        if (object != nullptr) {
            // The write position moves only for real objects, so indices 5, -1, 7 give a list of
            // two.
            list->ship[list->numShips++] = reinterpret_cast<Ship*>(object);
        }
    }
    if (sgReadFailed()) {
        list->numShips = 0;
        return false;
    }
    return true;
}

SelectionList* sgSelectionReadAlloc(uint32_t kinds)
{
    int32_t type;
    int32_t size;
    if (!sgChunkPeek(&type, &size) || size < 4) {
        sgReadRefuse();
        return nullptr;
    }
    // The capacity comes from the chunk's size before it is read: 16 bytes are a count and three
    // indices, (16 - 4) / 4 = 3.
    const int32_t capacity = (size - 4) / 4;
    auto* list = static_cast<SelectionList*>(memAlloc(SEL_LIST_BYTES(capacity), 0));
    list->reserved = 0;
    if (!sgSelectionReadInto(list, capacity, kinds)) {
        memRelease(list);
        return nullptr;
    }
    return list;
}

void sgSelBufferWrite(const SelectionBuffer* buffer)
{
    sgSelectionWrite(buffer->list);
}

void sgSelBufferRead(SelectionBuffer* buffer)
{
    selBufferClear(buffer);
    SelectionList* ships = sgSelectionReadAlloc();
    for (int32_t i = 0; ships != nullptr && i < ships->numShips; i++) {
        selBufferAppend(buffer, ships->ship[i]);
    }
    memRelease(ships);
}

void sgObjectListWrite(const LinkedList* list)
{
    const ListNode* node = list->head;
    sgIndicesWrite(SG_OBJECT_LIST, int32_t(list->count), [&](int32_t) {
        const void* object = node->object;
        node = node->next;
        return object;
    });
}
