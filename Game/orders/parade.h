// Parades: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>
#include "core/tweak.h"

// Reads the six station scripts.
void paradeScriptsLoad();

struct Ship;
struct GroupOrder;
struct LinkedList;

// The parade record of a parade order; its first word is the host.
struct ParadeData {
    Ship* host;
};

// A new parade order around host holding the ship.
GroupOrder* paradeOrderNew(LinkedList* orders, Ship* ship, Ship* host);
// Appends the ship to an existing parade order and gives it a place.
void paradeJoinExisting(Ship* ship, GroupOrder* order);
// The ship's place becomes empty.
void paradeShipRemove(Ship* ship, ParadeData* parade);
// Frees the parade's slot lists (the caller frees the record).
void paradeDataFree(ParadeData* parade);
// Puts every member exactly on its place.
void paradeMembersSnap(GroupOrder* order);
// One tick of parade flight; retaliating while the ships may turn on attackers.
void paradeFlightUpdate(GroupOrder* order, int32_t retaliating);
