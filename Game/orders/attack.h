// Attack steps: stand-in until the module is built.  The clean-ups clear the
// attack state the command layer keeps in each ship; target assignment gives
// every ship the first target.  The steps only decide when the targets are
// gone (an empty target list) and then start the fly-on of strike craft; the
// fighting itself is not done yet.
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

// One tick of an attack whose ships fight one by one; 1 when the targets are
// gone.  Then strike craft (no swarmers among them) fly on: the order gets
// ORDERFLAG_FLYON with its first leg along the first ship's heading, each
// ship's flyOnStart its position.  Other ships keep their position as
// flyOnStart; the result is 1 at once when the order has flags, else once
// every ship stands still.
int32_t cmdAttackStep(GroupOrder* order);
// The same for a formation that fights as a formation.
int32_t cmdAttackStepGroup(GroupOrder* order);
// One tick of passive fire; 1 when the passive attack is over (no targets left).
int32_t cmdPassiveAttackStep(GroupOrder* order);
// 1 when the target's surface is nearer to the ship than 10000 or than the
// ship's bullet range for its tactics.
int32_t cmdTargetInReach(const Ship* ship, const UnivObject* target);
