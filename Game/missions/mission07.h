// Mission 7 inside: what its files share.  The mission watch, its texts and
// the watch table (mission07), the story machine "Events" (mission07events),
// the enemy mothership (mission07mothership) and its fuel-pod and swarmer
// teams (mission07swarms).
#pragma once
#include <cstdint>

#include "ai/aiteam.h"

// The sensors manager's static for the resources left of those at the
// start: 160 at the start, falling in proportion; 0 for a level that had
// none.
int32_t mission07StaticLevel(int32_t left, int32_t atStart);

// Texts of the story in the current language.
enum : int32_t {
    M07_TEXT_HARVEST,
    M07_TEXT_DEFEND,
    M07_TEXT_HYPERSPACE,
    M07_TEXT_ENGAGE,
    M07_TEXT_RESOURCERS,
    M07_TEXT_RESOURCERS_POPUP,
    M07_TEXT_LOCATION,
};
const char* mission07Text(int32_t text);

// A machine by its functions, started on a team by name or on the current
// team; a level without the team runs the mission without it.
struct Mission07Machine {
    const char* name;
    void (*init)();
    void (*watch)();
};
void mission07StartOn(const char* team, const Mission07Machine& machine);
void mission07StartOnCurrent(const Mission07Machine& machine);

// The machines of each file.
extern const Mission07Machine mission07Events;
extern const Mission07Machine mission07Mothership;
extern const Mission07Machine mission07PreAttackPod;
extern const Mission07Machine mission07PreAttackSwarm;
extern const Mission07Machine mission07MothershipSwarm;
extern const Mission07Machine mission07ResourcerSwarm;
extern const Mission07Machine mission07ResourceDefenderSwarm;
extern const Mission07Machine mission07DefendMothership;
extern const Mission07Machine mission07IntroAttack;

// The watches of each file, for the mission's watch table.
const AitWatchFn* mission07EventWatches(int32_t* count);
const AitWatchFn* mission07MothershipWatches(int32_t* count);
const AitWatchFn* mission07SwarmWatches(int32_t* count);
