// Mission 15 inside: what its files share.  The mission init and watch with
// the texts and the machine "Dead" (mission15), the story and countdown
// "Events" (mission15events), the object on its way (mission15object) and
// the seven escort teams (mission15escorts).
#pragma once
#include <cstdint>

#include "ai/aiteam.h"
#include "missions/missions.h"

// Switches the current team to "Dead": what ships it still has go to the
// computer player's own pool.
void mission15StartDead();

extern const MissionText mission15ObjectText;
extern const MissionText mission15HyperspaceText;
extern const MissionText mission15LocationCard;

// "Events", "HeadShot" and "WaitForCountDown": their machine functions.
void mission15EventsInit();
void mission15EventsWatch();
void mission15HeadShotWatch();
void mission15WaitWatch();

// The watches of each file, for the mission's watch table.
const AitWatchFn* mission15EventsWatches(int32_t* count);
const AitWatchFn* mission15ObjectWatches(int32_t* count);
const AitWatchFn* mission15EscortWatches(int32_t* count);
