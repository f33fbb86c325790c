// Levels: the sample skirmish level read through both passes marks exactly
// the statics its spheres use and creates its ships, resources, derelict and
// labels; the paths of a level name; distributions; malformed lines end with
// their fatal errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ai/aiutil.h"
#include "core/bigfile.h"
#include "core/file.h"
#include "core/list.h"
#include "core/rng.h"
#include "net/netglue.h"
#include "script/qiv.h"
#include "tests/support/fatal_exit.h"
#include "universe/level.h"
#include "universe/levelfile.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/staticsload.h"
#include "universe/univ.h"
#include "universe/univstats.h"
#include "universe/univtick.h"

namespace {

constexpr const char* SAMPLE_DIR = "MultiPlayer\\Sample2\\";
constexpr int32_t SHIPWRECK = 20;

// Gives a test two players, player 0 of race R1 and player 1 of race R2, on top of the opened data
// archive. A failed assertion in SetUp makes GoogleTest skip the test body but still run TearDown.
class Level : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/"));
        ASSERT_EQ(1, bigFileArchivesOpen("Ostravine.big", nullptr));
        univModuleInit();
        universe.numPlayers = 2;
        universe.players[0].race = R1;
        universe.players[1].race = R2;
        for (uint16_t index = 0; index < 2; ++index) {
            universe.players[index].index = index;
        }
        univStatsClear(); // as a game's start does
        // gameDescription outlives the test and several tests overwrite its flag, so the old value
        // is kept here for TearDown to put back.
        keptFlag = gameDescription.flag;
    }
    void TearDown() override
    {
        gameDescription.flag = keptFlag;
        levelSphere = nullptr;
        univTearDownGame();
        univModuleClose();
        bigFileArchivesClose();
        fileBasePathSet("");
    }
    // Both passes of the sample level, with the statics loaded between them.
    void readSample()
    {
        levelReadStaticsPass(SAMPLE_DIR, "Sample2.level");
        // Acts on the marks left by the first pass, so it has to follow that pass, and it has to
        // precede the second, whose new ships point at their statics.
        univStaticsLoadMarked(false);
        levelReadObjectsPass(SAMPLE_DIR, "Sample2.level");
    }
    static int32_t shipsOf(int32_t player, int32_t type)
    {
        int32_t count = 0;
        for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
            const auto* ship = static_cast<const Ship*>(node->object);
            count += ship->owner == &universe.players[player] && ship->shipType == type ? 1 : 0;
        }
        return count;
    }
    uint16_t keptFlag = 0;
};

} // namespace

TEST_F(Level, TheStaticsPassMarksExactlyWhatTheSpheresPlace)
{
    // 0x20 is the collector option: with this bit set ResourceCollector is expected among the
    // marked types, and with a flag of 0 the sample places no collectors.
    gameDescription.flag = 0x20;
    levelReadStaticsPass(SAMPLE_DIR, "Sample2.level");
    for (int32_t race : {R1, R2}) {
        // Covers the whole type range of both races, so a type marked without being placed fails
        // just as a placed type left unmarked does.
        for (int32_t type = univRaceFirstType(race); type <= univRaceLastType(race); ++type) {
            const bool placed =
                type == Mothership || type == ResourceCollector || type == LightInterceptor || type == StandardFrigate;
            EXPECT_EQ(placed, (univShipStatics(type, race)->loadFlags & STATICS_NEEDED) != 0) << race << " " << type;
        }
    }
    for (int32_t type = 0; type < UNIV_DERELICT_TYPES; ++type) {
        EXPECT_EQ(type == SHIPWRECK, (derelictStatics[type].loadFlags & STATICS_NEEDED) != 0) << type;
    }
    const bool asteroids[UNIV_ASTEROID_TYPES] = {true, false, true, false, false};
    for (int32_t type = 0; type < UNIV_ASTEROID_TYPES; ++type) {
        EXPECT_EQ(asteroids[type], (asteroidStatics[type].loadFlags & STATICS_NEEDED) != 0) << type;
    }
    EXPECT_EQ(0, nebulaStatics[0].loadFlags & STATICS_NEEDED);
    // teamColor is indexed by colour scheme. The wreck uses scheme 2, the same number the object
    // pass stores in its colourScheme, so entry 2 is set and entry 1 stays clear.
    EXPECT_EQ(1, derelictStatics[SHIPWRECK].teamColor[2]);
    EXPECT_EQ(0, derelictStatics[SHIPWRECK].teamColor[1]);
    EXPECT_EQ(1, univShipStatics(StandardFrigate, R1)->teamColor[1]) << "the sphere's colour scheme";
}

