// Mission 16 begun on its level for its tests: the fleet the campaign
// brings, the computer player's teams as the level places them, and the
// script started; the helpers drive the teams from outside every scope.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/mission_game.h"
#include "ai/aiteam.h"
#include "audio/speech.h"
#include "audio/subtitle.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivvars.h"
#include "script/sp.h"
#include "universe/levelfile.h"
#include "universe/type.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace mission16test {

inline const char* const DIRECTORY = "SinglePlayer\\Mission16\\";
inline const char* const FILE_NAME = "Mission16.mission";

inline void gameBegin()
{
    missionGameBegin(16, DIRECTORY, FILE_NAME);
    // The sensors manager the scenes ask for stays closed without a view.
    spGameInputLocked = 1;
    speechRequestsClear();
    missionAutosaveRecord();
}

inline void gameEnd()
{
    univPausedByScript = 0;
    subtitleRegion1Idle = 0;
    spGameInputLocked = 0;
    spReturnToMainMenu = 0;
    missionGameEnd();
}

// The fleet the campaign brings: the mothership, a collector and a frigate.
inline void playerFleetArrives()
{
    const struct {
        int32_t type;
        Vector3 at;
    } fleet[] = {
        {Mothership, {0.0f, 0.0f, 0.0f}},
        {ResourceCollector, {1500.0f, 0.0f, 0.0f}},
        {StandardFrigate, {0.0f, 1500.0f, 0.0f}},
    };
    for (const auto& ship : fleet) {
        Ship* placed = univNewShipLinked(ship.type, R1, &ship.at, 0, 0);
        if (ship.type == Mothership) {
            universe.players[0].mothership = placed;
        }
    }
}

inline void missionBegin()
{
    missionGameComputerPlayer();
    levelReadObjectsPass(DIRECTORY, FILE_NAME);
    playerFleetArrives();
    qivMissionStart(16);
}

class Mission16Game : public ::testing::Test {
protected:
    void SetUp() override
    {
        gameBegin();
        missionBegin();
    }
    void TearDown() override { gameEnd(); }
    static void restart()
    {
        gameEnd();
        gameBegin();
        missionBegin();
    }
    static void runSeconds(int seconds) { missionTickSeconds(seconds); }
    static void scriptTick() { runSeconds(1); }
    static bool teamIn(const char* team, const char* state) { return missionTeamIn(team, state); }
    static bool eventsIn(const char* state) { return teamIn("Events", state); }
    static void post(const char* team, const char* message) { aitPostMessage(nullptr, qivTeamByName(team), message); }
    // A team's own timer run out, from outside every script scope.
    static void timerRunsOut(const char* stored)
    {
        qivScope = QIV_SCOPE_LEVEL;
        qivTimerAddAndRun(stored, 0);
    }
    static void lineEnds() { subtitleRegion1Idle = 1; }
    static void lineSkipped() { subtitleRegion1Idle = 2; }
    // Runs the call with the team as the current team.
    template <typename Call>
    static void asTeam(const char* team, Call call)
    {
        AITeam* saved = qivCurrentTeam;
        qivCurrentTeam = qivTeamByName(team);
        call();
        qivCurrentTeam = saved;
    }
    // A ship of the human player's.
    static Ship* playerShip(int32_t type, float x, float y, float z)
    {
        const Vector3 at = {x, y, z};
        return univNewShipLinked(type, R1, &at, 0, 0);
    }
    // A new ship of the computer player's joins the team at the flagship, as
    // a replacement arrives: the count the team was made with stays.
    static void computerShipInto(const char* team, int32_t type)
    {
        const Ship* at = qivTeamShipsByName("ImperialFlagship")->list->ship[0];
        aitInsertShip(qivTeamByName(team), univNewShipLinked(type, R2, &at->position, 1, 0));
    }
    static std::vector<std::string> unsavable() { return missionUnsavableTeams(mission16WatchTable); }
};

} // namespace mission16test
