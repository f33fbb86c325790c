// Mission 14 inside: what its files share.  The mission watch, its texts and
// the watch table (mission14), fleet intelligence and the cinematic's teams
// (mission14intel), the mining base, the computer's ships and the ion
// frigates (mission14base), the inner defence and its cloaking escorts
// (mission14inner), the roaming guard (mission14roaming), the hunters of
// proximity sensors (mission14prox) and the gate waves (mission14gates for
// their arrival, mission14gatefight for their fighting), on the rules that
// the team machines share (mission14rules).
#pragma once
#include <cstdint>

#include "ai/aiteam.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivquery.h"

struct SelectionBuffer;

// A machine by the name it is started under, with its functions.
struct Mission14Machine {
    const char* name;
    QivFn init;
    QivFn watch;
};

// The current team's fuel is below 30 or, failing that, its health below 40.
bool mission14WornOut();
// The enemy carrier the guards dock with holds a ship.
bool mission14CarrierPresent();
// The current team's ships carry the attack order.
bool mission14Attacking();

// One filter of a target choice: a ship type or a class.
struct Mission14Filter {
    bool byType; // qivSelectType, else qivSelectClass
    const char* name;
};
// Fills the target from the source with the first filter that selects a
// ship (each attempt empties the target); false when none did.
bool mission14ChooseFirst(const char* target, const char* source, const Mission14Filter* filters, int32_t count);
template <int32_t N>
bool mission14ChooseFirst(const char* target, const char* source, const Mission14Filter (&filters)[N])
{
    return mission14ChooseFirst(target, source, filters, N);
}

// One step of a search for the ship of a list nearest to the current team,
// in the team's variables: the ship at the index goes alone into the test
// selection; when its centre is nearer than the shortest distance so far it
// becomes the closest; the index then moves on.  The variables are made the
// first time, under the IF ONCE flag given.
struct Mission14Search {
    int32_t once;
    const char* index;
    const char* list;
    const char* test;
    const char* closest;
};
void mission14SearchDefine(const Mission14Search& search);
void mission14SearchStep(const Mission14Search& search);
// The search has measured every ship of its list.
bool mission14SearchDone(const Mission14Search& search);


// "NullState", where a team rests once it has no ships.
void mission14NullEnter();
// A worn-out team's dock and launch: docked, it launches; launched, it
// decides again.  An empty team rests.
void mission14LaunchInit();
template <QivFn Decide>
void mission14LaunchWatch()
{
    missionScopeState();
    if (missionOwnCount() == 0) {
        mission14NullEnter();
    } else if (qivTeamAllLaunched() != 0) {
        Decide();
    }
}
template <QivFn Decide>
void mission14DockWatch()
{
    missionScopeState();
    if (missionOwnCount() == 0) {
        mission14NullEnter();
    } else if (qivTeamAllDocked() != 0) {
        qivEnterState("Launch", mission14LaunchInit, mission14LaunchWatch<Decide>);
    }
}

// The machines of each file, in the order the init starts them, and their
// watches for the saved game.
extern const Mission14Machine mission14IntelMachine;
extern const Mission14Machine mission14DummyControllerMachine;
extern const Mission14Machine mission14HiddenDummyMachine;
extern const Mission14Machine mission14MiningBaseMachine;
extern const Mission14Machine mission14AIShipsMachine;
extern const Mission14Machine mission14IonSphereMachine;
extern const Mission14Machine mission14RoamingMachine;
extern const Mission14Machine mission14ProxMachine;
extern const Mission14Machine mission14InnerDefenseMachine;
extern const Mission14Machine mission14CloakingMachine;
extern const Mission14Machine mission14GateMachine;
const AitWatchFn* mission14IntelWatches(int32_t* count);
const AitWatchFn* mission14BaseWatches(int32_t* count);
const AitWatchFn* mission14InnerWatches(int32_t* count);
const AitWatchFn* mission14RoamingWatches(int32_t* count);
const AitWatchFn* mission14ProxWatches(int32_t* count);
const AitWatchFn* mission14GateWatches(int32_t* count);
const AitWatchFn* mission14GateFightWatches(int32_t* count);

// The gate waves' names per gate, in the order the gate teams' watches
// test the gates (2, 1, 3).
struct Mission14Wave {
    const char* boxSelection;
    const char* classSelections[6]; // fighters ... heavy cruisers
    const char* threat;
    const char* nearbySelection;
    const char* boxAttack;
    const char* nearbyAttack;
    const char* nearbyCount;
    const char* boxCount;
};
struct Mission14Gate {
    const char* point;
    const char* variable;
    const char* box;
    const char* nearby;
    const char* teams[6]; // HC, Int, Bomber, SF, Des, MDes
    const char* launch[2];
    const char* arrival[2];
    Mission14Wave waves[2];
    const char* targets[6]; // the target selection of each role (none for SF)
    const char* paths[6];
};
constexpr int32_t MISSION14_GATES = 3;
enum : int32_t { MISSION14_HC, MISSION14_INT, MISSION14_BOMBER, MISSION14_SF, MISSION14_DES, MISSION14_MDES };
extern const Mission14Gate mission14Gates[MISSION14_GATES];
// The role of the current team at the gate, -1 when it is none of its teams.
int32_t mission14GateRole(const Mission14Gate& gate);
// The wave of a role: 0 for HC, Int, Bomber and SF, 1 for Des and MDes.
int32_t mission14RoleWave(int32_t role);
// The player's threat inside the gate's box, weighted by class, into the
// wave's threat total.
void mission14MeasureGate(const Mission14Gate& gate, int32_t wave);
// "Decide", where an arrived gate team fights from.
void mission14GateDecideEnter();
