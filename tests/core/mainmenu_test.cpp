// The main menu: the start buttons, loading a selected save, the player-drop
// dialog, and the input-demo hooks: the settings a demo records, applied
// while it plays and put back when it ends; blocks from a demo file checked
// row by row.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <string>

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ai/aiplayer.h"
#include "ai/stat.h"
#include "audio/chatter.h"
#include "core/calllog.h"
#include "core/lang.h"
#include "core/main.h"
#include "core/maingame.h"
#include "core/mainmenu.h"
#include "ui/credlocal.h"
#include "core/mainoptions.h"
#include "core/mem.h"
#include "core/task.h"
#include "render/camera.h"
#include "net/mg.h"
#include "render/glcap.h"
#include "render/glfont.h"
#include "ui/region.h"
#include "net/netglue.h"
#include "script/tut.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "ui/fib.h"
#include "ui/gp.h"
#include "universe/demo.h"
#include "tests/support/font_record.h"
#include "tests/support/credits_leave.h"
#include "tests/support/game_start.h"
#include "tests/support/temp_folder.h"
#include "core/file.h"
#include "script/sp.h"
#include "platform/filesave.h"
#include "universe/savegame.h"

namespace {

// Holds a copy of six global settings, so that a whole set can be stored, applied and compared at
// once. The defaulted comparison tests the floats for exact equality, which works here because the
// values pass through unchanged, with no arithmetic on them.
struct Settings {
    int32_t instant, fixedSeed, stats, frequency;
    float time, sensitivity;
    bool operator==(const Settings&) const = default;
};

// The values are matched to the fields by position alone, so a new field must be put at the same
// place here as in the struct, and added to set() too.
Settings current()
{
    return {InstantTransition, aiplayerFixedSeedUse, statsGathering, batGlobalFrequencyModifier, taskGameTime,
            camMouseSensitivity};
}

void set(const Settings& s)
{
    InstantTransition = s.instant;
    aiplayerFixedSeedUse = s.fixedSeed;
    statsGathering = s.stats;
    batGlobalFrequencyModifier = s.frequency;
    taskGameTime = s.time;
    camMouseSensitivity = s.sensitivity;
}

// Copies the block that mainDemoSettingsBuild allocates into a vector and releases it at once, so
// the tests own plain bytes and leave nothing on the game's heap.
std::vector<uint8_t> built()
{
    uint8_t* block = nullptr;
    int32_t size = 0;
    mainDemoSettingsBuild(&block, &size);
    std::vector<uint8_t> bytes(block, block + size);
    memRelease(block);
    return bytes;
}

// The two sample sets differ in each of their six fields, so a setting that is not applied, or not
// put back, shows in the comparison.
class DemoSettings : public ::testing::Test {
protected:
    GameStartEnvironment environment; // a replay's end quits the game for real
    // Members are built in order, so this copy is taken after the environment is set up; TearDown
    // puts it back while the environment still exists.
    Settings kept = current();
    const Settings atRecording = {1, 1, 0, 200, 12.5f, 0.75f};
    const Settings beforeReplay = {0, 0, 1, 128, 300.0f, 1.0f};
    void TearDown() override
    {
        set(kept);
        // AReplayThatEndsByItselfEndsTheGame relies on this being 0 and does not set it itself, so
        // a 1 left by another test would change its course.
        demoPlaybackStopped = 0;
        mainGameRunning = 0;
    }
};

// A row is 8 bytes: a 4-byte type, then a 4-byte value. Six rows give 48 bytes, and the type of
// row 2 is read at offset 16.
TEST_F(DemoSettings, TheBlockHoldsEachSettingWithItsType)
{
    set(atRecording);
    const std::vector<uint8_t> block = built();
    ASSERT_EQ(6u * 8u, block.size());
    const uint32_t types[6] = {1, 2, 1, 1, 2, 0};
    for (int row = 0; row < 6; ++row) {
        uint32_t type;
        std::memcpy(&type, &block[size_t(row) * 8], 4);
        EXPECT_EQ(types[row], type) << row;
    }
    // The game time is the value of the second row, at offset 8 + 4 = 12. It is copied out with
    // memcpy because a byte vector may not be read through a float pointer.
    float time;
    std::memcpy(&time, &block[8 + 4], 4);
    EXPECT_EQ(12.5f, time);
}

// The time goes from 300 before the replay to the recorded 12.5, then to 99 as the replay runs,
// and has to be 300 again at the end. Neither the recorded time nor the one reached in the replay
// may stay.
TEST_F(DemoSettings, AReplayRunsUnderTheRecordedSettingsAndPutsTheOthersBack)
{
    set(atRecording);
    const std::vector<uint8_t> demo = built();
    set(beforeReplay);
    mainDemoReplayBegin(demo.data(), int32_t(demo.size()));
    EXPECT_EQ(atRecording, current());
    taskGameTime = 99.0f; // the replay runs on
    // Marks the replay as stopped before its end. With this flag at 0, mainDemoReplayEnd also ends
    // the game, which the next test covers.
    demoPlaybackStopped = 1;
    mainDemoReplayEnd();
    EXPECT_EQ(beforeReplay, current());
}

TEST_F(DemoSettings, AReplayThatEndsByItselfEndsTheGame)
{
    set(atRecording);
    const std::vector<uint8_t> demo = built();
    mainGameRunning = 1;
    mainDemoReplayBegin(demo.data(), int32_t(demo.size()));
    mainDemoReplayEnd();
    EXPECT_EQ(0, mainGameRunning);
}

// Rows are taken from the front until one is cut short or has the wrong type. What was taken
// before it stays applied, and nothing after it is.
TEST_F(DemoSettings, BlocksFromAFileAreTakenRowByRow)
{
    set(atRecording);
    const std::vector<uint8_t> good = built();
    // Changes the type of one row in a copy of the good block and leaves its value alone, so a
    // refusal can come only from the type.
    auto withType = [&](int row, uint32_t type) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(&bytes[size_t(row) * 8], &type, 4);
        return bytes;
    };
    // The number taken is in bytes and so a multiple of 8. The two flags tell whether row 0, the
    // instant transition, and row 1, the game time, were applied.
    struct Row {
        const char* what;
        std::vector<uint8_t> block;
        int32_t taken;
        bool instantTaken, timeTaken;
    };
    // Of 15 bytes only the first row is whole, so 8 are taken and the time keeps its old value. Of
    // 60 bytes the six rows make 48, and the 12 left over are ignored. A wrong type in row 0 gives
    // 0, so the good time row behind it is not applied either.
    const Row rows[] = {
        {"whole", good, 48, true, true},
        {"empty", {}, 0, false, false},
        {"a row cut short", std::vector<uint8_t>(good.begin(), good.begin() + 15), 8, true, false},
        {"bytes after the rows", [&] { auto b = good; b.resize(60, 0xEE); return b; }(), 48, true, true},
        {"a flag row that claims a real", withType(0, 2), 0, false, false},
        {"a text row", withType(1, 256 + 4), 8, true, false},
        {"a raw block of a million bytes", withType(1, 0x10000 + 1000000), 8, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        set(beforeReplay);
        // The settings were put back to beforeReplay just above, so a value equal to the recorded
        // one must come from this call. For the empty block the size is 0 and the pointer may be
        // null.
        EXPECT_EQ(row.taken, mainDemoSettingsApply(row.block.data(), int32_t(row.block.size())));
        EXPECT_EQ(row.instantTaken ? atRecording.instant : beforeReplay.instant, InstantTransition);
        EXPECT_EQ(row.timeTaken ? atRecording.time : beforeReplay.time, taskGameTime);
    }
}

} // namespace

