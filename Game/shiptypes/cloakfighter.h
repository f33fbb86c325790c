// Cloaked fighters: fighters that cloak as their special action, burning
// fuel while cloaked.  Firing decloaks them and, a while later, they cloak
// again by themselves; low fuel forces them to decloak.  Main thread only,
// inside universe ticks.
#pragma once
#include <cstdint>

#include "shiptypes/fighter.h"

struct Ship;
struct ShipStatics;
struct UnivObject;
struct EtgEventList;

// The fighter's tunables and the cloak's, per race group.
struct CloakedFighterStatics {
    FighterStatics fighter;
    float CloakFuelBurnRate;         // fuel per second while cloaked or cloaking
    float ForceDeCloakAtFuelPercent; // of maxfuel
    float CloakingTime;              // seconds to cloak and to decloak
    float DeCloakingTime;            // read, not used
    float VisibleState;              // visibility below which the ship counts as cloaked
    float battleReCloakTime;         // seconds after firing before the ship cloaks again
    float forceDecloakFuel;          // ForceDeCloakAtFuelPercent of the type's maxfuel
    float cloakRate;                 // 1 / CloakingTime
};

// The cloaked fighter's per-ship record.
struct CloakedFighterData {
    FighterData fighter;
    float visibility; // 1 fully visible, 0 invisible
    int32_t lowFuelWarned;
    int32_t recloakPending;
    float recloakTime;
};

// Sound events of the cloak.
constexpr uint32_t CLOAK_SOUND_ON = 2056;
constexpr uint32_t CLOAK_SOUND_OFF = 2057;

void cloakedFighterStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
// The fighter's create; the ship starts fully visible.
void cloakedFighterCreate(Ship* ship);
// Cloaks, or decloaks a cloaked ship, while the fuel lies above the forced
// level; always done (1).
int32_t cloakedFighterSpecialActivate(Ship* ship);
// A cloaked or cloaking ship decloaks, to cloak again after the battle
// recloak time; then the fighter's shot.
void cloakedFighterFire(Ship* ship, UnivObject* target);
// One tick of visibility, fuel and the battle recloak.
void cloakedFighterFrameUpdate(Ship* ship);
// Starts the list's effect for the ship's level of detail on the ship
// (nothing without one, or when it started too often).
void fighterCloakEffectStart(Ship* ship, EtgEventList* effects);
