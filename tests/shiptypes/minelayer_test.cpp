// The minelayer: its wall laid as a square spiral, a minelayer out of mines,
// the mothership walled within 6000 and run at again beyond 8000, the
// release of done walls, the save fix of its formation, and a minelayer
// without guns.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "shiptypes/minelayer.h"
#include "shiptypes_fixture.h"
#include "universe/shipstatics.h"

namespace {

// Gives one minelayer a private copy of its class statics, so a test can change the wall size or
// regeneration time. Walls are then laid by calling the wall step directly, with the clock moved
// by hand.
class Minelayer : public ShipTypesFixture {
protected:
    Ship* layer = nullptr;
    MinelayerCorvetteData* data = nullptr;
    MinelayerStatics statics{};
    const MinelayerStatics* kept = nullptr;
    void SetUp() override
    {
        ShipTypesFixture::SetUp();
        layer = make(MinelayerCorvette, R1, {0.0f, -6000.0f, 0.0f}, 0);
        data = minelayerDataOf(layer);
        ASSERT_NE(nullptr, data);
        kept = minelayerStaticsOf(layer);
        ASSERT_NE(nullptr, kept);
        statics = *kept;
        // Both the code under test and the tests now read the same copy; a change to "statics"
        // takes effect at the next call.
        univShipStatics(MinelayerCorvette, R1)->typeStaticData = &statics;
    }
    void TearDown() override
    {
        // The class record outlives the fixture while "statics" does not, so the old pointer must
        // be back before the fixture goes away.
        univShipStatics(MinelayerCorvette, R1)->typeStaticData = const_cast<MinelayerStatics*>(kept);
        ShipTypesFixture::TearDown();
    }
    ShipGun& gun0() { return static_cast<ShipGunSet*>(layer->guns)->guns[0]; }
    // One wall step a while after the last, the layer at rest.
    int32_t step()
    {
        // Two seconds let the next mine be due, and the zero speeds below keep leftover motion
        // from holding it back. The result is 1 once the wall is finished and 0 before that.
        universe.time += 2.0f;
        layer->velocity = {0.0f, 0.0f, 0.0f};
        layer->rotationSpeed = {0.0f, 0.0f, 0.0f};
        return minelayerMineWallStep(layer, nullptr);
    }
};

TEST_F(Minelayer, TheWallIsASquareSpiralRightUpLeftLeftDownDownRightRight)
{
    ASSERT_EQ(3, statics.NumMinesInSide);
    EXPECT_EQ(MINEWALL_READY, data->wallState);
    std::vector<std::pair<int, int>> slots;
    int32_t done = 0;
    // Nine mines are expected; the limit of 20 stops the loop if the wall never finishes.
    for (int i = 0; i < 20 && done == 0; ++i) {
        const uint32_t before = universe.missiles.count;
        done = step();
        // A step need not lay a mine. When the count has grown, the new mine is the one at the
        // tail of the list.
        if (universe.missiles.count > before) {
            const auto* mine = static_cast<const Missile*>(universe.missiles.tail->object);
            // The two words hold the mine's column and row in the wall. The casts bring out
            // negative slots such as -1.
            slots.emplace_back(int32_t(mine->formationWords[0]), int32_t(mine->formationWords[1]));
            EXPECT_EQ(1, mine->forced);
        }
    }
    EXPECT_EQ(1, done);
    // From the middle one right and one up, then two left, two down and two right: 3 x 3 = 9
    // slots, each used once.
    const std::vector<std::pair<int, int>> expected = {{0, 0},  {1, 0},   {1, 1},  {0, 1}, {-1, 1},
                                                       {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    EXPECT_EQ(expected, slots);
    EXPECT_EQ(MINEWALL_DONE, data->wallState);
    EXPECT_EQ(nullptr, data->formation) << "the finished wall is forgotten";
    ASSERT_EQ(1u, universe.mineFormations.count);
    const auto* wall = static_cast<const MineFormation*>(universe.mineFormations.head->object);
    EXPECT_EQ(1, wall->done);
    EXPECT_EQ(9u, wall->mines.count);
    // The layer no longer has a formation here, yet another step must not begin a second wall.
    EXPECT_EQ(1, step()) << "a finished wall stays done";
    // Nine mines: the done wall lets them go and is freed.
    minelayerMineFormationsUpdate();
    EXPECT_EQ(0u, universe.mineFormations.count);
    const auto* mine = static_cast<const Missile*>(universe.missiles.tail->object);
    // The mine itself lives on after its wall is freed, so its group pointer must be cleared or it
    // would point at freed memory.
    EXPECT_EQ(nullptr, mine->group);
}

TEST_F(Minelayer, OutOfMinesItKeepsItsStateUntilAMineIsRegained)
{
    step(); // the first mine
    // The first mine sits in the middle, and the state already names the direction of the next
    // one.
    ASSERT_EQ(MINEWALL_RIGHT, data->wallState);
    gun0().numMissiles = 0;
    const int32_t laid = data->minesLaid;
    for (int i = 0; i < 5; ++i) {
        // 0 means the wall is still unfinished: running out of mines pauses it and does not end
        // it.
        EXPECT_EQ(0, step());
    }
    EXPECT_EQ(MINEWALL_RIGHT, data->wallState);
    EXPECT_EQ(laid, data->minesLaid);
    // Regeneration: one mine per "mineRegenerateTime".
    data->lastRegenTime = universe.time;
    // Just past one period, counted from the lastRegenTime set above, so exactly one mine is due.
    universe.time += statics.mineRegenerateTime + 0.1f;
    minelayerCorvetteFrameUpdate(layer);
    EXPECT_EQ(1, gun0().numMissiles);
    // The clock has not moved since the last call, so this one must add nothing.
    minelayerCorvetteFrameUpdate(layer);
    EXPECT_EQ(1, gun0().numMissiles) << "not twice in one period";
    step();
    // The count goes on from its old value, which shows that the paused wall was resumed.
    EXPECT_EQ(laid + 1, data->minesLaid);
}

TEST_F(Minelayer, NoMinesInASideFinishesTheWallAtOnce)
{
    statics.NumMinesInSide = 0;
    // The square is a field of its own and has to be changed together with the side.
    statics.NumMinesInSideSquared = 0;
    const uint32_t before = universe.missiles.count;
    EXPECT_EQ(1, step());
    EXPECT_EQ(MINEWALL_DONE, data->wallState);
    EXPECT_EQ(before, universe.missiles.count);
}

TEST_F(Minelayer, AMinelayerWithoutGunsFiresNothing)
{
    void* guns = layer->guns;
    layer->guns = nullptr;
    const uint32_t before = universe.missiles.count;
    minelayerCorvetteFire(layer, nullptr);
    // Reports the wall as finished, so a caller waiting for the end does not wait for mines that
    // cannot come.
    EXPECT_EQ(1, minelayerMineWallStep(layer, nullptr)) << "nothing to lay a wall with";
    minelayerCorvetteAttack(layer, contents.motherships[1], 0.0f);
    EXPECT_EQ(before, universe.missiles.count);
    layer->guns = guns;
}

// The two distances form a band in which the phase is kept, so a layer near one limit does not
// switch back and forth. The test goes outward through 5000, 7000 and 9000.
TEST_F(Minelayer, AMothershipWithin6000IsWalledAndBeyond8000RunAtAgain)
{
    Ship* mothership = contents.motherships[1];
    place(layer, {mothership->worldCollCentre.x - 5000.0f, mothership->worldCollCentre.y, 0.0f});
    layer->attackPhase = MINELAYER_APPROACH;
    minelayerCorvetteAttack(layer, mothership, 0.0f);
    EXPECT_EQ(MINELAYER_WALLING, layer->attackPhase);
    place(layer, {mothership->worldCollCentre.x - 7000.0f, mothership->worldCollCentre.y, 0.0f});
    minelayerCorvetteAttack(layer, mothership, 0.0f);
    EXPECT_EQ(MINELAYER_WALLING, layer->attackPhase) << "between 6000 and 8000 it keeps walling";
    place(layer, {mothership->worldCollCentre.x - 9000.0f, mothership->worldCollCentre.y, 0.0f});
    minelayerCorvetteAttack(layer, mothership, 0.0f);
    EXPECT_EQ(MINELAYER_START, layer->attackPhase);
    // A second call at the same place starts from the start phase, and 9000 is still too far to
    // begin walling.
    minelayerCorvetteAttack(layer, mothership, 0.0f);
    EXPECT_EQ(MINELAYER_START, layer->attackPhase) << "at 9000 the run approaches";
}

TEST_F(Minelayer, TheSaveFixKeepsTheFormationByItsIndex)
{
    step();
    ASSERT_NE(nullptr, data->formation);
    MineFormation* other = static_cast<MineFormation*>(universe.mineFormations.head->object);
    // This is the only wall, so it is at the head of the list and its index is 0.
    ASSERT_EQ(other, data->formation);
    MineFormation* wall = data->formation;
    minelayerCorvetteSaveFix(layer);
    // After the save fix the field holds a list index and no longer an address, so it must not be
    // followed until the load fix has run.
    EXPECT_EQ(0, reinterpret_cast<intptr_t>(data->formation));
    minelayerCorvetteLoadFix(layer);
    EXPECT_EQ(wall, data->formation);
    minelayerCorvetteStop(layer);
    EXPECT_EQ(nullptr, data->formation);
    EXPECT_EQ(MINEWALL_READY, data->wallState);
    // Stopping gives up the wall with a single mine in it, but still marks it done so that the
    // formations update deals with it.
    EXPECT_EQ(1, wall->done);
    // No formation has to survive the round trip too. Since index 0 is a real wall, null must not
    // come back as that one.
    minelayerCorvetteSaveFix(layer);
    minelayerCorvetteLoadFix(layer);
    EXPECT_EQ(nullptr, data->formation);
    // A done wall of other than nine mines keeps those still near their slots.
    minelayerMineFormationsUpdate();
    // The wall has one mine, so it stays in the list, unlike the full wall of nine.
    EXPECT_EQ(1u, universe.mineFormations.count);
}

} // namespace
