// The effect registry and the effect runtime: compiled definitions by file
// name, and effects started on objects, stepped by the universe tick, drawn
// by the scene renderer and freed.
#pragma once
#include <cstdint>

#include "core/vecmath.h"
#include "effects/etgdef.h"

struct UnivObject;
struct Effect;
struct EtgEventList;

// Effect flags (the head's flag word as effects use it).
enum : uint32_t {
    EFFECT_Always = 0x1,
    EFFECT_NoTickStep = 0x4,
    EFFECT_FollowPosition = 0x8,
    EFFECT_FollowOrientation = 0x10,
    EFFECT_FollowVelocity = 0x20,
    EFFECT_FollowScale = 0x40,
    EFFECT_WorldRender = 0x20000,
    EFFECT_AlwaysDrawn = 0x40000,
    EFFECT_OwnerFrame = 0x1000000,
    EFFECT_Sorted = 0x20000000,
};
// Effect state bits.
enum : uint32_t {
    EFFECT_STATE_DELETE_COUNT = 0xF, // steps since deletion was asked for
    EFFECT_STATE_DRAWN = 0x10,
    EFFECT_STATE_CHATTER = 0x20000000,
};

constexpr int32_t ETG_REGISTRY_SIZE = 256;
constexpr int32_t ETG_START_PARAMETERS = 8;
struct EtgRegistryEntry {
    EtgEffectDef* definition;
    int32_t loadVersion;
};
extern EtgRegistryEntry etgRegistry[ETG_REGISTRY_SIZE];
// The global load counter: rows older than it are recompiled by a reload.
extern int32_t etgLoadVersion;
// The share of starts the frequency limit admits, of 256.
extern int32_t etgEffectDensity;

// The definition of the file name (any directory up to the last "\" is
// ignored; names compare exactly).  With add, a missing name gets an empty
// definition (particle-block count -1) in the first free row; null when the
// name is missing and not added, or the registry is full.
EtgEffectDef* etgRegistryLookup(const char* fileName, bool add);
// Frees what the definition owns; the record too when asked.
void etgDefinitionFree(EtgEffectDef* definition, bool freeRecord);
// Frees every registered definition and empties the registry.
void etgRegistryFree();
// Bytes of one effect of the definition.
int32_t etgInstanceSize(const EtgEffectDef* definition);

// A new effect of the definition (position, velocity and orientation from the
// owner where null; scale 0 means 1) with up to 8 start parameters.
Effect* etgStartEffect(EtgEffectDef* definition, UnivObject* owner, const Vector3* position, const Vector3* velocity,
                       const Matrix3* orientation, float scale, uint32_t flags, int32_t parameterCount,
                       const uint32_t* parameters);
// 1 when the definition started too often within the last second.
int32_t etgRateLimitHit(const EtgEffectDef* definition);
// One step of the effect; nonzero once it has finished.
int32_t etgStepEffect(Effect* effect, float step);
// Advances and draws the effect's particle systems.
void etgDrawEffect(Effect* effect);
// Frees its particle systems, its world-render slot and its effects-list link.
void etgEffectFreeParts(Effect* effect);
// The effect lets go of its owner, which forgets it (a bullet its effect, a
// ship its damage-effect slots).
void etgEffectLeaveOwner(Effect* effect);
// Every effect that follows the object loses its owner.
void etgForgetOwner(UnivObject* object);
// Sets the length parameter (start parameter 0) of a running bullet or beam effect.
void etgEffectLengthSet(Effect* effect, float length);
// Ends an effect: one whose definition ends by itself gets its end time
// (its second variable) set to its elapsed time and ends on its own; any
// other is freed at once (its parts, its draw-list and all-objects links).
void etgEffectEnd(Effect* effect);

// An effect started by effect code ("spawn"), placed by the spawn template.
Effect* etgSpawnEffect(Effect* spawner, EtgEffectDef* definition, int32_t parameterCount, const uint32_t* parameters);
// Effects started at the particles of a temporary point system ("createEffects").
void etgCreateEffectBurst(Effect* spawner, EtgEffectDef* definition, int32_t count, int32_t spread,
                          int32_t parameterCount, const uint32_t* parameters);

// Saved-game ids of gun-event entries: race << 16 | gun sound << 8 | slot, or -1.
int32_t etgGunEventToId(const EtgEventList* list);
EtgEventList* etgGunEventFromId(int32_t id);

// The creators of effect code: a particle system of the type in the calling
// effect's next slot; the result names it for the modifiers.
uint32_t etgCreateSprites(Effect* effect, const uintptr_t* args);
uint32_t etgCreateCircles(Effect* effect, const uintptr_t* args);
uint32_t etgCreatePoints(Effect* effect, const uintptr_t* args);
uint32_t etgCreateLines(Effect* effect, const uintptr_t* args);
uint32_t etgCreateMeshes(Effect* effect, const uintptr_t* args);

// The operations compiled code calls without a name: the per-particle block
// of a creator (its offset), "spawn" (registry row, n, n parameters) and
// "createEffects" (registry row, count, spread, n, n parameters).
uint32_t etgParticleBlockSet(Effect* effect, const uintptr_t* args);
uint32_t etgSpawnOperation(Effect* effect, const uintptr_t* args);
uint32_t etgBurstOperation(Effect* effect, const uintptr_t* args);
