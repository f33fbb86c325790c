// Cloak generators on the real tick: the charge the field needs, the
// low-charge warning, own ships faded into cloaking inside the radius and out
// of it on the next scan tick after they leave, the ships never cloaked, and
// a salvage corvette decloaked as its beam starts.
#include <gtest/gtest.h>

#include "core/tweakfiles.h"
#include "orders/cmd.h"
#include "shiptypes/cloakgenerator.h"
#include "shiptypes/salcap.h"
#include "shiptypes_fixture.h"
#include "universe/univtick.h"

namespace {

class CloakField : public ShipTypesFixture {
protected:
    void SetUp() override
    {
        ShipTypesFixture::SetUp();
        univShipStatics(CloakGenerator, R1)->loadFlags |= STATICS_NEEDED;
        univStaticsLoadMarked(false);
        ASSERT_TRUE(univShipStatics(CloakGenerator, R1)->loadFlags & STATICS_LOADED);
        generator = make(CloakGenerator, R1, centre, 0);
        s = static_cast<const CloakGeneratorStatics*>(univShipStaticsOf(generator)->typeStaticData);
        ASSERT_NE(nullptr, s);
        data = cloakGeneratorData(generator);
        ASSERT_NE(nullptr, data);
        ASSERT_EQ(s->MaxCloakingTime, data->charge) << "a new generator is fully charged";
        // The game's first tick runs the frame updates twice.
        tick();
    }
    static void tick() { univTickUpdate(UNIV_TICK_SECONDS); }
    bool listed(const Ship* ship) const
    {
        for (const ListNode* node = data->cloakedShips.head; node != nullptr; node = node->next) {
            if (static_cast<const CloakedShip*>(node->object)->ship == ship) {
                return true;
            }
        }
        return false;
    }
    bool scanTick() const
    {
        const auto rate = uint32_t(CLOAKGENERATOR_CLOAKCHECK_RATE);
        return ((universe.frame + 1) & rate) == (uint32_t(generator->shipId) & rate);
    }
    // Ticks until the ship is cloaked; the ticks run, or -1.
    static int untilCloaked(const Ship* ship)
    {
        for (int i = 0; i < 16 * 10; ++i) {
            tick();
            if ((ship->flags & SOF_Cloaked) != 0) {
                return i + 1;
            }
        }
        return -1;
    }
    Vector3 inside(float dx) const { return {centre.x + dx, centre.y + 300.0f, centre.z}; }

