#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/aiplayer.h"
#include "core/bigfile.h"
#include "core/calllog.h"
#include "core/file.h"
#include "core/lang.h"
#include "core/main.h"
#include "core/maingame.h"
#include "core/mainsystems.h"
#include "core/task.h"
#include "core/tweakfiles.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "net/netglue.h"
#include "platform/message.h"
#include "platform/window.h"
#include "render/camcmd.h"
#include "tests/support/null_renderer.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_heap.h"
#include "ui/fe.h"
#include "universe/demo.h"

namespace {

// Start-up on a private copy of the built data folder, with the user's
// writable folder in a private place too. Each test ends with the shared
// test heap back in place and the main window, if it made one, destroyed.
class SystemsStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string built = std::string(OV_BINARY_DIR) + "/data";
        std::filesystem::copy_file(built + "/Ostravine.big", data.path() + "/Ostravine.big");
        std::filesystem::copy_file(built + "/devstats.dat", data.path() + "/devstats.dat");
        std::filesystem::copy(built + "/FEMan", data.path() + "/FEMan", std::filesystem::copy_options::recursive);
        std::filesystem::copy(built + "/ResearchGUI", data.path() + "/ResearchGUI",
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy(built + "/SoundFX", data.path() + "/SoundFX", std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(built + "/OV_Music.wxd", data.path() + "/OV_Music.wxd");
        std::filesystem::copy_file(built + "/OV_comp.vce", data.path() + "/OV_comp.vce");
        std::filesystem::copy(built + "/fonts", data.path() + "/fonts", std::filesystem::copy_options::recursive);
        mainDataPathGiven = 0;
        mainPlayIntros = 0;
        mainHeapSize = 4u << 20;
        langLanguage = 0;
        testNullRendererLoad();
        callLogClear();
    }
    void TearDown() override
    {
        mainSystemsStop();
        if (window) {
            platWindowDestroy(window);
            platMessageFlush();
        }
        platWindowHeadlessAllow(false);
        fileBasePathSet("");
        testHeapInstall();
        feStartFails = 0;
        mainProgramReset();
        testRendererUnload();
    }
    // The names logged from index from on; with a list, only the names in it
    // (the modules that start and stop, not what their start-up calls).
    std::vector<std::string> logFrom(size_t from, const std::vector<std::string>* only = nullptr) const
    {
        std::vector<std::string> names;
        for (size_t i = from; i < callLogCount(); ++i) {
            const std::string name = callLogEntry(i);
            if (only == nullptr || std::find(only->begin(), only->end(), name) != only->end()) {
                names.push_back(name);
            }
        }
        return names;
    }

    PlatWindow* window = nullptr; // the main window of a test that made one
    TempFolder data;
    TempFolder state;
    ScopedEnv dataPath{"OV_Data", data.path()};
    ScopedEnv statePath{"XDG_STATE_HOME", state.path()};
    ScopedEnv audioDriver{"SDL_AUDIODRIVER", "dummy"};
};

const std::vector<std::string> startOrder = {
    "netcmdInit", "fontRegClear", "cratesStartup", "paradeScriptsLoad",
    "regionInit", "soundEventSystemStart", "musicSlopesCompute", "speechSystemStart", "rndInit", "mouseInit", "mrInit", "ioInit", "lightInit", "trInit",
    "autodownloadmapInit", "netcmdDropInit", "netcmdResendStoreInit", "gunModuleInit",
    "selStartup", "uicInit", "meshInit", "glcInit", "xformInit", "feInit", "mainScreensLoad", "tacticsStartup",
    "lmInit", "tmInit", "rmInit", "smInit", "svInit", "pingInit", "chatterScriptLoad", "teamColorInit", "cpInit",
    "subtitleSystemStart", "tutImagesReset", "animaticListLoad", "csInit", "gpInit", "mgStartup", "lgStartup",
    "cmInit", "splineStartup", "nisStartup", "netcmdPendingMoveInit", "toInit", "dmgModuleInit",
    "cloudModuleInit", "shadeInit", "nebModuleInit", "btgInit", "detailInit", "partModuleInit", "mvInit",
    "trailInit", "ferInit", "primInit", "opInit", "soundEventTrackBegin", "feScreenOpen", "mouseCursorOn",
};

// The whole shutdown of a complete start-up with a game's modules still up.
const std::vector<std::string> stopOrder = {
    "spLevelEnd", "aiplayerEndGame", "soundEventSystemStop", "speechSystemStop", "autodownloadmapFree", "netcmdDropClose",
    "netcmdResendStoreFree", "dmgModuleClose", "cloudModuleClose", "shadeClose", "nebModuleClose", "btgClose",
    "detailClose", "partReset", "trailClose", "toExit", "netcmdPendingMoveClose", "cpExit", "splineShutdown",
    "nisShutdown", "csExit", "animaticListClear", "gpExit", "mgShutdown", "lgShutdown", "teamColorClose",
    "smExit", "subtitleSystemStop", "tutShutdown", "chatterClose", "pingExit", "svExit", "tbExit", "cmExit",
    "lmExit", "tmExit", "rmExit", "lightClose", "mainScreensUnload", "fontRegFreeAll", "feExit", "uicExit",
    "etgEventTablesFree", "ioExit", "trClose", "glcClose", "rndContextRelease", "mrExit", "regionExit",
    "gunModuleClose", "selShutdown", "mouseExit", "boreaShutdown", "primClose", "ferExit", "meshClose",
    "xformClose", "netcmdClose",
};

} // namespace

