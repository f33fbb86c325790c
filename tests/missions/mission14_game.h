// Mission 14 on its level for the mission's tests: the game begun as the
// campaign begins it, the player's ships placed where a test needs them, and
// one script tick at a time.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/mission_play.h"

struct Ship;

// The health a whole gate of the mission holds.
constexpr int32_t MISSION14_WHOLE_GATE = 60000;

void mission14GameBegin();
// The computer player, the level's objects, the fleet's mothership at the
// origin and the script, with whole gates.
void mission14MissionBegin();
// A ship of the player's at the point.
Ship* mission14PlayerShip(int32_t shipType, float x, float y, float z);

class Mission14Game : public ::testing::Test {
protected:
    void SetUp() override
    {
        mission14GameBegin();
        mission14MissionBegin();
    }
    void TearDown() override { missionTestEnd(); }
    static void restart()
    {
        missionTestEnd();
        mission14GameBegin();
        mission14MissionBegin();
    }
    static void runSeconds(int seconds);
    // One script tick (a second of universe ticks).
    static void scriptTick() { runSeconds(1); }
    static bool teamIn(const char* team, const char* state);
    static bool intelIn(const char* state) { return teamIn("FleetIntel", state); }
    // A variable or timer by the name a script at mission scope gives it.
    static int32_t global(const char* name);
    static bool timerDone(const char* name);
    static void timerRunsOut(const char* name);
};

// Fleet intelligence's briefings stop every other team while they play:
// here the opening and the gates' briefings have played before.
class Mission14Briefed : public Mission14Game {
protected:
    void SetUp() override
    {
        Mission14Game::SetUp();
        briefed();
    }
    static void restart()
    {
        Mission14Game::restart();
        briefed();
    }
    static void briefed();
};

// The team's first ship is hidden; false for an empty team.
bool mission14TeamHidden(const char* team);
// Tutorial pointers on volumes that are up.
int32_t mission14VolumePointers();
// Ships of the player's at the point, one after another 300 apart along x.
void mission14PlayerShips(int32_t shipType, int32_t count, float x, float y, float z);
// Every ship of the team, or of the selection, at the percent of its most
// health.
void mission14TeamHealth(const char* team, float percent);
// The player's ship attacks the team's ships.
void mission14PlayerAttacks(Ship* ship, const char* team);
// Destroys the ships of the selection at once.
void mission14DestroySelection(const char* selection);
// Every ship of the team at the percent of its most fuel.
void mission14TeamFuel(const char* team, float percent);
