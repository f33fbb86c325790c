// Fight statistics: the sample "statfile.bin" as the build makes it, file
// sizes either side of the table's, the index mapping, mirroring, ship counts
// with the overkill factor, picking attackers from the test universe's ships
// against a table of the test's own, and the refresh controls of the script.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "../support/fatal_exit.h"
#include "../support/test_universe.h"
#include "ai/stat.h"
#include "core/mem.h"
#include "core/tweak.h"
#include "orders/sellist.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

const ShipStatics* staticsOf(int32_t type, int32_t race)
{
    return univShipStaticsIfLoaded(type, race);
}

// The table, the overkill factor and the refresh marks are global, so they are put back after each
// test. Most tests fill the table through setKill with just the pairs they need; all other pairs
// then read as zero.
class FightStats : public TestUniverseFixture {
protected:
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        statSetOverkillFactor(1.0f);
    }
    void TearDown() override
    {
        // The test's own state is reset before the base class takes the universe down.
        statTableClear();
        statSetOverkillFactor(1.0f);
        statRefreshDefaults();
        TestUniverseFixture::TearDown();
    }
    // Sets the ratios of (x, y) and the mirror, then the sums.
    static void setKill(const ShipStatics* x, const ShipStatics* y, float kill, float ru)
    {
        // Replaces both records of the pair completely. When x and y are the same, both writes
        // land on one record and the mirrored one stays.
        const int32_t i = statIndexOf(x->shiptype, x->shiprace);
        const int32_t j = statIndexOf(y->shiptype, y->shiprace);
        StatRecord* r = statRecordAt(i, j);
        *r = StatRecord{};
        r->countA = 1;
        r->countB = 1;
        r->killRatio = kill;
        r->ruRatio = ru;
        // statMirror works in place, so it gets a copy and the record at (i, j) keeps its
        // direction.
        StatRecord mirrored = *r;
        statMirror(&mirrored);
        *statRecordAt(j, i) = mirrored;
        // The row and column sums are kept apart from the records and would be stale without this
        // call.
        statSumsCompute();
    }
    SelectionList* listOf(std::initializer_list<int> indices)
    {
        SelectionList* list = selListAlloc(int32_t(indices.size()));
        for (int i : indices) {
            list->ship[list->numShips++] = contents.ships[size_t(i)];
        }
        return list;
    }
};

TEST_F(FightStats, TheSampleFileHasTheTableSizeAndAnswers)
{
    const std::filesystem::path file = std::filesystem::path(OV_BINARY_DIR) / "data" / STAT_FILE_NAME;
    ASSERT_EQ(STAT_FILE_BYTES, 192892u);
    EXPECT_EQ(STAT_FILE_BYTES, std::filesystem::file_size(file));
    statLoad();
    const ShipStatics* li1 = staticsOf(LightInterceptor, R1);
    const ShipStatics* li2 = staticsOf(LightInterceptor, R2);
    const ShipStatics* sf2 = staticsOf(StandardFrigate, R2);
    const StatRecord* self = statRecordOf(li1, li1);
    ASSERT_NE(nullptr, self);
    EXPECT_EQ(1, self->countA);
    EXPECT_EQ(1, self->countB);
    // A type against itself is an even fight, one ship for one.
    EXPECT_EQ(1.0f, self->killRatio);
    EXPECT_EQ(1.0f, self->ruRatio);
    // The table's pairs are mirrors of each other, and a frigate is worth
    // several interceptors of either race.
    EXPECT_FLOAT_EQ(1.0f, statKillRatio(li1, sf2) * statKillRatio(sf2, li1));
    EXPECT_GT(statKillRatio(sf2, li1), 1.0f);
    EXPECT_GT(statKillRatio(li2, li1), 0.0f);
    EXPECT_GT(statRowKillSum(sf2), statRowKillSum(li2));
}

TEST_F(FightStats, OnlyTheExactSizeIsTaken)
{
    // One byte more than the table, so that the oversized read stays inside the buffer.
    std::vector<uint8_t> image(STAT_FILE_BYTES + 1, 0);
    const ShipStatics* li = staticsOf(LightInterceptor, R1);
    setKill(li, staticsOf(StandardFrigate, R2), 0.25f, 0.5f);
    ASSERT_EQ(STAT_FILE_BYTES, statTableWrite(image.data(), image.size()));
    for (size_t size : {STAT_FILE_BYTES - 1, STAT_FILE_BYTES + 1, size_t(0)}) {
        // A good read comes before each bad one. The zeros afterwards therefore prove that a
        // refused size empties the table and does not leave the old one in place.
        ASSERT_TRUE(statTableRead(image.data(), STAT_FILE_BYTES));
        EXPECT_FALSE(statTableRead(image.data(), size)) << size;
        EXPECT_EQ(0.0f, statKillRatio(li, staticsOf(StandardFrigate, R2))) << size;
        EXPECT_EQ(0.0f, statRowKillSum(li)) << size;
    }
    EXPECT_TRUE(statTableRead(image.data(), STAT_FILE_BYTES));
    EXPECT_EQ(0.25f, statKillRatio(li, staticsOf(StandardFrigate, R2)));
    EXPECT_EQ(0.25f, statRowKillSum(li));
    // The column holds the mirrored record, and 1 / 0.25 is 4.
    EXPECT_EQ(4.0f, statColumnKillSum(li));
    // A buffer one byte too short gets nothing written and answers 0.
    EXPECT_EQ(0u, statTableWrite(image.data(), STAT_FILE_BYTES - 1));
}

