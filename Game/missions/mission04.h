// Mission 4 inside: what its files share.  The mission watch with the
// selections it keeps for every machine, and the texts (mission04), the
// traders' visit (mission04traders), the briefings (mission04brief), the
// raider fighters and corvettes (mission04raiders) and the carrier, ion
// frigates and guards (mission04carrier).
#pragma once
#include <cstdint>

#include "ai/aiteam.h"
#include "orders/sellist.h"

// A machine on the script team of the same name, unless said otherwise.
struct Mission04Machine {
    const char* name;
    void (*init)();
    void (*watch)();
};
extern const Mission04Machine mission04TraderMachine;
extern const Mission04Machine mission04BriefingMachine; // on "TeamOfDummys"
extern const Mission04Machine mission04RaiderMachines[];
extern const int32_t mission04RaiderMachineCount;
extern const Mission04Machine mission04CarrierMachines[];
extern const int32_t mission04CarrierMachineCount;

// Texts: objective and popup texts by objective name, the traders'
// dialogue lines (0 to 5; line 3 has none) and the ping labels.
const char* mission04ObjectiveText(const char* name);
const char* mission04ObjectivePopup(const char* name);
const char* mission04TraderLine(int32_t line);
const char* mission04FrigatePingLabel();
const char* mission04CarrierPingLabel();

// The first ship of a script team as the scratch selection "FirstShip",
// for a pointer at it; the selection's name.
const char* mission04FirstShipOf(const char* team);

// Shared steps of the machines: whether a named selection holds a ship, the
// intel wait, a team's ship count, the speech of the
// player's race (none for a race but the first two).
bool mission04Holds(const char* selection);
// The current team takes the message and arrives by hyperspace at the
// point: true; without the message nothing happens.
bool mission04ArriveOnMessage(const char* message, const char* point);
bool mission04IntelWait();
int32_t mission04TeamShips(const char* team);
void mission04RaceSpeech(uint32_t race0, uint32_t race1);

// The watches of each file, for the mission's watch table.
const AitWatchFn* mission04TraderWatches(int32_t* count);
const AitWatchFn* mission04BriefWatches(int32_t* count);
const AitWatchFn* mission04RaiderWatches(int32_t* count);
const AitWatchFn* mission04CarrierWatches(int32_t* count);
