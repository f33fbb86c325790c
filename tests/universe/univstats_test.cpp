// Game statistics: kill and loss attribution, the starting fleet value, the
// report's checks and contents, the report's file name, the formats it
// trusts, and the sync checksum with its ship records.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/lang.h"
#include "core/maingame.h"
#include "core/tweakfiles.h"
#include "net/netglue.h"
#include "orders/cmd.h"
#include "script/sp.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_universe.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univstats.h"

namespace {

class Stats : public TestUniverseFixture {
protected:
    // The base fixture comes first because the tests read its ships. The language strings are
    // loaded because the checks' messages are compared with entries of langStrings; if they fail
    // to load, the assertion stops the test before its body.
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        ASSERT_EQ(1, langStringsLoad(0));
        univStatsClear();
        keptResources = gameDescription.startingResources;
    }
    // Runs even when an assertion left the test body early, so the globals a test switched
    // (campaign flag, log stream, starting resources) do not reach the next test. The base fixture
    // goes down last, the reverse of SetUp.
    void TearDown() override
    {
        gameDescription.startingResources = keptResources;
        singlePlayerGame = 0;
        univSyncLogFile = nullptr;
        langStringsFree();
        TestUniverseFixture::TearDown();
    }
    // What a stream received.
    static std::string drained(FILE* file)
    {
        // A stream opened for update must be flushed or repositioned between writing and reading.
        // Afterwards the position is at the end of the file.
        std::fflush(file);
        std::rewind(file);
        std::string text;
        char buffer[4096];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
            // Appended by length and not as a C string, so zero bytes survive; the ship record
            // test compares such bytes.
            text.append(buffer, got);
        }
        return text;
    }
    // Expected values are taken from the ship's own statics, so the tests hold whatever the build
    // costs are.
    static int32_t cost(const Ship* ship) { return static_cast<const ShipStatics*>(ship->statics)->buildCost; }
    uint8_t keptResources = 0;
};

} // namespace

TEST_F(Stats, KillsAndLossesFollowTheDeathCause)
{
    struct Case {
        const char* name;
        int32_t cause;
        int32_t killer;
        int32_t kills;  // of player 1
        int32_t losses; // of player 0
        // Counts deaths with a killing cause whoever fired: the own-weapon case has 0 kills for
        // player 1 but still 1 here.
        int32_t killedTotal;
    };
    const Case cases[] = {
        {"weapon hit by the enemy", DEATH_WeaponHit, 1, 1, 1, 1},
        {"blast of the enemy", DEATH_Blast, 1, 1, 1, 1},
        {"kamikaze", DEATH_Kamikaze, 1, 1, 1, 1},
        {"captured", DEATH_Captured, 1, 1, 1, 1},
        {"own weapon: a loss and a kill of nobody", DEATH_WeaponHit, 0, 0, 1, 1},
        {"collision: a loss only", DEATH_Collision, 1, 0, 1, 0},
        {"unknown source", DEATH_Unknown, 1, 0, 1, 0},
        {"removed with the universe: nothing", DEATH_UniverseRemoved, 1, 0, 0, 0},
    };
    Ship* ship = contents.ships[3]; // a light interceptor of player 0
    // The same ship is reported dead once per case; only its cause and killer change in between.
    for (const Case& c : cases) {
        // Without this the counters would add up over the cases, and the second one would already
        // show 2 kills.
        univStatsClear();
        ship->deathCause = c.cause;
        ship->killerPlayer = c.killer;
        univStatsShipDied(ship);
        const GameStatsPlayer& killer = universe.stats[1];
        const GameStatsPlayer& owner = universe.stats[0];
        EXPECT_EQ(c.kills, killer.kills) << c.name;
        EXPECT_EQ(c.kills, killer.killsByType[LightInterceptor]) << c.name;
        EXPECT_EQ(c.kills, killer.killsByClass[CLASS_Fighter]) << c.name;
        EXPECT_EQ(c.kills * cost(ship), killer.killsValue) << c.name;
        EXPECT_EQ(c.losses, owner.losses) << c.name;
        EXPECT_EQ(c.losses, owner.lossesByClass[CLASS_Fighter]) << c.name;
        // The value goes below zero: it was just cleared and this ship was never reported as
        // built, so one loss leaves minus its cost.
        EXPECT_EQ(-c.losses * cost(ship), owner.fleetValue) << c.name;
        EXPECT_EQ(c.killedTotal, universe.shipsKilledTotal) << c.name;
        // Follows the losses and not the kills: a collision adds the ship's cost here although
        // nobody is credited.
        EXPECT_EQ(c.losses * cost(ship), universe.lostValueTotal) << c.name;
    }
    univStatsClear();
    const Vector3 at = {0.0f, 0.0f, 0.0f};
    Ship* built = univNewShipLinked(LightInterceptor, R1, &at, 0, 2);
    // One acquisition after both calls shows that creating a ship does not count it; the
    // statistics have to be told separately.
    univStatsShipBuilt(built, 0);
    EXPECT_EQ(1, universe.stats[0].shipsAcquired);
    EXPECT_EQ(cost(built), universe.fleetValueTotal);
}

