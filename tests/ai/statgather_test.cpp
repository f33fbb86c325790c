// Gathering fight statistics without the universe: the binary search over the
// loser's count with its cache, the refresh marks zeroing records, the report
// text, and the fancy-fight lines with the list's limit.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ai/stat.h"
#include "ai/statfancy.h"
#include "ai/statgather.h"
#include "ai/statreport.h"
#include "core/tweak.h"
#include "orders/cmd.h"
#include "universe/univ.h"
#include "universe/type.h"

namespace {

// The table, the refresh marks and the fancy list outlive a test, so each test hands them back
// cleared, whatever it loaded.
class StatGather : public ::testing::Test {
protected:
    void TearDown() override
    {
        statTableClear();
        statRefreshDefaults();
        statFancyClear();
    }
    // Takes the text by value because fmemopen needs a writable buffer that lives until fclose.
    // The ASSERT leaves only this helper when it fails; the test that called it goes on.
    static void load(std::string text, const char* name, const TweakEntry* table)
    {
        FILE* stream = fmemopen(text.data(), text.size(), "r");
        ASSERT_NE(nullptr, stream);
        tweakStreamLoad(nullptr, name, stream, table);
        std::fclose(stream);
    }
    // Sets one direction only: the record of i against j is separate from that of j against i.
    // Both counts become 1, so a countA of 0 later shows that a refresh zeroed the record.
    static void setRecord(int32_t i, int32_t j, float ru, float kill)
    {
        StatRecord* r = statRecordAt(i, j);
        *r = StatRecord{};
        r->countA = 1;
        r->countB = 1;
        r->ruRatio = ru;
        r->killRatio = kill;
    }
};

TEST_F(StatGather, TheSearchFindsTheSmallestEnoughCountWithoutRepeatingADuel)
{
    struct Case {
        int32_t cap;
        int32_t enoughFrom; // counts from this one on are enough; 0: none is
        int32_t expected;
    };
    // With cap 45 and enough from 31, the cap becomes 30, no count tried is enough, and 30 comes
    // back. Cap 0 becomes 1, which leaves no duel to fight.
    const Case cases[] = {
        {30, 5, 5},  {30, 2, 2}, {30, 30, 30}, {30, 16, 16}, {7, 3, 3},
        {30, 0, 30}, // never enough: the last count tried
        {7, 0, 7},   {2, 2, 2},  {2, 0, 2},
        {1, 0, 1}, // only the one-against-one duel, from the cache
        {45, 31, 30}, {0, 0, 1}, // the cap is clamped to 1..30
    };
    for (const Case& c : cases) {
        std::vector<int32_t> tried;
        // The callback stands in for a fight: it notes the count asked for and answers by a plain
        // threshold, so the search can be followed without ships.
        const int32_t found = statSearchLoserCount(c.cap, [&](int32_t n) {
            tried.push_back(n);
            return c.enoughFrom != 0 && n >= c.enoughFrom;
        });
        EXPECT_EQ(c.expected, found) << "cap " << c.cap << " enough from " << c.enoughFrom;
        for (size_t k = 0; k < tried.size(); ++k) {
            EXPECT_NE(1, tried[k]) << "one against one is known from the first duel";
            for (size_t m = 0; m < k; ++m) {
                EXPECT_NE(tried[m], tried[k]) << "a count is fought once";
            }
        }
        // At the largest cap the counts 2 to 30 remain, 29 in all. Halving them takes at most five
        // duels, since 2^5 = 32 is above 29.
        EXPECT_LE(tried.size(), 5u);
    }
}

TEST_F(StatGather, RefreshMarksZeroThePairOrTheTypesRecords)
{
    const int32_t r1a = statIndexOf(LightInterceptor, R1);
    const int32_t r1b = statIndexOf(HeavyCorvette, R1);
    const int32_t r2a = statIndexOf(LightInterceptor, R2);
    const int32_t r2b = statIndexOf(HeavyCorvette, R2);
    const int32_t p1 = statIndexOf(P1IonArrayFrigate, P1);
    // Fills all 25 ordered pairs, the types against themselves included, so that a kept record can
    // be told from one that was never written.
    for (int32_t i : {r1a, r1b, r2a, r2b, p1}) {
        for (int32_t j : {r1a, r1b, r2a, r2b, p1}) {
            setRecord(i, j, 1.0f, 1.0f);
        }
    }
    // The two lines mark at different levels. REFRESH as the third value of the R1 line covers the
    // whole pair R1 and P1, while the second line covers a single type of R2.
    load("StatsForRace R1 TRUE, TRUE, REFRESH, TRUE, TRUE\n"
         "StatsFor R2 HeavyCorvette REFRESH\n",
         "GatherStatsFor.script", statTweakTable);
    statRefreshApply();
    // The refreshed pair R1-P1: both ways.
    EXPECT_EQ(0, statRecordAt(r1a, p1)->countA);
    EXPECT_EQ(0, statRecordAt(p1, r1b)->countA);
    // The refreshed R2 type: its records against the enabled types of every
    // enabled pair, and theirs against it.
    EXPECT_EQ(0, statRecordAt(r2b, r1a)->countA);
    EXPECT_EQ(0, statRecordAt(r1a, r2b)->countA);
    EXPECT_EQ(0, statRecordAt(r2b, r2a)->countA);
    // Kept.
    EXPECT_EQ(1, statRecordAt(r1a, r1b)->countA);
    // Both sides lie outside the marks: the R2 type is not the refreshed one, and the pair R2 and
    // R1 is not marked as a whole. A refresh of all R2 records would fail here.
    EXPECT_EQ(1, statRecordAt(r2a, r1b)->countA);
    EXPECT_EQ(1, statRecordAt(r2a, r2a)->countA);
}

TEST_F(StatGather, TheReportListsEachEnabledPairsRatios)
{
    const int32_t asf = statIndexOf(AdvanceSupportFrigate, R1);
    const int32_t bomber = statIndexOf(AttackBomber, R1);
    // Only this direction is filled, at one against one. The other records stay zero and must
    // print as 0.000.
    setRecord(asf, bomber, 0.5f, 2.0f);
    const std::string text = statTableText();
    // The heading goes from 3 to 5, so the columns keep their type numbers when one is left out.
    // Only the start of the line is compared, since more columns may follow.
    const std::string head = "Statistics for R1 VS R1\n\t0RU\t0Kill\t1RU\t1Kill\t2RU\t2Kill\t3RU\t3Kill\t5RU\t5Kill\t";
    EXPECT_EQ(0u, text.find(head));
    // Row 0 begins with the type against itself, which has no record, and then gives the bomber in
    // column 1 with RU ratio 0.5 and kill ratio 2.
    EXPECT_NE(std::string::npos, text.find("\n 0 R1 AdvanceSupportFrigate\t0.000\t0.000\t0.500\t2.000\t"));
    // A disabled type has no row and no column; a disabled pair no block.
    EXPECT_EQ(std::string::npos, text.find("LightDefender"));
    EXPECT_NE(std::string::npos, text.find("Statistics for P1 VS R2\n"));
    EXPECT_EQ(std::string::npos, text.find("Statistics for P1 VS P2\n"));
    EXPECT_EQ("\n\n", text.substr(text.size() - 2));
}

TEST_F(StatGather, AFancyFightLineIsTakenOnlyWhole)
{
    StatFancyFight fight{};
    // The repetitions come first, then each side gives count, race, type, formation and tactics.
    // Aggressive is read as 2 and Evasive as 0.
    ASSERT_TRUE(statFancyParse("3 5 R1 LightInterceptor DELTA_FORMATION Aggressive 2 R2 HeavyCorvette "
                               "NO_FORMATION Evasive",
                               &fight));
    EXPECT_EQ(3, fight.repetitions);
    EXPECT_EQ(statIndexOf(LightInterceptor, R1), fight.indexA);
    EXPECT_EQ(statIndexOf(HeavyCorvette, R2), fight.indexB);
    EXPECT_EQ(5, fight.countA);
    EXPECT_EQ(2, fight.countB);
    EXPECT_EQ(DELTA_FORMATION, fight.formationA);
    EXPECT_EQ(NO_FORMATION, fight.formationB);
    EXPECT_EQ(2, fight.tacticsA);
    EXPECT_EQ(0, fight.tacticsB);
    // Each line after the empty one spoils a single field of the good line: a missing last word,
    // negative repetitions, a count of 0 or 256, an unknown race, a type of another race, then an
    // unknown type, formation and tactics.
    const char* refused[] = {
        "",
        "3 5 R1 LightInterceptor DELTA_FORMATION Aggressive 2 R2 HeavyCorvette NO_FORMATION",
        "-1 5 R1 LightInterceptor DELTA_FORMATION Aggressive 2 R2 HeavyCorvette NO_FORMATION Evasive",
        "3 0 R1 LightInterceptor DELTA_FORMATION Aggressive 2 R2 HeavyCorvette NO_FORMATION Evasive",
        "3 5 R1 LightInterceptor DELTA_FORMATION Aggressive 256 R2 HeavyCorvette NO_FORMATION Evasive",
        "3 5 Traders LightInterceptor DELTA_FORMATION Aggressive 2 R2 HeavyCorvette NO_FORMATION Evasive",
        "3 5 R1 P1IonArrayFrigate DELTA_FORMATION Aggressive 2 R2 HeavyCorvette NO_FORMATION Evasive",
        "3 5 R1 Nothing DELTA_FORMATION Aggressive 2 R2 HeavyCorvette NO_FORMATION Evasive",
        "3 5 R1 LightInterceptor ROUND_FORMATION Aggressive 2 R2 HeavyCorvette NO_FORMATION Evasive",
        "3 5 R1 LightInterceptor DELTA_FORMATION Reckless 2 R2 HeavyCorvette NO_FORMATION Evasive",
    };
    for (const char* line : refused) {
        StatFancyFight untouched{};
        // The mark of 77 shows that nothing is written before the whole line is accepted; the line
        // without its last word has valid repetitions and still must not store them.
        untouched.repetitions = 77;
        EXPECT_FALSE(statFancyParse(line, &untouched)) << line;
        EXPECT_EQ(77, untouched.repetitions) << line;
    }
}

TEST_F(StatGather, TheFancyListKeepsAHundredValidFights)
{
    // The first fight names an unknown type. It must not use up a place, which the check of entry
    // 0 below confirms.
    std::string text = "ShowFancyFights TRUE\n"
                       "DoStatsFor 1 1 R1 Nothing DELTA_FORMATION Neutral 1 R1 HeavyCorvette DELTA_FORMATION Neutral\n";
    // Sends 101 valid fights, numbered 0 to 100 by their repetitions. Entries 0 to 99 fill the
    // list and the one numbered 100 is dropped.
    for (int k = 0; k < 101; ++k) {
        text += "DoStatsFor " + std::to_string(k) +
                " 1 R1 LightInterceptor DELTA_FORMATION Neutral 1 R1 HeavyCorvette DELTA_FORMATION Neutral\n";
    }
    load(text, "fancy.script", statFancyTweakTable);
    EXPECT_TRUE(statFancyShowOnly());
    ASSERT_EQ(STAT_FANCY_MAX, statFancyCount());
    EXPECT_EQ(0, statFancyAt(0)->repetitions);
    EXPECT_EQ(99, statFancyAt(99)->repetitions);
    EXPECT_EQ(nullptr, statFancyAt(100));
    statFancyClear();
    EXPECT_EQ(0, statFancyCount());
    EXPECT_FALSE(statFancyShowOnly());
}

} // namespace
