// Ship damage effects: as a visible ship's health falls, its engine trails
// sputter and the damage events of its class play: the light effect at its
// first engine point, up to two heavy effects at random damage points of its
// hull, the dying effect at its centre; health rising above a limit again
// deletes that level's effects.  The effects only show the damage: nothing
// simulated reads them, and the one random draw (stream 7) happens only for
// ships in this machine's draw list.  Main thread only.
//
// Damage points are the ship type's: its mesh extension's "Dmg" entries
// "Dmg0", "Dmg1", ... through "Dmga", counted up to the first missing one,
// each a position and a direction in model coordinates.
#pragma once
#include <cstdint>

#include "core/tweak.h"
#include "core/vecmath.h"

struct Effect;
struct EtgEventList;
struct Ship;
struct MexData;

// Effect slots of the three levels: light, heavy, dying.
constexpr int32_t DMG_LEVELS = 3;
constexpr int32_t DMG_SLOTS_MAX = 3;
extern const int32_t dmgLevelSlots[DMG_LEVELS];
// Clears every level at once (and the trails' sputter).
constexpr int32_t DMG_ALL_LEVELS = 3;
constexpr int32_t DMG_POINTS_MAX = 50;

// The tunables of "Damage.script": health fractions at or below which the
// trails sputter and each level's effects play.
extern float DMG_StrikeTrailLimit;
extern float DMG_StrikeLightLimit;
extern float DMG_TrailLimit;
extern float DMG_LightLimit;
extern float DMG_HeavyLimit;
extern float DMG_DyingLimit;
extern const TweakEntry dmgTweakTable[];

// Start-up and shutdown; nothing to do.
void dmgModuleInit();
void dmgModuleClose();

struct DmgPoint {
    Vector3 position;
    Vector3 direction;
};
// The damage points of a mesh extension into points (at most
// DMG_POINTS_MAX); their count.
int32_t dmgPointsRead(const MexData* mex, DmgPoint* points);

// Per tick for every ship: starts or deletes its damage effects by its
// health fraction (nothing when damage is not shown, the ship is not in the
// draw list or is crossing hyperspace).
void dmgUpdateForHealth(Ship* ship);
// Starts one effect of the list for the level when a slot is free and the
// ship's variant index lies in the list.
void dmgPlayEffect(Ship* ship, const EtgEventList* list, int32_t level);
// Deletes the ship's effects of the level; DMG_ALL_LEVELS deletes all and
// stops the trails' sputter.
void dmgClearLevelEffects(Ship* ship, int32_t level);
// Forgets the effects without deleting them (they are gone already).
void dmgClearPointers(Ship* ship);
// A damage effect that ended itself: every slot of its owner that holds it
// is cleared.
void dmgForgetEffect(Effect* effect);
// The orientation whose third axis is the direction.
void dmgBasisFromDirection(Matrix3* basis, const Vector3* direction);
