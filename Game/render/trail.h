// Engine trails: stand-in until the module is built.  Until trails are drawn,
// no statics file carries a trail description and the module's start-up and
// shutdown are only logged.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct TrailStatic;

// The trail keys of a statics file as a new description; null when the file
// has none.
TrailStatic* trailStaticsLoad(const char* directory, const char* fileName);
// Frees a description; null is ignored.
void trailFree(TrailStatic* trail);

void trailInit();
void trailClose();

struct Ship;
struct ShipTrail;
// A new engine trail of the ship for one engine; freed with trailShipFree.
ShipTrail* trailShipCreate(uint32_t style, Ship* ship, int32_t trailType, int32_t engine);
void trailShipFree(ShipTrail* trail);

struct MissileTrail;
struct Missile;
// A new trail of the missile from the description and the two trail
// parameters of its statics; freed with trailMissileFree.
MissileTrail* trailMissileCreate(TrailStatic* description, Missile* missile, const float parameters[2]);
void trailMissileFree(MissileTrail* trail);
// Adds the head position to a missile trail every trail period.  Until
// trails are drawn the call is only logged.
void trailMissileUpdate(MissileTrail* trail, const Vector3* head);
// The per-tick update of an engine trail at its ship's engine position.
// Until trails are drawn it does nothing (not logged: it runs for every
// engine every tick).
void trailShipUpdate(ShipTrail* trail);
// Empties an engine trail (its segments and counters).
void trailEmpty(ShipTrail* trail);
// Makes every engine trail of the ship sputter (on nonzero) or burn steadily,
// as its damage shows.  Until trails are drawn it does nothing (not logged:
// the damage effects call it for every visible ship every tick).
void trailShipDamageSet(Ship* ship, int32_t on);

// Rebuild the trail colour ramps of the ship types and the missiles.
void trailColorsRecolorShips();

void trailColorsRecolorMissiles();
