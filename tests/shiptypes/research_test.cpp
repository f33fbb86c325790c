// Research stations on the real tick: a first-race station spins only once
// five ships are linked to its master (after turning to its station heading),
// spins up step by step to its top rate, and a move order slows it three
// times a tick until it stops; a death sends the later ships of the linking
// sequence back to re-link; the slot poses and the combined selection sphere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/mem.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/dock.h"
#include "orders/dockresearch.h"
#include "orders/sellist.h"
#include "shiptypes/researchship.h"
#include "shiptypes_fixture.h"
#include "universe/univdeath.h"
#include "universe/univtick.h"

namespace {

// The fixture builds its stations through real dock orders and ticks. By convention ships[0] is
// the master, and the tests read the state that the tick leaves in its research data.
class ResearchStations : public ShipTypesFixture {
protected:
    // A research ship of player 0 docking at once with its research partner.
    Ship* arrives(int32_t race, Vector3 at)
    {
        Ship* ship = make(ResearchShip, race, at, 0);
        researchShipDockPartner(ship);
        return ship;
    }
    // Ships appear 700 units apart along x, at -9000, -8300, -7600 and so on. Each gets one tick
    // before the next arrives, so the ships join in vector order and the first becomes the master
    // the others link to.
    std::vector<Ship*> station(int32_t race, int count)
    {
        std::vector<Ship*> ships;
        for (int i = 0; i < count; ++i) {
            ships.push_back(arrives(race, {-9000.0f + 700.0f * float(i), 9000.0f, 0.0f}));
            tick();
        }
        return ships;
    }
    static void tick() { univTickUpdate(UNIV_TICK_SECONDS); }
    static ResearchShipData* data(const Ship* ship) { return researchShipData(ship); }
    // Returns the statics by value, so a test's k stays as it was read while ticks run.
    static const ResearchShipStatics keys(const Ship* ship) { return researchShipStaticsGet(ship); }
    // The count leaves out the master itself: a station of five ships gives 4. The ship passed in
    // must already have a research link, since the pointer is followed unchecked.
    static int32_t linkedCount(const Ship* master)
    {
        return int32_t(static_cast<const ResearchLink*>(master->researchLink)->slaves.count);
    }
    // Walks both matrices as nine consecutive floats from m11 on, which relies on Matrix3 holding
    // just those in a row. Each element may differ by up to 1e-6.
    static bool sameRotation(const Matrix3& a, const Matrix3& b)
    {
        const float* p = &a.m11;
        const float* q = &b.m11;
        for (int i = 0; i < 9; ++i) {
            if (std::fabs(p[i] - q[i]) > 1e-6f) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(ResearchStations, AFirstRaceStationSpinsOnlyWithFiveLinkedShipsAndSpinsUpToItsTopRate)
{
    // Five ships make a master and four slaves, one link short of what the spin needs.
    std::vector<Ship*> ships = station(R1, 5);
    Ship* master = ships[0];
    ASSERT_EQ(4, linkedCount(master));
    const Matrix3 before = master->rotation;
    // The state is asserted on each tick, so a spin that began and ended within the 160 ticks
    // would still be caught.
    for (int i = 0; i < 160; ++i) {
        tick();
        ASSERT_EQ(RESEARCH_FORMING, data(master)->rotateState);
    }
    EXPECT_TRUE(sameRotation(before, master->rotation)) << "four linked ships never turn the station";
    EXPECT_EQ(0, data(master)->started) << "a first-race station starts only once it can spin";

    ships.push_back(arrives(R1, {-4000.0f, 9000.0f, 0.0f}));
    tick();
    ASSERT_EQ(5, linkedCount(master));
    int turning = 0;
    // The loop ends either on the state change or after 960 ticks; the assertion behind it tells
    // the two apart.
    while (turning < 16 * 60 && data(master)->rotateState == RESEARCH_FORMING) {
        tick();
        ++turning;
    }
    ASSERT_EQ(RESEARCH_SPIN_UP, data(master)->rotateState) << "the master turned to its station heading";
    EXPECT_EQ(1, data(master)->started);
    // RotationAngle is in degrees; the factor is pi / 180.
    const float angle = keys(master).RotationAngle * 0.017453292f;
    // The station may settle on either of two headings that mirror each other in y. The heading is
    // the third column of the rotation, and a dot product of 0.96 allows about 16 degrees of
    // error.
    const Vector3 wanted = {0.0f, -std::sin(angle), std::cos(angle)};
    const Vector3 wantedOther = {0.0f, std::sin(angle), std::cos(angle)};
    const Vector3 heading = {master->rotation.m13, master->rotation.m23, master->rotation.m33};
    EXPECT_GE(std::max(vecDot(&heading, &wanted), vecDot(&heading, &wantedOther)), 0.96f);

    // Spin-up: one step of rotate_acelleration per tick until max_rotate.
    const ResearchShipStatics k = keys(master);
    ASSERT_GT(k.rotate_acelleration, 0.0f);
    float spin = data(master)->spin;
    for (int i = 0; i < 200; ++i) {
        tick();
        // The limit is tested on the previous rate, so one tick may overshoot it. With a top rate
        // of 10 and a step of 4, the expected rates from 0 are 4, 8, 12 and then 10.
        const float expected = spin >= k.max_rotate ? k.max_rotate : spin + k.rotate_acelleration;
        ASSERT_FLOAT_EQ(expected, data(master)->spin) << "tick " << i;
        spin = data(master)->spin;
    }
    EXPECT_FLOAT_EQ(k.max_rotate, spin);
    // The master circles the station's centre; the slaves keep their places.
    const float radius = data(master)->radius;
    EXPECT_NEAR(radius, std::sqrt(vecDistanceSquared(master->position, data(master)->centre)), 0.05f);
    const ResearchLink* link = static_cast<const ResearchLink*>(ships[3]->researchLink);
    Vector3 offset;
    // relativePosition is in the master's frame: turned by the master's rotation and added to its
    // position, it gives the slave's place in the world.
    mat3TransformVec(&offset, &master->rotation, &link->relativePosition);
    EXPECT_NEAR(master->position.x + offset.x, ships[3]->position.x, 0.01f);
    EXPECT_NEAR(master->position.y + offset.y, ships[3]->position.y, 0.01f);
    EXPECT_NEAR(master->position.z + offset.z, ships[3]->position.z, 0.01f);
}

TEST_F(ResearchStations, AMoveOrderSlowsASpinningStationThreeTimesATickUntilItStops)
{
    std::vector<Ship*> ships = station(R1, 6);
    Ship* master = ships[0];
    ResearchShipData* d = data(master);
    const ResearchShipStatics k = keys(master);
    // The spin is written by hand instead of waiting for the spin-up. A centre on the master with
    // radius 0 matches where the ship stands.
    d->rotateState = RESEARCH_SPIN_UP;
    d->spin = k.max_rotate;
    d->centre = master->position;
    d->radius = 0.0f;
    // The command only borrows the list; the caller releases it straight after.
    SelectionList* list = selListAlloc(1);
    list->ship[list->numShips++] = master;
    cmdMoveShips(&universe.orders, list, master->position, vecAdd(master->position, {5000.0f, 0.0f, 0.0f}));
    memRelease(list);
    ASSERT_NE(nullptr, master->order);
    ASSERT_EQ(ORDER_MOVE, master->order->type);
    float spin = d->spin;
    int ticks = 0;
    while (d->rotateState != RESEARCH_FORMING && ticks < 16 * 60) {
        tick();
        ++ticks;
        // On the stopping tick the state is RESEARCH_FORMING and the rate 0, so that tick is left
        // out and spin keeps the last rate before the stop.
        if (d->rotateState != RESEARCH_FORMING) {
            EXPECT_EQ(RESEARCH_SLOWING_FAST, d->rotateState);
            // Three slowdowns a tick: with a factor of 0.5, a rate of 8 is 1 one tick later.
            EXPECT_FLOAT_EQ(spin * k.rotate_slow * k.rotate_slow * k.rotate_slow, d->spin) << "tick " << ticks;
            spin = d->spin;
        }
    }
    ASSERT_EQ(RESEARCH_FORMING, d->rotateState);
    EXPECT_EQ(0.0f, d->spin);
    // Two slowdowns of the last rate must already reach the limit, so the third one in that tick
    // ends the spin at the latest.
    EXPECT_LE(spin * k.rotate_slow * k.rotate_slow, 0.00001f) << "it stopped once the step fell to the limit";
}

TEST_F(ResearchStations, ADeathSendsTheLaterShipsOfTheLinkingSequenceBackToRelink)
{
    // Unlinked research ships waiting in their sequence.
    std::vector<Ship*> ships;
    for (int i = 0; i < 5; ++i) {
        // No dock order is given here, so any dock order found later comes from the death.
        ships.push_back(make(ResearchShip, R1, {-9000.0f + 700.0f * float(i), -9000.0f, 0.0f}, 0));
        data(ships.back())->linkOrder = i;
    }
    // No tick runs between the death and the checks: the new orders must be given by the death
    // itself.
    univShipDiesNow(ships[2]);
    for (int i = 0; i < 5; ++i) {
        if (i == 2) {
            continue;
        }
        const bool relinks = i > 2;
        // Comparing with relinks checks both ways: ships 3 and 4 must have the partner dock order,
        // ships 0 and 1 must not.
        EXPECT_EQ(relinks, ships[size_t(i)]->order != nullptr && ships[size_t(i)]->order->type == ORDER_DOCK &&
                               (ships[size_t(i)]->order->dockFlags & DOCK_WITH_RESEARCH_PARTNER) != 0)
            << "ship " << i;
    }
    EXPECT_EQ(ships[3]->order, ships[4]->order) << "one dock order for all of them";
}

TEST_F(ResearchStations, TheDeathOfALinkedShipThatIsNotTheMasterSendsNone)
{
    std::vector<Ship*> linked = station(R1, 3);
    Ship* waiting = make(ResearchShip, R1, {5000.0f, -9000.0f, 0.0f}, 0);
    // A linkOrder of 99 puts the waiting ship behind the linked ones, so it would get an order if
    // this death sent any.
    data(waiting)->linkOrder = 99;
    // Makes sure the victim really is linked; an unlinked one would take the path of the test
    // above.
    ASSERT_NE(0u, linked[1]->flags & SOF_Grouped);
    univShipDiesNow(linked[1]);
    EXPECT_EQ(nullptr, waiting->order);
    EXPECT_NE(0u, linked[0]->flags & SOF_Grouped) << "the station keeps its master and the last ship";
}

TEST_F(ResearchStations, SlotPosesAndTheStationsSelectionSphere)
{
    std::vector<Ship*> ships = station(R1, 2);
    Ship* master = ships[0];
    Ship* slave = ships[1];
    const ResearchShipStatics k = keys(master);
    // In the lower row the slave sits on the dock point's direction itself; the upper row adds the
    // vertical distance along the master's up axis, the first column of its rotation.
    data(slave)->lowerRow = 1;
    researchShipRotateStep(master, slave, 0);
    const DockStaticPoint& point = univShipStaticsOf(master)->dockStaticInfo->dockstaticpoints[0];
    Vector3 direction;
    mat3TransformVec(&direction, &master->rotation, &point.conenormal);
    const Vector3 want = vecAdd(master->position, vecScaled(direction, k.R1final_dock_distance));
    EXPECT_NEAR(want.x, slave->position.x, 1e-3f);
    EXPECT_NEAR(want.y, slave->position.y, 1e-3f);
    EXPECT_NEAR(want.z, slave->position.z, 1e-3f);
    data(slave)->lowerRow = 0;
    researchShipRotateStep(master, slave, 0);
    const Vector3 up = {master->rotation.m11, master->rotation.m21, master->rotation.m31};
    const Vector3 upper = vecAdd(want, vecScaled(up, k.R1VerticalDockDistance));
    EXPECT_NEAR(upper.x, slave->position.x, 1e-3f);
    EXPECT_NEAR(upper.y, slave->position.y, 1e-3f);
    EXPECT_NEAR(upper.z, slave->position.z, 1e-3f);

    // The selection sphere: the mean collision centre and 2.5 radii, then back.
    const float radius = univShipStaticsOf(master)->collision.collspheresize;
    const Vector3 centre = master->worldCollCentre;
    Vector3 savedCentre{};
    float savedRadius = 0.0f;
    researchShipSpinUpdate(master, &savedCentre, &savedRadius);
    EXPECT_EQ(radius, savedRadius);
    EXPECT_FLOAT_EQ(2.5f * radius, univShipStaticsOf(master)->collision.collspheresize);
    // The factor 0.5 is the mean over two ships, the master and its single slave.
    EXPECT_NEAR(0.5f * (centre.x + slave->worldCollCentre.x), master->worldCollCentre.x, 1e-3f);
    // The saved values are put back rather than computed again, so the checks below can ask for
    // exact equality.
    researchShipMasterPoseSet(master, savedCentre, savedRadius);
    EXPECT_EQ(radius, univShipStaticsOf(master)->collision.collspheresize);
    EXPECT_EQ(centre.x, master->worldCollCentre.x);
    // A slave's statics are the shared ones: left alone.
    researchShipSpinUpdate(slave, &savedCentre, &savedRadius);
    EXPECT_EQ(radius, univShipStaticsOf(slave)->collision.collspheresize);
}

} // namespace
