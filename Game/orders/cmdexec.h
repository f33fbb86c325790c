// Order execution: once per universe tick every order of the order list is
// stepped by its type (moves, attacks, guards, halts, docks, collects,
// parades, builds, specials), and the orders that have done their work are
// deleted or rest as ORDER_NONE while they still carry a guard, passive
// attack, formation or fly-on.  Formation orders move their leader here and
// leave the members to the formation flight.
//
// rotMask below is 1 when the order had passive-attack targets this tick (its
// ships may turn to fire at them), else 0.  Main thread only, deterministic.
#pragma once
#include <cstdint>

#include "core/list.h"

struct GroupOrder;
struct SelectionList;

// One tick of every order.  An order one of whose ships is locked (or, in the
// campaign, gone into hyperspace) waits that tick.
void cmdOrdersExecute(LinkedList* orders);
// Each ship flies to its own destination, then halts and (unless it keeps
// facing its targets: rotMask and its statics allow turning to retaliate, or
// it attacks while moving) levels out along the order's heading.  1 once
// every ship has arrived and stands still and level.
int32_t cmdMoveStepShips(GroupOrder* order, int32_t rotMask);
// The same for the first ship alone, flying to the order's destination at the
// formation's travel speed; the members follow by formation flight.
int32_t cmdMoveStepLeader(GroupOrder* order, int32_t rotMask);
// Halts every ship (motion only when rotMask and its statics let it turn to
// retaliate); 1 once every ship stands still.
int32_t cmdShipsStop(GroupOrder* order, int32_t rotMask);
// Calls every ship's special operation (with the special targets when the
// order has any); a type without the operation counts as done.  1 once every
// ship reports done.
int32_t cmdSpecialStep(GroupOrder* order);
// Creates the ordered ship once the universe frame has passed the order's
// done frame; 1 when it did.
int32_t cmdBuildOrderStep(LinkedList* orders, GroupOrder* order);
// One tick of the fly-on of strike craft whose targets are gone: legs from
// each ship's flyOnStart, turned every "TW_HOLDING_PATTERN_PATHTIME" seconds
// (only the leader flies in a formation).  1 once more than
// "TW_HOLDING_PATTERN_NUM_TURNS" turns are done, or when there are no ships.
int32_t cmdAttackDoneFlyOn(GroupOrder* order, SelectionList* ships);
// Puts the ships of a flown-on order (not a formation) into delta formations
// of at most 11 ships, fighters, corvettes and the rest apart, each keeping
// the order's passive-attack targets and guard charges.
void cmdStrikeGroupsFormUp(LinkedList* orders, GroupOrder* order);
// The smallest squared distance from the order's first ship to one of its
// targets; 1e21 when there is no target (or no ship).
float cmdNearestTargetDistSq(const GroupOrder* order);
