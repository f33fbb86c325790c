// The campaign's mission flow: paths, the mission scripts' table, the
// developer warp line, a mission file's campaign keywords, the fleet-strength
// rule, and the cinematics the campaign and the scripts ask for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ai/aiplayer.h"
#include "ai/aivar.h"
#include "core/calllog.h"
#include "core/file.h"
#include "core/mem.h"
#include "core/tweak.h"
#include "ingame/mr.h"
#include "ingame/tm.h"
#include "missions/missions.h"
#include "orders/cmd.h"
#include "orders/parade.h"
#include "orders/sel.h"
#include "script/nis.h"
#include "script/qivgame.h"
#include "script/sp.h"
#include "tests/support/fake_gl.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_universe.h"
#include "ui/region.h"
#include "universe/shipstatics.h"
#include "universe/statics.h"
#include "universe/univ.h"

namespace {

// The data path moved to a folder of the test's own while it lives.
class DataFolder {
public:
    // The members are initialised before this body runs, so before_ holds the old base path by the
    // time the body replaces it. It is kept as a std::string, a copy of its own, because it has to
    // outlast later path calls.
    DataFolder() : before_(fileFullPathBuild("", 0)) { EXPECT_TRUE(fileBasePathSet(folder_.path().c_str())); }
    // A destructor's body runs before its members are destroyed, so the data path has already left
    // the folder when folder_ goes.
    ~DataFolder() { fileBasePathSet(before_.c_str()); }
    void write(const std::string& name, const std::string& text) const { folder_.write(name, text); }

private:
    TempFolder folder_;
    std::string before_;
};

} // namespace

TEST(CampaignFlow, MissionPathsFitTheirBuffers)
{
    // The result arrives in the two globals, and the next call overwrites them. A one-digit
    // mission number is padded: 7 gives "Mission07", just as 16 gives "Mission16".
    spMissionPaths(7);
    EXPECT_STREQ("SinglePlayer\\Mission07\\", spMissionDirectory);
    EXPECT_STREQ("Mission07.mission", spMissionFile);
    spMissionPaths(16);
    EXPECT_STREQ("SinglePlayer\\Mission16\\", spMissionDirectory);
    EXPECT_STREQ("Mission16.mission", spMissionFile);
}

TEST(CampaignFlow, TheWatchTableMapsScriptsToIndicesAndBack)
{
    for (int32_t index = 0; index <= MISSION_TUTORIAL_INDEX; ++index) {
        const SpLevelWatch watch = spMissionWatchByIndex(index);
        // Stops at a null watch, because the round trip below would have nothing to look up.
        // Within this range both lookups, by index and from index, have to return the same
        // function.
        ASSERT_NE(nullptr, watch) << index;
        EXPECT_EQ(index, spMissionIndexOfWatch(watch));
        EXPECT_EQ(watch, spMissionWatchFromIndex(index));
    }
    EXPECT_EQ(MISSION_NO_WATCH, spMissionIndexOfWatch(nullptr));
    EXPECT_EQ(nullptr, spMissionWatchFromIndex(17));
    EXPECT_EQ(nullptr, spMissionWatchFromIndex(-1));
    EXPECT_EQ(nullptr, spMissionWatchByIndex(18));
    EXPECT_EQ(-1, spMissionIndexOfWatch(mission01Init)) << "a function that is no level watch";
}

TEST(CampaignFlowDeathTest, AMissionOutsideTheCampaignIsFatal)
{
    // EXPECT_EXIT runs the call in a child process, so the fatal exit ends that process and not
    // the test run. The message must quote the refused number.
    EXPECT_EXIT(spMissionScriptStart(17), testFatalExit(), "Unsupported mission #17");
    EXPECT_EXIT(spMissionScriptStart(0), testFatalExit(), "Unsupported mission #0");
}