TEST_F(Level, TheObjectPassCreatesTheFleetsResourcesDerelictAndLabels)
{
    gameDescription.flag = 0x20;
    readSample();
    // Rows of ship type and count per player. The counts add up to 1 + 2 + 8 + 1 = 12, which is
    // the shipsAcquired figure expected below.
    const int32_t fleet[][2] = {{Mothership, 1}, {ResourceCollector, 2}, {LightInterceptor, 8}, {StandardFrigate, 1}};
    for (int32_t player = 0; player < 2; ++player) {
        for (const auto& row : fleet) {
            EXPECT_EQ(row[1], shipsOf(player, row[0])) << player << " " << row[0];
        }
        ASSERT_NE(nullptr, universe.players[player].mothership);
        EXPECT_EQ(Mothership, universe.players[player].mothership->shipType);
        EXPECT_EQ(12, universe.stats[player].shipsAcquired);
        EXPECT_GT(universe.players[player].capTotal, 0);
    }
    // Player 1's sphere faces the centre: its mothership stands at +x.
    EXPECT_FLOAT_EQ(12000.0f, universe.players[1].mothership->position.x);

    // Five interceptors in a row: each 2 radii further along z; the three in
    // a formation share its order.
    Ship* row[5] = {};
    Ship* formation[3] = {};
    int rowCount = 0, formationCount = 0;
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        auto* ship = static_cast<Ship*>(node->object);
        if (ship->owner == &universe.players[0] && ship->shipType == LightInterceptor) {
            // Sorts player 0's eight interceptors by y: the ones above 0 fill the row, the others
            // the formation. Entries are taken in list order, and the spacing check below relies
            // on that order running along rising z.
            if (ship->position.y > -12000.0f + 1.0f && rowCount < 5 && ship->position.y > 0.0f) {
                row[rowCount++] = ship;
            } else if (formationCount < 3) {
                formation[formationCount++] = ship;
            }
        }
    }
    ASSERT_EQ(5, rowCount);
    ASSERT_EQ(3, formationCount);
    const float radius = row[0]->statics->collision.sphereRadius;
    for (int index = 1; index < 5; ++index) {
        // Spacing is measured from the first ship, not from the neighbour: with a radius of 50,
        // index 3 has to stand 300 further along z.
        EXPECT_FLOAT_EQ(row[0]->position.z + 2.0f * radius * float(index), row[index]->position.z) << index;
        EXPECT_EQ(nullptr, row[index]->formationOrder);
    }
    // Without this check two missing orders would compare equal on the next line, since null
    // equals null. The comparison is by address, so the ships must share one order object.
    ASSERT_NE(nullptr, formation[0]->formationOrder);
    EXPECT_EQ(formation[0]->formationOrder, formation[2]->formationOrder);

    int32_t asteroids = 0, dust = 0;
    for (ListNode* node = universe.resources.head; node != nullptr; node = node->next) {
        const auto* resource = static_cast<const ResourceObject*>(node->object);
        asteroids += resource->objtype == OBJ_AsteroidType ? 1 : 0;
        dust += resource->objtype == OBJ_DustType ? 1 : 0;
        if (resource->objtype == OBJ_AsteroidType) {
            EXPECT_NE(nullptr, resource->regrowthVolume) << "the field regrows";
            EXPECT_EQ(2048, resource->special);
        }
    }
    // Asteroids are counted in both the resource list and minorObjects; the test fixes their sum,
    // which equals the layout's totalCount, and not the split.
    EXPECT_EQ(12, asteroids + int32_t(universe.minorObjects.count));
    EXPECT_EQ(3, dust);
    ASSERT_EQ(1u, universe.regrowthVolumes.count);
    const auto* layout = static_cast<const LevelResourceLayout*>(universe.regrowthVolumes.head->object);
    EXPECT_EQ(12, layout->totalCount);
    EXPECT_EQ(1, layout->distribution.totals[1]);

    ASSERT_EQ(1u, universe.derelicts.count);
    const auto* wreck = static_cast<const Derelict*>(universe.derelicts.head->object);
    EXPECT_EQ(SHIPWRECK, wreck->derelictType);
    EXPECT_EQ(2, wreck->colourScheme);

    EXPECT_NE(nullptr, qivPointLookup("Centre"));
    const AIPath* path = qivPathLookup("Patrol");
    ASSERT_NE(nullptr, path);
    EXPECT_EQ(3, path->count);
    EXPECT_EQ(1, path->closed);
    EXPECT_FLOAT_EQ(4000.0f, path->points[1].y);
    const LevelVolume* arena = qivVolumeByName("Arena");
    ASSERT_NE(nullptr, arena);
    EXPECT_EQ(1, arena->type);
    EXPECT_FLOAT_EQ(-20000.0f, arena->values[0]);
    EXPECT_FLOAT_EQ(5000.0f, arena->values[5]);
    const LevelVolume* home = qivVolumeByName("Home");
    ASSERT_NE(nullptr, home);
    EXPECT_EQ(0, home->type);
    EXPECT_FLOAT_EQ(8000.0f, home->values[3]);
    EXPECT_EQ(3, levelSongNumber);
}

