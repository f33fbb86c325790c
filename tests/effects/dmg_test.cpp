// Ship damage effects on the test universe: the levels a frigate and a
// fighter show by their health, repair deleting a level on the next tick,
// the variant index beyond a list, visibility, effects that end themselves,
// and the damage points of a mesh extension.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/list.h"
#include "effects/dmg.h"
#include "effects/etg.h"
#include "effects/etgcode.h"
#include "effects/etgrun.h"
#include "tests/support/etg_assembler.h"
#include "tests/support/test_universe.h"
#include "universe/mex.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdraw.h"

namespace {

// The level tests set a ship's health to a fraction of its maximum, call dmgUpdateForHealth once
// for each tick, and count the filled slots in the ship's damageEffects. The fixture enters one
// hand-built effect list in the global damage table for both classes used here, so every level has
// something to start. A ship has to be in the draw list before it shows anything, which is why the
// tests call show() first. The damage point tests at the end need no universe: they build a mesh
// extension in memory or work on a single matrix.
constexpr int32_t FRIGATE = 4;
constexpr int32_t FIGHTER = 6;

// A list of the one damage effect (runs until it is deleted), two entries
// deep so that variant indices 0 and 1 find it.
struct DamageEffect {
    DamageEffect()
    {
        as.particleBlocks(0);
        definition = as.build();
        // The count limits the variant index: 0 and 1 are found, and 2 is already beyond the list.
        list.count = 2;
        list.effects[0] = definition;
        list.effects[1] = definition;
    }
    EtgAssembler as;
    EtgEffectDef* definition;
    struct {
        int32_t count;
        EtgEffectDef* effects[2];
    } list;
    // The anonymous struct stands in for an EtgEventList, a count followed by effect pointers, so
    // its members must keep that order. The result points into this object, which has to outlive
    // its use.
    EtgEventList* events() { return reinterpret_cast<EtgEventList*>(&list); }
};

struct DamageEffects : TestUniverseFixture {
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        for (int32_t level = 0; level < ETG_DAMAGE_LEVELS; ++level) {
            etgDamageEvents[FRIGATE][level] = damage.events();
            etgDamageEvents[FIGHTER][level] = damage.events();
        }
    }
    void TearDown() override
    {
        // The table is global and its entries point into this fixture's own member, so they are
        // nulled before that member is destroyed.
        for (auto& shipClass : etgDamageEvents) {
            for (EtgEventList*& list : shipClass) {
                list = nullptr;
            }
        }
        for (Ship* ship : contents.ships) {
            // The effects are deleted while the ships still exist, hence before the base class
            // takes the universe down.
            dmgClearLevelEffects(ship, DMG_ALL_LEVELS);
        }
        TestUniverseFixture::TearDown();
    }
    static void show(Ship* ship)
    {
        // A ship has a single drawNode, so it must not be appended a second time.
        if (!univIsDrawListMember(ship)) {
            listAppend(&universe.drawList, &ship->drawNode, ship);
        }
    }
    // One call is one tick of the damage update, so calling it twice with the same fraction shows
    // what a level adds a tick later.
    static void at(Ship* ship, float fraction)
    {
        ship->health = fraction * univShipStaticsOf(ship)->maxhealth;
        dmgUpdateForHealth(ship);
    }
    // Gives the number of running effects for each level, in level order, by counting the slots
    // that are not null.
    static std::vector<int32_t> levels(const Ship* ship)
    {
        std::vector<int32_t> counts;
        for (int32_t level = 0; level < DMG_LEVELS; ++level) {
            int32_t count = 0;
            for (const void* effect : ship->damageEffects[level]) {
                count += effect != nullptr ? 1 : 0;
            }
            counts.push_back(count);
        }
        return counts;
    }
    Ship* frigate() { return contents.ships[TEST_SHIPS_PER_PLAYER - 1]; }
    Ship* fighter() { return contents.ships[3]; }
    DamageEffect damage;
};

