// One tick of the order list: which orders are deleted, which rest as
// ORDER_NONE, which wait because a ship is locked, and how halts and moves end.
#include <cmath>

#include "core/calllog.h"
#include "orders/cmdentry.h"
#include "orders_fixture.h"

namespace {

class OrderExecution : public OrdersTest {
protected:
    GroupOrder* order(std::initializer_list<Ship*> ships, uint16_t type, uint16_t flags)
    {
        ShipList list(ships);
        GroupOrder* made = cmdOrderNew(&universe.orders, list, type, flags);
        cmdShipsOrderSet(made, 1);
        return made;
    }
    bool inList(const GroupOrder* wanted)
    {
        for (GroupOrder* order : ordersInList()) {
            if (order == wanted) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(OrderExecution, RestingOrdersAreDeletedOnlyWhenTheyCarryNothing)
{
    struct Case {
        uint16_t type;
        uint16_t flags;
        bool kept;
    };
    const Case cases[] = {
        {ORDER_NONE, 0, false},
        {ORDER_NONE, ORDERFLAG_FORMATION, true},
        {ORDER_HALT, 0, false},
        {ORDER_HALT, ORDERFLAG_PROTECT, true},
    };
    for (const Case& c : cases) {
        GroupOrder* made = order({interceptor(0)}, c.type, c.flags);
        cmdOrdersExecute(&universe.orders);
        EXPECT_EQ(c.kept, inList(made)) << c.type << " " << c.flags;
        if (c.kept) {
            EXPECT_EQ(ORDER_NONE, made->type) << c.type << " " << c.flags;
            EXPECT_EQ(c.flags, made->flags);
            cmdOrderRemove(made);
        } else {
            EXPECT_EQ(nullptr, interceptor(0)->order);
        }
    }
}

TEST_F(OrderExecution, AnOrderWithALockedShipWaitsAndKeepsItsState)
{
    GroupOrder* made = order({interceptor(0), interceptor(1)}, ORDER_NONE, 0);
    interceptor(1)->flags |= SOF_Disabled;
    interceptor(0)->stabiliseAllowed = 1;
    cmdOrdersExecute(&universe.orders);
    EXPECT_TRUE(inList(made));
    EXPECT_EQ(0, interceptor(0)->stabiliseAllowed);
    interceptor(1)->flags &= ~uint32_t(SOF_Disabled);
    cmdOrdersExecute(&universe.orders);
    EXPECT_FALSE(inList(made));
}

TEST_F(OrderExecution, AMoveWithPassiveTargetsRestsOnArrivalInsteadOfBeingDeleted)
{
    Ship* mover = interceptor(0);
    GroupOrder* made = order({mover}, ORDER_MOVE, ORDERFLAG_PASSIVEATTACK);
    made->heading = {1.0f, 0.0f, 0.0f};
    mover->ownDestination = mover->position;
    mover->moveArrived = 0;
    cmdOrdersExecute(&universe.orders);
    ASSERT_TRUE(inList(made));
    EXPECT_EQ(ORDER_NONE, made->type);
    EXPECT_EQ(1, mover->moveArrived);
}

TEST_F(OrderExecution, AShipArrivingFromAStraightUpMoveHaltsWithoutTurning)
{
    Ship* mover = interceptor(0);
    GroupOrder* made = order({mover}, ORDER_MOVE, 0);
    made->heading = {0.0f, 0.0f, 1.0f};
    mover->ownDestination = mover->position;
    mover->moveArrived = 0;
    const Matrix3 before = mover->rotation;
    for (int tick = 0; tick < 4 && inList(made); ++tick) {
        cmdOrdersExecute(&universe.orders);
    }
    EXPECT_FALSE(inList(made));
    const float* m = &mover->rotation.m11;
    for (int i = 0; i < 9; ++i) {
        EXPECT_FALSE(std::isnan(m[i]));
        EXPECT_EQ((&before.m11)[i], m[i]);
    }
}

TEST_F(OrderExecution, ATimedBuildCreatesItsShipOnceTheFramePassesItsDoneFrame)
{
    ShipList none(1);
    GroupOrder* build = cmdOrderNew(&universe.orders, none, ORDER_BUILD, 0);
    build->buildType = LightInterceptor;
    build->buildRace = R1;
    build->buildPlayer = 0;
    build->builder = ship(0);
    build->buildDoneFrame = int32_t(universe.frame) + 1;
    callLogClear();
    universe.frame += 1;
    cmdOrdersExecute(&universe.orders);
    EXPECT_TRUE(inList(build));
    EXPECT_EQ(callLogCount(), callLogFind("dockShipPutInside")) << "built too early";
    universe.frame += 1;
    cmdOrdersExecute(&universe.orders);
    EXPECT_FALSE(inList(build));
    EXPECT_LT(callLogFind("dockShipPutInside"), callLogCount()) << "the built ship goes into its builder";
}

} // namespace
