// Mission 12 begun on its level for the mission's tests: the player's
// mothership and a collector at the fleet's start, the script begun; and
// what the tests read and drive from outside every script scope.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/mission_game.h"
#include "tests/support/mission_play.h"

struct Ship;

void mission12GameBegin();
// The game only, for a saved game to be loaded into.
void mission12GameOpen();
// Whether the team's first ship is hidden.
bool mission12Hidden(const char* team);
// Sets the health of every ship of the team to the fraction of its most.
void mission12HealthSet(const char* team, float fraction);
// The reinforcement teams a team's requests made.
int mission12RequestsOf(const char* team);
// A ship of the computer player placed into the scripted team.
Ship* mission12TeamShip(const char* team, int32_t shipType, float x, float y);
// A global or mission-scope variable.
void mission12LevelWrite(const char* name, int32_t value);
int32_t mission12LevelRead(const char* name);

class Mission12Game : public ::testing::Test {
protected:
    void SetUp() override { mission12GameBegin(); }
    void TearDown() override { missionTestEnd(); }
    static void restart()
    {
        missionTestEnd();
        mission12GameBegin();
    }
    static void runSeconds(int seconds) { missionTickSeconds(seconds); }
    static void scriptTick() { runSeconds(1); }
    static bool teamIn(const char* team, const char* state) { return missionTeamIn(team, state); }
    static bool intelIn(const char* state) { return teamIn("FleetIntel", state); }
    static void levelWrite(const char* name, int32_t value) { mission12LevelWrite(name, value); }
    static int32_t levelRead(const char* name) { return mission12LevelRead(name); }
};