TEST(SystemsHeap, SizeFromPhysicalMemory)
{
    struct Case {
        size_t setting;
        uint64_t physical;
        size_t expected;
    };
    const uint64_t mb = 1u << 20;
    const Case cases[] = {
        {MAIN_HEAP_SIZE_DEFAULT, 32 * mb, MAIN_HEAP_SIZE_DEFAULT},
        {MAIN_HEAP_SIZE_DEFAULT, 128 * mb, 53687092},
        {MAIN_HEAP_SIZE_DEFAULT, 256 * mb, MAIN_HEAP_SIZE_MAX},
        {MAIN_HEAP_SIZE_DEFAULT, 16384 * mb, MAIN_HEAP_SIZE_MAX},
        {MAIN_HEAP_SIZE_DEFAULT, 0, MAIN_HEAP_SIZE_DEFAULT},
        {40 * mb, 128 * mb, 40 * mb},
        {8 * mb, 1024 * mb, 8 * mb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.physical);
        EXPECT_EQ(c.expected, mainHeapSizeFor(c.setting, c.physical));
    }
}

TEST(SystemsTimer, FrequencyCheck)
{
    char text[128];
    EXPECT_EQ(nullptr, mainTimerCheck(1000, text, sizeof text));
    EXPECT_EQ(nullptr, mainTimerCheck(240, text, sizeof text));
    EXPECT_STREQ("System performance timer runs at 200 Hz.  We need at least 240 Hz.",
                 mainTimerCheck(200, text, sizeof text));
    EXPECT_STREQ("Unable to query system performance timer.", mainTimerCheck(0, text, sizeof text));
}

TEST_F(SystemsStart, StartsInOrderAndStopsWhatIsFlagged)
{
    ASSERT_EQ(nullptr, mainSystemsPrepare());
    ASSERT_EQ(nullptr, mainSystemsStart());
    EXPECT_EQ(startOrder, logFrom(0, &startOrder));
    EXPECT_EQ(1, mainStartedFlags[MAIN_FLAG_STARTED]);
    EXPECT_EQ(1, mainSystemsReady);
    for (int flag : {9, 17, 25, 26, 37, 40, 42, 47}) {
        EXPECT_EQ(0, mainStartedFlags[flag]) << flag;
    }
    // The tasks in their slots: region, render, timed calls, universe,
    // captain, pings, the two lobbies and the cinematics, the last three paused.
    EXPECT_EQ(9, taskHighWaterMark());
    for (TaskHandle slot : {6, 7, 8}) {
        ASSERT_NE(nullptr, taskRecordGet(slot));
        EXPECT_NE(0u, taskRecordGet(slot)->flags & TASK_PAUSED) << slot;
    }
    EXPECT_NE(nullptr, tweakGameTypes);
    EXPECT_STREQ("OstravineV1B\tEnglish\t05", mainVersionText);

    // Game-level modules that a running game still holds close too.
    mainStartedFlags[MAIN_FLAG_COMPUTER_PLAYERS] = 1;
    mainStartedFlags[MAIN_FLAG_TASK_BAR] = 1;
    mainStartedFlags[MAIN_FLAG_EFFECT_TABLES] = 1;
    const size_t stopFrom = callLogCount();
    mainSystemsStop();
    EXPECT_EQ(stopOrder, logFrom(stopFrom, &stopOrder));
    for (int flag = 0; flag < MAIN_START_FLAGS; ++flag) {
        EXPECT_EQ(0, mainStartedFlags[flag]) << flag;
    }
    EXPECT_EQ(0, mainSystemsReady);
    EXPECT_EQ(nullptr, tweakGameTypes);
    // Nothing points into the closed heap: the next start would free it again.
    for (const char* name : {selFontName0, selFontName1, selFontName2, selFontName3}) {
        EXPECT_EQ(nullptr, name) << "a selection font name";
    }
    EXPECT_EQ(nullptr, camCmdMain.stack.head) << "the camera commands' focus stack";
    // A second stop finds nothing to do.
    const size_t again = callLogCount();
    mainSystemsStop();
    EXPECT_EQ(again, callLogCount());
}

