// The effect event tables: which compiled effects play for each visual
// event (deaths by race, class and cause, derelict deaths, gun fire, hits,
// bullets, damage levels, harvesting, tractor beams, hyperspace and the
// special events), filled once per run by the seven event scripts of "ETG\",
// and the effect tunables those scripts set.  Consumers read the tables
// directly and pick one entry of a list by the object's variant index.
// Main thread only.
#pragma once
#include <cstdint>

#include "core/vecmath.h"
#include "effects/etgdef.h"
#include "effects/etgrun.h"

struct UnivObject;
struct Effect;

// A list of definitions, in the order the script lines named them.
struct EtgEventList {
    int32_t count;
    EtgEffectDef* effects[];
};

// Special effect events (the EGT_ names of the type tables).
enum : int32_t {
    EGT_MINE_WALL_EFFECT = 0,
    EGT_BURST_CHARING_EFFECT = 1,
    EGT_BURST_MUZZLE_EFFECT = 2,
    EGT_BURST_BULLET_EFFECT = 3,
    EGT_BURST_HIT_EFFECT = 4,
    EGT_BURST_EXPLOSION_EFFECT = 5,
    EGT_CLOAK_ON = 6,
    EGT_CLOAK_OFF = 7,
    EGT_GRAVWELL_ON = 8,
    EGT_GRAVWELL_OFF = 9,
    EGT_LIGHTNING_GLOW = 10,
    EGT_BULLET_DEFLECT = 12,
    EGT_CRATE_GENERATED = 13,
    EGT_CRATE_IS_FOUND_SHIP = 14,
    EGT_CRATE_IS_FOUND_MONEY = 15,
    EGT_CRATE_IS_FOUND_RESEARCH = 16,
    EGT_CRATE_TIME_OUT = 17,
    EGT_REPAIR_BEAM = 18,
    EGT_CAUGHT_GRAVWELL = 19,
};
constexpr int32_t ETG_SPECIAL_EFFECT_COUNT = 20;

constexpr int32_t ETG_RACES = 6;
constexpr int32_t ETG_SHIP_CLASSES = 9;
constexpr int32_t ETG_GUN_SOUND_TYPES = 18;
constexpr int32_t ETG_DERELICT_TYPES = 55;
// Death causes: "damage", "projectile", "beam", "collision", "special".
constexpr int32_t ETG_DEATH_CAUSES = 5;
// Damage levels: "light", "heavy", "dying".
enum : int32_t { ETG_DAMAGE_LIGHT, ETG_DAMAGE_HEAVY, ETG_DAMAGE_DYING, ETG_DAMAGE_LEVELS };
// The slots of a gun sound: fire (muzzle flash), hit, bullet, bullet
// destroyed, and one never filled.
enum : int32_t { ETG_GUN_FIRE, ETG_GUN_HIT, ETG_GUN_BULLET, ETG_GUN_BULLET_DESTROY, ETG_GUN_SLOTS = 5 };
// Big-boom factors no line sets.
constexpr int32_t ETG_BIG_BOOM_DEFAULT = -10;

// Per program, filled by etgEventTablesLoad; null is no effect.
extern EtgEventList* etgDeathEvents[ETG_RACES][ETG_SHIP_CLASSES][ETG_DEATH_CAUSES];
extern EtgEventList* etgDerelictDeathEvents[ETG_DERELICT_TYPES][ETG_DEATH_CAUSES];
extern EtgEventList* etgGunEvents[ETG_RACES][ETG_GUN_SOUND_TYPES][ETG_GUN_SLOTS];
// Red in the low byte, alpha 255 in the high one.
extern uint32_t etgBulletColors[ETG_RACES][ETG_GUN_SOUND_TYPES];
// Entry 0 on asteroids, 1 on gaseous resources.
extern EtgEventList* etgHarvestEffects[ETG_RACES][2];
extern EtgEventList* etgTractorBeamEffects[ETG_RACES];
extern EtgEventList* etgSpecialPurposeEffects[ETG_SPECIAL_EFFECT_COUNT];
// Start empty with the program; the load does not empty them.
extern EtgEventList* etgDamageEvents[ETG_SHIP_CLASSES][ETG_DAMAGE_LEVELS];
extern EtgEventList* etgHyperspaceEvent;
// Health thresholds: a death at or below its factor is a big boom.
extern int32_t etgBigBoomFactors[ETG_RACES][ETG_SHIP_CLASSES];
extern int32_t etgDerelictBigBoomFactors[ETG_DERELICT_TYPES];
// The number of effect files the scripts expect while they are read (the
// load progress); -1 outside loading.
extern int32_t etgNumberEffects;
// Nonzero from the scripts' first reading to etgEventTablesFree (the loading
// screen leaves out the effects' bar once they are read).
extern int32_t etgEventTablesLoaded;

// Tunables of the scripts: the lower bound of the effect density that the
// options screen sets, and the size factors of damage, hit and fire effects
// drawn by the software renderer.
extern int32_t etgHistoryScalarMin;
extern float etgSoftwareScalarDamage;
extern float etgSoftwareScalarHit;
extern float etgSoftwareScalarFire;
// Sets the effect density from the options' effect history, kept between
// etgHistoryScalarMin and 256 (a hand-edited options file may hold anything).
void etgEffectDensitySet(int32_t history);

// The first game start: empties the tables, sets the defaults and reads the
// seven scripts, compiling every effect file they name once.
void etgEventTablesLoad();
// Later game starts: re-colours the effects' meshes and empties every
// definition's start history.
void etgGameStartReset();
// Scales the texture coordinates of the effects' meshes to their textures
// (after the game's textures are loaded).
void etgMeshUVScale();
// Shutdown: frees every definition, the effect meshes and every list.
void etgEventTablesFree();
// Recompiles every registered effect file whose row is older than the load
// version; a file that no longer compiles keeps its old definition.
void etgReloadChangedEffects();

// One event-script line, as the script reader hands it over (for the fuzz
// target and tests): the key and the rest of the line.  False for a key
// the table does not hold.
bool etgEventLineRead(const char* key, const char* value);
