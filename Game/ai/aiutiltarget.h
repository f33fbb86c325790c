// Computer-player utilities: the places and attack distribution that moves
// and handlers use — the intruder nearest a team, the safest point away
// from the enemy fleets, staging points beyond or on the near side of the
// home blob, rescues of attacked ships, and how a team's attack is split
// among its ships and narrowed by their type.  They read the fleets of the
// current managers step (ai/aiutilfleet.h) and draw from the computer
// players' stream where stated.  Main thread only, with aiCurrentPlayer set.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct AITeam;
struct Blob;
struct SelectionList;
struct Ship;

// Tunables ("AIPlayer.script").
extern int32_t aiuRescueMultipleMinShips;
extern int32_t aiuRescueEnemyMultipleMinShips;
extern int32_t aiuRescueNoMultipleFormation;
extern int32_t aiuRescueTeamMultipleFormation;
extern int32_t aiuRescueBothMultipleFormation;
extern float aiuSafestStandoffDistMult;
extern int32_t aiuCorvetteKamikazeHealth;
extern float aiuFindUnarmedProtectionStrength;
extern float aiuHarassProtectionRadius;
extern float aiuUnarmedUndefendedModifier;
extern float aiuUnarmedModifier;
extern float aiuFighterVulnerableModifier;

// Blob score factors of resource placement ("AIResourceMan.script").
extern float aiuControllerFactorFriendliesPresent;
extern float aiuControllerFactorEnemiesOutnumbered;
extern float aiuControllerFactorEnemiesPresent;
extern float aiuControllerFactorInBetween;
extern float aiuControllerFactorNotInBetween;

// The resource side factor of a blob: whether it lies between the own and
// the facing mothership (1 without either).
float aiuResourceSideFactor(const Blob* blob);
// The blob's resource value times its presence and side factors.
float aiuResourceBlobScore(const Blob* blob);
// The centre of the best-scoring blob (the first of equals); false without
// blobs.
bool aiuBestResourceBlob(Vector3* out);

// Candidates of the seen enemy fleets (new lists, or null when empty): the
// ships of fleets with nothing but resource, non-combat, allied or salvage
// ships; unarmed ships; capital ships (not the field frigates, gravity
// wells or motherships).
SelectionList* aiuUndefendedTargets();
SelectionList* aiuUnarmedTargets();
SelectionList* aiuCapitalTargets();
Ship* aiuNearestUndefendedTarget(const Ship* ship);
// The candidate nearest the list's first ship whose protectors within the
// radius the statistics rate weak; null when none.
Ship* aiuUnprotectedUnarmedTarget(const SelectionList* teamShips, float radius);
Ship* aiuUnprotectedCapitalTarget(const SelectionList* teamShips, float radius);
// The best of the undefended, unarmed and capital candidates by weighted
// squared distance (a collector at the facing mothership is never chosen).
Ship* aiuBestHarassTarget(const SelectionList* teamShips);
// The enemy ship nearest the point, of fleets nearer than every fleet
// before them, that is no fighter or corvette and not allied; null without.
Ship* aiuNearestHeavyEnemy(const Vector3* point);
// One enemy ship of each seen enemy fleet whose centre lies within the
// squared range of the point: the first of its ships within that range,
// skipping fighters in a fleet of at most three enemy ships.  A new list, or
// null when no fleet gives one.
SelectionList* aiuFleetsNearPoint(const Vector3* point, float rangeSq);
// The capture candidates: the chosen enemy's costliest heavy type's ship
// nearest the team's fleet, the same of the other enemies, the nearest
// heavy enemy; null slots when not found.
struct AiuHeavyTargets {
    Ship* ships[3];
};
AiuHeavyTargets aiuHeavyTargets(const SelectionList* teamShips);

// The defence manager's mothership attacker nearest the list's first ship,
// major threats first; null without attackers.
Ship* aiuNearestIntruder(const SelectionList* teamShips);
// A point distance from the centre of the list away from the enemy fleets
// near it; (0, 0, 0) when none is near.
void aiuSafestPoint(Vector3* out, const SelectionList* list, float distance);
// Staging points relative to the home ship's blob and the ship's: the
// nearest blob (or enemy fleet) beyond the home blob, or the farthest one
// on its near side, as a drawn point around it; (0, 0, 0) without one.
void aiuBlobBeyond(Vector3* out, const Ship* home, const Ship* ship);
void aiuBlobNearSide(Vector3* out, const Ship* home, const Ship* ship);
void aiuFleetBeyond(Vector3* out, const Ship* home, const Ship* ship);
void aiuFleetNearSide(Vector3* out, const Ship* home, const Ship* ship);

// Puts an attack on the attackers of the own ship in front of the team's
// current move when the defence there needs help; 1 when it did.
int32_t aiuRescueShip(Ship* ship, AITeam* team);
// Takes every ship of the type out of the list and rescues the one nearest
// the team's first ship; that ship, or null.
Ship* aiuRescueOfType(SelectionList* list, AITeam* team, int32_t shipType);

// Narrows the targets in place to the ships of one type the attackers'
// type prefers (draws from the stream as each test is reached).
void aiuRefineTargets(const SelectionList* attackers, SelectionList* targets);
// One target is attacked at once; more are refined first.
void aiuAttackRefined(const SelectionList* ships, SelectionList* targets);
// The ships by type, each group attacking the refined targets; the ship
// list is emptied on the way.
void aiuAttackByType(SelectionList* ships, SelectionList* targets);
// The team attacks the targets: a script team with all its ships; other
// teams with the ships that can attack, the others guarding them.
void aiuTeamAttack(AITeam* team, const SelectionList* targets);
// Target j is attacked by its share of the ships, the last target also by
// the rest.
void aiuSplitAttack(const SelectionList* ships, const SelectionList* targets);
// Docks the ships spread over the hosts: all with a single host; with more
// (the first 20 count) each ship with the host of the least distance plus
// the busy penalty of a host at or over its room, one dock order per host.
void aiuDockSpread(const SelectionList* ships, const SelectionList* hosts);
