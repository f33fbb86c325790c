/*
 * Runs the universe's tick on a small built universe and checks what it did through the frame, the
 * clock, the players' state and a log of the steps called. One fixture calls the tick directly;
 * the other launches the universe task in the scheduler, which brings in pauses, level loading and
 * the sync packets that pace a network game. Nearly everything the tests switch is global, so the
 * fixtures' TearDown puts it back for the next test. The call log keeps growing until it is
 * cleared, so a test clears it just before the part it measures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/aiplayer.h"
#include "core/calllog.h"
#include "core/maingame.h"
#include "core/mem.h"
#include "core/task.h"
#include "core/tweakfiles.h"
#include "fibwrite/fibwrite.h"
#include "net/autodownloadmap.h"
#include "net/mg.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "net/netglue.h"
#include "render/camera.h"
#include "render/tr.h"
#include "script/sp.h"
#include "script/tut.h"
#include "tests/support/credits_leave.h"
#include "tests/support/fake_gl.h"
#include "tests/support/netcmd_layer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_universe.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "universe/level.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdraw.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

// The test universe with every game mode off; each test sets what it needs.
class UniverseTick : public TestUniverseFixture {
protected:
    FakeGL gl; // the end of a game sets the renderer's clear colour
    // Copied when the fixture object is made, which is before SetUp changes the flags.
    GameDescription savedDescription = gameDescription;

    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        gameDescription.flag = 0;
    }
    // Also cleans up after a test that failed half way. The fake GL is a member and so outlives
    // this method, which the texture reset near its end relies on.
    void TearDown() override
    {
        gameDescription = savedDescription;
        netGameReset();
        mainGameReset();
        univGameReset();
        univMissionReset();
        singlePlayerGame = 0;
        tutorialGame = 0;
        tutCommandsEnableAll();
        spNextMissionPending = 0;
        spCampaignState = {}; // a next mission counts on from the program's start
        aiplayerEndGame();    // as a game's end: no current computer player stays
        netcmdSyncPacketsWaiting = 0;
        camCurrent = nullptr;
        // The textures a game begun here registered go while their renderer
        // (the fake one) is still up; left registered, a later test without
        // a renderer would delete their names through no library.
        trReset();
        TestUniverseFixture::TearDown();
    }
    // The names are copied into strings, so the result stays as it was when the log is cleared or
    // grows.
    static std::vector<std::string> log()
    {
        std::vector<std::string> names;
        for (size_t index = 0; index < callLogCount(); ++index) {
            names.emplace_back(callLogEntry(index));
        }
        return names;
    }
    // Drops the tick's return value, which tells that the game ended, so it suits only tests in
    // which the game goes on.
    static void ticks(int count)
    {
        for (int tick = 0; tick < count; ++tick) {
            univTickUpdate(UNIV_TICK_SECONDS);
        }
    }
};

// The universe task driven by the scheduler: one task run per taskRun().
class UniverseTask : public UniverseTick {
protected:
    // The scheduler must be open before the task is launched. The log is cleared last, so that
    // calls made while setting up are not counted.
    void SetUp() override
    {
        UniverseTick::SetUp();
        taskSystemOpen(240.0f);
        ASSERT_GE(taskLaunch(univTask, UNIV_TICK_SECONDS, 0), 0);
        mainGameRunning = 1;
        callLogClear();
    }
    void TearDown() override
    {
        // The task works on the universe, so the scheduler closes before the universe is taken
        // down.
        taskSystemClose();
        UniverseTick::TearDown();
    }
    static void taskRun() { taskRunPending(15); }
};

} // namespace

TEST_F(UniverseTick, TheFirstTickRunsEveryStepInItsFixedOrder)
{
    // Zero means that the game goes on; a tick that ends the game returns 1.
    EXPECT_EQ(0, univTickUpdate(UNIV_TICK_SECONDS));
    const std::vector<std::string> expected = {
        "collBlobsRebuild", "cloudFrameUpdate", "nebFrameUpdate", "cmJobsUpdate", "cmFactoriesUpdate",
        "univStatsStartFleetValue", "collWeaponPass", "cratesUpdate", "aiplayerStepAll",
        "cmdProtectRetaliate", "tacticsRetreatCheck", "minelayerMineFormationsUpdate",
        "collShipPass", "bountyFleetValues",
    };
    // Comparing the whole log checks the order and also that no step ran twice or in addition. The
    // rebuild of the blobs, the starting fleet values and the bounty values are there because this
    // is frame 1.
    EXPECT_EQ(expected, log());
    EXPECT_EQ(1u, universe.frame);
    EXPECT_EQ(UNIV_TICK_SECONDS, universe.time);
}

TEST_F(UniverseTick, ACampaignTickWithTheUniversePausedByAScript)
{
    singlePlayerGame = 1;
    univPausedByScript = 1;
    // Two ticks pass unmeasured, so the log holds frame 3 alone, without the steps that belong to
    // the first frame: the blobs are sorted, not rebuilt, and no starting or bounty values are
    // taken.
    ticks(2);
    callLogClear();
    univTickUpdate(UNIV_TICK_SECONDS);
    const std::vector<std::string> expected = {
        "collBlobsSortMembers",
        "cloudFrameUpdate",
        "nebFrameUpdate",
        "cmJobsUpdate",
        "cmFactoriesUpdate",
        "spHyperspaceStep",
        "spHyperspaceListsStep",
        "collWeaponPass",
        "cratesUpdate",
        "aiplayerStepAll",
        "tacticsRetreatCheck",
        "minelayerMineFormationsUpdate",
        "collShipPass",
    };
    EXPECT_EQ(expected, log());
}

TEST_F(UniverseTick, PacedStepsFallOnTheirFrames)
{
    gameDescription.flag = 0x4000;
    // A regrowth volume that tries to grow for certain shows the regrowth step.
    auto* layout = static_cast<LevelResourceLayout*>(memAlloc(sizeof(LevelResourceLayout), 0));
    *layout = {};
    // A bare volume: the fields not set here stay zero, among them the weights, which is why each
    // growth tries three times to place something.
    layout->kind = LEVEL_LAYOUT_RECTANGLE;
    layout->totalCount = 100;
    layout->attributeValue = 7;
    // Not freed by this test: from here on the universe's list holds the volume.
    listAppend(&universe.regrowthVolumes, &layout->node, layout);
    // Frames 1 to 128 hold sixteen periods of 8 and eight of 16, which gives the counts below.
    // Rebuilding and sorting the blobs share the frames between them: 17 + 111 = 128.
    ticks(128);
    struct Case {
        const char* step;
        size_t count;
    };
    const Case cases[] = {
        {"collBlobsRebuild", 1 + 16},       // frame 1 and frames 6 mod 8
        {"pingBattleScan", 16},             // frames 4 mod 8
        {"collBlobsSortMembers", 128 - 17}, // every other frame
        {"rmResearchUpdate", 8},            // frames 13 mod 16
        {"passRegrowPlace", 3},             // regrowth: frame 86, three tries of a layout without weights
        {"bountyFleetValues", 2},           // frames 1 and 101
        {"spHyperspaceListsStep", 128},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.count, callLogCountOf(c.step)) << c.step;
    }
    EXPECT_EQ(128u, universe.frame);
    // A tick is a sixteenth of a second, which a float holds exactly, so 128 of them add up to 8
    // with no rounding.
    EXPECT_EQ(8.0f, universe.time);
}

TEST_F(UniverseTick, RegenerationStopsAtTheCeilingAndSkipsEliminatedPlayers)
{
    universe.numPlayers = 4;
    struct Case {
        int32_t before;
        int32_t state;
        int32_t after;
    };
    // A step adds 25 but never goes beyond 400: 380 becomes 400 and not 405, and a player already
    // at 400 stays there. The last player has the state of an eliminated one and keeps his 100.
    const Case cases[] = {{100, 0, 125}, {380, 0, 400}, {400, 0, 400}, {100, 1, 100}};
    for (int index = 0; index < 4; ++index) {
        universe.players[index].resourceUnits = cases[index].before;
        universe.players[index].state = cases[index].state;
    }
    // One tick short of the step at frame 256, so an early payment would show.
    ticks(255);
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(cases[index].before, universe.players[index].resourceUnits) << "before frame 256";
    }
    ticks(1);
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(cases[index].after, universe.players[index].resourceUnits) << index;
    }
    singlePlayerGame = 1;
    // Runs past frame 512, where a second step would have made it 150.
    ticks(256);
    EXPECT_EQ(125, universe.players[0].resourceUnits) << "no regeneration in single player";
}

TEST_F(UniverseTick, InjectionsEveryIntervalAndTheLumpSumExactlyOnce)
{
    // Both bits are needed here: they switch on the repeated injections and the lump sum.
    gameDescription.flag = 0x40 | 0x80;
    gameDescription.ResInjInterval = 4;
    gameDescription.ResInjAmmount = 100;
    gameDescription.ResLumpSumTime = 6;
    gameDescription.ResLumpSumAmmount = 2000;
    universe.players[1].state = 1;
    ticks(12);
    // Injections fall on frames 4, 8 and 12 and the lump sum on frame 6: 300 + 2000 = 2300. The
    // frames after 6 do not pay it again.
    EXPECT_EQ(3 * 100 + 2000, universe.players[0].resourceUnits);
    EXPECT_EQ(0, universe.players[1].resourceUnits);
    EXPECT_EQ(12, universe.lastInjectionFrame);
    // One announcement for each payment: three injections and one lump sum.
    EXPECT_EQ(4u, callLogCountOf("speechEventRequest"));
}

TEST_F(UniverseTick, APendingAllianceRequestLapsesAtItsFrame)
{
    universe.curPlayer->allianceRequest = 0x6;
    universe.curPlayer->allianceRequestFrame = 3;
    // The request survives frame 2 and is dropped by the tick that reaches frame 3, the one it is
    // marked with.
    ticks(2);
    EXPECT_EQ(0x6, universe.curPlayer->allianceRequest);
    ticks(1);
    EXPECT_EQ(0, universe.curPlayer->allianceRequest);
}

TEST_F(UniverseTick, GameOverDeadlines)
{
    struct Case {
        const char* what;
        int32_t network, campaign, credits;
        int32_t captain;
        uint32_t endFrame;
        const char* ending;
    };
    // At sixteen ticks a second the deadline of 1.0 s falls on frame 16. The captain's 5 s more
    // are 80 ticks, so his game ends at frame 96. Only the unfinished campaign opens a screen
    // instead of quitting to the main menu.
    const Case cases[] = {
        {"skirmish", 0, 0, 0, 0, 16, "QuitToMain"},
        {"network, not the captain", 1, 0, 0, 0, 16, "QuitToMain"},
        {"network, the captain waits 5 s more", 1, 0, 0, 1, 96, "QuitToMain"},
        {"campaign", 0, 1, 0, 0, 16, "feScreenOpen"},
        {"campaign completed", 0, 1, 1, 0, 16, "QuitToMain"},
    };
    // The campaign's game-over screen.
    fibwrite::Atom frame;
    frame.type = FA_FRAME_7;
    frame.right = 100;
    frame.bottom = 100;
    // One empty frame is enough: the screen only has to exist under the name that the campaign's
    // end opens.
    const std::vector<uint8_t> screens = fibwrite::write({fibwrite::Screen{"SP_Game_Over", {}, {frame}}});
    ASSERT_EQ(0, feInit());
    FibFile* file = feFibFromBytes(screens.data(), screens.size(), "SP_Game_Over.fib");
    for (const Case& c : cases) {
        // Starts frame and clock from zero again; otherwise the deadlines, which are times of the
        // universe's clock, would already have passed in the second case.
        univStateInit();
        netMultiplayerGame = c.network;
        singlePlayerGame = c.campaign;
        mainEndCredits = c.credits;
        netMyPlayerIndex = 0;
        netCaptainIndex = c.captain ? 0 : 1;
        // The case before left this at 0 when its game ended.
        mainGameRunning = 1;
        universe.gameOverAnnounceTime = 0.5f;
        universe.gameOverTime = 1.0f;
        callLogClear();
        uint32_t endFrame = 0;
        // Ends at the first tick that reports the end of the game. If none does within 200 ticks,
        // endFrame stays 0 and the comparison below fails instead of the loop running on.
        for (int tick = 0; tick < 200 && endFrame == 0; ++tick) {
            if (univTickUpdate(UNIV_TICK_SECONDS)) {
                endFrame = universe.frame;
            }
        }
        EXPECT_EQ(c.endFrame, endFrame) << c.what;
        EXPECT_EQ(1u, callLogCountOf("univGameOverBanner")) << c.what;
        EXPECT_EQ(1u, callLogCountOf(c.ending)) << c.what;
        EXPECT_EQ(0, mainGameRunning) << c.what;
        EXPECT_EQ(c.credits, creditsLeave()) << c.what << ": the end credits";
        feScreensDeleteAll();
    }
    feFibUnload(file);
    // As the program's end: the lobby's screen files that the network cases'
    // return to the lobby loaded go before the front end does.
    mgShutdown();
    feExit();
}

TEST_F(UniverseTick, ASyncQueueOverrunEndsTheGameLater)
{
    netMultiplayerGame = 1;
    netSyncOverrun = 1;
    ticks(1);
    EXPECT_EQ(1u, callLogCountOf("mrBannerTextSet"));
    // The deadline counts from the clock after this tick's step, hence one tick length more than
    // the wait itself.
    EXPECT_EQ(UNIV_TICK_SECONDS + WAIT_TIME_TO_QUIT, universe.gameOverTime);
    // The overrun is still set on the second tick, yet the banner must not be put up again.
    ticks(1);
    EXPECT_EQ(1u, callLogCountOf("mrBannerTextSet"));
}

TEST_F(UniverseTick, QuitRequestsAndAbortedMissionChangesEndTheTick)
{
    mainQuitRequested = 1;
    EXPECT_EQ(1, univTickUpdate(UNIV_TICK_SECONDS));
    EXPECT_EQ(0, mainQuitRequested);
    EXPECT_EQ(1u, callLogCountOf("QuitToMain"));
    // callLogFind gives the log's length for a name it does not hold, so this says that the quit
    // came before the tick's first step.
    EXPECT_EQ(callLogCount(), callLogFind("collBlobsRebuild"));
    callLogClear();
    spNextMissionPending = 1;
    // A mission change that works lets the game go on: the tick returns 0.
    EXPECT_EQ(0, univTickUpdate(UNIV_TICK_SECONDS));
    EXPECT_EQ(1u, callLogCountOf("spNextMission"));
    // The same request with an aborted load ends the game instead. The count of one quit belongs
    // to this part, as the log was cleared after the first.
    spNextMissionPending = 1;
    mainLoadAborted = 1;
    EXPECT_EQ(1, univTickUpdate(UNIV_TICK_SECONDS));
    EXPECT_EQ(0, mainLoadAborted);
    EXPECT_EQ(1u, callLogCountOf("QuitToMain"));
}

TEST_F(UniverseTask, SinglePlayerTicksOncePerRunUnlessPaused)
{
    for (uint32_t run = 1; run <= 5; ++run) {
        taskRun();
        EXPECT_EQ(run, universe.frame);
    }
    univPaused = 1;
    taskRun();
    EXPECT_EQ(5u, universe.frame);
    // The pause is lifted before the next check, so that only the game not running can hold the
    // frame at 5.
    univPaused = 0;
    mainGameRunning = 0;
    taskRun();
    EXPECT_EQ(5u, universe.frame);
}

TEST_F(UniverseTask, FrameOneRebuildsTheDrawListsWhateverThePacing)
{
    Camera camera{};
    camSetup(&camera, 100.0f);
    // Points at a local of this test; TearDown clears the pointer before the next test could use
    // it.
    camCurrent = &camera;
    const int32_t savedFrame = REFRESH_RENDERLIST_FRAME;
    const int32_t savedMinor = REFRESH_MINORRENDERLIST_FRAME;
    const int32_t savedBlobs = REFRESH_COLLBLOB_FRAME;
    // With these intervals no paced rebuild comes within the test's 18 runs, so a rebuild seen
    // here is due to frame 1 alone. They are globals and are put back at the end.
    REFRESH_RENDERLIST_FRAME = REFRESH_MINORRENDERLIST_FRAME = REFRESH_COLLBLOB_FRAME = 99;
    taskRun(); // frame 0 -> 1
    // Within a run the lists are refreshed ahead of the tick: this run still saw frame 0 and left
    // the list empty, although it ended at frame 1.
    EXPECT_EQ(0u, universe.drawList.count);
    EXPECT_EQ(1u, callLogCountOf("collBlobsRebuild"));
    taskRun(); // sees frame 1: both lists are rebuilt
    EXPECT_LT(0u, universe.drawList.count);
    EXPECT_EQ(2u, universe.nearMinorList.count);
    // A probe: a later rebuild would put this visible ship back on the list.
    univDrawListUnlink(contents.ships[0]);
    for (int run = 0; run < 16; ++run) {
        taskRun();
    }
    EXPECT_FALSE(univIsDrawListMember(contents.ships[0])) << "never rebuilt again";
    EXPECT_EQ(1u, callLogCountOf("collBlobsRebuild"));
    REFRESH_RENDERLIST_FRAME = savedFrame;
    REFRESH_MINORRENDERLIST_FRAME = savedMinor;
    REFRESH_COLLBLOB_FRAME = savedBlobs;
}

TEST_F(UniverseTask, AHeldTutorialRunsItsScriptEverySecondRun)
{
    tutorialGame = 1;
    tutCommandsDisableAll();
    for (int run = 0; run < 4; ++run) {
        taskRun();
    }
    EXPECT_EQ(0u, universe.frame);
    EXPECT_EQ(0.0f, universe.time);
    // Four runs give two script steps, while frame and clock stand still.
    EXPECT_EQ(2u, callLogCountOf("qivTick"));
    tutCommandSet(TUT_COMMAND_GAMERUNNING, 1);
    taskRun();
    EXPECT_EQ(1u, universe.frame);
}

// Puts count empty sync packets of player 0 into the sync queue, numbered on
// from the last.
static void syncPacketsQueue(int32_t count)
{
    // Kept between calls, so packets of later calls go on with the numbering. A negative count
    // queues nothing and starts again from 0, which a test does first because the counter outlives
    // the tests.
    static uint32_t next = 0;
    if (count < 0) {
        next = 0;
        return;
    }
    for (int32_t i = 0; i < count; i++) {
        const std::vector<uint8_t> packet = netcmdTestSyncPacket(next++, 0);
        netcmdSyncQueuePut(packet.data(), uint32_t(packet.size()));
    }
}

TEST_F(UniverseTask, TwoTicksPerSyncPacket)
{
    NetcmdTestLayer layer;
    syncPacketsQueue(-1);
    netMultiplayerGame = 1;
    // A joining player, not the captain, and so one who has to report himself ready.
    netMyPlayerIndex = 1;
    netCaptainIndex = 0;
    netcmdSyncSource = 0;
    struct Case {
        const char* what;
        int32_t waiting;  // packets waiting before the run
        int32_t recording, playback, turbo;
        uint32_t frames;  // frames after the run
    };
    // Each case continues the universe of the one before it.
    const Case cases[] = {
        {"first tick of a packet, then a yield", 2, 0, 0, 0, 1},
        {"second tick in the next run", 0, 0, 0, 0, 2},
        {"next packet", 0, 0, 0, 0, 3},
        {"its second tick", 0, 0, 0, 0, 4},
        {"no packet: no tick", 0, 0, 0, 0, 4},
        {"a backlog runs both ticks at once", 12, 0, 0, 0, 6},
        {"eleven still queued: both ticks again", 0, 0, 0, 0, 8},
        {"ten queued: the first tick, then a yield", 0, 0, 0, 0, 9},
        {"second tick", 0, 0, 0, 0, 10},
    };
    for (const Case& c : cases) {
        syncPacketsQueue(c.waiting);
        taskRun();
        EXPECT_EQ(c.frames, universe.frame) << c.what;
    }
    EXPECT_EQ(1u, callLogCountOf("netcmdSendReady"));
    // Five packets were taken, in runs 1, 3, 6, 7 and 8; the run without a packet adds no call.
    EXPECT_EQ(5u, callLogCountOf("captainNetworkTrouble"));
    // A run that finishes a packet continues the pass of the run before it.
    EXPECT_EQ(6u, callLogCountOf("netcmdDropCheck"));
}

TEST_F(UniverseTask, EveryNetworkGameSendsItsOwnReadyPacket)
{
    NetcmdTestLayer layer;
    netMultiplayerGame = 1;
    netMyPlayerIndex = 1;
    netCaptainIndex = 0;
    taskRun();
    taskRun();
    EXPECT_EQ(1u, callLogCountOf("netcmdSendReady")) << "once a game";
    // Ending the game also forgets that the ready packet was sent; without that the next game
    // would send none.
    univTearDownGame();
    callLogClear();
    taskRun();
    EXPECT_EQ(1u, callLogCountOf("netcmdSendReady")) << "the next game's";
}

TEST_F(UniverseTask, TurboPlaybackRunsNinePacketsPerRun)
{
    NetcmdTestLayer layer;
    std::vector<std::vector<uint8_t>> packets;
    for (uint32_t number = 0; number < 20; number++) {
        packets.push_back(netcmdTestSyncPacket(number, 0));
    }
    const std::vector<uint8_t> recording = netcmdTestRecording(packets);
    TempFolder folder;
    const std::string file = folder.write("Sample2_0.pkts", std::string(recording.begin(), recording.end()));
    int32_t players = 0, local = 0;
    ASSERT_TRUE(netcmdPlaybackStartNumbered(file.c_str(), &players, &local));
    netPlaybackTurbo = 1;
    taskRun();
    // Nine packets of two ticks each: 9 * 2 = 18 frames in a single run.
    EXPECT_EQ(18u, universe.frame);
    EXPECT_EQ(0u, callLogCountOf("netcmdSendReady")) << "no ready packet while playing back";
    EXPECT_EQ(0u, callLogCountOf("netcmdDropCheck"));
    // A pause holds the playback too, even in turbo.
    univPaused = 1;
    taskRun();
    EXPECT_EQ(18u, universe.frame);
    univPaused = 0;
    netPlaybackTurbo = 0;
    taskRun();
    // Without turbo a run is one tick again, although eleven of the twenty packets have not been
    // played.
    EXPECT_EQ(19u, universe.frame);
}

TEST_F(UniverseTask, TheCaptainSendsNoReadyPacketAndARecordingStartsOnRequest)
{
    netMultiplayerGame = 1;
    netMyPlayerIndex = 0;
    netCaptainIndex = 0;
    // Served once: the first run starts the recording and takes the request back, so the second
    // run does not start another.
    univRecordingRequest = 1;
    taskRun();
    taskRun();
    EXPECT_EQ(0u, callLogCountOf("netcmdSendReady"));
    EXPECT_EQ(1u, callLogCountOf("netcmdRecordStart"));
    EXPECT_EQ(0, univRecordingRequest);
}

TEST_F(UniverseTask, LevelLoadStates)
{
    // The task goes through the load states only while no game is running, so each case sets this
    // to 0 again.
    mainGameRunning = 0;
    netMultiplayerGame = 1;
    // The game begun is the sample level for two network players.
    std::snprintf(gameDescription.scenarioFile, sizeof gameDescription.scenarioFile, "Sample%%d");
    gameDescription.numComputers = 0;
    mainPlayersInGame = 2;
    // The sample level lies in loose files, so a game of two players
    // downloads it; the captain sends its files, and a joining player who
    // leaves the loading screen ends the wait.
    struct Case {
        const char* what;
        int32_t player, humans, aborted;
        bool downloads, begins;
    };
    const Case cases[] = {
        {"one human player: nothing to download", 0, 1, 0, false, true},
        {"the captain sends the level's files", 0, 2, 0, true, true},
        {"a joining player leaves the loading screen", 1, 2, 1, true, false},
    };
    for (const Case& c : cases) {
        netMyPlayerIndex = c.player;
        gameDescription.numPlayers = uint16_t(c.humans);
        // Set before the first run, yet that run still gets as far as downloading; the run after
        // it sees the abort.
        mainLoadAborted = c.aborted;
        mainGameRunning = 0;
        univLevelLoadState = UNIV_LOAD_START;
        callLogClear();
        taskRun();
        // A game that downloads needs one run more. One without a download goes from start to
        // loaded in a single run.
        if (c.downloads) {
            EXPECT_EQ(UNIV_LOAD_DOWNLOADING, univLevelLoadState) << c.what;
            taskRun();
        }
        // Both ways out end in this state; what differs is whether the game was begun or left for
        // the main menu.
        EXPECT_EQ(UNIV_LOAD_LOADED, univLevelLoadState) << c.what;
        EXPECT_EQ(c.begins ? 1u : 0u, callLogCountOf("mainGameBegin")) << c.what;
        EXPECT_EQ(c.begins ? 1u : 0u, callLogCountOf("captainGameStart")) << c.what;
        EXPECT_EQ(c.begins ? 0u : 1u, callLogCountOf("QuitToMain")) << c.what;
        EXPECT_EQ(1u, callLogCountOf("hrEnd")) << c.what;
        EXPECT_EQ(0, mainLoadAborted) << c.what;
        // A game that was begun has to be ended before the next case begins its own.
        if (mainGameRunning) {
            mainGameEnd();
        }
    }
}

TEST(UniverseClear, TearingAGameDownFreesEveryBlockItsObjectsTook)
{
    testUniverseStart();
    // Taken after the start and before the first object, so it is the level the heap must come
    // back to.
    MemHeapReport before{};
    ASSERT_TRUE(memHeapReportGet(0, &before));
    TestUniverse contents;
    testUniverseBuild(&contents);
    contents.asteroids[0]->scale = 0.5f;
    univAsteroidRescale(contents.asteroids[0]);
    contents.minorAsteroids[0]->scale = 0.5f;
    univAsteroidRescale(contents.minorAsteroids[0]);
    // Set before the ship below is made, so that its creation already goes by it.
    univShipStatics(LightInterceptor, R1)->preciseSelection = 0;
    const Vector3 at = {0.0f, 0.0f, 0.0f};
    univNewShipLinked(LightInterceptor, R1, &at, 0, 2);
    univNewGasCloud(0, &at);
    MemHeapReport built{};
    ASSERT_TRUE(memHeapReportGet(0, &built));
    // Shows that the objects did take blocks; otherwise the equality after the teardown would
    // prove nothing.
    EXPECT_LT(before.usedBlocks, built.usedBlocks);
    // From here on the pointers in contents lead to objects that are gone and must not be used.
    univTearDownGame();
    MemHeapReport after{};
    ASSERT_TRUE(memHeapReportGet(0, &after));
    EXPECT_EQ(before.usedBlocks, after.usedBlocks);
    EXPECT_EQ(nullptr, memHeapCheck());
    EXPECT_EQ(0u, universe.allObjects.count);
    EXPECT_EQ(0u, universe.ships.count);
    EXPECT_EQ(0u, universe.drawList.count);
    // The lookup by id must be emptied too, or an old id would still lead to a freed ship.
    EXPECT_EQ(nullptr, univShipFromId(0, true));
    testUniverseStop();
}
