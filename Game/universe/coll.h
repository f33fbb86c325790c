// Collision detection: the world collision data of every colliding object
// (sphere centre and the eight corners of its oriented box), the point, box
// and ray tests other modules use, the blob refresh of the tick and the two
// per-tick passes that find contacts blob by blob and hand each one to its
// responder.  Main thread only, inside universe ticks.
//
// A box is given in object coordinates by its origin (statics boxCorner) and
// its extents along up, right and heading (boxExtent x, y, z); an extent up
// of 0 means the object has no box.  Corner c0 is the rotated origin, c6 the
// opposite corner; corners are kept relative to the object's position.  Box
// faces are numbered like the thrust directions: 0 up side, 1 down side,
// 2 right side, 3 left side, 4 front, 5 back; -1 no face.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct Ship;
struct UnivObject;
struct StaticsCollision;

// Navigation counters of the flying code, zeroed by every universe tick.
extern uint32_t collNavigations;
extern uint32_t collNavCandidates;
extern uint32_t collNavTests;

// Counters of the two passes, zeroed at the start of their pass; read for
// display only.  Candidates count pairs (ship pass) or weapons (bullets,
// missiles, mines); tests count those that pass the first cheap tests.  A
// missile's tests against mines are mine tests.
struct CollStats {
    uint32_t shipShipCandidates, shipShipTests;
    uint32_t shipResourceCandidates, shipResourceTests;
    uint32_t shipDerelictCandidates, shipDerelictTests;
    uint32_t bulletCandidates, bulletTests;
    uint32_t missileCandidates, missileTests;
    uint32_t mineCandidates, mineTests;
};
extern CollStats collStats;

// Recomputes the world sphere offset, collision centre, box corners and (for
// ships) the engine position; nothing for an object without the collides flag.
void collUpdateWorldBounds(UnivObject* object);
// The eight box corners only (nothing for an object without a box).
void collBoxCornersUpdate(UnivObject* object);
// Clears the box origin and extents: no box.
void collBoxClear(StaticsCollision* collision);
// 1 when the point lies inside the object's box; 1 for an object without a box.
int32_t collPointInBox(const UnivObject* object, const Vector3* point);
// 1 when a corner of b lies inside a's box (tolerance 1e-6).
int32_t collBoxCornerInBox(const UnivObject* a, const UnivObject* b);
// 1 when the two boxes overlap, or when either object has no box.
int32_t collBoxesIntersect(const UnivObject* a, const UnivObject* b);
// Distance along the ray (unit direction) to the object's box: 0 when the
// origin is inside the box or the object has no box, -1 when the ray misses
// within length or starts behind the object (pointing away from its
// position).  face receives the face hit (-1 when none).
float collRayBoxHit(const UnivObject* object, const Vector3* origin, const Vector3* direction, float length,
                    int32_t* face);

// 1 when no ship friendly to the shooter's player (other than shooter and
// target) lies on the line of fire from the muzzle along the unit direction:
// up to the target (null: no target, and only the shooter's blob is looked
// at; a target in another blob adds every blob the line crosses ahead).
int32_t collLineOfFireClear(const Ship* shooter, const UnivObject* target, const Vector3* muzzle,
                            const Vector3* direction);

// 1 when one of the two is a kamikaze ship flying into the other, its attack
// target; the damage of the hit is then dealt to both.  0 otherwise.
int32_t collKamikazeImpact(UnivObject* a, UnivObject* b);

// The four steps that the tick calls also log their call (core/calllog.h),
// so that the order of the tick's steps can be checked.
// The blob refresh of the tick: a full rebuild (freeing every blob first on
// a blob reset request), or a re-sort of every blob's members.
void collBlobsRebuild();
void collBlobsSortMembers();
// Bullets, missiles and mines against what they can hit.
void collWeaponPass();
// Ships against ships, resources and derelicts, blob by blob.
void collShipPass();

// Distance from the end of a vector (or a distance) to the target's surface:
// the vector's length (fast square root) or the distance, less the target's
// approximate collision radius; 0 when that is not positive. The asking ship
// (may be null) is not read.
float collSurfaceDistVec(const Ship* ship, const UnivObject* target, const Vector3* vector);
float collSurfaceDist(const Ship* ship, const UnivObject* target, float distance);