TEST(CampaignFlow, TheWarpLineStartsALaterMissionOnlyWhenItReadsExactly)
{
    // A result of 0 means no warp. The keyword has to match in case and stand on the first line: a
    // WarpFleet line ahead of "WarpTo 7" gives 0. Lines after it do no harm, 16 is still accepted,
    // and 1 and 17 are refused.
    const struct {
        const char* text; // null: no file
        int32_t mission;
    } cases[] = {
        {nullptr, 0},
        {"", 0},
        {"WarpTo 7\nWarpStartRU 3000\n", 7},
        {"WarpTo 16", 16},
        {"WarpTo 1", 0},
        {"WarpTo 17", 0},
        {"warpto 7", 0},
        {"WarpTo seven", 0},
        {"WarpFleet Carrier 1\nWarpTo 7", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(no file)");
        // Built anew for each case and gone at the end of the pass, so a Warp.script from one case
        // can't be read by the next.
        DataFolder data;
        if (c.text != nullptr) {
            data.write("Warp.script", c.text);
        }
        EXPECT_EQ(c.mission, spWarpTargetRead());
    }
}

class CampaignUniverse : public TestUniverseFixture {
protected:
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        // The game view the input lock restricts.
        keptGameRegion = mrGameRegion;
        mrGameRegion = &gameRegion;
        // The campaign state is global and outlives a test. A whole copy is taken here and put
        // back in TearDown, so tests may change its fields without restoring them one by one.
        kept = spCampaignState;
        std::memcpy(keptLow, spBaseFleetStrengthLow, sizeof keptLow);
        std::memcpy(keptHigh, spBaseFleetStrengthHigh, sizeof keptHigh);
        // Cleared after the copy above, so the list a test fills starts empty while the earlier
        // list head stays in the kept state.
        spCampaignState.pendingList = {};
        aivarInitAll();
        // Starts the call counts from zero, which the tests that compare callLogCountOf with exact
        // numbers depend on.
        callLogClear();
    }
    void TearDown() override
    {
        aivarFreeAll();
        // Takes the head again on each pass, because the node just handled has been released. The
        // ships the nodes point to belong to the universe and are not freed here. This has to come
        // before the saved state is copied back.
        while (ListNode* node = spPendingList.head) {
            listNodeUnlink(node);
            memRelease(node);
        }
        spCampaignState = kept;
        std::memcpy(spBaseFleetStrengthLow, keptLow, sizeof keptLow);
        std::memcpy(spBaseFleetStrengthHigh, keptHigh, sizeof keptHigh);
        spCurrentNis = -1;
        spCurrentNislet = -1;
        // The input is unlocked while mrGameRegion still points to this fixture's region. Once the
        // pointer is put back, the lock's region could no longer be reached through it.
        spGameInputUnlock();
        mrGameRegion = keptGameRegion;
        TestUniverseFixture::TearDown();
    }
    // Queues a ship as if it waited between missions. The node is allocated on its own with
    // memAlloc, so TearDown can release it with memRelease without touching the ship.
    static void pend(Ship* ship)
    {
        auto* node = static_cast<ListNode*>(memAlloc(sizeof(ListNode), 0));
        listAppend(&spPendingList, node, ship);
    }
    Region gameRegion{};
    Region* keptGameRegion = nullptr;
    SpCampaignState kept{};
    float keptLow[SP_FLEET_STRENGTH_LEVELS];
    float keptHigh[SP_FLEET_STRENGTH_LEVELS];
};

