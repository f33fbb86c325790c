// Guarding: a guard order (ORDERFLAG_PROTECT) keeps its ships on station
// near their charges (the order's protect list).  The station-keeping steps
// run every tick for every guard (and for ships that wait near their dock
// host); the guard-loop test marks the guards of an order whose chain of
// charges leads back to them; the retaliation check turns guards against an
// enemy that hit one of their charges this tick.
//
// Distances are box distances (the largest absolute coordinate difference),
// and "still" compares the largest absolute velocity component.  Main thread
// only, inside the universe tick; every machine steps the same orders in the
// same order.
#pragma once
#include <cstdint>

#include "core/list.h"

struct Ship;
struct GroupOrder;
struct SelectionList;
struct SelectionBuffer;

// flags3 bit of a guard caught in a guard loop: it halts once on station.
constexpr uint32_t SHIP3_GuardLoop = 0x8;

// One station-keeping step of a guard near one charge; rotMask is 1 when the
// guard's order ran its passive attack this tick (it may keep turning).
void cmdProtectFollowShip(Ship* guard, Ship* charge, int32_t rotMask);
// The same near the box centre of a group of charges (at least one).
void cmdProtectFollowGroup(Ship* guard, SelectionList* charges, int32_t rotMask);
// 1 when the chain of guard orders that starts at the ships leads back to a
// ship of the order within eleven levels; callers start with the order's
// ships, an empty buffer and depth 0.
int32_t cmdProtectChainTest(const GroupOrder* order, const SelectionList* ships, SelectionBuffer* found, int32_t depth);
// Sets or clears the guard-loop mark of every ship of the order.
void cmdProtectLoopMark(GroupOrder* order);
// The per-tick check: guard orders whose charge an enemy hit this tick turn
// on the attacker's formation (orders made during the walk wait a tick).
void cmdProtectRetaliate(LinkedList* orders);