TEST_F(Level, WithoutTheCollectorOptionNoCollectorIsPlaced)
{
    gameDescription.flag = 0;
    readSample();
    EXPECT_EQ(0, shipsOf(0, ResourceCollector));
    EXPECT_EQ(0, shipsOf(1, ResourceCollector));
    // Shows that the level really was read, so the zeros above do not come from an empty universe.
    EXPECT_EQ(1, shipsOf(1, Mothership));
}

TEST_F(Level, TheMissionFileIsReadAsMissionManThroughBothPasses)
{
    const char* dir = "SinglePlayer\\Mission01\\";
    EXPECT_EQ(1, levelIsMissionManFile(dir, "Mission01.mission"));
    EXPECT_EQ(0, levelIsMissionManFile(SAMPLE_DIR, "Sample2.level"));
    levelReadStaticsPass(dir, "Mission01.mission");
    EXPECT_NE(0, univShipStatics(Mothership, R1)->loadFlags & STATICS_NEEDED);
    // A type the mission does not place must stay unmarked; the sample level, by contrast, marks
    // this one.
    EXPECT_EQ(0, univShipStatics(StandardFrigate, R1)->loadFlags & STATICS_NEEDED);
    univStaticsLoadMarked(false);
    levelReadObjectsPass(dir, "Mission01.mission");
    EXPECT_EQ(500, universe.players[0].resourceUnits);
    ASSERT_NE(nullptr, universe.players[0].mothership);
    EXPECT_FLOAT_EQ(0.0f, universe.players[0].mothership->position.x) << "absolute coordinates";
    EXPECT_EQ(2, shipsOf(0, LightInterceptor));
    ASSERT_EQ(1u, universe.derelicts.count);
    EXPECT_FLOAT_EQ(5000.0f, static_cast<Derelict*>(universe.derelicts.head->object)->position.y);
}