TEST_F(CampaignUniverse, TheMissionKeywordsSetTheStateAndTheEnemyRace)
{
    // The first row gives the defaults: no cinematics, a hyperspace jump on completion, asteroids
    // that stand still and enemy race R2. "5, nohyperspace" still sets cinematic 5 but leaves the
    // jump on, and a load cinematic of 40 is turned down and reads as 0.
    const struct {
        const char* text;
        int32_t completeNis;
        int32_t completeHyperspace;
        int32_t loadNis;
        int32_t enemyRace;
        int32_t asteroidsMove;
    } cases[] = {
        {"", 0, 1, 0, R2, 0},
        {"onMissionComplete 5 NOHYPERSPACE\n", 5, 0, 0, R2, 0},
        {"onMissionComplete 5, nohyperspace\n", 5, 1, 0, R2, 0},
        {"onMissionComplete 3\nonMissionLoad 2\nAsteroid0sCanMove TRUE\n", 3, 1, 2, R2, 1},
        {"MissionStartEnemyRace P1\nMissionStartEnemyRUs 900\n", 0, 1, 0, P1, 0},
        {"onMissionLoad 40\n", 0, 1, 0, R2, 0},
    };
    // The nebulae's clean-up puts the background colour back.
    FakeGL gl;
    // With player 0 as R1, a file that names no enemy race has to give player 1 the race R2.
    // MissionStartEnemyRace overrides that, as the P1 row shows.
    universe.players[0].race = R1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DataFolder data;
        data.write("SinglePlayer/MissionXX/MissionXX.mission", c.text);
        // Whatever the earlier mission left.
        spCampaignState.completeNis = 9;
        // The stale values differ from the defaults, so the load must reset them even when the
        // file is empty: the first row has to turn 9, 0, 9 and 77 harvested units into 0, 1, 0 and
        // 0.
        spCampaignState.completeHyperspace = 0;
        spCampaignState.loadNis = 9;
        spCampaignState.rusHarvested = 77;
        spCampaignState.asteroidsCanMove = 0;
        universe.players[1].race = P2;
        spLevelScriptLoad("SinglePlayer\\MissionXX\\", "MissionXX.mission");
        EXPECT_EQ(c.completeNis, spCampaignState.completeNis);
        EXPECT_EQ(c.completeHyperspace, spCampaignState.completeHyperspace);
        EXPECT_EQ(c.loadNis, spCampaignState.loadNis);
        EXPECT_EQ(c.enemyRace, universe.players[1].race);
        EXPECT_EQ(c.asteroidsMove, spCampaignState.asteroidsCanMove);
        EXPECT_EQ(0, spCampaignState.rusHarvested);
    }
}

