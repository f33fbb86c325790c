// Dust-cloud lightning: the bolt pool, the depth and width rules of the
// drawing, the lightning step (walking on, dying out, forking), the charge,
// and the discharge on the test universe (damage shares, ship arcs, the
// clouds' stream kept in step whatever the arc pool holds).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/rng.h"
#include "effects/cloud.h"
#include "effects/cloudbolt.h"
#include "tests/support/fake_gl.h"
#include "tests/support/test_universe.h"
#include "universe/statics.h"
#include "universe/univ.h"

namespace {

// The tests work upwards through the lightning code, from single pool records and GL segments to
// cloudLightningStep and then cloudFrameUpdate on a whole universe. A look refers to its bolts by
// one-byte pool indices, with 0 meaning an empty slot, so most checks read a slot first and then
// the record behind it. The pool is global, and the tests that fill it by hand reset it around
// themselves. The discharge tests send the fixture's ships far away and bring back a chosen few,
// which makes damage and arcs predictable. Random behaviour is checked by ranges or by comparing
// the encoded state of this stream.
constexpr int CLOUD_STREAM = 4;

// The pool outlives a test, so it is reset on both sides: before, so that the lowest free index is
// 1, and after, so that a test which marked every record leaves none in use for the next.
struct PoolTest : ::testing::Test {
    void SetUp() override { cloudBoltPoolReset(); }
    void TearDown() override { cloudBoltPoolReset(); }
};

TEST_F(PoolTest, HandsOutTheLowestFreeIndexFromOneAndZeroWhenFull)
{
    EXPECT_EQ(cloudBoltFromIndex(0), nullptr);
    EXPECT_EQ(cloudBoltFindFree(), 1);
    // The loop starts at 1 because index 0 stands for no bolt and has no record, which leaves
    // CLOUD_BOLT_POOL - 1 usable ones.
    for (int32_t i = 1; i < CLOUD_BOLT_POOL; ++i) {
        cloudBoltMarkUsed(cloudBoltFromIndex(i));
    }
    EXPECT_EQ(cloudBoltFindFree(), 0) << "255 in use";
    // Freeing one record in the middle of a full pool shows that the search finds gaps instead of
    // counting on from the last index.
    cloudBoltsDetach(cloudBoltFromIndex(7));
    EXPECT_EQ(cloudBoltFindFree(), 7);
}

TEST(CloudBolts, DepthByLengthAndTheClamp)
{
    const struct {
        float length;
        // Both limits are exclusive: exactly 800 still gives depth 2 and exactly 200 gives depth
        // 1.
        int32_t depth;
    } cases[] = {{801.0f, 3}, {800.0f, 2}, {201.0f, 2}, {200.0f, 1}, {0.0f, 1}};
    for (const auto& k : cases) {
        EXPECT_EQ(cloudBoltDepth(k.length), k.depth) << k.length;
    }
    CloudBolt bolt{};
    bolt.end = {0.0f, 0.0f, 1000.0f};
    // The start is the origin, so clamping a length of 1000 to 500 pulls the end back along z to
    // 500.
    cloudBoltClamp(&bolt, 500.0f);
    EXPECT_FLOAT_EQ(bolt.end.z, 500.0f);
    cloudBoltClamp(&bolt, 600.0f);
    EXPECT_FLOAT_EQ(bolt.end.z, 500.0f) << "a shorter bolt keeps its end";
}

// The leaf segment: lines beyond detail 3, otherwise a fringe and a core
// ribbon whose width is the close-up one at details 0 and 1.
TEST(CloudBolts, SegmentsAreLinesBeyondDetailThreeAndRibbonsOfTheDetailsWidth)
{
    FakeGL gl;
    const Vector3 a = {0.0f, 0.0f, 0.0f};
    const Vector3 b = {0.0f, 0.0f, 100.0f};
    const Vector3 side = {1.0f, 0.0f, 0.0f};
    const struct {
        int32_t detail;
        float width;
    } cases[] = {{0, 10.0f}, {1, 10.0f}, {2, 13.0f}, {3, 13.0f}, {4, 0.0f}, {7, 0.0f}};
    for (const auto& k : cases) {
        gl.clear();
        cloudBoltSegmentDraw(a, b, 0, k.detail, side);
        const std::vector<std::string> begins = gl.only({"glBegin"});
        const std::vector<std::string> vertices = gl.only({"glVertex3f"});
        if (k.width == 0.0f) {
            EXPECT_EQ(begins, std::vector<std::string>{fakeGLCall("glBegin", GLenum(GL_LINES))}) << k.detail;
            // A leaf drawn as lines is one glBegin with four vertices, two lines in all.
            EXPECT_EQ(vertices.size(), 4u);
            continue;
        }
        ASSERT_EQ(begins.size(), 2u) << "fringe and core";
        // Each ribbon has eight vertices and the fringe comes first, so indices 0 to 7 are the
        // fringe and 8 to 15 the core. Index 1 is then the fringe's second vertex, at x = 15 for a
        // width of 10, and index 9 the core's, at x = 10.
        ASSERT_EQ(vertices.size(), 16u);
        EXPECT_EQ(vertices[9], fakeGLCall("glVertex3f", k.width, 0.0f, 0.0f)) << "core: a + w side";
        EXPECT_EQ(vertices[1], fakeGLCall("glVertex3f", 1.5f * k.width, 0.0f, 0.0f)) << "fringe: a + F w side";
    }
    // Depth 2 splits into four leaves.
    gl.clear();
    cloudBoltSegmentDraw(a, b, 2, 4, side);
    // Each depth doubles the leaves, and at detail 4 a leaf is one glBegin, so four calls mean
    // four leaves.
    EXPECT_EQ(gl.only({"glBegin"}).size(), 4u);
}

// The look keeps the address of the centre, so the caller's vector must outlive it. Charge, flags
// and bolt slots start at zero.
CloudLook lookAt(const Vector3* centre, float radius)
{
    CloudLook look{};
    look.radius = radius;
    look.scale = 1.0f;
    look.position = centre;
    look.initialHealth = 1000;
    return look;
}

TEST_F(PoolTest, ABoltDiesWhenItsTravelIsSpentAndOtherwiseWalksOn)
{
    const Vector3 centre = {0.0f, 0.0f, 0.0f};
    CloudLook look = lookAt(&centre, 1000.0f);
    const int32_t index = cloudBoltFindFree();
    CloudBolt* bolt = cloudBoltFromIndex(index);
    cloudBoltInit(bolt);
    cloudBoltMarkUsed(bolt);
    bolt->owner = &look;
    bolt->end = {0.0f, 0.0f, 100.0f};
    // A life of 1 runs out in this step, which forces the choice between dying and walking on.
    // Travel 100 against a length of 100 is not enough to walk on.
    bolt->life = 1;
    bolt->travel = 100.0f; // not above its length
    look.bolts[0] = static_cast<uint8_t>(index);
    look.bolts[1] = look.bolts[2] = 0;
    cloudLightningStep(&look); // charge 0: the empty slots stay empty
    EXPECT_EQ(look.bolts[0], 0);
    EXPECT_EQ(bolt->flags & CLOUD_BOLT_IN_USE, 0u);
    EXPECT_EQ(look.bolts[1] | look.bolts[2], 0);

    cloudBoltInit(bolt);
    cloudBoltMarkUsed(bolt);
    bolt->end = {0.0f, 0.0f, 100.0f};
    bolt->life = 1;
    // The same bolt with travel to spare walks on and pays for the length it leaves behind: 350 -
    // 100 = 250.
    bolt->travel = 350.0f;
    look.bolts[0] = static_cast<uint8_t>(index);
    cloudLightningStep(&look);
    ASSERT_EQ(look.bolts[0], index);
    EXPECT_FLOAT_EQ(bolt->start.z, 100.0f) << "its old end is its new start";
    EXPECT_FLOAT_EQ(bolt->travel, 250.0f);
    EXPECT_TRUE(bolt->life == 1 || bolt->life == 2);
    EXPECT_LE(cloudBoltLength(bolt), CLOUD_LIGHTNING_MAXDIST * 1.0001f);

    // Still alive and shorter than its travel: it forks into the first empty
    // slot (one already stepped), which takes the rest of its travel.
    look.bolts[0] = 0;
    look.bolts[2] = static_cast<uint8_t>(index);
    // A life of 2 leaves the bolt alive after this step, so it reaches the forking case and not
    // the walk.
    bolt->life = 2;
    bolt->travel = 10000.0f;
    // The step sets the bolt's travel to zero when it forks, so the amount handed over has to be
    // saved first.
    const float travel = bolt->travel;
    cloudLightningStep(&look);
    ASSERT_NE(look.bolts[0], 0);
    const CloudBolt* fork = cloudBoltFromIndex(look.bolts[0]);
    EXPECT_EQ(bolt->travel, 0.0f);
    EXPECT_EQ(fork->start.x, bolt->end.x);
    EXPECT_EQ(fork->start.z, bolt->end.z);
    EXPECT_FLOAT_EQ(fork->travel, travel - cloudBoltLength(fork));
    EXPECT_EQ(look.bolts[1], 0) << "one fork per bolt and step";
}

TEST_F(PoolTest, AFullPoolLeavesTheSlotsOfADischargeEmpty)
{
    const Vector3 centre = {1e7f, 0.0f, 0.0f};
    CloudLook look = lookAt(&centre, 100.0f);
    // With no record left, the discharge can fill none of its slots. It must still clear its flag
    // and drop the charge to 0.02, as it is spent and not held back for a later step.
    for (int32_t i = 1; i < CLOUD_BOLT_POOL; ++i) {
        cloudBoltMarkUsed(cloudBoltFromIndex(i));
    }
    look.flags = CLOUD_LOOK_DISCHARGE;
    cloudLightningStep(&look);
    EXPECT_EQ(look.bolts[0] | look.bolts[1] | look.bolts[2], 0);
    EXPECT_EQ(look.flags & CLOUD_LOOK_DISCHARGE, 0u);
    EXPECT_FLOAT_EQ(look.charge, 0.02f);
}

TEST(CloudLooks, DamageChargesACloudUntilItDischarges)
{
    CloudLook look{};
    look.initialHealth = 100;
    cloudLookCharge(&look, 100.0f);
    // Damage equal to the initial health adds half a charge, which is not enough to raise the
    // discharge flag.
    EXPECT_FLOAT_EQ(look.charge, 0.5f);
    EXPECT_EQ(look.flags & CLOUD_LOOK_DISCHARGE, 0u);
    cloudLookCharge(&look, 200.0f);
    EXPECT_FLOAT_EQ(look.charge, 1.0f);
    EXPECT_NE(look.flags & CLOUD_LOOK_DISCHARGE, 0u);
}

struct Discharge : TestUniverseFixture {
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        cloud = contents.dustCloud;
        look = static_cast<CloudLook*>(cloud->kindData);
        health = look->initialHealth;
        // Every ship starts out of reach, so only those that near() moves back can be hit.
        for (Ship* ship : contents.ships) {
            ship->position = {cloud->position.x + 1e6f, cloud->position.y, cloud->position.z};
        }
    }
    // The first n ships of the universe at the cloud's centre.
    std::vector<Ship*> near(size_t n)
    {
        // Taking the ships from the front of the list lets a test tell a moved ship by its index
        // alone. The list must hold at least n, and ships moved by an earlier call stay near.
        std::vector<Ship*> ships(contents.ships.begin(), contents.ships.begin() + static_cast<long>(n));
        for (size_t i = 0; i < n; ++i) {
            ships[i]->position = cloud->position;
            ships[i]->position.x += static_cast<float>(i) * 10.0f;
        }
        return ships;
    }
    ResourceObject* cloud = nullptr;
    CloudLook* look = nullptr;
    int32_t health = 0;
};

