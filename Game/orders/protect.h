// Guarding: stand-in until the module is built; its calls are only logged.
#pragma once
#include <cstdint>

struct Ship;
struct SelectionList;

// One station-keeping step of a guard near one charge; rotMask is 1 when the
// guard's order ran its passive attack this tick.
void cmdProtectFollowShip(Ship* guard, Ship* charge, int32_t rotMask);
// The same near the centre of a group of charges.
void cmdProtectFollowGroup(Ship* guard, SelectionList* charges, int32_t rotMask);
// Per-tick check that turns guards against an enemy that hit one of their charges.
void cmdProtectRetaliate();