TEST_F(CampaignUniverse, TheBaseStrengthLinesFillOnlyMissionsOfTheTable)
{
    // A line holds a mission, a low and a high strength, with or without commas between them. 23
    // is the last mission accepted, 24 and -1 fall outside the table, and "7 100" lacks its high
    // value, so it fills neither array.
    const struct {
        const char* line;
        int32_t mission; // -1: none filled
        float low, high;
    } cases[] = {
        {"5 100 300", 5, 100.0f, 300.0f},
        {"6, 50.5, 75", 6, 50.5f, 75.0f},
        {"23 1 2", 23, 1.0f, 2.0f},
        {"24 1 2", -1, 0, 0},
        {"-1 1 2", -1, 0, 0},
        {"7 100", -1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::memset(spBaseFleetStrengthLow, 0, sizeof spBaseFleetStrengthLow);
        std::memset(spBaseFleetStrengthHigh, 0, sizeof spBaseFleetStrengthHigh);
        char value[64];
        // The reader gets a writable copy of the line, so it may cut the text up in place without
        // touching the string literal.
        std::snprintf(value, sizeof value, "%s", c.line);
        spReadBaseFleetStrength("", value, nullptr, 0);
        // Walks the whole table, so a value stored in the wrong slot is caught too. A mission of
        // -1 equals no index, which makes the expected value 0 in each slot.
        for (int32_t m = 0; m < SP_FLEET_STRENGTH_LEVELS; ++m) {
            EXPECT_EQ(m == c.mission ? c.low : 0.0f, spBaseFleetStrengthLow[m]) << m;
            EXPECT_EQ(m == c.mission ? c.high : 0.0f, spBaseFleetStrengthHigh[m]) << m;
        }
    }
}

namespace {
float givenStrength = 0.0f;
// The ratio's computation takes a plain function without arguments and picks its result up from
// spFleetStrength, so the strength to report has to come in through a file-level variable.
void strengthGiven()
{
    spFleetStrength = givenStrength;
}
} // namespace

TEST_F(CampaignUniverse, TheRatioFollowsTheFleetBetweenTheBaseStrengths)
{
    // Between the base strengths the ratio is linear: a strength of 200 gives (200 - 100) / (300 -
    // 100) = 0.5. Outside them it is held to 0 or 1. Mission 5 has equal ends, a range of zero
    // that can't be divided by, and gives 0 even for 1000.
    spBaseFleetStrengthLow[4] = 100.0f;
    spBaseFleetStrengthHigh[4] = 300.0f;
    spBaseFleetStrengthLow[5] = 300.0f;
    spBaseFleetStrengthHigh[5] = 300.0f;
    const struct {
        int32_t mission;
        float strength;
        float ratio;
    } cases[] = {
        {4, 100.0f, 0.0f},  {4, 200.0f, 0.5f}, {4, 300.0f, 1.0f},
        {4, 1000.0f, 1.0f}, {4, 50.0f, 0.0f},  {3, 1000.0f, 0.0f}, // no base strengths
        {5, 1000.0f, 0.0f},                                        // low not below high
    };
    for (const auto& c : cases) {
        givenStrength = c.strength;
        // No case expects 0.7, so a path that returned without setting the ratio would show up,
        // also where the answer is 0.
        spFleetStrengthRatio = 0.7f;
        spFleetStrengthRatioCompute(c.mission, strengthGiven);
        EXPECT_EQ(c.ratio, spFleetStrengthRatio) << c.mission << " " << c.strength;
    }
}

TEST_F(CampaignUniverse, ThePendingFleetCountsItsShipsButNoMothershipAndNoOtherPlayer)
{
    Ship* mothership = contents.motherships[0];
    Ship* frigate = contents.ships[8];
    universe.players[0].resourceUnits = 250;
    // The mothership stays on the list for the second count as well. That count then sees three
    // ships, and just player 0's frigate may add its build cost to the 250 resource units.
    pend(mothership);
    spFleetStrength = 0.0f;
    spPendingFleetStrength();
    EXPECT_EQ(250.0f, spFleetStrength) << "a mothership alone adds nothing";
    pend(frigate);
    pend(contents.ships[TEST_SHIPS_PER_PLAYER + 8]); // player 1's frigate
    // Cleared again so that the second total can't rest on what the first call left behind.
    spFleetStrength = 0.0f;
    spPendingFleetStrength();
    EXPECT_EQ(250.0f + float(univShipStaticsOf(frigate)->buildCost), spFleetStrength);
}

TEST_F(CampaignUniverse, CampaignCinematicsTakeTheNamesOfPlayerZerosRace)
{
    // The cinematic's number is not the number in its file name: 4 plays "03" and 3 plays "04".
    // The race suffix is optional too, absent for 3 and followed by a letter for 8.
    const struct {
        int32_t race;
        int32_t nis;
        const char* name;
        const char* script;
        int32_t centre;
    } cases[] = {
        {R2, 4, "nis\\n03r2.nis", "nis\\n03r2.script", 1},   {R1, 4, "nis\\n03r1.nis", "nis\\n03r1.script", 1},
        {R1, 1, "nis\\n01r1.nis", "nis\\n01r1.script", 0},   {R2, 3, "nis\\n04.nis", "nis\\n04.script", 1},
        {R2, 8, "nis\\n08r2a.nis", "nis\\n08r2a.script", 1},
    };
    for (const auto& c : cases) {
        universe.players[0].race = c.race;
        std::string name;
        std::string script;
        // Starts at a value that no row expects, so the check proves that the call wrote the flag.
        int32_t centre = -1;
        ASSERT_TRUE(spNisSelect(&name, &script, &centre, c.nis));
        EXPECT_EQ(c.name, name);
        EXPECT_EQ(c.script, script);
        EXPECT_EQ(c.centre, centre);
        // A successful selection also records the cinematic as the current one, which
        // spNisFinished later relies on to name its report.
        EXPECT_EQ(c.nis, spCurrentNis);
    }
    std::string name;
    std::string script;
    int32_t centre = 0;
    EXPECT_FALSE(spNisSelect(&name, &script, &centre, 0));
    EXPECT_FALSE(spNisSelect(&name, &script, &centre, 13));
}

TEST_F(CampaignUniverse, ShortCinematicsTakeTheirSlotAndTheCurrentPlayersSuffix)
{
    // The last digit can pick the letter, as 120, 121 and 132 end in a, b and c, but 92 gives
    // "m06a", so the number alone doesn't spell the name. P1 gets the same r2 suffix as R2, and
    // 120 carries no race at all.
    const struct {
        int32_t race;
        int32_t nislet;
        const char* name; // null: an empty slot
    } cases[] = {
        {R1, 120, "nis\\m12a.nis"},
        {R1, 121, "nis\\m12br1.nis"},
        {R2, 121, "nis\\m12br2.nis"},
        {P1, 121, "nis\\m12br2.nis"},
        {R2, 92, "nis\\m06a.nis"},
        {R1, 152, nullptr},
        {R1, 10, nullptr},
        {R1, 132, "nis\\m13cr1.nis"},
        {R1, 131, nullptr},
        {R1, 170, nullptr},
        {R1, 123, nullptr},
    };
    universe.curPlayer = &universe.players[0];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nislet);
        universe.players[0].race = c.race;
        std::string name;
        std::string script;
        // Reset for each case, so an empty slot can be seen to leave the current nislet untouched.
        spCurrentNislet = -1;
        EXPECT_EQ(c.name != nullptr, spNisletSelect(&name, &script, c.nislet));
        if (c.name != nullptr) {
            EXPECT_EQ(c.name, name);
            // The script shares the cinematic's stem: the four characters of ".nis" are cut off
            // and ".script" is added, so "m12a.nis" pairs with "m12a.script".
            EXPECT_EQ(name.substr(0, name.size() - 4) + ".script", script);
            EXPECT_EQ(c.nislet, spCurrentNislet);
        } else {
            EXPECT_EQ(-1, spCurrentNislet);
        }
    }
}

