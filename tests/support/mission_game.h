// A single-player campaign game of one mission for script tests, on a
// mission file of the sample data: the fresh game's random streams and
// variables, the level's statics loaded; the tests place the objects (or load
// a saved game) and begin the script themselves.  The end frees all the
// script, the objectives and the computer player left.
#pragma once
#include <cstdint>

void missionGameBegin(int32_t mission, const char* directory, const char* file);
// The campaign's computer player (player 1), whose teams the scripts run.
void missionGameComputerPlayer();
void missionGameEnd();
// One universe tick; the script ticks once a second, on every sixteenth.
constexpr int32_t MISSION_TICKS_PER_SECOND = 16;
void missionTickOnce();

// What the mission tests read and drive, outside every script scope.
#include <span>
#include <string>
#include <vector>

#include "ai/aiteam.h"
#include "universe/univtick.h"

struct Ship;

// The team's machine and state names, "(no team)" without one.
const char* missionTeamMachine(const char* teamName);
const char* missionTeamState(const char* teamName);
bool missionTeamIn(const char* teamName, const char* state);
// A team's machine and state as a test expects them.
struct MissionTeamExpected {
    const char* team;
    const char* machine;
    const char* state;
};
// Each team runs its machine in its state; a failure names the team.
void missionExpectTeams(std::span<const MissionTeamExpected> teams);
// Destroys every ship of the scripted team at once, a mothership among them
// given up by its player as when it dies.
void missionTeamDestroy(const char* teamName);
// Autosaves recorded instead of written: the file name of the latest, empty
// before the first; the recording ends with the game (missionGameEnd).
void missionAutosaveRecord();
const std::string& missionAutosaveName();
// A variable by its stored name (a team's own as "Team.name").
int32_t missionStored(const char* name);
// The campaign's speech lines (events 0x1xxxxxxx) asked for so far, in
// order, without the one event left out (0: none).
std::vector<uint32_t> missionSpeechEvents(uint32_t leftOut = 0);
// Script seconds of universe ticks.
void missionTickSeconds(int32_t seconds);
// Ticks until the condition holds; false when it did not within the time.
template <typename Condition>
bool missionTickUntil(Condition condition, int32_t seconds)
{
    for (int32_t i = 0; i < seconds * MISSION_TICKS_PER_SECOND; ++i) {
        if (condition()) {
            return true;
        }
        missionTickOnce();
    }
    return condition();
}
// "Team state" of every computer team whose watches the table lacks: a game
// saved there could not be loaded.
std::vector<std::string> missionUnsavableTeams(const AitWatchFn* (*table)(int32_t* count));
// A ship of the human player's fleet, as the campaign brings it: the
// fleet's mothership becomes the player's.
Ship* missionPlayerShip(int32_t shipType, float x, float y);
