/*
 * Tests the limits on how many ships a player may own, in total, by type and by class. The tests
 * set limits and counters directly, then ask whether one more ship may be built, which weighs
 * ships already counted, ships asked for and ships queued in the player's own factory. Others
 * follow the counters as ships are added and removed, and read the limits from a script. Limits,
 * counters and the single-player switch are global, so the fixture sets them before each test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/calllog.h"
#include "core/file.h"
#include "ingame/cm.h"
#include "net/netglue.h"
#include "script/sp.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_universe.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univcaps.h"

namespace {

class UnitCaps : public TestUniverseFixture {
protected:
    PlayerRecord* player = nullptr;
    Ship* factory = nullptr;
    // Read when the fixture object is built, which is before SetUp runs, and googletest builds a
    // new one for each test.
    uint16_t savedOptions = gameDescription.flag;

    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        player = &universe.players[0];
        factory = contents.motherships[0];
        for (Ship* ship : contents.ships) {
            // Takes the ships of the test universe out of the counters, so a test starts from 0
            // and its figures hold only what it adds.
            univCapsShipRemoved(ship, ship->owner); // the tests count their own ships
        }
        singlePlayerGame = 1;
        ShipTotalCaps = 100;
        // With every type and class unlimited and a total of 100, a test only has to set the limit
        // it is about.
        for (int32_t& limit : univCapsByType) {
            limit = UNIV_CAPS_NO_LIMIT;
        }
        for (int32_t& limit : univCapsByClass) {
            limit = UNIV_CAPS_NO_LIMIT;
        }
    }
    void TearDown() override
    {
        singlePlayerGame = 0;
        gameDescription.flag = savedOptions;
        // Counting is a global switch that one test turns off; turning it on here covers a test
        // that stops early.
        univCapsEnable();
        TestUniverseFixture::TearDown();
    }
    bool spoken()
    {
        // The search gives the number of entries when it finds nothing, so any other result means
        // that a speech event was asked for.
        return callLogFind("speechEventRequest") != callLogCount();
    }
};

} // namespace

TEST_F(UnitCaps, LimitsOfTotalTypeAndClassAtTheirBoundaries)
{
    struct Case {
        const char* what;
        int32_t total, typeLimit, classLimit; // limits
        int32_t capTotal, capType, capClass;  // counted ships
        int32_t requested;                    // light interceptors in the request list
        int32_t allowed;
    };
    // The new ship itself counts. With a total limit of 5, 4 counted ships make 5 and pass, while
    // 5 make 6 and are refused. With a type limit of 3, 2 requested ships leave room for one more
    // and 3 do not.
    const Case cases[] = {
        {"total reaches the limit", 5, -1, -1, 4, 0, 0, 0, 1},
        {"total over the limit", 5, -1, -1, 5, 0, 0, 0, 0},
        {"type reaches the limit", 100, 3, -1, 2, 2, 0, 0, 1},
        {"type over the limit", 100, 3, -1, 3, 3, 0, 0, 0},
        {"no type limit", 100, -1, -1, 50, 50, 50, 0, 1},
        {"class reaches the limit", 100, -1, 2, 1, 0, 1, 0, 1},
        {"class over the limit", 100, -1, 2, 2, 0, 2, 0, 0},
        {"class -1 is no limit", 100, -1, -1, 90, 0, 90, 0, 1},
        {"requests count towards the type", 100, 3, -1, 0, 0, 0, 2, 1},
        {"requests beyond the type", 100, 3, -1, 0, 0, 0, 3, 0},
        {"requests count towards the total", 3, -1, -1, 0, 0, 0, 3, 0},
    };
    for (const Case& c : cases) {
        ShipTotalCaps = c.total;
        univCapsByType[LightInterceptor] = c.typeLimit;
        univCapsByClass[CLASS_Fighter] = c.classLimit;
        player->capTotal = c.capTotal;
        player->capByType[LightInterceptor] = c.capType;
        player->capByClass[CLASS_Fighter] = c.capClass;
        // A first field of -1 ends the request list; a row with 0 requested is an ordinary row.
        const UnivCapsRequest requests[] = {{c.requested, 0, LightInterceptor, 0}, {-1, 0, 0, 0}};
        callLogClear();
        EXPECT_EQ(c.allowed, univCapsCanBuild(LightInterceptor, factory, requests)) << c.what;
        // A refusal must be spoken, and a permission must stay silent.
        EXPECT_EQ(c.allowed == 0, spoken()) << c.what;
    }
}

TEST_F(UnitCaps, OtherTypesOfTheClassAndTheOwnersBuildQueuesCount)
{
    univCapsByClass[CLASS_Fighter] = 4;
    univCapsByType[LightInterceptor] = 2;
    const UnivCapsRequest requests[] = {{3, 0, LightInterceptor, 0}, {-1, 0, 0, 0}};
    // Three fighters asked for plus this one exceed the type limit but not the class limit.
    EXPECT_EQ(0, univCapsCanBuild(LightInterceptor, factory, requests));
    univCapsByType[LightInterceptor] = -1;
    // The 3 requested and this one make 4, which just meets the class limit of 4.
    EXPECT_EQ(1, univCapsCanBuild(LightInterceptor, factory, requests));
    ASSERT_EQ(2u, cmFactories.count);
    auto* own = static_cast<BuildFactory*>(cmFactories.head->object);
    auto* other = static_cast<BuildFactory*>(cmFactories.head->next->object);
    ASSERT_EQ(factory, own->ship);
    // Ten more would break the limit of 4 at once, so the answer shows whose queue is read.
    other->rows[LightInterceptor].count = 10;
    EXPECT_EQ(1, univCapsCanBuild(LightInterceptor, factory, requests)) << "another player's queue";
    // One ship queued in the player's own factory makes 3 + 1 + 1 = 5, one over the class limit.
    own->rows[LightInterceptor].count = 1;
    EXPECT_EQ(0, univCapsCanBuild(LightInterceptor, factory, requests));
    // A frigate is of another class: only the total counts the queued fighters.
    EXPECT_EQ(1, univCapsCanBuild(StandardFrigate, factory, requests));
}

TEST_F(UnitCaps, OutsideSinglePlayerOnlyResearchShipsAreCapped)
{
    singlePlayerGame = 0;
    gameDescription.flag = 0;
    // A total limit of 0 refuses whatever is capped, so a permission here means that the limits
    // were not applied.
    ShipTotalCaps = 0;
    EXPECT_EQ(1, univCapsCanBuild(LightInterceptor, factory, nullptr));
    EXPECT_EQ(0, univCapsCanBuild(ResearchShip, factory, nullptr));
    // With option bit 0x200 set, the limits hold for interceptors outside single player too.
    gameDescription.flag = 0x200;
    EXPECT_EQ(0, univCapsCanBuild(LightInterceptor, factory, nullptr));
}

TEST_F(UnitCaps, ShipsAreCountedOnceAndNeverBelowZero)
{
    Ship* fighter = contents.ships[3];
    ASSERT_EQ(LightInterceptor, fighter->shipType);
    univCapsShipAdded(fighter, player);
    // Bit 0x4 of flags3 marks a counted ship, so adding it again changes nothing and removing it
    // works once.
    univCapsShipAdded(fighter, player);
    EXPECT_EQ(1, player->capTotal);
    EXPECT_EQ(1, player->capByType[LightInterceptor]);
    EXPECT_EQ(1, player->capByClass[CLASS_Fighter]);
    EXPECT_NE(0u, fighter->flags3 & 0x4u);
    univCapsShipRemoved(fighter, player);
    univCapsShipRemoved(fighter, player); // no longer counted: nothing changes
    EXPECT_EQ(0, player->capTotal);
    EXPECT_EQ(0u, fighter->flags3 & 0x4u);

    Ship* never = contents.ships[4];
    player->capTotal = 3;
    univCapsShipRemoved(never, player);
    EXPECT_EQ(3, player->capTotal);

    // A counted ship whose counts were cleared meanwhile stays at 0.
    univCapsShipAdded(never, player);
    univCapsClearPlayer(player);
    // The counters are already 0 here, and the removal must not take them to -1.
    univCapsShipRemoved(never, player);
    EXPECT_EQ(0, player->capTotal);
    EXPECT_EQ(0, player->capByType[LightInterceptor]);
    EXPECT_EQ(0, player->capByClass[CLASS_Fighter]);
}

TEST_F(UnitCaps, DronesAndTheLikeNeverCountAndCountingCanBeSwitchedOff)
{
    Ship* ship = contents.ships[5];
    const int32_t type = ship->shipType;
    for (int32_t excluded : {Drone, TargetDrone, HeadShotAsteroid, CryoTray}) {
        ship->shipType = excluded;
        univCapsShipAdded(ship, player);
        EXPECT_EQ(0, player->capTotal) << excluded;
    }
    ship->shipType = type;
    univCapsDisable();
    univCapsShipAdded(ship, player);
    EXPECT_EQ(0, player->capTotal);
    univCapsEnable();
    // The same ship now counts as 1, so neither the excluded types nor the switched-off call left
    // it marked as counted.
    univCapsShipAdded(ship, player);
    EXPECT_EQ(1, player->capTotal);
}

TEST(UnitCapsScript, ReadsTheScriptOfThePlayerCount)
{
    TempFolder folder;
    folder.write("UnitLimitCaps3.script", "ShipTotalCaps 40\nCapLightInterceptor 12\nCapGhostShip 1\n"
                                          "CapCLASS_Fighter 20\nCapCLASS_NonCombat -1\n");
    ASSERT_TRUE(fileBasePathSet((folder.path() + "/").c_str()));
    // Set before loading, because the script below has no line for motherships.
    univCapsByType[Mothership] = 7;
    // The player count picks the file: 3 reads UnitLimitCaps3.script.
    univCapsLoadScript(3);
    EXPECT_EQ(40, ShipTotalCaps);
    EXPECT_EQ(12, univCapsByType[LightInterceptor]);
    EXPECT_EQ(1, univCapsByType[Ghostship]);
    EXPECT_EQ(7, univCapsByType[Mothership]) << "a key the script lacks keeps its value";
    EXPECT_EQ(20, univCapsByClass[CLASS_Fighter]);
    EXPECT_EQ(-1, univCapsByClass[CLASS_NonCombat]);
    // The base path is global, so it is changed again to keep later tests out of the temporary
    // folder.
    fileBasePathSet("");
}

TEST_F(UnitCaps, TheSampleDataCapsATwoPlayerGame)
{
    univCapsLoadScript(2);
    EXPECT_EQ(100, ShipTotalCaps);
    EXPECT_EQ(1, univCapsByType[Mothership]);
    EXPECT_EQ(-1, univCapsByType[Ghostship]);
    EXPECT_EQ(40, univCapsByClass[CLASS_Fighter]);
    // One counted mothership fills its type limit of 1, while the fighters still have room under
    // 40.
    univCapsShipAdded(contents.motherships[0], player);
    EXPECT_EQ(1, univCapsCanBuild(LightInterceptor, factory, nullptr));
    EXPECT_EQ(0, univCapsCanBuild(Mothership, factory, nullptr)) << "its one mothership is counted";
}
