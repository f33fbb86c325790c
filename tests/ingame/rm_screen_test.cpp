// The research manager on its sample screen: the refusals to open, the rows'
// states and headings (single-player permissions, prerequisites, bit 31),
// the list built per table, selecting labs by technology and by click,
// starting on selected or the first idle lab (and as commands in a network
// game), stopping, the can-build list left to each race's types and the word
// breaking of the description.
#include "gameview_fixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "../support/sample_fonts.h"
#include "audio/speech.h"
#include "core/file.h"
#include "core/lang.h"
#include "core/mainmenu.h"
#include "ingame/rm.h"
#include "ingame/rmlocal.h"
#include "ingame/sv.h"
#include "ingame/tb.h"
#include "ingame/tm.h"
#include "net/net.h"
#include "render/rnd.h"
#include "script/sp.h"
#include "script/tut.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "ui/uiclist.h"
#include "universe/type.h"
#include "universe/univtick.h"

namespace {

// The technologies' numbers double as bit positions in the dependency masks: CHASSIS1 is 6, so its
// bit is 1 << 6 = 64.
constexpr int32_t NEW_ALLOYS = 0, MASS_DRIVE_1KT = 1, COOLING = 2, CLOAK_DEFENSE = 3, PLASMA = 5, CHASSIS1 = 6,
                  MEDIUM_GUNS = 8, CHASSIS2 = 10, FIRE_CONTROL = 13, DDDF_DFGF = 17;

// Runs the screen against a small dependency table of its own instead of the sample one, so the
// tests know exactly which technologies the ships need.
class ResearchScreen : public GameScreensTest {
protected:
    PlayerRecord* player = &universe.players[0];
    // The player's depTable points at this member, so the table must not be used through the
    // player once the fixture is gone. Tests may change entries while the screen is open.
    int32_t table[RM_TABLE_ENTRIES] = {};

