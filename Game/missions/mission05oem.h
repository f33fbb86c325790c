// The alternative mission 5 inside: what its files share.  The mission init
// and watch with the story machine "MissionFlow" (mission05oem), the raider
// carriers and their frigates (mission05oemcarriers), and the fighter,
// corvette, hunter and defence-gun teams (mission05oemteams).
#pragma once
#include <cstdint>

#include "ai/aiteam.h"
#include "script/qiv.h"

struct Mission05OemMachine {
    const char* name;
    QivFn init;
    QivFn watch;
};

// Posted once by every team that starts fighting: the battle music starts.
void mission05OemBattleBegun(int32_t flag);

// The machines, by team.
extern const Mission05OemMachine mission05OemMissionFlow;
extern const Mission05OemMachine mission05OemCarriers[2];
extern const Mission05OemMachine mission05OemFrigates[2];
extern const Mission05OemMachine mission05OemProtection[6];
extern const Mission05OemMachine mission05OemAttackers[4];
extern const Mission05OemMachine mission05OemHunter;
extern const Mission05OemMachine mission05OemDefenceSmall;
extern const Mission05OemMachine mission05OemDefenceLarge;

// The watches of each file, for the script's watch table.
const AitWatchFn* mission05OemFlowWatches(int32_t* count);
const AitWatchFn* mission05OemCarrierWatches(int32_t* count);
const AitWatchFn* mission05OemTeamWatches(int32_t* count);
