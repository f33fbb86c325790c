// Computer-player utilities without the fleets: points and their draws,
// paths, list tests and unit-cap room.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "../support/stream_draws.h"
#include "../support/test_universe.h"
#include "ai/aiplayer.h"
#include "ai/aiutil.h"
#include "core/debug.h"
#include "core/mem.h"
#include "core/rng.h"
#include "net/netglue.h"
#include "orders/sellist.h"
#include "universe/univ.h"
#include "universe/shipstatics.h"
#include "universe/univcaps.h"

namespace {

// Works out the value the game should get from a raw 32-bit draw: draw / 2^32 is the fraction of
// the range. For -10 to 10, draw 0 gives -10 and draw 2147483648 gives -10 + 20 * 0.5 = 0. The
// product is taken in double because a float cannot hold all 32 bits of the draw.
float drawn(uint32_t draw, float low, float high)
{
    return low + float(double(high - low) * double(draw) / 4294967296.0);
}

TEST(AiuGeometry, ARandomVectorTakesThreeDrawsEachInItsRange)
{
    // The reset makes the sequence the same on each run. The number and order of draws matter,
    // since one draw more or less shifts every later value of the stream.
    rngStreamReset(RNG_COMPUTER_PLAYER_STREAM);
    StreamDraws draws(RNG_COMPUTER_PLAYER_STREAM);
    Vector3 v;
    aiuRandomVector(&v);
    EXPECT_EQ(3, draws.count());
    EXPECT_FLOAT_EQ(drawn(draws.peek(0), -10.0f, 10.0f), v.x);
    EXPECT_FLOAT_EQ(drawn(draws.peek(1), -10.0f, 10.0f), v.y);
    EXPECT_FLOAT_EQ(drawn(draws.peek(2), -10.0f, 10.0f), v.z);
}

TEST(AiuGeometry, RandomPointsAroundKeepToTheirSideOfTheCentre)
{
    rngStreamReset(RNG_COMPUTER_PLAYER_STREAM);
    const Vector3 centre = {100.0f, 200.0f, 300.0f};
    // The reference lies 900 along +x from the centre, so the side a point falls on is just the
    // sign of its x offset: mode 1 keeps to the reference's side, mode 2 to the other.
    const Vector3 plusX = {1000.0f, 200.0f, 300.0f};
    struct Case {
        int32_t mode;
        float sign; // of the x offset every answer has; 0: either
    };
    for (const Case c : {Case{1, 1.0f}, Case{2, -1.0f}, Case{0, 0.0f}}) {
        bool bothSides[2] = {false, false};
        for (int i = 0; i < 200; i++) {
            Vector3 p;
            aiuRandomPointAround(&p, &centre, 500.0f, &plusX, c.mode);
            EXPECT_NEAR(500.0f, std::sqrt(vecDistanceSquared(p, centre)), 0.5f);
            const float dx = p.x - centre.x;
            if (c.sign != 0.0f) {
                EXPECT_GE(dx * c.sign, 0.0f) << "mode " << c.mode;
            }
            // The comparison serves as the index: 0 for an offset of zero or more, 1 for a
            // negative one.
            bothSides[dx < 0.0f] = true;
        }
        if (c.sign == 0.0f) {
            EXPECT_TRUE(bothSides[0] && bothSides[1]) << "any direction in mode 0";
        }
    }
    // A reference at the centre is accepted by both modes on the first draw.
    StreamDraws draws(RNG_COMPUTER_PLAYER_STREAM);
    Vector3 p;
    // The direction to the reference has no length here, so neither side can be told apart. Three
    // draws mean that the first point was taken without a retry.
    aiuRandomPointAround(&p, &centre, 10.0f, &centre, 1);
    EXPECT_EQ(3, draws.count());
}

TEST(AiuGeometry, StandoffPointsLieShortOfTheirTargetWithinTheSpread)
{
    rngStreamReset(RNG_COMPUTER_PLAYER_STREAM);
    const Vector3 a = {0.0f, 0.0f, 0.0f};
    const Vector3 near = {100.0f, 0.0f, 0.0f};
    StreamDraws draws(RNG_COMPUTER_PLAYER_STREAM);
    Vector3 out;
    // Point b is only 100 away, less than the standoff of 500, so the answer is a itself. The
    // draws are still made, which keeps the stream in step whatever the distance.
    aiuStandoffPoint(&out, &a, &near, 500.0f);
    EXPECT_EQ(2, draws.count()) << "two draws even when b is near";
    EXPECT_EQ(0.0f, out.x);
    EXPECT_EQ(0.0f, out.y);

    const Vector3 b = {10000.0f, 0.0f, 0.0f};
    for (int i = 0; i < 50; i++) {
        // Peeks count from the last mark, so draws 0 and 1 are those of the call that follows.
        draws.mark();
        aiuStandoffPoint(&out, &a, &b, 2000.0f);
        const float angle = drawn(draws.peek(0), -10.0f, 10.0f) * 3.14159265f / 180.0f;
        const float factor = drawn(draws.peek(1), 0.95f, 1.05f);
        const Vector3 fromB = vecSub(out, b);
        // The point is measured from b: 10000 - 2000 = 8000, scaled by 0.95 to 1.05. At a factor
        // of 1 and no turn it lies at x = 2000.
        EXPECT_NEAR(8000.0f * factor, std::sqrt(vecLengthSquared(fromB)), 8.0f);
        // From b the way back to a points at 180 degrees, where atan2 jumps to negative values.
        // Adding a full turn when y is negative makes -175 read as 185, so it compares with 180
        // plus the drawn angle.
        EXPECT_NEAR(3.14159265f + angle, std::atan2(fromB.y, fromB.x) + (fromB.y < 0 ? 2 * 3.14159265f : 0), 1e-3f);
        EXPECT_EQ(0.0f, out.z) << "turned about z only";
    }
}

TEST(AiuGeometry, SidePointsAndPointsBeyond)
{
    const Vector3 a = {0, 0, 0}, b = {10, 0, 0}, up = {0, 0, 1};
    Vector3 out;
    // The side comes from the cross product of a-to-b and up: (10, 0, 0) x (0, 0, 1) = (0, -10,
    // 0), brought to length 5. Swapping a and b would give the other side.
    aiuSidePoint(&out, &a, &b, &up, 5.0f);
    EXPECT_NEAR(0.0f, out.x, 1e-5f);
    EXPECT_NEAR(-5.0f, out.y, 1e-5f);
    const Vector3 along = {20, 0, 0};
    aiuSidePoint(&out, &a, &b, &along, 5.0f);
    EXPECT_EQ(0.0f, out.x) << "a zero cross product leaves a";
    EXPECT_EQ(0.0f, out.y);
    // Beyond means past a on the side away from b. Along a-to-b, behind gives 10 * -1 = -10 and
    // ahead gives 10 * 3 = 30.
    const Vector3 behind = {-1, 0, 0}, ahead = {3, 1, 0};
    EXPECT_TRUE(aiuPointBeyond(&behind, &a, &b));
    EXPECT_FALSE(aiuPointBeyond(&ahead, &a, &b));
    EXPECT_EQ(100.0f, aiuSquaredDistance(&a, &b));
}

TEST(AiuPaths, NewCopiedCircleAndRefusedPoints)
{
    AIPath* path = aiuPathNew(3, 1);
    EXPECT_EQ(3, path->count);
    EXPECT_EQ(1, path->closed);
    // New points hold a marker value until they are set, so an unfilled one can be recognised.
    EXPECT_EQ(AIPATH_UNSET, path->points[2].z);
    EXPECT_TRUE(aiuPathSetPoint(1, 2, 3, 2, path));
    EXPECT_FALSE(aiuPathSetPoint(1, 2, 3, 3, path)) << "one past the end";
    EXPECT_FALSE(aiuPathSetPoint(1, 2, 3, -1, path));
    EXPECT_NE(nullptr, std::strstr(debugLastError(), "Path point -1 outside the path of 3 points"));
    AIPath* copy = aiuPathCopy(path);
    // Header and points are one block of AIPATH_BYTES(count), so a single compare covers the path
    // and a single memRelease frees it.
    EXPECT_EQ(0, std::memcmp(path, copy, AIPATH_BYTES(3)));
    memRelease(copy);
    memRelease(path);

    const Vector3 origin = {0, 0, 0};
    AIPath* circle = aiuPathCircle(4, &origin, 100.0f, 1);
    // The circle starts at +y and goes on through +x, clockwise seen from +z, in steps of 360 / 4
    // = 90 degrees.
    const Vector3 expected[4] = {{0, 100, 0}, {100, 0, 0}, {0, -100, 0}, {-100, 0, 0}};
    for (int i = 0; i < 4; i++) {
        EXPECT_NEAR(expected[i].x, circle->points[i].x, 1e-3f) << i;
        EXPECT_NEAR(expected[i].y, circle->points[i].y, 1e-3f) << i;
        EXPECT_EQ(0.0f, circle->points[i].z) << i;
    }
    memRelease(circle);
    // A path without points is still a real allocation that has to be released.
    AIPath* empty = aiuPathNew(0, 0);
    EXPECT_EQ(0, empty->count);
    memRelease(empty);
}

// The test universe with a computer player for player 1 (ships 9 to 17:
// mothership, two collectors, five interceptors, a frigate).
class AiuShips : public TestUniverseFixture {
protected:
    // A zeroed member and not the result of aiplayerNew, so SetUp fills in by hand what the
    // utilities read, and it is never passed to aiplayerDelete.
    AIPlayer computer{};
    // Copied when the fixture is built, before a test changes the global flags; TearDown writes it
    // back.
    GameDescription savedDescription = gameDescription;
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        computer.player = &universe.players[1];
        computer.enemy = &universe.players[0];
        selBufferInit(&computer.pool);
        universe.players[1].aiPlayer = &computer;
        aiCurrentPlayer = &computer;
    }
    // The global and the player's pointer are cleared because computer goes away together with the
    // fixture.
    void TearDown() override
    {
        selBufferFree(&computer.pool);
        universe.players[1].aiPlayer = nullptr;
        aiCurrentPlayer = nullptr;
        gameDescription = savedDescription;
        TestUniverseFixture::TearDown();
    }
    Ship* ship(int index) { return contents.ships[size_t(index)]; }
    // Builds a list in the order given. The 8 spare entries let an empty list serve as the output
    // of a copy. The fixture keeps ownership, so tests do not release what they get.
    SelectionList* listOf(std::initializer_list<int> indices)
    {
        SelectionList* list = selListAlloc(int32_t(indices.size()) + 8);
        // The count is also the write index in the loop, so it has to start at 0.
        list->numShips = 0;
        for (int index : indices) {
            list->ship[list->numShips++] = ship(index);
        }
        lists.push_back(list);
        return list;
    }
    std::vector<SelectionList*> lists;
    void freeLists()
    {
        for (SelectionList* list : lists) {
            memRelease(list);
        }
        lists.clear();
    }
    ~AiuShips() override { freeLists(); }
};

