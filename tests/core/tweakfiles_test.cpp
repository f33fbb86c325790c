/*
 * Runs the script loaders over a temporary copy of the sample data and checks the globals, records
 * and load order they leave behind. A test overwrites or deletes a script in the copy, calls
 * tweakAllFilesLoad or tweakGameTypesLoad, then reads the variables those calls wrote. The
 * variables belong to the whole program, so the fixture brackets each test: the base path is set
 * to the copy before the body, and the game types are freed after it. Tests that delete a script
 * expect the process to exit and name the file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/file.h"
#include "core/tweakfiles.h"
#include "net/netglue.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/start_up_scripts.h"
#include "tests/support/temp_folder.h"
#include "ui/hr.h"
#include "universe/bob.h"

namespace {

// A data folder holding the sample scripts as loose files, any of which a
// test may replace; what the scripts bind is put back after each test.
class TweakFiles : public ::testing::Test {
protected:
    // A failed assertion here makes the framework skip the test body, so no loader runs against a
    // wrong base path; TearDown still runs.
    void SetUp() override
    {
        // The contents of the archive folder land directly under data.path(), which is why tests
        // address a script by its bare name.
        std::filesystem::copy(std::string(OV_SOURCE_DIR) + "/data/archive", data.path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(fileBasePathSet(data.path().c_str()));
    }
    void TearDown() override
    {
        // This also runs after tests that never loaded game types, so the free has to accept an
        // empty state.
        tweakGameTypesFree();
        fileBasePathSet("");
    }
    TempFolder data;
    // Declared after the folder, so it is destroyed before the folder is; both go after TearDown.
    StartUpScripts kept{StartUpScripts::Read::byTheTest};
};

} // namespace

// Keys of each kind of parser land in their variables; unknown keys are
// ignored and keys the script leaves out keep their compiled defaults.
TEST_F(TweakFiles, GlobalTableSetsScriptKeysAndKeepsDefaults)
{
    // The rows cover the different value forms: text, colour triple, float, integer, yes/no word,
    // structure member, flag name, indexed element and counted list.
    data.write("Tweak.script",
               "cmShipListFontName   Big_Font.kff\n"
               "TW_MOVE_PIZZA_COLOR  255,128,0\n"
               "BLAST_CONSTANT       123.5\n"
               "RENDER_LIMIT_FIGHTER 100\n"
               "MIN_SHIPS_TO_FIGHT   7\n"
               "MAX_HARVEST_DISTANCE 42\n"
               "shipsRetaliate       no\n"
               "singleMachineNumPlayers 6\n"
               "tpGameCreated.aiplayerBigotry 77\n"
               "tpGameCreated.flag   BIT0\n"
               "tweakRandomNess[Neutral] 0.25\n"
               "capitalSideModifiers[TRANS_BACK] 3\n"
               "univBobOverlapFactor 4\n"
               "univBobBiggestRadius 9000\n"
               "selFontName2         Sel.kff\n"
               "horseTotalNumBars    3 0.5,0.25 0.25\n"
               "NO_SUCH_KEY          1\n");
    // The construction manager's start-up gives this one the front end's
    // colour, so an earlier test of the program may have changed it.
    const uint32_t standardText = cmStandardTextColor;
    tweakAllFilesLoad();
    EXPECT_STREQ("Big_Font.kff", cmShipListFontName);
    EXPECT_STREQ("OV_EuroseCond_11.kff", svShipStatFontName);
    EXPECT_STREQ("Small_Fonts_8.kff", mgChatWindowFontName);
    // The triple 255,128,0 is packed with red in the lowest byte: FF, then 80, then 00, under a
    // top byte of FF.
    EXPECT_EQ(0xFF0080FFu, TW_MOVE_PIZZA_COLOR);
    EXPECT_EQ(standardText, cmStandardTextColor);
    EXPECT_EQ(0xFF00FFFFu, alliescolor);
    EXPECT_FLOAT_EQ(123.5f, BLAST_CONSTANT);
    EXPECT_FLOAT_EQ(1.5f, BLAST_RADIUS_MULTIPLE_DEFAULT);
    // The script's 100 is stored squared, as 10000, whereas MAX_HARVEST_DISTANCE below keeps its
    // 42 as written.
    EXPECT_FLOAT_EQ(10000.0f, RENDER_LIMIT_FIGHTER);
    EXPECT_FLOAT_EQ(1.0e8f, RENDER_VIEWABLE_DISTANCE_SQR);
    EXPECT_EQ(7, MIN_SHIPS_TO_FIGHT);
    EXPECT_EQ(42u, MAX_HARVEST_DISTANCE);
    EXPECT_EQ(196000000u, MAX_MOVE_DISTANCE);
    EXPECT_EQ(0, shipsRetaliate);
    EXPECT_EQ(6, singleMachineNumPlayers);
    EXPECT_EQ(77, gameDescription.aiplayerBigotry);
    EXPECT_EQ(50, gameDescription.aiplayerDifficultyLevel);
    // A flag row adds its bit to the value already there; storing BIT0 alone would have left 1.
    EXPECT_EQ(0x562B, gameDescription.flag);
    // The word in brackets selects the element: Neutral is index 1 here, and TRANS_BACK is index 5
    // below.
    EXPECT_FLOAT_EQ(0.25f, tweakRandomNess[1]);
    EXPECT_FLOAT_EQ(0.0f, tweakRandomNess[0]);
    EXPECT_FLOAT_EQ(3.0f, capitalSideModifiers[5]);
    EXPECT_FLOAT_EQ(4.0f, univBobProperties.overlapFactor);
    // One key fills two fields: the factor 4 and its square root 2. The radius key likewise fills
    // both radius fields.
    EXPECT_FLOAT_EQ(2.0f, univBobProperties.overlapRoot);
    EXPECT_FLOAT_EQ(9000.0f, univBobProperties.biggestRadius);
    EXPECT_FLOAT_EQ(9000.0f, univBobProperties.biggestRadiusScript);
    ASSERT_NE(nullptr, selFontName2);
    EXPECT_STREQ("Sel.kff", selFontName2);
    EXPECT_EQ(nullptr, selFontName0);
    // The first number is the count; the values after it may be split by commas or blanks, so
    // bars[2] is the 0.25 after the blank.
    EXPECT_EQ(3, horseTotalNumBars.count);
    EXPECT_FLOAT_EQ(0.25f, horseTotalNumBars.bars[2]);
    EXPECT_EQ(400, resourceStartSmall);
    EXPECT_EQ(101, CHECK_BOUNTIES_FRAME);
}

// Only the types named by "hyperspace" rows count as set after a load.
TEST_F(TweakFiles, HyperspaceRowMarksOnlyItsType)
{
    // Every mark starts at 1, so a load that only set marks without clearing the others would
    // fail.
    for (TweakShipTypeQuad& cost : tweakHyperspaceCosts) {
        cost.set = 1;
    }
    data.write("Tweak.script", "hyperspace HeavyCruiser 1 2 3 4\n");
    tweakAllFilesLoad();
    for (int type = 0; type < TWEAK_SHIP_TYPES; ++type) {
        EXPECT_EQ(type == 10 ? 1 : 0, tweakHyperspaceCosts[type].set) << type;
    }
    // The row 1 2 3 4 is not stored in written order: its third number lands in values[1] and its
    // second in values[2].
    EXPECT_FLOAT_EQ(1.0f, tweakHyperspaceCosts[10].values[0]);
    EXPECT_FLOAT_EQ(3.0f, tweakHyperspaceCosts[10].values[1]);
    EXPECT_FLOAT_EQ(2.0f, tweakHyperspaceCosts[10].values[2]);
}

// The scripts are read in their fixed order, then crates and parades.
TEST_F(TweakFiles, ScriptsLoadInTheirOrder)
{
    TempFolder state;
    const char* saved = std::getenv("XDG_STATE_HOME");
    // The old value is copied because the pointer from getenv may become invalid once setenv
    // changes the variable.
    const std::string keep = saved ? saved : "";
    setenv("XDG_STATE_HOME", state.path().c_str(), 1);
    fileLoadLogEnable(true);
    tweakAllFilesLoad();
    fileLoadLogEnable(false);
    // Unset and set are told apart, so a variable that did not exist is removed again rather than
    // left behind.
    if (saved) {
        setenv("XDG_STATE_HOME", keep.c_str(), 1);
    } else {
        unsetenv("XDG_STATE_HOME");
    }
    const std::string log = readWholeFile(state.path() + "/ostravine/FileLoads.log");
    const std::vector<std::string> order = {
        "AIShip", "AITrack", "Camera", "CameraCommand", "CommandLayer", "Formation", "Galaxy", "Tweak",
        "Flightman", "Dock", "Soundevent", "Trail", "Resource", "Cloud", "SinglePlayer", "Nebulae",
        "AIPlayer", "NetTweak", "AIResourceMan", "UnitLimitCaps", "Damage", "ShipView", "AutoLOD",
        "GatherStatsFor", "FEColour", "Crates", "Parade_R1Mothership", "Parade_R2Mothership",
        "Parade_Carrier", "Parade_R2Carrier", "Parade_P1Mothership", "Parade_P2Mothership",
    };
    size_t at = 0;
    for (const std::string& name : order) {
        // Each search starts after the previous match, so a script logged too early counts as
        // missing. Other entries in between are tolerated.
        size_t found = log.find(name + ".script ", at);
        ASSERT_NE(std::string::npos, found) << name << " missing or out of order in\n" << log;
        at = found + name.size();
    }
}

TEST_F(TweakFiles, MissingStartUpScriptIsFatal)
{
    // EXPECT_EXIT runs the load in a child process, so the exit does not end the test program; the
    // last argument is matched against the child's error output.
    std::filesystem::remove(data.path() + "/Galaxy.script");
    EXPECT_EXIT(tweakAllFilesLoad(), testFatalExit(), "Galaxy.script");
}

namespace {

// Whether every byte of a record is 0xFF.
bool allOnes(const GameType& type)
{
    // Any object may be inspected through unsigned char, so this covers padding as well as fields.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&type);
    for (size_t i = 0; i < sizeof type; ++i) {
        if (bytes[i] != 0xFF) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST_F(TweakFiles, GameTypesFillTheirRecords)
{
    data.write("gametypes.script",
               "; two types, one described\n"
               "ignored before the count\n"
               "numGames 2\n"
               "GAME Deathmatch\n"
               "    type.numComputers 3\n"
               "    type.flag BIT3\n"
               "    type.flag BIT0\n"
               "    type.resourceLumpSumAmount 5000\n"
               "    type.unknown 9\n"
               "}\n");
    tweakGameTypesLoad();
    ASSERT_NE(nullptr, tweakGameTypes);
    // The count comes from the numGames row, not from the number of GAME blocks, of which there is
    // one.
    ASSERT_EQ(2, tweakGameTypes->count);
    const GameType& first = tweakGameTypes->types()[0];
    EXPECT_STREQ("Deathmatch", first.name);
    EXPECT_EQ(3, first.numComputers);
    // BIT3 and BIT0 give 8 + 1 = 9, so the flags start from zero, unlike the fields below that
    // have no row and keep the 0xFF fill.
    EXPECT_EQ(0x9, first.flag);
    EXPECT_EQ(0, first.flagNeeded);
    EXPECT_EQ(5000u, first.resourceLumpSumAmount);
    EXPECT_EQ(0xFF, first.startingFleet);
    EXPECT_EQ(0xFFFFFFFFu, first.resourceInjectionInterval);
    // The second type has no GAME block, so its whole record still holds the fill.
    EXPECT_TRUE(allOnes(tweakGameTypes->types()[1]));
}

// Counts and names that do not fit are bounded, never written past the table.
TEST_F(TweakFiles, GameTypesAreBounded)
{
    struct Case {
        const char* script;
        int32_t count;
        // Null means that the name is not compared in the loop.
        const char* firstName;
    };
    const std::string longName(60, 'x');
    const std::string longScript = "numGames 1\nGAME " + longName + "\n}\n";
    // Zero and negative counts give an empty table, surplus GAME blocks leave record 0 alone, and
    // a count too large for 32 bits ends at the maximum.
    const Case cases[] = {
        {"numGames 0\nGAME A\n}\n", 0, nullptr},
        {"numGames -5\nGAME A\n}\n", 0, nullptr},
        {"numGames 1\nGAME A\n}\nGAME B\ntype.numComputers 7\n}\nGAME C\n}\n", 1, "A"},
        {"numGames 99999999999\nGAME A\n}\n", TWEAK_GAME_TYPES_MAX, "A"},
        {longScript.c_str(), 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        data.write("gametypes.script", c.script);
        // Loads follow one another without a free, so each must replace the table of the one
        // before.
        tweakGameTypesLoad();
        ASSERT_NE(nullptr, tweakGameTypes);
        EXPECT_EQ(c.count, tweakGameTypes->count);
        if (c.firstName) {
            EXPECT_STREQ(c.firstName, tweakGameTypes->types()[0].name);
        }
    }
    // This reads the table left by the last case, so the long name must stay last; 41 of its 60
    // characters are kept.
    EXPECT_EQ(std::string(41, 'x'), tweakGameTypes->types()[0].name);
}

TEST_F(TweakFiles, SampleGameTypesLoad)
{
    tweakGameTypesLoad();
    ASSERT_NE(nullptr, tweakGameTypes);
    ASSERT_EQ(1, tweakGameTypes->count);
    EXPECT_STREQ("Default", tweakGameTypes->types()[0].name);
}

TEST_F(TweakFiles, MissingGameTypesIsFatal)
{
    std::filesystem::remove(data.path() + "/gametypes.script");
    EXPECT_EXIT(tweakGameTypesLoad(), testFatalExit(), "gametypes.script");
}
