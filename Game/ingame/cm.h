// Construction manager: stand-in until the module is built, for what the
// keyboard, the start-up and the universe call.  Factories are only
// registered with empty build queues and the other calls are logged.
#pragma once
#include <cstdint>

struct Ship;

// Ship types that a factory can queue (the types of the first two races).
constexpr int32_t CM_BUILDABLE_TYPES = 35;

// A factory and its build queue.
struct CmFactory {
    Ship* ship;
    int32_t numQueued[CM_BUILDABLE_TYPES];
    int32_t numBeingBuilt[CM_BUILDABLE_TYPES];
};

// A key in the construction manager's capture mode; nonzero when it used the key.
int cmKeyPressed(int key, int shift);

void cmInit();
void cmExit();

// Registers a ship that can build ships as a factory (a heap record).
CmFactory* cmFactoryAdd(Ship* ship);
// Removes every factory.
void cmFactoriesClear();
// The registered factories, in the order they were added.
int32_t cmFactoryCount();
CmFactory* cmFactoryGet(int32_t index);
// Per-tick build progress.
void cmJobsUpdate();
void cmFactoriesUpdate();

struct PlayerRecord;

// The carriers of the game by player, in the order they were built.
struct CarrierEntry {
    Ship* ship;
    PlayerRecord* player;
};
constexpr int32_t CM_CARRIERS_MAX = 32;
extern CarrierEntry carrierTable[CM_CARRIERS_MAX];
extern int32_t carrierTableCount;

// A ship that can build ships leaves the game: its factory and jobs are removed.
void cmShipDied(Ship* ship);

// Removes every build job.
void cmJobsClear();

// A job command of a player for a builder: 1 add, 2 pause, 3 resume, 4 cancel
// with refund; a, b and c are the command's values.  cmInit makes it the
// order layer's construction hook, so that every machine runs it when the
// command executes.
void cmBuildCommandRun(int32_t command, int32_t a, int32_t b, int32_t c, int32_t playerIndex, Ship* builder);

// Clears the per-type counts of queued builds.
void cmQueuedBuildsClear();

struct Region;
// Opens the construction manager over the parent for the ship (or none).
void cmScreenOpen(Region* parent, Ship* ship);