TEST_F(FightStats, IndicesOfTheFiveRaces)
{
    struct Case {
        int32_t type, race, index;
    };
    // R1 and R2 have 35 types each, so CryoTray is 34 for one and 34 + 35 = 69 for the other, and
    // P1 begins at 70. A type that does not belong to the race, the Traders and negative values
    // give -1.
    const Case cases[] = {
        {AdvanceSupportFrigate, R1, 0}, {CryoTray, R1, 34},    {CryoTray, R2, 69},     {P1Fighter, P1, 70},
        {P2FuelPod, P2, 76},            {P3Megaship, P3, 82},  {FloatingCity, P3, -1}, {P1Fighter, R1, -1},
        {LightInterceptor, P1, -1},     {Drone, Traders, -1},  {-1, R1, -1},           {0, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.index, statIndexOf(c.type, c.race)) << c.type << " " << c.race;
        // Only valid indices are decoded, because decoding -1 ends the program, as the last check
        // shows.
        if (c.index >= 0) {
            int32_t type = -1;
            int32_t race = -1;
            statIndexDecode(c.index, &type, &race);
            EXPECT_EQ(c.type, type);
            EXPECT_EQ(c.race, race);
        }
    }
    int32_t type = 0;
    int32_t race = 0;
    EXPECT_EXIT(statIndexDecode(-1, &type, &race), testFatalExit(), "Bad stats index -1");
}

TEST_F(FightStats, AStatisticsWithoutAnIndexAnswersZero)
{
    // A copy, so the change of race does not touch the loaded statistics.
    ShipStatics trader = *staticsOf(LightInterceptor, R1);
    trader.shiprace = Traders;
    const ShipStatics* li = staticsOf(LightInterceptor, R1);
    setKill(li, li, 1.0f, 1.0f);
    EXPECT_EQ(nullptr, statRecordOf(&trader, li));
    EXPECT_EQ(nullptr, statRecordOf(li, &trader));
    EXPECT_EQ(0.0f, statKillRatio(&trader, li));
    EXPECT_EQ(0.0f, statRURatio(li, &trader));
    EXPECT_EQ(0.0f, statRowKillSum(&trader));
    EXPECT_EQ(0, statShipsNeeded(&trader, li));
    // The kill share answers infinity where the other queries answer 0, so a caller cannot test
    // all of them in the same way.
    EXPECT_TRUE(std::isinf(statKillShareStatics(&trader, &li, 1)));
}

TEST_F(FightStats, MirroringInvertsBothRatiosAndKeepsZero)
{
    StatRecord r{};
    r.typeA = 1;
    r.typeB = 2;
    r.countA = 1;
    r.countB = 4;
    r.survivorsA = 1;
    r.healthA = 50.0f;
    r.killRatio = 4.0f;
    r.ruRatio = 2.0f;
    // Every A field trades places with its B field and both ratios are inverted: 4 becomes 0.25
    // and 2 becomes 0.5.
    statMirror(&r);
    EXPECT_EQ(0.25f, r.killRatio);
    EXPECT_EQ(0.5f, r.ruRatio);
    EXPECT_EQ(2, r.typeA);
    EXPECT_EQ(4, r.countA);
    EXPECT_EQ(1, r.survivorsB);
    EXPECT_EQ(50.0f, r.healthB);
    StatRecord stalemate{};
    stalemate.countA = stalemate.countB = 1;
    statMirror(&stalemate);
    // A ratio of zero stays zero; dividing one by it would give infinity.
    EXPECT_EQ(0.0f, stalemate.killRatio);
    EXPECT_EQ(0.0f, stalemate.ruRatio);
    StatRecord self{};
    statRecordSelf(&self, statIndexOf(Mothership, R2));
    EXPECT_EQ(Mothership, self.typeA);
    EXPECT_EQ(R2, self.raceB);
    EXPECT_EQ(1, self.countA);
    EXPECT_EQ(1.0f, self.killRatio);
}