TEST_F(CampaignUniverse, ScriptRequestsPlayTheirCinematicAndAreDeleted)
{
    universe.players[0].race = R2;
    universe.curPlayer = &universe.players[0];
    // "PlayNis" 0 is deleted without playing.
    aivarWrite(aivarNew("PlayNis"), 0); // a script's "G_PlayNis"
    spNisRequestsStep();
    // The lookup goes by suffix, so it would also find a variable with a team's prefix. Null
    // therefore means that no such request is left under either kind of name.
    EXPECT_EQ(nullptr, aivarLookupSuffix("PlayNis"));
    EXPECT_EQ(0u, callLogCountOf("spNisPlay"));
    // A team's "PlayNis" 4 plays, then its nislet request.  The sample data
    // has neither cinematic: each is skipped and reported complete at once,
    // so the mission goes on and the input is free again.
    aivarWrite(aivarNew("Team1.PlayNis"), 4);
    aivarWrite(aivarNew("PlayNislet"), 121);
    spNisRequestsStep();
    EXPECT_EQ(nullptr, aivarLookupSuffix("PlayNis"));
    EXPECT_EQ(nullptr, aivarLookupSuffix("PlayNislet"));
    // Both requests are taken up in a single step, one call to spNisPlay each, while nisStart
    // stays at zero because there is no cinematic to start.
    EXPECT_EQ(2u, callLogCountOf("spNisPlay"));
    EXPECT_EQ(0u, callLogCountOf("nisStart"));
    for (const char* report : {"Nis4Complete", "Nislet121Complete"}) {
        const AIVar* variable = aivarLookup(report);
        ASSERT_NE(nullptr, variable) << report;
        EXPECT_EQ(1, variable->value) << report;
    }
    EXPECT_EQ(-1, spCurrentNis);
    EXPECT_EQ(-1, spCurrentNislet);
    EXPECT_EQ(0, spInputLockFlags);
}

namespace {

std::vector<std::string> savedGames;

// Takes the autosave writer's place and notes the file name, so the test can count the saves
// without a game being written.
int32_t saveRecorded(const char* fileName)
{
    savedGames.emplace_back(fileName);
    return 1;
}

} // namespace

