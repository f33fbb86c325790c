// Gravity well generators: as their special action they switch on a field
// that catches every fighter and corvette inside it (salvage corvettes
// excepted): caught ships lose their thrust, are braked, spun and pushed
// outwards until they leave, die or the field ends.  The field runs for a
// limited time in all; then the generator stops, becomes unselectable and
// blows itself up 3.5 s later.  Main thread only, inside universe ticks.
#pragma once
#include <cstdint>

#include "core/list.h"

struct Effect;
struct Ship;
struct ShipStatics;
struct UnivObject;

struct GravWellGeneratorStatics {
    float GravWellRadius;
    float GravWellRadiusSqr;
    float OperationTime;  // seconds the field may be on in all
    float EffectConstant; // velocity factor per tick while braking
    uint32_t scanrate;    // new ships are looked for on frames with all these bits set
    float repulseForce;
    float warmupdowntime;
    float xrot, yrot, zrot; // a held ship spins at up to these rates
};

// A caught ship.
enum : int32_t { GRAVWELL_BRAKING, GRAVWELL_HELD };
struct GravWellHeld {
    ListNode node;
    Ship* ship;
    int32_t heldState;
    float spinX, spinY, spinZ;
    float nextEffectTime; // the field shows the ship caught again from this time (not saved)
};

struct GravWellGeneratorData {
    int32_t fieldOn;
    int32_t spare0;
    LinkedList heldShips;
    float timeOn; // seconds the field has been on, over every activation
    int32_t spare1, spare2;
    int32_t spent;
    Effect* fieldEffect;
};

// The saved form of a held ship: a block chunk of 36 bytes (16 bytes of
// list node, ignored; the ship's save index, its state and spin rates).
constexpr int32_t GRAVWELL_HELD_CHUNK_BYTES = 36;

// The generator's state; GRAVWELL_ON while its field is on.
constexpr int32_t GRAVWELL_ON = 1;
int32_t gravWellGeneratorState(const Ship* generator);
// The generator's record, or null when the ship is none.
GravWellGeneratorData* gravWellGeneratorData(const Ship* ship);

void gravWellGeneratorStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
void gravWellGeneratorCreate(Ship* ship);
void gravWellGeneratorDestroy(Ship* ship);
void gravWellGeneratorAttack(Ship* ship, UnivObject* target, float maxDist);
int32_t gravWellGeneratorSpecialActivate(Ship* ship);
void gravWellGeneratorFrameUpdate(Ship* ship);
void gravWellGeneratorForgetShip(Ship* ship, UnivObject* leaving);
void gravWellGeneratorDied(Ship* ship);
void gravWellGeneratorSaveFix(Ship* copy);
void gravWellGeneratorSaveExtra(Ship* ship);
void gravWellGeneratorLoadExtra(Ship* ship);
int32_t gravWellGeneratorLoadFix(Ship* ship);
// 1 when the object lies inside an active field of a generator of its blob.
int32_t gravWellInField(const UnivObject* object);
void gravWellGeneratorFieldStop(Ship* ship);
// The generator was captured: a running field stops.
void gravWellGeneratorDeactivate(Ship* ship);
