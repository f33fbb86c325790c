// Per-tick object passes: once per universe tick, after the orders have run,
// everything that moves is moved, list by list, and every ship gets its
// housekeeping before and after physics.  Riders attached to a host move
// after every other ship, so they follow the host's new pose; research
// station slaves move with their master.  Also the resource regrowth of the
// level's regrowth volumes and the universe queries that harvesting and the
// retaliation scan use.  Main thread only; every pass takes a node's
// successor before its object may be freed.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct UnivObject;
struct Ship;
struct ResourceObject;
struct SelectionList;

void univPassMinorAsteroids();
// Bullets move; one whose life is over stops its beam sound, frees or sets
// free its effect, explodes and blasts when it is a burst bullet, is
// forgotten by the defense fighters that track it and is freed.
void univPassBullets();
// Missiles and mines take their flight step and physics; one whose time is
// up has its death queued without an explosion.
void univPassMissiles();
// The pass of a universe paused by a script: only the end-of-tick update of every ship.
void univPassShipsPaused();
void univPassDerelicts();
void univPassResources();
void univPassShips();
// Effects step; a finished one is freed.
void univPassEffects();
// A departing ship leaves the frame-update and attached-rider buffers of a
// ship pass that is running (their entries are nulled and skipped).
void univPassShipForget(Ship* ship);
// The end-of-tick update of every ship and the frame-update operations, on frame 1.
void univShipsFirstTick();
// The resource regrowth step: each regrowth volume below its count may grow
// one resource (one draw of the universe stream per such volume).
void univRegrowResources();

// Ship housekeeping before physics: the death timer first; nothing more for
// a dying ship; then the step of a ship that is moving aside and automatic
// stabilising; unless a cinematic plays or the ship is being salvaged, its
// tactics step, the out-of-world check and the retaliation scan.
void univShipBeforePhysics(Ship* ship);
// Ship housekeeping after physics: attacker and countdown bookkeeping, cloak
// visibility, damage effects and engine trails, self-repair, and the
// frame-update buffer.
void univShipEndOfTick(Ship* ship);
// The end-of-tick update of a dying ship.
void univShipEndOfTickDying(Ship* ship);

// The enemy ships of the ship's collision blob that it notices within range
// on every axis, in blob order, as a new list (the caller frees it), or null
// when there are none.  A ship that fired lately is noticed only by chance
// (draws of the universe stream).
SelectionList* univNearbyEnemies(Ship* ship, float range);
// The nearest resource to the ship that may be harvested (not too fast, not
// taken by enough collectors, not held, inside the world and, for range > 0,
// within range of centre on every axis), or null.
ResourceObject* univNearestResource(const Ship* ship, float range, const Vector3* centre);
// Sum of resourceValue and count of the resources list, and the number of
// minor asteroids; while a cinematic plays, resources it keeps out are not
// counted.
void univResourceTotals(int32_t* sum, int32_t* count, int32_t* minorCount);

// 1 when the object's position lies outside the world: x and y outside the
// ellipse of radii smUniverseSizeX and smUniverseSizeY about the origin, or z
// beyond +-smUniverseSizeZ.  The object is not moved.
int32_t univOutsideWorld(const UnivObject* object);