TEST_F(Stats, TheStartingFleetValueIsTakenOutsideTheCampaign)
{
    univStatsShipBuilt(contents.ships[0], 0);
    univStatsShipBuilt(contents.ships[3], 0);
    univStatsShipBuilt(contents.ships[4], 0);
    // Has to follow the reports of built ships, since it records the value reached so far: one
    // ship 0 and two interceptors. Player 1 had none reported and stays at 0.
    univStatsStartFleetValue();
    EXPECT_EQ(cost(contents.ships[0]) + 2 * cost(contents.ships[3]), universe.players[0].startFleetValue);
    EXPECT_EQ(0, universe.players[1].startFleetValue);
    singlePlayerGame = 1;
    // A marker that no sum of these costs is expected to give: if the campaign call wrote
    // anything, the 7 would be gone.
    universe.players[0].startFleetValue = 7;
    univStatsStartFleetValue();
    EXPECT_EQ(7, universe.players[0].startFleetValue);
}

TEST_F(Stats, TheChecksBoundTheNumbersOfHumanPlayersOnly)
{
    FILE* file = std::tmpfile();
    ASSERT_NE(nullptr, file);
    // The setting counts in thousands: 1000 at the start plus 4000 collected allows exactly 5000
    // spent, and 5001 fails by one.
    gameDescription.startingResources = 1; // 1000
    universe.stats[0].ruCollected = 4000;
    universe.stats[0].ruSpent = 5000;
    EXPECT_EQ(1, univStatsCheckResTotals(file, 0));
    universe.stats[0].ruSpent = 5001;
    EXPECT_EQ(0, univStatsCheckResTotals(file, 0));
    EXPECT_EQ(1, univStatsCheckResTotals(file, 1)) << "a computer player is never checked";
    struct Case {
        int32_t value, scale, player, passes;
    };
    // A value passes from 0 up to, but not including, 1000 times the scale: with scale 2, 1999
    // passes and 2000 fails. The fourth row repeats the failing 2000 for player 1, a computer
    // player, and passes.
    const Case bounds[] = {{1999, 2, 0, 1}, {2000, 2, 0, 0}, {-1, 2, 0, 0}, {2000, 2, 1, 1}, {999, 1, 0, 1},
                           {1000, 1, 0, 0}};
    for (const Case& c : bounds) {
        EXPECT_EQ(c.passes, univStatsCheckShipBounds(file, c.player, c.value, c.scale)) << c.value << " " << c.scale;
    }
    EXPECT_EQ(1, univStatsCheckResBounds(file, 0, 99999));
    // The upper bound for resources is exclusive too: 99999 is the largest value that passes.
    EXPECT_EQ(0, univStatsCheckResBounds(file, 0, 100000));
    // Total, type and class are set by hand to agree, so both checks pass before one of them is
    // disturbed.
    universe.stats[0].shipsAcquired = 2;
    universe.stats[0].acquiredByType[LightInterceptor] = 2;
    universe.stats[0].acquiredByClass[CLASS_Fighter] = 2;
    EXPECT_EQ(1, univStatsCheckAcquiredTotals(file, 0));
    EXPECT_EQ(1, univStatsCheckAcquiredClass(file, 0, CLASS_Fighter));
    // One of the two fighters is moved to the frigates. The classes still add up to 1 + 1 = 2, so
    // the totals agree, but the fighter class says 1 while its interceptors count 2.
    universe.stats[0].acquiredByClass[CLASS_Fighter] = 1;
    universe.stats[0].acquiredByClass[CLASS_Frigate] = 1;
    EXPECT_EQ(1, univStatsCheckAcquiredTotals(file, 0)) << "the class sum still matches";
    EXPECT_EQ(0, univStatsCheckAcquiredClass(file, 0, CLASS_Fighter));
    // Read after the failing checks have written. The campaign check further down is judged by its
    // return value alone.
    const std::string text = drained(file);
    EXPECT_NE(std::string::npos, text.find(std::string("\t") + langStrings[strStatsBadResUnitTotals]));
    EXPECT_NE(std::string::npos, text.find(langStrings[strStatsBadShipsAcquiredClassTotals]));
    singlePlayerGame = 1;
    EXPECT_EQ(1, univStatsCheckResBounds(file, 0, 100000)) << "nothing is checked in a campaign";
    std::fclose(file);
}

