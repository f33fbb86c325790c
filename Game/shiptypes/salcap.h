// Salvage corvettes: stand-in until the ship type is built; each call is only logged.
#pragma once
#include <cstdint>

struct Ship;
struct SelectionList;

// Clears the being-towed flag of the corvette's target and frees its salvage point.
void salCapTargetFlagClear(Ship* ship);
// Releases the corvette's target (counters, target flags, towing links).
void salCapTargetDrop(Ship* ship);
// Told before ships get a new order; towing corvettes decide whether to keep their prize.
void salCapOrderChanged(SelectionList* ships, uint16_t orderType, Ship* host, SelectionList* targets);

struct UnivObject;

// The object the salvage corvette is after, or null (none until the type's data exist).
UnivObject* salCapTargetGet(const Ship* ship);
