// Formations: stand-in until the module is built.  Members keep their slot
// order when one leaves; geometry and speed are not computed yet.
#pragma once
#include <cstdint>

#include "core/list.h"

struct Ship;
struct GroupOrder;
struct SelectionList;

// Removes the ship keeping the slot order; its former index, -1 when absent.
int32_t formationShipRemove(GroupOrder* order, Ship* ship);
// Re-sorts when needed and recomputes the slot positions.
void formationRecompute(GroupOrder* order);
// travelSpeed from the slowest member.
void formationSpeedUpdate(GroupOrder* order);
// Puts the ships into a formation of the given type (an existing order of
// exactly these ships, or a new ORDER_NONE order with ORDERFLAG_FORMATION).
// A type outside DELTA_FORMATION..CUSTOM_FORMATION is refused with a message.
void formationShips(LinkedList* orders, SelectionList* ships, int32_t type);
// Freezes (or unfreezes) the formation's orientation.
void formationHeadingLock(GroupOrder* order, int32_t reversed);
// Puts every member exactly on its slot.
void formationMembersSnap(GroupOrder* order);
// One tick of member flight: stationary when the formation does not travel
// this tick, retaliating while its ships may turn on attackers.
void formationFlightUpdate(GroupOrder* order, int32_t stationary, int32_t retaliating);
