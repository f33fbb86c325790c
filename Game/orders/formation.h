// Formations: the ships of one order kept in a fixed shape around a leader,
// the first ship of the order's ship list.  This module owns the formation
// types and their tunables ("Formation.script"), the geometry that gives every
// member its slot (Ship::formationOffset), the sorting of the ships and their
// assignment to slots, the formation fields of an order and the entry point
// through which ships are put into formation.
//
// A slot offset (u, r, f) of a member is the point leader position + u x up +
// r x right + f x heading, with the columns of the leader's orientation (or
// the order's locked orientation).  Sphere offsets are world x, y, z from the
// sphere's centre instead.  Main thread only.
#pragma once
#include <cstdint>

#include "core/list.h"
#include "core/tweak.h"
#include "core/vecmath.h"

struct Ship;
struct GroupOrder;
struct SelectionList;
struct SelectionBuffer;

// Formation types are the enum beside the order record (orders/cmd.h):
// DELTA_FORMATION 0 ... CUSTOM_FORMATION 6 are formations, NO_FORMATION 7
// answers for ships in none, SAME_FORMATION 8 is a keyword only.
constexpr int32_t FORMATION_TYPE_COUNT = 7;

// Per formation type: 1 when its ship list is sorted by size before the
// positions are computed.
extern const int32_t formationSortBySize[FORMATION_TYPE_COUNT];

// Tunables of "Formation.script".
extern uint8_t FORMATION_TRAVEL_SLOWEST_SHIP; // copied into the order; nothing depends on it
extern float DELTA_FORMATION_PADDING_SCALE;
extern float BROAD_FORMATION_PADDING_SCALE;
extern float DELTA3D_FORMATION_PADDING_SCALE;
extern float CLAW_FORMATION_PADDING_SCALE;
extern float CLAW_FORMATION_CURVATURE;     // growth of the claw's forward bend per four members
extern float WALL_FORMATION_PADDING_SCALE; // times the leader's size
extern float WALL_FORMATION_PADDING;       // added to the wall spacing
extern float SPHERE_FORMATION_PADDING_SCALE;
extern float SPHERE_MINIMUM_RADIUS;
extern float SPHERE_MAXIMUM_RADIUS;
extern float SPHERESIZE_IGNORE_NUMDECLINATIONS; // centre size above which the ring count is ignored
extern float FORMATION_TRAVELVEL_MAXSCALE;
extern float FORMATION_TRAVELVEL_MINSCALE; // also the speed scale of a new formation
extern float FORMATION_ERROR_BIG;
extern float FORMATION_ERROR_NEGLIGIBLE;
extern float TARGETDRONE_FORMATION_SIZE; // size of every target drone in a wall
extern const TweakEntry formationTweakTable[];

// Sphere ring tables: table k holds k + 1 rings of places between the two
// poles; capacity counts the places of the rings, the poles and the centre.
struct FormationSphereRing {
    float cosElevation;
    float sinElevation;
    int32_t shipsOnRing;
    float cosStep; // of the turn from one place of the ring to the next
    float sinStep;
};
struct FormationSphereTable {
    int32_t capacity;
    int32_t ringCount;
    FormationSphereRing* rings;
};
constexpr int32_t FORMATION_SPHERE_TABLES = 50;
// The tables in use: built when the universe first loads statics, freed when
// it releases them all.
extern FormationSphereTable* formationSphereTables;
// The 50 tables in one heap block.
FormationSphereTable* formationSphereTablesBuild();
void formationSphereTablesFree(FormationSphereTable* tables);

