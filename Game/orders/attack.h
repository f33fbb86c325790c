// Attack steps: stand-in until the module is built.  The clean-ups clear the
// attack state the command layer keeps in each ship; target assignment gives
// every ship the first target.
#pragma once
#include <cstdint>

struct Ship;
struct GroupOrder;
struct SelectionList;
struct UnivObject;

// Clears the ship's attack state (target, reaction, events).
void cmdShipAttackStateClear(Ship* ship);
// Clears ORDERFLAG_MOVEATTACK and the attack state of every ship of the order.
void cmdAttackOrderCleanup(GroupOrder* order);
// Every ship of the order aiming at target loses it.
void cmdShipsTargetForget(GroupOrder* order, UnivObject* target);
// Hands the targets to the attackers, with fighter pairing when pairing is set.
void cmdAttackTargetsAssign(SelectionList* attackers, SelectionList* targets, int32_t pairing);