TEST_F(CampaignUniverse, TheEndOfACinematicReportsItOnceAndUnlocksTheInput)
{
    savedGames.clear();
    qivAutosaveWriterSet(saveRecorded);
    universe.players[0].race = R1;
    universe.curPlayer = &universe.players[0];
    // One of the two numbers is set and the other is -1, which tells spNisFinished whether to
    // report a Nis or a Nislet.
    const struct {
        int32_t nis;
        int32_t nislet;
        const char* variable;
    } cases[] = {{4, -1, "Nis4Complete"}, {-1, 121, "Nislet121Complete"}};
    for (const auto& c : cases) {
        spCurrentNis = c.nis;
        spCurrentNislet = c.nislet;
        // The lock is taken by hand because this test calls the end of the cinematic without
        // having played it.
        spGameInputLock(SP_LOCK_INTERFACE);
        spNisFinished();
        const AIVar* report = aivarLookup(c.variable);
        ASSERT_NE(nullptr, report) << c.variable;
        EXPECT_EQ(1, report->value);
        EXPECT_EQ(0, spInputLockFlags);
        EXPECT_EQ(-1, spCurrentNis);
        EXPECT_EQ(-1, spCurrentNislet);
        EXPECT_TRUE(spNisPlayingName.empty());
    }
    EXPECT_TRUE(savedGames.empty()) << "only the opening cinematic saves the game";
    // The opening cinematic gives the player its mothership back, puts its
    // light interceptors into their custom formation and saves the game once.
    universe.players[0].mothership = nullptr;
    spCurrentNis = SP_NIS_OPENING;
    spNisFinished();
    // The recorder is removed before the checks that follow, since a failing ASSERT leaves the
    // test at once and would keep it installed.
    qivAutosaveWriterSet(nullptr);
    EXPECT_EQ(contents.motherships[0], universe.players[0].mothership);
    EXPECT_EQ(1u, savedGames.size());
    int32_t inFormation = 0;
    for (const Ship* ship : contents.ships) {
        if (ship->owner == &universe.players[0] && ship->shipType == LightInterceptor) {
            ASSERT_NE(nullptr, ship->order);
            EXPECT_EQ(CUSTOM_FORMATION, ship->order->formationType);
            ++inFormation;
        }
    }
    // The loop above would also pass if it met no interceptor, so the count proves that five ships
    // were really checked.
    EXPECT_EQ(5, inFormation);
}

TEST_F(CampaignUniverse, TheEndOfTheCampaignStopsTheSceneUntilTheGameEnds)
{
    selCurrent->numShips = 0;
    selCurrent->ship[selCurrent->numShips++] = contents.ships[0];
    mrSceneShown = 1;
    spCampaignEnded = 0;
    universe.time = 123.5f;
    universe.gameOverTime = 0.0f;
    spCampaignEnd();
    EXPECT_EQ(0, selCurrent->numShips);
    EXPECT_EQ(0, mrSceneShown) << "the game view no longer draws the universe";
    EXPECT_EQ(1, spCampaignEnded) << "the game over returns to the main menu";
    // The game-over time is the universe time at the call, 123.5 here, without any delay added.
    EXPECT_EQ(123.5f, universe.gameOverTime);
    spGameEndCleanup();
    EXPECT_EQ(1, mrSceneShown) << "the next game's view draws the universe again";
    spCampaignEnded = 0;
    universe.gameOverTime = 0.0f;
}

TEST_F(CampaignUniverse, TheCampaignsComputerPlayerBecomesTheCurrentOneAgainstPlayerZero)
{
    AIPlayer computer{};
    spComputerPlayerHandOver(&computer, 0);
    EXPECT_EQ(&computer, aiCurrentPlayer);
    EXPECT_EQ(&universe.players[0], computer.enemy);
    spComputerPlayerHandOver(nullptr, 0);
    EXPECT_EQ(&computer, aiCurrentPlayer) << "a game without a computer player keeps the current one";
    // The computer player is a local variable, so the global pointer to it must be cleared before
    // the test returns and it goes out of scope.
    aiCurrentPlayer = nullptr;
}

namespace {

// Counts by walking the universe's ship list. The fixture already has ships, so callers take the
// count before and after and compare the two.
int32_t countOf(const PlayerRecord* player, int32_t type)
{
    int32_t count = 0;
    for (const ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        const auto* ship = static_cast<const Ship*>(node->object);
        count += ship->owner == player && ship->shipType == type ? 1 : 0;
    }
    return count;
}

int32_t labsOf(const PlayerRecord* player)
{
    int32_t labs = 0;
    for (const ResearchLab& lab : player->research.labs) {
        labs += lab.state != LAB_NONE ? 1 : 0;
    }
    return labs;
}

} // namespace

