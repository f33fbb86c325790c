// Salvage corvettes: stand-in until the ship type is built.  The operations
// are only logged; the per-ship record is laid out as the type keeps it, so
// that the flight code can read the salvager's state, prize and latch.
#pragma once
#include <cstdint>

struct Ship;
struct SelectionList;
struct UnivObject;

// A salvager's per-ship record (its ship-type data).
struct SalCapData {
    int32_t circling[2];      // attack-circle state
    int32_t salCapState;      // state of the salvage machine
    UnivObject* prize;        // the chosen target, null when none
    Ship* host;               // the carrier or mothership receiving the prize
    int32_t hostDockPoint;
    int32_t salvagePoint;     // 999192: none
    uint32_t techFlags;
    float techTime;
    int32_t beamOn;
    int32_t noPrizeCollision; // set once the salvager latches on: it neither collides with nor avoids its prize
    float releaseTime;
    int32_t joinHostParade;
    UnivObject* releasedPrize;
};

// Flags of a prize: in a host's received-prize list (flags2), held by a
// junk-yard tug (flags3).
constexpr uint32_t SHIP2_PrizeReceiving = 0x800000;
constexpr uint32_t SHIP3_HeldByTug = 0x80;

// State of a salvager closing on its prize's salvage point.
constexpr int32_t SALCAP_CLOSE_ON_POINT = 7;

// Clears the being-towed flag of the corvette's target and frees its salvage point.
void salCapTargetFlagClear(Ship* ship);
// Releases the corvette's target (counters, target flags, towing links).
void salCapTargetDrop(Ship* ship);
// Told before ships get a new order; towing corvettes decide whether to keep their prize.
void salCapOrderChanged(SelectionList* ships, uint16_t orderType, Ship* host, SelectionList* targets);

// The salvager's record, or null when the ship carries none (not a salvager,
// or its type data are too small to hold one).
const SalCapData* salCapDataGet(const Ship* ship);
// The object the salvage corvette is after, or null.
UnivObject* salCapTargetGet(const Ship* ship);

// Forwards a departing object to the salvage ship's forget operation; called
// for every ship whose flags2 has SHIP2_Salvager when a derelict leaves.
void salCapForgetShipEntry(Ship* ship, UnivObject* departing);

// The top speed of a corvette towing its prize; until the type's statics
// exist, the statics' maxvelocity.
float salCapTowSpeedGet(const Ship* ship);
// Hands a towed prize over to the host that took its salvage corvette in (a
// derelict gives resource units, a ship changes owner).  Stand-in: logged.
void salCapPrizeConvert(UnivObject* prize, Ship* host);
// One tick of bringing a received prize into its host (the host's list slot
// holds the state and the dock point); 1 once the prize is converted.
// Stand-in: logged, never converts.
int32_t salCapHostReceiveStep(Ship* host, int32_t* receiveState, UnivObject* prize, int32_t* dockPoint);
// 1 when the prize must come in through a host's big dock point (the first
// race's mothership door).  Stand-in: by class only (derelicts, frigates and
// bigger, cryo trays).
int32_t salCapPrizeNeedsBig(const Ship* ship, const UnivObject* prize);
// Clears the salvage module's flag of technology being brought back.
void salCapTechnologyReturnClear();
