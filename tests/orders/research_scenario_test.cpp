// Research stations on the real tick: first-race research ships docking one
// after another as they come (each with its owner's research partner) form
// one chain under one master, whether they link at once or fly their docking
// phases; the master carries its slaves' pose as it turns and holds their
// health; a ship that finds its host's point taken gives its docking up.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/vecmath.h"
#include "orders/dock.h"
#include "orders/dockresearch.h"
#include "orders_fixture.h"
#include "shiptypes/researchship.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

class ResearchStation : public OrdersTest {
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        testUniverseSampleBlobsSet();
    }
    // A new first-race research ship of player 0, ordered at once to dock
    // with its research partner under the extra flags.
    Ship* arrives(Vector3 at, uint32_t flags)
    {
        Ship* ship = univNewShipLinked(ResearchShip, R1, &at, 0, 2);
        ShipList list{ship};
        dockShips(&universe.orders, list, DOCK_WITH_RESEARCH_PARTNER | flags, nullptr);
        return ship;
    }
    static const ResearchLink* linkOf(const Ship* ship) { return static_cast<const ResearchLink*>(ship->researchLink); }
    static bool linkedTo(const Ship* ship, const Ship* master)
    {
        return (ship->flags & SOF_Grouped) != 0 && linkOf(ship) != nullptr && linkOf(ship)->master == master;
    }
    static std::vector<Ship*> slavesOf(const Ship* master)
    {
        std::vector<Ship*> slaves;
        for (const ListNode* node = linkOf(master)->slaves.head; node != nullptr; node = node->next) {
            slaves.push_back(static_cast<Ship*>(node->object));
        }
        return slaves;
    }
    static void tick() { univTickUpdate(UNIV_TICK_SECONDS); }
    // The slave's pose as its master's frame puts it, against its own.
    static void expectPoseKept(const Ship* master, const Ship* slave)
    {
        const ResearchLink* link = linkOf(slave);
        Vector3 offset;
        mat3TransformVec(&offset, &master->rotation, &link->relativePosition);
        EXPECT_NEAR(master->position.x + offset.x, slave->position.x, 0.01f);
        EXPECT_NEAR(master->position.y + offset.y, slave->position.y, 0.01f);
        EXPECT_NEAR(master->position.z + offset.z, slave->position.z, 0.01f);
        Matrix3 rotation;
        mat3Multiply(&rotation, &master->rotation, &link->relativeRotation);
        const float* want = &rotation.m11;
        const float* have = &slave->rotation.m11;
        for (int i = 0; i < 9; ++i) {
            EXPECT_NEAR(want[i], have[i], 1e-5f) << "rotation entry " << i;
        }
    }
};

TEST_F(ResearchStation, SevenShipsLinkingAtOnceFormOneChainThatTurnsWithItsMaster)
{
    std::vector<Ship*> ships;
    for (int i = 0; i < 7; ++i) {
        ships.push_back(arrives({-9000.0f + 700.0f * float(i), 9000.0f, 0.0f}, DOCK_INSTANTLY));
        tick();
        if (i > 0) {
            EXPECT_TRUE(linkedTo(ships[size_t(i)], ships[0])) << "ship " << i << " linked in its first tick";
        }
    }
    // The first ship found no partner; the second founded the station with it.
    std::vector<int32_t> slots;
    std::vector<int32_t> places;
    for (const Ship* ship : ships) {
        slots.push_back(researchShipData(ship)->lowerRow);
        places.push_back(researchShipData(ship)->linkOrder);
        EXPECT_EQ(ships[0], researchShipData(ship)->dockTarget);
    }
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 4, 5, 0}), slots);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}), places);
    EXPECT_EQ(1, researchShipData(ships[6])->redock) << "the last ship is the open end";
    Ship* master = ships[0];
    ASSERT_NE(nullptr, linkOf(master));
    EXPECT_EQ(RESEARCH_LINK_MASTER, linkOf(master)->linkFlags);
    EXPECT_EQ((std::vector<Ship*>(ships.begin() + 1, ships.end())), slavesOf(master));
    EXPECT_NE(0u, master->flags & SOF_OwnStatics) << "a master keeps a private statics copy";
    EXPECT_EQ(0u, master->flags2 & SHIP2_ResearchHold) << "no ship is docking any more";

    // Health: the master's own and every slave's.
    float health = ships[1]->health; // every research ship is born with the same health
    EXPECT_FLOAT_EQ(7.0f * health, master->health);
    EXPECT_FLOAT_EQ(7.0f * univShipStatics(ResearchShip, R1)->maxhealth, univShipStaticsOf(master)->maxhealth);

    // The master turns and drifts; the slaves keep their place in its frame.
    master->rotationSpeed = {0.4f, 0.0f, 0.2f};
    master->velocity = {40.0f, 0.0f, 0.0f};
    const Matrix3 before = master->rotation;
    for (int i = 0; i < 32; ++i) {
        tick();
    }
    EXPECT_GT(std::fabs(master->rotation.m11 - before.m11) + std::fabs(master->rotation.m12 - before.m12) +
                  std::fabs(master->rotation.m13 - before.m13),
              0.05f)
        << "the master turned";
    for (const Ship* slave : slavesOf(master)) {
        expectPoseKept(master, slave);
    }

    // A slave leaving takes its health with it; the raised maxhealth stays.
    dockSlaveRemove(master, ships[3]);
    EXPECT_FLOAT_EQ(6.0f * health, master->health);
    EXPECT_FLOAT_EQ(7.0f * univShipStatics(ResearchShip, R1)->maxhealth, univShipStaticsOf(master)->maxhealth);
    EXPECT_EQ(0u, ships[3]->flags & SOF_Grouped);
    dockMasterDelete(master);
    for (const Ship* ship : ships) {
        EXPECT_EQ(0u, ship->flags & SOF_Grouped);
    }
    EXPECT_EQ(0u, master->flags & SOF_OwnStatics);
}

