// Unit caps: how many ships a player may own in total, per ship type and per
// ship class.  The limits come from "UnitLimitCaps<players>.script"; the
// counts live in each PlayerRecord and are kept as ships are added and lost.
// Main thread only.
#pragma once
#include <cstdint>

struct PlayerRecord;
struct Ship;

constexpr int32_t UNIV_CAPS_CLASSES = 9;
constexpr int32_t UNIV_CAPS_NO_LIMIT = -1;

// Limits (0 at program start; keys missing from a script keep their values).
// A type limit of -1 means none; class limits are compared unsigned, so -1
// means none there too.
extern int32_t ShipTotalCaps;
extern int32_t univCapsByType[59];
extern int32_t univCapsByClass[UNIV_CAPS_CLASSES];

// One entry of a build request list (16 bytes); the list ends with a count of -1.
struct UnivCapsRequest {
    int32_t count;
    int32_t reserved1;
    int32_t shipType;
    int32_t reserved2;
};
static_assert(sizeof(UnivCapsRequest) == 16);

// Reads "UnitLimitCaps<numPlayers>.script".
void univCapsLoadScript(int32_t numPlayers);
// Zeroes the player's counts.
void univCapsClearPlayer(PlayerRecord* player);
// Counting on (program start) or off.
void univCapsEnable();
void univCapsDisable();
// Counts the ship for the player unless counting is off, it is a drone,
// target drone, head-shot asteroid or cryo tray, or it is counted already.
void univCapsShipAdded(Ship* ship, PlayerRecord* player);
// Uncounts a counted ship (same exclusions); a count never goes below 0.
void univCapsShipRemoved(Ship* ship, PlayerRecord* player);
// 1 when the owner of the factory ship may build one more ship of the type,
// counting the request list (may be null) and every build queue of the
// owner's factories; 0 when refused (the refusal is spoken).
int32_t univCapsCanBuild(int32_t shipType, const Ship* factory, const UnivCapsRequest* requests);
