// A single-player campaign game of one mission for script tests.
#include "tests/support/mission_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aivar.h"
#include "audio/speech.h"
#include "core/maingame.h"
#include "core/rng.h"
#include "ingame/tm.h"
#include "script/po.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/sp.h"
#include "script/tut.h"
#include "tests/support/test_universe.h"
#include "ui/fe.h"
#include "ui/fib.h"
#include "universe/levelfile.h"
#include "universe/staticsload.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univnew.h"
#include "universe/univtick.h"
#include "universe/univelim.h"

void missionGameBegin(int32_t mission, const char* directory, const char* file)
{
    testUniverseStart();
    // The objectives' window registers with the front end.
    ASSERT_EQ(0, feInit());
    // A new game's random streams, whatever an earlier game drew, and the
    // mission word of a fresh program (levels keep it).
    rngAllReset();
    qivMissionWord = 0;
    // The ninth record's index, as a game sets it and a load restores it,
    // and a new game's variable store.
    universe.players[8].index = 8;
    aivarInitAll();
    // A new game's research permissions and trader offers.
    tmReset();
    singlePlayerGame = 1;
    singlePlayerMission = mission;
    mainGameRunning = 1;
    levelReadStaticsPass(directory, file);
    univStaticsLoadMarked(false);
}

void missionGameComputerPlayer()
{
    universe.players[1].aiPlayer = aiplayerNew(&universe.players[1], AI_ADV);
    aiCurrentPlayer = static_cast<AIPlayer*>(universe.players[1].aiPlayer);
}

void missionGameEnd()
{
    qivAutosaveWriterSet(nullptr);
    qivMissionCleanup();
    poLevelEnd();
    aivarFreeAll();
    qivLevelName[0] = '\0';
    qivLevelWatch = nullptr;
    // The end of a single-player game: the focus and the intelligence wait go.
    qivResetRunState();
    aitWatchTableSet(nullptr, 0);
    singlePlayerGame = 0;
    singlePlayerMission = 0;
    mainGameRunning = 0;
    aiplayerDelete(static_cast<AIPlayer*>(universe.players[1].aiPlayer));
    universe.players[1].aiPlayer = nullptr;
    aiCurrentPlayer = nullptr;
    // A trader screen still open is left as the player leaves it (its
    // regions would keep names from its file), and the file goes with the
    // front end, so that the next game loads it again.
    if (tmScreenIsOpen() != 0) {
        FibAtom leave = {};
        feCallbackRun("TM_Leave", &leave, 0);
        tutGameMessagesClear(); // the leave's game message is this game's
    }
    tmExit();
    feExit();
    testUniverseStop();
}

namespace {

std::string missionAutosaveLatest;

int32_t missionAutosaveRecorder(const char* fileName)
{
    missionAutosaveLatest = fileName;
    return 1;
}

} // namespace

void missionTeamDestroy(const char* teamName)
{
    SelectionBuffer* ships = qivTeamShipsByName(teamName);
    while (ships != nullptr && ships->list != nullptr && ships->list->numShips > 0) {
        // As the dying ships' pass does: a player's mothership is given up.
        univMothershipLost(ships->list->ship[0]);
        univDestroyShipNow(ships->list->ship[0]);
    }
}

void missionAutosaveRecord()
{
    missionAutosaveLatest.clear();
    qivAutosaveWriterSet(missionAutosaveRecorder);
}

const std::string& missionAutosaveName()
{
    return missionAutosaveLatest;
}

const char* missionTeamMachine(const char* teamName)
{
    const AITeam* team = qivTeamByName(teamName);
    return team != nullptr ? team->fsmName : "(no team)";
}

const char* missionTeamState(const char* teamName)
{
    const AITeam* team = qivTeamByName(teamName);
    return team != nullptr ? team->stateName : "(no team)";
}

bool missionTeamIn(const char* teamName, const char* state)
{
    return std::strcmp(missionTeamState(teamName), state) == 0;
}

void missionExpectTeams(std::span<const MissionTeamExpected> teams)
{
    for (const MissionTeamExpected& expected : teams) {
        EXPECT_STREQ(expected.machine, missionTeamMachine(expected.team)) << expected.team;
        EXPECT_STREQ(expected.state, missionTeamState(expected.team)) << expected.team;
    }
}

int32_t missionStored(const char* name)
{
    return aivarRead(aivarLookup(name));
}

std::vector<uint32_t> missionSpeechEvents(uint32_t leftOut)
{
    std::vector<uint32_t> events;
    for (size_t i = 0; i < speechRequestCount(); ++i) {
        const SpeechRequestRecord* record = speechRequestGet(i);
        if (record != nullptr && (record->event & 0xF0000000u) == 0x10000000u && record->event != leftOut) {
            events.push_back(record->event);
        }
    }
    return events;
}

void missionTickOnce()
{
    univTickUpdate(UNIV_TICK_SECONDS);
}

void missionTickSeconds(int32_t seconds)
{
    for (int32_t i = 0; i < seconds * MISSION_TICKS_PER_SECOND; ++i) {
        missionTickOnce();
    }
}

std::vector<std::string> missionUnsavableTeams(const AitWatchFn* (*table)(int32_t* count))
{
    int32_t count = 0;
    const AitWatchFn* watches = table(&count);
    const auto savable = [&](AitWatchFn watch) {
        return watch == nullptr || std::find(watches, watches + count, watch) != watches + count;
    };
    std::vector<std::string> teams;
    for (int32_t i = 0; aiCurrentPlayer != nullptr && i < aiCurrentPlayer->numTeams; ++i) {
        const AITeam* team = aiCurrentPlayer->teams[i];
        if (!savable(team->fsmWatch) || !savable(team->stateWatch)) {
            teams.push_back(std::string(team->teamName) + " " + team->stateName);
        }
    }
    return teams;
}

Ship* missionPlayerShip(int32_t shipType, float x, float y)
{
    const Vector3 at = {x, y, 0.0f};
    Ship* ship = univNewShipLinked(shipType, universe.players[0].race, &at, 0, 0);
    if (ship != nullptr && shipType == Mothership) {
        universe.players[0].mothership = ship;
    }
    return ship;
}
