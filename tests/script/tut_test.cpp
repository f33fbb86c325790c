// The tutorial: its command bits: each name stands for its bit, every bit is set
// outside the tutorial, "GameRunning" keeps the frozen flag in step, bits out
// of range and unknown names change and gate nothing; and the ship type of
// the last right-click menu as the scripts ask for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/tut.h"
#include "script/tutoverlay.h"
#include "script/tutquery.h"
#include "universe/univ.h"

namespace {

// The command bits and the last menu's ship type are globals, so they are put back after each test
// for the next one to start from.
class TutorialCommands : public ::testing::Test {
protected:
    void TearDown() override
    {
        tutCommandsEnableAll();
        tutContextMenuReset();
    }
};

TEST_F(TutorialCommands, EachNameStandsForItsBit)
{
    EXPECT_EQ(TUT_COMMANDS_ALL, tutCommandBits) << "every command is allowed outside the tutorial";
    struct Row {
        const char* name;
        int32_t bit;
    };
    // The names must match the command table letter by letter, including the spelling "Agressive".
    const Row rows[] = {{"QIVFrame", 0},      {"GameRunning", 1},  {"Scuttle", 14},     {"ContextMenus", 26},
                        {"ContextFormCustom", 33}, {"Agressive", 36}, {"LaunchClose", 50}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each bit is tried both ways, cleared alone from a full set and set alone in an empty
        // one, so a name tied to a wrong or second bit shows up.
        tutCommandsEnableAll();
        tutCommandSet(row.bit, 0);
        EXPECT_EQ(0, tutCommandEnabled(row.name));
        // The one is widened before the shift because the bits go past 31; shifting a plain int by
        // 50 would be undefined.
        EXPECT_EQ(TUT_COMMANDS_ALL & ~(uint64_t(1) << row.bit), tutCommandBits) << "that bit alone";
        tutCommandsDisableAll();
        tutCommandSet(row.bit, 1);
        EXPECT_EQ(1, tutCommandEnabled(row.name));
        EXPECT_EQ(uint64_t(1) << row.bit, tutCommandBits);
    }
    EXPECT_STREQ("", tutCommandNames[51]) << "bits 51 to 63 have no name";
}

TEST_F(TutorialCommands, GameRunningKeepsTheFrozenFlagAndStrayInputChangesNothing)
{
    // Clearing every command clears bit 1 as well, so the game counts as frozen from here until
    // that bit is set.
    tutCommandsDisableAll();
    EXPECT_EQ(1, tutGameFrozen);
    tutCommandSet(TUT_COMMAND_GAMERUNNING, 1);
    EXPECT_EQ(0, tutGameFrozen);
    tutCommandSet(TUT_COMMAND_QIVFRAME, 1);
    EXPECT_EQ(0, tutGameFrozen) << "only bit 1 freezes";

    const uint64_t before = tutCommandBits;
    // 64 and -1 lie just outside the bits 0 to 63 of the word, and a shift by either would be
    // undefined, so they must be turned away before any shift.
    tutCommandSet(64, 1);
    tutCommandSet(-1, 1);
    EXPECT_EQ(before, tutCommandBits);
    EXPECT_EQ(1, tutCommandEnabled("NoSuchCommand")) << "a name that is no command gates nothing";
    // "Dock" is a real command whose bit is clear, which sets it apart from the unknown name above
    // that reads as enabled.
    EXPECT_EQ(0, tutCommandEnabled("Dock"));
}

TEST_F(TutorialCommands, TheLastRightClickMenusShipTypeIsAskedByName)
{
    // -1 stands for no menu yet, and then no ship name matches.
    EXPECT_EQ(-1, tutContextMenuShipType);
    EXPECT_EQ(0, tutContextMenuTypeIs("LightInterceptor"));
    tutContextMenuShipType = LightInterceptor;
    EXPECT_EQ(1, tutContextMenuTypeIs("LightInterceptor"));
    EXPECT_EQ(0, tutContextMenuTypeIs("ResourceCollector"));
    EXPECT_EQ(0, tutContextMenuTypeIs("NoSuchShip"));
    tutContextMenuReset();
    EXPECT_EQ(0, tutContextMenuTypeIs("LightInterceptor"));
}

// The tutorial's end gives every command back and forgets the last menu, so
// that a later tutorial game of the same run starts as the first did.
TEST_F(TutorialCommands, TheTutorialsEndForgetsItsLastMenuAndAllowsEveryCommand)
{
    // Both globals are moved away from their resting values first, so that the checks below show
    // tutClose restoring them.
    tutCommandsDisableAll();
    tutContextMenuShipType = LightInterceptor;
    tutClose();
    EXPECT_EQ(TUT_COMMANDS_ALL, tutCommandBits);
    EXPECT_EQ(-1, tutContextMenuShipType);
    EXPECT_EQ(0, tutContextMenuTypeIs("LightInterceptor"));
}

} // namespace

