/*
 * Tests the tables that find objects by id, the lookup of ship statics by type and race, and the
 * switch of the current player. The id tests use local tables for growth and for taken ids, and
 * the global ship table for hidden ships. The statics tests set load flags by hand on global
 * records and clear them again, because a record counts as loaded by its flag.
 */
#include <gtest/gtest.h>

#include "universe/shipstatics.h"
#include "universe/univ.h"

TEST(UnivIdTable, GrowsBy250AndKeepsEarlierSlots)
{
    UnivIdTable table;
    univIdTableInit(&table);
    int objects[3];
    univIdTableSet(&table, 0, &objects[0]);
    univIdTableSet(&table, 249, &objects[1]);
    EXPECT_EQ(250u, table.count);
    // Id 249 is the last that fits 250 slots, so id 250 makes the table grow to 500. The pointers
    // stored before must survive that move.
    univIdTableSet(&table, 250, &objects[2]);
    EXPECT_EQ(500u, table.count);
    EXPECT_EQ(&objects[0], univIdTableGet(&table, 0));
    EXPECT_EQ(&objects[1], univIdTableGet(&table, 249));
    EXPECT_EQ(&objects[2], univIdTableGet(&table, 250));
    // Id 251 lies inside the table but is empty, and 500 is the first id beyond it; both read as
    // null.
    EXPECT_EQ(nullptr, univIdTableGet(&table, 251));
    EXPECT_EQ(nullptr, univIdTableGet(&table, 500));
    univIdTableRemove(&table, 249);
    univIdTableRemove(&table, 60000); // beyond the table: nothing happens
    EXPECT_EQ(nullptr, univIdTableGet(&table, 249));
    // One call may grow the table by several steps: 1200 needs five blocks of 250, hence 1250.
    univIdTableSet(&table, 1200, &objects[0]);
    EXPECT_EQ(1250u, table.count);
    univIdTableReset(&table);
    EXPECT_EQ(0u, table.count);
    EXPECT_EQ(nullptr, univIdTableGet(&table, 0));
}

TEST(UnivIdTableDeathTest, ATakenIdIsFatal)
{
    UnivIdTable table;
    univIdTableInit(&table);
    int a, b;
    univIdTableSet(&table, 7, &a);
    // The death test runs the second set in a child process, so the table here still holds only
    // the first object and is freed below.
    EXPECT_DEATH(univIdTableSet(&table, 7, &b), "Obj with this ID 7 already exists");
    univIdTableFree(&table);
}

TEST(UnivIdTable, HiddenShipsAreFoundOnlyWhenAskedFor)
{
    univIdTablesReset();
    Ship ship{};
    ship.flags = SOF_Hidden;
    univIdTableSet(&univShipIds, 3, &ship);
    EXPECT_EQ(nullptr, univShipFromId(3, false));
    EXPECT_EQ(&ship, univShipFromId(3, true));
    ship.flags = 0;
    EXPECT_EQ(&ship, univShipFromId(3, false));
    EXPECT_EQ(nullptr, univMissileFromId(3));
    // The table holds a pointer to the local ship, so it has to be emptied before the test
    // returns.
    univIdTablesReset();
    EXPECT_EQ(nullptr, univShipFromId(3, true));
}

TEST(UnivShipStatics, LookupsFollowTheRaceRanges)
{
    ShipStatics* r1Mothership = univShipStatics(Mothership, R1);
    ShipStatics* r2Mothership = univShipStatics(Mothership, R2);
    EXPECT_NE(r1Mothership, r2Mothership);
    EXPECT_EQ(nullptr, univShipStaticsIfLoaded(Mothership, R1)); // not loaded
    r1Mothership->loadFlags = STATICS_LOADED;
    EXPECT_EQ(r1Mothership, univShipStaticsIfLoaded(Mothership, R1));
    EXPECT_EQ(r1Mothership, univShipStaticsChecked(Mothership, R1));
    r1Mothership->loadFlags = 0;

    // Each pair breaks a range: a type asked for with a race that lacks it, type 59 just past the
    // last type 58, race 6 just past the last race 5, or a negative number.
    const struct {
        int32_t type;
        int32_t race;
    } outOfRange[] = {{P1Fighter, R1}, {Mothership, P1}, {59, R1}, {-1, R2}, {Mothership, 6}, {Mothership, -1},
                      {FloatingCity, P3}};
    for (const auto& c : outOfRange) {
        EXPECT_EQ(nullptr, univShipStaticsIfLoaded(c.type, c.race)) << c.type << " " << c.race;
    }
    // Loaded is one bit among others, so a record that is also marked as needed must still be
    // found.
    univShipStatics(P1Fighter, P1)->loadFlags = STATICS_LOADED | STATICS_NEEDED;
    EXPECT_EQ(univShipStatics(P1Fighter, P1), univShipStaticsIfLoaded(P1Fighter, P1));
    univShipStatics(P1Fighter, P1)->loadFlags = 0;
}

TEST(UnivShipStaticsDeathTest, AMissingRecordIsFatalWhenChecked)
{
    EXPECT_DEATH(univShipStaticsChecked(LightInterceptor, R2), "Ship R2 LightInterceptor not loaded");
}

TEST(UnivShipStatics, FirstRaceOfAType)
{
    const struct {
        int32_t type;
        int32_t race;
    } cases[] = {{CloakedFighter, R1}, {DefenseFighter, R2}, {DFGFrigate, R2}, {Ghostship, R1},
                 {Mothership, R1},     {P2Swarmer, P2},      {P3Megaship, P3}, {JunkYardHQ, Traders}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.race, univFirstRaceOfShipType(c.type)) << c.type;
    }
    EXPECT_EQ(0, univShipTypeRaceMask(ResearchStationTower));
    // Mask 3 has bits 0 and 1 set, while the tower above has no race at all.
    EXPECT_EQ(3, univShipTypeRaceMask(CryoTray));
}

TEST(Univ, CurrentPlayer)
{
    univCurPlayerSet(2);
    EXPECT_EQ(2, universe.curPlayerIndex);
    EXPECT_EQ(&universe.players[2], universe.curPlayer);
}
