// Mission 16 inside: what its files share.  The mission init and watch
// (mission16), the scenes and the end of the campaign (mission16events), the
// flagship's command (mission16master), the arrivals by hyperspace and the
// defectors (mission16arrivals), the capital-ship assault (mission16assault),
// the strike craft and the elite squadrons (mission16strike), the
// anti-fighter, suicide and proximity-sensor teams (mission16takeout), and
// the Council, the collectors and the support ships (mission16council).
#pragma once
#include <cstddef>
#include <cstdint>

#include "ai/aiteam.h"
#include "missions/missions.h"
#include "orders/sellist.h"
#include "script/qiv.h"
#include "script/qivquery.h"

// The special-flags word of the ships of a team that waits outside the level.
constexpr uint32_t MISSION16_OUTSIDE_FLAGS = 0x80;

// Whether the team of that name is the current team.
bool mission16Is(const char* team);
// Whether the team of that name has ships left.
bool mission16HasShips(const char* team);
SelectionBuffer* mission16ShipsOf(const char* team);
void mission16Send(const char* team, const char* message);
// A team back from hyperspace: its ships are within 5000 of their centre.
bool mission16BackInLevel();
// The current team's ships deal and take twice the damage they were built
// for: damage and health at 200 per cent.
void mission16DoubleStrength();
// An attack has ended when the team's ships have another order.
bool mission16AttackEnded();
// Enters "NullState", whose entry and watch do nothing.
void mission16EnterNull();
// A machine watch's block: once, when the team has no ships left, it stops
// in "NullState".
template <int32_t Flag>
void mission16StopWhenGone()
{
    if (missionOnce(Flag, [] { return qivTeamShipCount() == 0; })) {
        mission16EnterNull();
    }
}

// The groups of teams the machines treat alike, in the order they are tested.
struct Mission16Group {
    const char* const* teams;
    int32_t count;
};
extern const Mission16Group mission16BattleGroup1;
extern const Mission16Group mission16BattleGroup2;
extern const Mission16Group mission16AssaultGroup;
extern const Mission16Group mission16EliteHarrass;
extern const Mission16Group mission16EliteGuard;
extern const Mission16Group mission16HonourGuard;
extern const Mission16Group mission16Defectors;
extern const Mission16Group mission16StrikeReinforcements;
bool mission16InGroup(const Mission16Group& group);
void mission16SendToGroup(const Mission16Group& group, const char* message);
// Adds the ships of every team of the group, in group order.
void mission16AddGroupShips(SelectionBuffer* target, const Mission16Group& group);

// A target chain: the first filter whose ship type or class finds ships in
// the source fills the target.  A filter with a chance n is tried only when
// a draw from 0 to n - 1 gives 0; one that names a selection looks there
// instead of in the chain's source.
struct Mission16Filter {
    const char* name;
    bool isClass;
    int32_t chance; // 0: always tried
    const char* source;
};
int32_t mission16Chain(SelectionBuffer* target, SelectionBuffer* source, const Mission16Filter* filters, int32_t count);
template <size_t N>
int32_t mission16Chain(SelectionBuffer* target, SelectionBuffer* source, const Mission16Filter (&filters)[N])
{
    return mission16Chain(target, source, filters, int32_t(N));
}
// The current team's enemy list, and the scratch result of its chains.
SelectionBuffer* mission16AssaultEnemy();
SelectionBuffer* mission16Targets();
// A chain over the current team's enemy list.
template <size_t N>
int32_t mission16EnemyChain(SelectionBuffer* target, const Mission16Filter (&filters)[N])
{
    return mission16Chain(target, mission16AssaultEnemy(), filters);
}
// One ship of the source drawn at random into the pick (empty for an empty
// source).
void mission16RandomPick(SelectionBuffer* pick, SelectionBuffer* source);

// The machines the mission init starts, and those started later.
struct Mission16Machine {
    const char* name;
    QivFn init;
    QivFn watch;
};
void mission16StartOn(const Mission16Machine& machine, AITeam* team);
void mission16StartOnCurrent(const Mission16Machine& machine);
extern const Mission16Machine mission16Events;
extern const Mission16Machine mission16Master;
extern const Mission16Machine mission16AssaultStart;
extern const Mission16Machine mission16ShadowPlayer;
extern const Mission16Machine mission16AssaultGeneral;
extern const Mission16Machine mission16AssaultTeam;
extern const Mission16Machine mission16StrikeCraftAssault;
extern const Mission16Machine mission16EliteGuardMachine;
extern const Mission16Machine mission16EliteGuardCarrier;
extern const Mission16Machine mission16EliteHarrassCarrier;
extern const Mission16Machine mission16TakeoutTarget;
extern const Mission16Machine mission16ProximityRoving;
extern const Mission16Machine mission16Council;
extern const Mission16Machine mission16Resource;
extern const Mission16Machine mission16Support;

// The watches of each file, for the mission's watch table.
const AitWatchFn* mission16EventsWatches(int32_t* count);
const AitWatchFn* mission16MasterWatches(int32_t* count);
const AitWatchFn* mission16ArrivalWatches(int32_t* count);
const AitWatchFn* mission16AssaultWatches(int32_t* count);
const AitWatchFn* mission16StrikeWatches(int32_t* count);
const AitWatchFn* mission16TakeoutWatches(int32_t* count);
const AitWatchFn* mission16CouncilWatches(int32_t* count);
