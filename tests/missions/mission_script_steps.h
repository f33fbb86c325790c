// What the tests of missions 10 and 13 share: reading a team's state and a
// stored variable, placing a team's ships, beginning the game with its
// autosaves recorded, and ticking with the game's input kept locked (the
// game view is not shown, so the sensors manager the briefings ask for
// stays closed even after a cinematic gives the input back).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "../support/mission_play.h"
#include "ai/aivar.h"
#include "script/qiv.h"
#include "script/qivquery.h"
#include "script/sp.h"
#include "universe/levelfile.h"
#include "universe/univ.h"
#include "universe/univnew.h"

inline bool missionStepIn(const char* team, const char* state)
{
    return std::string(missionTeamState(team)) == state;
}

// A variable by its stored name, whatever scope the last script tick left.
inline int32_t missionStepStored(const char* name)
{
    return aivarRead(aivarLookup(name));
}

// The team's ships at the spot, side by side.
inline void missionStepPlaceTeam(const char* team, Vector3 at)
{
    SelectionBuffer* ships = qivTeamShipsByName(team);
    for (int32_t i = 0; i < ships->list->numShips; ++i) {
        const Vector3 spot = {at.x + 150.0f * float(i), at.y, at.z};
        univObjPlace(ships->list->ship[i], &spot, false);
    }
}

// The mission's game on its level with the autosaves recorded; with
// startMission the computer player, the level's objects, the player's fleet
// and the script.
inline void missionStepBegin(int32_t mission, const char* directory, const char* file, bool startMission,
                             void (*playerFleet)())
{
    missionTestBegin(mission, directory, file, false);
    missionAutosaveRecord();
    if (startMission) {
        missionGameComputerPlayer();
        levelReadObjectsPass(directory, file);
        playerFleet();
        qivMissionStart(mission);
    }
}

inline bool missionStepTickUntil(const std::function<bool()>& condition, int seconds)
{
    return missionTickUntil(
        [&] {
            spGameInputLocked = 1;
            return condition();
        },
        seconds);
}

inline void missionStepTickFor(int seconds)
{
    missionStepTickUntil([] { return false; }, seconds);
}

// A mission's game whose tests tick with the input kept locked.
class MissionStepGame : public ::testing::Test {
protected:
    static bool tickUntil(const std::function<bool()>& condition, int seconds)
    {
        return missionStepTickUntil(condition, seconds);
    }
    static void tickFor(int seconds) { missionStepTickFor(seconds); }
};