TEST_F(AiuShips, CopiesLeaveOutShipsThatCannotTakeOrders)
{
    SelectionList* source = listOf({3, 4, 5});
    ship(3)->flags |= SOF_Disabled;
    SelectionList* active = listOf({});
    EXPECT_EQ(2, aiuCopyActiveShips(source, active));
    EXPECT_EQ(ship(4), active->ship[0]);
    // Ship 3 is already disabled, so with ship 4 hidden only ship 5 is left of the three.
    ship(4)->flags |= SOF_Hidden;
    SelectionList* usable = listOf({});
    EXPECT_EQ(1, aiuCopyUsableShips(source, usable)) << "a docked ship is not usable";
    EXPECT_EQ(ship(5), usable->ship[0]);
    EXPECT_TRUE(aiuAnyShipHidden(source));
    // Ship 5 is still in order, so one unusable ship is enough to make the whole list count as
    // unusable.
    EXPECT_TRUE(aiuTargetsUnusable(source));
    EXPECT_FALSE(aiuTargetsUnusable(listOf({6, 7})));
    ship(6)->flags |= SOF_Cloaked;
    EXPECT_TRUE(aiuTargetsUnusable(listOf({6}))) << "cloaked and not seen";
}

TEST_F(AiuShips, NearestShipsAndKeptThreats)
{
    ship(3)->position = {9000, 0, 0};
    ship(4)->position = {100, 0, 0};
    ship(5)->position = {4000, 0, 0};
    ship(12)->position = {0, 0, 0};
    // From ship 12 at the origin the distances are 9000, 100 and 4000. An empty list and a null
    // list both answer null.
    EXPECT_EQ(ship(4), aiuNearestShip(listOf({3, 4, 5}), ship(12)));
    EXPECT_EQ(nullptr, aiuNearestShip(listOf({}), ship(12)));
    EXPECT_EQ(nullptr, aiuNearestShip(nullptr, ship(12)));

    // Fighters stay only as bombers in lists of more than five; the frigate
    // stays; the collectors and the mothership go.
    SelectionList* mixed = listOf({0, 1, 3, 4, 8});
    // The list is cut down in place: the frigate moves from the last entry to the first and the
    // count drops from 5 to 1.
    aiuKeepMajorThreats(mixed);
    ASSERT_EQ(1, mixed->numShips);
    EXPECT_EQ(ship(8), mixed->ship[0]);
    EXPECT_TRUE(aiuIsThreat(ship(3)));
    EXPECT_FALSE(aiuIsThreat(ship(1)));
    EXPECT_TRUE(aiuIsFighterClass(ship(3)));
    EXPECT_TRUE(aiuIsHostileMothership(ship(0)));
    EXPECT_FALSE(aiuIsHostileMothership(ship(9))) << "its own";
    EXPECT_TRUE(aiuIsPrimaryEnemyShip(ship(5)));
}

