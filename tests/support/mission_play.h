// A mission played through by a scripted player, for the mission tests:
// each tick the player's step, then the universe tick; what is followed is
// one script team's state, the objectives as they are made, the universe's
// digest per tick and the teams whose watches a saved game could not name.
// The run ends when the mission's end came: the "Hyperspace" objective, or
// what the mission's own end test says.  A run may save the game once, a
// while after the followed team entered a state, so that a loaded game can be
// played on and compared.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ai/aiteam.h"
#include "tests/support/mission_game.h"

struct MissionPlay {
    const char* followedTeam;
    std::vector<const char*> objectives;
    const AitWatchFn* (*watchTable)(int32_t* count);
    void (*playerStep)();
    bool (*ended)() = nullptr; // asked after each tick; none: the "Hyperspace" objective came
};

struct MissionPlaythrough {
    std::vector<std::string> states;     // the followed team's, when it changed
    std::vector<std::string> objectives; // in the order made
    int endTick = -1;                    // the mission's end came
    std::vector<uint64_t> hashes;
    std::vector<std::string> unsavable; // "team state" of watches the table lacks
    int saveTick = -1;
    std::string digestAtSave;
    size_t statesAtSave = 0;
};

// A mission's game begun on its level file, as the campaign begins it: with
// startMission the computer player, the level's objects, the player's fleet
// as the campaign brings it (the level places the computer player's ships)
// and the mission script too (a test that loads a saved game begins
// without).  The game
// view is not shown: the game's input is locked, so the sensors manager
// that briefings ask for stays closed.  The speech requests, the subtitle
// queue and the call log start empty.
void missionTestBegin(int32_t mission, const char* directory, const char* file, bool startMission,
                      void (*playerFleet)() = nullptr);
void missionTestEnd();

// The mission is lost: the player was eliminated.
bool missionLost();

bool missionObjectiveExists(const char* name);

void missionPlayObserve(const MissionPlay& play, MissionPlaythrough* run);
// Ticks from..to-1 until the mission's end; with a save name the game is
// saved once, saveDelay ticks after the followed team entered saveState.
void missionPlayRun(const MissionPlay& play, MissionPlaythrough* run, int from, int to, const char* saveName = nullptr,
                    const char* saveState = nullptr, int saveDelay = 0);
// The mission played from its first tick until its end or the ticks ran out,
// observed before the first tick too.
MissionPlaythrough missionPlayThrough(const MissionPlay& play, int ticks);
// A straight run saved inside a state against the saved game loaded and
// played on: the same digest at the load, the state held, no line asked for
// again, and the same states, end and digests afterwards.  begin and end
// set up and tear down the game; begin(true) also starts the mission.  What
// else the loaded game must hold is checked by atLoad, when given.
void missionPlaySavedAndLoaded(const MissionPlay& play, const char* saveName, const char* saveState, int saveDelay,
                               int ticks, void (*begin)(bool startMission), void (*end)(), void (*atLoad)() = nullptr);
// A run by script seconds saved once and loaded into a fresh game: the game
// plays endSecond seconds and is saved after saveSecond, with the watched
// teams' states noted in statesAtSave; end closes it and begin opens a fresh
// game without the mission, into which the save loads with the same digest,
// the same states and no line asked for again, and plays on with the same
// digest after every second.  eachSecond, when given, runs after every second
// of the straight run.
void missionSecondsSavedAndLoaded(const char* saveName, const std::vector<const char*>& watched, int saveSecond,
                                  int endSecond, void (*end)(), void (*begin)(), std::vector<std::string>* statesAtSave,
                                  void (*eachSecond)() = nullptr);