    const Vector3 centre = {0.0f, 12000.0f, 0.0f};
    Ship* generator = nullptr;
    const CloakGeneratorStatics* s = nullptr;
    CloakGeneratorData* data = nullptr;
};

TEST_F(CloakField, TheFieldNeedsItsMinimumChargeAndWarnsOnceBeforeItRunsOut)
{
    data->charge = s->MinCharge - 0.1f;
    ASSERT_EQ(1, cloakGeneratorSpecialActivate(generator));
    EXPECT_EQ(0, data->cloakOn) << "too little charge: the field stays off";
    data->charge = s->MinCharge;
    ASSERT_EQ(1, cloakGeneratorSpecialActivate(generator));
    ASSERT_EQ(1, data->cloakOn);

    data->charge = 10.0f + 2.0f * UNIV_TICK_SECONDS;
    tick();
    EXPECT_EQ(0, data->lowChargeWarned);
    tick();
    tick();
    EXPECT_EQ(1, data->lowChargeWarned) << "warned at ten seconds left";
    for (int i = 0; i < 16; ++i) {
        tick();
    }
    EXPECT_EQ(1, data->lowChargeWarned) << "once";
    ASSERT_EQ(1, cloakGeneratorSpecialActivate(generator));
    EXPECT_EQ(0, data->lowChargeWarned) << "armed again as the field goes off";

    // Off, the charge comes back at the recharge rate up to the most.
    const float before = data->charge;
    tick();
    EXPECT_FLOAT_EQ(before + UNIV_TICK_SECONDS * s->ReChargeRate, data->charge);
    data->charge = s->MaxCloakingTime;
    tick();
    EXPECT_EQ(s->MaxCloakingTime, data->charge);

    // Run dry: off by itself, the charge at 0.
    data->charge = s->MinCharge;
    ASSERT_EQ(1, cloakGeneratorSpecialActivate(generator));
    for (int i = 0; i < int(s->MinCharge / UNIV_TICK_SECONDS) + 2; ++i) {
        tick();
    }
    EXPECT_EQ(0, data->cloakOn);
    EXPECT_GT(data->charge, 0.0f) << "and recharging";
}

TEST_F(CloakField, OwnShipsInsideFadeInAndALeaverFadesOutAfterTheNextScanTick)
{
    Ship* corvette = make(LightCorvette, R1, inside(0.0f), 0);
    ASSERT_EQ(1, cloakGeneratorSpecialActivate(generator));
    const int ticks = untilCloaked(corvette);
    ASSERT_GT(ticks, 0) << "cloaked";
    // Caught on a scan tick (at most 15 frames), then CloakingTime to fade in.
    EXPECT_LE(ticks, 16 + int(1.0f / (s->CloakingTime * UNIV_TICK_SECONDS)) + 1);
    EXPECT_NE(0u, corvette->flags & SOF_CloakCapable) << "marked as cloaked by a generator";
    EXPECT_EQ(0u, corvette->flags & SOF_Cloaking);

    // It leaves: still cloaked until the generator's next scan tick.
    place(corvette, {centre.x, centre.y + 3.0f * s->CloakingRadius, centre.z});
    while (!scanTick()) {
        tick();
        ASSERT_NE(0u, corvette->flags & SOF_Cloaked) << "kept until the scan tick";
    }
    tick();
    EXPECT_EQ(0u, corvette->flags & SOF_Cloaked);
    EXPECT_NE(0u, corvette->flags & SOF_Decloaking);
    EXPECT_EQ(universe.time, corvette->decloakTime);
    const int fadeOut = int(1.0f / (s->DeCloakingTime * UNIV_TICK_SECONDS) + 0.5f);
    for (int i = 0; i < fadeOut + 1; ++i) {
        tick();
    }
    EXPECT_FALSE(listed(corvette)) << "faded out and forgotten";
    EXPECT_EQ(0u, corvette->flags & (SOF_Decloaking | SOF_CloakCapable | SOF_Cloaked));
}

TEST_F(CloakField, CarriersMothershipsAndOtherPlayersShipsAreNeverCloaked)
{
    Ship* carrier = make(Carrier, R1, inside(-400.0f), 0);
    Ship* mothership = make(Mothership, R1, inside(400.0f), 0);
    Ship* enemy = make(LightCorvette, R2, inside(0.0f), 1);
    Ship* own = make(LightCorvette, R1, inside(200.0f), 0);
    ASSERT_EQ(1, cloakGeneratorSpecialActivate(generator));
    ASSERT_GT(untilCloaked(own), 0);
    EXPECT_FALSE(listed(carrier));
    EXPECT_FALSE(listed(mothership));
    EXPECT_FALSE(listed(enemy));
    EXPECT_EQ(0u, (carrier->flags | mothership->flags | enemy->flags) & SOF_Cloaked);
}

TEST_F(CloakField, ASalvageCorvetteWhoseBeamStartsDecloaksOnTheNextTick)
{
    Ship* salvager = make(SalCapCorvette, R1, inside(0.0f), 0);
    // The salvage record as the salvage module keeps it.
    SalCapData record{};
    uint8_t* const ownData = salvager->typeData;
    const int32_t ownSize = salvager->typeDataSize;
    salvager->typeData = reinterpret_cast<uint8_t*>(&record);
    salvager->typeDataSize = int32_t(sizeof record);
    salvager->flags2 |= SHIP2_Salvager;
    auto* salvage = const_cast<SalCapData*>(salCapDataGet(salvager));
    ASSERT_EQ(&record, salvage);
    ASSERT_EQ(1, cloakGeneratorSpecialActivate(generator));
    ASSERT_GT(untilCloaked(salvager), 0);
    salvage->beamOn = 1;
    tick();
    EXPECT_EQ(0u, salvager->flags & SOF_Cloaked);
    EXPECT_NE(0u, salvager->flags & SOF_Decloaking);

    // Capture switches the field off: every listed ship fades out.
    salvage->beamOn = 0;
    Ship* corvette = make(LightCorvette, R1, inside(100.0f), 0);
    ASSERT_GT(untilCloaked(corvette), 0);
    cmdShipCapturedRemove(generator);
    EXPECT_EQ(0, data->cloakOn);
    EXPECT_NE(0u, corvette->flags & SOF_Decloaking);
    salvager->typeData = ownData;
    salvager->typeDataSize = ownSize;
}

} // namespace
