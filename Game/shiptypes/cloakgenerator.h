// Cloak generators: as their special action they switch a cloaking field on
// or off.  While on it drains a charge; ships of the generator's player that
// come within its radius fade into cloaking, stay cloaked while inside and
// fade out when they leave, when the field goes off or (salvage corvettes)
// while their beam runs.  While off the charge recovers.  Main thread only,
// inside universe ticks.
#pragma once
#include <cstdint>

#include "core/list.h"

struct Ship;
struct ShipStatics;
struct UnivObject;

struct CloakGeneratorStatics {
    float CloakingRadius;
    float CloakingTime;   // stored as 1 / the key: fade-in per second
    float DeCloakingTime; // stored as 1 / the key: fade-out per second
    float MaxCloakingTime;
    float MinCharge; // charge the field needs to switch on
    float ReChargeRate;
    float CloakingRadiusSqr;
};

// A ship inside the field.
struct CloakedShip {
    ListNode node;
    UnivObject* ship;
    float fade; // 0 visible, 1 cloaked
};

struct CloakGeneratorData {
    int32_t cloakOn;
    float charge; // seconds
    LinkedList cloakedShips;
    int32_t lowChargeWarned;
};

// The saved form of a listed ship: a block chunk of 24 bytes (16 bytes of
// list node, ignored; the ship's save index and its fade).
constexpr int32_t CLOAKED_SHIP_CHUNK_BYTES = 24;

// The generator's record, or null when the ship is none.
CloakGeneratorData* cloakGeneratorData(const Ship* ship);

void cloakGeneratorStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
void cloakGeneratorCreate(Ship* ship);
void cloakGeneratorDestroy(Ship* ship);
void cloakGeneratorAttack(Ship* ship, UnivObject* target, float maxDist);
int32_t cloakGeneratorSpecialActivate(Ship* ship);
void cloakGeneratorFrameUpdate(Ship* ship);
void cloakGeneratorForgetShip(Ship* ship, UnivObject* leaving);
void cloakGeneratorDied(Ship* ship);
void cloakGeneratorSaveExtra(Ship* ship);
void cloakGeneratorLoadExtra(Ship* ship);
int32_t cloakGeneratorLoadFix(Ship* ship);
// The generator was captured: a running field goes off.
void cloakGeneratorDecloak(Ship* ship);
