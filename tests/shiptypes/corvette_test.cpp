// The heavy corvette's burst: aimed at the mean centre of its targets after
// the charge, fired once, cooled down, and charged again from 0; an unknown
// burst state is fatal.
#include <gtest/gtest.h>

#include "../support/fatal_exit.h"
#include "core/mem.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "shiptypes/corvette.h"
#include "shiptypes_fixture.h"
#include "universe/shipstatics.h"

namespace {

// The tests drive the special by hand: tick calls the special and the frame update itself and
// moves the clock, without univTickUpdate, so nothing else in the universe advances between the
// calls.
class HeavyCorvetteBurst : public ShipTypesFixture {
protected:
    Ship* corvette = nullptr;
    HeavyCorvetteData* data = nullptr;
    SelectionList* targets = nullptr;
    float keptCharge = 0.0f, keptCool = 0.0f, keptRange = 0.0f;
    void SetUp() override
    {
        ShipTypesFixture::SetUp();
        // The three burst settings are globals that outlive the test, so they are kept here and
        // put back in TearDown; otherwise the short charge would carry over into later tests.
        keptCharge = burstChargeTime;
        keptCool = burstCoolDownTime;
        keptRange = burstRange;
        burstChargeTime = 1.0f;
        burstCoolDownTime = 2.0f;
        // Both targets are about 3,200 units away, so range cannot be what holds the burst back.
        burstRange = 100000.0f;
        corvette = make(HeavyCorvette, R1, {0.0f, -3000.0f, 0.0f}, 0);
        data = reinterpret_cast<HeavyCorvetteData*>(corvette->typeData);
        // Two enemies far apart: their mean lies in empty space between them.
        Ship* a = contents.ships[TEST_SHIPS_PER_PLAYER + 3];
        Ship* b = contents.ships[TEST_SHIPS_PER_PLAYER + 4];
        place(a, {-3000.0f, -2000.0f, 0.0f});
        place(b, {3000.0f, -2000.0f, 600.0f});
        targets = selListAlloc(2);
        targets->ship[targets->numShips++] = a;
        targets->ship[targets->numShips++] = b;
    }
    void TearDown() override
    {
        memRelease(targets);
        burstChargeTime = keptCharge;
        burstCoolDownTime = keptCool;
        burstRange = keptRange;
        ShipTypesFixture::TearDown();
    }
    // One tick of the special with the corvette facing the burst point.
    int32_t tick()
    {
        const int32_t done = heavyCorvetteSpecialTargets(corvette, targets);
        heavyCorvetteFrameUpdate(corvette);
        universe.time += universe.step;
        // The burst point is set as charging starts, so an idle corvette has none to face. The
        // first call already leaves the idle state, and the corvette is turned from then on.
        if (data->burstState != BURST_IDLE) {
            face(corvette, data->burstPoint);
        }
        gunsReady(corvette);
        corvette->rotationSpeed = {0.0f, 0.0f, 0.0f};
        return done;
    }
};

TEST_F(HeavyCorvetteBurst, ABurstAtTheMeanCentreThenCoolDownAndAFreshCharge)
{
    EXPECT_EQ(0, tick());
    EXPECT_EQ(BURST_CHARGING, data->burstState);
    EXPECT_FLOAT_EQ(0.0f, data->burstPoint.x);
    EXPECT_FLOAT_EQ(-2000.0f, data->burstPoint.y);
    // The mean of z 0 and 600 is 300, a point that neither target holds, so aiming at either ship
    // would fail here.
    EXPECT_FLOAT_EQ(300.0f, data->burstPoint.z);
    int ticks = 0;
    const uint32_t bullets = universe.bullets.count;
    // The cap of 200 turns a burst that never fires into a failed assertion instead of an endless
    // loop.
    while (data->burstCooling == 0 && ticks < 200) {
        EXPECT_EQ(0, tick());
        ++ticks;
    }
    ASSERT_EQ(1, data->burstCooling) << "the burst fired";
    // At 16 ticks a second the charge takes 16 ticks; the tick that started it ran before this
    // count began.
    EXPECT_GE(ticks, 16) << "after a charge of one second";
    EXPECT_GT(universe.bullets.count, bullets);
    const auto* shot = static_cast<const Bullet*>(universe.bullets.tail->object);
    EXPECT_EQ(4, shot->bulletType) << "a burst shot";
    EXPECT_EQ(0u, corvette->flags2 & GUN_SHIP2_BURST_ATTACK) << "the burst mark lasts the call only";
    // Cooling: no second burst, the corvette holds still.
    const uint32_t afterBurst = universe.bullets.count;
    int cooling = 0;
    while (data->burstCooling != 0 && cooling < 100) {
        tick();
        ++cooling;
    }
    EXPECT_NEAR(32, cooling, 1) << "two seconds of cool-down";
    EXPECT_EQ(afterBurst, universe.bullets.count);
    EXPECT_EQ(0.0f, data->chargeElapsed) << "the charge restarts from 0";
    // An empty target list is done.
    targets->numShips = 0;
    EXPECT_EQ(1, heavyCorvetteSpecialTargets(corvette, targets));
}

TEST_F(HeavyCorvetteBurst, AnUnknownBurstStateIsFatal)
{
    data->burstState = 7;
    // EXPECT_EXIT runs the call in a child process, so the fatal exit does not end the test run.
    EXPECT_EXIT(heavyCorvetteSpecialTargets(corvette, targets), testFatalExit(), "Unknown BurstState 7 for shiptype 9");
}

TEST_F(HeavyCorvetteBurst, TheSaveFixClearsTheSpareWordAndTheResetStopsTheBurst)
{
    // One tick leaves the idle state first; without it the check after the reset would pass even
    // if the reset did nothing.
    tick();
    data->burstSpare = 5;
    heavyCorvetteSaveFix(corvette);
    EXPECT_EQ(0, data->burstSpare);
    heavyCorvetteBurstReset(corvette);
    EXPECT_EQ(BURST_IDLE, data->burstState);
}

} // namespace
