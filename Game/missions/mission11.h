// Mission 11 inside: what its files share.  The mission init and watch with
// the texts (mission11), fleet intelligence (mission11intel), the traders'
// crippled ship (mission11traders) and the enemy fleet that attacks it
// (mission11fleet).
#pragma once
#include <cstdint>

#include "ai/aiteam.h"

// "FleetIntel" (which has no machine watch), "Traders" and "Cruiser": their
// machine functions.
void mission11FleetIntelInit();
void mission11TradersInit();
void mission11TradersWatch();
void mission11CruiserInit();
void mission11CruiserWatch();

// The watches of each file, for the mission's watch table.
const AitWatchFn* mission11IntelWatches(int32_t* count);
const AitWatchFn* mission11TraderWatches(int32_t* count);
const AitWatchFn* mission11FleetWatches(int32_t* count);
