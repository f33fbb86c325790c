// Mission 8 inside: what its files share.  The mission init and watch
// (mission08), the narration and the pace of the waves (mission08events),
// the motherships with the swarm and fuel-pod teams they carry
// (mission08carriers), the machines the swarms switch to once launched
// (mission08swarms), and the multi-beam frigates with the honour guard
// (mission08guards).
#pragma once
#include <cstdint>

#include "ai/aiteam.h"
#include "orders/sellist.h"
#include "script/qiv.h"

// The motherships' turn "G_MothershipCount" moves on: 1, 2, 3, then 1 again.
void mission08TurnAdvance();

// The machines the mission init starts.
struct Mission08Machine {
    const char* name;
    QivFn init;
    QivFn watch;
};
extern const Mission08Machine mission08Events;
extern const Mission08Machine mission08Master;
extern const Mission08Machine mission08Mothership;
extern const Mission08Machine mission08PreAttackSwarm;
extern const Mission08Machine mission08PreAttackPod;
extern const Mission08Machine mission08MBTeam;
extern const Mission08Machine mission08HonourGuardSwarm;
extern const Mission08Machine mission08HonourGuardMB;

// The orders a swarm or pod team takes, in the order it tests them; each
// names the machine the team switches to once it has launched.
enum : int32_t {
    M08_DEFEND_MOTHERSHIP,
    M08_MOTHERSHIP_SWARM,
    M08_RESOURCE_SWARM,
    M08_RESOURCE_DEFENDER_SWARM,
    M08_INTRO_ATTACK,
    M08_ORDERS
};
extern const char* const mission08OrderNames[M08_ORDERS];
// Starts the order's machine on the current team.
void mission08StartOrderMachine(int32_t order);

// The watches of each file, for the mission's watch table.
const AitWatchFn* mission08EventsWatches(int32_t* count);
const AitWatchFn* mission08CarrierWatches(int32_t* count);
const AitWatchFn* mission08SwarmWatches(int32_t* count);
const AitWatchFn* mission08GuardWatches(int32_t* count);