namespace {

// What the network glue was asked to send: {player (-1 all), packet type,
// the number at offset 4}.
struct SentPacket {
    int32_t player;
    uint16_t type;
    uint32_t number;
    bool operator==(const SentPacket&) const = default;
};
std::vector<SentPacket> sentPackets;

void keepSent(int32_t player, const uint8_t* packet, uint32_t size)
{
    ASSERT_GE(size, 8u);
    sentPackets.push_back({player, uint16_t(packet[0] | packet[1] << 8),
                           uint32_t(packet[4] | packet[5] << 8 | packet[6] << 16 | uint32_t(packet[7]) << 24)});
}

const NetglueLink keepingLink = {
    [](const uint8_t* packet, uint32_t size, bool) { keepSent(-1, packet, size); },
    [](int32_t player, const uint8_t* packet, uint32_t size, bool) { keepSent(player, packet, size); },
};

} // namespace

// The program closed while a network game runs leaves the game as its menu
// does: the other players hear that this one left, and a captain ends its
// captaincy.  Without a running network game nothing is sent.
TEST_F(SystemsStart, AStopDuringANetworkGameTellsTheOtherPlayers)
{
    struct Case {
        const char* name;
        int32_t network, running, me, captain;
        std::vector<SentPacket> sent;
    };
    const Case cases[] = {
        {"a player", 1, 1, 1, 0, {{-1, NETCMD_PKT_LEFT_NOTICE, 1}}},
        {"the captain", 1, 1, 0, 0, {{-1, NETCMD_PKT_LEFT_NOTICE, 0}, {-1, NETCMD_PKT_CAPTAINCY, 0}}},
        {"in the lobby", 1, 0, 1, 0, {}},
        {"a skirmish", 0, 1, 0, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(nullptr, mainSystemsPrepare());
        ASSERT_EQ(nullptr, mainSystemsStart());
        netglueLinkSet(&keepingLink);
        sentPackets.clear();
        netMultiplayerGame = c.network;
        mainGameRunning = c.running;
        netPlayerCount = 2;
        netMyPlayerIndex = c.me;
        netCaptainIndex = c.captain;
        mainSystemsStop();
        netglueLinkSet(nullptr);
        EXPECT_EQ(c.sent, sentPackets);
        netGameReset();
        mainGameReset();
    }
}

// The intro stage plays both movies (none exist here, so each returns at once).
TEST_F(SystemsStart, IntroMoviesPlayBetweenSoundAndRenderer)
{
    mainPlayIntros = 1;
    ASSERT_EQ(nullptr, mainSystemsPrepare());
    ASSERT_EQ(nullptr, mainSystemsStart());
    // The audio start-up ends with speech and music.
    const size_t sound = callLogFind("speechSystemStart", callLogFind("soundEventSystemStart"));
    const std::vector<std::string> intro = {"binkInit", "binkPlay", "binkPlay", "binkClose", "rndInit"};
    const std::vector<std::string> logged = logFrom(sound + 1);
    ASSERT_GE(logged.size(), intro.size());
    EXPECT_EQ(intro, std::vector<std::string>(logged.begin(), logged.begin() + 5));
    EXPECT_EQ(0, mainIntroActivation);
}

// A failure late in start-up stops every module that had started (threads
// among them) while the heap is still there, and nothing else.
TEST_F(SystemsStart, LateFailureStopsWhatHadStarted)
{
    feStartFails = 1;
    ASSERT_EQ(nullptr, mainSystemsPrepare());
    EXPECT_STREQ("Unable to start front end.", mainSystemsStart());
    const size_t stopFrom = callLogCount();
    mainSystemsAbort();
    const std::vector<std::string> stopped = logFrom(stopFrom);
    for (const char* name : {"soundEventSystemStop", "regionExit", "mouseExit", "uicExit",
                             "gunModuleClose", "selShutdown", "ioExit", "mrExit", "trClose", "lightClose",
                             "glcClose", "meshClose", "xformClose", "netcmdClose"}) {
        EXPECT_NE(stopped.end(), std::find(stopped.begin(), stopped.end(), name)) << name;
    }
    for (const char* name : {"feExit", "cmExit", "trailClose", "pingExit", "mgShutdown", "ferExit", "tmExit",
                             "dmgModuleClose", "animaticListClear"}) {
        EXPECT_EQ(stopped.end(), std::find(stopped.begin(), stopped.end(), name)) << name;
    }
    for (int flag = 0; flag < MAIN_START_FLAGS; ++flag) {
        EXPECT_EQ(0, mainStartedFlags[flag]) << flag;
    }
    EXPECT_EQ(nullptr, taskRecordGet(0));
}

// The failures of the first stage give their texts.
TEST_F(SystemsStart, ArchiveFailures)
{
    struct Case {
        const char* label;
        const char* mainBytes; // null: no main archive
        const char* updateBytes; // null: no update archive
        const char* expected;
    };
    const Case cases[] = {
        {"no main archive", nullptr, nullptr, "Unable to open file: Ostravine.big"},
        {"damaged main archive", "not an archive at all", nullptr, "Incompatible file: Ostravine.big"},
        {"damaged update archive", "", "DPK1.23 but nothing after", "Incompatible file: Update.big"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove(data.path() + "/Ostravine.big");
        std::filesystem::remove(data.path() + "/Update.big");
        if (c.mainBytes == nullptr) {
        } else if (c.mainBytes[0] != '\0') {
            data.write("Ostravine.big", c.mainBytes);
        } else {
            std::filesystem::copy_file(std::string(OV_BINARY_DIR) + "/data/Ostravine.big",
                                       data.path() + "/Ostravine.big");
        }
        if (c.updateBytes) {
            data.write("Update.big", c.updateBytes);
        }
        EXPECT_STREQ(c.expected, mainSystemsPrepare());
        mainSystemsAbort();
        EXPECT_EQ(0, mainStartedFlags[MAIN_FLAG_MEMORY]);
        EXPECT_EQ(0, mainStartedFlags[MAIN_FLAG_HEAP_BLOCK]);
        testHeapInstall();
    }
}

TEST_F(SystemsStart, ArchiveFailureTextFollowsTheLanguage)
{
    std::filesystem::remove(data.path() + "/Ostravine.big");
    langLanguage = 2;
    EXPECT_STREQ("Datei kann nicht ge\u00f6ffnet werden: Ostravine.big", mainSystemsPrepare());
}

// A start-up script found nowhere ends the program with the file module's text.
TEST_F(SystemsStart, MissingRequiredFileIsFatal)
{
    BigFileSource source{std::string(OV_SOURCE_DIR) + "/data/archive/English.script", "English.script"};
    ASSERT_TRUE(bigFileFastCreate((data.path() + "/Ostravine.big").c_str(), {source}, false, false));
    EXPECT_EXIT(mainSystemsPrepare(), testFatalExit(), "fileOpen: cannot open file .*AIShip.script");
}

// A loose file newer than its archived copy wins.
TEST_F(SystemsStart, NewerLooseFileOverridesTheArchive)
{
    data.write("English.script", "strDefaultPlayerName Loose Commander\n");
    data.touch("English.script", 4102444800); // 2100-01-01
    ASSERT_EQ(nullptr, mainSystemsPrepare());
    ASSERT_EQ(nullptr, mainSystemsStart());
    EXPECT_STREQ("Loose Commander", langStrings[strDefaultPlayerName]);
    EXPECT_EQ(LANG_NO_STRING, langStrings[strComputerName]);
}

// The lock file goes to the user's folder, so a read-only data folder will do.
TEST_F(SystemsStart, LockFileGoesToTheUsersFolder)
{
    std::filesystem::permissions(data.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                                  std::filesystem::perms::group_read |
                                                  std::filesystem::perms::others_read);
    ASSERT_EQ(nullptr, mainSystemsPrepare());
    ASSERT_EQ(nullptr, mainSystemsStart());
    EXPECT_TRUE(std::filesystem::exists(state.path() + "/ostravine/AutoLock.txt"));
    EXPECT_FALSE(std::filesystem::exists(data.path() + "/AutoLock.txt"));
    mainSystemsStop();
    std::filesystem::permissions(data.path(), std::filesystem::perms::owner_all);
}

// Without a usable folder of the user's the game starts without a lock file
// rather than write one into the data folder or the working directory.
TEST_F(SystemsStart, NoLockFileElsewhereWithoutTheUsersFolder)
{
    const std::string notAFolder = state.write("not-a-folder", "");
    ScopedEnv unusable("XDG_STATE_HOME", notAFolder);
    TempFolder work;
    const std::string before = std::filesystem::current_path();
    std::filesystem::current_path(work.path());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(nullptr, mainSystemsPrepare());
    EXPECT_EQ(nullptr, mainSystemsStart());
    const std::string said = ::testing::internal::GetCapturedStderr();
    mainSystemsStop();
    std::filesystem::current_path(before);
    EXPECT_NE(std::string::npos, said.find("cannot be used")) << said;
    EXPECT_FALSE(std::filesystem::exists(work.path() + "/AutoLock.txt"));
    EXPECT_FALSE(std::filesystem::exists(data.path() + "/AutoLock.txt"));
}

// An invalid language from the options falls back to English texts.
TEST_F(SystemsStart, InvalidLanguageFallsBackToEnglish)
{
    langLanguage = 9;
    ASSERT_EQ(nullptr, mainSystemsPrepare());
    EXPECT_STREQ("OstravineV1B\tEnglish\t05", mainVersionText);
    ASSERT_EQ(nullptr, mainSystemsStart());
    EXPECT_EQ(0, langLanguage);
    EXPECT_STRNE(LANG_NO_STRING, langStrings[strDefaultPlayerName]);
}

// A close that arrives while the intro movies take messages waits until
// start-up is done; then the systems stop and the quit is queued.
TEST_F(SystemsStart, CloseDuringTheIntroWaitsForStartUp)
{
    mainPlayIntros = 1;
    platWindowHeadlessAllow(true);
    ASSERT_EQ(nullptr, mainSystemsPrepare());
    window = mainWindowCreate();
    ASSERT_NE(nullptr, window);
    platMessagePost(WM_DESTROY, 0, 0);
    EXPECT_EQ(nullptr, mainSystemsStart());
    const size_t lastStart = callLogFind("mouseCursorOn");
    ASSERT_NE(callLogCount(), lastStart);
    EXPECT_LT(lastStart, callLogFind("regionExit"));
    EXPECT_LT(callLogFind("regionExit"), callLogCount());
    for (int flag = 0; flag < MAIN_START_FLAGS; ++flag) {
        EXPECT_EQ(0, mainStartedFlags[flag]) << flag;
    }
    PlatMessage message;
    bool quit = false;
    while (platMessagePeek(&message, true)) {
        quit = quit || message.message == WM_QUIT;
    }
    EXPECT_TRUE(quit);
}

// Requests an input demo for one test; the name of its file follows the
// screen resolution in use.
class SystemsDemo : public SystemsStart {
protected:
    void TearDown() override
    {
        SystemsStart::TearDown();
        demoRequestsReset();
        aiplayerFixedSeedUse = 0;
    }
    std::string demoFileName() const
    {
        return "Session" + std::to_string(mainScreenWidth) + "x" + std::to_string(mainScreenHeight) + ".dem";
    }
};

TEST_F(SystemsDemo, RequestedRecordingBeginsAfterTheCursorAndEndsAtStop)
{
    demoRecordRequested = 1;
    std::strcpy(demoRequestName, "Session");
    ASSERT_EQ(nullptr, mainSystemsPrepare());
    ASSERT_EQ(nullptr, mainSystemsStart());
    EXPECT_EQ(callLogFind("mouseCursorOn") + 1, callLogFind("mainDemoSettingsBuild"));
    EXPECT_EQ(1, demoRecording);
    EXPECT_EQ(1, aiplayerFixedSeedUse);
    EXPECT_EQ(516u + 6u * 8u + 16u, readWholeFile(data.path() + "/" + demoFileName()).size())
        << "header, the six recorded settings, a first input record";
    mainSystemsStop();
    EXPECT_EQ(0, demoRecording);
}

TEST_F(SystemsDemo, RequestedPlaybackOfAMissingDemoIsCancelled)
{
    demoReplayRequested = 1;
    std::strcpy(demoRequestName, "Session");
    ASSERT_EQ(nullptr, mainSystemsPrepare());
    ASSERT_EQ(nullptr, mainSystemsStart());
    EXPECT_EQ(0, demoReplayRequested);
    EXPECT_EQ(0, demoPlayback);
}

TEST_F(SystemsDemo, RequestedPlaybackRunsUntilStop)
{
    ASSERT_EQ(nullptr, mainSystemsPrepare());
    std::string bytes("BaNng\0\x07\0", 8);
    bytes.resize(516 + 16 + 16, '\0');
    data.write(demoFileName(), bytes);
    demoReplayRequested = 1;
    std::strcpy(demoRequestName, "Session");
    ASSERT_EQ(nullptr, mainSystemsStart());
    EXPECT_EQ(1, demoPlayback);
    const size_t stopFrom = callLogCount();
    mainSystemsStop();
    EXPECT_EQ(0, demoPlayback);
    EXPECT_EQ(stopFrom, callLogFind("mainDemoReplayEnd", stopFrom));
}
