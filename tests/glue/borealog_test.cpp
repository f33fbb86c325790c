/*
 * Runs the service log in a temporary state folder and reads the file back: the log level decides
 * whether boreaLogOpen makes a file at all, and boreaLogPrint then adds timed lines below the
 * date.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "Win32/borealog.h"
#include "core/maincmdline.h"
#include "platform/paths.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace {

class ServiceLogTest : public ::testing::Test {
protected:
    void TearDown() override { mainNetLogLevel = 0; }
    std::string Path() const { return mState.path() + "/ostravine/borealog.txt"; }

    TempFolder mState;
    // Must stay below mState, since members are built in order and this one reads its path.
    ScopedEnv mStateHome{"XDG_STATE_HOME", mState.path()};
};

TEST_F(ServiceLogTest, OffWritesNoFile)
{
    mainNetLogLevel = 0;
    boreaLogOpen();
    EXPECT_EQ(0, boreaLogPrint("BoreaInterface::threadProcess Starting up."));
    EXPECT_FALSE(platFileInfo(Path().c_str()).exists);
}

TEST_F(ServiceLogTest, OpeningEmptiesTheFileAndWritesTheDate)
{
    mainNetLogLevel = 2;
    mState.write("ostravine/borealog.txt", "old lines\n");
    boreaLogOpen();
    std::string text = readWholeFile(Path());
    EXPECT_TRUE(std::regex_match(text, std::regex("Todays date is: [A-Z][a-z]{2} [A-Z][a-z]{2} \\d\\d \\d{4}\n")))
        << text;
}

TEST_F(ServiceLogTest, LinesAreTimedCutToTwoHundredAndKeptOnOneLine)
{
    mainNetLogLevel = 1;
    boreaLogOpen();
    const std::string longText(250, 'a');
    // 250 characters go in and 200 come out, the time in front not counted. In the next call the
    // newline, the carriage return and the \x01 each become one question mark.
    EXPECT_EQ(1, boreaLogPrint("%s", longText.c_str()));
    // Text from a peer cannot start a line of its own.
    EXPECT_EQ(1, boreaLogPrint("name %s end", "evil\n12:00:00 forged\r\x01"));
    std::string text = readWholeFile(Path());
    std::string lines = text.substr(text.find('\n') + 1);
    EXPECT_TRUE(std::regex_match(lines, std::regex("\\d\\d:\\d\\d:\\d\\d a{200}\n"
                                                   "\\d\\d:\\d\\d:\\d\\d name evil\\?12:00:00 forged\\?\\? end\n")))
        << lines;
}

} // namespace
