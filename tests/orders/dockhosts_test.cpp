// Docking on the real tick with the hosts whose procedures latch ships at
// named points or take them in: the repair corvette and the resource
// controller of both races, the fuel pod, the junk yard headquarters and the
// carrier of both races, each with the sample statics' dock points.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "orders/dock.h"
#include "orders_fixture.h"
#include "universe/attach.h"
#include "universe/shipstatics.h"
#include "universe/staticsload.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

// Gives one ship a dock order for one host and runs the universe tick until that order is gone,
// then checks how the ship was received. Each row of the case table pairs a host and a ship with
// the order flags and with the dock point names allowed, or null where the ship must go inside.
// The fixture loads the statics of the whole table before a ship is built on them. The tick loop
// notes latching and being inside as they happen, because either may be over by the time the order
// ends, and the final checks read those notes.
struct HostCase {
    const char* what;
    int32_t hostType;
    int32_t hostRace;
    int32_t shipType;
    int32_t shipRace;
    uint32_t flags;
    // The points the ship may latch at; null for a host that takes it in.
    const char* const* points;
};

// Every list of point names ends with a null entry, which is where named() stops; without it the
// scan would run past the array.
const char* const repairLatch[] = {"Latch", nullptr};
const char* const controllerRes[] = {"Res", nullptr};
const char* const r1ControllerCorvettes[] = {"CorvL", "CorvR", nullptr};
const char* const r1ControllerFighters[] = {"FightL0", "FightL1", "FightL2", "FightR0", "FightR1", "FightR2", nullptr};
const char* const r2ControllerCorvettes[] = {"Corv0", "Corv1", nullptr};
const char* const r2ControllerFighters[] = {"Fight0", "Fight1", "Fight2", "Fight3", "Fight4", "Fight5", nullptr};
const char* const fuelPodLatches[] = {"FightL0", "FightL1", "FightL2", "FightR0", "FightR1", "FightR2", nullptr};
const char* const junkYardLatch[] = {"dawg", nullptr};

// Both flag sets carry the given-host flag because each row is about one particular host, which
// the test passes to dockShips.
constexpr uint32_t REPAIR = DOCK_FOR_REPAIR | DOCK_WITH_GIVEN_HOST;
constexpr uint32_t FUEL = DOCK_FOR_FUEL | DOCK_WITH_GIVEN_HOST;

// The controllers appear three times per race because the points allowed depend on the ship: a
// collector must use Res, a corvette one of two points, a fighter one of six. The null of the
// carrier rows switches the test to the check for being taken inside.
const HostCase hostCases[] = {
    {"R1 repair corvette, fighter", RepairCorvette, R1, LightInterceptor, R1, REPAIR, repairLatch},
    {"R2 repair corvette, fighter", RepairCorvette, R2, LightInterceptor, R2, REPAIR, repairLatch},
    {"R1 controller, collector", ResourceController, R1, ResourceCollector, R1, REPAIR, controllerRes},
    {"R1 controller, corvette", ResourceController, R1, LightCorvette, R1, REPAIR, r1ControllerCorvettes},
    {"R1 controller, fighter", ResourceController, R1, LightInterceptor, R1, REPAIR, r1ControllerFighters},
    {"R2 controller, collector", ResourceController, R2, ResourceCollector, R2, REPAIR, controllerRes},
    {"R2 controller, corvette", ResourceController, R2, LightCorvette, R2, REPAIR, r2ControllerCorvettes},
    {"R2 controller, fighter", ResourceController, R2, LightInterceptor, R2, REPAIR, r2ControllerFighters},
    {"fuel pod, swarmer", P2FuelPod, P2, P2Swarmer, P2, FUEL, fuelPodLatches},
    {"junk yard, corvette", JunkYardHQ, Traders, LightCorvette, R1, REPAIR, junkYardLatch},
    {"R1 carrier, fighter", Carrier, R1, LightInterceptor, R1, REPAIR, nullptr},
    {"R2 carrier, fighter", Carrier, R2, LightInterceptor, R2, REPAIR, nullptr},
};

