// Computer-player utilities, the stateful side: the per-step picture of the
// fleets (one record per collision blob, built at the start of a managers
// step and freed at its end), the tests built on it, the strength
// comparison, and the order wrappers through which every computer-player
// and script-team order reaches the network command layer.  A computer
// player sees an enemy fleet only when one of its own ships shares the blob.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct AIPlayer;
struct PlayerRecord;
struct ResourceObject;
struct SelectionList;
struct Ship;

struct AIFleet {
    Vector3 centre;
    float radius;
    int32_t enemyStrength; // ships of the computer player's enemy
    int32_t enemyValue;
    int32_t otherStrength; // ships of everyone else but the player (allies included)
    int32_t otherValue;
    int32_t ownStrength;
    int32_t ownValue;
    int32_t ownCollectors;
    int32_t seen;          // 1 when the player has a ship in the blob
    int32_t hasMothership; // 1 when a ship is its player's mothership
    SelectionList* ships;  // the blob's ships without the unseen cloaked enemies; owned
};

struct AIFleetList {
    int32_t count;
    AIFleet** fleets;
};

// Valid from aiuFleetsBegin to aiuFleetsEnd.
extern AIFleetList aiuEnemyFleets;
extern AIFleetList aiuOwnFleets;
// The blob of the player's mothership (its ships are the blob's own list and
// its sums stay 0), or null.
extern AIFleet* aiuMothershipFleet;

void aiuFleetsBegin(PlayerRecord* player);
void aiuFleetsEnd();
int32_t aiuEnemyFleetCount();
void aiuSortKnownEnemies(AIPlayer* aiPlayer);
void aiuMovePrimaryEnemyShips(AIPlayer* aiPlayer);
// The first own (else enemy) fleet holding every ship of the list (mode
// nonzero) or its first ship (mode 0); null when none.
AIFleet* aiuFleetOfList(const SelectionList* list, int32_t mode);
AIFleet* aiuFleetOfShip(const Ship* ship);
bool aiuShipTargetable(const Ship* ship);
// A new list of the foreign ships at the mothership, or null when none.
SelectionList* aiuEnemiesAtMothership();
// The collector fleets' centres weighted by their collectors; without any,
// the mothership's position (the origin without one).
void aiuCollectorCentre(Vector3* out);

bool aiuNearHome(const Vector3* point);
bool aiuCloakedNearHome();
// Raises the defence manager's cloak alerts; 1 when one was newly raised.
int32_t aiuCloakWatch(bool checkHome);
bool aiuNoEnemyCarrierNear(const Vector3* point, float distanceSquared);
bool aiuEnemyMothershipNear(const PlayerRecord* player, const SelectionList* list, float distance);
bool aiuShipsOutmatched(const SelectionList* ships, const SelectionList* enemies, float factor);

// Order wrappers: 1 when the order was given, 0 when no ship of the list can
// take it or a check failed.
int32_t aiuIssueAttack(const SelectionList* ships, const SelectionList* targets);
int32_t aiuAttackDirect(const SelectionList* ships, const SelectionList* targets);
int32_t aiuIssueMove(const SelectionList* ships, const Vector3* destination);
int32_t aiuIssueDock(const SelectionList* ships, uint32_t dockFlags, Ship* host);
int32_t aiuIssueFormation(const SelectionList* ships, int32_t formation);
int32_t aiuIssueTeamFormation(const SelectionList* ships, int32_t formation);
int32_t aiuIssueGuard(const SelectionList* ships, const SelectionList* guarded);
int32_t aiuIssueSpecial(const SelectionList* ships, const SelectionList* targets);
int32_t aiuIssueCollect(const SelectionList* ships, ResourceObject* resource);
int32_t aiuIssueTactics(const SelectionList* ships, int32_t tactics);
int32_t aiuIssueKamikaze(const SelectionList* ships);
int32_t aiuIssueHalt(const SelectionList* ships);
int32_t aiuIssueScuttle(const SelectionList* ships);
