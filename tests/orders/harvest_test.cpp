// Resource collection on the test universe: taking units, the orders of the
// entry point, dropping targets, shrinking, weapon damage and fragments.
#include <gtest/gtest.h>

#include <vector>

#include "../support/stream_draws.h"
#include "../support/tweak_kept.h"
#include "audio/speech.h"
#include "effects/neb.h"
#include "orders/harvest.h"
#include "orders_fixture.h"
#include "script/sp.h"
#include "universe/otherstatics.h"
#include "universe/univdeath.h"
#include "universe/univnew.h"

namespace {

// Calls the harvesting functions directly on the fixture's ships and resources and checks the
// fields they change, without stepping the whole universe. The tests write into statics that all
// objects of one type share, so a value left behind would reach every later reader. The
// collector's hold values are saved once the base SetUp has run and put back before the base
// TearDown. The asteroid and dust cloud entries are saved and restored inside the tests that
// change them.
class Harvest : public OrdersTest {
protected:
    TweakTableKept kept{harvestTweakTable};
    Ship* collector() { return ship(1); }
    ResourceObject* asteroid() { return contents.asteroids[0]; }
    ShipStatics* collectorStatics() { return univShipStatics(ResourceCollector, R1); }
    struct Hold {
        int32_t maxresources, harvestAmount, harvestRate;
    };
    Hold keptHold{};
    void SetUp() override
    {
        OrdersTest::SetUp();
        keptHold = {collectorStatics()->maxresources, collectorStatics()->harvestAmount,
                    collectorStatics()->harvestRate};
    }
    void TearDown() override
    {
        collectorStatics()->maxresources = keptHold.maxresources;
        collectorStatics()->harvestAmount = keptHold.harvestAmount;
        collectorStatics()->harvestRate = keptHold.harvestRate;
        OrdersTest::TearDown();
    }
};

TEST_F(Harvest, TakingUnitsKeepsWhatAFullHoldCannotTake)
{
    struct Case {
        const char* name;
        int32_t carried;
        int32_t left;
        int32_t rate;
        uint32_t frame;
        int32_t result;
        int32_t carriedAfter;
        int32_t leftAfter;
        size_t fullSpeech;
        bool dies;
    };
    // With room for 100 and 30 units a time, a hold at 90 takes 10: the asteroid goes from 500 to
    // 490, not 470, and the full hold is announced once. At 70 the 30 fit exactly and nothing is
    // said. The rate works as a bit mask on the frame: 5 & 3 is 1, so nothing moves, while 8 & 3
    // is 0. A modulus could not tell the two apart, since both leave 2 when divided by 3. A
    // skipped frame still returns 1; only the full hold returns 0.
    const Case cases[] = {
        {"30 into a hold with room for 10", 90, 500, 0, 0, 1, 100, 490, 1, false},
        {"exactly full", 70, 500, 0, 0, 1, 100, 470, 0, false},
        {"a full hold", 100, 500, 0, 0, 0, 100, 500, 0, false},
        {"not a frame of the rate", 0, 500, 3, 5, 1, 0, 500, 0, false},
        {"a frame of the rate", 0, 500, 3, 8, 1, 30, 470, 0, false},
        {"the last 20 units", 0, 20, 0, 0, 1, 20, 0, 0, true},
    };
    collectorStatics()->maxresources = 100;
    collectorStatics()->harvestAmount = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        collectorStatics()->harvestRate = c.rate;
        universe.frame = c.frame;
        collector()->carriedResources = c.carried;
        // The ship's mark is cleared for each case, but the asteroid's SOF_Dead is not, so the
        // case that dies has to stay last in the table.
        collector()->flags2 &= ~uint32_t(SHIP2_HarvestedOut);
        asteroid()->resourceValue = c.left;
        speechRequestsClear();
        EXPECT_EQ(c.result, harvestTakeUnits(collector(), asteroid()));
        EXPECT_EQ(c.carriedAfter, collector()->carriedResources);
        EXPECT_EQ(c.leftAfter, asteroid()->resourceValue);
        size_t full = 0;
        for (size_t i = 0; i < speechRequestCount(); ++i) {
            // Other speech events may be queued as well, so only the full-hold ones count.
            full += speechRequestGet(i) != nullptr && speechRequestGet(i)->event == SPEECH_HoldFull ? 1 : 0;
        }
        EXPECT_EQ(c.fullSpeech, full);
        EXPECT_EQ(c.dies, (asteroid()->flags & SOF_Dead) != 0);
        EXPECT_EQ(c.dies, (collector()->flags2 & SHIP2_HarvestedOut) != 0);
    }
    // A ship without a hold takes nothing.
    EXPECT_EQ(0, harvestTakeUnits(interceptor(0), contents.asteroids[1]));
}

