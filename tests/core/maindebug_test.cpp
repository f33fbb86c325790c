// The debug window: the layout lines of the options file, the panes'
// writing (line ends, carriage returns, the last column, a full history),
// the layout's round trip, and the window showing messages on a private X
// server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/main.h"
#include "core/maincmdline.h"
#include "core/maindebug.h"
#include "core/mainoptions.h"
#include "platform/textwindow.h"
#include "platform/pump.h"
#include "platform/window.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xvfb.h"

namespace {

class DebugWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No display: the window keeps its pixels only (SDL falls back to
        // no other video driver).
        setenv("SDL_VIDEODRIVER", "x11", 1);
        unsetenv("DISPLAY");
        setenv("XDG_STATE_HOME", (folder.path() + "/state").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder.path() + "/config").c_str(), 1);
        cfg = folder.path() + "/state/ostravine/Ostravine.cfg";
    }
    void TearDown() override { mainDebugWindowClose(); }
    void open(const std::string& layout)
    {
        folder.write("state/ostravine/Ostravine.cfg", layout);
        mainDebugWindowCreate();
        ASSERT_TRUE(mainDebugLayout.open);
    }
    // A buffer line of pane 0 without its trailing blanks.
    static std::string line(int index)
    {
        const DebugPane& pane = mainDebugPanes[0];
        std::string text(pane.buffer + size_t(index) * size_t(pane.width), size_t(pane.width));
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    TempFolder folder;
    std::string cfg;
};

// Pane 0 of 10 columns, 3 visible lines and 5 lines of history.
constexpr char SMALL_PANE[] = "Size    20, 6\nPane0    0, 0, 10, 3, 5\n";

TEST_F(DebugWindow, PaneWriting)
{
    struct Case {
        const char* text;
        std::vector<std::string> lines;
        int32_t column, cursorLine, topLine;
    };
    const Case cases[] = {
        {"abcdefghi", {"abcdefghi", ""}, 9, 0, 0},                     // width - 1 fills the line
        {"abcdefghijk", {"abcdefghi", "jk"}, 2, 1, 0},                 // the tenth character starts the next line
        {"abc\rX", {"Xbc"}, 1, 0, 0},                                  // back to column 0 of the same line
        {"a\n\nb", {"a", "", "b"}, 1, 2, 0},                           // one empty line
        {"\n1\n2\n3\n4\n5\n6\n7\n8", {"4", "5", "6", "7", "8"}, 1, 4, 2}, // the oldest lines are gone
    };
    for (const Case& c : cases) {
        open(SMALL_PANE);
        mainDebugPaneWrite(0, c.text);
        const DebugPane& pane = mainDebugPanes[0];
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(c.lines[i], line(int(i))) << c.text << ", line " << i;
        }
        EXPECT_EQ(c.column, pane.cursorColumn) << c.text;
        EXPECT_EQ(c.cursorLine, pane.cursorLine) << c.text;
        EXPECT_EQ(c.topLine, pane.topLine) << c.text;
        mainDebugWindowClose();
    }
    // The line of width - 1 moves the cursor on before the next text.
    open(SMALL_PANE);
    mainDebugPaneWrite(0, "abcdefghi");
    mainDebugPaneWrite(0, "x");
    EXPECT_EQ("x", line(1));
    // Other panes are not in use: their text is dropped.
    mainDebugPaneWrite(1, "dropped");
    EXPECT_EQ(nullptr, mainDebugPanes[1].buffer);
}

TEST_F(DebugWindow, PaneLinesThatAreNotSensibleCountAsAbsent)
{
    struct Case {
        const char* value;
        bool pane;
    };
    for (const Case& c : {Case{"0, 0, 10, 3, 5", true}, Case{"2, 1, 10, 3, 3", true}, Case{"0, 0, 0, 3, 5", false},
                          Case{"0, 0, 10, 0, 5", false}, Case{"0, 0, -4, 3, 5", false}, Case{"0, 0, 10, 3, 2", false},
                          Case{"0, 0, 10, 3", false}, Case{"0, 0, 100000, 3, 100000", false}}) {
        DebugPane pane{};
        EXPECT_EQ(c.pane, mainDebugPaneParse(c.value, &pane)) << c.value;
    }
    // An absent pane 0 takes the window's size and 100 lines of history.
    open("Size    20, 6\nPane0    0, 0, 0, 3, 5\nPane2    0, 3, 20, 3, 2\n");
    EXPECT_EQ(20, mainDebugPanes[0].width);
    EXPECT_EQ(6, mainDebugPanes[0].height);
    EXPECT_EQ(100, mainDebugPanes[0].bufferLines);
    EXPECT_EQ(0u, mainDebugPanes[2].flags);
}

TEST_F(DebugWindow, KeysMatchOnlyWithTheirSeparators)
{
    folder.write("state/ostravine/Ostravine.cfg", "Sizes    1, 2\nSize=\nSize = \t7, 8\nSize    9, 9\n"
                                                   "Font    " + std::string(119, 'A') + "\n"
                                                   "Font    " + std::string(120, 'b') + "\n");
    char value[64];
    EXPECT_EQ(1, mainConfigStringRead(cfg.c_str(), "Size", "60, 30", value, sizeof value));
    EXPECT_STREQ("7, 8", value);
    EXPECT_EQ(0, mainConfigStringRead(cfg.c_str(), "Location", "648, 0", value, sizeof value));
    EXPECT_STREQ("648, 0", value);
    EXPECT_EQ(1, mainConfigStringRead(cfg.c_str(), "Size", "", value, 3));
    EXPECT_STREQ("7,", value) << "cut to the capacity";
    uint8_t font[MAIN_DEBUG_FONT_BYTES] = {};
    EXPECT_EQ(0, mainConfigHexRead(cfg.c_str(), "Font", font, sizeof font)) << "119 digits: the first line decides";
    folder.write("state/ostravine/Ostravine.cfg", "Font    " + std::string(118, '0') + "fF\n");
    EXPECT_EQ(1, mainConfigHexRead(cfg.c_str(), "Font", font, sizeof font));
    EXPECT_EQ(0xFF, font[59]);
    folder.write("state/ostravine/Ostravine.cfg", "Font    " + std::string(118, '0') + "fF");
    EXPECT_EQ(0, mainConfigHexRead(cfg.c_str(), "Font", font, sizeof font)) << "no line end after the digits";
    folder.write("state/ostravine/Ostravine.cfg", "Font    " + std::string(116, '0') + "0G00\n");
    EXPECT_EQ(0, mainConfigHexRead(cfg.c_str(), "Font", font, sizeof font));
}

