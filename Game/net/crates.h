// Crates: when the game's options enable them, floating crates appear from
// time to time in skirmish and network games.  The first ship that comes
// near one opens it and its owner receives a reward: a carrier for a player
// without a mothership, a group of ships, a technology or resource units.
// Crates nobody reaches expire.  Every decision draws from random stream 10
// inside universe ticks, so every machine of a lockstep game places and opens
// the same crates.  A crate is a derelict of type 2 ("Crate"); the crate
// count and the time gathered towards the next attempt are universe fields
// (universe.crateCount, universe.crateCheckTime).
#pragma once
#include <cstdint>

#include "core/tweak.h"
#include "core/vecmath.h"

struct Derelict;
struct Ship;

constexpr int32_t CRATE_DERELICT_TYPE = 2;
// Bit of the game description's option flags that enables crates.
constexpr uint16_t CRATES_ENABLED = 0x1000;

// Settings of "Crates.script" (the compiled values are the defaults).
extern float CRATES_DoWeNeedToAddCratesCheckTime;
extern int32_t CRATES_ArePlayersNearUpdateMask;
extern int32_t CRATES_ArePlayersNearUpdateFrame;
extern float CRATES_PlayerNearRadius;
extern float CRATES_MaximumCratesInTheWorldPerPlayer;
extern float CRATES_GetResearch;
extern float CRATES_RandomLowDistance;
extern float CRATES_RandomHighDistance;
extern float CRATES_AddACrateProb;
extern int32_t CRATES_MAX_RUS_GIVEN;
extern int32_t CRATES_MIN_RUS_GIVEN;
extern float CRATES_GetMotherShipCarrierIfDontHaveOne;
extern float CRATES_GetAShip;
// Class thresholds 1 to 7 (HeavyCruiser, Carrier, Destroyer, Frigate,
// Corvette, Fighter, Resource); the NonCombat one is read, never used.
extern float CrateClassProbCLASS_HeavyCruiser;
extern float CrateClassProbCLASS_Carrier;
extern float CrateClassProbCLASS_Destroyer;
extern float CrateClassProbCLASS_Frigate;
extern float CrateClassProbCLASS_Corvette;
extern float CrateClassProbCLASS_Fighter;
extern float CrateClassProbCLASS_Resource;
extern float CrateClassProbCLASS_NonCombat;
extern float CRATE_EXPIRY_TIME;
// Per ship type ("shipProbability <type> <value>", "shipGroupSize <type>
// <count>" lines): the draw that selects the type within its class, and the
// ships one reward gives.
extern float cratesShipProbability[];
extern int32_t cratesShipGroupSize[];

// Sets the defaults above and reads "Crates.script".
void cratesStartup();
// Every universe tick (univTickUpdate).
void cratesUpdate();
// A crate object was created: counted; while a game runs its glow starts.
void cratesRegister(Derelict* crate);

// The steps of the rules, for their callers and tests.  A draw is a 32-bit
// number of stream 10 times 2^-32.
double cratesDraw();
// The crate class (1-8) a draw chooses with the thresholds.
int32_t cratesClassOf(double draw);
// The ship type of the class whose probability is at least the draw and
// closest to it (the last such in class order on a tie); -1 when none is.
int32_t cratesShipTypeOf(int32_t crateClass, double draw);
// Where a new crate goes (draws from stream 10).
Vector3 cratesPlacement();
// The ship opens the crate for its owner.
void cratesOpen(Derelict* crate, Ship* ship);
// The first ship with an owner inside the cube about the crate, in the
// order of the crate's blob; null when none is.
Ship* cratesToucher(const Derelict* crate);