// The lists, the message queue, the arrows and the lesson points.
namespace {

// The shell hooks are plain function pointers without state of their own, so the fakes keep their
// records in these vectors. SetUp empties them for each test.
std::vector<std::string> saved;
std::vector<std::string> reloaded;
std::vector<std::string> loadable;

int32_t fakeSave(const char* file)
{
    saved.emplace_back(file);
    return 1;
}

// Answers 0 for a file listed in loadable and -1 for any other, so a test decides which saved
// games can be reloaded by filling that list.
int32_t fakeCheck(const char* file)
{
    for (const std::string& name : loadable) {
        if (name == file) {
            return 0;
        }
    }
    return -1;
}

void fakeReload(const char* file)
{
    reloaded.emplace_back(file);
}

// Runs the tutorial system as in a scripted game, with the shell's saving, checking and reloading
// replaced by the fakes above.
class TutorialSystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Messages enter the queue only while this is set, so the queue tests depend on it.
        tutorialGame = 1;
        tutGameMessagesClear();
        saved.clear();
        reloaded.clear();
        loadable.clear();
        tutShellHooksSet({fakeSave, fakeCheck, nullptr, nullptr, fakeReload});
        // Both lesson names are emptied so that a test's first lesson point has no lesson before
        // it left over from another test.
        tutLessonFile[0] = tutPreviousLessonFile[0] = '\0';
    }
    void TearDown() override
    {
        tutorialGame = 0;
        tutGameMessagesClear();
        tutCommandsEnableAll();
        tutBuildArrowsAllOff();
        // An empty set of hooks takes the fakes out again.
        tutShellHooksSet({});
    }
};

TEST_F(TutorialSystem, CommaListsNameCommandsExactly)
{
    struct Row {
        const char* list;
        uint64_t cleared;
    };
    // The expected bits are given by number, independent of the name lookup under test.
    const uint64_t move = uint64_t(1) << 9, attack = uint64_t(1) << 11;
    const Row rows[] = {
        {"Move,Attack", move | attack},
        {"Move, Attack", move},          // the blank belongs to the second name
        {"Move\nAttack", move},          // a newline ends the whole list
        {"Move,,Attack", move | attack}, // an empty name matches nothing
        {"", 0},
        {"move,NoSuchCommand", 0}, // compared with case
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.list);
        tutCommandsEnableAll();
        // The return value is 0 for every list here, whether or not a name matched, so only the
        // bits tell what happened.
        EXPECT_EQ(0, tutCommandsSetByNames(row.list, 0));
        EXPECT_EQ(TUT_COMMANDS_ALL & ~row.cleared, tutCommandBits);
    }
}

