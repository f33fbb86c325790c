// Selection lists: the one record through which sets of ships and target
// objects travel (the current selection, hot-key groups, the ship and target
// lists of orders, formation members, network commands, computer-player teams).
//
// A list is {count, reserved word, entries}; its room is not stored: whoever
// allocates it decides (SEL_LIST_BYTES(capacity)), and no operation here checks
// it.  Lists made by the copy operations have exactly numShips entries.
//
// Two removal disciplines give different entry orders and are part of the
// game's lockstep behaviour: "swap" removal moves the last entry into the hole
// and examines it next (order not kept); "ordered" removal shifts the later
// entries down.  Entries of target lists may be any impactable object; they are
// stored as Ship pointers and only their common head is read unless the object
// kind is OBJ_ShipType.  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

struct Ship;
struct ShipStatics;
struct UnivObject;
struct PlayerRecord;

struct SelectionList {
    int32_t numShips;
    int32_t reserved; // carried along by copies; never read or set here
    Ship* ship[];
};

// Bytes of a list block with room for capacity entries.
constexpr size_t SEL_LIST_BYTES(int32_t capacity)
{
    return offsetof(SelectionList, ship) + sizeof(Ship*) * static_cast<size_t>(capacity);
}
// Room of the interface's fixed lists and of the scratch lists of the orders.
constexpr int32_t SEL_FIXED_CAPACITY = 1000;

// A growable list: room for 16 entries at first, 8 more at a time.
struct SelectionBuffer {
    int32_t capacity;
    SelectionList* list; // null after selBufferFree
};
constexpr int32_t SEL_BUFFER_INITIAL = 16;
constexpr int32_t SEL_BUFFER_GROWTH = 8;

using SelShipTest = int32_t (*)(Ship* ship);

// 1 when any entry passes test (a callable taking Ship*); 0 for an empty list.
template <typename Test> int32_t selListAnyIf(const SelectionList* list, Test test)
{
    for (int32_t i = 0; i < list->numShips; i++) {
        if (test(list->ship[i])) {
            return 1;
        }
    }
    return 0;
}
// Order-keeping copy of the entries of src that pass keep into dst (dst may be
// src); dst's count is set and returned.
template <typename Keep> int32_t selListCopyIf(SelectionList* dst, const SelectionList* src, Keep keep)
{
    int32_t count = 0;
    const int32_t total = src->numShips;
    for (int32_t i = 0; i < total; i++) {
        Ship* ship = src->ship[i];
        if (keep(ship)) {
            dst->ship[count++] = ship;
        }
    }
    dst->numShips = count;
    return count;
}

// Insertion and removal.  Insertions move entries index.. up by one and
// return the new count.
int32_t selListInsertAt(Ship* ship, SelectionList* list, int32_t index);
int32_t selListInsertAfter(Ship* ship, SelectionList* list, int32_t index);
// Removes the first occurrence, keeping the order; 1 when it was there.
int32_t selListRemoveOrdered(SelectionList* list, Ship* ship);
// Swap-removes every occurrence; 1 when any was removed.
int32_t selListRemove(SelectionList* list, Ship* ship);
// selListRemove of each entry of other, in other's order.
void selListSubtract(SelectionList* list, const SelectionList* other);

// Tests.
int32_t selListHasShip(const SelectionList* list, const Ship* ship);
int32_t selListCountType(const SelectionList* list, int32_t shipType);
Ship* selListFindType(const SelectionList* list, int32_t shipType);
int32_t selListsOverlap(const SelectionList* a, const SelectionList* b);    // 0 when a is empty
int32_t selListIsSubset(const SelectionList* a, const SelectionList* b);    // 0 when a is empty
int32_t selListsSameShips(const SelectionList* a, const SelectionList* b);  // any order; two empties: 1
int32_t selListsIdentical(const SelectionList* a, const SelectionList* b);  // position by position
int32_t selShipCanAttack(const Ship* ship);
int32_t selListAllCanAttack(const SelectionList* list);          // empty: 1
int32_t selListAnyCanAttack(const SelectionList* list);          // empty: 0
int32_t selShipCanAttackInPlace(const Ship* ship);
int32_t selListAllCanAttackInPlace(const SelectionList* list);   // empty: 1
int32_t selListAnyCanAttackInPlace(const SelectionList* list);   // empty: 0
int32_t selListAllMobile(const SelectionList* list);
int32_t selArrayAll(const SelectionList* list, SelShipTest test); // empty: 1
int32_t selListAny(const SelectionList* list, SelShipTest test);  // empty: 0
int32_t selStaticIsCollector(const ShipStatics* statics);
int32_t selStaticNotMothershipOrProbe(const ShipStatics* statics);
int32_t selStaticIsCapitalLike(const ShipStatics* statics);
// First Mothership, P1Mothership or P2Mothership; else the last Carrier; else -1.
int32_t selListFindParadeHost(const SelectionList* list);

