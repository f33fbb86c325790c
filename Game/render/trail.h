// Engine trails.  Built: the trail descriptions of the statics files with
// their per-player colour ramps, and the ramps' recolouring by the players'
// trail colours.  The per-ship and per-missile trails, their updates and
// their drawing stand in until that part is built: their start-up and
// shutdown are only logged.
#pragma once
#include <cstdint>

#include "core/vecmath.h"
#include "render/color.h"

constexpr int32_t TRAIL_PLAYERS = 8;
// The most segments a description may ask for.
constexpr int32_t TRAIL_SEGMENTS_MAX = 1024;
// A ramp entry the file did not give, while the file is read.
constexpr ColorRGBA TRAIL_ENTRY_UNSET = 0x0DFF00FFu;

// A trail description: the segment count n, the frames between two recorded
// points, and a ramp of n colours per player (one block with the ramps).  A
// ramp entry's alpha byte is 0 for an entry the file gave, 0xFF for one
// interpolated between two given ones.
struct TrailStatic {
    int32_t segments;
    int32_t granularity;
    ColorRGBA* ramps[TRAIL_PLAYERS];
};

// The trail keys of a statics file as a new description:
//   trailSegments     "%d"            n (1..TRAIL_SEGMENTS_MAX)
//   trailGranularity  "%d"
//   trailColor        "%d,%d,%d,%d,%d" player, entry, red, green, blue
// Null when the file gives no segment count.  A ramp's unset first and last
// entries take its first and last given ones; unset runs between two given
// entries are interpolated per channel.  A colour line naming a player
// outside 0-7 or an entry outside the ramp is warned about and dropped.
TrailStatic* trailStaticsLoad(const char* directory, const char* fileName);
// Frees a description; null is ignored.
void trailFree(TrailStatic* trail);
// Replaces each ramp's given entries, in order, by its player's trail colours
// (the first by trail colour 0; beyond the last trail colour, the last) and
// interpolates the entries between them again.
void trailColorsRecolor(TrailStatic* trail);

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

// Recolours the descriptions of every loaded ship type's engines, and of
// the missiles.
void trailColorsRecolorShips();

void trailColorsRecolorMissiles();
