// The drone frigate under real orders: its 24 drones inside from the start,
// launched by an attack into a guard sphere, a lost drone rebuilt and
// launched, a recall that waits for the launch to finish, and the drones'
// end when the frigate is captured or dies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "core/mem.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "shiptypes/dddfrigate.h"
#include "shiptypes/drone.h"
#include "shiptypes_fixture.h"
#include "universe/univdeath.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

class DroneFrigate : public ShipTypesFixture {
protected:
    void SetUp() override
    {
        ShipTypesFixture::SetUp();
        frigate = make(DDDFrigate, R1, {0.0f, -5000.0f, 0.0f}, 0);
        data = static_cast<DDDFrigateData*>(static_cast<void*>(frigate->typeData));
        s = static_cast<const DDDFrigateStatics*>(univShipStaticsOf(frigate)->typeStaticData);
    }
    int32_t inside() const { return int32_t(static_cast<const ShipsInside*>(frigate->shipsInside)->ships.count); }
    int32_t dronesIn(int32_t dockState) const
    {
        int32_t n = 0;
        for (const Ship* drone : data->drones) {
            n += drone != nullptr && droneDataOf(drone)->droneDockState == dockState ? 1 : 0;
        }
        return n;
    }
    // Ticks until the frigate's drone state is the one asked, at most the ticks given.
    bool tickUntil(int32_t state, int ticks)
    {
        for (int tick = 0; tick < ticks; ++tick) {
            if (data->droneState == state) {
                return true;
            }
            univTickUpdate(UNIV_TICK_SECONDS);
        }
        return data->droneState == state;
    }
    void attack(Ship* target)
    {
        SelectionList* attackers = selListOfOne(frigate);
        SelectionList* targets = selListOfOne(target);
        cmdAttackShips(&universe.orders, attackers, targets);
        memRelease(attackers);
        memRelease(targets);
    }
    Ship* frigate = nullptr;
    DDDFrigateData* data = nullptr;
    const DDDFrigateStatics* s = nullptr;
};

TEST_F(DroneFrigate, ANewFrigateHoldsTwentyFourDronesInside)
{
    EXPECT_EQ(DDDF_DRONES_INSIDE, data->droneState);
    EXPECT_EQ(DDDF_DRONE_SLOTS, inside());
    for (int32_t slot = 0; slot < DDDF_DRONE_SLOTS; ++slot) {
        const Ship* drone = data->drones[slot];
        ASSERT_NE(nullptr, drone);
        EXPECT_EQ(Drone, drone->shipType);
        EXPECT_EQ(frigate->owner, drone->owner);
        EXPECT_EQ(slot, droneDataOf(drone)->droneNumber);
        EXPECT_EQ(DRONE_INSIDE, droneDataOf(drone)->droneDockState);
        EXPECT_EQ(0u, drone->flags & SOF_Selectable);
    }
    // Only the inside and out states answer the special.
    for (int32_t state : {DDDF_LAUNCH_REQUESTED, DDDF_LAUNCHING, DDDF_RECALL_REQUESTED, DDDF_RECALLING}) {
        data->droneState = state;
        EXPECT_EQ(1, dddFrigateSpecialActivate(frigate));
        EXPECT_EQ(state, data->droneState);
    }
}

