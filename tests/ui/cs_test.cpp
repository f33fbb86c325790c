/*
 * Builds a small folder of multiplayer scenarios, lets csInit() scan it, and checks the list and
 * the picker screen made from it. Tests work on the globals scenarioList, spCurrentSelected,
 * gameDescription and csDescription, so the fixture restores or resets what would leak into the
 * next test. Picker tests open the screen, select a row in its list control and run a button's
 * callback by name, without mouse input. Scenarios are addressed by their index in the sorted
 * list: 0 Alpha, 1 Default plains, 2 Duel, 3 the level without a title.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/calllog.h"
#include "core/file.h"
#include "core/lang.h"
#include "core/mem.h"
#include "fib_fixture.h"
#include "net/mgtype.h"
#include "net/netglue.h"
#include "render/fontreg.h"
#include "tests/support/temp_folder.h"
#include "ui/cs.h"
#include "ui/uiclist.h"

namespace {

// A data folder of scenarios: Duel in three variants, Plains listed in the
// script and found on disk, one level without a title, a folder without a
// player count and a listed name without a level.
class ScenarioPicker : public FeScreensFixture {
protected:
    TempFolder data;
    // Copied when the fixture is constructed, before a test can change the player counts or
    // options, and written back in TearDown().
    GameDescription kept = gameDescription;
    void SetUp() override
    {
        fibwrite::Screen picker{"Load_a_scenario"};
        picker.atoms.push_back(fibAtom(FA_FRAME_7, "", 100, 100, 540, 380, FAF_POPUP | FAF_MODAL));
        picker.atoms.push_back(fibAtom(FA_LIST_WINDOW, "CS_ScenarioWindowInit", 120, 120, 520, 300,
                                       FAF_CALLBACK | FAF_CALL_ON_CREATE | FAF_CALL_ON_DELETE));
        picker.atoms.push_back(fibAtom(FA_BUTTON, "CS_Done", 120, 320, 200, 350, FAF_CALLBACK));
        picker.atoms.push_back(fibAtom(FA_BUTTON, "CS_Back", 220, 320, 300, 350, FAF_CALLBACK));
        picker.atoms.push_back(fibAtom(FA_USER_REGION, "CS_ScenarioBitmap", 330, 320, 630, 370));
        openScreens({picker}, "lobby.fib");
        // Blank lines and both comment styles are skipped. Gone5 has no level file and must not
        // appear in the list.
        data.write("multiPlayerMissions.script", "; listed\n\nPlains4\n// also\nGone5\n");
        // The digit that ends a folder name is its player count. The three folders share the rest
        // of the name and become one entry for 2 to 6 players, though 4 and 5 have no folder.
        for (const char* duel : {"Duel2", "Duel3", "Duel6"}) {
            data.write(std::string("MultiPlayer/") + duel + "/" + duel + ".level", "; a duel\n[Duel]\n");
        }
        // The space before the first bracket keeps that line from being the title; the bracket has
        // to open the line.
        data.write("MultiPlayer/Plains4/Plains4.level", " [not this]\n[Default plains]\n");
        data.write("MultiPlayer/Alpha3/Alpha3.level", "[Alpha]\n");
        // An unclosed bracket is no title either, so this level is listed under its path.
        data.write("MultiPlayer/NoTitle2/NoTitle2.level", "; nothing\n[x\n");
        // Without a digit at the end there is no player count, and the folder is left out despite
        // its good title.
        data.write("MultiPlayer/Bad/Bad.level", "[Bad]\n");
        ASSERT_TRUE(fileBasePathSet((data.path() + "/").c_str()));
        spCurrentSelected = 0;
        // Scans the folder, so the files and the base path have to be in place by now.
        csInit();
    }
    void TearDown() override
    {
        csExit();
        gameDescription = kept;
        spCurrentSelected = 0;
        fileBasePathSet("");
        FeScreensFixture::TearDown();
    }
    // Display names in list order, so one comparison checks the content and the sorting.
    static std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < scenarioCount; ++i) {
            out.push_back(scenarioList[i].displayName);
        }
        return out;
    }
};

TEST_F(ScenarioPicker, VariantsMergeIntoOneEntryAndTheDefaultIsCurrent)
{
    EXPECT_EQ((std::vector<std::string>{"Alpha", "Default plains", "Duel", "MultiPlayer\\NoTitle2\\NoTitle2.level"}),
              names());
    EXPECT_EQ(1, spCurrentSelected) << "the scenario whose name begins with Default";
    const ScenarioEntry& duel = scenarioList[2];
    EXPECT_STREQ("Duel%d", duel.namePattern);
    EXPECT_STREQ("Duel", duel.prefix);
    EXPECT_EQ(2u, duel.minPlayers);
    EXPECT_EQ(6u, duel.maxPlayers);
    EXPECT_EQ(4u, scenarioList[1].minPlayers) << "listed and found: one entry";
    EXPECT_EQ(4u, scenarioList[1].maxPlayers);
    EXPECT_STREQ("Duel%d", csScenarioPattern(2));
    EXPECT_EQ(2, csScenarioMinPlayers(2));

    // The name matches whatever its case, and an unknown name leaves the selection where it was.
    csScenarioSelect("duel");
    EXPECT_EQ(2, spCurrentSelected);
    csScenarioSelect("nowhere");
    EXPECT_EQ(2, spCurrentSelected);
}

TEST_F(ScenarioPicker, AScenarioTooSmallForTheHumansIsRefusedAndComputersAreCut)
{
    struct Case {
        uint16_t humans;
        uint8_t computers;
        int32_t index;
        int32_t fits;
        uint8_t computersAfter;
    };
    // Humans must fit by themselves; computers are then cut to the places left. Four humans exceed
    // Alpha's 3 and nothing is changed. For Default plains 2 + 4 is over 4, so 4 - 2 = 2 computers
    // stay. For Duel 2 + 1 is within 6 and nothing is cut.
    const Case cases[] = {
        {4, 0, 0, 0, 0}, // Alpha holds 3
        {2, 4, 1, 1, 2}, // Default plains holds 4
        {2, 1, 2, 1, 1}, // Duel holds 6
    };
    for (const Case& c : cases) {
        gameDescription.numPlayers = c.humans;
        gameDescription.numComputers = c.computers;
        // The call also writes gameDescription.numComputers, which is why the globals are set anew
        // for each case.
        EXPECT_EQ(c.fits, csPlayerCountFits(c.index)) << c.index;
        EXPECT_EQ(c.computersAfter, gameDescription.numComputers) << c.index;
    }
}

TEST_F(ScenarioPicker, DoneChoosesTheHighlightedScenarioAndBackKeepsTheOld)
{
    gameDescription.numPlayers = 2;
    gameDescription.numComputers = 0;
    // Back runs first, while the selection is still the default 1; after Done it would be 2 and an
    // unwanted change could not be seen.
    for (const char* button : {"CS_Back", "CS_Done"}) {
        csScreenOpen();
        ASSERT_EQ(1, csPickerOpen);
        FibAtom* listAtom = feAtomFind(feScreenStack[feStackTop].screen, "CS_ScenarioWindowInit");
        UicListWindow* list = static_cast<UicListWindow*>(listAtom->control);
        ASSERT_EQ(scenarioCount, list->itemCount);
        // A row's user data is the index of its scenario in scenarioList.
        EXPECT_EQ(uintptr_t(spCurrentSelected), list->highlighted->userData) << "the current one is highlighted";
        uicListItemSelect(list, uicListItemFind(list, 2));
        feCallbackRun(button, feAtomFind(feScreenStack[feStackTop].screen, button), 0);
        EXPECT_EQ(0, csPickerOpen);
        EXPECT_EQ(0, feStackTop);
        EXPECT_EQ(std::string(button) == "CS_Done" ? 2 : 1, spCurrentSelected) << button;
    }
    // Alpha holds 3 players, so Done must keep the 2 chosen in the loop above.
    gameDescription.numPlayers = 7;
    csScreenOpen();
    FibAtom* listAtom = feAtomFind(feScreenStack[feStackTop].screen, "CS_ScenarioWindowInit");
    UicListWindow* list = static_cast<UicListWindow*>(listAtom->control);
    uicListItemSelect(list, uicListItemFind(list, 0));
    feCallbackRun("CS_Done", feAtomFind(feScreenStack[feStackTop].screen, "CS_Done"), 0);
    EXPECT_EQ(2, spCurrentSelected) << "seven humans do not fit Alpha";
}

// Duel's description sits in its three-player folder (none in the two's);
// Alpha has none.
TEST_F(ScenarioPicker, TheDescriptionFallsBackToEnglishAndCarriesItsGameType)
{
    data.write("MultiPlayer/Duel3/description.txt",
               "Description Two fleets\nDescription meet at dawn.\nColor 10,20,30\nDropShadow TRUE\n"
               "type.startingFleet 3\ntype.flag BIT2\ntype.flagNeeded BIT2\ntype.flagNeeded BIT5\n");
    const int32_t keptLanguage = langLanguage;
    langLanguage = 1; // French, which the file does not have
    csScreenOpen();
    // Loads the description without a selection in the list, so the text can be checked on its own
    // first.
    csPreviewUpdate(2);
    // Put back before the assertions, since a failing ASSERT leaves the test at once and would
    // keep French for the tests after it.
    langLanguage = keptLanguage;
    ASSERT_NE(nullptr, csDescription.text);
    EXPECT_STREQ("Two fleets\\nmeet at dawn.", csDescription.text);
    EXPECT_EQ(2, csDescription.lineCount) << "the joint is a forced line break";
    // The bytes are alpha, blue, green, red: 30 is 1E, 20 is 14 and 10 is 0A, under a full alpha
    // of FF.
    EXPECT_EQ(0xFF1E140Au, csDescription.colour);
    EXPECT_EQ(1, csDescription.dropShadow);
    ASSERT_NE(nullptr, csDescription.gameType);
    EXPECT_EQ(3, csDescription.gameType->startingFleet);
    // An option the description does not mention holds all ones in the width of its field, and
    // such a value is not copied to the game.
    EXPECT_EQ(0xFF, csDescription.gameType->bountySize) << "not set";
    EXPECT_EQ(0xFFFFFFFFu, csDescription.gameType->resourceInjectionInterval);

    gameDescription.numPlayers = 2;
    gameDescription.numComputers = 0;
    // Bits 5 and 0 are on. The type's needed bits 2 and 5 form the mask 0x24 and its flag is 0x04,
    // so 0x21 loses bit 5, gains bit 2 and keeps bit 0: 0x05.
    gameDescription.flag = 0x0020 | 0x0001;
    gameDescription.startingFleet = 1;
    gameDescription.bountySize = 2;
    const uint32_t interval = gameDescription.ResInjInterval;
    // Starts from "no type", so that any other value afterwards proves that Done looked for a
    // match.
    mgCurrentGameType = -1;
    FibAtom* listAtom = feAtomFind(feScreenStack[feStackTop].screen, "CS_ScenarioWindowInit");
    UicListWindow* list = static_cast<UicListWindow*>(listAtom->control);
    uicListItemSelect(list, uicListItemFind(list, 2));
    feCallbackRun("CS_Done", feAtomFind(feScreenStack[feStackTop].screen, "CS_Done"), 0);
    EXPECT_EQ(2, spCurrentSelected);
    EXPECT_EQ(0x0004 | 0x0001, gameDescription.flag) << "bits 2 and 5 set as the type says, bit 0 kept";
    EXPECT_EQ(3, gameDescription.startingFleet);
    EXPECT_EQ(2, gameDescription.bountySize);
    EXPECT_EQ(interval, gameDescription.ResInjInterval);
    EXPECT_NE(-1, mgCurrentGameType) << "the options were matched to a type";
    EXPECT_EQ(nullptr, csDescription.text) << "freed with the picker";
}

TEST_F(ScenarioPicker, AScenarioWithoutADescriptionChangesNoOption)
{
    csScreenOpen();
    csPreviewUpdate(0);
    EXPECT_EQ(nullptr, csDescription.text);
    EXPECT_EQ(nullptr, csDescription.gameType);
    // Taken before Done runs, to show that the options come through unchanged. The list opens on
    // scenario 1, whose folder has no description file either.
    const GameDescription before = gameDescription;
    gameDescription.numPlayers = 2;
    mgCurrentGameType = -1;
    feCallbackRun("CS_Done", feAtomFind(feScreenStack[feStackTop].screen, "CS_Done"), 0);
    EXPECT_EQ(before.flag, gameDescription.flag);
    EXPECT_EQ(before.startingFleet, gameDescription.startingFleet);
    EXPECT_EQ(-1, mgCurrentGameType) << "no type to match";
}

// A map's files may come from another player: its description names fonts
// only by file name, and only fonts this machine has.
TEST_F(ScenarioPicker, ADescriptionsFontIsAFontFileThatExists)
{
    // Two names carry a path, one with backslashes and one with a slash; the third is a plain file
    // name with no such font.
    for (const char* font : {"..\\..\\secret.kff", "fonts/x.kff", "NoSuchFont.kff"}) {
        SCOPED_TRACE(font);
        data.write("MultiPlayer/Alpha3/description.txt", std::string("Description Hello\nFont ") + font + "\n");
        // The file is rewritten for each font and the same scenario previewed again, so the
        // preview has to read it anew.
        csPreviewUpdate(0);
        ASSERT_NE(nullptr, csDescription.text);
        // Acquiring a font by the same name gives the same handle, so equality shows that the
        // default was used. The text is still loaded; only the font is replaced.
        EXPECT_EQ(fontRegAcquire("default.kff"), csDescription.font) << "the default font";
    }
}

} // namespace
