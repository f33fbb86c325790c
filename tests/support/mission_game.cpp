// A single-player campaign game of one mission for script tests.
#include "tests/support/mission_game.h"

#include <gtest/gtest.h>

#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aivar.h"
#include "core/maingame.h"
#include "core/rng.h"
#include "script/po.h"
#include "script/qiv.h"
#include "script/sp.h"
#include "tests/support/test_universe.h"
#include "ui/fe.h"
#include "universe/levelfile.h"
#include "universe/staticsload.h"
#include "universe/univ.h"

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
    feExit();
    testUniverseStop();
}
