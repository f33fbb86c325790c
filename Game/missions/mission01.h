// Mission 1 inside: what its files share.  The mission watch and the texts
// (mission01), the fleet-intelligence machine's dispatcher and story
// (mission01intel), its trial briefings (mission01brief) and the
// target-drone teams with the hidden mothership (mission01drones).
#pragma once
#include <cstdint>

#include "ai/aiteam.h"

// The trials, in the order the mission plays them.
enum : int32_t { M01_FORMATION, M01_TACTICS, M01_SALVAGE, M01_INTERCEPTOR, M01_TRIALS };

// Objectives with their texts: the objective and popup texts are one text.
void mission01ObjectivePrimary(const char* name);
void mission01ObjectiveSecondary(const char* name);

// "FleetIntel": machine functions, the idle state entered and the briefings
// entered from it: the first run, the replay and the drones-replaced line.
void mission01FleetIntelInit();
void mission01FleetIntelWatch();
void mission01EnterIdle();
void mission01EnterTrialFirstRun(int32_t trial);
void mission01EnterTrialReplay(int32_t trial);
void mission01EnterTrialRepopulation(int32_t trial);

// The target-drone machines and the mothership's, by team name.
struct Mission01Machine {
    const char* name;
    void (*init)();
    void (*watch)();
};
extern const Mission01Machine mission01DroneMachines[];
extern const int32_t mission01DroneMachineCount;

// The watches of each file, for the mission's watch table.
const AitWatchFn* mission01IntelWatches(int32_t* count);
const AitWatchFn* mission01BriefWatches(int32_t* count);
const AitWatchFn* mission01DroneWatches(int32_t* count);
