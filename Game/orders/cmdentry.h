// Order entry points: every order that reaches the ships (from the player's
// interface, a sync packet, a computer player or a mission script) enters
// here.  They decide which orders are kept and changed in place, which ships
// leave their old orders and when a new order is made:
//   1. the commanded list is copied;
//   2. the order list is walked up to the order that was last when the walk
//      began; every non-empty order wholly inside the copy is kept, its ships
//      taken out of the copy and the order changed in place;
//   3. the ships left go to the entry point's new-order routine, which changes
//      an order of exactly those ships, or takes them out of their orders and
//      appends a new one.
// List arguments are the caller's; what is kept is copied.  Values that come
// from outside (players, amounts, kinds, tactics, formation types) are checked
// here: a bad one changes nothing.  Main thread only, deterministic.
#pragma once
#include <cstdint>

#include "core/list.h"
#include "core/vecmath.h"

struct Ship;
struct GroupOrder;
struct SelectionList;
struct PlayerRecord;

// Bounds of the scuttle delay in seconds.
extern float CMD_SCUTTLE_DELAY_MIN; // 0
extern float CMD_SCUTTLE_DELAY_MAX; // 1

void cmdMoveShips(LinkedList* orders, SelectionList* ships, Vector3 from, Vector3 to);
void cmdMoveOrderChange(LinkedList* orders, GroupOrder* order, Vector3 from, Vector3 to);
void cmdMoveOrderNew(LinkedList* orders, SelectionList* ships, Vector3 from, Vector3 to);
// Gives every ship its own destination around destination, keeping a share of
// the group's spread that grows with the distance moved.
void cmdShipsDestinationsSet(SelectionList* ships, Vector3 centre, Vector3 destination);

// Paid hyperspace jump; each group keeps its offset from the commanded point.
void cmdHyperspaceShips(LinkedList* orders, SelectionList* ships, Vector3 from, Vector3 to);
int32_t cmdHyperspaceCostGet(float distance, const SelectionList* ships);
void cmdHyperspaceOrderChange(GroupOrder* order, Vector3 from, Vector3 to);
void cmdHyperspaceOrderNew(LinkedList* orders, SelectionList* ships, Vector3 from, Vector3 to);

// Attack.  cmdAttackShips drops from the caller's list the ships that cannot attack.
void cmdAttackShips(LinkedList* orders, SelectionList* ships, SelectionList* targets);
GroupOrder* cmdAttackOrderNew(LinkedList* orders, SelectionList* ships, SelectionList* targets);
void cmdAttackOrderChange(GroupOrder* order, SelectionList* targets);

void cmdPassiveAttackShips(LinkedList* orders, SelectionList* ships, SelectionList* targets);
int32_t cmdPassiveAttackAllowed(const GroupOrder* order, const SelectionList* targets);
void cmdPassiveAttackSet(GroupOrder* order, SelectionList* targets);

void cmdSpecialShips(LinkedList* orders, SelectionList* ships, SelectionList* targets);
void cmdSpecialOrderChange(GroupOrder* order, SelectionList* targets);

void cmdHaltShips(LinkedList* orders, SelectionList* ships);
void cmdHaltOrderChange(GroupOrder* order);
void cmdHaltOrderNew(LinkedList* orders, SelectionList* ships);

// Tactics 0 Evasive, 1 Neutral, 2 Aggressive; other values are refused.
void cmdTacticsSet(LinkedList* orders, SelectionList* ships, int32_t tactics);
void cmdKamikazeShips(LinkedList* orders, SelectionList* ships);
void cmdScuttleShips(LinkedList* orders, SelectionList* ships);
// Moves amount resource units between two players of the game; refused when
// the amount is below 1 or above the sender's units, for kinds 101-103, for a
// player index outside the game and for an eliminated player.
void cmdResourcesTransfer(int32_t ignored, int32_t toPlayer, int32_t fromPlayer, int32_t amount, int32_t kind);

// Research: operation 0 puts the player's lab on the technology, 1 makes it
// idle; other operations, players outside the game and negative labs are refused.
void cmdResearchCommand(int32_t operation, int32_t playerIndex, int32_t lab, int32_t technology);

// Alliances: hands its three values (type 1 form, 2 break; the two
// players) to the alliance module's hook, which it registers at start-up.
using CmdAllianceHook = void (*)(int32_t type, int32_t first, int32_t second);
void cmdAllianceHookSet(CmdAllianceHook hook);
void cmdAllianceRequest(int32_t type, int32_t first, int32_t second);

// A construction job: when the builder exists and the player is in the game,
// hands command, a (the count word), b (the ship type), c (the race), the
// player and the builder to the construction manager's job backend, which
// registers itself; without one the job is dropped.
using CmdConstructionHook = void (*)(int32_t command, int32_t a, int32_t b, int32_t c, int32_t playerIndex,
                                     Ship* builder);
void cmdConstructionHookSet(CmdConstructionHook hook);
void cmdConstructionJob(int32_t command, LinkedList* ignored, int32_t a, int32_t b, int32_t c, int32_t playerIndex,
                        Ship* builder);

// Launching.
void cmdLaunchShips(LinkedList* orders, SelectionList* ships, Ship* host);
void cmdLaunchShip(LinkedList* orders, SelectionList* oneShip, Ship* host);
// The player's five auto-launch bits; a bit turned on launches its host's ships.
void cmdAutoLaunchSet(uint32_t bits, int32_t playerIndex);
int32_t cmdAutoLaunchHosts(PlayerRecord* player, uint32_t mask);
void cmdAutoLaunchOfHost(PlayerRecord* player);

// A finished ship inside its builder, launched at once when the builder's
// auto-launch bit is set or the builder is over capacity; null without a
// builder, for a player outside the game or an eliminated one.
Ship* cmdBuiltShipCreate(LinkedList* orders, int32_t shipType, int32_t race, int32_t playerIndex, Ship* builder);
// Timed build: paid now, the ship comes out buildTime ticks after the builds
// of its type pending at the same builder.  Refused when unaffordable.
void cmdBuildShipTimed(LinkedList* orders, int32_t shipType, int32_t race, int32_t playerIndex, Ship* builder);

// Guarding.
GroupOrder* cmdProtectShips(LinkedList* orders, SelectionList* guards, SelectionList* protectees);
void cmdProtectOrderChange(GroupOrder* order, SelectionList* protectees);

// Parades and formations.
void cmdParadeShips(LinkedList* orders, SelectionList* ships);
void cmdParadeJoin(LinkedList* orders, Ship* ship, Ship* host);
void cmdFormationShipAppend(Ship* ship, GroupOrder* order);
void cmdFormationShipJoin(Ship* ship, GroupOrder* order);
void cmdLaunchedShipRejoin(LinkedList* orders, Ship* ship, Ship* host);
