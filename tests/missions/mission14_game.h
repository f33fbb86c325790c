// Mission 14 on its level for the mission's tests: the game begun as the
// campaign begins it, the player's ships placed where a test needs them, and
// one script tick at a time.
#pragma once
#include <cstdint>
#include <string>

#include "tests/support/mission_level.h"

struct Ship;

// The health a whole gate of the mission holds.
constexpr int32_t MISSION14_WHOLE_GATE = 60000;

// The mission's level, with whole gates once the script started.
extern const MissionLevel MISSION14_LEVEL;

// A ship of the player's at the point.
Ship* mission14PlayerShip(int32_t shipType, float x, float y, float z);

class Mission14Game : public MissionLevelGame<MISSION14_LEVEL> {
protected:
    // A timer by the name a script at mission scope gives it.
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