TEST_F(Harvest, OneOrderPerCollectorAndASharedTargetIsDroppedForTheZone)
{
    const Vector3 at = {-5000.0f, 900.0f, 0.0f};
    // The fixture gives player 0 two collectors; a third shows that more than one order loses the
    // shared target.
    Ship* third = univNewShipLinked(ResourceCollector, R1, &at, 0, 2);
    ShipList three{collector(), ship(2), third};
    harvestShips(&universe.orders, three, asteroid());
    const std::vector<GroupOrder*> orders = ordersInList();
    // Fatal on purpose: the checks below index the first three orders.
    ASSERT_EQ(3u, orders.size());
    for (GroupOrder* order : orders) {
        EXPECT_EQ(ORDER_COLLECT, order->type);
        EXPECT_EQ(1, order->ships->numShips);
        EXPECT_EQ(asteroid(), order->resourceTarget);
        EXPECT_EQ(COLLECTRESOURCE_ZONE, order->searchRadius);
    }
    // The asteroid lets one collector harvest it: every order but the last
    // sees another holding it and drops it in its first step.
    for (GroupOrder* order : orders) {
        harvestOrderStep(order);
    }
    EXPECT_EQ(nullptr, orders[0]->resourceTarget);
    EXPECT_EQ(nullptr, orders[1]->resourceTarget);
    EXPECT_EQ(asteroid(), orders[2]->resourceTarget);
    // An empty list does nothing.
    ShipList none(1);
    harvestShips(&universe.orders, none, asteroid());
    // Still three: an order that dropped its target stays in the list, and the empty selection
    // added none.
    EXPECT_EQ(3u, ordersInList().size());
}

TEST_F(Harvest, ATargetTooFastIsDroppedAndTheLevelSixLimitHoldsInItsMission)
{
    asteroid()->velocity = {60.0f, 0.0f, 0.0f};
    EXPECT_EQ(1, harvestTargetTooFast(asteroid()));
    singlePlayerGame = 1;
    singlePlayerMission = 6;
    // The speed of 60 is too fast under the ordinary limit but below this 100, so the result turns
    // to 0 only if the mission's own limit is used.
    MAX_RESOURCE_VELOCITY_TO_CHASE_LEVEL6 = 100.0f;
    EXPECT_EQ(0, harvestTargetTooFast(asteroid()));
    // These two are globals outside the tweak table, so they are reset by hand.
    singlePlayerGame = 0;
    singlePlayerMission = 0;
    asteroid()->velocity = {0.0f, 0.0f, 0.0f};
}

