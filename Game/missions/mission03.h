// Mission 3 inside: what its files share.  The mission watch, the texts and
// the damaged tray (mission03), the story machine "ImNotHere"
// (mission03story) and the three enemy frigate teams (mission03frigates).
#pragma once
#include <cstdint>

#include "ai/aiteam.h"

// Texts of the story: objective texts by objective name, the location card
// and the hyperspace objective's popup.
const char* mission03ObjectiveText(const char* name);
const char* mission03LocationCard();
const char* mission03HyperspacePopup();

// The first ship of a script team as the scratch selection "Stuff", for a
// pointer at it; the selection's name.
const char* mission03FirstShipOf(const char* team);

// "ImNotHere": the story, objectives and the two ways to fail.
void mission03StoryInit();
void mission03StoryWatch();

// The enemy frigate machines, by team name.
struct Mission03Machine {
    const char* name;
    void (*init)();
    void (*watch)();
};
extern const Mission03Machine mission03FrigateMachines[];
extern const int32_t mission03FrigateMachineCount;

// The watches of each file, for the mission's watch table.
const AitWatchFn* mission03StoryWatches(int32_t* count);
const AitWatchFn* mission03FrigateWatches(int32_t* count);