TEST(LevelPaths, TheNamePatternTakesOneIntegerAndStaysInTheDataFolder)
{
    struct Case {
        const char* pattern;
        bool accepted;
        const char* directory;
        const char* file;
    };
    // The number passed is 2, so Sample%d gives Sample2 for both the folder and the file, while
    // Arena has no conversion and ignores the number. Refused are patterns with a conversion other
    // than %d or %i, with two conversions, with %%, or with path characters such as a double dot,
    // a colon or a backslash.
    const Case cases[] = {
        {"Sample%d", true, "MultiPlayer\\Sample2\\", "Sample2.level"},
        {"Sample%i", true, "MultiPlayer\\Sample2\\", "Sample2.level"},
        {"Arena", true, "MultiPlayer\\Arena\\", "Arena.level"},
        {"%s", false, "", ""},
        {"%n%d", false, "", ""},
        {"Two%d%d", false, "", ""},
        {"100%%", false, "", ""},
        {"../x%d", false, "", ""},
        {"..", false, "", ""},
        {"C:x", false, "", ""},
        {"a\\b", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        char directory[64] = "";
        char file[64] = "";
        EXPECT_EQ(c.accepted, levelMultiplayerPaths(c.pattern, 2, directory, sizeof directory, file, sizeof file))
            << c.pattern;
        EXPECT_STREQ(c.directory, directory) << c.pattern;
        EXPECT_STREQ(c.file, file) << c.pattern;
    }
    // The directory needs 21 bytes, 20 characters and the terminator. With 8 the call must fail
    // rather than hand back a shortened path.
    char small[8];
    char file[64];
    EXPECT_FALSE(levelMultiplayerPaths("Sample%d", 2, small, sizeof small, file, sizeof file));
}

// Weights are indexed by subtype, then column; sums hold the running total down a column. Column 0
// has weights 3 and 1, so its sums are 3, 4, 4 and so on; column 1 has 0 and 1, giving 0, 1, 1.
TEST(LevelDistribution, ThePickFollowsTheRunningSumsOfItsColumn)
{
    LevelDistribution distribution = {};
    distribution.weights[0][0] = 3;
    distribution.weights[1][0] = 1;
    distribution.weights[1][1] = 1;
    distribution.sums[0][0] = 3;
    distribution.sums[1][0] = 4;
    distribution.sums[1][1] = 1;
    for (int32_t subtype = 2; subtype < 10; ++subtype) {
        distribution.sums[subtype][0] = 4;
        distribution.sums[subtype][1] = 1;
    }
    distribution.totals[0] = 4;
    distribution.totals[1] = 1;
    rngStreamReset(10);
    for (int draw = 0; draw < 50; ++draw) {
        // With a total of 1 any draw reduces to 0; sums[0][1] is 0 and not above it, so subtype 1
        // is the first that qualifies.
        EXPECT_EQ(1, levelDistributionPick(&distribution, 1)) << "regrowth has only Asteroid1";
    }
    rngStreamReset(10);
    // Records the four numbers the stream yields after a reset; braced initialisers run from left
    // to right, so they are in draw order. Resetting once more lets the picks below consume the
    // same numbers, one per pick.
    const uint32_t values[4] = {rngNext(10), rngNext(10), rngNext(10), rngNext(10)};
    rngStreamReset(10);
    for (uint32_t value : values) {
        // A draw of 6 leaves 2, below the first sum of 3, and gives subtype 0; a draw of 7 leaves
        // 3 and gives subtype 1.
        EXPECT_EQ(value % 4 < 3 ? 0 : 1, levelDistributionPick(&distribution, 0)) << value;
    }
}

TEST_F(Level, MalformedLinesEndWithTheirFatalErrors)
{
    static LevelMissionSphere sphere = {0, {0.0f, 0.0f, 0.0f}, 0.0f};
    levelSphere = &sphere;
    struct Case {
        void (*parser)(const char*, char*, void*, size_t);
        const char* line;
        const char* message;
    };
    // AIPath positions are written as n/total and count from 1, so 4/3 and 0/3 are both out of
    // range and a lone 1 lacks its total. P1Fighter next to race R1 is refused just like an
    // unknown type name.
    const Case cases[] = {
        {levelShipsRead, "0 0 0 0 R9 Mothership 1 0 0 0 0", "Bad shiprace in"},
        {levelShipsRead, "0 0 0 0 Nobody Mothership 1 0 0 0 0", "Bad shiprace in"},
        {levelShipsRead, "0 0 0 0 R1 Nothing 1 0 0 0 0", "Bad shiptype in"},
        {levelShipsRead, "0 0 0 0 R1 P1Fighter 1 0 0 0 0", "Bad shiptype in"},
        {levelShipsMark, "0 0 0 0 R7 Mothership 1 0 ", "Bad shiprace in"},
        {levelDerelictRead, "Nothing 0 0 0 0 0 0 0", "Bad derelict type in"},
        {levelDerelictMark, "Nothing", "Bad derelict type in"},
        {levelAIPointRead, "P 1 2", "Bad AIPoint definition: P 1 2"},
        {levelAIPathRead, "P 0 0 0 open 4/3", "Bad AIPath point definition"},
        {levelAIPathRead, "P 0 0 0 open 0/3", "Bad AIPath point definition"},
        {levelAIPathRead, "P 0 0 0 open 1", "Bad AIPath point definition"},
        {levelAIBoxRead, "B 0 0 0 1 1", "Bad AIBox definition"},
        {levelAISphereRead, "S 0 0 0", "Bad AISphere definition"},
        {levelResourcesRead, "Asteroid 0 0 0 Sphere 0 5 100 0 0 0 0 0", "No distribution specified in"},
        {levelResourcesRead, "Asteroid 0 0 0 Blob Asteroids.distribution 5 100 0 0 0 0 0", "Unknown layout found"},
        {levelResourcesRead, "Asteroid 0 0 0 Sphere ../x 5 100 0 0 0 0 0", "Bad distribution file name"},
        {levelResourcesRead, "Nebula 0 0 0 Sphere Asteroids.distribution 5 100 0 0 0 0 0",
         "Unknown Object Type 3 for resource type"},
        {levelResourcesRead, "Asteroid 0 0 0 Sphere Asteroids.distribution 99999999 100 0 0 0 0 0",
         "Too many resources"},
    };
    for (const Case& c : cases) {
        char value[128];
        std::snprintf(value, sizeof value, "%s", c.line);
        // Runs in a child process, so a fatal exit ends that child and the loop goes on. The
        // message is matched as a pattern anywhere in the child's error output.
        EXPECT_EXIT(c.parser(SAMPLE_DIR, value, nullptr, 0), testFatalExit(), c.message) << c.line;
    }
}