TEST_F(AiuShips, WorthAndMotherships)
{
    // Starting at -1 makes an output that was never written fail the comparison.
    int32_t strength = -1, value = -1;
    aiuShipWorth(&strength, &value, ship(0));
    // The mothership is worth a fixed 5500, while the frigate below is worth its build cost.
    EXPECT_EQ(5500, value);
    aiuShipWorth(&strength, &value, ship(8));
    EXPECT_EQ(univShipStaticsOf(ship(8))->buildCost, value);
    EXPECT_EQ(ship(0), aiuPlayerMothership(&universe.players[1])) << "its enemy's";
    EXPECT_EQ(ship(9), aiuPlayerMothership(&universe.players[0])) << "the first other player's";
    Vector3 at;
    aiuPlayerMothershipPosition(&at, &universe.players[1]);
    EXPECT_EQ(ship(0)->position.x, at.x);
    // Without a mothership the position comes back as zero and the lookup as null, so callers of
    // the lookup have to check its result.
    universe.players[0].mothership = nullptr;
    aiuMothershipPosition(&at, &universe.players[0]);
    EXPECT_EQ(0.0f, at.x);
    EXPECT_EQ(nullptr, aiuPlayerMothership(&universe.players[1]));
}

TEST_F(AiuShips, PoolCountsAndBuildableRoom)
{
    selBufferAppend(&computer.pool, ship(12));
    selBufferAppend(&computer.pool, ship(13));
    EXPECT_TRUE(aiuPoolHasShipsOfType(LightInterceptor, 2));
    EXPECT_FALSE(aiuPoolHasShipsOfType(LightInterceptor, 3));
    // Asking for zero ships answers false, although the pool holds more than that.
    EXPECT_FALSE(aiuPoolHasShipsOfType(LightInterceptor, 0));

    gameDescription.flag = 0;
    EXPECT_EQ(7, aiuBuildableCount(&computer, LightInterceptor, 7)) << "caps off";
    gameDescription.flag = 0x200;
    // The caps are globals shared with other tests. The checks below are EXPECTs, which go on
    // after a failure, so the restoring lines at the end are still reached.
    const int32_t savedTotal = ShipTotalCaps;
    const int32_t savedType = univCapsByType[LightInterceptor];
    const int32_t savedClass = univCapsByClass[CLASS_Fighter];
    // A high total and no type limit leave the class cap as the only one that can bind.
    ShipTotalCaps = 1000;
    univCapsByType[LightInterceptor] = UNIV_CAPS_NO_LIMIT;
    const int32_t fighters = universe.players[1].capByClass[CLASS_Fighter];
    struct Case {
        int32_t classCap;
        int32_t wanted;
        int32_t answer;
    };
    // The pool's two interceptors count against the class as well.
    for (const Case c : {Case{fighters + 2, 3, 0}, Case{fighters + 4, 3, 2}, Case{fighters + 10, 3, 3},
                         Case{UNIV_CAPS_NO_LIMIT, 3, 3}}) {
        univCapsByClass[CLASS_Fighter] = c.classCap;
        EXPECT_EQ(c.answer, aiuBuildableCount(&computer, LightInterceptor, c.wanted)) << c.classCap;
    }
    univCapsByClass[CLASS_Fighter] = UNIV_CAPS_NO_LIMIT;
    // Now only the total can bind. The 3 places above the present count are taken by the 2 pooled
    // ships and the collector being built, so not even one more fits.
    ShipTotalCaps = universe.players[1].capTotal + 3;
    computer.buildingCollectors = 1;
    EXPECT_EQ(0, aiuBuildableCount(&computer, LightInterceptor, 1)) << "total reached";
    ShipTotalCaps = savedTotal;
    univCapsByType[LightInterceptor] = savedType;
    univCapsByClass[CLASS_Fighter] = savedClass;
}

} // namespace
