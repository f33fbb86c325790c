// The sample effect event tables on the test universe: the scripts name the
// sample effects, a killed frigate plays its death effect, and the guns'
// fire and hit events are the muzzle flash and the bullet hit.
#include <gtest/gtest.h>

#include <cstring>

#include "core/list.h"
#include "effects/etg.h"
#include "effects/etgrun.h"
#include "tests/support/test_universe.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univdraw.h"

namespace {

// The event tables live between the universe's set-up and its tear-down: they are loaded once the
// universe stands and freed before it goes.
struct SampleEffects : TestUniverseFixture {
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        etgEventTablesLoad();
    }
    void TearDown() override
    {
        // The next node is read before the effect is unlinked, because unlinking takes the
        // effect's own node out of this list. The effect's parts are freed while the effect can
        // still be reached.
        for (ListNode* node = universe.effects.head; node != nullptr;) {
            auto* effect = static_cast<Effect*>(node->object);
            node = node->next;
            etgEffectFreeParts(effect);
            univUnlinkEffectObject(effect);
        }
        etgEventTablesFree();
        TestUniverseFixture::TearDown();
    }
    static const char* first(const EtgEventList* list)
    {
        // A missing or empty list gives an empty string, so a failed lookup shows up as a name
        // mismatch instead of a crash on a null pointer.
        return list != nullptr && list->count > 0 ? list->effects[0]->name : "";
    }
};

constexpr int32_t R1 = 0;
constexpr int32_t R2 = 1;
constexpr int32_t FRIGATE = 4;
constexpr int32_t FIGHTER = 6;
constexpr int32_t MEDIUM_ENERGY_CANNON = 4;

TEST_F(SampleEffects, TheScriptsNameTheSampleEffects)
{
    EXPECT_STREQ(first(etgDeathEvents[R1][FRIGATE][0]), "shipexplosion.ebg");
    EXPECT_STREQ(first(etgDeathEvents[R2][FIGHTER][1]), "shipexplosion.ebg");
    EXPECT_STREQ(first(etgGunEvents[R1][MEDIUM_ENERGY_CANNON][ETG_GUN_FIRE]), "muzzleflash.ebg");
    EXPECT_STREQ(first(etgGunEvents[R2][MEDIUM_ENERGY_CANNON][ETG_GUN_HIT]), "bullethit.ebg");
    EXPECT_STREQ(first(etgSpecialPurposeEffects[EGT_CLOAK_ON]), "cloakon.ebg");
    EXPECT_STREQ(first(etgSpecialPurposeEffects[EGT_CLOAK_OFF]), "cloakoff.ebg");
    EXPECT_STREQ(first(etgSpecialPurposeEffects[EGT_REPAIR_BEAM]), "repairbeam.ebg");
    for (int32_t level = 0; level < ETG_DAMAGE_LEVELS; ++level) {
        EXPECT_STREQ(first(etgDamageEvents[FRIGATE][level]), "damagesmoke.ebg");
    }
    // The two classes must differ here: the frigate's factor is an explicit zero, while the
    // fighter keeps the default.
    EXPECT_EQ(etgBigBoomFactors[R1][FRIGATE], 0);
    EXPECT_EQ(etgBigBoomFactors[R1][FIGHTER], ETG_BIG_BOOM_DEFAULT);
    EXPECT_EQ(etgNumberEffects, -1);
    // The shared file is one definition.
    EXPECT_EQ(etgDeathEvents[R1][FRIGATE][0]->effects[0], etgDeathEvents[R2][FIGHTER][1]->effects[0]);
}

TEST_F(SampleEffects, AKilledFrigatePlaysItsDeathEffect)
{
    Ship* frigate = contents.ships[TEST_SHIPS_PER_PLAYER - 1];
    ASSERT_EQ(univShipStaticsOf(frigate)->shipclass, FRIGATE);
    // The definition is fetched before the kill, while the ship's race can still be read.
    const EtgEffectDef* explosion = etgDeathEvents[frigate->race][FRIGATE][0]->effects[0];
    // Queueing does not carry out the death; the pass on the next line works through the queue.
    univQueueShipDeath(frigate, -1);
    univDyingShipsPass();
    const Effect* played = nullptr;
    for (ListNode* node = universe.effects.head; node != nullptr; node = node->next) {
        const auto* effect = static_cast<const Effect*>(node->object);
        // Effects are matched by the address of their definition, not by name. This works because
        // scripts naming the same file share one definition.
        if (reinterpret_cast<const EtgEffectDef*>(effect->statics) == explosion) {
            played = effect;
        }
    }
    ASSERT_NE(played, nullptr);
    // The sample explosion never removes its owner: no wreck stays.
    EXPECT_EQ(played->owner, nullptr);
    // The dead ship's pointer is compared but not followed. The count is tested first, so an empty
    // list's tail is not read.
    EXPECT_FALSE(universe.ships.count > 0 && universe.ships.tail->object == frigate);
}

} // namespace
