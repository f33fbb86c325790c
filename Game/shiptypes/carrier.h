// Carriers, and the received-prize list and retrofit queue that carriers and
// motherships share: captured ships handed over by salvage corvettes are
// taken in through the list and wait in the queue until they come out as
// ships of the host's player.  Carriers fly and fire without turning to
// fire, and service friendly ships through the shared repair step.  Main
// thread only, inside universe ticks.
#pragma once
#include <cstdint>

struct Ship;
struct ShipStatics;
struct SelectionList;
struct UnivObject;

constexpr int32_t HOST_PRIZE_SLOTS = 5;
constexpr int32_t HOST_RETROFIT_PLACES = 50;

// The received-prize list (written by the salvage module) and the retrofit
// queue of a carrier or mothership.
struct HostPrizes {
    UnivObject* prizes[HOST_PRIZE_SLOTS]; // null: the slot is free
    int32_t receiveState[HOST_PRIZE_SLOTS];
    int32_t prizeDockPoint[HOST_PRIZE_SLOTS];
    int32_t retrofitCount;
    int32_t retrofitType[HOST_RETROFIT_PLACES];
    int32_t retrofitRace[HOST_RETROFIT_PLACES];
    float retrofitTime[HOST_RETROFIT_PLACES]; // seconds left
    uint8_t retrofitColour[HOST_RETROFIT_PLACES];
};

// The highest receive state a prize slot can be in.
constexpr int32_t HOST_RECEIVE_STATE_LAST = 4;

struct CarrierStatics {
    float attackRange[3];   // by tactics: the bullet range
    float approachRange[3]; // 0.9 x the least bullet range
    float repairApproachDistance;
};

struct CarrierData {
    int32_t hostSpare; // always 0
    HostPrizes host;
};

// The shared list and queue of a carrier or mothership; null for any other
// ship or one whose record is too small.
HostPrizes* hostPrizesOf(Ship* host);
// One tick of the list and the queue: each occupied slot runs the salvage
// module's receive step and is freed once its prize is converted; each queue
// entry counts down 1/16 s and, run out, becomes a ship of the host's player
// inside the host when its type's statics are loaded (it vanishes otherwise),
// its place taken by the last entry, which is examined next.
void hostPrizesFrameUpdate(Ship* host, HostPrizes* prizes);
// A leaving object: the first slot that holds it is emptied and the use count
// of its dock point lowered; true when a slot held it.
bool hostPrizesForget(Ship* host, HostPrizes* prizes, UnivObject* leaving);
// The host died: ship prizes not held by a junk-yard tug get their normal
// flags back (selectable, no longer taken).
void hostPrizesRelease(HostPrizes* prizes);
// The prizes as saved-game object indices and back.
void hostPrizesSaveFix(HostPrizes* prizes);
void hostPrizesLoadFix(HostPrizes* prizes);
// False when a value read back from a saved game is outside what the list
// and the queue can hold: a receive state, a retrofit count or a race.
bool hostPrizesValid(const HostPrizes* prizes);

void carrierStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
void carrierCreate(Ship* ship);
void carrierAttack(Ship* ship, UnivObject* target, float maxDist);
// The carrier never turns to fire.
int32_t carrierAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
int32_t carrierSpecialTargets(Ship* ship, SelectionList* targets);
void carrierFrameUpdate(Ship* ship);
void carrierForgetShip(Ship* ship, UnivObject* leaving);
void carrierDied(Ship* ship);
void carrierSaveFix(Ship* copy);
int32_t carrierLoadFix(Ship* ship);
