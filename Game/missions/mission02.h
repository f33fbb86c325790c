// Mission 2 inside: what its files share.  The mission init, watch and texts
// (mission02), fleet intelligence's dispatcher and story lines
// (mission02intel), its letterboxed briefings and the derelict scene
// (mission02brief), the enemy mothership (mission02mothership), the teams
// that attack after the cinematic (mission02nisteams), the reinforcement
// bookkeeping of the fighter and third-act teams (mission02reinforce), the
// second act's fighters (mission02fighters) and the third act's attack
// teams (mission02act3).
#pragma once
#include <cstdint>

#include "ai/aiteam.h"
#include "script/qiv.h"

// A machine by the name of its script team.
struct Mission02Machine {
    const char* name;
    QivFn init;
    QivFn watch;
};

// Objectives with their texts: the objective and popup texts are one text.
void mission02ObjectivePrimary(const char* name);
void mission02ObjectiveSecondary(const char* name);

// A machine on the script team of its name; a level without the team runs
// the mission without that machine.
void mission02StartMachine(const Mission02Machine& machine);

// An order of the current team's first ship that is not an attack.
bool mission02NotAttacking();
// The count of ships in a named selection.
int32_t mission02Count(const char* name);
// Reads a variable and removes it when it is 1.
bool mission02Taken(const char* name);

// "FleetIntel".
void mission02FleetIntelInit();
void mission02EnterIdle();
// The briefings entered from the dispatcher: the probe, salvage and defend
// sequences (first runs and replays) and the derelict scene.
void mission02EnterSendProbe();
void mission02EnterSendProbeReplay();
void mission02EnterSalvageWreck();
void mission02EnterSalvageWreckReplay();
void mission02EnterDefendMothership();
void mission02EnterDefendMothershipReplay();
void mission02EnterFocusOnWreck();

// The enemy's machines, in the order the mission init starts them (the
// cinematic's teams are started by the mission watch).
extern const Mission02Machine mission02MothershipMachine;
extern const Mission02Machine mission02NisTeamMachines[2];
extern const Mission02Machine mission02FighterMachines[2];
extern const Mission02Machine mission02Act3Machines[3];

// The reinforcement bookkeeping of a team that replaces its losses: the
// start in the machine init, the step at the head of its machine watch (true
// when the watch is to end for this step) and the wait of a team whose ships
// all died.
struct Mission02Reinforcements {
    const char* shipType;
    const char* originalCounter;
    const char* killedCounter;
    bool onlyUntilFlight; // no replacements once the mothership flees
};
void mission02ReinforceStart(const Mission02Reinforcements& team);
bool mission02ReinforceStep(const Mission02Reinforcements& team, QivFn allDeadWatch);
void mission02AllDeadInit();
// The ships are back: true once "WaitingForShips" is removed.
bool mission02AllDeadShipsBack();

// The watches of each file, for the mission's watch table.
const AitWatchFn* mission02IntelWatches(int32_t* count);
const AitWatchFn* mission02BriefWatches(int32_t* count);
const AitWatchFn* mission02MothershipWatches(int32_t* count);
const AitWatchFn* mission02NisTeamWatches(int32_t* count);
const AitWatchFn* mission02FighterWatches(int32_t* count);
const AitWatchFn* mission02Act3Watches(int32_t* count);
