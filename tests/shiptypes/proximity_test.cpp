// Probes and proximity sensors: a cloaked enemy seen on the next search
// frame and unseen one period after it leaves, allies never seen, the
// sensor's contact states, and the probe's speed once dispatched.
#include <gtest/gtest.h>

#include "core/mem.h"
#include "core/tweakfiles.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "shiptypes/probe.h"
#include "shiptypes/proximitysensor.h"
#include "shiptypes_fixture.h"
#include "universe/shipstatics.h"
#include "universe/univtick.h"

namespace {

// Each test here starts with one sensor of player 0 at y -8000, and the three pointers all reach
// into that same ship: data into its typeData block, s into the statics of its type.
class Sensors : public ShipTypesFixture {
protected:
    void SetUp() override
    {
        ShipTypesFixture::SetUp();
        sensor = make(ProximitySensor, R1, {0.0f, -8000.0f, 0.0f}, 0);
        data = static_cast<ProximitySensorData*>(static_cast<void*>(sensor->typeData));
        s = static_cast<const ProximitySensorStatics*>(univShipStaticsOf(sensor)->typeStaticData);
        ASSERT_NE(nullptr, s);
        // The tests put ships 250 from the sensor and count them as inside the radius, so a
        // smaller search radius would make their results meaningless.
        ASSERT_GT(s->SearchRadius, 1500.0f);
    }
    static bool searchFrame(uint32_t frame)
    {
        // The rate works as a bit mask, not as a divisor. With a mask of 15 and a search frame of
        // 3, say, frames 3, 19 and 35 would match.
        return (frame & uint32_t(TW_ProximitySensorSearchRate)) == uint32_t(TW_ProximitySensorSearchFrame);
    }
    void tick() { univTickUpdate(UNIV_TICK_SECONDS); }
    // Ticks up to and including the next search frame.
    void toSearchFrame()
    {
        // Ticking comes before the test, so a call made on a search frame runs a whole period on
        // to the next one instead of returning at once.
        do {
            tick();
        } while (!searchFrame(universe.frame));
    }
    // Ticks to the frame before the next search frame.
    void toBeforeSearchFrame()
    {
        // This loop may tick zero times. Afterwards the very next tick is the search frame, which
        // the tests use to look at both sides of a search.
        while (!searchFrame(universe.frame + 1)) {
            tick();
        }
    }
    bool seen(const Ship* ship) const { return proximityShipSeenByPlayer(&universe.players[0], ship) != 0; }
    Ship* sensor = nullptr;
    ProximitySensorData* data = nullptr;
    const ProximitySensorStatics* s = nullptr;
};

TEST_F(Sensors, ACloakedEnemyIsSeenFromTheNextSearchFrameUntilAPeriodAfterItLeaves)
{
    Ship* enemy = make(LightInterceptor, R2, {250.0f, -8000.0f, 0.0f}, 1);
    enemy->flags |= SOF_Cloaked;
    toBeforeSearchFrame();
    EXPECT_FALSE(seen(enemy)) << "not before the search frame";
    EXPECT_EQ(SENSOR_SEARCHING, data->sensorState);
    tick();
    ASSERT_TRUE(searchFrame(universe.frame));
    EXPECT_TRUE(seen(enemy));
    EXPECT_EQ(SENSOR_CONTACT_FOUND, data->sensorState);
    // The mark is not set here, so the found state lasts a single tick before it turns to held.
    tick();
    EXPECT_EQ(SENSOR_CONTACT_HELD, data->sensorState) << "no camera mark: the contact is held";
    EXPECT_TRUE(seen(enemy)) << "seen for the whole period";
    // It leaves the radius: still seen up to the next search frame, then not.
    enemy->position = {s->SearchRadius + 2000.0f, -8000.0f, 0.0f};
    // Sight is judged on search frames, so the ship stays seen although it is already 2000 outside
    // the radius.
    toBeforeSearchFrame();
    EXPECT_TRUE(seen(enemy));
    tick();
    EXPECT_FALSE(seen(enemy));
    EXPECT_EQ(SENSOR_SEARCHING, data->sensorState);
    EXPECT_EQ(0, proximityShipSeenByPlayer(nullptr, enemy));
}

TEST_F(Sensors, ShipsOfTheSensorsPlayerAndItsAlliesNeverTriggerIt)
{
    // Bit 1 of the mask stands for player 1, so an empty mask becomes 2.
    universe.players[0].allies = uint16_t(universe.players[0].allies | (1u << 1));
    Ship* ally = make(LightInterceptor, R2, {250.0f, -8000.0f, 0.0f}, 1);
    Ship* own = make(LightInterceptor, R1, {-250.0f, -8000.0f, 0.0f}, 0);
    ally->flags |= SOF_Cloaked;
    // Each pass reaches a new search frame, so the sensor gets three chances to react wrongly.
    for (int period = 0; period < 3; ++period) {
        toSearchFrame();
        EXPECT_EQ(SENSOR_SEARCHING, data->sensorState);
        EXPECT_FALSE(seen(ally));
        EXPECT_FALSE(seen(own));
    }
    universe.players[0].allies = 0;
}

TEST_F(Sensors, TheBlinkCounterWrapsAndTheCameraMarkHoldsAFreshContact)
{
    Ship* enemy = make(LightInterceptor, R2, {250.0f, -8000.0f, 0.0f}, 1);
    toBeforeSearchFrame();
    // The list serves only to pass the sensor in. It is released straight after the call, while
    // the mark stays in the sensor's own data.
    SelectionList* one = selListOfOne(sensor);
    proximitySensorsMark(one);
    memRelease(one);
    EXPECT_EQ(1, data->sensorMarked);
    tick();
    EXPECT_EQ(SENSOR_CONTACT_FOUND, data->sensorState);
    EXPECT_EQ(0, data->sensorMarked) << "a found contact clears the mark";
    // Set by hand after the search cleared it, so that the next tick meets a marked sensor and
    // does not pass on to the held state.
    data->sensorMarked = 1;
    tick();
    EXPECT_EQ(SENSOR_CONTACT_FOUND, data->sensorState) << "marked again: stays freshly found";
    EXPECT_FLOAT_EQ(s->SensorBlinkRate, data->blinkTimer) << "0 when found, one step since";
    // One step short of the limit: with a radius of 100 and a rate of 5, the timer would go from
    // 95 to 100 and so back to 0.
    data->blinkTimer = float(s->SensorCircleRadius) - s->SensorBlinkRate;
    tick();
    EXPECT_EQ(0.0f, data->blinkTimer) << "back to 0 once it reaches the circle radius";
    EXPECT_NE(nullptr, enemy);
}

class Probes : public ShipTypesFixture {};

TEST_F(Probes, OnlyAProbeSentOutByAMoveOrderFliesAtTheDispatchSpeed)
{
    Ship* probe = make(Probe, R1, {0.0f, -8000.0f, 0.0f}, 0);
    const auto* s = static_cast<const ProbeStatics*>(univShipStaticsOf(probe)->typeStaticData);
    ASSERT_NE(nullptr, s);
    // Without this gap between the two speeds, the later check against the ordinary top speed
    // would prove nothing.
    ASSERT_GT(s->ProbeDispatchMaxVelocity, univShipStaticsOf(probe)->maxvelocity);
    EXPECT_EQ(univShipStaticsOf(probe)->maxvelocity, probeMaxVelocityGet(probe)) << "never ordered";
    SelectionList* one = selListOfOne(probe);
    // The goal lies 68000 away, from y -8000 to 60000, to leave the probe a long flight in which
    // to gain speed.
    cmdMoveShips(&universe.orders, one, probe->position, {0.0f, 60000.0f, 0.0f});
    memRelease(one);
    EXPECT_EQ(s->ProbeDispatchMaxVelocity, probeMaxVelocityGet(probe));
    for (int tick = 0; tick < 16 * 8; ++tick) {
        univTickUpdate(UNIV_TICK_SECONDS);
    }
    const float speed = vecLength(&probe->velocity);
    EXPECT_GT(speed, univShipStaticsOf(probe)->maxvelocity) << "faster than its ordinary top speed";
    Vector3 along = probe->velocity;
    vecUnitize(&along);
    // The third column of the rotation matrix is the ship's forward axis.
    const Vector3 heading = {probe->rotation.m13, probe->rotation.m23, probe->rotation.m33};
    // A dot product of 0.98 between unit vectors allows about 11 degrees between nose and flight
    // path.
    EXPECT_GT(vecDot(&along, &heading), 0.98f) << "it faces along its flight";
}

} // namespace