TEST_F(CampaignUniverse, TheWarpFleetGathersInTheParadeOfANewMothershipAtTheStartPoint)
{
    DataFolder data;
    data.write("Warp.script", "WarpTo 7\nWarpStartRU 3000\nWarpFleet StandardFrigate 2\n"
                              "WarpFleet ResearchShip 1\nWarpFleet LightInterceptor 0\n");
    PlayerRecord* player = &universe.players[0];
    player->race = R1;
    universe.curPlayer = player;
    universe.curPlayerIndex = 0;
    const int32_t frigates = countOf(player, StandardFrigate);
    const int32_t interceptors = countOf(player, LightInterceptor);
    const int32_t labs = labsOf(player);
    // The start point is x, y and z followed by a heading in degrees. The sine of 90 degrees is 1,
    // which is why m23 is expected at 1 below, with either sign accepted.
    const float start[4] = {100.0f, 200.0f, 300.0f, 90.0f};
    spWarpFleetCreate(start);

    Ship* mothership = player->mothership;
    ASSERT_NE(contents.motherships[0], mothership);
    EXPECT_EQ(player, mothership->owner);
    EXPECT_FLOAT_EQ(100.0f, mothership->position.x);
    EXPECT_FLOAT_EQ(200.0f, mothership->position.y);
    EXPECT_FLOAT_EQ(300.0f, mothership->position.z);
    EXPECT_NEAR(1.0f, std::abs(mothership->rotation.m23), 1e-5f) << "turned a quarter about its up axis";
    EXPECT_EQ(3000, player->resourceUnits);
    EXPECT_EQ(frigates + 2, countOf(player, StandardFrigate));
    EXPECT_EQ(interceptors, countOf(player, LightInterceptor)) << "a count of 0 makes nothing";
    EXPECT_EQ(labs + 1, labsOf(player)) << "the research ship brings its lab";
    int32_t inParade = 0;
    for (const ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        const auto* ship = static_cast<const Ship*>(node->object);
        // Another player's ship is treated as having no order. The type is tested before the
        // parade data is read, because order->parade is cast to ParadeData and that holds just for
        // a parade order.
        const GroupOrder* order = ship->owner == player ? ship->order : nullptr;
        if (order != nullptr && order->type == ORDER_PARADE &&
            static_cast<const ParadeData*>(order->parade)->host == mothership) {
            ++inParade;
        }
    }
    EXPECT_EQ(3, inParade) << "the frigates and the research ship fly in the mothership's parade";
}

TEST_F(CampaignUniverse, TheWarpFleetsStrengthIsItsShipsBuildCostsAndItsUnits)
{
    DataFolder data;
    data.write("Warp.script", "WarpTo 7\nWarpStartRU 1000\nWarpFleet StandardFrigate 2\nWarpFleet Mothership 1\n");
    universe.players[0].race = R1;
    const float frigate = float(univShipStatics(StandardFrigate, R1)->buildCost);
    // With a cost of 0 the low and high strengths set below would be equal and the ratio would be
    // 0, so the test stops here instead.
    ASSERT_GT(frigate, 0.0f);
    spBaseFleetStrengthLow[7] = 1000.0f;
    // The range is four frigates wide and the fleet has two, so the ratio is 2 / 4 = 0.5. The 1000
    // starting units are exactly the low end and cancel out.
    spBaseFleetStrengthHigh[7] = 1000.0f + 4.0f * frigate;
    spFleetStrengthRatioCompute(7, spWarpFleetStrength);
    EXPECT_FLOAT_EQ(1000.0f + 2.0f * frigate, spFleetStrength) << "a mothership adds nothing";
    EXPECT_FLOAT_EQ(0.5f, spFleetStrengthRatio);
}

using CampaignUniverseDeathTest = CampaignUniverse;