TEST_F(Harvest, CloudsShrinkToTheirMinimumAndNebulaChunksThinWithoutDividingByZero)
{
    ResourceObject* cloud = contents.dustCloud;
    auto& statics = dustcloudStatics[cloud->resourceType];
    const uint8_t canShrink = statics.canShrink;
    const float minShrink = statics.minShrink;
    statics.canShrink = 1;
    statics.minShrink = 0.3f;
    // A tenth of the full value would shrink the cloud below 0.3, so the minimum decides the
    // scale.
    cloud->resourceValue = statics.resourcevalue / 10;
    harvestDustCloudShrink(cloud);
    EXPECT_EQ(0.3f, cloud->scale);
    statics.canShrink = canShrink;
    statics.minShrink = minShrink;

    // Zeroed, so fullValue starts at 0: the case where the harvested share has no divisor.
    NebChunk chunk{};
    void* look = cloud->kindData;
    harvestNebulaDamage(cloud, 100.0f, 1); // a dust cloud's look is no chunk
    // The dust cloud now poses as a nebula. Type and kindData change together, because the type
    // tells harvestNebulaDamage whether kindData is a chunk.
    cloud->objtype = OBJ_NebulaType;
    cloud->kindData = &chunk;
    harvestNebulaDamage(cloud, 100.0f, 1);
    EXPECT_EQ(0.0f, chunk.harvested) << "a chunk without a full value is left alone";
    // Damage of 100 on a full value of 100 harvests 0.5, so half the damage counts. The next 200
    // is worth 1.0 by itself; on top of the 0.5 it has to stop at 1.0, where the chunk is marked
    // dead.
    chunk.fullValue = 100.0f;
    harvestNebulaDamage(cloud, 100.0f, 1);
    EXPECT_EQ(0.5f, chunk.harvested);
    harvestNebulaDamage(cloud, 200.0f, 1);
    EXPECT_EQ(1.0f, chunk.harvested);
    EXPECT_EQ(NEB_CHUNK_DEAD, chunk.flags & NEB_CHUNK_DEAD);
    // The chunk lives on this test's stack, so the cloud must get its own look back before the
    // test returns.
    cloud->kindData = look;
    cloud->objtype = OBJ_DustType;
}

TEST_F(Harvest, WeaponsTakeUnitsOffAsteroidsAndADyingOneBreaksWithAFixedNumberOfDraws)
{
    ResourceObject* rock = asteroid();
    rock->resourceValue = 100;
    EXPECT_EQ(0, harvestAsteroidDamage(rock, 50.0f, 0));
    EXPECT_EQ(100, rock->resourceValue);
    // Damage of 50 takes 25 units, and none when the last argument is 0. At that rate 1000 is
    // worth 500 units, far more than the 75 left, and the call returns 1.
    EXPECT_EQ(0, harvestAsteroidDamage(rock, 50.0f, 1));
    EXPECT_EQ(75, rock->resourceValue);
    EXPECT_EQ(1, harvestAsteroidDamage(rock, 1000.0f, 1));

    // Per fragment: three position draws, three velocity draws, and for a
    // parent above type 1 the rotation test with, when it passes, three more;
    // then the new asteroid's random orientation takes three.
    auto& statics = asteroidStatics[rock->resourceType];
    uint32_t keptBreak[5];
    std::copy(std::begin(statics.breakinto), std::end(statics.breakinto), keptBreak);
    // 3 + 0 + 2 gives the five fragments that both the draw count and the object count expect.
    statics.breakinto[0] = 3;
    statics.breakinto[1] = 0;
    statics.breakinto[2] = 2;
    const uint8_t canBreak = statics.asteroidCanBreak;
    statics.asteroidCanBreak = 1;
    ASTEROID_ROTATE_PROB = 255; // every fragment rotates
    int before = 0;
    for (ListNode* node = universe.allObjects.head; node != nullptr; node = node->next) {
        before += static_cast<UnivObject*>(node->object)->objtype == OBJ_AsteroidType ? 1 : 0;
    }
    // Fragments may land in either list, so asteroids in allObjects and everything in minorObjects
    // are added up, the same way before and after.
    for (ListNode* node = universe.minorObjects.head; node != nullptr; node = node->next) {
        before++;
    }
    StreamDraws draws;
    harvestAsteroidBreak(rock);
    // Five fragments at 13 draws each make 65. One draw more or less would shift every later value
    // taken from the same stream.
    EXPECT_EQ(5 * (3 + 3 + 1 + 3 + 3), draws.count());
    int after = 0;
    for (ListNode* node = universe.allObjects.head; node != nullptr; node = node->next) {
        after += static_cast<UnivObject*>(node->object)->objtype == OBJ_AsteroidType ? 1 : 0;
    }
    for (ListNode* node = universe.minorObjects.head; node != nullptr; node = node->next) {
        after++;
    }
    // Exactly five more also means that the break itself leaves the parent in its list.
    EXPECT_EQ(before + 5, after);
    std::copy(keptBreak, keptBreak + 5, statics.breakinto);
    statics.asteroidCanBreak = canBreak;
}

} // namespace
