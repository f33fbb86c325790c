// The program's state for starting games from the sample data.
#include "game_start.h"

#include <gtest/gtest.h>

#include "ai/aiplayer.h"
#include "core/bigfile.h"
#include "core/calllog.h"
#include "core/file.h"
#include "core/lang.h"
#include "core/maingame.h"
#include "core/mainoptions.h"
#include "effects/etg.h"
#include "net/net.h"
#include "render/tr.h"
#include "script/qivgame.h"
#include "ui/cs.h"
#include "ui/fe.h"
#include "ui/region.h"
#include "universe/univtick.h"

GameStartEnvironment::GameStartEnvironment()
{
    EXPECT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/"));
    EXPECT_EQ(1, bigFileArchivesOpen("Ostravine.big", nullptr));
    EXPECT_EQ(1, langStringsLoad(0));
    // A campaign start registers the objectives' and the roll call's
    // callbacks with the front end; the loading screen draws its regions
    // while the level loads.
    EXPECT_EQ(0, regionInit());
    EXPECT_EQ(0, feInit());
    univModuleInit();
    csInit();
    // The systems' start registers the autosave's writer; without them a
    // mission's start writes no save.
    qivAutosaveWriterSet(nullptr);
}

GameStartEnvironment::~GameStartEnvironment()
{
    if (mainGameRunning) {
        mainGameEnd();
    }
    univModuleClose();
    csExit();
    feExit();
    regionExit();
    langStringsFree();
    // The effects and textures the game loaded and the archives' buffer are
    // on the test's heap, which the next test may replace.
    etgEventTablesFree();
    trClose();
    bigFileArchivesClose();
    fileDecompBufferRelease();
    fileBasePathSet("");
    callLogClear();
}

OneComputerSkirmish::OneComputerSkirmish() : kept(gameDescription), keptTutorial(TutorialNeeded)
{
    TutorialNeeded = 0;
    netMultiplayerGame = 0;
    gameDescription.numComputers = 1;
    gameDescription.flag = 0x20;
    gameDescription.startingResources = 1;
    aiplayerFixedSeedUse = 1;
}

OneComputerSkirmish::~OneComputerSkirmish()
{
    gameDescription = kept;
    aiplayerFixedSeedUse = 0;
    TutorialNeeded = keptTutorial;
}
