// Duels of the fight statistics on the real universe tick, in a skirmish
// started from the sample data: a record filled from duels is the same in
// two games, and the one-duel start-up mode sets its duel up in the game.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ai/aiplayer.h"
#include "ai/stat.h"
#include "ai/statfight.h"
#include "ai/statgather.h"
#include "ai/statmode.h"
#include "core/maingame.h"
#include "core/mainoptions.h"
#include "core/tweak.h"
#include "core/tweakfiles.h"
#include "net/net.h"
#include "net/netglue.h"
#include "orders/cmd.h"
#include "tests/support/game_start.h"
#include "tests/support/start_up_scripts.h"
#include "universe/type.h"
#include "universe/univ.h"
#include "universe/univcaps.h"
#include "universe/univnew.h"

namespace {

// Runs duels in real games. The statistics table, the start-up options and the universe are
// globals that outlive a test, so the fixture puts the first two back and ends a game that is
// still running.
class StatDuel : public ::testing::Test {
protected:
    void SetUp() override
    {
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT leaves its game running. The game ends first; then
        // the start-up options are cleared and the table is loaded again, so records a test filled
        // or cleared do not reach the next one.
        if (mainGameRunning) {
            mainGameEnd();
        }
        statStartUpReset();
        statLoad();
        statRefreshDefaults();
    }
    // The record filled from duels in a new game.
    static StatRecord fillInNewGame(int32_t i, int32_t j)
    {
        StartNewGame(nullptr, nullptr);
        EXPECT_EQ(1, mainGameRunning);
        // The reset removes the level's own ships and orders, so that the duel has the universe to
        // itself.
        statFightUniverseReset();
        *statRecordAt(i, j) = StatRecord{};
        EXPECT_TRUE(statFillRecord(i, j));
        // The copy is taken while the game still runs, and the caller compares it after later
        // games have refilled the same table entry.
        const StatRecord record = *statRecordAt(i, j);
        mainGameEnd();
        return record;
    }
    // Members are built in this order before SetUp and destroyed in reverse after TearDown, so the
    // environment is still there when TearDown ends a game.
    GameStartEnvironment environment;
    // Ships collide and fight only with the blobs of "Tweak.script".
    StartUpScripts scripts;
    OneComputerSkirmish settings;
};

TEST_F(StatDuel, ARecordFromDuelsIsTheSameInTwoGames)
{
    const int32_t frigate = statIndexOf(StandardFrigate, R1);
    const int32_t interceptor = statIndexOf(LightInterceptor, R1);
    const StatRecord first = fillInNewGame(frigate, interceptor);
    std::printf("counts %d %d survivors %d %d health %.1f %.1f ru %.4f kill %.4f duration %.2f\n", first.countA,
                first.countB, first.survivorsA, first.survivorsB, double(first.healthA), double(first.healthB),
                double(first.ruRatio), double(first.killRatio), double(first.duration));
    EXPECT_EQ(StandardFrigate, first.typeA);
    EXPECT_EQ(LightInterceptor, first.typeB);
    EXPECT_EQ(R1, first.raceA);
    EXPECT_GE(first.countA, 1);
    EXPECT_GE(first.countB, 1);
    EXPECT_GT(first.duration, 0.0f);
    // The limit allows one sixteenth of a second beyond the timeout.
    EXPECT_LE(first.duration, STATFIGHT_TIMEOUT_TIME + 0.0625f);
    // A kill ratio of 0 is accepted as a duel without a ratio. Otherwise it is countB divided by
    // countA with a single ship on one side: 1 against 4 gives 4, and 3 against 1 gives a third.
    if (first.killRatio != 0.0f) {
        EXPECT_FLOAT_EQ(float(first.countB) / float(first.countA), first.killRatio);
        EXPECT_TRUE(first.countA == 1 || first.countB == 1);
    }
    const StatRecord second = fillInNewGame(frigate, interceptor);
    // Comparing bytes rather than values within a tolerance means the floats must agree to the
    // last bit.
    EXPECT_EQ(0, std::memcmp(&first, &second, sizeof first)) << "the duels of two games differ";
}

// A duel switches the unit caps off while it sets its sides up; the game
// after it counts its ships again, whether the duel was collected into a
// record or its game (the one-duel mode's) ended with the duel still on.
TEST_F(StatDuel, AGameAfterADuelCountsItsShipsInTheUnitCaps)
{
    const int32_t frigate = statIndexOf(StandardFrigate, R1);
    const int32_t interceptor = statIndexOf(LightInterceptor, R1);
    // Both ways of leaving a duel go through the same check. The lambdas capture nothing, so they
    // convert to plain function pointers.
    const struct {
        const char* earlier;
        void (*play)(int32_t, int32_t);
    } cases[] = {
        {"a record filled from a duel", [](int32_t i, int32_t j) { fillInNewGame(i, j); }},
        {"a game of the one-duel mode",
         [](int32_t i, int32_t j) {
             // The options must be set before StartNewGame, which sets the duel up from them. They
             // are reset afterwards so that the game checked below is an ordinary one.
             statStartUp.computePair = 1;
             statStartUp.pairIndices[0] = i;
             statStartUp.pairIndices[1] = j;
             StartNewGame(nullptr, nullptr);
             EXPECT_EQ(1, mainGameRunning);
             mainGameEnd();
             statStartUpReset();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.earlier);
        c.play(frigate, interceptor);
        StartNewGame(nullptr, nullptr);
        ASSERT_EQ(1, mainGameRunning);
        const Vector3 at = {0.0f, 0.0f, 0.0f};
        Ship* ship = univNewShipLinked(LightInterceptor, R1, &at, 0, 0);
        ASSERT_NE(nullptr, ship);
        PlayerRecord* player = &universe.players[0];
        // The count is read after the ship is created and compared as a difference, so ships the
        // level already counted do not matter. Were the caps still off, the call would leave the
        // count unchanged.
        const int32_t before = player->capByType[LightInterceptor];
        univCapsShipAdded(ship, player);
        EXPECT_EQ(before + 1, player->capByType[LightInterceptor]);
        mainGameEnd();
    }
}

TEST_F(StatDuel, ARacePairFillsItsEnabledRecordsAndMirrorsThem)
{
    // Only R1 against R1, and of its types only the frigate and the interceptor.
    std::string script = "StatsForRace R1 TRUE FALSE FALSE FALSE FALSE\n";
    // Each type from 0 up to the frigate gets a line that turns it off, except the two under test.
    for (int32_t type = 0; type <= StandardFrigate; ++type) {
        if (type != StandardFrigate && type != LightInterceptor) {
            script += std::string("StatsFor R1 ") + typeShipTypeName(type) + " FALSE\n";
        }
    }
    // The stream reads straight from the string's memory, so the script has to stay alive and
    // unchanged until the fclose.
    FILE* stream = fmemopen(script.data(), script.size(), "r");
    ASSERT_NE(nullptr, stream);
    tweakStreamLoad(nullptr, "GatherStatsFor.script", stream, statTweakTable);
    std::fclose(stream);
    StartNewGame(nullptr, nullptr);
    ASSERT_EQ(1, mainGameRunning);
    statFightUniverseReset();
    // The table starts empty, so each record counted at the end was filled by statComputeRacePair.
    statTableClear();
    const int32_t interceptor = statIndexOf(LightInterceptor, R1);
    const int32_t frigate = statIndexOf(StandardFrigate, R1);
    statComputeRacePair(R1, R1);
    // A type against itself is recorded as one ship each with both ratios at 1.
    for (int32_t self : {interceptor, frigate}) {
        const StatRecord* r = statRecordAt(self, self);
        EXPECT_EQ(1, r->countA);
        EXPECT_EQ(1, r->countB);
        EXPECT_EQ(1.0f, r->killRatio);
        EXPECT_EQ(1.0f, r->ruRatio);
    }
    const StatRecord* fought = statRecordAt(interceptor, frigate);
    // The mirrored record is the same duel seen from the other side: counts and survivors change
    // places and the kill ratio is inverted, so 4 becomes 0.25.
    const StatRecord* mirrored = statRecordAt(frigate, interceptor);
    ASSERT_NE(0, fought->countA);
    EXPECT_EQ(fought->countA, mirrored->countB);
    EXPECT_EQ(fought->countB, mirrored->countA);
    EXPECT_EQ(fought->survivorsA, mirrored->survivorsB);
    EXPECT_EQ(StandardFrigate, mirrored->typeA);
    if (fought->killRatio != 0.0f) {
        EXPECT_FLOAT_EQ(1.0f / fought->killRatio, mirrored->killRatio);
    }
    // Two enabled types give 2 x 2 = 4 records: two of a type against itself, one fought and one
    // mirrored.
    int32_t computed = 0;
    for (int32_t i = 0; i < STAT_INDEX_COUNT; ++i) {
        for (int32_t j = 0; j < STAT_INDEX_COUNT; ++j) {
            computed += statRecordAt(i, j)->countA != 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(4, computed) << "only the records of the two enabled types";
}

TEST_F(StatDuel, TheOneDuelModeSetsItsSidesFacingEachOther)
{
    const int32_t frigate = statIndexOf(StandardFrigate, R1);
    const int32_t interceptor = statIndexOf(LightInterceptor, R1);
    statStartUp.computePair = 1;
    statStartUp.pairIndices[0] = frigate;
    statStartUp.pairIndices[1] = interceptor;
    StartNewGame(nullptr, nullptr);
    ASSERT_EQ(1, mainGameRunning);
    const StatRecord* record = statRecordAt(frigate, interceptor);
    // The level's ships attack nobody at the start: the two attack orders are
    // the duel's.
    std::vector<const GroupOrder*> attacks;
    // Orders of other kinds may belong to the level's ships, so the list is filtered by type.
    for (const GroupOrder* order = cmdOrderFirst(&universe.orders); order != nullptr; order = cmdOrderNext(order)) {
        if (order->type == ORDER_ATTACK) {
            attacks.push_back(order);
        }
    }
    ASSERT_EQ(2u, attacks.size());
    // What each side should look like. A record without counts stands for a duel of one ship each,
    // hence the 1 in place of 0. Side 0 stands around x = 0 and side 1 around FACEOFF_DISTANCE.
    const struct {
        uint16_t player;
        int32_t type;
        int32_t count;
        float x;
    } sides[2] = {{0, StandardFrigate, record->countA == 0 ? 1 : record->countA, 0.0f},
                  {1, LightInterceptor, record->countB == 0 ? 1 : record->countB, FACEOFF_DISTANCE}};
    for (int s = 0; s < 2; ++s) {
        const GroupOrder* order = attacks[size_t(s)];
        ASSERT_EQ(sides[s].count, order->ships->numShips) << "side " << s;
        // The targets of one side's order are the other side's ships, so their number is checked
        // against sides[1 - s].
        ASSERT_EQ(sides[1 - s].count, order->targets->numShips) << "side " << s;
        for (int32_t k = 0; k < order->ships->numShips; ++k) {
            const Ship* ship = order->ships->ship[k];
            EXPECT_EQ(&universe.players[sides[s].player], ship->owner);
            EXPECT_EQ(sides[s].type, ship->shipType);
            // Ships of a side are spread around its centre, so each needs only to be within 1500
            // of it on the x axis.
            EXPECT_LT(std::fabs(ship->position.x - sides[s].x), 1500.0f);
        }
    }
}

TEST_F(StatDuel, AFancyStyleGivesEachSideItsFormationAndTactics)
{
    StartNewGame(nullptr, nullptr);
    ASSERT_EQ(1, mainGameRunning);
    statFightUniverseReset();
    StatRecord record{};
    record.typeA = StandardFrigate;
    record.typeB = LightInterceptor;
    record.raceA = record.raceB = R1;
    record.countA = 2;
    record.countB = 3;
    // The first pair holds the formations and the second the tactics, both indexed by side: side 0
    // flies DELTA_FORMATION with tactics 2, side 1 has no formation and tactics 0.
    const StatFightStyle style = {{DELTA_FORMATION, NO_FORMATION}, {2, 0}};
    statFightSetup(&record, &style);
    std::vector<const GroupOrder*> attacks;
    // No filter by type is needed here, because the universe was reset before the duel: the two
    // attack orders must be the only orders.
    for (const GroupOrder* order = cmdOrderFirst(&universe.orders); order != nullptr; order = cmdOrderNext(order)) {
        attacks.push_back(order);
    }
    ASSERT_EQ(2u, attacks.size());
    EXPECT_EQ(ORDER_ATTACK, attacks[0]->type);
    EXPECT_EQ(ORDER_ATTACK, attacks[1]->type);
    EXPECT_NE(0, attacks[0]->flags & ORDERFLAG_FORMATION);
    EXPECT_EQ(DELTA_FORMATION, attacks[0]->formationType);
    // NO_FORMATION leaves the flag clear, so the order's formation type is not checked for this
    // side.
    EXPECT_EQ(0, attacks[1]->flags & ORDERFLAG_FORMATION);
    const int32_t tactics[2] = {2, 0};
    for (int s = 0; s < 2; ++s) {
        for (int32_t k = 0; k < attacks[size_t(s)]->ships->numShips; ++k) {
            EXPECT_EQ(tactics[s], attacks[size_t(s)]->ships->ship[k]->tactics) << "side " << s;
        }
    }
    // Setup, run and collect belong together in this order. Orders and ships are inspected before
    // the run, since collecting empties the universe.
    statFightRun();
    statFightCollect(&record);
    EXPECT_EQ(nullptr, cmdOrderFirst(&universe.orders)) << "the universe is reset after a duel";
    EXPECT_EQ(nullptr, universe.ships.head);
    // A side cannot end with more ships than the 2 or 3 it started with.
    EXPECT_LE(record.survivorsA, 2);
    EXPECT_LE(record.survivorsB, 3);
}

} // namespace