// Copying filters: the passing entries of src go to dst in order (dst may be
// src); dst's count is set and returned.
int32_t selListFilterCanAttack(SelectionList* dst, const SelectionList* src);
int32_t selListFilterCollectors(SelectionList* dst, const SelectionList* src);
int32_t selListFilterSingleClickSpecial(SelectionList* dst, const SelectionList* src);
int32_t selListCopySelectable(SelectionList* dst, const SelectionList* src);

// In-place filters with swap removal (order not kept).
void selListDropMothershipsProbes(SelectionList* list);
void selListDropSensorShips(SelectionList* list); // nothing during packet playback
SelectionList* selListDropProbesDrones(SelectionList* list);
int32_t selListDropProbes(SelectionList* list);
void selListDropResearchShips(SelectionList* list);
int32_t selListDropCapital(SelectionList* list);
int32_t selListKeepCapital(SelectionList* list);
void selListDropFieldShips(SelectionList* list);
int32_t selListDropMissiles(SelectionList* list);
void selListDropNoHyperspace(SelectionList* list);
int32_t selListFilterCanSpecial(SelectionList* list);
void selListFilterSpecialTarget(SelectionList* list, int32_t friendlies);
int32_t selListKeepStrikeAndCollectors(SelectionList* list); // 1 when any is left
void selListFilter(SelectionList* list, SelShipTest test);
// Drops immobile ships; a dropped Mothership of the current player is announced.
void selListDropImmobile(SelectionList* list);
void selListMakeMovable(SelectionList* list);
// Prepares a list for a new order: ships docking at or leaving a host are
// dropped (research ships stay); nothing for a halt or during packet playback.
void selListDropDocking(SelectionList* list, uint16_t orderType);
void selListKeepEnemyShips(SelectionList* list, PlayerRecord* player);
void selListKeepEnemyTargets(SelectionList* list, PlayerRecord* player);
void selListKeepValidTargets(SelectionList* list, PlayerRecord* player);
void selListDropCloakedEnemies(SelectionList* list, PlayerRecord* player);
void selListDropUnseenCloaked(SelectionList* list, PlayerRecord* player);
// Keeps entries other than ship closer than halfSize on every axis (strictly).
void selListKeepNear(SelectionList* list, const Ship* ship, float halfSize);
void selListKeepPlayerShips(SelectionList* list, const PlayerRecord* player);
void selListKeepFriendly(SelectionList* list, PlayerRecord* player);

// Builders: new lists with room for every ship of the universe, filled in
// ship-list order; the caller frees them with memRelease.
SelectionList* selFriendlyStrikeCraftGet();
SelectionList* selFriendlyCapitalGet();
SelectionList* selPlayerShipsGet(const PlayerRecord* player);

// A new empty list with room for capacity entries, and a new one-entry list.
SelectionList* selListAlloc(int32_t capacity);
SelectionList* selListOfOne(Ship* ship);

// Set operations.  New lists hold exactly their entries.
SelectionList* selListDuplicate(const SelectionList* list, const char* tag, uint32_t flags);
// Entries in both, or null when none.
SelectionList* selListsIntersection(const SelectionList* a, const SelectionList* b);
// Both joined without duplicates (b's entries are first removed from a, which
// changes a); mode 1 frees a, 2 frees b, 3 both.  Null when both are null.
SelectionList* selListsMerge(SelectionList* a, SelectionList* b, int32_t mode);
// Appends the slaves of every linked research master in the list (room 1000).
void selListAddLinkedSlaves(SelectionList* list);
// Appends the ships docked inside the listed ships that are not listed yet,
// up to SEL_FIXED_CAPACITY entries (the list has that room).
void selListAddDockedShips(SelectionList* list);

// Buffers.
void selBufferInit(SelectionBuffer* buffer);
void selBufferAppend(SelectionBuffer* buffer, Ship* ship);
void selBufferAppendUnique(SelectionBuffer* buffer, Ship* ship);
void selBufferRemove(SelectionBuffer* buffer, Ship* ship);
// The first occurrence becomes null, the count stays; 0 when absent or no list.
int32_t selBufferNullOut(SelectionBuffer* buffer, const Ship* ship);
void selBufferRemoveAt(SelectionBuffer* buffer, int32_t index);
void selBufferClear(SelectionBuffer* buffer);
void selBufferFree(SelectionBuffer* buffer);
