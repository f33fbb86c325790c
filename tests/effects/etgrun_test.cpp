// The effect runtime: the registry, starting and spawning, the start delay,
// the finish rule, the frequency limit, following, drag and spin, and the
// saved-game ids of gun events.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/list.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/vecmath.h"
#include "effects/etg.h"
#include "effects/etgcode.h"
#include "effects/etgrun.h"
#include "effects/etgspawn.h"
#include "effects/part.h"
#include "tests/support/etg_assembler.h"
#include "tests/support/fake_gl.h"
#include "universe/univ.h"
#include "universe/univdraw.h"

namespace {

// The runtime is driven by hand in steps of 0.0625 s, a power of two that floats hold exactly, so
// eight steps make exactly 0.5. Tests assemble a small definition, start an effect from it, step
// or draw it, and then read its fields or its variable words. The effects go into the global
// universe, which the fixture sets up and empties around each test.
constexpr float STEP = 1.0f / 16.0f;

// Universe time, density, the spawn template and the particle systems are globals, so they are set
// before each test and cleaned up after it. A test may leave its effects in the universe's list,
// because TearDown frees them.
struct EtgRunTest : ::testing::Test {
    void SetUp() override
    {
        universe.time = 100.0f;
        etgEffectDensity = 256;
        etgSpawnTemplateClear();
        partReset();
    }
    void TearDown() override
    {
        for (ListNode* node = universe.effects.head; node != nullptr;) {
            auto* effect = static_cast<Effect*>(node->object);
            // The next node is read first, since the current one is part of the effect about to be
            // released.
            node = node->next;
            etgEffectFreeParts(effect);
            univUnlinkEffectObject(effect);
        }
        // The registry goes after the effects, so no effect is still being released once the
        // definitions it holds are gone.
        etgRegistryFree();
        etgSpawnTemplateClear();
        partReset();
        universe.time = 0.0f;
    }
    // With an owner, both vectors are null and the effect takes its place from the owner; without
    // one, it starts at the origin. The scale argument 0 stands for 1.
    Effect* start(EtgEffectDef* definition, UnivObject* owner = nullptr, uint32_t flags = 0)
    {
        const Vector3 origin = {0.0f, 0.0f, 0.0f};
        return etgStartEffect(definition, owner, owner != nullptr ? nullptr : &origin,
                              owner != nullptr ? nullptr : &origin, nullptr, 0.0f, flags, 0, nullptr);
    }
    // The offset counts bytes into the effect's variable block, as returned by the assembler's
    // variable(). Copying the four bytes reads the word without assuming anything about the
    // block's type or alignment.
    static uint32_t word(const Effect* effect, int32_t offset)
    {
        uint32_t value;
        std::memcpy(&value, effect->variables + offset, 4);
        return value;
    }
};

// A definition counting the runs of its startup and each-frame segments.
struct CountingDefinition {
    // The variables are made first because both calls need their offsets, once as the place for
    // the result and once as the argument. Each run of a segment thus adds 1 to its own counter.
    CountingDefinition()
    {
        startups = as.variable();
        frames = as.variable();
        as.segment(ETG_SEGMENT_STARTUP);
        as.call("inc", startups, {etgAsmVariable(ETG_ARG_INT, startups)});
        as.segment(ETG_SEGMENT_EACH_FRAME);
        as.call("inc", frames, {etgAsmVariable(ETG_ARG_INT, frames)});
    }
    EtgAssembler as;
    // Offsets into the variable block for word(), not the counts themselves.
    int32_t startups;
    int32_t frames;
};

TEST_F(EtgRunTest, ASpawnWithATimeOffsetWaitsUntilItsClockPassesZero)
{
    CountingDefinition counting;
    EtgEffectDef* definition = counting.as.build();
    Effect* spawner = start(definition);
    // The child takes over this velocity, so any movement during the delay would show in its x
    // position.
    spawner->velocity = {16.0f, 0.0f, 0.0f};
    etgSpawnTemplate.timeOffset = 0.5f;
    Effect* child = etgSpawnEffect(spawner, definition, 0, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_FLOAT_EQ(child->elapsedTime, -0.5f);
    FakeGL gl;
    // Seven steps bring the clock from -0.5 to -0.0625, still below zero. In that time neither
    // segment runs, the position stays put, and drawing does not set the drawn state.
    for (int32_t step = 1; step <= 7; ++step) {
        EXPECT_EQ(etgStepEffect(child, STEP), 0);
        EXPECT_EQ(word(child, counting.startups), 0u) << "step " << step;
        EXPECT_EQ(word(child, counting.frames), 0u) << "step " << step;
        EXPECT_FLOAT_EQ(child->position.x, 0.0f) << "step " << step;
        etgDrawEffect(child);
        EXPECT_EQ(child->state & EFFECT_STATE_DRAWN, 0u) << "step " << step;
    }
    EXPECT_TRUE(gl.calls.empty()) << "nothing is drawn";
    // The clock reaches 0 exactly: startup runs once and the effect moves.
    etgStepEffect(child, STEP);
    EXPECT_EQ(word(child, counting.startups), 1u);
    EXPECT_EQ(word(child, counting.frames), 1u);
    // One step of movement, 16 * 0.0625 = 1, shows that the waiting time is not made up
    // afterwards.
    EXPECT_FLOAT_EQ(child->position.x, 1.0f);
    // The next step's time, one step, still lies in the startup window: it
    // does not run startup a second time.
    etgStepEffect(child, STEP);
    EXPECT_EQ(word(child, counting.startups), 1u);
    EXPECT_EQ(word(child, counting.frames), 2u);
    etgDrawEffect(child);
    EXPECT_NE(child->state & EFFECT_STATE_DRAWN, 0u);
}

TEST_F(EtgRunTest, ADeletedEffectFinishesThreeStepsLaterUnlessItWasDrawn)
{
    EtgAssembler as;
    // The block's time lies just under three steps, 0.1865 against 0.1875, so the third step
    // reaches it and the second, at 0.125, does not, whatever the rounding.
    const int32_t block = as.at(3 * STEP - 0.001f);
    as.op(ETG_OP_DELETE);
    as.close(block);
    EtgEffectDef* definition = as.build();
    FakeGL gl;
    for (const bool drawn : {false, true}) {
        Effect* effect = start(definition);
        // One draw before the first step is enough. The drawn effect finishes on the deleting
        // step, the third; the undrawn one is held for three more and finishes on the sixth.
        if (drawn) {
            etgDrawEffect(effect);
        }
        EXPECT_EQ(etgStepEffect(effect, STEP), 0);
        EXPECT_EQ(etgStepEffect(effect, STEP), 0);
        // The deleting step.
        EXPECT_EQ(etgStepEffect(effect, STEP), drawn ? 1 : 0) << (drawn ? "drawn" : "never drawn");
        if (!drawn) {
            EXPECT_EQ(etgStepEffect(effect, STEP), 0);
            EXPECT_EQ(etgStepEffect(effect, STEP), 0);
            EXPECT_EQ(etgStepEffect(effect, STEP), 1) << "the third step after the deleting one";
        }
    }
}

TEST_F(EtgRunTest, TheRegistryIgnoresTheDirectory)
{
    // The second argument asks for a missing name to be added. The row is stored without its
    // directory, so later lookups use the bare name.
    EtgEffectDef* added = etgRegistryLookup("ETG\\x", true);
    ASSERT_NE(added, nullptr);
    EXPECT_STREQ(added->name, "x");
    EXPECT_EQ(added->particleBlockCount, -1);
    EXPECT_EQ(etgRegistryLookup("x", false), added);
    // Asking to add a name that exists returns its row and makes no second one.
    EXPECT_EQ(etgRegistryLookup("x", true), added);
    EXPECT_EQ(etgRegistryLookup("X", false), nullptr) << "names compare exactly";
    EXPECT_EQ(etgRegistryLookup("y", false), nullptr);
}

TEST_F(EtgRunTest, TheRegistryHoldsTwoHundredFiftySixRows)
{
    char name[16];
    for (int32_t i = 0; i < ETG_REGISTRY_SIZE; ++i) {
        std::snprintf(name, sizeof name, "e%d", i);
        ASSERT_NE(etgRegistryLookup(name, true), nullptr);
    }
    // A full table refuses a new name with null and drops no old row: the last one added, e255, is
    // still found.
    EXPECT_EQ(etgRegistryLookup("one more", true), nullptr);
    EXPECT_NE(etgRegistryLookup("e255", false), nullptr);
}

TEST_F(EtgRunTest, TheFrequencyLimitScalesWithTheDensity)
{
    EtgAssembler as;
    as.history(8);
    EtgEffectDef* definition = as.build();
    // The limit is the history size scaled by density / 256: 8 * 128 / 256 allows 4 starts within
    // a second, and a density of 256 allows all 8.
    etgEffectDensity = 128;
    for (int32_t i = 0; i < 4; ++i) {
        // Asking does not count as a start; only starting an effect enters the history. The four
        // starts fall at about 100.0, 100.1, 100.2 and 100.3.
        ASSERT_EQ(etgRateLimitHit(definition), 0) << "start " << i + 1;
        start(definition);
        universe.time += 0.1f;
    }
    EXPECT_EQ(etgRateLimitHit(definition), 1) << "the fifth start within a second";
    etgEffectDensity = 256;
    EXPECT_EQ(etgRateLimitHit(definition), 0);
    etgEffectDensity = 128;
    // Time is now about 101.15, so the start at 100.0 is 1.15 s old and no longer counts. The one
    // at 100.2 is still within the second, so starts expire one by one.
    universe.time += 0.75f;
    EXPECT_EQ(etgRateLimitHit(definition), 0) << "the oldest start is more than a second old";
}

TEST_F(EtgRunTest, GunEventIds)
{
    EtgEventList list{};
    etgGunEvents[2][17][4] = &list;
    // The id packs the three table indices, the first from bit 16, the second from bit 8 and the
    // third in the low byte: 2, 17 and 4 give 0x021104.
    const int32_t id = etgGunEventToId(&list);
    EXPECT_EQ(id, 2 << 16 | 17 << 8 | 4);
    EXPECT_EQ(etgGunEventFromId(id), &list);
    // The id is found by looking for the pointer in the table, so once the entry is cleared the
    // list has none. Clearing it also keeps the global table from pointing at a local.
    etgGunEvents[2][17][4] = nullptr;
    EXPECT_EQ(etgGunEventToId(&list), -1);
    // Besides -1, the id of a list that is not found, each value puts one index just past its
    // range: 6 for the first, 18 for the second, 5 for the third.
    for (const int32_t bad : {-1, 6 << 16, 18 << 8, 5}) {
        EXPECT_EQ(etgGunEventFromId(bad), nullptr) << std::hex << bad;
    }
}

TEST_F(EtgRunTest, FollowingDragAndSpin)
{
    EtgAssembler as;
    EtgEffectDef* definition = as.build();
    UnivObject owner{};
    owner.objtype = OBJ_BulletType;
    owner.position = {100.0f, 200.0f, 300.0f};
    owner.velocity = {8.0f, 0.0f, 0.0f};
    mat3RotZ(&owner.rotation, 0.0f, 1.0f);

    // Following the position, not the velocity: the effect's own velocity
    // is dragged, then moves it away from the owner's position.
    Effect* effect = start(definition, &owner, EFFECT_FollowPosition);
    EXPECT_FLOAT_EQ(effect->position.x, 100.0f);
    effect->velocity = {0.0f, 16.0f, 0.0f};
    // Drag is the factor kept per step, not the share lost, and does not depend on the step's
    // length. Here 16 * 0.5 leaves 8, which then moves the effect by 8 * 0.0625 = 0.5 from the
    // owner's new position.
    effect->drag = 0.5f;
    owner.position = {110.0f, 200.0f, 300.0f};
    etgStepEffect(effect, STEP);
    EXPECT_FLOAT_EQ(effect->position.x, 110.0f);
    EXPECT_FLOAT_EQ(effect->position.y, 200.0f + 8.0f * STEP);
    EXPECT_FLOAT_EQ(effect->velocity.y, 8.0f);

    // Following the velocity and orientation: no drag.
    Effect* follower = start(definition, &owner, EFFECT_FollowVelocity | EFFECT_FollowOrientation);
    follower->drag = 0.5f;
    // Position and rotation are overwritten so that the values checked below can come only from
    // the step.
    follower->position = {0.0f, 0.0f, 0.0f};
    follower->rotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    etgStepEffect(follower, STEP);
    // The owner's velocity is taken whole; with drag applied it would be 4.
    EXPECT_FLOAT_EQ(follower->velocity.x, 8.0f);
    EXPECT_FLOAT_EQ(follower->position.x, 8.0f * STEP);
    EXPECT_FLOAT_EQ(follower->rotation.m21, owner.rotation.m21);

    // Without an owner: drag, then spin with its change added first.
    Effect* free = start(definition);
    free->velocity = {4.0f, 0.0f, 0.0f};
    free->drag = 0.25f;
    free->spin = 1.0f;
    free->spinChange = 0.5f;
    // Drag leaves 4 * 0.25 = 1, and half a second at that speed gives 0.5. The spin change is
    // added whole, not scaled by time, so spin becomes 1.5 and the turn is 1.5 * 0.5 = 0.75
    // radians.
    etgStepEffect(free, 0.5f);
    EXPECT_FLOAT_EQ(free->velocity.x, 1.0f);
    EXPECT_FLOAT_EQ(free->position.x, 0.5f);
    EXPECT_FLOAT_EQ(free->spin, 1.5f);
    float sine;
    float cosine;
    mathSinCosOf(0.75f, &sine, &cosine);
    EXPECT_FLOAT_EQ(free->rotation.m11, cosine);
    // The absolute value leaves the direction of the turn open.
    EXPECT_FLOAT_EQ(std::fabs(free->rotation.m21), sine);

    // Forgetting the owner stops the following.
    etgForgetOwner(&owner);
    EXPECT_EQ(effect->owner, nullptr);
    EXPECT_EQ(follower->owner, nullptr);
}

TEST_F(EtgRunTest, VariablesStartAtZeroThenInitialValuesThenParameters)
{
    EtgAssembler as;
    const int32_t first = as.variable();
    const int32_t second = as.variable(7);
    const int32_t third = as.variable();
    EtgEffectDef* definition = as.build();
    // Parameters fill the variables from the first one on, so 42 lands in first, while second
    // keeps its initial value 7.
    const uint32_t parameters[1] = {42};
    const Vector3 origin = {0.0f, 0.0f, 0.0f};
    Effect* effect = etgStartEffect(definition, nullptr, &origin, &origin, nullptr, 0.0f, 0, 1, parameters);
    EXPECT_FLOAT_EQ(effect->scale, 1.0f) << "scale 0 means 1";
    EXPECT_EQ(word(effect, first), 42u);
    EXPECT_EQ(word(effect, second), 7u);
    // Marks the memory before it is released, so that a start which failed to clear a reused block
    // would show 0xABABABAB here instead of 0.
    std::memset(effect->variables + third, 0xAB, 4);
    etgEffectFreeParts(effect);
    univUnlinkEffectObject(effect);
    // The block is handed out again: the variable without a value is 0.
    effect = etgStartEffect(definition, nullptr, &origin, &origin, nullptr, 0.0f, 0, 0, nullptr);
    EXPECT_EQ(word(effect, third), 0u);
    EXPECT_EQ(word(effect, first), 0u);
}

TEST_F(EtgRunTest, CreatorsBeyondTheSlotsAreDropped)
{
    EtgAssembler as;
    as.particleBlocks(2);
    const int32_t names = as.variable();
    as.segment(ETG_SEGMENT_STARTUP);
    // Three creations compete for two slots. Each writes its result to the same variable, so the
    // value left there is that of the third, which found no room.
    for (int32_t i = 0; i < 3; ++i) {
        as.call("createPoints", names, {etgAsmLiteral(4), etgAsmLiteral(0)});
    }
    EtgEffectDef* definition = as.build();
    Effect* effect = start(definition);
    etgStepEffect(effect, STEP);
    EXPECT_EQ(effect->partSystemCount, 2);
    EXPECT_EQ(word(effect, names), 0u) << "the dropped creation names no system";
    ASSERT_NE(effect->partSystems[1], nullptr);
    EXPECT_EQ(static_cast<PartSystem*>(effect->partSystems[1])->count, 4);
}

TEST_F(EtgRunTest, EndingAnEffect)
{
    EtgAssembler looping;
    looping.flags(ETG_DEF_DELETES_ITSELF);
    // Takes up the first place so that the end time becomes the second variable, the one that
    // ending the effect overwrites with its elapsed time.
    looping.variable();
    const int32_t end = looping.variableFloat(999999.0f);
    EtgEffectDef* endless = looping.build();
    Effect* beam = start(endless);
    etgStepEffect(beam, 0.5f);
    etgEffectEnd(beam);
    EXPECT_EQ(word(beam, end), std::bit_cast<uint32_t>(0.5f)) << "its end time is now";
    EXPECT_EQ(beam->effectNode.list, &universe.effects) << "it lives on until it ends";

    // Without the flag for deleting itself, the effect has no end time to bring forward and is
    // removed by the call.
    EtgAssembler plain;
    Effect* other = start(plain.build());
    const uint32_t effects = universe.effects.count;
    etgEffectEnd(other);
    EXPECT_EQ(universe.effects.count, effects - 1) << "freed at once";
}

TEST_F(EtgRunTest, AWorldRenderEffectTakesASlotAndLeavesIt)
{
    EtgAssembler as;
    as.flags(ETG_DEF_WORLD_RENDER | ETG_DEF_SORTED);
    EtgEffectDef* definition = as.build();
    Effect* effect = start(definition);
    // The definition's flags carry over to the effect. A world-render effect is held in a slot of
    // its own instead of the draw list, starting with the first free one.
    EXPECT_NE(effect->flags & EFFECT_WorldRender, 0u);
    EXPECT_NE(effect->flags & EFFECT_Sorted, 0u);
    EXPECT_EQ(universe.worldRender[0], effect);
    EXPECT_FALSE(univIsDrawListMember(effect));
    etgEffectFreeParts(effect);
    EXPECT_EQ(universe.worldRender[0], nullptr);
    EXPECT_EQ(effect->effectNode.list, nullptr);
    // Freeing the parts already took the effect out of the list that TearDown walks, so the test
    // has to unlink it itself.
    univUnlinkEffectObject(effect);
}

} // namespace
