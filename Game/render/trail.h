// Engine trails: the trail descriptions of the statics files with their
// per-player colour ramps, the trails of ship engines and missiles recorded
// every few ticks, and their drawing as ribbons and lines.  The glowing
// engine meshes and the burn glow at the nozzle are in trailglow.h.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/vecmath.h"
#include "core/tweak.h"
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

struct Ship;
struct Missile;

// Kinds of an engine trail: 0-2 ribbons (the engine's trail style), 3-5
// glowing engine meshes.
constexpr uint8_t TRAIL_KIND_LAST_RIBBON = 2;
// Glow states.
constexpr uint8_t TRAIL_GLOW_SHRINKING = 1;
constexpr uint8_t TRAIL_GLOW_GROWING = 2;
constexpr uint8_t TRAIL_GLOW_OFF = 4;
constexpr uint8_t TRAIL_GLOW_ON = 8;

// One recorded point of an engine trail: the nozzle in the world, the
// ship's rotation and position then, and the ribbon's up and right
// directions in the world.  The ring records the directions of a point only
// when a drawing first gathers it (most points are overwritten unseen):
// until then directionsPending is 1 and up and right are stale.
struct TrailSegment {
    Vector3 position;
    Matrix3 rotation;
    Vector3 shipPosition;
    Vector3 up;
    Vector3 right;
    uint8_t flare;
    uint8_t directionsPending;
};

// A ship engine's trail: a ring of the description's n + 1 segment records
// (two without a description), written every granularity + 1 ticks.
struct EngineTrail {
    // What the tick's update of every trail reads fills the first 32 bytes,
    // one cache line wherever the record starts (heap blocks start on 32
    // bytes), so that a trail with no point due costs one line.
    TrailStatic* description; // null: no ribbon colours
    int32_t countdown;  // ticks until the next point
    int32_t writeIndex; // the next record written
    int32_t stored;     // points held, at most n
    uint8_t kind;       // 0-2 ribbons, 3 and 4 glows, 5 a frigate's glow
    uint8_t creationType; // 0 the first engine, 1 the others, 2 or 3 glowing engines
    uint8_t engine;
    uint8_t glowState;
    uint8_t glowCountdown;
    float glowExponent;
    int32_t records;
    Ship* ship;
    float width, height;
    float angle; // ribbons: radians about z, -1 none; glows: the degrees as given
    float ribbonFactor;
    int32_t damage;
    float speedSq, previousSpeedSq;
    int32_t burnCountdown;
    float burnJitter;
    float glowScaleCap;
    // The ribbon's up and right directions in the ship's frame: (0, 1, 0)
    // and (1, 0, 0), turned by the angle about z when there is one.
    Vector3 localUp, localRight;
    TrailSegment segments[]; // records entries
};
static_assert(offsetof(EngineTrail, glowExponent) + sizeof(float) <= 32,
              "the fields of a trail's tick update fill the first 32 bytes");

// A missile's trail: a ring of n + 1 positions.
struct MissileTrail {
    TrailStatic* description;
    Missile* missile;
    float parameters[2]; // the two trail words of the missile statics
    int32_t countdown, writeIndex, stored, records;
    Vector3 points[]; // records entries
};

// The tunables of "Trail.script" that ribbons use.
extern float HALFWIDTH;
extern float HALFWIDTH_FALLOFF;
extern float HALFWIDTH_MIN;
extern float XADJ;
extern int16_t COLORADJUST_FREQ;
extern int16_t COLOR_ADJUST;
extern const TweakEntry trailTweakTable[];

// A new trail of the ship's engine; the creation type is 0 for the first
// engine and 1 for the others of a type with trail colours, otherwise 2 for
// race 1 and 3 for the other races.  Freed with trailShipFree.
EngineTrail* trailShipCreate(TrailStatic* description, Ship* ship, int32_t trailType, int32_t engine);
void trailShipFree(EngineTrail* trail);

// A new trail of the missile from its description and the two trail words
// of its statics; freed with trailMissileFree.
MissileTrail* trailMissileCreate(TrailStatic* description, Missile* missile, const float parameters[2]);
void trailMissileFree(MissileTrail* trail);
// Every universe tick: a new point every granularity + 1 ticks (the head
// position, or the engine's nozzle for a ribbon), while trails are on.
void trailMissileUpdate(MissileTrail* trail, const Vector3* head);
void trailShipUpdate(EngineTrail* trail);
// Empties a trail (its countdown, write index and points).
void trailEmpty(EngineTrail* trail);
// Moves every record by the vector (a ship moved at once).
void trailTranslate(EngineTrail* trail, const Vector3* by);
// Stores the damage value in each of the ship's trails.
void trailShipDamageSet(Ship* ship, int32_t value);

// Draws a trail at the ship's level of detail in a colour scheme (a
// player's ramp).  A ribbon with its burn glow: the engines off, it empties
// the ribbon instead.  A glowing engine grows its glow while the engines run
// and shrinks it when they stop.
void trailShipDraw(EngineTrail* trail, int32_t level, int32_t scheme);
// Draws a missile's trail from the start point back through its points.
void trailMissileDraw(const Vector3* start, MissileTrail* trail, int32_t level, int32_t scheme);
// Whether the ship's engines count as running for its trails.
bool trailEnginesOn(const Ship* ship);

// Recolours the descriptions of every loaded ship type's engines, and of
// the missiles.
void trailColorsRecolorShips();

void trailColorsRecolorMissiles();
