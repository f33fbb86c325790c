// Mission 12 begun on its level for the mission's tests: the player's
// mothership and a collector at the fleet's start, the script begun; and
// what the tests read and drive from outside every script scope.
#pragma once
#include <cstdint>

#include "tests/support/mission_level.h"

struct Ship;

// The mission's level, its fleet and its watch table.
extern const MissionLevel MISSION12_LEVEL;

// The game only, for a saved game to be loaded into.
void mission12GameOpen();
// Sets the health of every ship of the team to the fraction of its most.
void mission12HealthSet(const char* team, float fraction);
// The reinforcement teams a team's requests made.
int mission12RequestsOf(const char* team);
// A ship of the computer player placed into the scripted team.
Ship* mission12TeamShip(const char* team, int32_t shipType, float x, float y);

using Mission12Game = MissionLevelGame<MISSION12_LEVEL>;
