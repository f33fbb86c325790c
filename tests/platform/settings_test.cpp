#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/settings.h"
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
    ASSERT_EQ(settings.size(), 4u);
    EXPECT_EQ(settings[0].name, "screenWidth");
    EXPECT_EQ(settings[0].dword, 800u);
    EXPECT_TRUE(settings[1].isString);
    EXPECT_EQ(settings[1].text, "libGL.so.1");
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
    EXPECT_FALSE(platSettingDwordSet("two words", 1));
    EXPECT_FALSE(platSettingDwordSet("", 1));

    EXPECT_TRUE(platSettingDwordGet("screenWidth", &value));
    EXPECT_EQ(value, 1280u);
    EXPECT_FALSE(platSettingStringGet("screenWidth", text, sizeof text));
    EXPECT_TRUE(platSettingStringGet("glToSelect", text, sizeof text));
    EXPECT_STREQ(text, "a long ");
    EXPECT_EQ(readWholeFile(folder.path() + "/cfg/ostravine/settings"),
              "dword screenWidth 1280\nstring glToSelect a long name\n");
}

} // namespace
