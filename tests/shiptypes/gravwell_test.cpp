// Gravity well generators on the real tick: which ships the field catches,
// the scan mask that paces the catching, release on leaving the field, and
// the operation time that adds up over activations until the generator is
// spent and blows itself up.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "orders/cmd.h"
#include "shiptypes/gravwell.h"
#include "universe/coll.h"
#include "shiptypes_fixture.h"
#include "universe/univtick.h"

namespace {

// Runs one generator through whole game ticks and reads the outcome from its own data: the list of
// held ships, the time it has been on and whether it is spent. Ships are moved in and out of the
// field with place.
class GravityWell : public ShipTypesFixture {
protected:
    void SetUp() override
    {
        ShipTypesFixture::SetUp();
        // The generator's statics have to be marked and loaded before the ship is made, because
        // the tests read its radius, scan rate and operation time from them.
        univShipStatics(GravWellGenerator, R1)->loadFlags |= STATICS_NEEDED;
        univStaticsLoadMarked(false);
        ASSERT_TRUE(univShipStatics(GravWellGenerator, R1)->loadFlags & STATICS_LOADED);
        generator = make(GravWellGenerator, R1, centre, 0);
        s = static_cast<const GravWellGeneratorStatics*>(univShipStaticsOf(generator)->typeStaticData);
        ASSERT_NE(nullptr, s);
        data = gravWellGeneratorData(generator);
        ASSERT_NE(nullptr, data);
        // The game's first tick runs the frame updates twice; the tests
        // count from the second.
        tick();
    }
    static void tick() { univTickUpdate(UNIV_TICK_SECONDS); }
    // Searches the generator's own list by ship pointer, so it tells what this field holds,
    // whatever the flags on the ship say.
    bool held(const Ship* ship) const
    {
        for (const ListNode* node = data->heldShips.head; node != nullptr; node = node->next) {
            if (static_cast<const GravWellHeld*>(node->object)->ship == ship) {
                return true;
            }
        }
        return false;
    }
    // The largest offset used is 700, which puts a ship about 762 from the centre (700 across, 300
    // up).
    Vector3 inside(float dx) const { return {centre.x + dx, centre.y + 300.0f, centre.z}; }
    // Three radii up is outside the field for any dx.
    Vector3 outside(float dx) const { return {centre.x + dx, centre.y + 3.0f * s->GravWellRadius, centre.z}; }