TEST_F(FightStats, ShipsNeededWithTheOverkillFactor)
{
    const ShipStatics* li = staticsOf(LightInterceptor, R1);
    const ShipStatics* sf = staticsOf(StandardFrigate, R2);
    struct Case {
        float kill, overkill;
        int32_t needed;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A ratio of 0.25 means four ships for one; times 1.4 that is 5.6, cut to 5. A ratio of 2
    // gives 0.7, which is raised to one ship. Zero, negative and NaN ratios need 0, meaning no
    // answer, and a tiny ratio stops at the largest int32.
    const Case cases[] = {
        {0.25f, 1.4f, 5}, {2.0f, 1.4f, 1}, {1.0f, 1.0f, 1},     {0.0f, 1.4f, 0},
        {nan, 1.4f, 0},   {-2.0f, 1.4f, 0}, {1e-30f, 1.4f, std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases) {
        setKill(li, sf, c.kill, 1.0f);
        statSetOverkillFactor(c.overkill);
        EXPECT_EQ(c.needed, statShipsNeeded(li, sf)) << c.kill;
    }
    // Against a list: the kill share of the targets, then the same rule.
    setKill(li, sf, 0.25f, 1.0f);
    statSetOverkillFactor(1.4f);
    const ShipStatics* two[] = {sf, sf};
    // Four interceptors for each of the two frigates make eight, so one interceptor's share is
    // 1/8.
    EXPECT_EQ(0.125f, statKillShareStatics(li, two, 2));
    // The product is 11.2, and the fraction is dropped.
    EXPECT_EQ(11, statShipsNeededVsStatics(li, two, 2)); // 8 interceptors, times 1.4
}

TEST_F(FightStats, PickingAttackersTakesTheBestGroupsUntilEnough)
{
    // Player 0: ships 3-7 light interceptors, 8 a standard frigate; the
    // target type is R2's standard frigate.
    const ShipStatics* li = staticsOf(LightInterceptor, R1);
    const ShipStatics* sf1 = staticsOf(StandardFrigate, R1);
    const ShipStatics* sf2 = staticsOf(StandardFrigate, R2);
    setKill(li, sf2, 0.25f, 1.0f);
    setKill(sf1, sf2, 1.0f, 1.0f);
    statSetOverkillFactor(1.4f);
    SelectionList* own = listOf({3, 4, 5, 6, 7, 8});
    bool enough = false;
    SelectionList* picked = statPickAttackers(own, sf2, &enough);
    ASSERT_NE(nullptr, picked);
    EXPECT_TRUE(enough);
    // The frigate comes first as the better type, but its 1.0 is short of 1.4. The interceptors
    // then join as a whole group: 1.0 + 5 * 0.25 = 2.25.
    ASSERT_EQ(6, picked->numShips);
    EXPECT_EQ(contents.ships[8], picked->ship[0]);
    EXPECT_EQ(contents.ships[3], picked->ship[1]);
    memRelease(picked);
    // Now 2.25 is less than 3.0. All six ships are still handed back, and only the flag says that
    // they do not suffice.
    statSetOverkillFactor(3.0f);
    picked = statPickAttackers(own, sf2, &enough);
    EXPECT_FALSE(enough);
    EXPECT_EQ(6, picked->numShips);
    memRelease(picked);
    // Against ships: the frigate alone does when one target is R2's frigate.
    statSetOverkillFactor(1.0f);
    SelectionList* targets = listOf({17});
    picked = statPickAttackersVsShips(own, targets, &enough);
    EXPECT_TRUE(enough);
    ASSERT_EQ(1, picked->numShips);
    EXPECT_EQ(contents.ships[8], picked->ship[0]);
    EXPECT_FLOAT_EQ(1.0f, statFractionNeeded(picked, targets));
    memRelease(picked);
    // Emptied by its count alone; the list itself stays allocated and is freed below. No
    // candidates give null, with the flag set to false.
    own->numShips = 0;
    EXPECT_EQ(nullptr, statPickAttackers(own, sf2, &enough));
    EXPECT_FALSE(enough);
    memRelease(targets);
    memRelease(own);
}

TEST_F(FightStats, SearchesKeepTheFirstOfEqualsAndFilterByClass)
{
    const ShipStatics* li = staticsOf(LightInterceptor, R1);
    const ShipStatics* sf1 = staticsOf(StandardFrigate, R1);
    const ShipStatics* sf2 = staticsOf(StandardFrigate, R2);
    setKill(li, sf2, 0.25f, 0.1f);
    setKill(sf1, sf2, 1.0f, 1.0f);
    SelectionList* own = listOf({0, 3, 4, 8});
    SelectionList* small = listOf({0, 3, 4});
    SelectionList* mothership = listOf({0});
    // Ships 3 and 4 are equally good, so the earlier one is taken. The mothership has no record
    // against the target and counts as zero.
    EXPECT_EQ(contents.ships[3], statBestShipVs(small, sf2));
    EXPECT_EQ(contents.ships[8], statBestShipVs(own, sf2));
    EXPECT_EQ(contents.ships[8], statStrongestShip(own, statFilterFrigateOrLarger));
    EXPECT_EQ(contents.ships[8], statStrongestShip(own, statFilterArmed));
    EXPECT_EQ(contents.ships[3], statStrongestShip(small, statFilterArmedSmall));
    EXPECT_EQ(contents.ships[0], statStrongestShip(mothership, statFilterFrigateOrLarger));
    // The mothership passes the size filter above but not the armed one, so nothing is left and
    // the answer is null.
    EXPECT_EQ(nullptr, statStrongestShip(mothership, statFilterArmed));
    EXPECT_EQ(sf1, statBestTypeVs(R1, statFilterArmed, sf2));
    // The roles are turned round: the ratios are those of the target type against each ship. The
    // interceptors' 0.1 mirrors to 10, the frigate has 1, and the mothership's zero falls below
    // 0.5.
    SelectionList* beatable = statKeepBeatable(sf2, own, 0.5f);
    ASSERT_NE(nullptr, beatable);
    ASSERT_EQ(3, beatable->numShips); // 10 against each interceptor, 1 against the frigate
    EXPECT_EQ(contents.ships[3], beatable->ship[0]);
    EXPECT_EQ(contents.ships[8], beatable->ship[2]);
    memRelease(beatable);
    // When no ship reaches the limit the answer is null, so there is no empty list to free.
    EXPECT_EQ(nullptr, statKeepBeatable(sf2, own, 100.0f));
    memRelease(mothership);
    memRelease(small);
    memRelease(own);
}

TEST_F(FightStats, TheScriptSetsRacePairsAndTypes)
{
    // These checks read the defaults before the script runs. The later ones mean something only
    // against them.
    EXPECT_EQ(STAT_ENABLED, statRacePairMark(P1, R2));
    EXPECT_EQ(0, statRacePairMark(P1, P2));
    EXPECT_EQ(0, statTypeMark(statIndexOf(P2FuelPod, P2)));
    EXPECT_EQ(STAT_ENABLED, statTypeMark(statIndexOf(CloakedFighter, R1)));
    EXPECT_EQ(0, statTypeMark(statIndexOf(CloakedFighter, R2)));
    EXPECT_EQ(0, statTypeMark(statIndexOf(LightDefender, R1)));
    // Mixes commas, spaces and lower case to show that the parser takes them all. The last two
    // lines name pairs without an index, so they have no mark to set and the load has to get past
    // them.
    std::string text = "ForceTotalRefresh TRUE\n"
                       "StatsForRace R1 TRUE, REFRESH, FALSE, TRUE, TRUE\n"
                       "StatsForRace P2 REFRESH refresh\n"
                       "StatsFor R2 LightInterceptor REFRESH\n"
                       "StatsFor R1 CloakedFighter no\n"
                       "StatsFor P1 LightInterceptor TRUE\n"
                       "StatsFor Traders Drone TRUE\n";
    // The stream reads straight from the string's memory, so text must stay unchanged until
    // fclose.
    FILE* stream = fmemopen(text.data(), text.size(), "r");
    ASSERT_NE(nullptr, stream);
    tweakStreamLoad(nullptr, "GatherStatsFor.script", stream, statTweakTable);
    std::fclose(stream);
    EXPECT_TRUE(statForceTotalRefresh());
    // One mark for each race, in the order of the words on the R1 line; FALSE becomes 0.
    const uint8_t r1[] = {STAT_ENABLED, STAT_REFRESH, 0, STAT_ENABLED, STAT_ENABLED};
    for (int32_t b = 0; b < STAT_RACE_COUNT; ++b) {
        EXPECT_EQ(r1[b], statRacePairMark(R1, b)) << b;
    }
    EXPECT_EQ(STAT_REFRESH, statRacePairMark(P2, R1));
    EXPECT_EQ(STAT_REFRESH, statRacePairMark(P2, R2));
    EXPECT_EQ(STAT_ENABLED, statRacePairMark(P2, P2)); // the line ended early
    EXPECT_EQ(STAT_REFRESH, statTypeMark(statIndexOf(LightInterceptor, R2)));
    // This mark was enabled by default, so the zero comes from the script's "no".
    EXPECT_EQ(0, statTypeMark(statIndexOf(CloakedFighter, R1)));
}

} // namespace
