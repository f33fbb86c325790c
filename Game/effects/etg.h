// Effect events: stand-in until the module is built.  It holds the records
// the universe reads (the definition's flag word, event lists by level of
// detail, the special-purpose effect table) and the calls through which the
// universe starts, steps and frees effects; start-up and shutdown calls are
// only logged.
#pragma once
#include <cstdint>

#include "core/vecmath.h"
#include "effects/etgdef.h"
#include "effects/etgrun.h"

struct UnivObject;
struct Effect;

// A list of definitions, one entry per level of detail.
struct EtgEventList {
    int32_t count;
    EtgEffectDef* effects[];
};

// Special effect events (the EGT_ names of the type tables).
enum : int32_t {
    EGT_BURST_BULLET_EFFECT = 3,
    EGT_BURST_EXPLOSION_EFFECT = 5,
    EGT_CLOAK_ON = 6,
    EGT_CLOAK_OFF = 7,
    EGT_BULLET_DEFLECT = 12,
    EGT_REPAIR_BEAM = 18,
};
constexpr int32_t ETG_SPECIAL_EFFECT_COUNT = 20;
// By special effect event; null for no effect.
extern EtgEventList* etgSpecialPurposeEffects[ETG_SPECIAL_EFFECT_COUNT];


// Effects of guns by race and gun sound type: the slots of the fire (muzzle
// flash) and bullet lists are by level of detail; the hit slot's first entry
// is the hit effect.  Null: no effect.
enum : int32_t { ETG_GUN_FIRE, ETG_GUN_HIT, ETG_GUN_BULLET, ETG_GUN_BULLET_DESTROY, ETG_GUN_SLOTS = 5 };
constexpr int32_t ETG_RACES = 6;
constexpr int32_t ETG_GUN_SOUND_TYPES = 18;
extern EtgEventList* etgGunEvents[ETG_RACES][ETG_GUN_SOUND_TYPES][ETG_GUN_SLOTS];
// Bullet colours by race and gun sound type (red in the low byte, alpha high).
extern uint32_t etgBulletColors[ETG_RACES][ETG_GUN_SOUND_TYPES];
// The strength factor of fire effects drawn by the software renderer (0.866).
extern float etgSoftwareScalarFire;

void etgEventTablesFree();

// The number of effect files the scripts expect while they are read (the
// load progress); -1 outside loading.
extern int32_t etgNumberEffects;

// Strength factor of hit effects drawn by the software renderer (from the
// event tables; 1 until they are read).
extern float etgSoftwareScalarHit;

// The collectors' beams by race: entry 0 on asteroids, 1 on every other
// resource; null until the event scripts are read.
extern EtgEventList* etgHarvestBeamEffects[ETG_RACES][2];

// Explosion kinds of a death: 0 plain, 1 and 2 bigger ones.
constexpr int32_t ETG_EXPLOSION_KINDS = 3;
constexpr int32_t ETG_SHIP_CLASSES = 9;
constexpr int32_t ETG_DERELICT_TYPES = 55;
// The event tables the death handling reads: health thresholds (a dying
// object at or below its threshold explodes by its weapon's kind) and the
// death effect lists.  Empty until the event scripts are read.
struct EtgEventTables {
    int32_t shipThreshold[6][ETG_SHIP_CLASSES]; // [race][ship class]
    int32_t derelictThreshold[ETG_DERELICT_TYPES];
    EtgEventList* shipDeath[6][ETG_SHIP_CLASSES][ETG_EXPLOSION_KINDS];
    EtgEventList* derelictDeath[ETG_DERELICT_TYPES][ETG_EXPLOSION_KINDS];
};
extern EtgEventTables etgEventTables;

// Loads the effect event tables (the first game).
void etgEventTablesLoad();

// Re-applies team colours to the effects' meshes.
void etgGameStartReset();

// Releases the effects' mesh textures no longer needed.
void etgMeshTexturesRelease();
