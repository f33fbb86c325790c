// Defence manager of the computer players: escorts or rovers for the
// resource operation, the sphere of influence around the mothership,
// proximity sensors against cloaked enemies, the mothership defence, and the
// per-step lists of attacked ships and invaders that other managers, moves
// and handlers read.  Runs inside the managers step with aiCurrentPlayer set.
#pragma once
#include <cstdint>

struct AIPlayer;
struct AITeam;
struct SelectionList;
struct Ship;

// Tunables ("AIPlayer.script").
extern float aidMothershipDefenseFleetStrength; // "AID_MOTHERSHIP_DEFENSE_FLEET_STRENGTH" 1.4
extern int32_t aidResconAsfDefendableMultiplier; // "AID_RESCON_ASF_DEFENDABLE_MULTIPLIER" 2
extern uint32_t aidSphereOfInfluenceInterval;    // "AID_SPHERE_OF_INFLUENCE_INTERVAL" 15
extern int32_t aidRovingDefenseLowCountCutoff;   // "AID_ROVING_DEFENSE_LOW_COUNT_CUTOFF" 3
extern int32_t aidRovingDefenseLowCountDivisor;  // "AID_ROVING_DEFENSE_LOW_COUNT_DIVISOR" 4
extern int32_t aidRovingDefenseHighCountDivisor; // "AID_ROVING_DEFENSE_HIGH_COUNT_DIVISOR" 2
extern float aidMothershipAttackerFleetRadius;   // "AID_MOTHERSHIP_ATTACKER_FLEET_RADIUS" 1000

// Team status of the rovers.
constexpr uint32_t AID_FAST_ROVER = 0x1;
constexpr uint32_t AID_SLOW_ROVER = 0x2;

// The defence manager's start for a new player (no mothership-defence team)
// and its close (its lists freed; its teams go with the team list).
void aidInit(AIPlayer* aiPlayer);
void aidClose(AIPlayer* aiPlayer);
// Frees the per-step lists (at the start of every managers step).
void aidListsClear(AIPlayer* aiPlayer);
// One step of the defence manager.
void aidStep();
// The lists become their union with the ships (the caller keeps its list).
void aidReportAttackedResource(const SelectionList* ships);
void aidReportInvaders(const SelectionList* ships);
// A deleted team leaves the defence slots; the mothership-defence slot
// follows the slot that moves (and is -1 when that team goes).
void aidTeamDeleted(AIPlayer* aiPlayer, AITeam* team);
// A new defence team in the next slot; null when the slots are full.
AITeam* aidNewTeam(AIPlayer* aiPlayer);
// Forgets a departing ship; true when a list held it.
bool aidShipDied(AIPlayer* aiPlayer, Ship* ship);
// True when a guard move of one of the player's teams guards the ship.
bool aidShipGuarded(const AIPlayer* aiPlayer, const Ship* ship);
// The mothership defence.
void aidMothershipDefense();
// The worth of the resource operation to defend.
int32_t aidDefendableValue();