// Puts the ships into a formation of the given type: an order of exactly these
// ships that already is a formation takes the new type; one that moves, guards
// or attacks becomes the formation; otherwise a new ORDER_NONE order with
// ORDERFLAG_FORMATION takes the ships and goes on with what most of them did.
// A type outside DELTA_FORMATION..CUSTOM_FORMATION is refused with a message.
void formationShips(LinkedList* orders, SelectionList* ships, int32_t type);
// What a new formation of these ships should go on doing: 0 nothing, 1 the
// move most of them were on (destination set), 2 the attack most of them were
// on (targets filled; an empty buffer is freed).
int32_t formationContinueOrder(const SelectionList* ships, Vector3* destination, SelectionBuffer* targets);
// The vote of formationContinueOrder: {order, count} entries with room for
// capacity orders; one vote per call, a new order taking the next entry (votes
// beyond the capacity are dropped).  The winner has the highest count, the
// first entry to reach it on ties; null for no votes.
struct FormationVote {
    GroupOrder* order;
    int32_t count;
};
struct FormationVoteTable {
    FormationVote* entries;
    int32_t capacity;
    int32_t count;
};
void formationVoteInit(FormationVoteTable* table, int32_t capacity);
void formationVoteAdd(FormationVoteTable* table, GroupOrder* order);
GroupOrder* formationVoteWinner(const FormationVoteTable* table);
void formationVoteFree(FormationVoteTable* table);
// Initialises the formation fields, points every ship's formationOrder at the
// order and assigns the slots.
void formationOrderInit(GroupOrder* order, int32_t type, int32_t resetMirror);
// Sorts, chooses the leader and assigns the slots.
void formationSetup(GroupOrder* order);
// Sorts when the list is not sorted as its type wants, then computes the positions.
void formationRecompute(GroupOrder* order);
// Computes the positions alone.
void formationPositionsUpdate(GroupOrder* order);
// Writes every member's formationOffset (and, for spheres, formationDirection).
void formationPositionsCompute(GroupOrder* order);
void formationSpherePositions(GroupOrder* order);
// Sorts the list by size when its type wants it and marks the order sorted.
void formationShipsSort(GroupOrder* order);
// Larger ships first; equal sizes nearer the reference point first, then by
// ship ID; the last cloak generator then leads.
void formationShipsSortBySize(SelectionList* ships);
// Sum over the members of the squared distance between ship and slot, from
// the leader's present position and orientation; 0 for a sphere or one ship.
float formationError(const GroupOrder* order);
// travelSpeed from the slowest member and the order's speed scale.
void formationSpeedUpdate(GroupOrder* order);
// The smallest effective top speed of the list times scale.
float formationSlowestFactor(const SelectionList* ships, float scale);
// Removes the ship, moving the members of its arm up; its former index, -1
// when absent.  The caller recomputes the slots.
int32_t formationShipRemove(GroupOrder* order, Ship* ship);
// The type of the formation order of exactly these ships, else NO_FORMATION.
int32_t formationTypeOfShips(LinkedList* orders, const SelectionList* ships);
void formationShipOrderSet(Ship* ship, GroupOrder* order);
// Freezes the formation's orientation as the leader's (reversed: with its
// heading turned back); unlocking lets the members follow the leader again.
void formationHeadingLock(GroupOrder* order, int32_t reversed);
void formationHeadingUnlock(GroupOrder* order);
// Keyword of a type (null when none), type of a keyword (-1 when none), and
// the player-facing name (type -1: the military parade; null when none).
const char* formationTypeName(int32_t type);
int formationTypeFromName(const char* name);
const char* formationNiceName(int32_t type);
// Registers formationTypeFromName with the tweak parsers; once, at start-up,
// before the first script is read.
void formationNamesRegister();
// One tick of member flight: each member steers to its slot matching the
// leader's (or the sphere centre's) velocity, turns to the formation's
// heading when close and stops there; stationary when the formation does not
// travel this tick, retaliating while its ships may turn on attackers (then
// members that turn to retaliate only keep their places).  Every
// FORMATION_ERROR_CALCULATE_RATE + 1 frames the mean squared miss sets the
// speed scale and the travel speed.
void formationFlightUpdate(GroupOrder* order, int32_t stationary, int32_t retaliating);
// Puts every member exactly on its slot with the formation's orientation
// (sphere members around the sphere's centre) and the full speed scale.
void formationMembersSnap(GroupOrder* order);
// Flies a wingman diagonally behind its pair leader on the right; with align
// it also turns to the leader's heading when close.
void formationAttackFly(Ship* ship, Ship* leader, int32_t align);
