// Mission 12 inside: what its files share.  The mission init and watch with
// the acts, the objectives and the technologies (mission12), the fleet
// intelligence and the hidden size team (mission12intel), the gravity wells
// with their guards and support (mission12wells), the carrier and cruiser
// groups (mission12capital), the strike groups' dispatch, building and
// escorts (mission12strike) and their target choice (mission12attack), and
// the defector with its chasers (mission12defector).
#pragma once
#include <cstdint>

#include "ai/aiteam.h"
#include "orders/sellist.h"
#include "script/qiv.h"

// The ships of a scripted team.
SelectionBuffer* mission12Ships(const char* team);
// Whether the scripted team has at least one ship.
bool mission12TeamHasShips(const char* team);
bool mission12CarrierLives();
// The state of no actions that a team ends in.
void mission12EnterNullState();
// Whether the current team is the one of that name.
bool mission12IsTeam(const char* team);
// Takes the player's motherships out of the selection (through the scratch
// selection "Mothership").
void mission12DropMotherships(SelectionBuffer* ships);
// The line of the player's race: race 0 or 1; any other race hears nothing.
void mission12RaceSpeech(uint32_t race0, uint32_t race1);

// The machines the mission init starts.
struct Mission12Machine {
    const char* name;
    QivFn init;
    QivFn watch;
};
extern const Mission12Machine mission12FleetIntel;
extern const Mission12Machine mission12TestTeam;
extern const Mission12Machine mission12GravWells;
extern const Mission12Machine mission12GuardGravWells;
extern const Mission12Machine mission12GravWellSupport;
extern const Mission12Machine mission12AIShips;
extern const Mission12Machine mission12Carrier;
extern const Mission12Machine mission12GuardCarrier;
extern const Mission12Machine mission12Cruiser;
extern const Mission12Machine mission12GuardCruiser;
extern const Mission12Machine mission12StrikeTeamDispatch;
// The five strike groups' machines, each started on two teams.
extern const Mission12Machine mission12StrikeMachines[5];
extern const Mission12Machine mission12Defector;
extern const Mission12Machine mission12ChaseDefector;

// The watches of each file, for the mission's watch table.
const AitWatchFn* mission12IntelWatches(int32_t* count);
const AitWatchFn* mission12WellWatches(int32_t* count);
const AitWatchFn* mission12CapitalWatches(int32_t* count);
const AitWatchFn* mission12DefectorWatches(int32_t* count);
const AitWatchFn* mission12StrikeWatches(int32_t* count);
const AitWatchFn* mission12AttackWatches(int32_t* count);
