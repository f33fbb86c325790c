// Collision detection: the world collision data of an object and the
// per-tick passes.  Until collision detection is built the passes and the
// blob refresh are only logged.
#pragma once
#include <cstdint>

struct Ship;
struct UnivObject;
struct Vector3;

// Navigation counters of the flying code, zeroed by every universe tick.
extern uint32_t collNavigations;
extern uint32_t collNavCandidates;
extern uint32_t collNavTests;

// Recomputes the object's world collision sphere (nothing without the collides flag).
void collUpdateWorldBounds(UnivObject* object);
// The blob refresh of the tick: a full rebuild, or a re-sort of every blob's members.
void collBlobsRebuild();
void collBlobsSortMembers();
// Bullets, missiles and mines against what they can hit.
void collWeaponPass();
// Ships against ships, resources and derelicts.
void collShipPass();

// Distance from the end of a vector (or a distance) to the target's surface:
// the vector's length (fast square root) or the distance, less the target's
// approximate collision radius; 0 when that is not positive. The asking ship
// (may be null) is not read.
float collSurfaceDistVec(const Ship* ship, const UnivObject* target, const Vector3* vector);
float collSurfaceDist(const Ship* ship, const UnivObject* target, float distance);
