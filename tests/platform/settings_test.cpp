/*
 * Checks the settings store at two levels: the parser and formatter on bytes in memory, and the
 * get and set calls on a file below XDG_CONFIG_HOME. The store tests point that variable at a
 * temporary folder before their first get or set, so the user's own settings stay out of reach.
 * They then compare what the calls return with the file itself, read back or rewritten by hand.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/settings.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(Settings, ParseKeepsWellFormedLinesAndTheLastOfEachName)
{
    const std::string bytes = "dword screenWidth 1024\r\n"
                              "string glToSelect libGL.so.1\n"
                              "dword bad 12x\n"
                              "dword toolarge 99999999999\n"
                              "dword negative -1\n"
                              "word screenWidth 5\n"
                              "string\n"
                              "dword screenWidth 800\n"
                              "string empty \n"
                              "string noline";
    std::vector<PlatSetting> settings = platSettingsParse(bytes.data(), bytes.size());
    // Four entries survive: screenWidth, glToSelect, negative, and one with empty text. A number
    // with trailing letters, one too big for 32 bits, an unknown type word and a line without a
    // name are dropped.
    ASSERT_EQ(settings.size(), 4u);
    EXPECT_EQ(settings[0].name, "screenWidth");
    // 800 replaces 1024 but stays in the first place.
    EXPECT_EQ(settings[0].dword, 800u);
    EXPECT_TRUE(settings[1].isString);
    EXPECT_EQ(settings[1].text, "libGL.so.1");
    // -1 is accepted and wraps to the largest 32-bit value.
    EXPECT_EQ(settings[2].dword, 0xFFFFFFFFu);
    EXPECT_EQ(settings[3].text, "");
    const std::string again = platSettingsFormat(settings);
    EXPECT_EQ(platSettingsParse(again.data(), again.size()).size(), 4u);
}

TEST(Settings, StoreRoundTripsAndLeavesMissingValuesAlone)
{
    TempFolder folder;
    setenv("XDG_CONFIG_HOME", (folder.path() + "/cfg").c_str(), 1);
    uint32_t value = 7;
    char text[8] = "keep";
    EXPECT_FALSE(platSettingDwordGet("screenWidth", &value));
    EXPECT_FALSE(platSettingStringGet("glToSelect", text, sizeof text));
    EXPECT_EQ(value, 7u);
    EXPECT_STREQ(text, "keep");

    ASSERT_TRUE(platSettingDwordSet("screenWidth", 1024));
    ASSERT_TRUE(platSettingStringSet("glToSelect", "a long\nname"));
    ASSERT_TRUE(platSettingDwordSet("screenWidth", 1280));
    // Spaces separate the fields of a line, so a name containing one, or no name at all, could not
    // be read back.
    EXPECT_FALSE(platSettingDwordSet("two words", 1));
    EXPECT_FALSE(platSettingDwordSet("", 1));

    EXPECT_TRUE(platSettingDwordGet("screenWidth", &value));
    EXPECT_EQ(value, 1280u);
    EXPECT_FALSE(platSettingStringGet("screenWidth", text, sizeof text));
    EXPECT_TRUE(platSettingStringGet("glToSelect", text, sizeof text));
    // The line break was stored as a space, and the 8-byte buffer holds seven characters and the
    // terminator, so "a long name" is cut after its second space.
    EXPECT_STREQ(text, "a long ");
    EXPECT_EQ(readWholeFile(folder.path() + "/cfg/ostravine/settings"),
              "dword screenWidth 1280\nstring glToSelect a long name\n");
}

// The store keeps the file's values between calls: a file changed by hand is
// read again, a failed write keeps what the file holds, and a large file of
// repeated names keeps each name once, in its first place, with its last value.
TEST(Settings, StoreFollowsTheFileAndKeepsItsValuesOnAFailedWrite)
{
    TempFolder folder;
    ScopedEnv config("XDG_CONFIG_HOME", folder.path() + "/cfg");
    ASSERT_TRUE(platSettingDwordSet("screenWidth", 1024));
    const std::string path = folder.path() + "/cfg/ostravine/settings";
    folder.write("cfg/ostravine/settings", "dword screenWidth 640\ndword screenHeight 480\n");
    uint32_t value = 0;
    EXPECT_TRUE(platSettingDwordGet("screenWidth", &value));
    EXPECT_EQ(640u, value);

    // A folder in the temporary file's place makes the write fail.
    const std::string temporary = path + "." + std::to_string(getpid()) + ".new";
    ASSERT_EQ(0, mkdir(temporary.c_str(), 0700));
    EXPECT_FALSE(platSettingDwordSet("screenWidth", 2048));
    EXPECT_TRUE(platSettingDwordGet("screenWidth", &value));
    // Still 640 from the file, not the 2048 that never reached it.
    EXPECT_EQ(640u, value);
    // The later set of value0 needs this name free again.
    ASSERT_EQ(0, rmdir(temporary.c_str()));

    std::string many;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 10000; ++i) {
            many += "dword value" + std::to_string(i) + " " + std::to_string(round * 100000 + i) + "\n";
        }
    }
    folder.write("cfg/ostravine/settings", many);
    EXPECT_TRUE(platSettingDwordGet("value9999", &value));
    // From the last round: 2 * 100000 + 9999.
    EXPECT_EQ(209999u, value);
    ASSERT_TRUE(platSettingDwordSet("value0", 7));
    const std::vector<PlatSetting> kept = platSettingsParse(readWholeFile(path).data(), readWholeFile(path).size());
    ASSERT_EQ(10000u, kept.size());
    EXPECT_EQ("value0", kept[0].name);
    EXPECT_EQ(7u, kept[0].dword);
    EXPECT_EQ("value9999", kept[9999].name);
}

} // namespace