TEST_F(Stats, TheReportListsTheDamageAgainstEveryOtherPlayer)
{
    // The third player exists only as a raised count and a race. The count and the name are put
    // back at the end of the test, as TearDown of this class does not do it.
    universe.numPlayers = 3;
    universe.players[2].race = R1;
    std::snprintf(playerNameTable[0], MAIN_PLAYER_NAME_BYTES, "Ana");
    universe.stats[0].damageAgainst[1] = 120.0f;
    universe.stats[0].damageAgainst[2] = 30.0f;
    universe.stats[1].timeEliminated = 12.5f;
    // The cause -1 is what the report words as having dropped out; the search below also requires
    // that line right after the time.
    universe.stats[1].eliminationCause = -1;
    FILE* file = std::tmpfile();
    ASSERT_NE(nullptr, file);
    univStatsReportPrint(file);
    const std::string text = drained(file);
    std::fclose(file);
    EXPECT_NE(std::string::npos, text.find("Player: Ana"));
    EXPECT_NE(std::string::npos, text.find("Damage against player 1: 120"));
    EXPECT_NE(std::string::npos, text.find("Damage against player 2: 30"));
    EXPECT_EQ(std::string::npos, text.find("Damage against player 0: 0\n\n\nShips")) << text;
    size_t count = 0;
    // Each search starts one character after the last hit, so every line is counted once. Three
    // players with two opponents each make 3 * 2 = 6.
    for (size_t at = text.find("Damage against player"); at != std::string::npos;
         at = text.find("Damage against player", at + 1)) {
        ++count;
    }
    EXPECT_EQ(6u, count) << "two others for each of three players";
    EXPECT_NE(std::string::npos, text.find("Eliminated after 12.5 seconds\nDropped out of the game"));
    EXPECT_NE(std::string::npos, text.find("Still playing"));
    universe.numPlayers = 2;
    playerNameTable[0][0] = '\0';
}

TEST_F(Stats, TheReportFileIsASafeNameInTheStateFolderAndNoneInACampaign)
{
    TempFolder folder;
    // Sends the state folder into the temporary one, so the report does not land in the user's
    // own. Declared after the folder, it is destroyed before it.
    ScopedEnv state("XDG_STATE_HOME", folder.path());
    // Every slash becomes an underscore and one more is put before the leading dots, so
    // "../../evil/name" turns into "_.._.._evil_name" and stays inside the folder.
    EXPECT_EQ(1, univStatsReportWrite("../../evil/name_Stats.txt"));
    std::ifstream written(folder.path() + "/ostravine/_.._.._evil_name_Stats.txt");
    EXPECT_TRUE(written.good());
    singlePlayerGame = 1;
    EXPECT_EQ(0, univStatsReportWrite("campaign.txt"));
    std::ifstream none(folder.path() + "/ostravine/campaign.txt");
    EXPECT_FALSE(none.good());
}