TEST_F(Discharge, TheLookPointsAtItsCloud)
{
    ASSERT_NE(look, nullptr);
    // The look holds the address of the cloud's position, not a copy, so it follows the cloud.
    EXPECT_EQ(look->position, &cloud->position);
    EXPECT_EQ(health, static_cast<int32_t>(cloud->statics->maxhealth));
    EXPECT_GT(look->radius, 0.0f);
    EXPECT_EQ(look->colour >> 24, 0xFFu);
}

TEST_F(Discharge, ShipsWithinReachShareTheZapAndGetTwoArcs)
{
    look->initialHealth = 30; // shares the ships survive
    // The empty case has to run first, because ships brought near stay there and keep their arcs.
    for (size_t count : {size_t{0}, size_t{3}}) {
        std::vector<Ship*> ships = near(count);
        std::vector<float> before;
        for (Ship* ship : contents.ships) {
            before.push_back(ship->health);
        }
        look->flags |= CLOUD_LOOK_DISCHARGE;
        look->bolts[0] = look->bolts[1] = look->bolts[2] = 0;
        cloudLightningStep(look);
        for (uint8_t slot : look->bolts) {
            EXPECT_NE(slot, 0) << "a discharge fills every slot";
        }
        // Seven tenths of the initial health is split evenly: 0.7 * 30 / 3 = 7 for each of three
        // ships.
        const float share = count != 0 ? 0.7f * static_cast<float>(look->initialHealth) / float(count) : 0.0f;
        for (size_t i = 0; i < contents.ships.size(); ++i) {
            Ship* ship = contents.ships[i];
            const bool hit = i < count;
            EXPECT_FLOAT_EQ(before[i] - ship->health, hit ? share : 0.0f) << count << " ships, ship " << i;
            EXPECT_EQ(ship->cloudLightning[0] != nullptr && ship->cloudLightning[1] != nullptr, hit);
            if (hit) {
                const auto* arc = static_cast<const CloudBolt*>(ship->cloudLightning[0]);
                EXPECT_EQ(arc->owner, ship);
                EXPECT_GE(arc->life, 14);
                EXPECT_LE(arc->life, 31);
            }
        }
        for (uint8_t& slot : look->bolts) {
            // Returning the records to the pool before clearing the slots keeps the bolts of this
            // pass from staying in use with nothing pointing at them.
            cloudBoltsDetach(cloudBoltFromIndex(slot));
            slot = 0;
        }
    }
}