TEST_F(TutorialSystem, TheMessageQueueIsEmptiedByEveryLookAndDropsPastSixteen)
{
    tutGameMessage("KB_Build");
    // One matching name in the comma list is enough for a hit.
    EXPECT_EQ(1, tutGameMessageSeen("KB_Build,CSM_Build"));
    EXPECT_EQ(0, tutGameMessageSeen("KB_Build,CSM_Build")) << "the first look emptied the queue";

    tutGameMessage("Game_BandBoxAttack");
    EXPECT_EQ(1, tutGameMessageSeen("Game_BandboxAttack")) << "names are compared without case";

    tutGameMessage("CM_Close");
    EXPECT_EQ(0, tutGameMessageSeen("KB_Focus"));
    EXPECT_EQ(0, tutGameMessageSeen("CM_Close")) << "emptied even when nothing matched";

    // The queue is filled to its limit, so one more post has no room. It is the newest message
    // that is lost, not the oldest.
    for (int i = 0; i < TUT_MESSAGES; i++) {
        tutGameMessage("Game_Move");
    }
    tutGameMessage("KB_Dock");
    EXPECT_EQ(TUT_MESSAGES, tutMessageCount);
    EXPECT_EQ(0, tutGameMessageSeen("KB_Dock")) << "the seventeenth was dropped";
}

TEST_F(TutorialSystem, NothingIsRecordedOutsideScriptedGames)
{
    tutorialGame = 0;
    // The count is compared with its value before the post, so the test does not rely on it
    // starting at zero.
    const int32_t posted = tutGameMessageCount("KB_Build");
    tutGameMessage("KB_Build");
    EXPECT_EQ(0, tutMessageCount);
    EXPECT_EQ(posted + 1, tutGameMessageCount("KB_Build")) << "the post is still counted for the posting modules";
}

TEST_F(TutorialSystem, ArrowsShownTurnTheArrowDisplayOff)
{
    // Showing one arrow clears the BuildArrows command, and hiding it again sets the command.
    EXPECT_EQ(0, tutBuildArrowsSet("Carrier", 1));
    EXPECT_EQ(1, tutBuildArrowIsOn(Carrier));
    EXPECT_EQ(0, tutCommandEnabled("BuildArrows"));
    tutBuildArrowsSet("Carrier", 0);
    EXPECT_EQ(0, tutBuildArrowIsOn(Carrier));
    EXPECT_EQ(1, tutCommandEnabled("BuildArrows")) << "shown and hidden again leaves the display on";
    tutBuildArrowsAllOn();
    EXPECT_EQ(1, tutBuildArrowIsOn(ResourceCollector));
    // This is the first index past the arrow types. It reads as off even though every arrow has
    // just been turned on.
    EXPECT_EQ(0, tutBuildArrowIsOn(TUT_BUILD_ARROW_TYPES)) << "beyond the arrow types";
}

TEST_F(TutorialSystem, TheBackButtonReloadsTheCurrentOrThePreviousLessonPoint)
{
    // The second save makes B the current lesson and moves A to the previous one. The names gain
    // the training folder on their way to the hook.
    EXPECT_EQ(1, tutLessonSave("A"));
    EXPECT_EQ(1, tutLessonSave("B"));
    EXPECT_EQ((std::vector<std::string>{"SavedGames\\Training\\A", "SavedGames\\Training\\B"}), saved);

    // The loadable list is still empty, so the check hook answers -1 and no reload may follow.
    tutLessonRestart(0);
    EXPECT_TRUE(reloaded.empty()) << "a file that is no loadable saved game is left alone";

    loadable = {"SavedGames\\Training\\A", "SavedGames\\Training\\B"};
    // Every command is taken away first, so that the restart is seen to give them back.
    tutCommandsDisableAll();
    tutLessonRestart(0);
    ASSERT_EQ(1u, reloaded.size());
    EXPECT_EQ("SavedGames\\Training\\B", reloaded[0]) << "restart: the current lesson";
    EXPECT_EQ(TUT_COMMANDS_ALL, tutCommandBits) << "every command is enabled before the reload";

    // The reload of B has not moved the lesson names, so the previous lesson is still A.
    tutLessonRestart(1);
    ASSERT_EQ(2u, reloaded.size());
    EXPECT_EQ("SavedGames\\Training\\A", reloaded[1]) << "previous: the lesson before";
}

} // namespace
