// Salvage corvettes and junk-yard tugs (salvagers): given a special order
// with a list of targets, each picks one prize (an enemy ship of an allowed
// type or a derelict), flies to it, latches on at a salvage point (or
// directly, for small prizes), removes the technology some prizes carry,
// wears down a ship prize's health until it may be taken and tows it, alone
// or with other salvagers of its player, to a carrier or mothership (the
// host), which takes it in through its received-prize list and turns it into
// resource units or an entry of its retrofit queue.  A junk-yard tug keeps
// its prize and never delivers.  Main thread only, inside universe ticks.
#pragma once
#include <cstdint>

struct Ship;
struct ShipStatics;
struct SelectionList;
struct UnivObject;

// The module's tunables (one record for the first race, one for the
// traders, one shared by every other race).
struct SalCapStatics {
    float repositionTime; // attack-circle keys, read and kept
    float circleRange;
    int32_t fullMovementFreedom;
    float HealthThreshold;          // a ship prize may be taken below this health fraction
    float healthRemovedPerSecond;   // damage a latched salvager deals to a ship prize
    float getTechTime;              // seconds of latched work that remove a prize's technology
    float flyToDistance;            // half-size of the cube around the prize that ends the approach
    float maxPushingVelocitySingle; // read and kept
    float noLightClampingDistance;  // largest surface distance of a direct latch
};

// A salvager's per-ship record (its ship-type data).
struct SalCapData {
    int32_t circling[2];      // attack-circle state
    int32_t salCapState;      // state of the salvage machine
    UnivObject* prize;        // the chosen target, null when none
    Ship* host;               // the carrier or mothership receiving the prize
    int32_t hostDockPoint;
    int32_t salvagePoint;     // SALCAP_NO_POINT: none
    uint32_t techFlags;       // SALCAP_TECH_REMOVING while technology is removed
    float techTime;           // seconds of technology removal so far
    int32_t beamOn;
    int32_t noPrizeCollision; // set once the salvager latches on: it neither collides with nor avoids its prize
    float releaseTime;
    int32_t joinHostParade;
    UnivObject* releasedPrize;
};

constexpr int32_t SALCAP_NO_POINT = 999192;
constexpr uint32_t SALCAP_TECH_REMOVING = 0x1;

// States of the machine that other modules read.
constexpr int32_t SALCAP_CLOSE_ON_POINT = 7;
constexpr int32_t SALCAP_CAPTURE = 11;
constexpr int32_t SALCAP_HAND_OVER = 18;

// Flags of salvagers and prizes (flags2): the technology-removal work runs
// (shared with the own-attack steering bit), captured (a mission's forced
// speed is dropped), being received, converted, in a host's received-prize
// list, carrying removed technology home.
constexpr uint32_t SHIP2_SalvageUnderway = 0x4;
constexpr uint32_t SHIP2_PrizeBeingReceived = 0x200;
constexpr uint32_t SHIP2_PrizeConverted = 0x400;
constexpr uint32_t SHIP2_PrizeReceiving = 0x800000;
constexpr uint32_t SHIP2_CarriesTechnology = 0x1000000;
// flags3: steered by a tow this tick (cleared every tick), holds a host dock
// point, held by a junk-yard tug.
constexpr uint32_t SHIP3_TowedThisTick = 0x1;
constexpr uint32_t SHIP3_HoldsHostDockPoint = 0x40;
constexpr uint32_t SHIP3_HeldByTug = 0x80;
// The has-technology mark of a ship or derelict (special2, set by levels
// and mission scripts).
constexpr uint16_t OBJ_HasTechnology = 0x1;

// Set in the campaign while a salvager carries removed technology home.
extern int32_t salCapTechInTransit;

// The operations of the type header.
void salCapStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
void salCapCreate(Ship* ship);
void salCapDestroy(Ship* ship);
// One step of the state machine; the step may remove entries of the list;
// 1 when the salvager is done with the order.
int32_t salCapSpecialTargets(Ship* ship, SelectionList* targets);
void salCapFrameUpdate(Ship* ship);
void salCapForgetShip(Ship* ship, UnivObject* leaving);
void salCapDied(Ship* ship);
void salCapSaveFix(Ship* copy);
int32_t salCapLoadFix(Ship* ship);

// True for a state the machine has a step for (a saved game naming any
// other is refused).
bool salCapStateKnown(int32_t state);
// 1 when some entry is a prize that one more salvager of the ship's player
// may take.
int32_t salCapTargetsFilter(Ship* ship, const SelectionList* targets);
// Back to state 0 with no prize (the host is kept while the salvager is
// about to join its parade).
void salCapClear(Ship* ship);
// Frees the host dock point that the prize holds.
void salCapTargetFlagClear(Ship* ship);
// Releases the prize (counters, salvage point, locks, attachments, beam).
void salCapTargetDrop(Ship* ship);
// Drops the prize and halts (the mission scripts' dump of captured ships).
void salCapHalt(Ship* ship);
// Told before ships get a new order; towing salvage corvettes decide
// whether to keep their prize.
void salCapOrderChanged(SelectionList* ships, uint16_t orderType, Ship* dockHost, SelectionList* specialTargets);
// The removed technology reached home.
void salCapTechDelivered();

// The salvager's record, or null when the ship carries none.
const SalCapData* salCapDataGet(const Ship* ship);
// The object the salvager is after, or null.
UnivObject* salCapTargetGet(const Ship* ship);
// The universe's forget fan-out for a salvager.
void salCapForgetShipEntry(Ship* ship, UnivObject* departing);

// The top speed of a salvager's towed prize: the prize's top speed, times
// the share of its salvage points held.  The statics' top speed of a ship
// without a prize (the tactics' top speed of a towing ship asks this).
float salCapTowSpeedGet(const Ship* ship);
// 1 when the prize must come in through a host's big dock point.
int32_t salCapPrizeNeedsBig(const Ship* ship, const UnivObject* prize);

// Puts the salvager's prize into its host's received-prize list; 0 when the
// list is full (try again next tick).
int32_t salCapHostHandOver(Ship* salvager);
// One tick of bringing a received prize into its host; 1 once the prize is
// converted (the caller frees the slot).
int32_t salCapHostReceiveStep(Ship* host, int32_t* receiveState, UnivObject* prize, int32_t* dockPoint);
// A delivered prize becomes resource units or a retrofit-queue entry of the
// receiver and leaves the game.
void salCapPrizeConvert(UnivObject* prize, Ship* receiver);
// Queues a captured ship in a carrier's or mothership's retrofit queue.
void salCapRetrofitQueueAdd(Ship* host, Ship* prize);
