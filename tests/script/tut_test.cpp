// The tutorial's command bits: each name stands for its bit, every bit is set
// outside the tutorial, "GameRunning" keeps the frozen flag in step, bits out
// of range and unknown names change and gate nothing; and the ship type of
// the last right-click menu as the scripts ask for it.
#include <gtest/gtest.h>

#include "script/tut.h"
#include "universe/univ.h"

namespace {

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
    const Row rows[] = {{"QIVFrame", 0},      {"GameRunning", 1},  {"Scuttle", 14},     {"ContextMenus", 26},
                        {"ContextFormCustom", 33}, {"Agressive", 36}, {"LaunchClose", 50}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        tutCommandsEnableAll();
        tutCommandSet(row.bit, 0);
        EXPECT_EQ(0, tutCommandEnabled(row.name));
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
    tutCommandsDisableAll();
    EXPECT_EQ(1, tutGameFrozen);
    tutCommandSet(TUT_COMMAND_GAMERUNNING, 1);
    EXPECT_EQ(0, tutGameFrozen);
    tutCommandSet(TUT_COMMAND_QIVFRAME, 1);
    EXPECT_EQ(0, tutGameFrozen) << "only bit 1 freezes";

    const uint64_t before = tutCommandBits;
    tutCommandSet(64, 1);
    tutCommandSet(-1, 1);
    EXPECT_EQ(before, tutCommandBits);
    EXPECT_EQ(1, tutCommandEnabled("NoSuchCommand")) << "a name that is no command gates nothing";
    EXPECT_EQ(0, tutCommandEnabled("Dock"));
}

TEST_F(TutorialCommands, TheLastRightClickMenusShipTypeIsAskedByName)
{
    EXPECT_EQ(-1, tutContextMenuShipType);
    EXPECT_EQ(0, tutContextMenuTypeIs("LightInterceptor"));
    tutContextMenuShipType = LightInterceptor;
    EXPECT_EQ(1, tutContextMenuTypeIs("LightInterceptor"));
    EXPECT_EQ(0, tutContextMenuTypeIs("ResourceCollector"));
    EXPECT_EQ(0, tutContextMenuTypeIs("NoSuchShip"));
    tutContextMenuReset();
    EXPECT_EQ(0, tutContextMenuTypeIs("LightInterceptor"));
}

} // namespace