TEST_F(DamageEffects, AFrigateShowsEachLevelAtItsLimitAndRepairDeletesIt)
{
    Ship* ship = frigate();
    ASSERT_EQ(univShipStaticsOf(ship)->shipclass, FRIGATE);
    show(ship);
    at(ship, 0.5f);
    EXPECT_EQ(levels(ship), (std::vector<int32_t>{0, 0, 0}));
    at(ship, 0.3f);
    EXPECT_EQ(levels(ship), (std::vector<int32_t>{1, 0, 0}));
    at(ship, 0.15f);
    EXPECT_EQ(levels(ship), (std::vector<int32_t>{1, 1, 0})) << "the second heavy effect comes a tick later";
    at(ship, 0.15f);
    EXPECT_EQ(levels(ship), (std::vector<int32_t>{1, 2, 0}));
    at(ship, 0.05f);
    EXPECT_EQ(levels(ship), (std::vector<int32_t>{1, 2, 1}));
    // All four effects are running at this point, 1 + 2 + 1, and the final check expects exactly
    // these four to be gone.
    const size_t effects = universe.effects.count;
    at(ship, 0.05f);
    EXPECT_EQ(universe.effects.count, effects) << "full levels start nothing more";
    const auto* light = static_cast<const Effect*>(ship->damageEffects[0][0]);
    EXPECT_EQ(light->owner, ship);
    // Masking first requires both flags to be set but lets the effect carry others.
    EXPECT_EQ(light->flags & (EFFECT_FollowVelocity | EFFECT_FollowScale),
              EFFECT_FollowVelocity | EFFECT_FollowScale);
    at(ship, 0.18f);
    EXPECT_EQ(levels(ship), (std::vector<int32_t>{1, 2, 0})) << "repaired above the dying limit";
    at(ship, 0.9f);
    EXPECT_EQ(levels(ship), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(universe.effects.count, effects - 4);
}

TEST_F(DamageEffects, AFighterShowsOnlyTheLightEffect)
{
    Ship* ship = fighter();
    ASSERT_EQ(univShipStaticsOf(ship)->shipclass, FIGHTER);
    show(ship);
    at(ship, 0.1f);
    // The second tick gives a heavy effect its chance to appear; at this health a frigate would
    // have gone past the light level.
    at(ship, 0.1f);
    EXPECT_EQ(levels(ship), (std::vector<int32_t>{1, 0, 0}));
}

TEST_F(DamageEffects, NothingForHiddenShipsOrAVariantBeyondTheList)
{
    Ship* hidden = frigate();
    // This health fills all three levels on a visible frigate, so the zeros can only come from its
    // absence from the draw list.
    at(hidden, 0.05f);
    EXPECT_EQ(levels(hidden), (std::vector<int32_t>{0, 0, 0})) << "not in the draw list";
    Ship* ship = fighter();
    show(ship);
    // The ship's lod is the variant index: 2 is beyond the two entries and starts nothing, while 1
    // picks the last entry.
    ship->lod = 2;
    at(ship, 0.1f);
    EXPECT_EQ(levels(ship), (std::vector<int32_t>{0, 0, 0}));
    ship->lod = 1;
    at(ship, 0.1f);
    EXPECT_EQ(levels(ship), (std::vector<int32_t>{1, 0, 0}));
}

TEST_F(DamageEffects, AnEffectThatEndsItselfLeavesItsSlot)
{
    Ship* ship = frigate();
    show(ship);
    at(ship, 0.3f);
    auto* light = static_cast<Effect*>(ship->damageEffects[0][0]);
    ASSERT_NE(light, nullptr);
    // These two calls stand in for an effect that finishes by itself, with no damage function
    // involved. The ship's slot must come back null, or the ship would keep a stale pointer and
    // the level would still look full.
    etgEffectFreeParts(light);
    univUnlinkEffectObject(light);
    EXPECT_EQ(ship->damageEffects[0][0], nullptr);
    at(ship, 0.3f);
    EXPECT_NE(ship->damageEffects[0][0], nullptr) << "a new one starts";
}

// A mesh extension of "Dmg" chunks named by the characters, six reals each.
std::vector<uint8_t> damagePoints(const char* characters)
{
    // The header is twelve bytes, eight for the signature and the last two, at offset 10, for the
    // chunk count. That count is known only after the loop, so it is patched in at the end.
    std::vector<uint8_t> bytes = {'m', 'a', 'n', 'n', 'n', 'g', 'o', 0, 0, 0, 0, 0};
    uint16_t count = 0;
    for (const char* c = characters; *c != '\0'; ++c, ++count) {
        // The sixteen bytes are a four-byte type, an eight-byte name ending in the given
        // character, and the data size, 24 for six four-byte floats.
        const uint8_t head[16] = {'D', 'm', 'g', 0, 'D', 'm', 'g', uint8_t(*c), 0, 0, 0, 0, 24, 0, 0, 0};
        bytes.insert(bytes.end(), head, head + 16);
        // The chunk's index goes into position x and the direction is +z, so a reader can tell
        // which chunk a point came from.
        const float values[6] = {float(count), 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        const auto* raw = reinterpret_cast<const uint8_t*>(values);
        bytes.insert(bytes.end(), raw, raw + sizeof values);
    }
    std::memcpy(bytes.data() + 10, &count, 2);
    return bytes;
}

TEST(DamagePoints, CountingStopsAtTheFirstMissingCharacter)
{
    const struct {
        const char* characters;
        int32_t count;
    } cases[] = {{"", 0}, {"013", 2}, {"0123456789a", 11}, {"0123456789ab", 11}, {"1", 0}};
    for (const auto& k : cases) {
        const std::vector<uint8_t> bytes = damagePoints(k.characters);
        MexData* mex = mexFromBytes(bytes.data(), bytes.size(), "test.mex");
        DmgPoint points[DMG_POINTS_MAX];
        EXPECT_EQ(dmgPointsRead(mex, points), k.count) << k.characters;
        // The array is not initialised, so its second entry may be read only when at least two
        // points were found.
        if (k.count >= 2) {
            EXPECT_EQ(points[1].position.x, 1.0f);
            EXPECT_EQ(points[1].direction.z, 1.0f);
        }
        mexFree(mex);
    }
}

TEST(DamagePoints, TheBasisHasTheDirectionAsItsThirdAxis)
{
    Matrix3 basis;
    // The length of 2 is deliberate in effect: the third axis must still come out as a unit
    // vector, with m23 equal to 1.
    const Vector3 direction = {0.0f, 2.0f, 0.0f};
    dmgBasisFromDirection(&basis, &direction);
    // The axes are the columns of the matrix, so the third one is read from m13, m23 and m33.
    EXPECT_FLOAT_EQ(basis.m13, 0.0f);
    EXPECT_FLOAT_EQ(basis.m23, 1.0f);
    EXPECT_FLOAT_EQ(basis.m33, 0.0f);
    // second = v x z = (1, 0, 0) for v = y.
    EXPECT_FLOAT_EQ(basis.m12, 1.0f);
}

} // namespace
