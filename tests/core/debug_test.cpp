/*
 * Drives the warning, non-fatal and fatal reports and compares the exact text they leave. Reports
 * that return are read from captured standard error or through debugLastError, while fatal ones
 * run in a child process under EXPECT_EXIT. The box handler and the settings outlive a test, so a
 * test that changes them puts them back.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/debug.h"
#include "platform/msgbox.h"
#include "tests/support/fatal_exit.h"

namespace {

const auto FATAL = testFatalExit();

// The developer output of the shell goes to standard error.
template <typename F>
std::string developerOutput(F report)
{
    ::testing::internal::CaptureStderr();
    report();
    return ::testing::internal::GetCapturedStderr();
}

TEST(Debug, WarningsCarryFileAndLine)
{
    EXPECT_EQ("\nship.cpp (12): Warning- low fuel",
              developerOutput([] { debugWarningPrint("ship.cpp", 12, "low fuel"); }));
    EXPECT_EQ("\nship.cpp (12): Warning- fuel 5 of 9",
              developerOutput([] { debugWarningPrintf("ship.cpp", 12, "fuel %d of %d", 5, 9); }));
    EXPECT_EQ("\n(null) (0): Warning- x", developerOutput([] { debugWarningPrint(nullptr, 0, "x"); }));
    EXPECT_EQ("plain 7", developerOutput([] { debugPrintf("plain %d", 7); }));
}

TEST(Debug, FileNamesAndDataTextsAreNeverFormats)
{
    // The argument is expanded once: "level %s" becomes "level %x%n", and that result is not read
    // as a format again.
    EXPECT_EQ("\n%s%n%d.cpp (3): Warning- level %x%n",
              developerOutput([] { debugWarningPrintf("%s%n%d.cpp", 3, "level %s", "%x%n"); }));
    debugNonFatalPrintf("%n%s", 4, "%s", "%n");
    EXPECT_STREQ("\n%n%s (4): Non-fatal error - %n", debugLastError());
}

TEST(Debug, NonFatalErrorsFillTheLastErrorAndGoOn)
{
    std::string out = developerOutput([] { EXPECT_EQ(0, debugNonFatalPrint("ai.cpp", 40, "no target")); });
    EXPECT_STREQ("\nai.cpp (40): Non-fatal error - no target", debugLastError());
    EXPECT_EQ("\n[Non-Fatal Error (cancel to debug)]\n" + std::string(debugLastError()) + "\n", out)
        << "only the box shows it";
    EXPECT_EQ(0, debugNonFatalPrintf("ai.cpp", 41, "team %d", 3));
    EXPECT_STREQ("\nai.cpp (41): Non-fatal error - team 3", debugLastError());
}

int boxAnswer = PLAT_BOX_OK;
int boxesShown = 0;

int answerBox(const char* caption, const char*, PlatBoxButtons buttons)
{
    EXPECT_STREQ("Non-Fatal Error (cancel to debug)", caption);
    EXPECT_EQ(PlatBoxButtons::OkCancel, buttons);
    ++boxesShown;
    return boxAnswer;
}

TEST(Debug, NonFatalCancelAndOkBothGoOn)
{
    platMessageBoxHandlerSet(answerBox);
    for (bool breakOn : {false, true}) {
        debugBreakSet(breakOn); // no debugger is attached: nothing to stop in
        for (int answer : {PLAT_BOX_OK, PLAT_BOX_CANCEL}) {
            boxAnswer = answer;
            boxesShown = 0;
            developerOutput([] { EXPECT_EQ(0, debugNonFatalPrint("a.cpp", 1, "odd")); });
            EXPECT_EQ(1, boxesShown);
        }
    }
    // Settings expects breaking to be off when it starts, and a handler left in place would answer
    // the boxes of later tests.
    debugBreakSet(false);
    platMessageBoxHandlerSet(nullptr);
}

TEST(Debug, MessagesAreCutAt2047Characters)
{
    std::string exact(2047, 'a');
    std::string longer(2048, 'b');
    EXPECT_EQ(exact, developerOutput([&] { debugPrintf("%s", exact.c_str()); }));
    EXPECT_EQ(longer.substr(0, 2047), developerOutput([&] { debugPrintf("%s", longer.c_str()); }));

    // The limit covers the prefix too: its 26 characters leave 2021 for the message. Adding "dd"
    // makes 2049, and both extra letters are cut, so the last error stays the same.
    const std::string prefix = "\nf (1): Non-fatal error - ";
    std::string fits(2047 - prefix.size(), 'c');
    developerOutput([&] { debugNonFatalPrint("f", 1, fits.c_str()); });
    EXPECT_EQ(prefix + fits, debugLastError());
    developerOutput([&] { debugNonFatalPrint("f", 1, (fits + "dd").c_str()); });
    EXPECT_EQ(prefix + fits, debugLastError());
}

TEST(Debug, FatalErrorsEndTheProgramWithTheirCode)
{
    // The expected text is a regular expression, hence the escaped dots and brackets. The two
    // calls differ in case: "Fatal error" here, "Fatal Error" from debugFatalExitf.
    EXPECT_EXIT(debugFatalExit("univ.cpp", 88, "lost ship"), FATAL, "\nuniv\\.cpp \\(88\\): Fatal error - lost ship");
    EXPECT_EXIT(debugFatalExitf(nullptr, 0, "fileOpen: cannot open file %s", "a.txt"), FATAL,
                "\n\\(null\\) \\(0\\): Fatal Error - fileOpen: cannot open file a\\.txt");
}

TEST(Debug, Settings)
{
    EXPECT_FALSE(debugToFileEnabled());
    EXPECT_FALSE(debugBreakEnabled());
    debugToFileSet(true);
    debugBreakSet(true);
    EXPECT_TRUE(debugToFileEnabled());
    EXPECT_TRUE(debugBreakEnabled());
    debugToFileSet(false);
    debugBreakSet(false);
}

// Bytes that are not text are shown escaped; text, line feeds, tabs and
// UTF-8 characters are kept.
TEST(Debug, BytesThatAreNotTextAreEscaped)
{
    // A carriage return is escaped although line feed and tab are kept. In the last row \xC3 lacks
    // its continuation byte, C0 AF is an overlong form and ED A0 80 a surrogate, so these bytes
    // are escaped one by one.
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"plain text\twith a tab\n", "plain text\twith a tab\n"},
        {"\x1b[2Jcleared", "\\x1B[2Jcleared"},
        {"bell\a del\x7f cr\r", "bell\\x07 del\\x7F cr\\x0D"},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
        {"stray \xff \xc3( \xc0\xaf \xed\xa0\x80", "stray \\xFF \\xC3( \\xC0\\xAF \\xED\\xA0\\x80"},
    };
    for (const auto& c : cases) {
        char shown[64];
        debugTextEscape(c.text, shown, sizeof shown);
        EXPECT_STREQ(c.shown, shown) << c.text;
    }
    // "ab" plus a four-character escape plus the terminator needs 7 bytes, one too many. Output
    // stops there: "cd" would still fit but is not written.
    char small[6];
    // The literal is split because "\x01cd" would be read as one long hex escape.
    debugTextEscape("ab\x01" "cd", small, sizeof small);
    EXPECT_STREQ("ab", small) << "an escape that does not fit is left out whole";
    EXPECT_EQ("\nread.cpp (1): Warning- name \\x1B]0;owned\\x07",
              developerOutput([] { debugWarningPrintf("read.cpp", 1, "name %s", "\x1b]0;owned\a"); }));
    debugNonFatalPrintf("read.cpp", 2, "%s", "\x1b[31m");
    EXPECT_STREQ("\nread.cpp (2): Non-fatal error - \\x1B[31m", debugLastError());
}

} // namespace