    void SetUp() override
    {
        GameScreensTest::SetUp();
        rmTexturesLoad();
        tbLockFlags = 0;
        singlePlayerGame = 0;
        netMultiplayerGame = 0;
        universe.curPlayer = player;
        universe.curPlayerIndex = 0;
        player->race = 0;
        rmPlayerInit(player, 1, 0);
        // Ship types that need a few technologies; Chassis2 needs Chassis1.
        table[LightCorvette] = int32_t(1u << CHASSIS1);
        // The destroyer needs two technologies, bits 10 and 8, so its mask is 1024 + 256 = 1280
        // and either one alone does not complete it.
        table[StandardDestroyer] = int32_t(1u << CHASSIS2 | 1u << MEDIUM_GUNS);
        table[CloakedFighter] = int32_t(1u << CLOAK_DEFENSE);
        table[DefenseFighter] = int32_t(1u << CLOAK_DEFENSE);
        table[DDDFrigate] = int32_t(1u << DDDF_DFGF);
        table[DFGFrigate] = int32_t(1u << DDDF_DFGF);
        table[AttackBomber] = int32_t(1u << PLASMA);
        // The table holds ship types' needs first, technologies' prerequisites from RM_PREREQ_AT
        // and research times from RM_TIME_AT.
        table[RM_PREREQ_AT + CHASSIS2] = int32_t(1u << CHASSIS1);
        // Plasma has no prerequisite bits, only the forbidding bit 31, so that bit alone keeps it
        // off the list.
        table[RM_PREREQ_AT + PLASMA] = int32_t(RM_FORBIDDEN);
        for (int32_t t = 0; t < RM_TECHNOLOGIES; ++t) {
            table[RM_TIME_AT + t] = 100;
        }
        player->research.depTable = table;
        // The tables are numbered from 1 here, while rmTechLists is indexed from 0. All are built
        // from the same test table, so the choice of table does not change what is listed.
        for (int32_t number = 1; number <= RM_TABLES; ++number) {
            rmTechListBuild(number, table);
        }
        std::fill(std::begin(tmTechAllowed), std::end(tmTechAllowed), uint16_t(0));
        speechRequestsClear();
    }
    void TearDown() override
    {
        // The screen is closed while its textures are still loaded, and these are freed
        // afterwards.
        rmCloseIfOpen();
        rmPlayerInit(player, 1, 0);
        rmTexturesFree();
        // The lists built in SetUp come from the test's table and would otherwise remain for later
        // tests.
        rmDependenciesReset();
        singlePlayerGame = 0;
        netMultiplayerGame = 0;
        tbLockFlags = 0;
        GameScreensTest::TearDown();
    }
    void labs(int n)
    {
        for (int k = 0; k < n; ++k) {
            rmLabAdd(player);
        }
    }
    static FibAtom* atom(const char* name) { return feAtomFind(feScreenFind("Research_Manager"), name); }
    // Runs the callback bound to the atom directly, without a mouse event or a hit test.
    static void press(const char* name) { feCallbackRun(name, atom(name), 0); }
    // Null while the screen is closed.
    static UicListWindow* list() { return rmScreen.list; }
    // The listed rows as (kind, value) pairs, headings as -1 - value.
    static std::vector<int32_t> listed()
    {
        std::vector<int32_t> out;
        for (const ListNode* node = list()->items.head; node != nullptr; node = node->next) {
            const auto* row = reinterpret_cast<const ResearchListRow*>(
                static_cast<const UicListItem*>(node->object)->userData);
            // Heading 0 becomes -1 and heading 1 becomes -2, so a heading cannot be mistaken for
            // technology 0.
            out.push_back(row->kind == RM_ROW_TECH ? row->value : -1 - row->value);
        }
        return out;
    }
    // Highlights the technology's item as a click on it does.
    static void choose(int32_t technology)
    {
        for (const ListNode* node = list()->items.head; node != nullptr; node = node->next) {
            auto* item = static_cast<UicListItem*>(node->object);
            // Headings and technologies use the same small numbers, so the kind has to match as
            // well as the value.
            if (reinterpret_cast<const ResearchListRow*>(item->userData)->value == technology &&
                reinterpret_cast<const ResearchListRow*>(item->userData)->kind == RM_ROW_TECH) {
                uicListItemSelect(list(), item);
                // The highlight and the event are in place before the callback runs, as they would
                // be after a real click.
                list()->lastEvent = UIC_LIST_EVENT_HIGHLIGHT;
                press("RM_TechListWindow");
                return;
            }
        }
        FAIL() << "technology " << technology << " is not listed";
    }
    // Returns the slots in rising order, so tests can compare against a plain list.
    std::vector<int> selectedLabs() const
    {
        std::vector<int> out;
        for (int k = 0; k < RM_LAB_SLOTS; ++k) {
            if (rmScreen.labs[k].selected != 0) {
                out.push_back(k);
            }
        }
        return out;
    }
    SampleFonts fonts;
};

TEST_F(ResearchScreen, OpeningIsRefusedWithoutALabInPlaybackAndWhilePaused)
{
    struct Row {
        const char* why;
        int labs;
        int32_t playback;
        int32_t paused;
    };
    const Row rows[] = {{"no lab", 0, 0, 0}, {"playback", 1, 1, 0}, {"paused", 1, 0, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Drops the labs of the previous row, so "no lab" and the single lab of the others are
        // exact.
        rmPlayerInit(player, 1, 0);
        player->research.depTable = table;
        labs(row.labs);
        netPlayback = row.playback;
        univPaused = row.paused;
        EXPECT_EQ(0, rmScreenOpen(mrGameRegion));
        EXPECT_EQ(0, rmScreenActive);
        // A refused opening must leave no trace: no lock bit and the scene still shown.
        EXPECT_EQ(0u, tbLockFlags);
        EXPECT_EQ(1, mrSceneShown);
    }
    netPlayback = 0;
    univPaused = 0;
    // Another holder's bit is set beforehand to show that opening adds its own bits and closing
    // takes away just those.
    tbLockSet(TB_LOCK_SENSORS);
    // The count may already hold messages from earlier openings, so the test compares against this
    // start and expects one more.
    const int32_t started = tutGameMessageCount("Start_ResearchManager");
    ASSERT_EQ(1, rmScreenOpen(mrGameRegion));
    EXPECT_EQ(1, rmScreenActive);
    EXPECT_EQ(TB_LOCK_SENSORS | TB_LOCK_RESEARCH | TB_LOCK_SCRIPT_INPUT, tbLockFlags);
    EXPECT_EQ(1, spGameInputLocked);
    EXPECT_NE(0, spInputLockFlags & SP_LOCK_INTERFACE) << "the interface input is locked";
    EXPECT_EQ(0, mrSceneShown);
    EXPECT_EQ(1, rndManagerScreenOn);
    EXPECT_EQ(started + 1, tutGameMessageCount("Start_ResearchManager"));
    ASSERT_NE(nullptr, list()) << "the list window is the screen's";
    press("RM_ExitMenu");
    EXPECT_EQ(0, rmScreenActive);
    EXPECT_EQ(TB_LOCK_SENSORS, tbLockFlags) << "the other holder's bit stays";
    EXPECT_EQ(0, spGameInputLocked);
    EXPECT_EQ(1, mrSceneShown);
    EXPECT_EQ(0, rndManagerScreenOn);
    EXPECT_EQ(nullptr, list());
}

TEST_F(ResearchScreen, EachTableListsOnlyTheTechnologiesItsShipTypesNeed)
{
    const ResearchListRow* rows = rmTechLists[RM_MPR1];
    std::vector<int32_t> kept;
    int32_t headings = 0;
    // The list has no stored length and ends at the RM_ROW_END row.
    for (const ResearchListRow* row = rows; row->kind != RM_ROW_END; ++row) {
        if (row->kind == RM_ROW_TECH) {
            kept.push_back(row->value);
        } else {
            ++headings;
        }
    }
    // The order of the fixed list: weapons, construction, interdiction.
    EXPECT_EQ((std::vector<int32_t>{CHASSIS1, PLASMA, CLOAK_DEFENSE, CHASSIS2, MEDIUM_GUNS, DDDF_DFGF}), kept);
    // Building drops unneeded technologies but keeps the headings, empty ones too. Hiding those is
    // left to the open screen.
    EXPECT_EQ(4, headings) << "headings stay whatever they hold";
    EXPECT_TRUE(rmTechUsedByShips(CHASSIS1, table));
    // No ship type's mask in the test table has the bit of NEW_ALLOYS.
    EXPECT_FALSE(rmTechUsedByShips(NEW_ALLOYS, table));
}

TEST_F(ResearchScreen, TheSampleListsOfferEveryPrerequisiteOfWhatTheyList)
{
    // Replaces the lists that SetUp built from the test table with the sample ones.
    rmDependenciesReset();
    for (int32_t t = 0; t < RM_TABLES; ++t) {
        SCOPED_TRACE(t);
        uint32_t listed = 0;
        for (const ResearchListRow* row = rmTechLists[t]; row->kind != RM_ROW_END; ++row) {
            listed |= row->kind == RM_ROW_TECH ? 1u << row->value : 0;
        }
        EXPECT_NE(0u, listed);
        for (int32_t technology = 0; technology < RM_TECHNOLOGIES; ++technology) {
            // Bit 31 is a mark and not a technology, so it is masked off before the comparison.
            const uint32_t needs = uint32_t(rmDepTables[t][RM_PREREQ_AT + technology]) & ~RM_FORBIDDEN;
            if ((listed & (1u << technology)) != 0) {
                // The needs are a subset of the listed technologies exactly when masking with the
                // list changes nothing. With needs of 64 and bit 6 not listed, the right side
                // would be 0 and the check would fail.
                EXPECT_EQ(needs, needs & listed) << rmTechName(technology) << " needs an unlisted technology";
            }
        }
    }
}

TEST_F(ResearchScreen, RowsFollowResearchPrerequisitesAndHideEmptyHeadings)
{
    labs(2);
    ASSERT_EQ(1, rmScreenOpen(mrGameRegion));
    // Weapons heading -1: Chassis1 startable, Plasma forbidden (bit 31),
    // CloakDefenseFighter startable; construction -2: Chassis2 needs
    // Chassis1, MediumGuns startable; interdiction -3: DDDF startable.
    EXPECT_EQ((std::vector<int32_t>{-1, CHASSIS1, CLOAK_DEFENSE, -2, MEDIUM_GUNS, -3, DDDF_DFGF}), listed());
    // Chassis1 is the one prerequisite of Chassis2, so granting it brings Chassis2 into the list.
    // Chassis1 itself stays, now as researched.
    rmTechGrant(player, 1u << CHASSIS1);
    rmScreenRefresh();
    EXPECT_EQ((std::vector<int32_t>{-1, CHASSIS1, CLOAK_DEFENSE, -2, CHASSIS2, MEDIUM_GUNS, -3, DDDF_DFGF}), listed());
    rmLabAssign(player, 0, CHASSIS2);
    // Read without a call to rmScreenRefresh, so the new state must come from the assignment.
    const ResearchListRow* rows = rmScreen.rows;
    for (const ResearchListRow* row = rows; row->kind != RM_ROW_END; ++row) {
        if (row->kind == RM_ROW_TECH && row->value == CHASSIS1) {
            EXPECT_EQ(RM_TECH_RESEARCHED, row->state);
        }
        if (row->kind == RM_ROW_TECH && row->value == CHASSIS2) {
            EXPECT_EQ(RM_TECH_RESEARCHING, row->state) << "refreshed by the lab's assignment";
        }
    }
    // Everything of the interdiction heading unavailable: it goes.
    table[RM_PREREQ_AT + DDDF_DFGF] = int32_t(1u << COOLING);
    // Nobody has researched Cooling, so DDDF is no longer startable. It was the sole visible row
    // under heading -3, which therefore disappears with it.
    rmScreenRefresh();
    EXPECT_EQ((std::vector<int32_t>{-1, CHASSIS1, CLOAK_DEFENSE, -2, CHASSIS2, MEDIUM_GUNS}), listed());
}

TEST_F(ResearchScreen, ASinglePlayerGameOffersOnlyWhatTheMissionAllows)
{
    singlePlayerGame = 1;
    labs(1);
    // A technology already researched is listed without the mission's permission, which is why
    // Chassis1 shows in the first list.
    rmTechGrant(player, 1u << CHASSIS1);
    ASSERT_EQ(1, rmScreenOpen(mrGameRegion));
    EXPECT_EQ((std::vector<int32_t>{-1, CHASSIS1}), listed()) << "prerequisites alone are not enough";
    // No refresh follows, so the longer list shows that the permission itself updates the open
    // screen.
    tmTechMakeAvailable("MediumGuns");
    EXPECT_EQ((std::vector<int32_t>{-1, CHASSIS1, -2, MEDIUM_GUNS}), listed()) << "the open screen follows";
    // The name is written with a small w and read back with a capital one, so the lookup does not
    // depend on case.
    tmTechMakeAvailable("Plasmaweapons");
    EXPECT_EQ(1, tmTechAvailableGet("PlasmaWeapons"));
    EXPECT_EQ(0, tmTechAvailableGet("NoSuchTech"));
    EXPECT_EQ((std::vector<int32_t>{-1, CHASSIS1, PLASMA, -2, MEDIUM_GUNS}), listed())
        << "the flag overrides bit 31 in a single-player game";
}

TEST_F(ResearchScreen, ChoosingATechnologyOfTwoLabsSelectsBothAndClicksToggleOneAndBoth)
{
    // Labs 0 and 2 will share a technology and lab 1 stays idle, which covers both kinds of click.
    labs(3);
    rmLabAssign(player, 0, MEDIUM_GUNS);
    rmLabAssign(player, 2, MEDIUM_GUNS);
    ASSERT_EQ(1, rmScreenOpen(mrGameRegion));
    choose(MEDIUM_GUNS);
    EXPECT_EQ((std::vector<int>{0, 2}), selectedLabs());
    EXPECT_EQ(MEDIUM_GUNS, rmScreen.selectedTech);
    rmLabClick(2);
    EXPECT_EQ((std::vector<int>{2}), selectedLabs()) << "one of them alone";
    rmLabClick(2);
    EXPECT_EQ((std::vector<int>{0, 2}), selectedLabs()) << "both again";
    rmLabClick(1);
    EXPECT_EQ((std::vector<int>{1}), selectedLabs()) << "an idle lab drops the researching ones";
    // Selecting an idle lab also gives up the technology and the list's highlight, so the three
    // never disagree.
    EXPECT_EQ(-1, rmScreen.selectedTech);
    EXPECT_EQ(nullptr, list()->highlighted);
    rmLabClick(1);
    EXPECT_TRUE(selectedLabs().empty()) << "a second click deselects it";
}

TEST_F(ResearchScreen, ACompletionUnderTheOpenScreenDeselectsItsLabsAndMarksTheRow)
{
    labs(2);
    rmLabAssign(player, 0, MEDIUM_GUNS);
    rmLabAssign(player, 1, MEDIUM_GUNS);
    ASSERT_EQ(1, rmScreenOpen(mrGameRegion));
    choose(MEDIUM_GUNS);
    ASSERT_EQ((std::vector<int>{0, 1}), selectedLabs());
    // So little time is left that a single update completes the research.
    rmTopicFind(player, MEDIUM_GUNS)->timeLeft = 1.0f;
    rmResearchUpdate();
    EXPECT_TRUE(selectedLabs().empty());
    EXPECT_EQ(LAB_IDLE, player->research.labs[0].state);
    // The highlight survives the completion, and the item now carries the new state.
    const auto* row = reinterpret_cast<const ResearchListRow*>(list()->highlighted->userData);
    EXPECT_EQ(RM_TECH_RESEARCHED, row->state);
}

TEST_F(ResearchScreen, ResearchStartsOnEverySelectedIdleLabOrTheFirstIdleOne)
{
    labs(4);
    ASSERT_EQ(1, rmScreenOpen(mrGameRegion));
    // Lab 2 is left out on purpose. It must still be idle after the start and is then the first
    // idle lab for the next one.
    for (int k : {0, 1, 3}) {
        rmLabClick(k);
    }
    choose(CHASSIS1);
    EXPECT_EQ((std::vector<int>{0, 1, 3}), selectedLabs()) << "idle labs stay selected";
    press("RM_ResearchItem");
    const ResearchTopic* topic = rmTopicFind(player, CHASSIS1);
    ASSERT_NE(nullptr, topic);
    // The three labs share one topic, which counts them, but each start asks for its own speech.
    EXPECT_EQ(3, topic->labs);
    EXPECT_EQ(LAB_IDLE, player->research.labs[2].state);
    EXPECT_TRUE(selectedLabs().empty());
    ASSERT_EQ(3u, speechRequestCount());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(0x040008AAu, speechRequestGet(i)->event);
        EXPECT_EQ(CHASSIS1, speechRequestGet(i)->variation);
    }
    // The previous start cleared the selection, so no idle lab is selected and lab 2 has to be
    // found.
    choose(MEDIUM_GUNS);
    press("RM_ResearchItem");
    EXPECT_EQ(LAB_RESEARCHING, player->research.labs[2].state) << "the first idle lab";
    choose(CHASSIS1);
    // The technology is granted after it was chosen, so it is still the chosen one when the button
    // is pressed.
    rmTechGrant(player, 1u << CHASSIS1);
    rmScreenRefresh();
    // Forgets the speeches of the earlier starts, so the zero below concerns this press alone.
    speechRequestsClear();
    press("RM_ResearchItem");
    EXPECT_EQ(0u, speechRequestCount()) << "a researched technology is not started";
}

TEST_F(ResearchScreen, InANetworkGameTheLabWaitsForItsCommand)
{
    labs(2);
    ASSERT_EQ(1, rmScreenOpen(mrGameRegion));
    netMultiplayerGame = 1;
    // The captain's index is global, so it is kept and put back right after the press.
    const int32_t captain = netCaptainIndex;
    netCaptainIndex = -1; // no one to send to
    rmLabClick(1);
    choose(MEDIUM_GUNS);
    press("RM_ResearchItem");
    netCaptainIndex = captain;
    // Lab 1 was clicked, so the request marks it and not lab 0, although lab 0 is idle too.
    EXPECT_EQ(LAB_START_REQUESTED, player->research.labs[1].state);
    EXPECT_EQ(nullptr, rmTopicFind(player, MEDIUM_GUNS)) << "nothing changes before the command runs";
    EXPECT_EQ(LAB_IDLE, player->research.labs[0].state);
    netMultiplayerGame = 0;
}

TEST_F(ResearchScreen, ClearingStopsTheSelectedLabsWithOneSpeechAndClearAllStopsEveryLab)
{
    labs(3);
    rmLabAssign(player, 0, CHASSIS1);
    rmLabAssign(player, 1, MEDIUM_GUNS);
    rmLabAssign(player, 2, MEDIUM_GUNS);
    ASSERT_EQ(1, rmScreenOpen(mrGameRegion));
    // Choosing the technology selects labs 1 and 2, so clearing touches these and leaves lab 0 at
    // work.
    choose(MEDIUM_GUNS);
    press("RM_ClearLab");
    EXPECT_EQ(LAB_IDLE, player->research.labs[1].state);
    EXPECT_EQ(LAB_IDLE, player->research.labs[2].state);
    EXPECT_EQ(LAB_RESEARCHING, player->research.labs[0].state);
    ASSERT_EQ(1u, speechRequestCount());
    EXPECT_EQ(0x040008ACu, speechRequestGet(0)->event);
    press("RM_SelectAll");
    EXPECT_EQ((std::vector<int>{1, 2}), selectedLabs()) << "the idle labs";
    speechRequestsClear();
    press("RM_ClearAllLabs");
    EXPECT_EQ(LAB_IDLE, player->research.labs[0].state);
    // With its last lab stopped, a topic leaves the player's list, so the list is empty here.
    EXPECT_EQ(nullptr, player->research.topics.head);
    EXPECT_TRUE(selectedLabs().empty());
    EXPECT_EQ(0u, speechRequestCount());
}

TEST_F(ResearchScreen, TheCanBuildListNamesOnlyTheRacesOwnTypes)
{
    struct Row {
        int32_t race;
        int32_t technology;
        // Empty for Medium Guns: the destroyer also needs Chassis2, which is not researched yet,
        // so the heading must be missing too.
        std::vector<int32_t> types;
    };
    const Row rows[] = {
        {0, CLOAK_DEFENSE, {CloakedFighter}},
        {1, CLOAK_DEFENSE, {DefenseFighter}},
        {0, DDDF_DFGF, {DDDFrigate}},
        {1, DDDF_DFGF, {DFGFrigate}},
        {0, MEDIUM_GUNS, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "race " << row.race << " technology " << row.technology);
        player->race = row.race;
        std::string expected = rmTechDescription(row.technology, row.race);
        for (size_t i = 0; i < row.types.size(); ++i) {
            // The heading comes before the first type alone, and a comma before each later one.
            // With a single type the text is the description, a blank line, the heading, a new
            // line, a blank and the name.
            expected += i == 0 ? std::string("\n\n") + langStrings[strCanBuild] + "\n" : ", ";
            expected += std::string(" ") + typeShipTypeNiceName(row.types[i]);
        }
        char text[652];
        rmDescriptionCompose(text, sizeof text, player, row.technology);
        EXPECT_EQ(expected, text);
    }
    // With Chassis2 researched, Medium Guns is the destroyer's last missing need.
    rmTechGrant(player, 1u << CHASSIS2);
    char text[652];
    rmDescriptionCompose(text, sizeof text, player, MEDIUM_GUNS);
    EXPECT_NE(nullptr, std::strstr(text, typeShipTypeNiceName(StandardDestroyer))) << "completed by the second need";
    char small[8];
    rmDescriptionCompose(small, sizeof small, player, MEDIUM_GUNS);
    // Eight bytes hold seven characters and the ending zero.
    EXPECT_EQ(7u, std::strlen(small)) << "cut to the room";
}

TEST_F(ResearchScreen, TheManagersResearchAndShipViewRegionsAreBoundByName)
{
    labs(1);
    // Opening brings in the research screen; the other two are loaded by hand below so that
    // feScreenFind can reach them.
    ASSERT_EQ(1, rmScreenOpen(mrGameRegion));
    svInit();
    FibFile* construction = feFibLoad("FEMan\\Construction_Manager.fib");
    FibFile* launch = feFibLoad("FEMan\\Launch_Manager2.fib");
    int32_t shipViews = 0;
    for (const char* name : {"Research_Manager", "Construction_manager", "Launch_Manager"}) {
        const FibScreen* screen = feScreenFind(name);
        ASSERT_NE(nullptr, screen) << name;
        for (int32_t a = 0; a < screen->nAtoms; ++a) {
            const FibAtom& atom = screen->atoms[a];
            // An atom may have no name, and a std::string must not be built from null.
            const std::string atomName = atom.name != nullptr ? atom.name : "";
            // rfind with position 0 can match at the start only, so this tests for a prefix.
            if (atom.type == FA_USER_REGION && (atomName.rfind("RM_", 0) == 0 || atomName.rfind("SV_", 0) == 0)) {
                EXPECT_NE(nullptr, feDrawCallbackFind(atom.name)) << name << ": " << atomName;
                shipViews += atomName.rfind("SV_", 0) == 0 ? 1 : 0;
            }
        }
    }
    // One picture and six lines make 7 regions, and two managers make 14.
    EXPECT_EQ(14, shipViews) << "the picture and six stat lines on both managers";
    feFibUnload(launch);
    feFibUnload(construction);
    svExit();
}

// A word ends before the next blank, hyphen or line break, which is left for the following call.
// This lets a caller try word after word and break the line in between.
TEST(ResearchTexts, NextWordCopyTakesLeadingBlanksAndHyphensThenOneWord)
{
    struct Row {
        const char* before;
        const char* source;
        // The room of the whole destination with its ending zero. In the last row 5 leaves four
        // characters, "abcd", and the rest of the cut word is skipped, so reading goes on at "
        // ij".
        size_t capacity;
        const char* after;
        const char* rest;
    };
    const Row rows[] = {
        {"", "alpha beta", 32, "alpha", " beta"},
        {"alpha", " beta gamma", 32, "alpha beta", " gamma"},
        {"", "- -self-made", 32, "- -self", "-made"},
        {"", "line\nnext", 32, "line", "\nnext"},
        {"", "", 32, "", ""},
        {"ab", "cdefgh ij", 5, "abcd", " ij"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        char destination[32];
        // The word is appended to what is already there, so the destination must hold an ended
        // string before the call.
        std::strcpy(destination, row.before);
        const char* rest = rmNextWordCopy(destination, row.capacity, row.source);
        EXPECT_STREQ(row.after, destination);
        EXPECT_STREQ(row.rest, rest);
    }
}

TEST(ResearchTexts, NamesAndDescriptionsTakeTheRaceVariantsOfTwoTechnologies)
{
    EXPECT_STREQ(langStrings[strNewAlloys], rmTechDisplayName(NEW_ALLOYS, 1));
    EXPECT_STREQ(langStrings[strCloakFighter], rmTechDisplayName(CLOAK_DEFENSE, 0));
    EXPECT_STREQ(langStrings[strDefenseFighterTech], rmTechDisplayName(CLOAK_DEFENSE, 1));
    EXPECT_STREQ(langStrings[strDDDFTech], rmTechBaseDisplayName(DDDF_DFGF));
    EXPECT_STREQ(langStrings[strDFGFTech], rmTechDisplayName(DDDF_DFGF, 1));
    EXPECT_STREQ(langStrings[strR1CloakFighterinfo], rmTechDescription(CLOAK_DEFENSE, 0));
    EXPECT_STREQ(langStrings[strR2DFGFTechinfo], rmTechDescription(DDDF_DFGF, 1));
    // This description differs by race as well, though the technology is not one of the two whose
    // names do.
    EXPECT_STREQ(langStrings[strR2MassDrive1Ktinfo], rmTechDescription(MASS_DRIVE_1KT, 1));
    // A number without a technology gives an empty string and not null, so the result can be
    // printed as it is.
    EXPECT_STREQ("", rmTechDisplayName(30, 0));
}

} // namespace