TEST(StatsFormat, ALocalisedFormatIsUsedOnlyWithTheConversionsItsArgumentsNeed)
{
    struct Case {
        const char* format;
        const char* conversions;
        bool fits;
    };
    // The second column has one letter per argument, in order. Flags, width and precision are
    // accepted, %i counts as d and %% takes no argument. Refused are a missing or extra
    // conversion, another type, a length modifier, a star (which would take an argument of its
    // own), %n and a lone percent sign. A mismatch would make printf read arguments that were not
    // passed.
    const Case cases[] = {
        {"RUs: %d", "d", true},          {"%-5i and %%", "d", true},     {"Damage %d: %.0f", "df", true},
        {"Plain", "", true},             {"%s", "d", false},             {"%d %d", "d", false},
        {"%n", "d", false},              {"%d", "", false},              {"%ld", "d", false},
        {"%*d", "d", false},             {"%x", "d", false},             {"Time %5.1f", "f", true},
        {"%", "d", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.fits, univStatsFormatFits(c.format, c.conversions)) << c.format;
    }
}

TEST_F(Stats, TheChecksumSumsTheShipsThatAreNotDying)
{
    // Restarting leaves a universe without the fixture's ships, whose positions would otherwise
    // enter the sum and the count.
    testUniverseStop();
    testUniverseStart();
    const Vector3 places[3] = {{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}, {100.0f, 100.0f, 100.0f}};
    Ship* ships[3];
    for (int index = 0; index < 3; ++index) {
        ships[index] = univNewShipLinked(LightInterceptor, R1, &places[index], 0, 2);
    }
    // Left out by this flag; counted, its position would add 300 and give 321 instead of 1 + 2 + 3
    // + 4 + 5 + 6 = 21. The exact comparison is possible because such small whole numbers are
    // exact in a float.
    ships[2]->flags |= SOF_Dead;
    int32_t count = -1;
    EXPECT_EQ(21.0f, univSyncChecksum(&count));
    EXPECT_EQ(2, count);
}

TEST_F(Stats, AShipRecordOfTheNetworkLogByteForByte)
{
    testUniverseStop();
    testUniverseStart();
    const Vector3 at = {1.0f, -2.0f, 0.5f};
    Ship* ship = univNewShipLinked(LightInterceptor, R2, &at, 1, 2);
    // The fields get mostly different values, so one written at the wrong place shows up in the
    // comparison.
    ship->health = 80.0f;
    ship->velocity = {0.0f, 0.25f, 0.0f};
    ship->fuel = 2.0f;
    ship->tactics = 2;
    ship->dodging = 1;
    ship->dodgeDirection = 3;
    ship->shipId = 0x1234;
    ship->order = nullptr;
    FILE* log = std::tmpfile();
    ASSERT_NE(nullptr, log);
    // With a stream set here the checksum also writes a record of each ship it sums. It is set
    // back to null before the stream is closed, so nothing can write to it later.
    univSyncLogFile = log;
    int32_t count = 0;
    univSyncChecksum(&count);
    univSyncLogFile = nullptr;
    const std::string bytes = drained(log);
    std::fclose(log);
    // 16 bytes of marks and small fields, then eight floats of 4 bytes, make 48. Numbers have
    // their low byte first: the id 0x1234 is 0x34, 0x12.
    const uint8_t expected[48] = {
        'S', 'S', 'S', 'S', 0x34, 0x12, 1, R2, LightInterceptor, 255, 255, 2, 1, 3, 0, 0,
        0x00, 0x00, 0xA0, 0x42,             // health 80
        0x00, 0x00, 0x80, 0x3F,             // x 1
        0x00, 0x00, 0x00, 0xC0,             // y -2
        0x00, 0x00, 0x00, 0x3F,             // z 0.5
        0x00, 0x00, 0x00, 0x00,             // velocity
        0x00, 0x00, 0x80, 0x3E,             //
        0x00, 0x00, 0x00, 0x00,             //
        0x00, 0x00, 0x00, 0x40,             // fuel 2
    };
    ASSERT_EQ(1, count);
    // An assertion and not an expectation, because the comparison below would read past the end of
    // a shorter log.
    ASSERT_GE(bytes.size(), sizeof expected);
    EXPECT_EQ(0, std::memcmp(expected, bytes.data(), sizeof expected));
    // Records after it only for a collect order, a dock status or an animation.
    size_t extra = 0;
    if (ship->dockStatus != nullptr) {
        extra += 12;
    }
    if (ship->animation != nullptr) {
        extra += 12;
    }
    // An exact size, so a stray byte after the record fails as well: 48, 60 or 72 bytes, depending
    // on which of the two parts the ship has.
    EXPECT_EQ(sizeof expected + extra, bytes.size());
}