// Arcs age as they are drawn, which differs between machines; a full arc
// pool must not change what the clouds' stream draws.
TEST_F(Discharge, TheCloudsStreamDrawsTheSameWhateverTheArcPoolHolds)
{
    // With no health to share, each zap deals zero damage, so the ships live through the hundreds
    // of zaps below.
    look->initialHealth = 0;
    near(2);
    const auto zap = [&] {
        std::vector<uint8_t> state(RNG_STATE_BYTES);
        // Each zap starts from the same stream state with empty slots, so the state returned
        // differs only if the step drew differently.
        rngStreamReset(CLOUD_STREAM);
        look->flags |= CLOUD_LOOK_DISCHARGE;
        for (uint8_t& slot : look->bolts) {
            cloudBoltsDetach(cloudBoltFromIndex(slot));
            slot = 0;
        }
        cloudLightningStep(look);
        rngStateEncode(CLOUD_STREAM, state.data());
        return state;
    };
    const std::vector<uint8_t> free = zap();
    Ship* first = contents.ships[0];
    ASSERT_NE(first->cloudLightning[0], nullptr);
    // Fill the arc pool: every zap gives the near ships new arcs; keep the
    // old ones held by parking their records in use.
    for (int i = 0; i < CLOUD_BOLT_POOL; ++i) {
        for (Ship* ship : {contents.ships[0], contents.ships[1]}) {
            // Dropping the pointers without detaching leaves the arc records in use, so each round
            // uses up more of the pool.
            ship->cloudLightning[0] = ship->cloudLightning[1] = nullptr;
        }
        zap();
    }
    const std::vector<uint8_t> full = zap();
    // This proves the pool really ran dry; without it the comparison below could be between two
    // runs that both had room.
    EXPECT_EQ(first->cloudLightning[0], nullptr) << "the pool is full";
    EXPECT_EQ(free, full);
}

TEST_F(Discharge, LightningStepsOnEverySecondTick)
{
    look->charge = 1.0f; // n = 20: some empty slot fills within a few steps
    look->bolts[0] = look->bolts[1] = look->bolts[2] = 0;
    std::vector<uint8_t> before(RNG_STATE_BYTES);
    std::vector<uint8_t> after(RNG_STATE_BYTES);
    universe.frame = 1;
    // The odd tick must leave the stream alone, so this one snapshot also serves as the baseline
    // for the even tick.
    rngStateEncode(CLOUD_STREAM, before.data());
    cloudFrameUpdate();
    rngStateEncode(CLOUD_STREAM, after.data());
    EXPECT_EQ(before, after) << "odd tick: nothing";
    universe.frame = 2;
    cloudFrameUpdate();
    rngStateEncode(CLOUD_STREAM, after.data());
    EXPECT_NE(before, after) << "even tick: a step draws for each empty slot";
}

} // namespace