TEST_F(ResearchStation, ShipsFlyTheirDockingPhasesAndLinkIntoTheChain)
{
    Ship* first = arrives({-9000.0f, 9000.0f, 0.0f}, 0);
    tick();
    Ship* second = arrives({-7500.0f, 10000.0f, 300.0f}, 0);
    const int limit = 16 * 120;
    int ticks = 0;
    while (ticks < limit && !linkedTo(second, first)) {
        tick();
        ++ticks;
        if (ticks == 1) {
            EXPECT_FALSE(linkedTo(second, first)) << "without DOCK_INSTANTLY the ship flies first";
        }
    }
    ASSERT_TRUE(linkedTo(second, first)) << "the second ship linked within " << limit << " ticks";
    EXPECT_EQ(0, researchShipData(second)->pairMoving);
    EXPECT_EQ(first, second->dockHostRef);
    EXPECT_LT(vecLengthSquared(second->velocity), 1e-6f) << "a linked ship stands still";

    // The third docks with the open end and joins the same master.
    Ship* third = arrives({-10500.0f, 7500.0f, -300.0f}, 0);
    EXPECT_EQ(second, researchShipData(third)->partner);
    EXPECT_EQ(2, researchShipData(third)->lowerRow);
    ticks = 0;
    while (ticks < limit && !linkedTo(third, first)) {
        tick();
        ++ticks;
    }
    ASSERT_TRUE(linkedTo(third, first)) << "the third ship linked within " << limit << " ticks";
    EXPECT_EQ((std::vector<Ship*>{second, third}), slavesOf(first));
    EXPECT_EQ(0u, first->flags2 & SHIP2_ResearchHold);
    EXPECT_EQ(ORDER_DOCK, third->order->type) << "a linked ship keeps its dock order";
}

TEST_F(ResearchStation, AFirstRaceShipFindingItsHostsPointTakenGivesUpUnlinked)
{
    Ship* first = arrives({-9000.0f, 9000.0f, 0.0f}, 0);
    tick();
    Ship* second = arrives({-7500.0f, 10000.0f, 300.0f}, 0);
    const int limit = 16 * 120;
    int ticks = 0;
    while (ticks < limit && second->dockState < 3) {
        tick();
        ++ticks;
    }
    ASSERT_GE(second->dockState, 3) << "the second ship reserved the first one's point 0";
    // The chain reopens at the first ship while the second still docks there
    // (as when a partner dies), so a third ship comes for the same point.
    researchShipData(first)->redock = 1;
    researchShipData(first)->redockPhase = 0;
    researchShipData(second)->redock = 0;
    Ship* third = arrives({-10500.0f, 7500.0f, -300.0f}, 0);
    ASSERT_EQ(first, researchShipData(third)->partner);
    ticks = 0;
    const auto docking = [](const Ship* ship) { return ship->order != nullptr && ship->order->type == ORDER_DOCK; };
    while (ticks < limit && docking(third)) {
        tick();
        ++ticks;
    }
    EXPECT_FALSE(docking(third)) << "the third ship gave its docking up";
    EXPECT_EQ(0u, third->flags & SOF_Grouped);
    ticks = 0;
    while (ticks < limit && !linkedTo(second, first)) {
        tick();
        ++ticks;
    }
    EXPECT_TRUE(linkedTo(second, first)) << "the ship that holds the point links";
}

} // namespace
