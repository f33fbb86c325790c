// Mission 6 inside: what its files share.  The mission watch, its texts and
// the watch table (mission06), the fleet-intelligence machine (mission06intel)
// and the traders' machine (mission06traders).
#pragma once
#include <cstdint>

#include "ai/aiteam.h"

// "FleetIntel": its machine functions.
void mission06FleetIntelInit();
void mission06FleetIntelWatch();
// "Traders": its machine functions.
void mission06TradersInit();
void mission06TradersWatch();
// The traders' screen texts in the current language.
const char* mission06TraderGreeting();
const char* mission06TraderThanks();

// The watches of each file, for the mission's watch table.
const AitWatchFn* mission06IntelWatches(int32_t* count);
const AitWatchFn* mission06TraderWatches(int32_t* count);
