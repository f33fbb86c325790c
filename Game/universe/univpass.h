// Per-tick object passes: once per universe tick, after the orders have run,
// everything that moves is moved, list by list, and every ship gets its
// housekeeping before and after physics.  Riders attached to a host move
// after every other ship, so they follow the host's new pose.  Main thread
// only; every pass takes a node's successor before its object may be freed.
//
// Built so far: minor asteroids, derelicts, resources, ships (death timer,
// moving aside, stabilising, physics of ships neither grouped nor attached,
// attached riders, end-of-tick bookkeeping, self-repair, frame-update
// operations) and the world-shape test.  Bullets,
// missiles, effects and regrowth are only logged until guns, missile flight
// and effects exist; the ship housekeeping of steering, tactics and orders
// joins when those modules are built.
#pragma once
#include <cstdint>

struct UnivObject;
struct Ship;

// Level setting: minor asteroids (Asteroid0) get physics in single player.
extern int32_t Asteroid0sCanMove;

void univPassMinorAsteroids();
void univPassBullets();
void univPassMissiles();
// The pass of a universe paused by a script: only the end-of-tick update of every ship.
void univPassShipsPaused();
void univPassDerelicts();
void univPassResources();
void univPassShips();
void univPassEffects();
// The end-of-tick update of every ship and the frame-update operations, on frame 1.
void univShipsFirstTick();
// The resource regrowth step.
void univRegrowResources();

// Ship housekeeping before physics: the death timer first; nothing more for
// a dying ship; then the step of a ship that is moving aside and automatic
// stabilising (a ship that nothing steered this tick brakes after a few ticks).
void univShipBeforePhysics(Ship* ship);
// Ship housekeeping after physics: attacker and countdown bookkeeping, cloak
// visibility, self-repair, and the frame-update buffer.
void univShipEndOfTick(Ship* ship);
// The end-of-tick update of a dying ship.
void univShipEndOfTickDying(Ship* ship);

// 1 when the object's position lies outside the world: x and y outside the
// ellipse of radii smUniverseSizeX and smUniverseSizeY about the origin, or z
// beyond +-smUniverseSizeZ.  The object is not moved.
int32_t univOutsideWorld(const UnivObject* object);
