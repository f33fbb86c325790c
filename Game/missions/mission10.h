// Mission 10 inside: what its files share.  The mission init and watch with
// the radiation (mission10), the fleet intelligence on "DummyTeam"
// (mission10flow), the elite carrier with its docked groups and guards
// (mission10carrier), the route guards and the station's defence
// (mission10defence), and the mine layers' tours (mission10mines).
#pragma once
#include <cstdint>

#include "ai/aiteam.h"
#include "orders/sellist.h"
#include "script/qiv.h"

// The ships of a team.
SelectionBuffer* mission10Ships(const char* team);
bool mission10Holds(const SelectionBuffer* ships);
// The class filters the groups choose their targets by, and the health
// below which a target counts as damaged.
using Mission10ClassFilter = int32_t (*)(SelectionBuffer* target, SelectionBuffer* source);
constexpr int32_t MISSION10_DAMAGED_PERCENT = 99;
// The machines the mission init starts.
struct Mission10Machine {
    const char* name;
    QivFn init;
    QivFn watch;
};
extern const Mission10Machine mission10MissionFlow;
extern const Mission10Machine mission10EliteCarrier;
extern const Mission10Machine mission10AttackBomberTeam;
extern const Mission10Machine mission10MultigunCorvetteTeam;
extern const Mission10Machine mission10CarrierTeam;
extern const Mission10Machine mission10CarrierGuardTeam;
extern const Mission10Machine mission10MiddleAmbushTeam;
extern const Mission10Machine mission10LowPathGuard;
extern const Mission10Machine mission10HeavyInterceptorTeam;
extern const Mission10Machine mission10HeavyCorvettes;
extern const Mission10Machine mission10DefenseFighterTeam;
extern const Mission10Machine mission10ResearchStation;
extern const Mission10Machine mission10StationDefFrig;
extern const Mission10Machine mission10MineLayingTeam[3];

// The watches of each file, for the mission's watch table.
const AitWatchFn* mission10FlowWatches(int32_t* count);
const AitWatchFn* mission10CarrierWatches(int32_t* count);
const AitWatchFn* mission10DefenceWatches(int32_t* count);
const AitWatchFn* mission10MineWatches(int32_t* count);