TEST_F(DebugWindow, TheLayoutComesBackFromTheOptionsFile)
{
    std::string font;
    for (int i = 0; i < 60; ++i) {
        font += "0123456789ABCDEF"[i % 16];
        font += "FEDCBA9876543210"[i % 16];
    }
    open("Location    30, 40\nSize    50, 20\nFont    " + font +
         "\nPane0    0, 0, 50, 10, 40\nPane3    0, 10, 25, 10, 10\n");
    const MainDebugLayout first = mainDebugLayout;
    ASSERT_TRUE(first.fontRead);
    // The options rows are written first, the layout after them.
    mainOptionsSave();
    mainDebugWindowLayoutSave();
    mainDebugWindowClose();
    const std::string text = readWholeFile(cfg);
    EXPECT_NE(std::string::npos, text.find("\nSize    50, 20\nFont    " + font + "\n")) << text;
    EXPECT_NE(std::string::npos, text.find("\nPane3    0, 10, 25, 10, 10\n\n")) << text;
    EXPECT_LT(text.find("MusicVolume"), text.find("Location"));
    mainDebugLayout = {};
    mainDebugWindowCreate();
    ASSERT_TRUE(mainDebugLayout.open);
    EXPECT_EQ(first.columns, mainDebugLayout.columns);
    EXPECT_EQ(first.lines, mainDebugLayout.lines);
    EXPECT_EQ(0, std::memcmp(first.font, mainDebugLayout.font, sizeof first.font));
    EXPECT_EQ(40, mainDebugPanes[0].bufferLines);
    EXPECT_EQ(0u, mainDebugPanes[1].flags);
    EXPECT_EQ(25, mainDebugPanes[3].width);
    EXPECT_EQ(10, mainDebugPanes[3].y);
}

TEST_F(DebugWindow, WithoutAFontNoFontLineIsWritten)
{
    open("Size    20, 6\n");
    EXPECT_FALSE(mainDebugLayout.fontRead);
    mainDebugWindowLayoutSave();
    EXPECT_EQ(std::string::npos, readWholeFile(cfg).find("Font"));
    EXPECT_NE(std::string::npos, readWholeFile(cfg).find("Pane0    0, 0, 20, 6, 100\n"));
}

// The window on the test program's X server: a message shows as ink in the
// cells of its line; the rest of the window stays white.
TEST(DebugWindowShown, MessagesShowInTheWindow)
{
    // The server's start points DISPLAY at it; the environment is put back
    // as it was before, with the tests after this one in mind.
    const ScopedEnv display("DISPLAY", "");
    const ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    std::string why;
    ASSERT_TRUE(xvfbDisplayUp(&why)) << why;
    setenv("DISPLAY", xvfbDisplayName().c_str(), 1);
    TempFolder folder;
    const ScopedEnv state("XDG_STATE_HOME", folder.path() + "/state");
    const ScopedEnv config("XDG_CONFIG_HOME", folder.path() + "/config");
    // On that server, whatever display an earlier test of the program
    // opened or failed to open (the debug window tests run without one).
    platDisplayClose();
    ASSERT_TRUE(platDisplayOpen());
    folder.write("state/ostravine/Ostravine.cfg", "Location    100, 120\nSize    40, 10\n");
    mainDebugWindowCreate();
    ASSERT_TRUE(mainDebugLayout.open);
    mainDebugPaneWrite(0, "\nHELLO FROM THE GAME");
    // The second line (row 1) of the window holds the text.
    auto inkIn = [](const XvfbImage& image, int x0, int y0, int x1, int y1) {
        int ink = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                ink += (image.pixel(x, y) & 0xFFFFFF) == 0;
            }
        }
        return ink;
    };
    XvfbImage image;
    bool shown = false;
    for (int tries = 0; tries < 100 && !shown; ++tries) {
        platWindowEventsPump();
        ASSERT_TRUE(xvfbScreenRead(xvfbDisplayScreenFile(), &image));
        shown = inkIn(image, 100, 120 + PLAT_TEXT_CELL_HEIGHT, 100 + 19 * PLAT_TEXT_CELL_WIDTH,
                      120 + 2 * PLAT_TEXT_CELL_HEIGHT) > 40;
        if (!shown) {
            usleep(50000);
        }
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(0, inkIn(image, 100, 120 + 3 * PLAT_TEXT_CELL_HEIGHT, 100 + 40 * PLAT_TEXT_CELL_WIDTH,
                       120 + 10 * PLAT_TEXT_CELL_HEIGHT))
        << "the lines below are blank";
    EXPECT_EQ(0xFFFFFFu, image.pixel(100 + 30 * PLAT_TEXT_CELL_WIDTH, 120 + 5 * PLAT_TEXT_CELL_HEIGHT) & 0xFFFFFF);
    // The display stays open to the end of the program, as the game's
    // does: closing it unloads the system libraries whose caches it keeps.
    mainDebugWindowClose();
}

} // namespace
