// The harvesting option from the skirmish set-up pages to the game: the
// sample "Default" game type, picked on the basic page, ticks harvesting, and
// the skirmish then started places the level's collectors and lets both races
// build them; the box cleared on the resources page leaves them out and
// forbids them.
#include <gtest/gtest.h>

#include <vector>

#include "../support/ui_input.h"
#include "core/maingame.h"
#include "core/tweakfiles.h"
#include "fib_fixture.h"
#include "ingame/rm.h"
#include "net/mg.h"
#include "net/mglocal.h"
#include "net/netglue.h"
#include "tests/support/game_start.h"
#include "tests/support/sample_fonts.h"
#include "universe/univ.h"

namespace {

// Runs the real set-up pages and a real game start, with no fakes between the clicked box and the
// ships placed. Both ends share gameDescription: the pages write its flag and the start reads it.
class HarvestOption : public ::testing::Test {
protected:
    GameStartEnvironment environment;
    OneComputerSkirmish settings;
    SampleFonts sampleFonts;
    UiInput input;
    FibFile* file = nullptr;

    void SetUp() override
    {
        mainScreenWidth = 640;
        mainScreenHeight = 480;
        const std::vector<uint8_t> bytes =
            fibwrite::write(fibSourceScreens(OV_SOURCE_DIR "/data/FEMan/Multiplayer_Game.fib.txt"));
        file = feFibFromBytes(bytes.data(), bytes.size(), "Multiplayer_Game.fib");
        mgCallbacksRegister();
        // -1 stands for no page, so the first mgShowScreen call has no earlier page to replace.
        mgCurrentScreen = mgPreviousScreen = -1;
        mgOnline = mgLanMode = mgInGameSetup = 0;
        tweakGameTypesLoad();
        UiInput::moveAndPass(620, 470);
    }
    void TearDown() override
    {
        // A failed assertion can leave a test while its game runs, so the game is ended here
        // before the pages and their file go.
        if (mainGameRunning) {
            mainGameEnd();
        }
        mgShowScreen(-1, MG_MODE_REPLACE);
        feScreensDeleteAll();
        feFibUnload(file);
        tweakGameTypesFree();
        mgCurrentScreen = mgPreviousScreen = -1;
    }
    // Opens the resources page as a side effect. The box's state is thus taken from a page set up
    // anew, not from one left over by the last click.
    static bool harvestingTicked()
    {
        mgShowScreen(MG_SKIRMISH_RESOURCE, MG_MODE_REPLACE);
        const FibAtom* box = feTopScreenAtom("MG_HarvestingEnabled");
        return box != nullptr && (box->status & FAS_CHECKED) != 0;
    }
    // Clicks the middle of the atom's region, so the press takes the same path as a player's
    // mouse. The value picks one of several radio buttons that share a name; -1 takes the first
    // atom found.
    static void press(int32_t screen, const char* name, int32_t value = -1)
    {
        mgShowScreen(screen, MG_MODE_REPLACE);
        FibAtom* a = feTopScreenAtom(name, value);
        ASSERT_NE(nullptr, a) << name;
        ASSERT_NE(nullptr, a->region) << name;
        const Region* r = a->region;
        UiInput::click((r->x0 + r->x1) / 2, (r->y0 + r->y1) / 2);
    }
    static int32_t collectorsPlaced()
    {
        int32_t count = 0;
        for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
            count += static_cast<Ship*>(node->object)->shipType == ResourceCollector ? 1 : 0;
        }
        return count;
    }
    static bool collectorsForbidden(int32_t table)
    {
        // RM_FORBIDDEN is a bit within the table entry, so the entry is masked rather than
        // compared.
        return (uint32_t(rmDepTables[table][ResourceCollector]) & RM_FORBIDDEN) != 0;
    }
    // Closes the lobby's pages and starts the skirmish as set up.
    static void start()
    {
        mgShowScreen(-1, MG_MODE_REPLACE);
        StartNewGame(nullptr, nullptr);
    }
};

} // namespace

TEST_F(HarvestOption, TheDefaultTypeTicksHarvestingAndTheBoxDecidesTheGamesCollectors)
{
    // A set-up left with harvesting off.
    gameDescription.flag = GAME_LAST_MOTHERSHIP;
    ASSERT_FALSE(harvestingTicked());

    // Value 0 picks the first game type; the next line confirms that this is the one named
    // Default.
    press(MG_SKIRMISH_BASIC, "MG_GameType", 0);
    ASSERT_STREQ("Default", tweakGameTypes->types()[0].name);
    EXPECT_EQ(0, mgCurrentGameType);
    EXPECT_NE(0, gameDescription.flag & GAME_HARVESTING_ENABLED);
    EXPECT_TRUE(harvestingTicked()) << "the Default type means harvesting on";
    start();
    ASSERT_EQ(1, mainGameRunning);
    EXPECT_EQ(4, collectorsPlaced()) << "both spheres' collectors";
    // The two tables belong to the two races, and the option has to reach both.
    for (int32_t table : {RM_MPR1, RM_MPR2}) {
        EXPECT_FALSE(collectorsForbidden(table)) << table;
    }
    // The first game must end before the next start, or its four collectors could be counted with
    // the second game's.
    mainGameEnd();

    // The box is ticked at this point, so one click clears it. The change also moves the set-up
    // off the chosen game type.
    press(MG_SKIRMISH_RESOURCE, "MG_HarvestingEnabled");
    EXPECT_FALSE(harvestingTicked());
    EXPECT_EQ(0, gameDescription.flag & GAME_HARVESTING_ENABLED);
    EXPECT_NE(0, mgCurrentGameType) << "no longer the Default type";
    start();
    ASSERT_EQ(1, mainGameRunning);
    EXPECT_EQ(0, collectorsPlaced());
    for (int32_t table : {RM_MPR1, RM_MPR2}) {
        EXPECT_TRUE(collectorsForbidden(table)) << table;
    }
}