TEST_F(DroneFrigate, AnAttackLaunchesAGuardAndALostDroneIsRebuiltAndLaunched)
{
    // An unarmed target: no drone is lost but the one the test destroys.
    Ship* enemy = contents.ships[TEST_SHIPS_PER_PLAYER + 1];
    ASSERT_EQ(ResourceCollector, enemy->shipType);
    place(enemy, {0.0f, -5000.0f + s->attackRange * 0.5f, 0.0f});
    attack(enemy);
    ASSERT_TRUE(tickUntil(DDDF_LAUNCHING, 16));
    ASSERT_TRUE(tickUntil(DDDF_DRONES_OUT, 16 * 30));
    EXPECT_EQ(0, inside());
    EXPECT_EQ(DDDF_DRONE_SLOTS, dronesIn(DRONE_OUT));
    for (const Ship* drone : data->drones) {
        ASSERT_NE(nullptr, drone->order);
        EXPECT_NE(0, drone->order->flags & ORDERFLAG_PROTECT) << "the drones guard the frigate";
    }
    // A drone lost while out: the slot empties, and after the outside rate a
    // new drone fills it and is launched like the others.
    Ship* lost = data->drones[7];
    univShipDiesNow(lost);
    EXPECT_EQ(nullptr, data->drones[7]);
    const float lostAt = universe.time;
    data->lastDroneTime = lostAt;
    for (int tick = 0; tick < 16 * 60 && data->drones[7] == nullptr; ++tick) {
        univTickUpdate(UNIV_TICK_SECONDS);
    }
    ASSERT_NE(nullptr, data->drones[7]);
    EXPECT_GT(universe.time - lostAt, s->externalRegenerateRate);
    EXPECT_LT(universe.time - lostAt, s->externalRegenerateRate + 0.2f);
    ASSERT_TRUE(tickUntil(DDDF_DRONES_OUT, 16 * 30));
    EXPECT_EQ(DDDF_DRONE_SLOTS, dronesIn(DRONE_OUT)) << "the new drone was launched too";
}

TEST_F(DroneFrigate, ARecallWaitsForTheLaunchAndBringsEveryDroneBackInside)
{
    EXPECT_EQ(1, dddFrigateSpecialActivate(frigate));
    ASSERT_TRUE(tickUntil(DDDF_LAUNCHING, 4));
    dddFrigateDronesRecallIfOut(frigate);
    EXPECT_EQ(DDDF_LAUNCHING, data->droneState) << "a recall during the launch does nothing";
    ASSERT_TRUE(tickUntil(DDDF_DRONES_OUT, 16 * 30));
    dddFrigateDronesRecallIfOut(frigate);
    EXPECT_EQ(DDDF_RECALL_REQUESTED, data->droneState);
    ASSERT_TRUE(tickUntil(DDDF_RECALLING, 4));
    for (const Ship* drone : data->drones) {
        EXPECT_EQ(nullptr, drone->order) << "taken out of their guard order";
    }
    ASSERT_TRUE(tickUntil(DDDF_DRONES_INSIDE, 16 * 120));
    EXPECT_EQ(DDDF_DRONE_SLOTS, inside());
    EXPECT_EQ(DDDF_DRONE_SLOTS, dronesIn(DRONE_INSIDE));
}

TEST_F(DroneFrigate, CaptureBlowsTheDronesUpTwoToFiveSecondsLaterAndDeathTakesThemAlong)
{
    dddFrigateSpecialActivate(frigate);
    ASSERT_TRUE(tickUntil(DDDF_DRONES_OUT, 16 * 30));
    const float now = universe.time;
    dddFrigateDronesScuttle(frigate);
    float earliest = 1e9f, latest = -1e9f;
    for (const Ship* drone : data->drones) {
        EXPECT_GE(drone->deathTime, now + 2.0f);
        EXPECT_LE(drone->deathTime, now + 5.0f);
        earliest = std::min(earliest, drone->deathTime);
        latest = std::max(latest, drone->deathTime);
    }
    EXPECT_LT(earliest, latest) << "one draw per drone";
    for (int tick = 0; tick < 16 * 6; ++tick) {
        univTickUpdate(UNIV_TICK_SECONDS);
    }
    for (const Ship* drone : data->drones) {
        EXPECT_EQ(nullptr, drone) << "every drone blew up";
    }

    // The drones out in the world die with their frigate, of its cause.
    Ship* other = make(DDDFrigate, R1, {3000.0f, -5000.0f, 0.0f}, 0);
    auto* od = static_cast<DDDFrigateData*>(static_cast<void*>(other->typeData));
    dddFrigateSpecialActivate(other);
    for (int tick = 0; tick < 16 * 30 && od->droneState != DDDF_DRONES_OUT; ++tick) {
        univTickUpdate(UNIV_TICK_SECONDS);
    }
    ASSERT_EQ(DDDF_DRONES_OUT, od->droneState);
    const uint32_t before = universe.ships.count;
    other->deathCause = 7;
    univShipDiesNow(other);
    EXPECT_LE(universe.ships.count, before - 1 - DDDF_DRONE_SLOTS) << "the frigate and its 24 drones";
}

} // namespace