// Compares exactly, case included. The list itself must not be null, so the test calls this only
// for rows that have one.
bool named(const char* const* points, const char* name)
{
    for (; *points != nullptr; ++points) {
        if (std::strcmp(*points, name) == 0) {
            return true;
        }
    }
    return false;
}

class DockHosts : public OrdersTest, public ::testing::WithParamInterface<HostCase> {
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        // Marks the types of every row, not just the current one, and must do so before the load
        // below, which works from these marks.
        for (const HostCase& c : hostCases) {
            univShipStatics(c.hostType, c.hostRace)->loadFlags |= STATICS_NEEDED;
            univShipStatics(c.shipType, c.shipRace)->loadFlags |= STATICS_NEEDED;
        }
        univStaticsLoadMarked(false);
        testUniverseSampleBlobsSet();
    }
    void TearDown() override
    {
        // The test sets this in the global universe, so it is cleared here, where it also happens
        // after a failed assertion has cut the test short.
        universe.players[0].autoLaunch = 0;
        OrdersTest::TearDown();
    }
};

TEST_P(DockHosts, AShipDocksAtTheHostsNamedPointsAndIsServiced)
{
    const HostCase& c = GetParam();
    ASSERT_TRUE(univShipStatics(c.hostType, c.hostRace)->loadFlags & STATICS_LOADED);
    Vector3 at = {-5000.0f, -1500.0f, 0.0f};
    Ship* host = univNewShipLinked(c.hostType, c.hostRace, &at, 0, 2);
    // The ship starts 1200 units away in y and 600 in z, about 1342 from the host, so the docking
    // includes an approach.
    Vector3 from = {-5000.0f, -300.0f, 600.0f};
    Ship* ship = univNewShipLinked(c.shipType, c.shipRace, &from, 0, 2);
    // Half health and half fuel leave something to restore for the repair rows and the fuel row
    // alike.
    ship->health = univShipStaticsOf(ship)->maxhealth * 0.5f;
    ship->fuel = univShipStaticsOf(ship)->maxfuel * 0.5f;
    universe.players[0].autoLaunch = 1;
    ShipList one{ship};
    ASSERT_EQ(1, dockShips(&universe.orders, one, c.flags, host));

    std::string latchedAt;
    bool inside = false;
    int run = 0;
    // The break leaves run below 2880, so a value equal to the limit afterwards means the dock
    // order was still there.
    for (; run < 16 * 180; ++run) {
        univTickUpdate(UNIV_TICK_SECONDS);
        const ShipAttachment* attached = attachRecord(ship);
        // Keeps the first point only, since a filled latchedAt blocks later ticks. An attachment
        // to some other ship does not count, and the dock point is tested before its name is read.
        if (latchedAt.empty() && attached != nullptr && attached->host == host && ship->dockPoint != nullptr) {
            latchedAt = ship->dockPoint->name;
        }
        // Once true it stays true, so a ship that has come out again still passes.
        inside = inside || univShipHoldsShip(ship, host);
        if (ship->order == nullptr || ship->order->type != ORDER_DOCK) {
            break;
        }
    }
    ASSERT_LT(run, 16 * 180) << "the docking never ended";
    if (c.points != nullptr) {
        ASSERT_FALSE(latchedAt.empty()) << "it never latched";
        EXPECT_TRUE(named(c.points, latchedAt.c_str())) << "latched at " << latchedAt;
    } else {
        EXPECT_TRUE(inside) << "it was never taken inside";
    }
    EXPECT_EQ(nullptr, ship->dockHost) << "it left its host";
    EXPECT_EQ(nullptr, ship->dockData);
}

INSTANTIATE_TEST_SUITE_P(Hosts, DockHosts, ::testing::ValuesIn(hostCases),
                         [](const ::testing::TestParamInfo<HostCase>& row) {
                             // Test names may hold only letters, digits and underscores, so "R1
                             // carrier, fighter" becomes R1carrierfighter. Two rows must not
                             // shrink to the same name, because duplicates are rejected.
                             std::string name;
                             for (const char* p = row.param.what; *p != '\0'; ++p) {
                                 if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9')) {
                                     name += *p;
                                 }
                             }
                             return name;
                         });

} // namespace
