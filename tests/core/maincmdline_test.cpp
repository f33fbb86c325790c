/*
 * Checks how the text of an options file and the real command line are joined, parsed into globals
 * and, when refused, answered with a usage box. The fixture points the settings and state folders
 * at a temporary one and replaces the message box with a recorder. Most tests call the option
 * parser directly and then read the globals it sets; one goes through the whole parse, which also
 * stores the text. Parsed values stay in place between calls until a reset, and some tests rely on
 * that.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "ai/statmode.h"
#include "core/file.h"
#include "core/main.h"
#include "core/maincmdline.h"
#include "core/mainoptions.h"
#include "core/mainsystems.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "tests/support/temp_folder.h"

namespace {

std::string lastCaption;
std::string lastText;
int boxCount = 0;

// Stands in for the user: it keeps the last box, counts it and answers OK at once. A test that
// checks for one box sets the count to 0 first.
int boxCapture(const char* caption, const char* text, PlatBoxButtons)
{
    lastCaption = caption;
    lastText = text;
    boxCount++;
    return PLAT_BOX_OK;
}

class CommandLineTest : public ::testing::Test {
protected:
    TempFolder folder;
    void SetUp() override
    {
        // A whole parse stores its text in the settings, so these folders keep it away from the
        // user's own.
        setenv("XDG_CONFIG_HOME", (folder.path() + "/config").c_str(), 1);
        setenv("XDG_STATE_HOME", (folder.path() + "/state").c_str(), 1);
        platMessageBoxHandlerSet(boxCapture);
        lastCaption.clear();
        lastText.clear();
        boxCount = 0;
    }
    void TearDown() override
    {
        platMessageBoxHandlerSet(nullptr);
        fileDiscPathSet("");
        // Returns the option globals to their defaults, so that no option parsed in one test
        // reaches the next.
        mainProgramReset();
    }
};

// A null file stands for no options file and gets length 0, as strlen must not be called on it.
std::string assemble(const char* file, const char* real)
{
    char out[MAIN_COMMAND_LINE_CAPACITY];
    mainCommandLineAssemble(file, file ? std::strlen(file) : 0, real, out, sizeof out);
    return out;
}

TEST_F(CommandLineTest, FileTextStartsAtItsFirstOptionAndPrecedesTheRealLine)
{
    // Text before the first option is dropped, each control character becomes a space, so a CR LF
    // leaves two, and trailing blanks go. The mark /--/ separates the file's part from the real
    // line.
    EXPECT_EQ(assemble("my settings\r\n/window\r\n/800\r\n\r\n", "/noPause"), "/window  /800  /--/  /noPause");
    EXPECT_EQ(assemble("only a remark\n", "/noPause"), "/noPause");
    // With an empty real line neither the mark nor its blanks are added.
    EXPECT_EQ(assemble("\f-heap\v64 \t\n", ""), "-heap 64");
    EXPECT_EQ(assemble(nullptr, "/window"), "/window");
    EXPECT_EQ(assemble(nullptr, ""), "");

    // The first option may stand in the middle of a line. The 800 alone also sets the height, to
    // 600.
    ASSERT_EQ(mainCommandOptionsParse(assemble("remark /window\n/800\n", "/noPause").c_str()), 0);
    EXPECT_EQ(mainFullscreen, 0);
    EXPECT_EQ(mainRequestedWidth, 800);
    EXPECT_EQ(mainRequestedHeight, 600);
    EXPECT_EQ(mainResolutionRequested, 1);
    EXPECT_EQ(mainNoPause, 1);
    EXPECT_EQ(boxCount, 0);
}

TEST_F(CommandLineTest, AssembledTextIsCutToTheBuffer)
{
    std::string longFile = "/" + std::string(20000, 'a');
    std::string longLine(20000, 'b');
    char out[MAIN_COMMAND_LINE_CAPACITY];
    mainCommandLineAssemble(longFile.data(), longFile.size(), longLine.c_str(), out, sizeof out);
    EXPECT_EQ(std::strlen(out), MAIN_COMMAND_LINE_CAPACITY - 1);
    // The file's part is cut to its own maximum first, and two blanks precede the mark. That
    // leaves room for the real line, whose end is cut to fit the buffer with its terminator.
    EXPECT_EQ(std::string(out).find("/--/"), MAIN_COMMAND_FILE_MAX + 2);
}

TEST_F(CommandLineTest, OptionSpellingsAndSeparators)
{
    struct Case {
        const char* text;
        size_t heap;
    };
    // Case, doubled switch characters and the separator before the value make no difference. A
    // size of 64 or -5 is accepted without a box but leaves the default, and switch characters
    // without a name are passed over.
    const Case cases[] = {
        {"/heap 30000000", 30000000},  {"/heap=30000000", 30000000}, {"-HEAP,30000000", 30000000},
        {"--heap 30000000", 30000000}, {"//heap 30000000", 30000000}, {"/heap 64", MAIN_HEAP_SIZE_DEFAULT},
        {"/heap -5", MAIN_HEAP_SIZE_DEFAULT}, {"- // --", MAIN_HEAP_SIZE_DEFAULT},
    };
    for (const Case& c : cases) {
        // Without the reset a row expecting the default would see the size of the row before it.
        mainProgramReset();
        EXPECT_EQ(mainCommandOptionsParse(c.text), 0) << c.text;
        EXPECT_EQ(mainHeapSize, c.heap) << c.text;
    }
    EXPECT_EQ(mainCommandOptionsParse("-WINDOW"), 0);
    EXPECT_EQ(mainFullscreen, 0);
    EXPECT_EQ(boxCount, 0);
}

TEST_F(CommandLineTest, LastOfRepeatedOptionsWins)
{
    EXPECT_EQ(mainCommandOptionsParse("/window /fullscreen"), 0);
    EXPECT_EQ(mainFullscreen, 1);
    EXPECT_EQ(mainCommandOptionsParse("/fullscreen /window"), 0);
    EXPECT_EQ(mainFullscreen, 0);
    // The option sets the value rather than toggling it, so an odd number of repeats and a single
    // one end alike.
    EXPECT_EQ(mainCommandOptionsParse("/noFastFE /noFastFE /noFastFE"), 0);
    EXPECT_EQ(mainFastFrontEnd, 0);
}

TEST_F(CommandLineTest, RejectedInputShowsUsageWithTheOffendingText)
{
    struct Case {
        const char* text;
        const char* offending;
    };
    // The box quotes what was wrong: the option itself when its value is missing, as for /heap,
    // but the value when that is bad, as for lots. The device name of 17 letters is too long.
    const Case cases[] = {
        {"/window /bogus", "/bogus"},
        {"/TEXTURES", "/TEXTURES"},
        {"TEXTURES", "TEXTURES"},
        {"/heap", "/heap"},
        {"/heap lots", "lots"},
        {"/device abcdefghijklmnopq", "abcdefghijklmnopq"},
    };
    for (const Case& c : cases) {
        boxCount = 0;
        EXPECT_EQ(mainCommandOptionsParse(c.text), -1) << c.text;
        EXPECT_EQ(boxCount, 1) << c.text;
        EXPECT_EQ(lastCaption, "Command-line usage");
        // Position 0 means the usage text opens with this line.
        EXPECT_EQ(lastText.find(std::string("Invalid or unrecognised command line option: '") + c.offending + "'\r\n"),
                  0u)
            << lastText;
    }
}

TEST_F(CommandLineTest, UsageTextListsShownRowsAndHeadingsInOrder)
{
    char text[8192];
    mainUsageTextBuild("/x", text, sizeof text);
    std::string usage = text;
    EXPECT_NE(usage.find("\r\nSYSTEM OPTIONS\r\n    /heap <n> - Sets size of global memory heap to [n].\r\n"),
              std::string::npos);
    EXPECT_NE(usage.find("    /pilotView - enable pilot view."), std::string::npos);
    EXPECT_EQ(usage.find("/debug"), std::string::npos);
    // The parser accepts /noPause, yet the usage text does not list it.
    EXPECT_EQ(usage.find("/noPause"), std::string::npos);
    EXPECT_LT(usage.find("SOUND OPTIONS"), usage.find("DETAIL OPTIONS"));
    char small[16];
    mainUsageTextBuild("/x", small, sizeof small);
    // Text that does not fit is cut to 15 characters plus the terminator.
    EXPECT_EQ(std::strlen(small), sizeof small - 1);
}

TEST_F(CommandLineTest, DeviceAndPacketPlayback)
{
    EXPECT_EQ(mainCommandOptionsParse("/device d3d"), 0);
    EXPECT_STREQ(mainDeviceName, "d3d");
    EXPECT_EQ(mainDeviceGiven, 1);
    EXPECT_EQ(mainRenderSwapSkip, 2);

    EXPECT_EQ(mainCommandOptionsParse("/packetPlay game.rec /window"), 0);
    EXPECT_EQ(mainPacketPlayRequest, 1);
    EXPECT_STREQ(mainPacketPlayFileName, "game.rec");
    EXPECT_EQ(mainFullscreen, 0);

    // The file name is optional. Leaving it out also clears the name the previous parse set.
    EXPECT_EQ(mainCommandOptionsParse("/packetPlay"), 0);
    EXPECT_STREQ(mainPacketPlayFileName, "");

    // A name as long as the capacity leaves no room for the terminator, so it is refused rather
    // than cut.
    std::string tooLong = "/packetPlay " + std::string(MAIN_LOG_FILE_NAME_CAPACITY, 'n');
    EXPECT_EQ(mainCommandOptionsParse(tooLong.c_str()), -1);
}

TEST_F(CommandLineTest, DiscPathMustBeAFolder)
{
    std::string missing = folder.path() + "/nothing";
    // A bad path shows a box but does not fail the parse, unlike the refused options above.
    EXPECT_EQ(mainCommandOptionsParse(("/CDpath " + missing).c_str()), 0);
    EXPECT_EQ(lastCaption, "Invalid CD-ROM path");
    EXPECT_EQ(lastText, "'" + missing + "' Is not a valid CD-ROM; path ignored.");
    boxCount = 0;
    EXPECT_EQ(mainCommandOptionsParse(("/CDpath " + folder.path()).c_str()), 0);
    EXPECT_EQ(boxCount, 0);
    EXPECT_EQ(mainDiscPathGiven, 1);
}

TEST_F(CommandLineTest, WholeParseKeepsTheAssembledTextInTheSettings)
{
    EXPECT_EQ(mainCommandLineParse("/window /640"), 0);
    char stored[MAIN_COMMAND_LINE_CAPACITY] = "";
    ASSERT_TRUE(platSettingStringGet("CmdLine", stored, sizeof stored));
    // The test folder holds no options file, so the stored text is the line exactly as given.
    EXPECT_STREQ(stored, "/window /640");
    EXPECT_EQ(mainCommandLineParse("/nonsense"), -1);
}

TEST_F(CommandLineTest, OptionsFileSettingsAreOverridden)
{
    EXPECT_EQ(mainCommandOptionsParse("/noBG /noFilter /noSmooth /stipple"), 0);
    EXPECT_EQ(showBackgrounds, 0);
    EXPECT_EQ(texLinearFiltering, 0);
    EXPECT_EQ(enableSmoothing, 0);
    EXPECT_EQ(enableStipple, 1);
}

} // namespace

TEST_F(CommandLineTest, TheStatisticsOptionsSwitchOnTheirModes)
{
    ASSERT_EQ(mainCommandOptionsParse("/statsGather /statsFancy fights.script /statsPair 9 16"), 0);
    EXPECT_EQ(1, statStartUp.gatherRaces);
    EXPECT_EQ(1, statStartUp.fancyFights);
    EXPECT_STREQ("fights.script", statStartUp.fancyFileName);
    EXPECT_EQ(1, statStartUp.computePair);
    EXPECT_EQ(9, statStartUp.pairIndices[0]);
    EXPECT_EQ(16, statStartUp.pairIndices[1]);
    mainCommandLineReset();
    // Each flag was 1 before the reset, so one sum covers all three.
    EXPECT_EQ(0, statStartUp.gatherRaces + statStartUp.fancyFights + statStartUp.computePair);
    // The pair needs two numbers in range: 16 passes, while 83 and -1 are refused, as are a
    // missing number and a word. /statsFancy needs its file name, unlike /packetPlay.
    for (const char* refused : {"/statsPair 9", "/statsPair 9 83", "/statsPair -1 2", "/statsPair x 2", "/statsFancy"}) {
        boxCount = 0;
        EXPECT_EQ(mainCommandOptionsParse(refused), -1) << refused;
        EXPECT_EQ(boxCount, 1) << refused;
    }
}
