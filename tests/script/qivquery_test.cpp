// The library's questions: in-place and copying filters, searches into named
// selections, the team's health, the drawn-at-levels history and the
// selection operations.
#include <gtest/gtest.h>

#include "ingame/mv.h"
#include "qiv_fixture.h"
#include "script/qivquery.h"
#include "universe/shipstatics.h"

namespace {

// Player 0's ships are 0 to 8, player 1's 9 to 17: mothership, two
// collectors, five interceptors, a frigate; x = -5000 or 5000, y = 300 i.
class Queries : public QivFixture {
protected:
    std::vector<Ship*> shipsOf(const SelectionBuffer* buffer)
    {
        // A plain copy of the pointers in list order, so a test can compare contents and order in
        // one step.
        return std::vector<Ship*>(buffer->list->ship, buffer->list->ship + buffer->list->numShips);
    }
};

TEST_F(Queries, InPlaceFiltersTestTheShipThatTakesAFreedPlace)
{
    // A fails, B passes, C fails and moves into A's place: C is tested too.
    SelectionBuffer* abc = named("ABC", {1, 3, 2});
    // The source is also the output. Ship 1, a collector, fails; the last ship, 2, takes its place
    // and must be tested before the index moves on. If the index advanced at once, collector 2
    // would stay in the result.
    EXPECT_EQ(1, qivSelectType(abc, abc, "LightInterceptor"));
    EXPECT_EQ(std::vector<Ship*>{ship(3)}, shipsOf(abc));

    SelectionBuffer* mixed = named("Mixed", {0, 9, 10, 3, 11});
    SelectionBuffer* copy = named("Copy", {17});
    // The script's own side is player 1, so ships 9, 10 and 11 pass. The output loses ship 17,
    // which it held before, and keeps the source's order.
    EXPECT_EQ(3, qivSelectOwn(copy, mixed));
    EXPECT_EQ((std::vector<Ship*>{ship(9), ship(10), ship(11)}), shipsOf(copy));
    EXPECT_EQ(5, qivSelectionCount(mixed)) << "the source is not changed";
    // In place again: ships 0 and 3 of player 0 remain. The two calls after it show that a null
    // output or source gives 0.
    EXPECT_EQ(2, qivSelectEnemies(mixed, mixed));
    EXPECT_EQ(0, qivSelectEnemies(nullptr, mixed));
    EXPECT_EQ(0, qivSelectEnemies(copy, nullptr));

    // A mothership, a frigate, an interceptor and a collector: the capital and non-capital filters
    // split them 1 to 3.
    SelectionBuffer* classes = named("Classes", {0, 8, 3, 1});
    EXPECT_EQ(1, qivSelectClass(qivSelectionByName("Frigates"), classes, "CLASS_Frigate"));
    EXPECT_EQ(1, qivSelectCapital(qivSelectionByName("Capital"), classes));
    EXPECT_EQ(3, qivSelectNonCapital(qivSelectionByName("Small"), classes));
}

TEST_F(Queries, DamagedNotDockedAndSpecialKinds)
{
    SelectionBuffer* all = named("All", {3, 4, 5, 8});
    // Half health is exactly at the limit of 50 percent and counts as damaged; 51 percent does
    // not.
    ship(3)->health = univShipStaticsOf(ship(3))->maxhealth * 0.5f;
    ship(4)->health = univShipStaticsOf(ship(4))->maxhealth * 0.51f;
    SelectionBuffer* damaged = qivSelectionByName("Damaged");
    EXPECT_EQ(1, qivSelectDamaged(damaged, all, 50));
    EXPECT_EQ(ship(3), damaged->list->ship[0]);

    // A hidden ship is taken as docked and drops out, leaving three. With the hyperspace flag
    // added it counts again.
    ship(5)->flags |= SOF_Hidden;
    EXPECT_EQ(3, qivSelectNotDocked(qivSelectionByName("Out"), all));
    ship(5)->flags |= SOF_Hyperspace;
    EXPECT_EQ(4, qivSelectNotDocked(qivSelectionByName("Out"), all)) << "hidden in hyperspace is not docked";

    // The salvage flag answers kind 2 and the special bit kind 4. Both ships still count as combat
    // ships under kind 3, and a kind without a rule, such as 9, gives 0.
    ship(8)->flags |= SOF_Salvaged;
    ship(4)->special |= 0x100;
    EXPECT_EQ(1, qivSelectSpecialKind(qivSelectionByName("Held"), all, 2));
    EXPECT_EQ(1, qivSelectSpecialKind(qivSelectionByName("Switched"), all, 4));
    EXPECT_EQ(4, qivSelectSpecialKind(qivSelectionByName("Combat"), all, 3)) << "fighters and the frigate";
    EXPECT_EQ(0, qivShipIsSpecialKind(ship(1), 3)) << "a collector is no combat ship";
    EXPECT_EQ(0, qivShipIsSpecialKind(ship(3), 9));
    EXPECT_EQ(1, qivShipsHeldCount(all));
}

TEST_F(Queries, TheTeamsHealthAndFuel)
{
    EXPECT_EQ(0, qivTeamWorstHealth()) << "no current team";
    AITeam* team = scriptTeam("Wing");
    qivCurrentTeam = team;
    // No team and an empty team both report 0, so a script cannot tell them from a team at zero
    // health.
    EXPECT_EQ(0, qivTeamMeanHealth()) << "an empty team";
    EXPECT_EQ(0, qivTeamWorstHealth());
    aitInsertShip(team, ship(3));
    aitInsertShip(team, ship(4));
    EXPECT_EQ(100, qivTeamWorstHealth());
    EXPECT_EQ(100, qivTeamMeanHealth());
    // 25.5 percent is cut to 25. The mean of 100 and 25.5 is 62.75, which is cut to 62.
    ship(4)->health = univShipStaticsOf(ship(4))->maxhealth * 0.255f;
    EXPECT_EQ(25, qivTeamWorstHealth());
    EXPECT_EQ(62, qivTeamMeanHealth());
    EXPECT_EQ(2, qivTeamShipCount());
    EXPECT_EQ(2, qivTeamNewShipsTaken());
    // Asking takes the count, so the two ships are reported as new once.
    EXPECT_EQ(0, qivTeamNewShipsTaken());
    EXPECT_EQ(1, qivIsCurrentTeam(team));
    // Ship 3 stands at y 900 and ship 4 at 1200, so they are 600 and 300 away. One ship within the
    // limit is enough, and a distance equal to the limit counts.
    const float near[3] = {-5000.0f, 1500.0f, 0.0f};
    EXPECT_EQ(1, qivTeamNearPoint(near, 300.0f)) << "ship 4 is 300 away";
    EXPECT_EQ(0, qivTeamNearPoint(near, 299.0f));
}

TEST_F(Queries, SearchesEmptyTheirOutputFirst)
{
    LevelVolume* left = qivRegisterVolume("Left");
    // The box is centred on y 1200 and takes in player 0's whole row, from ship 0 at y 0 to ship 8
    // at y 2400.
    volBoxSet(left, {-5000.0f, 1200.0f, 0.0f}, {10.0f, 2400.0f, 10.0f});
    SelectionBuffer* out = named("Out", {17});
    EXPECT_EQ(9, qivShipsInVolume(left, out));
    // The two flags act differently: the hidden ship is missing from both scans, the disabled one
    // just from the enemy scan. That gives 9 - 1 = 8 and 9 - 2 = 7.
    ship(4)->flags |= SOF_Disabled;
    ship(5)->flags |= SOF_Hidden;
    EXPECT_EQ(8, qivShipsInVolume(left, out)) << "hidden ships are not live";
    EXPECT_EQ(7, qivEnemiesInVolumeScan(left, out));
    EXPECT_EQ(0, qivShipsInVolume(left, nullptr));

    // Five interceptors less the hidden ship 5; the disabled ship 4 still counts here.
    EXPECT_EQ(4, qivFindEnemyShipsOfType(out, "LightInterceptor")) << "the hidden one is not live";
    EXPECT_EQ(5, qivFindOwnShipsOfType(out, "LightInterceptor"));
    EXPECT_EQ(1, qivFindOwnShipsOfClass(out, "CLASS_Frigate"));

    const float point[3] = {5000.0f, 0.0f, 0.0f};
    // Ships 9 and 10 are 0 and 300 away and ship 11 is 600 away. They belong to player 1, so this
    // search looks for player 1's ships, unlike qivFindEnemyShipsOfType(), which returns player
    // 0's.
    EXPECT_EQ(2, qivEnemiesNearPoint(out, point, 300.0f)) << "distance not above the limit";

    // The selection is input and output; without a ship of player 0 the last
    // ship is the reference.
    SelectionBuffer* around = named("Around", {9, 10});
    // Nine ships less the disabled ship 4 and the hidden ship 5 make 7. The result overwrites the
    // selection that gave the reference.
    EXPECT_EQ(7, qivEnemiesNearSelection(around, 50000.0f)) << "player 0's findable ships near ship 10";
    EXPECT_EQ(shipsOf(around)[0], ship(0));
    // Ship 6, player 0's, is the reference although it is not the last: at y 1800 it finds itself
    // and ship 7 at 2100.
    SelectionBuffer* mixed = named("Mixed", {12, 6, 13});
    EXPECT_EQ(2, qivEnemiesNearSelection(mixed, 300.0f)) << "ship 6 itself and ship 7 (ship 5 is hidden)";
}

TEST_F(Queries, SeenByReadsTheLevelsBitsAndSelectionOperations)
{
    SelectionBuffer* one = named("One", {3});
    ship(3)->seenBits = 1u << 4;
    struct Case {
        int32_t level;
        int32_t seen;
    };
    // A level asks for bits 1 up to itself. Bit 4 is set, so level 3 misses it, levels 4 and 9
    // find it, and 0 and -1 have no bits to ask.
    for (const Case& c : {Case{0, 0}, Case{-1, 0}, Case{3, 0}, Case{4, 1}, Case{9, 1}}) {
        EXPECT_EQ(c.seen, qivShipsSeenBy(one, c.level)) << c.level;
    }
    ship(3)->seenBits = 1u;
    EXPECT_EQ(0, qivShipsSeenBy(one, 7)) << "bit 0 is never asked";
    qivShipsSeenClear(one);
    EXPECT_EQ(0, ship(3)->seenBits);

    SelectionBuffer* source = named("Source", {3, 4});
    SelectionBuffer* target = named("Target", {9});
    // Indexes start at 0, so 2 is past the end of two ships. The target loses ship 9 even though
    // nothing replaces it.
    EXPECT_EQ(0, qivSelectIndex(target, source, 2));
    EXPECT_EQ(0, qivSelectionCount(target)) << "emptied";
    EXPECT_EQ(1, qivSelectIndex(target, source, 1));
    EXPECT_EQ(ship(4), target->list->ship[0]);
    // The target already holds ship 4, so adding 3 and 4 gives two ships, not three; adding a
    // selection to itself changes nothing.
    EXPECT_EQ(2, qivSelectionAdd(target, source));
    EXPECT_EQ(2, qivSelectionAdd(target, target));
    EXPECT_EQ(0, qivSelectionRemove(target, source));
    // The source and the list being emptied are the same, and it must still end at 0 with no ship
    // passed over.
    EXPECT_EQ(0, qivSelectionRemove(source, source));

    const float at[3] = {-5000.0f, 900.0f, 0.0f};
    SelectionBuffer* all = named("All", {0, 1, 2, 3, 4, 5, 6});
    // Ship 3 is at the point. Ships 2 and 4 are exactly 300 away and stay out, whereas
    // qivEnemiesNearPoint() takes a ship at its limit.
    EXPECT_EQ(1, qivSelectNearPoint(target, all, at, 300.0f)) << "strictly below the limit";
}

TEST(MoveCursor, TheLastOffsetIsTruncatedTowardZero)
{
    struct Case {
        float distance, height;
        int32_t readDistance, readHeight;
    };
    // The negative height tells truncation from rounding down: -12.7 reads as -12, not -13.
    for (const Case& c : {Case{1234.9f, -12.7f, 1234, -12}, Case{0.6f, 0.6f, 0, 0}, Case{800.0f, 799.99f, 800, 799}}) {
        mvLastDistance = c.distance;
        mvLastHeight = c.height;
        EXPECT_EQ(c.readDistance, qivMoveCursorDistance()) << c.distance;
        EXPECT_EQ(c.readHeight, qivMoveCursorHeight()) << c.height;
    }
    mvLastDistance = mvLastHeight = 0.0f;
}

} // namespace
