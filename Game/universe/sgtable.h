// The saved game's object and blob tables, through which pointers become
// indices: an object's index is its position in the object table, from 0,
// and -1 stands for null (blobs alike).  A save fills the tables before it
// writes anything that points at objects; a load appends each object as it
// reads it, so that its index is its position in the file.  An index is
// found in constant time from the object itself (its saveIndex, trusted only
// when the table slot holds the object).  Also the chunk forms that hold
// object indices.  Main thread only.
#pragma once
#include <cstdint>

struct UnivObject;
struct Blob;
struct LinkedList;
struct SelectionList;
struct SelectionBuffer;
struct Ship;
struct PlayerRecord;

// Empties the object table (kept allocated).
void sgObjTableBegin();
void sgObjTableAdd(UnivObject* object);
// Appends the object only when it is not in the table yet.
void sgObjTableAddUnique(UnivObject* object);
int32_t sgObjTableCount();
UnivObject* sgObjTableAt(int32_t index);
// The object's index; -1 for null or an object that is not in the table.
int32_t sgObjToIndex(const void* object);
// Kinds a pointer read from a file may point at: a bit per object kind.
enum : uint32_t {
    SG_KIND_SHIP = 1u << 0,
    SG_KIND_ANY = 0x1FFu,
    SG_KIND_IMPACTABLE = 0x1FFu & ~(1u << 1) & ~(1u << 7), // every kind but bullets and effects
};
// The object of an index read from a file: null for -1; an index outside
// the table, or an object of a kind outside kinds, refuses the file and
// gives null.
UnivObject* sgIndexToPtr(int32_t index, uint32_t kinds = SG_KIND_ANY);
// The ship of an index: sgIndexToPtr with SG_KIND_SHIP.
Ship* sgIndexToShip(int32_t index);

// A player record's index, -1 for null; and back: null for -1, and any
// index outside the nine records refuses the file.
int32_t sgPlayerToIndex(const PlayerRecord* player);
PlayerRecord* sgIndexToPlayer(int32_t index);

void sgBlobTableInit();
void sgBlobTableAdd(Blob* blob);
int32_t sgBlobTableCount();
Blob* sgBlobTableAt(int32_t index);
int32_t sgBlobToIndex(const Blob* blob);
Blob* sgIndexToBlob(int32_t index);

// Releases both tables (end of a save or load that keeps nothing).
void sgTablesFree();

// A selection chunk: the count and each ship's object index.
void sgSelectionWrite(const SelectionList* list);
// Reads a selection chunk into a list with room for capacity entries; every
// index becomes its object at once (of the kinds given), and null entries
// (objects not saved) are dropped.  False when refused (the list is then
// empty).
bool sgSelectionReadInto(SelectionList* list, int32_t capacity, uint32_t kinds = SG_KIND_SHIP);
// The same into a new list of exactly the count read (memRelease); null when
// refused.
SelectionList* sgSelectionReadAlloc(uint32_t kinds = SG_KIND_SHIP);
// A buffer's ships as a selection chunk; and back into an initialised
// buffer, emptied first, as appending the ships read makes it.  The read
// leaves the buffer empty when the chunk is refused.
void sgSelBufferWrite(const SelectionBuffer* buffer);
void sgSelBufferRead(SelectionBuffer* buffer);

// An object-list chunk of a universe list: each member's object index.
void sgObjectListWrite(const LinkedList* list);
