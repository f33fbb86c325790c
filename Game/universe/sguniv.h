// Saved-game chunks of the universe record and the lists that hang from it:
// the orders with their ship lists and parades, the ten object lists, mine
// formations, the tactics retreats and attack memory and the regrowth
// volumes.  Written after the objects and blobs; read once every object is
// loaded, so object indices here turn into objects at once.  Main thread only.
#pragma once
#include <cstdint>

struct GroupOrder;

// The section between the orders and the object lists, kept by a module
// above the simulation (the main camera commands): its writer and reader,
// which the saved-game driver sets; without them the section is absent.
void sgUnivCameraSectionSet(void (*write)(), bool (*read)());

void sgUnivStateWrite();
// Reads the universe record and rebuilds every list; false when refused.
bool sgUnivStateRead();
// Releases what a refused read made (orders, formations, records) and
// empties the lists.
void sgUnivStateReleaseAll();
// Drops the look-up tables of the read (at the end of a load).
void sgUnivTablesFree();

// Positions in the universe's lists, -1 for null: written while saving, and
// back to the members while loading (any position outside the list refuses
// the file).
int32_t sgOrderToIndex(const GroupOrder* order);
GroupOrder* sgIndexToOrder(int32_t index);
int32_t sgRegrowthVolumeToIndex(const void* volume);
void* sgIndexToRegrowthVolume(int32_t index);
int32_t sgMineFormationToIndex(const void* formation);
void* sgIndexToMineFormation(int32_t index);

// Null when the record tables of the universe record and its lists name
// every field of their records; otherwise the record and the bytes missed.
const char* sgUnivTablesCheck();