    const Vector3 centre = {0.0f, -12000.0f, 0.0f};
    Ship* generator = nullptr;
    const GravWellGeneratorStatics* s = nullptr;
    GravWellGeneratorData* data = nullptr;
};

TEST_F(GravityWell, FightersAndCorvettesOfAnyPlayerAreCaughtSalvageCorvettesNeverAndLeaversAreReleased)
{
    Ship* own = make(LightCorvette, R1, inside(-200.0f), 0);
    Ship* enemy = make(LightInterceptor, R2, inside(200.0f), 1);
    Ship* salvager = make(SalCapCorvette, R1, inside(0.0f), 0);
    Ship* frigate = make(StandardFrigate, R2, inside(400.0f), 1);
    // The same call switches the field on and off; its result of 1 does not tell which, so the
    // state is checked after it.
    ASSERT_EQ(1, gravWellGeneratorSpecialActivate(generator));
    ASSERT_EQ(GRAVWELL_ON, gravWellGeneratorState(generator));
    // Eight ticks cover two rounds of a scan that comes every fourth tick, so a ship still free
    // has been passed over and is not merely waiting.
    for (int i = 0; i < 8; ++i) {
        tick();
    }
    EXPECT_TRUE(held(own)) << "the generator's own player's corvette is caught like an enemy's";
    EXPECT_TRUE(held(enemy));
    EXPECT_FALSE(held(salvager));
    EXPECT_FALSE(held(frigate));
    EXPECT_NE(0u, enemy->enginesOff & 1u) << "a held ship's thrust is locked";
    EXPECT_NE(0u, enemy->flags3 & 0x2u) << "and it may not fire";

    // The fighter leaves the field: released at once, its thrust its own again.
    place(enemy, outside(0.0f));
    // A single tick must be enough to release, although catching may have to wait for a scan tick.
    tick();
    EXPECT_FALSE(held(enemy));
    EXPECT_EQ(0u, enemy->enginesOff & 1u);
    EXPECT_EQ(0u, enemy->flags3 & 0x2u);
    EXPECT_TRUE(held(own));

    // Switching the field off lets every ship go.
    ASSERT_EQ(1, gravWellGeneratorSpecialActivate(generator));
    // The list and the engine lock are checked with no tick in between: switching off releases the
    // ships within the call itself.
    EXPECT_EQ(0, gravWellGeneratorState(generator));
    EXPECT_EQ(nullptr, data->heldShips.head);
    EXPECT_EQ(0u, own->enginesOff & 1u);
}

TEST_F(GravityWell, NewShipsAreCaughtOnlyOnTheTicksTheScanMaskAllows)
{
    // A mask of 3 covers the two low bits, which lets one tick in four through. The numbers below
    // rest on this value.
    ASSERT_EQ(3u, s->scanrate) << "the sample generator scans every fourth tick";
    std::vector<Ship*> fighters;
    for (int i = 0; i < 8; ++i) {
        fighters.push_back(make(LightInterceptor, R2, outside(100.0f * float(i)), 1));
    }
    ASSERT_EQ(1, gravWellGeneratorSpecialActivate(generator));
    // -1 stands for not caught yet, and fails the first check below if it is still there at the
    // end.
    std::vector<int> caughtAt(fighters.size(), -1);
    for (int t = 0; t < 16; ++t) {
        // One fighter enters on each of the first eight ticks. The other eight ticks leave time
        // for the last one, which enters at 7 and must be held by 10.
        if (t < int(fighters.size())) {
            place(fighters[size_t(t)], inside(100.0f * float(t)));
        }
        tick();
        for (size_t i = 0; i < fighters.size(); ++i) {
            // Records the first tick only; a held ship stays in the list on later ticks.
            if (caughtAt[i] < 0 && held(fighters[i])) {
                caughtAt[i] = t;
            }
        }
    }
    std::set<int> ticks;
    for (size_t i = 0; i < fighters.size(); ++i) {
        ASSERT_GE(caughtAt[i], int(i)) << "fighter " << i;
        // With scans on ticks 2, 6 and 10, fighters 0 to 2 are caught on 2, fighters 3 to 6 on 6
        // and fighter 7 on 10. With scans on 3 and 7 there are just two catching ticks.
        EXPECT_LT(caughtAt[i], int(i) + 4) << "fighter " << i << " waits at most three ticks";
        ticks.insert(caughtAt[i]);
    }
    // Eight entries over eight ticks are caught on the two or three scan
    // ticks among them, four ticks apart.
    EXPECT_GE(ticks.size(), 2u);
    for (int t : ticks) {
        // Measured from the first catch, since the frame count at which the loop starts need not
        // be a multiple of four.
        EXPECT_EQ(0, (t - *ticks.begin()) % 4) << "caught on tick " << t;
    }
}

TEST_F(GravityWell, TheOperationTimeAddsUpOverActivationsUntilTheGeneratorIsSpent)
{
    // The ship is gone by the end of the test, so its id is kept for the last lookup instead of
    // using the pointer.
    const uint16_t id = generator->shipId;
    ASSERT_EQ(1, gravWellGeneratorSpecialActivate(generator));
    const int on = 100;
    for (int i = 0; i < on; ++i) {
        tick();
    }
    ASSERT_EQ(1, gravWellGeneratorSpecialActivate(generator));
    // 100 ticks at sixteen a second make 6.25 seconds.
    EXPECT_FLOAT_EQ(float(on) * UNIV_TICK_SECONDS, data->timeOn) << "one step for every tick it was on";
    const float first = data->timeOn;
    for (int i = 0; i < 50; ++i) {
        tick();
    }
    EXPECT_EQ(first, data->timeOn) << "the time counts only while the field is on";

    ASSERT_EQ(1, gravWellGeneratorSpecialActivate(generator));
    // Adding 0.5 rounds to the nearest tick before the used ones are taken off. An operation time
    // of 60 seconds, for example, would leave 960 - 100 = 860 ticks.
    const int rest = int(s->OperationTime / UNIV_TICK_SECONDS + 0.5f) - on;
    const uint32_t again = universe.frame;
    // The 16 spare ticks only keep the loop from running forever; the exact count is checked
    // below.
    while (data->spent == 0 && universe.frame - again < uint32_t(rest + 16)) {
        tick();
    }
    ASSERT_EQ(1, data->spent) << "spent after the operation time in all";
    EXPECT_EQ(uint32_t(rest), universe.frame - again) << "the rest of the operation time";
    EXPECT_EQ(0, gravWellGeneratorState(generator));
    EXPECT_EQ(0u, generator->flags & SOF_Selectable);
    EXPECT_NE(0u, generator->flags & SOF_Salvaged);
    // The end is set 3.5 seconds ahead. One tick of tolerance allows for the clock moving within
    // the tick that set it.
    EXPECT_NEAR(universe.time + 3.5f, generator->deathTime, UNIV_TICK_SECONDS);
    // The call still returns 1 for a spent generator, so only the state shows the refusal.
    ASSERT_EQ(1, gravWellGeneratorSpecialActivate(generator));
    EXPECT_EQ(0, gravWellGeneratorState(generator)) << "a spent generator never switches on again";

    // Five seconds outlast the 3.5 second delay.
    for (int i = 0; i < 16 * 5; ++i) {
        tick();
    }
    EXPECT_EQ(nullptr, univShipFromId(id, false)) << "it blew itself up";
}

TEST_F(GravityWell, ACapturedGeneratorStopsItsFieldAndLetsItsShipsGo)
{
    Ship* fighter = make(LightInterceptor, R2, inside(0.0f), 1);
    ASSERT_EQ(1, gravWellGeneratorSpecialActivate(generator));
    // Four ticks are one full scan round, enough to catch a ship that is inside from the start.
    for (int i = 0; i < 4; ++i) {
        tick();
    }
    ASSERT_TRUE(held(fighter));
    // Refreshes the collision blobs for the positions reached by the ticks, before the field is
    // queried outside a tick.
    collBlobsRebuild();
    EXPECT_EQ(1, gravWellInField(fighter));
    cmdShipCapturedRemove(generator);
    EXPECT_EQ(0, gravWellGeneratorState(generator));
    EXPECT_FALSE(held(fighter));
    // The fighter has not moved and the blobs are the same, so the answer changes through the
    // field being off.
    EXPECT_EQ(0, gravWellInField(fighter));
    // Removal must force the field off and not toggle it as the special activation does; a second
    // call would otherwise switch it on.
    cmdShipCapturedRemove(generator);
    EXPECT_EQ(0, gravWellGeneratorState(generator)) << "a field that is off stays off";
}

} // namespace