TEST_F(CampaignUniverseDeathTest, AWarpFleetLineThatNamesNoShipTypeIsFatal)
{
    DataFolder data;
    data.write("Warp.script", "WarpTo 7\nWarpFleet Frigatoid 2\n");
    // The message quotes the rest of the line after the keyword, count included, so the faulty
    // line can be found in the script.
    EXPECT_EXIT(spWarpFleetStrength(), testFatalExit(), "Bad shiptype in Frigatoid 2");
}

TEST_F(CampaignUniverse, AWarpGrantsTheTechnologiesOfItsMissionAndEveryEarlierOne)
{
    tmTechStatesClear();
    for (int32_t flag = 0; flag < TM_TECH_FLAGS; ++flag) {
        // Cleared along with the technology states, so what is found afterwards comes from the
        // grant and not from an earlier test.
        tmTechAllowed[flag] = 0;
    }
    spWarpTechGrant(7);
    for (const char* bought : {"MassDrive1Mt", "FireControl", "PlasmaWeapons", "Chassis3", "IonWeapons",
                               "MassDrive100Kt", "Chassis2", "MediumGuns", "Chassis1", "MassDrive10Kt",
                               "MassDrive1Kt"}) {
        EXPECT_EQ(1, tmTechBought(bought)) << bought;
    }
    EXPECT_EQ(0, tmTechBought("DDDFDFGFTech")) << "mission 7 only offers it";
    EXPECT_NE(0, tmTechAvailableGet("DDDFDFGFTech"));
    for (const char* later : {"TargetingSystems", "RepairTech", "HeavyGuns"}) {
        EXPECT_EQ(0, tmTechBought(later)) << later;
        EXPECT_EQ(0, tmTechAvailableGet(later)) << later;
    }
    // Granted on top of mission 7's technologies. HeavyGuns was neither bought nor on offer a
    // moment ago, so it must come from this call.
    spWarpTechGrant(16);
    EXPECT_EQ(1, tmTechBought("HeavyGuns")) << "missions 15 and 16 start at the first row";
    tmTechStatesClear();
}

TEST_F(CampaignUniverse, AWarpStartMarksItsFleetsShipTypesForLoading)
{
    DataFolder data;
    data.write("Warp.script", "WarpTo 7\nWarpFleet Carrier 1\nWarpFleet P1Fighter 3\nWarpFleet HeavyCruiser 0\n");
    universe.players[0].race = R2;
    ShipStatics* marked[] = {univShipStatics(Carrier, R2), univShipStatics(P1Fighter, P1),
                             univShipStatics(Mothership, R2)};
    ShipStatics* unmarked = univShipStatics(HeavyCruiser, R2);
    // Hides the fixture's member of the same name within this test. Slots 0 to 2 hold the flags of
    // the marked types and slot 3 those of the unmarked one.
    uint8_t kept[4];
    for (int i = 0; i < 3; ++i) {
        kept[i] = marked[i]->loadFlags;
        // Clears just the one bit and leaves the other load flags alone. The statics are shared
        // with other tests, so the old bytes are put back at the end.
        marked[i]->loadFlags &= uint8_t(~STATICS_NEEDED);
    }
    kept[3] = unmarked->loadFlags;
    unmarked->loadFlags &= uint8_t(~STATICS_NEEDED);
    const int32_t keptWarp = spWarpMission;

    spWarpMission = 0;
    spWarpScriptLoad();
    EXPECT_EQ(0u, marked[0]->loadFlags & STATICS_NEEDED) << "only a warp start reads the fleet";
    spWarpMission = 7;
    spWarpScriptLoad();
    for (const ShipStatics* statics : marked) {
        EXPECT_NE(0u, statics->loadFlags & STATICS_NEEDED)
            << "player 0's race for its own types, the first race for the others, and the mothership";
    }
    EXPECT_EQ(0u, unmarked->loadFlags & STATICS_NEEDED) << "a count of 0 needs nothing";

    spWarpMission = keptWarp;
    for (int i = 0; i < 3; ++i) {
        marked[i]->loadFlags = kept[i];
    }
    unmarked->loadFlags = kept[3];
}
