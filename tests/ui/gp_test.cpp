/*
 * Drives the saved-game screens, quick save and load, and the escape menu by running their
 * callbacks by name, with the game behind them replaced by recorders. The fixture loads two screen
 * files from the built data folder, then moves the base path to a temporary folder, so saves are
 * listed, overwritten and deleted as real files. A test opens a screen, sets the entry or the list
 * selection, runs callbacks, and reads back the recorded paths, the flags, the message text or the
 * top screen. Recorders and game globals outlive a test, so SetUp and TearDown have to reset them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/file.h"
#include "core/lang.h"
#include "core/mem.h"
#include "ingame/mr.h"
#include "net/mg.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "script/sp.h"
#include "script/tut.h"
#include "tests/support/sample_fonts.h"
#include "tests/support/temp_folder.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "ui/gp.h"
#include "ui/region.h"
#include "ui/uicedit.h"
#include "ui/uiclist.h"
#include "universe/univ.h"

namespace {

// The shell as the screens see it: saves write a small file, checks answer
// from checkResult, starts are recorded.
std::vector<std::string> written;
// Holds the path of a started game behind the word single or game, which tells the two start
// functions apart.
std::vector<std::string> started;
// The answer of the faked check: 0 accepts a save, while -1 and -2 refuse it with different
// messages.
int32_t checkResult = 0;
// gpShell is given the addresses of running, paused and recordEverything, so the tested code reads
// and changes these very variables.
int32_t running = 1;
int32_t paused = 1;
int32_t recordEverything = 0;
// -1 means that no mode was set; 0 cannot serve for that, because it is what a campaign game sets.
int32_t tutorialMode = -1;

// Writes a real file, so that a later listing or overwrite check finds the save. The result is 1
// only if all four bytes were written.
int32_t fakeWrite(const char* path)
{
    written.push_back(path);
    return fileSave(path, "save", 4) == 4 ? 1 : 0;
}
int32_t fakeCheck(const char*)
{
    return checkResult;
}
void fakeEnd()
{
    running = 0;
}
void fakeSinglePlayerStart(const char* path)
{
    started.push_back(std::string("single ") + path);
}
void fakeStart(const char* path)
{
    started.push_back(std::string("game ") + path);
}
void fakeTutorialMode(int32_t tutorial)
{
    tutorialMode = tutorial;
}

// The sample data's in-game menus and the front end's screens, a private
// data folder for the saved games, the shell above faked.
class SavedGameScreens : public ::testing::Test {
protected:
    // As a member, this is built before SetUp opens the front end and destroyed after TearDown has
    // closed it.
    SampleFonts sampleFonts;
    TempFolder data;
    FibFile* menus = nullptr;
    FibFile* frontEnd = nullptr;
    // The replaced language strings, in the order of the id list in SetUp. TearDown walks the same
    // list, so a change to one list must be made in the other.
    std::vector<const char*> keptStrings;
    void SetUp() override
    {
        // The base path decides where files are found. It points at the built data while the two
        // screen files load, and is then moved to the temporary folder before any save is written.
        ASSERT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/"));
        regionInit();
        mrInit();
        ASSERT_EQ(0, feInit());
        gpInit();
        menus = feFibLoad("FEMan\\In_game_ESC_menu.fib");
        frontEnd = feFibLoad("FEMan\\Front_End.fib");
        ASSERT_TRUE(fileBasePathSet((data.path() + "/").c_str()));
        for (int32_t id : {strErrorInSaveGameName, strAtLeast2Chars, strPatchUnableWriteFile, strSavedGame,
                           strQuickSave, strErrorInvalidSaveGameFile, strErrorInvalidSaveGameFileVersion}) {
            keptStrings.push_back(langStrings[id]);
        }
        langStrings[strErrorInSaveGameName] = "Bad name.";
        langStrings[strAtLeast2Chars] = "Two characters at least.";
        langStrings[strPatchUnableWriteFile] = "Cannot write.";
        langStrings[strSavedGame] = "Saved.";
        langStrings[strQuickSave] = "Quick saved.";
        langStrings[strErrorInvalidSaveGameFile] = "Cannot read it.";
        langStrings[strErrorInvalidSaveGameFileVersion] = "Another version.";
        written.clear();
        started.clear();
        checkResult = 0;
        running = 1;
        paused = 1;
        recordEverything = 0;
        tutorialMode = -1;
        // The links go in after the recorders are cleared and before a test opens a screen, so no
        // callback runs without them.
        gpShell = GpShellLinks{fakeWrite,        fakeCheck, fakeEnd, fakeSinglePlayerStart, fakeStart,
                               fakeTutorialMode, &running,  &paused, &recordEverything};
        mgMessageText1[0] = '\0';
        gpSingleKind = 0;
        gpNameBuffer[0] = '\0';
    }
    void TearDown() override
    {
        // Open screens refer to atoms in the loaded files, so they are deleted before the files
        // are unloaded.
        feScreensDeleteAll();
        gpExit();
        gpReset();
        gpShell = GpShellLinks{};
        feFibUnload(menus);
        feFibUnload(frontEnd);
        feExit();
        mrExit();
        regionExit();
        int32_t i = 0;
        for (int32_t id : {strErrorInSaveGameName, strAtLeast2Chars, strPatchUnableWriteFile, strSavedGame,
                           strQuickSave, strErrorInvalidSaveGameFile, strErrorInvalidSaveGameFileVersion}) {
            langStrings[id] = keptStrings[size_t(i++)];
        }
        singlePlayerGame = 0;
        tutorialGame = 0;
        netGameReset();
        fileBasePathSet("");
        // The heap is checked last, once the screens, files and regions have been released, so
        // that what is left over would be a leak or damage.
        EXPECT_EQ(nullptr, memHeapCheck());
    }
    void save(const std::string& name) { data.write(name, "old"); }
    // Searches the whole message array, since a test does not know which slot a message landed in.
    static bool shown(const char* text)
    {
        for (const NetcmdMessage& message : netcmdMessages) {
            if (std::strcmp(message.text, text) == 0) {
                return true;
            }
        }
        return false;
    }
    // The stack's top index is 0 when no screen is open, and the empty name then lets a string
    // comparison fail cleanly instead of reading a missing screen. atom() has no such check and
    // needs an open screen.
    static const char* topScreen() { return feStackTop > 0 ? feScreenStack[feStackTop].screen->name : ""; }
    static FibAtom* atom(const char* name) { return feAtomFind(feScreenStack[feStackTop].screen, name); }
    // The atoms run here carry the name of their callback, so one string finds both. A failed
    // assertion leaves just this helper; the calling test goes on.
    static void run(const char* callback)
    {
        FibAtom* a = atom(callback);
        ASSERT_NE(nullptr, a) << callback;
        feCallbackRun(callback, a, 0);
    }
    static std::vector<std::string> listed()
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < gpSavedGameCount(); ++i) {
            names.push_back(gpSavedGameName(i));
        }
        return names;
    }
    // Types a name into the save screen's entry and leaves it with Return.
    static void typeName(const char* name)
    {
        FibAtom* entryAtom = atom("IG_TextEntryWindowInit");
        ASSERT_NE(nullptr, entryAtom);
        UicEdit* entry = static_cast<UicEdit*>(entryAtom->control);
        // The text is set directly, not typed key by key, so even names with characters that
        // typing would refuse reach the save code.
        uicEditTextSet(entry, name, int32_t(std::strlen(name)));
        // The entry's callback learns of Return from lastEvent, so this has to be set before the
        // callback runs.
        entry->lastEvent = UIC_EDIT_EVENT_RETURN;
        feCallbackRun("IG_TextEntryWindowInit", entryAtom, 0);
    }
};

TEST_F(SavedGameScreens, TheListPutsQuickSaveFirstAndEachNameOnce)
{
    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> listed;
    };
    // In the first case the packets file is left out and Quick Save goes ahead of A. In the
    // second, the dot file is skipped, zed and Zed count as one name, and alpha comes before Zed,
    // so case does not decide the order.
    const Case cases[] = {
        {{"b", "A", "Quick Save", "a.pkts"}, {"Quick Save", "A", "b"}},
        {{"zed", "Zed", ".hidden", "alpha"}, {"alpha", "Zed"}},
        {{}, {}},
    };
    int round = 0;
    for (const Case& c : cases) {
        // A new folder for every round keeps the files of one case out of the next listing.
        const std::string folder = "SavedGames/MultiPlayer" + std::to_string(round++) + "/";
        for (const std::string& file : c.files) {
            save(folder + file);
        }
        std::string directory = folder;
        std::replace(directory.begin(), directory.end(), '/', '\\');
        // This stores a pointer into the local string, which lives only until the end of the
        // round; the list is loaded and reset before then.
        gpDirectory = directory.c_str();
        gpGameListLoad();
        EXPECT_EQ(c.listed, listed());
        EXPECT_EQ(0, gpSelectedIndex);
        gpReset();
    }
}

TEST_F(SavedGameScreens, SavingAsksBeforeItOverwrites)
{
    feScreenOpen(mrGameRegion, "Save_game");
    ASSERT_STREQ("Save_game", topScreen());
    EXPECT_EQ(std::string(GP_MULTI_PLAYER_DIR), gpDirectory) << "a skirmish saves among the others";
    typeName("First");
    run("IG_SaveGame");
    ASSERT_EQ(std::vector<std::string>{"SavedGames\\MultiPlayer\\First"}, written);
    EXPECT_EQ(0, feStackTop) << "the screen closes";
    EXPECT_TRUE(shown("Saved."));

    feScreenOpen(mrGameRegion, "Save_game");
    // The name comes from the file that the first save left on disk.
    EXPECT_EQ(std::vector<std::string>{"First"}, listed());
    typeName("First");
    run("IG_SaveGame");
    ASSERT_STREQ("OverwriteGamePopup", topScreen()) << "the name is taken";
    // The count stays at 1 while the popup is open: the question comes before the write, not after
    // it.
    EXPECT_EQ(1u, written.size());
    run("OverwriteGameNo");
    EXPECT_STREQ("Save_game", topScreen());
    EXPECT_EQ(1u, written.size()) << "no keeps the old file";

    // The entry still holds the refused name after a no, so saving again without typing leads back
    // to the popup.
    run("IG_SaveGame");
    ASSERT_STREQ("OverwriteGamePopup", topScreen());
    run("OverwriteGameYes");
    EXPECT_EQ(2u, written.size());
    EXPECT_EQ(0, feStackTop) << "yes closes every screen";
    EXPECT_EQ(1, paused) << "a skirmish stays paused as it was";
}

TEST_F(SavedGameScreens, NamesThatCannotStayInTheirFolderAreRefused)
{
    struct Case {
        const char* name;
        bool valid;
    };
    // A valid name has at least two characters, does not begin with a dot, and holds no slash,
    // backslash or colon. So x fails for its length, .. for its dot and c:x for its colon.
    const Case cases[] = {
        {"ok", true},       {"x", false},   {".", false},    {"..", false},  {"..\\x", false},
        {".hidden", false}, {"a/b", false}, {"a\\b", false}, {"c:x", false}, {"My game 2", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.valid ? 1 : 0, gpSaveNameValid(c.name)) << c.name;
    }
    feScreenOpen(mrGameRegion, "Save_game");
    FibAtom* entryAtom = atom("IG_TextEntryWindowInit");
    ASSERT_NE(nullptr, entryAtom);
    UicEdit* entry = static_cast<UicEdit*>(entryAtom->control);
    EXPECT_NE(0u, entry->editFlags & UIC_EDIT_FILE_NAME) << "the entry refuses such characters as they are typed";
    EXPECT_EQ(GP_NAME_CAPACITY, entry->capacity);
    for (const char* name : {"..", "x"}) {
        // The buffer is emptied each time, so the message compared below must come from this
        // attempt.
        mgMessageText1[0] = '\0';
        typeName(name);
        run("IG_SaveGame");
        EXPECT_STREQ("Bad name. Two characters at least.", mgMessageText1) << name;
    }
    EXPECT_TRUE(written.empty());
    // No name and nothing to overwrite.
    typeName("");
    mgMessageText1[0] = '\0';
    run("IG_SaveGame");
    EXPECT_STREQ("Bad name. Two characters at least.", mgMessageText1);
    EXPECT_TRUE(written.empty());
}

TEST_F(SavedGameScreens, LoadingNamesTheSaveItRefuses)
{
    save("SavedGames/SinglePlayer/Mission two");
    // singlePlayerGame chooses the folder that the load screen lists, so it is set before the
    // screen opens.
    singlePlayerGame = 1;
    feScreenOpen(mrGameRegion, "In_game_load_game");
    ASSERT_EQ(std::vector<std::string>{"Mission two"}, listed());
    struct Case {
        int32_t check;
        const char* message;
    };
    // The file is checked before the running game is ended. A refusal of either kind must
    // therefore leave the game running, start nothing and keep the screen open.
    for (const Case& c :
         {Case{-1, "Cannot read it.\n\"Mission two\""}, Case{-2, "Another version.\n\"Mission two\""}}) {
        checkResult = c.check;
        mgMessageText1[0] = '\0';
        run("IG_LoadGame");
        EXPECT_STREQ(c.message, mgMessageText1);
        EXPECT_TRUE(started.empty());
        EXPECT_EQ(1, running) << "the game goes on";
        EXPECT_STREQ("In_game_load_game", topScreen());
    }
    checkResult = 0;
    run("IG_LoadGame");
    EXPECT_EQ(std::vector<std::string>{"single SavedGames\\SinglePlayer\\Mission two"}, started);
    EXPECT_EQ(0, running) << "the running game ended first";
    EXPECT_EQ(0, tutorialMode) << "a campaign game";
    EXPECT_EQ(0, paused);
}

TEST_F(SavedGameScreens, DeletingMovesTheSelectionAndTakesARecordingsPackets)
{
    for (const char* name : {"one", "three", "two"}) {
        save(std::string("SavedGames/MultiPlayer/") + name);
    }
    gpLoadScreenOpen("M");
    ASSERT_STREQ("Load_game", topScreen());
    ASSERT_EQ((std::vector<std::string>{"one", "three", "two"}), listed());
    UicListWindow* list = static_cast<UicListWindow*>(atom("FE_GameWindowInit")->control);
    // The selection is made through the list control, as a player would make it, and the deletion
    // then acts on entry 2, the last one.
    uicListItemSelect(list, uicListItemFind(list, 2));
    struct Step {
        std::vector<std::string> left;
        int32_t selected;
    };
    // The index stays in range as the list shrinks. Deleting entry 2 of three selects 1, deleting
    // that selects 0, and with the list empty it stays at 0.
    for (const Step& step : {Step{{"one", "three"}, 1}, Step{{"one"}, 0}, Step{{}, 0}}) {
        feScreenOpen(mrGameRegion, "DeleteSavedGamePopup");
        run("IG_DeleteGame");
        EXPECT_EQ(step.left, listed());
        EXPECT_EQ(step.selected, gpSelectedIndex);
        EXPECT_STREQ("Load_game", topScreen());
    }
    EXPECT_FALSE(fileCheckExists("SavedGames\\MultiPlayer\\one", 0));
    char path[GP_PATH_BYTES];
    EXPECT_EQ(0, gpSelectedFileGet(path, int32_t(sizeof path))) << "nothing left to load";
    feScreensDeleteAll();

    save("SavedGames/RecordedGames/duel");
    save("SavedGames/RecordedGames/duel.pkts");
    feScreenOpen(mrGameRegion, "Save_recorded_game");
    // The packets file is not listed as a game of its own, so it can only be removed along with
    // its recording.
    ASSERT_EQ(std::vector<std::string>{"duel"}, listed());
    feScreenOpen(mrGameRegion, "DeleteGamePopup");
    run("IG_DeleteGame");
    EXPECT_FALSE(fileCheckExists("SavedGames\\RecordedGames\\duel", 0));
    EXPECT_FALSE(fileCheckExists("SavedGames\\RecordedGames\\duel.pkts", 0)) << "the packets go with it";
}

TEST_F(SavedGameScreens, QuickSaveAndQuickLoad)
{
    // A missing quick save is passed over without a message, unlike a file that fails the check on
    // the load screen.
    gpQuickLoad();
    EXPECT_TRUE(started.empty()) << "no quick save yet: nothing happens";
    EXPECT_STREQ("", mgMessageText1);
    singlePlayerGame = 1;
    gpQuickSave();
    EXPECT_EQ(std::vector<std::string>{"SavedGames\\SinglePlayer\\Quick Save"}, written);
    EXPECT_EQ(0, paused);
    gpQuickLoad();
    EXPECT_EQ(std::vector<std::string>{"single SavedGames\\SinglePlayer\\Quick Save"}, started);
    // singlePlayerGame is still 1, so this also shows that a tutorial takes precedence when the
    // folder is chosen.
    tutorialGame = 1;
    gpQuickSave();
    EXPECT_EQ("SavedGames\\Training\\Quick Save", written.back());
    EXPECT_EQ(1, gpTrainingGamesCount());
}

TEST_F(SavedGameScreens, TheEscapeMenuFitsTheGame)
{
    struct Case {
        int32_t tutorial, single, playback, recording, everything, network;
        const char* screen;
    };
    // A tutorial wins over single player, and a network game gets a menu without saving. Recording
    // selects a recording menu, except when everything is recorded anyway: the last row differs
    // from the one before in that flag alone and falls back to the plain network menu.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, "In_game_esc_menu"},
        {0, 1, 0, 0, 0, 0, "In_game_esc_menu2"},
        {0, 0, 0, 1, 0, 0, "In_game_esc_menu_recording"},
        {0, 0, 1, 0, 0, 0, "In_game_esc_menu_playing"},
        {1, 1, 0, 0, 0, 0, "In_game_esc_menu_tutorial"},
        {0, 0, 0, 0, 0, 1, "In_game_esc_menu_nosave"},
        {0, 0, 0, 1, 0, 1, "In_game_esc_menu_nosave_recording"},
        {0, 0, 0, 1, 1, 1, "In_game_esc_menu_nosave"},
    };
    for (const Case& c : cases) {
        tutorialGame = c.tutorial;
        singlePlayerGame = c.single;
        netPlayback = c.playback;
        netRecording = c.recording;
        recordEverything = c.everything;
        netMultiplayerGame = c.network;
        gpEscapeMenuOpen();
        EXPECT_STREQ(c.screen, topScreen());
        feScreensDeleteAll();
    }
    netGameReset();
    tutorialGame = 0;
    singlePlayerGame = 1;
    // The mission counts as lost because a game-over time is set and has passed, 50 against 40.
    universe.time = 50.0f;
    universe.gameOverTime = 40.0f;
    gpEscapeMenuOpen();
    EXPECT_STREQ("SP_Game_Over", topScreen()) << "a lost mission";
    feScreensDeleteAll();
    spCampaignEnded = 1;
    gpEscapeMenuOpen();
    EXPECT_STREQ("In_game_esc_menu2", topScreen()) << "the campaign's end is no lost mission";
    // TearDown does not restore these three values, so they are cleared here for later tests.
    spCampaignEnded = 0;
    universe.gameOverTime = 0.0f;
    universe.time = 0.0f;
}

} // namespace
