// The credits on pages of their own: scripts, pictures and link pictures in
// a private data folder, a renderer that only records, a counter the test
// moves, and frames driven through the scheduler (the region task, then the
// credits task drawing).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "core/file.h"
#include "core/main.h"
#include "core/task.h"
#include "jpegwrite/jpegwrite.h"
#include "lifwrite/lifwrite.h"
#include "platform/time.h"
#include "tests/support/fake_gl.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui_input.h"
#include "ui/cred.h"
#include "ui/credlocal.h"
#include "ui/region.h"

namespace {

// Only advance() moves this clock, and it is not set back between tests, so a test can rely on
// differences but not on the value itself.
int64_t fakeNow = 1;

int64_t fakeCounter()
{
    return fakeNow;
}

// Turns seconds into counter ticks: at a million ticks a second, advance(0.4) adds 400000. Running
// a frame moves no time by itself, so a test calls this first when a fade or time-out should
// progress.
void advance(double seconds)
{
    fakeNow += int64_t(seconds * double(platCounterFrequency()));
}

std::string lifPicture(int width, int height)
{
    const std::vector<uint8_t> bytes = lifwrite::write(lifwrite::solid(width, height, lifwrite::rgba(0, 200, 0)));
    return std::string(bytes.begin(), bytes.end());
}

std::string jpegPicture(int width, int height)
{
    const std::vector<uint8_t> bytes = jpegwriteTwoColours(width, height, 0x203040, 0x405060);
    return std::string(bytes.begin(), bytes.end());
}

// Stands in for the render task, in its slot.
void renderTask()
{
    for (;;) {
        taskYield();
    }
}

// A folder "Credits/" with the pictures every script here uses.
class Credits : public ::testing::Test {
protected:
    TempFolder data;
    UiInput input;
    FakeGL gl;
    void SetUp() override
    {
        data.write("Credits/Slide.jpg", jpegPicture(640, 480));
        data.write("Credits/Other.jpg", jpegPicture(128, 64));
        data.write("Credits/On.lif", lifPicture(64, 32));
        data.write("Credits/Off.lif", lifPicture(64, 32));
        // Script and picture names resolve against this folder, so it has to be set before a test
        // starts the credits.
        ASSERT_TRUE(fileBasePathSet((data.path() + "/").c_str()));
        mainScreenWidth = 640;
        mainScreenHeight = 480;
        regionInit();
        ASSERT_EQ(MAIN_RENDER_TASK_SLOT, taskLaunch(renderTask, 1.0f, TASK_EVERY_CALL));
        platCounterOverride(fakeCounter);
    }
    void TearDown() override
    {
        // Several tests end with their page still standing, others have already left it. Ending
        // the credits comes before regionExit() because their regions hang in the region tree.
        if (credRunning) {
            credEnd();
        }
        regionExit();
        platCounterOverride(nullptr);
        fileBasePathSet("");
    }
    void script(const std::string& name, const std::string& text) { data.write("Credits/" + name, text); }
    // Starts the credits on the script.
    void start(const std::string& name, uint32_t flags = 0)
    {
        // The folder is given with a backslash although the files were written with a slash, so
        // the lookup has to accept both. The folder and flags must be in place before the script
        // runs.
        credStart("Credits\\", flags);
        credScriptRun(name.c_str());
    }
    // One scheduler step: the region pass, then the credits' frame.
    static void frame() { taskRunPending(1); }
    // Frames until the fade in has run out.
    static void settle()
    {
        // At most four steps of 0.4 seconds, 1.6 in total, so a fade that never finishes cannot
        // hang the test. Callers that depend on the end of the fade check credFadeState
        // themselves.
        for (int i = 0; i < 4 && credFadeState != CRED_FADE_NONE; ++i) {
            advance(0.4);
            frame();
        }
    }
    // Walks the children of the background region, which stand in script order: link(0) is the
    // first link line and link(1) the second. The cast relies on the region being at the very
    // start of CredLink. With too few children the result is null, which callers do not expect.
    static CredLink* link(int index)
    {
        Region* child = credBackgroundRegion->child;
        for (int i = 0; i < index && child != nullptr; ++i) {
            child = child->next;
        }
        return reinterpret_cast<CredLink*>(child);
    }
    static void clickOn(const CredLink* target)
    {
        // Aims at the middle of the link: one at 16,440 with a 64 by 32 picture is clicked at
        // 48,456.
        UiInput::click((target->region.x0 + target->region.x1) / 2, (target->region.y0 + target->region.y1) / 2);
    }
};

TEST_F(Credits, AWholeScreenPictureIsCutIntoWholeTilesOnly)
{
    // Tiles are 64 pixels wide and high, so 640 gives 10 columns, while 480 gives 7 rows with 32
    // pixels left over.
    script("One.cred", "Image Slide.jpg\nGameLink 560,440 On.lif Off.lif\n");
    start("One.cred");
    ASSERT_NE(nullptr, credCurrentImage);
    EXPECT_EQ(10, credCurrentImage->columns);
    EXPECT_EQ(7, credCurrentImage->rows) << "the bottom 32 rows make no tile";
    // Drops the calls recorded while the page was loading, so the count below covers one frame: 10
    // * 7 = 70 tile binds at least.
    gl.clear();
    frame();
    EXPECT_GE(gl.only({"glBindTexture"}).size(), 70u) << "every tile is drawn, and the link";
}

TEST_F(Credits, ALinkSitsInTheCentredLayoutAtTheSizeOfItsPicture)
{
    // The page is laid out for 640 by 480 and centred: (800 - 640) / 2 = 80 and (600 - 480) / 2 =
    // 60 are added to the link's position. The size is set before the start because the region is
    // checked without running a frame.
    mainScreenWidth = 800;
    mainScreenHeight = 600;
    script("One.cred", "Image Slide.jpg\nGameLink 560,440 On.lif Off.lif\n");
    start("One.cred");
    const CredLink* game = link(0);
    EXPECT_EQ(560 + 80, game->region.x0);
    EXPECT_EQ(440 + 60, game->region.y0);
    EXPECT_EQ(64, game->region.x1 - game->region.x0);
    EXPECT_EQ(32, game->region.y1 - game->region.y0);
    EXPECT_EQ(CRED_LINK_GAME | CRED_LINK_FADER, game->region.id) << "the first link draws the fades";
}

TEST_F(Credits, EscapeOnASteadyPageLeavesThroughTheGameLink)
{
    script("One.cred", "Image Slide.jpg\nGameLink 560,440 On.lif Off.lif\nTimeOut 60 exit\n");
    // Slots count from zero, so the mark is also the index of the next new slot, which the credits
    // task is expected to take.
    const int32_t tasksBefore = taskHighWaterMark();
    start("One.cred");
    EXPECT_TRUE(taskRecordGet(MAIN_RENDER_TASK_SLOT)->flags & TASK_PAUSED) << "the credits draw the frames";
    ASSERT_NE(nullptr, taskRecordGet(tasksBefore)) << "the credits task takes the next slot";
    settle();
    ASSERT_EQ(CRED_FADE_NONE, credFadeState);
    // The key is held across one frame so that the region pass sees it. That frame only replaces
    // the script's "exit" target with "gameon"; the fade out begins in the frame after.
    UiInput::keyDown(27);
    frame();
    UiInput::keyUp(27);
    EXPECT_STREQ("gameon", credTimeoutTarget) << "without the keys flag Escape leaves";
    frame();
    EXPECT_EQ(CRED_FADE_OUT, credFadeState);
    // Allows up to 1.8 seconds for the fade out and stops as soon as the credits have ended.
    for (int i = 0; i < 6 && credRunning; ++i) {
        advance(0.3);
        frame();
    }
    EXPECT_EQ(0, credRunning) << "the fade out reached the game link";
    EXPECT_EQ(nullptr, credBaseRegion);
    EXPECT_FALSE(taskRecordGet(MAIN_RENDER_TASK_SLOT)->flags & TASK_PAUSED) << "the render task is back";
    EXPECT_EQ(nullptr, taskRecordGet(tasksBefore)) << "the credits task ended with them";
    EXPECT_EQ(tasksBefore, taskHighWaterMark());
}

TEST_F(Credits, AKeyDuringAFadeRetimesIt)
{
    script("One.cred", "Image Slide.jpg\nGameLink 560,440 On.lif Off.lif\n");
    start("One.cred");
    ASSERT_EQ(CRED_FADE_IN, credFadeState);
    // The key arrives 0.2 seconds into the fade in, so the new length is 0.2 + 0.5 = 0.7 seconds.
    advance(0.2);
    frame();
    UiInput::keyDown(27);
    frame();
    UiInput::keyUp(27);
    EXPECT_EQ(CRED_FADE_IN, credFadeState) << "no other fade starts";
    EXPECT_NEAR(0.7, credFadeTime, 1e-3) << "the time so far and half a second";
}

// Credits that end while their page stands leave the next credits of the
// run a fade in of their own.
TEST_F(Credits, CreditsShownAgainFadeInAgain)
{
    script("One.cred", "Image Slide.jpg\nGameLink 560,440 On.lif Off.lif\n");
    start("One.cred");
    settle();
    ASSERT_EQ(CRED_FADE_NONE, credFadeState);
    // Ends the credits directly, with no fade out, so the fade state left behind is that of a
    // steady page.
    credEnd();
    start("One.cred");
    // 0.2 seconds is too short to finish a fade in, so the state still shows whether one was
    // started.
    advance(0.2);
    frame();
    EXPECT_EQ(CRED_FADE_IN, credFadeState);
    settle();
    EXPECT_EQ(CRED_FADE_NONE, credFadeState);
}

TEST_F(Credits, ATimeOutToExitWithoutAnExitLinkStays)
{
    script("One.cred", "Image Slide.jpg\nGameLink 560,440 On.lif Off.lif\nTimeOut 2 exit\n");
    start("One.cred");
    settle();
    // Passes the two-second time-out. Two frames follow because a target set in one frame starts
    // its fade in the next, as with Escape, so a late fade would show as well.
    advance(3.0);
    frame();
    frame();
    EXPECT_EQ(0.0f, credTimeout) << "the time-out is spent";
    EXPECT_EQ(CRED_FADE_NONE, credFadeState);
    EXPECT_EQ(1, credRunning);
    EXPECT_NE(nullptr, credBaseRegion);
}

TEST_F(Credits, AWebLinkOpensItsAddressAndTheSameDoesNotFade)
{
    // The desktop's opener is a script that writes down what it was given.
    data.write("bin/xdg-open", "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/opened\"\n");
    const std::string opener = data.path() + "/bin/xdg-open";
    // A freshly written file is not executable, and the opener has to be run as a program.
    ASSERT_EQ(0, chmod(opener.c_str(), 0755));
    ScopedEnv path("PATH", data.path() + "/bin:/bin:/usr/bin");
    script("One.cred",
           "Image Slide.jpg\nGameLink 560,440 On.lif Off.lif\nWebLink 16,440 On.lif Off.lif https:|/ostravine.invalid/a\n");
    start("One.cred");
    settle();
    clickOn(link(1));
    EXPECT_EQ(CRED_FADE_NONE, credFadeState);
    EXPECT_EQ(1, credRunning);
    std::string opened;
    // The opener runs in a process of its own, so this waits in real time, at most 200 * 10 ms = 2
    // seconds. An empty result is tried again, since the shell creates the file before echo fills
    // it.
    for (int i = 0; i < 200 && opened.empty(); ++i) {
        opened = readWholeFile(data.path() + "/bin/opened");
        if (opened.empty()) {
            usleep(10000);
        }
    }
    EXPECT_EQ("https://ostravine.invalid/a\n", opened) << "the character after the colon became a slash";
}

TEST_F(Credits, AScreenLinkRunsTheNextScriptAndACrossFadeKeepsItsPicture)
{
    script("One.cred",
           "Image Slide.jpg\nCrossFadeLink 1.0 Other.jpg\nScreenLink 16,440 On.lif Off.lif Two.cred\nTimeOut 2 Two.cred\n");
    // Missing.jpg is never written, so the second page can only show the picture that the first
    // page prepared.
    script("Two.cred", "Image Missing.jpg\nGameLink 560,440 On.lif Off.lif\n");
    start("One.cred");
    ASSERT_NE(nullptr, credPendingImage);
    // Kept for comparing addresses later: the same object must move from pending to current.
    const CredImage* pending = credPendingImage;
    settle();
    advance(2.5);
    frame();
    EXPECT_EQ(CRED_FADE_CROSS, credFadeState) << "the time-out's target is the screen link";
    // At most 2.4 seconds for the one-second cross fade, stopping in the frame where the pending
    // picture becomes the current one.
    for (int i = 0; i < 8 && credCurrentImage != pending; ++i) {
        advance(0.3);
        frame();
    }
    EXPECT_EQ(pending, credCurrentImage) << "the prepared picture is the next page's, not read again";
    EXPECT_EQ(nullptr, credPendingImage);
    EXPECT_EQ(CRED_LINK_GAME | CRED_LINK_FADER, link(0)->region.id) << "the next page is built";
    EXPECT_EQ(CRED_FADE_NONE, credFadeState) << "a cross-faded page does not fade in";
}

TEST_F(Credits, APageWithoutALinkGoesBackToTheGame)
{
    script("Empty.cred", "Image Slide.jpg\nTimeOut 5 gameon\n");
    const int32_t tasksBefore = taskHighWaterMark();
    // The credits stop inside this call, but their task was already launched and holds its slot
    // until it next runs, hence the single frame below.
    start("Empty.cred");
    EXPECT_EQ(0, credRunning) << "nothing could leave such a page";
    EXPECT_EQ(nullptr, credBaseRegion);
    frame();
    EXPECT_EQ(tasksBefore, taskHighWaterMark()) << "the credits task ended in its first frame";
}

TEST_F(Credits, TheLanguageFlagReadsPicturesFromTheLanguagesFolder)
{
    // These pictures differ in size from those of the same name in the parent folder, so sizes
    // tell which were read: 128 / 64 = 2 columns instead of 10, and a link 32 wide instead of 64.
    data.write("Credits/English/Slide.jpg", jpegPicture(128, 128));
    data.write("Credits/English/On.lif", lifPicture(32, 16));
    data.write("Credits/English/Off.lif", lifPicture(32, 16));
    script("One.cred", "Image Slide.jpg\nGameLink 0,0 On.lif Off.lif\nMouse FALSE\n");
    start("One.cred", CRED_FLAG_LANGUAGE);
    ASSERT_NE(nullptr, credCurrentImage);
    EXPECT_EQ(2, credCurrentImage->columns);
    EXPECT_EQ(32, link(0)->region.x1 - link(0)->region.x0);
    EXPECT_EQ(0, credMouseOn);
}

} // namespace