namespace {

// The tests call the button callbacks directly and hand them this one atom, whose status tells a
// callback whether its screen is being built, deleted or neither. Results are read from globals
// and from the call log, which is emptied before each test.
class MainMenu : public ::testing::Test {
protected:
    GameStartEnvironment environment; // the start buttons begin games for real
    FibAtom atom = {};
    int32_t keptTutorialNeeded = TutorialNeeded;
    void SetUp() override { callLogClear(); }
    void TearDown() override
    {
        TutorialNeeded = keptTutorialNeeded;
        tutorialGame = 0;
        mainGameReset();
        gpSingleKind = 0;
        gpReset();
        gpExit();
        mgMessageText1[0] = '\0';
        mainDropPlayer = -1;
    }
};

// Each button is called twice: with FAS_CREATING, when it must neither start a game nor touch the
// alert flag, and with status 0, when it must start exactly one.
TEST_F(MainMenu, StartButtonsIgnoreTheCallThatBuildsTheirScreen)
{
    struct Row {
        FeCallbackFn button;
        const char* starts;
    };
    const Row rows[] = {{TA_StartTutorial, "StartSinglePlayerGame"},
                        {TA_StartSinglePlayer, "StartSinglePlayerGame"},
                        {TA_StartSkirmish, "StartNewGame"}};
    const GameDescription keptDescription = gameDescription;
    // One computer player and the human one make the two players of the level. The description is
    // a global, so the copy taken above is put back after the loop.
    gameDescription.numComputers = 1; // the sample skirmish level is for two players
    for (const Row& row : rows) {
        SCOPED_TRACE(row.starts);
        // The campaign's and the tutorial's level paths stand in: the sample mission.
        std::strcpy(mainLevelDirectory, "SinglePlayer\\Mission01\\");
        std::strcpy(mainLevelFile, "Mission01.mission");
        callLogClear();
        TutorialNeeded = 1;
        mainSkipTutorialAlert = 0;
        atom.status = FAS_CREATING;
        row.button("button", &atom);
        atom.status = 0;
        EXPECT_EQ(0u, callLogCountOf(row.starts));
        EXPECT_EQ(0, mainSkipTutorialAlert);
        row.button("button", &atom);
        EXPECT_EQ(1u, callLogCountOf(row.starts));
        EXPECT_EQ(1u, callLogCountOf("feScreenOpen")) << "the loading screen only, no tutorial alert";
        EXPECT_EQ(1, mainGameRunning);
        // Ends the game before the next button; otherwise mainGameRunning would still be 1 and
        // would prove nothing about that button.
        mainGameEnd();
    }
    gameDescription = keptDescription;
    EXPECT_EQ(0, TutorialNeeded) << "the campaign and the skirmish need no tutorial any more";
}

TEST_F(MainMenu, ANewCampaignForgetsTheAutosaveOfTheLastOne)
{
    std::strcpy(mainLevelDirectory, "SinglePlayer\\Mission01\\");
    std::strcpy(mainLevelFile, "Mission01.mission");
    // Any text will do here, as long as the path is not empty before the start.
    std::strcpy(gpMissionAutosavePath, "SavedGames\\SinglePlayer\\2 - Outskirts");
    TutorialNeeded = 0;
    TA_StartSinglePlayer("button", &atom);
    ASSERT_EQ(1, mainGameRunning);
    EXPECT_STREQ("", gpMissionAutosavePath);
    mainGameEnd();
}

// The mode is checked twice: after the campaign game has ended, and again in the skirmish. The
// first check shows that the end of a game resets it, not the start of the next one.
TEST_F(MainMenu, ASkirmishAfterACampaignGameRunsOnTheSkirmishRules)
{
    std::strcpy(mainLevelDirectory, "SinglePlayer\\Mission01\\");
    std::strcpy(mainLevelFile, "Mission01.mission");
    TutorialNeeded = 0;
    TA_StartSinglePlayer("button", &atom);
    ASSERT_EQ(1, mainGameRunning);
    EXPECT_NE(0, singlePlayerGame);
    mainGameEnd();
    EXPECT_EQ(0, singlePlayerGame) << "no single-player game runs after its end";
    EXPECT_EQ(MAIN_MODE_SKIRMISH, mainGameMode);
    const GameDescription keptDescription = gameDescription;
    gameDescription.numComputers = 1;
    TA_StartSkirmish("button", &atom);
    ASSERT_EQ(1, mainGameRunning);
    EXPECT_EQ(0, singlePlayerGame);
    EXPECT_EQ(MAIN_MODE_SKIRMISH, mainGameMode);
    mainGameEnd();
    gameDescription = keptDescription;
}

// Writes one real save and derives two bad ones from it, then loads each through the load screen's
// list. A good save must call exactly one start function and leave no message; a bad one must
// start nothing and show its text.
TEST_F(MainMenu, ALoadStartsTheSaveOnlyWhenItChecksOut)
{
    const char* keptInvalid = langStrings[strErrorInvalidSaveGameFile];
    const char* keptVersion = langStrings[strErrorInvalidSaveGameFileVersion];
    // Short known texts replace the language strings, so the two messages can be told apart
    // whatever language is loaded. The old pointers go back at the end.
    langStrings[strErrorInvalidSaveGameFile] = "bad file";
    langStrings[strErrorInvalidSaveGameFileVersion] = "other version";
    FibFile* frontEnd = feFibLoad("FEMan\\Front_End.fib"); // the load screen
    ASSERT_NE(nullptr, frontEnd);
    // A save of a running skirmish, one of another version and a damaged one.
    mkdir(OV_BINARY_DIR "/data/SavedGames", 0755);
    mkdir(OV_BINARY_DIR "/data/SavedGames/SinglePlayer", 0755);
    mkdir(OV_BINARY_DIR "/data/SavedGames/MultiPlayer", 0755);
    const std::string base = "SavedGames\\menu-" + std::to_string(getpid());
    const std::string good = base + "-good";
    const GameDescription keptDescription = gameDescription;
    gameDescription.numComputers = 1;
    TA_StartSkirmish("button", &atom);
    ASSERT_EQ(1, mainGameRunning);
    ASSERT_EQ(1, sgWriteGameFile(good.c_str()));
    mainGameEnd();
    gameDescription = keptDescription;
    // The same save by its path on disk: the game's file calls take names with backslashes
    // relative to the data folder, while readWholeFile needs the real path. The process id keeps
    // test programs that run at the same time apart.
    const std::string disk = std::string(OV_BINARY_DIR "/data/SavedGames/menu-") + std::to_string(getpid());
    const std::string bytes = readWholeFile(disk + "-good");
    ASSERT_FALSE(bytes.empty());
    std::string otherBytes = bytes;
    // Only the first byte changes and the length stays, which is enough for the save to count as
    // one of another version.
    otherBytes[0] = '\x28';
    const std::string damagedBytes = bytes.substr(0, bytes.size() / 2);
    // Each save is placed in the folder of the load screen's kind and chosen
    // in its list; the missing one is listed, then removed before the load.
    const std::string name = "menu-" + std::to_string(getpid());
    // Exactly one of started and message is set in a row. The same good bytes appear under "S" and
    // "M", because the kind of screen decides which start function is called.
    struct Row {
        const char* screen; // kind of the load screen
        std::string file;
        const std::string* bytes;
        const char* started; // null: nothing started
        const char* message;
    };
    const Row rows[] = {
        {"S", name + "-good", &bytes, "mainSavedSinglePlayerStart", nullptr},
        {"M", name + "-good", &bytes, "mainSavedGameStart", nullptr},
        {"S", name + "-other", &otherBytes, nullptr, "other version"},
        {"M", name + "-damaged", &damagedBytes, nullptr, "bad file"},
        {"S", name + "-missing", &bytes, nullptr, "bad file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        callLogClear();
        mgMessageText1[0] = '\0';
        gpLoadScreenOpen(row.screen);
        // gpDirectory is read only after the screen is opened, and the file is written before
        // gpGameListLoad so that the list can find it.
        const std::string path = std::string(gpDirectory) + row.file;
        ASSERT_EQ(row.bytes->size(), fileSave(path.c_str(), row.bytes->data(), row.bytes->size()));
        gpGameListLoad();
        gpSelectedIndex = -1;
        for (int32_t i = 0; i < gpSavedGameCount(); ++i) {
            if (row.file == gpSavedGameName(i)) {
                gpSelectedIndex = i;
            }
        }
        ASSERT_GE(gpSelectedIndex, 0);
        if (row.message != nullptr && row.file.find("missing") != std::string::npos) {
            fileRemove(path.c_str());
        }
        LoadMultiSinglePlayerGameFromMain("LoadMultiSinglePlayerGameFromMain", &atom);
        // The sum over both start functions is 1 for a good save and 0 for a bad one, so a start
        // by the wrong function is counted too. The check below then names the right one.
        EXPECT_EQ(0u + (row.started ? 1u : 0u),
                  callLogCountOf("mainSavedSinglePlayerStart") + callLogCountOf("mainSavedGameStart"));
        if (row.started != nullptr) {
            EXPECT_EQ(1u, callLogCountOf(row.started));
        }
        EXPECT_STREQ(row.message != nullptr ? row.message : "", mgMessageText1);
        if (mainGameRunning) {
            mainGameEnd();
        }
        // Set by hand so that no row passes its game mode on to the next, whether or not its load
        // started a game.
        mainGameMode = MAIN_MODE_SKIRMISH;
        singlePlayerGame = 0;
        fileRemove(path.c_str());
    }
    fileRemove(good.c_str());
    feFibUnload(frontEnd);
    callLogClear();
    gpExit();
    LoadMultiSinglePlayerGameFromMain("LoadMultiSinglePlayerGameFromMain", &atom);
    EXPECT_EQ(0u, callLogCountOf("sgCheckGameFile")) << "nothing selected, nothing checked";
    langStrings[strErrorInvalidSaveGameFile] = keptInvalid;
    langStrings[strErrorInvalidSaveGameFileVersion] = keptVersion;
}

// The request is cleared first, so the 1 found afterwards can come only from VideoPlay.
TEST_F(MainMenu, TheOpeningMovieRedrawsTheFrontEndAfterwards)
{
    feFullRedrawRequest = 0;
    VideoPlay("VideoPlay", &atom);
    EXPECT_EQ(1u, callLogCountOf("animaticPlay"));
    EXPECT_EQ(1, feFullRedrawRequest);
    EXPECT_EQ(0u, callLogCountOf("glcSwitch")) << "the 2-D layer is off";
    feFullRedrawRequest = 0;
}

// The same callback draws the dialog and hears of its closing. An ordinary draw leaves player 3 in
// place; FAS_DELETING counts a heartbeat for the player instead of a drop, resumes key input and
// sets -1. With -1 already set, a second closing sends no further heartbeat.
TEST_F(MainMenu, ClosingTheDropDialogKeepsThePlayer)
{
    mainDropPlayer = 3;
    UTY_PlayerDropped(&atom, nullptr);
    EXPECT_EQ(3, mainDropPlayer) << "an ordinary draw";
    atom.status = FAS_DELETING;
    UTY_PlayerDropped(&atom, nullptr);
    EXPECT_EQ(-1, mainDropPlayer);
    EXPECT_EQ(1u, callLogCountOf("netcmdHeartbeatReceived"));
    EXPECT_EQ(0u, callLogCountOf("netcmdPlayerDropped"));
    EXPECT_EQ(1u, callLogCountOf("mrKeyInputResume"));
    UTY_PlayerDropped(&atom, nullptr);
    EXPECT_EQ(1u, callLogCountOf("netcmdHeartbeatReceived")) << "once, for the player of the dialog";
}

} // namespace

namespace {

TEST_F(MainMenu, TheCreditsButtonStartsTheCreditsWithTheirMusic)
{
    atom.status = FAS_CREATING;
    FE_SHOWCREDITS("FE_SHOWCREDITS", &atom);
    EXPECT_EQ(0, credRunning) << "not when its screen is built";
    atom.status = 0;
    FE_SHOWCREDITS("FE_SHOWCREDITS", &atom);
    EXPECT_EQ(1u, callLogCountOf("soundEventTrackBegin"));
    EXPECT_EQ(1, credRunning);
    EXPECT_STREQ("Credits\\", credFolder);
    EXPECT_EQ(13u, credFlags) << "the music fade and the language folders";
    ASSERT_NE(nullptr, credBackgroundRegion) << "the first page is built";
    EXPECT_NE(nullptr, credBackgroundRegion->child) << "with its links";
    // Leaves the credits within the test, so that no credits task runs on into the next one.
    EXPECT_EQ(1, creditsLeave()) << "one credits task";
    EXPECT_EQ(0, credRunning);
}

// Expects three lines of text in this order: version, renderer, library. The library line joins
// the selected file name with the GL version up to its first space, so "2.1 Mesa" gives "v2.1".
TEST_F(MainMenu, TheVersionBoxPrintsTheVersionTheRendererAndTheLibrary)
{
    const RendererCaps kept = glCapRenderer;
    glCapRenderer.renderer = reinterpret_cast<const GLubyte*>("Test Renderer 9");
    glCapRenderer.version = reinterpret_cast<const GLubyte*>("2.1 Mesa");
    std::strcpy(mainGLToSelect, "opengl32.dll");
    Region region = {};
    region.x0 = 20;
    region.y0 = 400;
    region.x1 = 300;
    region.y1 = 460;
    // Has to exist before the draw call, since it collects the texts printed from then on.
    FontPrintRecord printed;
    FE_DrawVersionNum(&atom, &region);
    ASSERT_EQ(3u, printed.texts.size());
    EXPECT_EQ(std::string(langStrings[strVersion]) + " OstravineV1B.05&S&0&2", printed.texts[0].text);
    EXPECT_EQ("Test Renderer 9", printed.texts[1].text);
    EXPECT_EQ("opengl32.dll v2.1", printed.texts[2].text);
    EXPECT_EQ(20, printed.texts[2].x);
    // The third line lies three font heights below the top edge of the region, 400, and starts at
    // its left edge, 20.
    EXPECT_EQ(400 + 3 * glfontHeight(), printed.texts[2].y);
    glCapRenderer = kept;
}

} // namespace
