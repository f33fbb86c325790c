// Construction in a network game: the rows only show progress and send their
// edits as build commands, which every machine runs a few ticks later as
// build jobs.
#include "net_fixture.h"

#include "ingame/cm.h"
#include "net/netcmd.h"
#include "orders/cmdentry.h"
#include "universe/shipstatics.h"

namespace {

// Plays a network game on one machine that is both player 0 and captain, so it can send build
// commands and run them itself. An edit of a factory row becomes a command, executeAll passes it
// to the hook set in SetUp, and the hook makes a build job that cmJobsUpdate works on. The row
// only counts along for display.
class NetworkBuilding : public NetTest {
protected:
    Ship* mothership = nullptr;
    BuildFactory* factory = nullptr;
    ShipStatics* fighter = nullptr;
    int32_t savedCost = 0, savedTime = 0;

    void SetUp() override
    {
        NetTest::SetUp();
        // Links the commands that come back to construction. Without the hook they would run but
        // leave no job in cmJobs.
        cmdConstructionHookSet(cmBuildCommandRun);
        networkGame(0, 0);
        netcmdPlayerState[1] = NETCMD_PLAYER_READY;
        universe.curPlayer = &universe.players[0];
        universe.curPlayerIndex = 0;
        mothership = contents.motherships[0];
        factory = cmFactoryFind(mothership);
        fighter = univShipStatics(LightInterceptor, R1);
        savedCost = fighter->buildCost;
        savedTime = fighter->buildTime;
        // Fixed numbers keep the sums below independent of the loaded statics. The record is
        // shared by all ships of the type, so TearDown must restore it.
        fighter->buildCost = 85;
        fighter->buildTime = 5;
        gameDescription.flag = 0;
    }
    void TearDown() override
    {
        fighter->buildCost = savedCost;
        fighter->buildTime = savedTime;
        cmJobsClear();
        cmQueuedBuildsClear();
        cmdConstructionHookSet(nullptr);
        NetTest::TearDown();
    }
    // Fighters built for player 0 (they are put inside their factory).
    int32_t fighters() { return universe.stats[0].acquiredByType[LightInterceptor]; }
    // One tick; after every third tick the captain sends the commands
    // gathered since and every machine runs them, so a command made before
    // a tick runs one to three ticks later.
    void tick(int32_t t)
    {
        cmJobsUpdate();
        cmFactoriesUpdate();
        // An order made before tick 0 runs at the end of that same tick, while one made before
        // tick 1 waits until the end of tick 3.
        if (t % 3 == 0) {
            netcmdCaptainStep();
            executeAll();
            layer->take();
        }
    }
};

TEST_F(NetworkBuilding, ToppingUpARunningBatchBuildsExactlyTheShipsOrdered)
{
    ASSERT_NE(nullptr, factory);
    const struct {
        int32_t orderAt, topUpAt;
    } cases[] = {{1, 8}, {0, 7}, {2, 12}, {0, 14}, {1, 14}, {2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "order at " << c.orderAt << ", top-up at " << c.topUpAt);
        universe.players[0].resourceUnits = 10000;
        const int32_t before = fighters();
        for (int32_t t = 0; t < 60; ++t) {
            if (t == c.orderAt) {
                cmFactoryRowOrder(factory, fighter, 3);
            }
            if (t == c.topUpAt) {
                // Guards the case itself: if the row had already finished, the second order would
                // start a new batch and not top one up.
                ASSERT_GT(factory->rows[LightInterceptor].count, 0) << "the batch still runs";
                cmFactoryRowOrder(factory, fighter, 2);
            }
            tick(t);
        }
        EXPECT_EQ(before + 5, fighters());
        EXPECT_EQ(0u, cmJobs.count);
        EXPECT_EQ(0, factory->rows[LightInterceptor].count);
        EXPECT_EQ(0, cmPendingBuilt[LightInterceptor]) << "every ship the row finished was built";
        // Each ship costs one unit more than its build cost, so five ships take 5 * 86 = 430 and
        // leave 9570.
        EXPECT_EQ(10000 - 5 * (fighter->buildCost + 1), universe.players[0].resourceUnits);
    }
}

TEST_F(NetworkBuilding, RowsNeitherChargeNorBuildAndTheirEditsTravelAsCommands)
{
    universe.players[0].resourceUnits = 500;
    const int32_t before = fighters();
    cmFactoryRowOrder(factory, fighter, 2);
    ShipListEntry entry = {0, 1, 0, {0, 0}, LightInterceptor, fighter};
    // The entry with -1 ends the list. cmShipList points at this local array, so it is cleared
    // before the array goes out of scope.
    ShipListEntry list[] = {entry, {-1, 0, 0, {0, 0}, 0, nullptr}};
    cmShipList = list;
    EXPECT_TRUE(cmFactoryRowIncrement(factory, &list[0]));
    cmFactoryRowDecrement(factory, &list[0]);
    cmShipList = nullptr;
    // Only the rows are updated here, long enough for both ships to finish on display. They show
    // up as pending, but no unit is charged and no ship exists.
    for (int32_t t = 0; t < 20; ++t) {
        cmFactoriesUpdate();
    }
    EXPECT_EQ(500, universe.players[0].resourceUnits);
    EXPECT_EQ(before, fighters());
    EXPECT_EQ(2, cmPendingBuilt[LightInterceptor]);
    EXPECT_EQ(0u, cmJobs.count) << "nothing runs before the commands come back";
    netcmdCaptainStep();
    // The order, the increment and the decrement come back together as one executed packet.
    EXPECT_EQ(1, executeAll());
    ASSERT_EQ(1u, cmJobs.count);
    const BuildJob* job = static_cast<const BuildJob*>(cmJobs.head->object);
    EXPECT_EQ(2, job->count) << "set to 2, one added, one taken off";
    EXPECT_EQ(mothership, job->creator);
}

} // namespace
