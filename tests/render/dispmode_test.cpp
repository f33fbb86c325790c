// Display-mode changes against a display of the test's own: its mode list,
// the modes it accepts, and every change it was asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/window.h"
#include "render/dispmode.h"

namespace {

struct FakeDisplay {
    std::vector<PlatDisplayMode> modes;
    std::vector<std::string> accepted; // "WxHxD"; "desktop" for the way back
    std::vector<std::string> asked;
};
FakeDisplay* display = nullptr;

std::string text(const PlatDisplayMode* mode)
{
    return mode == nullptr ? "desktop"
                           : std::to_string(mode->width) + "x" + std::to_string(mode->height) + "x" +
                                 std::to_string(mode->bitsPerPixel);
}

bool fakeGet(int index, PlatDisplayMode* mode)
{
    if (index < 0 || size_t(index) >= display->modes.size()) {
        return false;
    }
    *mode = display->modes[size_t(index)];
    return true;
}

bool fakeChange(const PlatDisplayMode* mode)
{
    display->asked.push_back(text(mode));
    for (const std::string& ok : display->accepted) {
        if (ok == text(mode)) {
            return true;
        }
    }
    return false;
}

const DispBackend fakeBackend = {fakeGet, fakeChange};

class DisplayModes : public ::testing::Test {
protected:
    FakeDisplay fake;
    PlatWindow* window = nullptr;
    bool displayWasOpen = false;
    void SetUp() override
    {
        // Without the test's X server the window opens the video system on
        // whatever driver is left; it is closed again after the test, as the
        // game closes it at its end, so that a later window finds the server.
        displayWasOpen = platDisplayIsOpen();
        display = &fake;
        dispBackendSet(&fakeBackend);
        platWindowHeadlessAllow(true);
        window = platWindowCreate("test", 640, 480, PLAT_WINDOW_FULLSCREEN);
        ASSERT_NE(nullptr, window);
    }
    void TearDown() override
    {
        dispModeRestore();
        platWindowDestroy(window);
        platWindowHeadlessAllow(false);
        dispBackendSet(nullptr);
        display = nullptr;
        if (!displayWasOpen) {
            platDisplayClose();
        }
    }
};

// A display that refuses its listed 1024 x 768 x 32 the first two times it
// is asked (the listed mode, then the request given whole) and takes it from
// the third (the depth alone, then the size).
int askedForMode = 0;
bool takesOnTheThirdAsking(const PlatDisplayMode* mode)
{
    display->asked.push_back(text(mode));
    return mode != nullptr && ++askedForMode >= 3;
}

TEST_F(DisplayModes, AListedModeThatRefusesIsTakenInTwoSteps)
{
    fake.modes = {{800, 600, 32}, {1024, 768, 32}, {1024, 768, 16}};
    askedForMode = 0;
    static const DispBackend stubborn = {fakeGet, takesOnTheThirdAsking};
    dispBackendSet(&stubborn);
    EXPECT_EQ(1, dispModeChange(1024, 768, 32));
    EXPECT_EQ((std::vector<std::string>{"1024x768x32", "1024x768x32", "1024x768x32", "1024x768x32"}), fake.asked)
        << "the listed mode, the whole request, the depth alone, the size after";
    EXPECT_EQ(32, dispDepthGet());
}

TEST_F(DisplayModes, TheLastModeIsSetAgainAndAFailureLeavesTheDesktop)
{
    fake.modes = {{640, 480, 16}, {800, 600, 32}};
    fake.accepted = {"800x600x32", "desktop"};
    ASSERT_EQ(1, dispModeSet(window, 800, 600, 32));
    fake.asked.clear();
    EXPECT_EQ(1, dispModeChange(-1, -1, -1));
    EXPECT_EQ((std::vector<std::string>{"800x600x32"}), fake.asked);

    fake.asked.clear();
    EXPECT_EQ(0, dispModeChange(1280, 1024, 32)) << "neither listed nor taken";
    EXPECT_EQ(0, dispDepthGet());
    EXPECT_EQ("desktop", fake.asked.back()) << "the desktop's mode is back";
}

TEST_F(DisplayModes, AWindowChangesNothing)
{
    PlatWindow* windowed = platWindowCreate("windowed", 640, 480, PLAT_WINDOW_BORDERED);
    fake.modes = {{800, 600, 32}};
    fake.accepted = {"800x600x32"};
    EXPECT_EQ(1, dispModeSet(windowed, 800, 600, 32));
    EXPECT_EQ(0, dispDepthGet());
    EXPECT_TRUE(fake.asked.empty());
    EXPECT_EQ(1, dispModeRestore()) << "nothing was set";
    platWindowDestroy(windowed);
}

TEST_F(DisplayModes, ActivationGivesTheDesktopBackUnlessTheOptionsAreChanging)
{
    fake.modes = {{800, 600, 32}};
    fake.accepted = {"800x600x32", "desktop"};
    ASSERT_EQ(1, dispModeSet(window, 800, 600, 32));
    fake.asked.clear();
    dispModeActivate(0);
    dispModeActivate(1);
    EXPECT_EQ((std::vector<std::string>{"desktop", "800x600x32"}), fake.asked);
    fake.asked.clear();
    dispModeChanging = 1;
    dispModeActivate(0);
    dispModeChanging = 0;
    EXPECT_TRUE(fake.asked.empty());
}

} // namespace
