// Collision detection: the world collision data of an object and the
// per-tick passes.  Until collision detection is built the passes and the
// blob refresh are only logged.
#pragma once
#include <cstdint>

struct UnivObject;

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
