// Launch manager: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

void lmInit();
void lmExit();

// Nonzero while the launch manager is open.
extern int32_t lmActive;
struct Ship;
// The launch manager drops the ship when it is its current carrier.
void lmShipRemoved(Ship* ship);
// The launch manager refreshes its list of the ships inside a host.
void lmShipListRefresh();
struct Region;
// Opens the launch manager under parent for the ship (null: the player's first carrier).
void lmScreenOpen(Region* parent, Ship* ship);
