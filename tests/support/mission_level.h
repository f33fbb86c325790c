// A campaign mission begun on its level for its tests, as the campaign
// begins it: the mission's game with its autosaves recorded, then the
// computer player's teams as the level places them, the fleet the campaign
// brings and the script started.  The game view is not shown: the game's
// input is locked, so the sensors manager the scenes ask for stays closed.
// The fixture's helpers drive the teams from outside every scope.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ai/aiteam.h"
#include "core/vecmath.h"
#include "script/qiv.h"
#include "tests/support/mission_game.h"

// A ship of the human player's fleet, its mothership becoming the player's.
struct MissionFleetShip {
    int32_t type;
    Vector3 at;
};

struct MissionLevel {
    int32_t mission;
    const char* directory;
    const char* file;
    std::span<const MissionFleetShip> fleet;
    const AitWatchFn* (*watchTable)(int32_t* count);
    void (*started)() = nullptr; // after the script started: what the tests set on top
};

// The mission's game on its level file, before the level's objects: the
// speech requests start empty.
void missionLevelGameBegin(const MissionLevel& level);
// The computer player, the level's objects, the fleet and the script.
void missionLevelStart(const MissionLevel& level);
void missionLevelGameEnd();
// A global or mission-scope variable.
void missionLevelWrite(const char* name, int32_t value);
int32_t missionLevelRead(const char* name);
// The team's first ship is hidden; false for an empty team.
bool missionTeamHidden(const char* team);

template <const MissionLevel& Level>
class MissionLevelGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        gameBegin();
        missionBegin();
    }
    void TearDown() override { gameEnd(); }
    static void gameBegin() { missionLevelGameBegin(Level); }
    static void missionBegin() { missionLevelStart(Level); }
    static void gameEnd() { missionLevelGameEnd(); }
    static void restart()
    {
        gameEnd();
        gameBegin();
        missionBegin();
    }
    static void runSeconds(int seconds) { missionTickSeconds(seconds); }
    // One script tick (a second of universe ticks).
    static void scriptTick() { runSeconds(1); }
    static bool teamIn(const char* team, const char* state) { return missionTeamIn(team, state); }
    static bool eventsIn(const char* state) { return teamIn("Events", state); }
    static bool intelIn(const char* state) { return teamIn("FleetIntel", state); }
    static void levelWrite(const char* name, int32_t value) { missionLevelWrite(name, value); }
    static int32_t levelRead(const char* name) { return missionLevelRead(name); }
    static void post(const char* team, const char* message) { aitPostMessage(nullptr, qivTeamByName(team), message); }
    // The teams whose machine or state watch a saved game could not name.
    static std::vector<std::string> unsavable() { return missionUnsavableTeams(Level.watchTable); }
};
