// Putting ships into formation: an existing order changed in place or a new
// formation that goes on with what most of its ships were doing.
#include "orders_fixture.h"

#include "orders/cmdentry.h"
#include "orders/formation.h"

namespace {

// Checks which order a group holds after formationShips: the one it already had, when that order
// covers exactly these ships, or a new one that may take over a move or an attack. The tests tell
// reuse from replacement by comparing GroupOrder pointers, the count in universe.orders and the
// speed scale.
const Vector3 origin = {0.0f, 0.0f, 0.0f};
const Vector3 far = {20000.0f, 0.0f, 0.0f};

class FormationShips : public OrdersTest {};

TEST_F(FormationShips, TheSameTypeChangesNothingAndAnotherTypeIsTakenInPlace)
{
    ShipList trio{interceptor(0), interceptor(1), interceptor(2)};
    formationShips(&universe.orders, trio, DELTA_FORMATION);
    GroupOrder* order = interceptor(0)->order;
    ASSERT_NE(nullptr, order);
    EXPECT_EQ(ORDERFLAG_FORMATION, order->flags);
    EXPECT_EQ(DELTA_FORMATION, formationTypeOfShips(&universe.orders, trio));
    for (Ship* ship : entriesOf(trio)) {
        EXPECT_EQ(order, ship->formationOrder);
    }
    // A fresh set-up would reset the speed scale.
    order->speedScale = 0.9f;
    // Copied before the second call, because order->ships is the live list and comparing it with
    // itself would prove nothing.
    const std::vector<Ship*> slots = entriesOf(order->ships);
    formationShips(&universe.orders, trio, DELTA_FORMATION);
    EXPECT_EQ(0.9f, order->speedScale);
    EXPECT_EQ(slots, entriesOf(order->ships));

    formationShips(&universe.orders, trio, BROAD_FORMATION);
    ASSERT_EQ(1u, universe.orders.count);
    EXPECT_EQ(order, interceptor(2)->order);
    EXPECT_EQ(BROAD_FORMATION, order->formationType);
    EXPECT_EQ(0.9f, order->speedScale);
    EXPECT_EQ(0.0f, order->ships->ship[1]->formationOffset.z) << "the slots follow the new shape";

    // Two ships out of a formation of three do not count as a formation: the query wants the whole
    // group.
    ShipList pair{interceptor(0), interceptor(1)};
    EXPECT_EQ(NO_FORMATION, formationTypeOfShips(&universe.orders, pair));
}

TEST_F(FormationShips, AMoveOfExactlyTheseShipsBecomesTheFormation)
{
    ShipList pair{interceptor(0), interceptor(1)};
    cmdMoveShips(&universe.orders, pair, origin, far);
    GroupOrder* move = interceptor(0)->order;
    formationShips(&universe.orders, pair, WALL_FORMATION);
    ASSERT_EQ(1u, universe.orders.count);
    EXPECT_EQ(move, interceptor(1)->order);
    EXPECT_EQ(ORDER_MOVE, move->type);
    EXPECT_EQ(ORDERFLAG_FORMATION, move->flags & ORDERFLAG_FORMATION);
    EXPECT_EQ(WALL_FORMATION, move->formationType);
    // Turning a move into a formation starts the scale at its minimum, unlike a change of type,
    // which keeps the scale it finds.
    EXPECT_EQ(FORMATION_TRAVELVEL_MINSCALE, move->speedScale);
}

TEST_F(FormationShips, ANewFormationGoesOnWithTheMajoritysMoveOrAttack)
{
    ShipList trio{interceptor(0), interceptor(1), interceptor(2)};
    struct Case {
        const char* name;
        int movers;    // interceptors 0.. that move
        int attackers; // the next ones attack
        uint16_t type;
    };
    // More than half of the ships must share one kind of order. Two of three is enough, while one
    // mover and one attacker give no type although two ships were busy.
    const Case cases[] = {
        {"two of three move", 2, 0, ORDER_MOVE},
        {"two of three attack", 0, 2, ORDER_ATTACK},
        {"moves and attacks mixed", 1, 1, ORDER_NONE},
        {"no majority", 1, 0, ORDER_NONE},
    };
    for (const Case& c : cases) {
        // Each row needs idle ships, or the trio would still be the previous row's delta and
        // formationShips would leave it unchanged.
        cmdRemoveShipsFromOrders(&universe.orders, trio);
        ShipList movers(4);
        ShipList attackers(4);
        // With one mover and one attacker, interceptor 0 goes to movers, 1 to attackers, and 2
        // stays without an order.
        for (int i = 0; i < c.movers + c.attackers; ++i) {
            ShipList& into = i < c.movers ? movers : attackers;
            into.list->ship[into.list->numShips++] = interceptor(i);
        }
        if (c.movers > 0) {
            cmdMoveShips(&universe.orders, movers, origin, far);
        }
        if (c.attackers > 0) {
            // Interceptor 2 is a target here and yet joins its attackers' formation below, so the
            // target list taken over must shrink from enemy 0 and interceptor 2 to enemy 0 alone.
            ShipList targets{enemy(0), interceptor(2)};
            cmdAttackShips(&universe.orders, attackers, targets);
        }
        formationShips(&universe.orders, trio, DELTA_FORMATION);
        // A count of one shows that the earlier move or attack is gone once its ships have joined
        // the new formation.
        ASSERT_EQ(1u, universe.orders.count) << c.name;
        GroupOrder* made = interceptor(0)->order;
        EXPECT_EQ(c.type, made->type) << c.name;
        EXPECT_EQ(ORDERFLAG_FORMATION, made->flags & ORDERFLAG_FORMATION) << c.name;
        if (c.type == ORDER_MOVE) {
            EXPECT_EQ(far.x, made->destination.x) << c.name;
        }
        if (c.type == ORDER_ATTACK) {
            EXPECT_EQ(std::vector<Ship*>{enemy(0)}, entriesOf(made->targets)) << "own ships are no targets";
        }
    }
}

} // namespace
