// Particle systems: the template's defaults, creation, updates, animations,
// and the setters and modifiers that effect code calls.
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <vector>

#include "core/mem.h"
#include "core/rng.h"
#include "effects/etgcode.h"
#include "effects/part.h"
#include "effects/partset.h"
#include "tests/support/etg_assembler.h"

namespace {

// Tests share the global particle template, so it is reset before and after each one. A test
// usually edits partTemplate, or lets effect code edit it through EffectCall, then creates a
// system and reads back its particles.
struct PartTest : ::testing::Test {
    void SetUp() override
    {
        partReset();
        // Restarts the random numbers, so the draws in one test do not depend on which tests ran
        // before it.
        rngStreamReset(0);
    }
    void TearDown() override
    {
        // Every system put in the list is released here, finished ones included, so a test must
        // not release one itself.
        for (PartSystem* system : systems) {
            memRelease(system);
        }
        partReset();
    }
    // The system is built from partTemplate as it stands at this call; template fields have to be
    // set first.
    PartSystem* create(uint32_t type, int32_t count)
    {
        systems.push_back(partCreate(type, count, PART_PLACE_RING));
        return systems.back();
    }
    std::vector<PartSystem*> systems;
};

// Nothing is changed in the template here, so these are the values other tests count on when they
// set only a few fields.
TEST_F(PartTest, TheDefaultParticle)
{
    PartSystem* system = create(PART_POINTS, 1);
    const Particle& p = partParticles(system)[0];
    EXPECT_FLOAT_EQ(p.scale, 5.0f);
    EXPECT_FLOAT_EQ(p.lifespan, 2.0f);
    for (float c : p.colour) {
        EXPECT_FLOAT_EQ(c, 1.0f);
    }
    EXPECT_FLOAT_EQ(p.position.x, 0.0f);
    EXPECT_FLOAT_EQ(p.position.y, 0.0f);
    EXPECT_FLOAT_EQ(p.position.z, 0.0f);
    EXPECT_EQ(p.texture, 0xFFFFFFFFu);
    EXPECT_EQ(p.flags, PART_P_ADDITIVE);
    EXPECT_EQ(system->active, 1);
    EXPECT_FLOAT_EQ(system->drag, 1.0f);
}

// The sign of the spread picks the range: 2 with spread -1 stays in [2, 3), on the upper side
// only, while 2 with spread 1 falls on both sides, between 1 and 3.
TEST_F(PartTest, RandomizeRangesBySpreadSign)
{
    for (int32_t i = 0; i < 2000; ++i) {
        const float above = partRandomize(2.0f, -1.0f);
        EXPECT_GE(above, 2.0f);
        EXPECT_LT(above, 3.0f);
        const float around = partRandomize(2.0f, 1.0f);
        EXPECT_GT(around, 1.0f);
        EXPECT_LT(around, 3.0f);
    }
}

// A spread of zero makes the count exact. -5 becomes 0 and still yields a system that can be read;
// 70000 stops at 65535, where a plain cut to sixteen bits would have wrapped to 4464.
TEST_F(PartTest, ACountOutsideSixteenBitsIsClamped)
{
    PartSystem* none = partCreateRandomCount(PART_POINTS, -5.0f, 0.0f);
    // Made without create(), so it has to be listed by hand to be released.
    systems.push_back(none);
    EXPECT_EQ(none->count, 0);
    PartSystem* many = partCreateRandomCount(PART_POINTS, 70000.0f, 0.0f);
    systems.push_back(many);
    EXPECT_EQ(many->count, 65535);
}

TEST_F(PartTest, AWaitingParticleNeitherMovesNorAges)
{
    partTemplate.wait = 0.3f;
    partTemplate.speedLOF = 10.0f;
    PartSystem* system = create(PART_POINTS, 1);
    Particle& p = partParticles(system)[0];
    EXPECT_FALSE(partUpdate(system, 0.25f));
    EXPECT_NEAR(p.wait, 0.05f, 1e-6f);
    EXPECT_FLOAT_EQ(p.position.z, 0.0f);
    // Only 0.05 of the wait is left, yet the other 0.2 of this step is not spent on moving or
    // ageing. Motion starts with the next full step: 10 * 0.25 = 2.5 along z.
    EXPECT_FALSE(partUpdate(system, 0.25f));
    EXPECT_FLOAT_EQ(p.wait, 0.0f);
    EXPECT_FLOAT_EQ(p.position.z, 0.0f);
    EXPECT_FLOAT_EQ(p.lifespan, 2.0f);
    EXPECT_FALSE(partUpdate(system, 0.25f));
    EXPECT_FLOAT_EQ(p.position.z, 2.5f);
}

TEST_F(PartTest, ASystemWhoseParticlesAllDiedReportsFinished)
{
    // Shorter than one step of 0.25, so all three particles die in the first update. The true
    // result only reports this; the system still exists until TearDown releases it.
    partTemplate.lifespan = 0.1f;
    PartSystem* system = create(PART_LINES, 3);
    EXPECT_TRUE(partUpdate(system, 0.25f));
}

TEST_F(PartTest, WorldSpaceParticlesStartFromTheEffectsFrame)
{
    const Matrix3 turned = {0, 1, 0, -1, 0, 0, 0, 0, 1}; // x -> y
    const Vector3 origin = {100, 0, 0};
    const Vector3 velocity = {0, 0, 3};
    // The offset (2, 0, 0) turns into (0, 2, 0) and is added to the origin, giving (100, 2, 0).
    // The outward speed of 4 turns the same way, to +y, and the effect's own velocity adds 3 along
    // z.
    partTemplateAim(&origin, &turned, &velocity);
    partTemplate.flags |= PART_WORLD_SPACE;
    partTemplate.offsetR = 2.0f;
    // With the change and its spread both zero, the result can be checked against exact numbers.
    partTemplate.deltaR[1] = 0.0f;
    partTemplate.deltaRSpread[1] = 0.0f;
    partTemplate.offsetTheta = 1.5707963f; // local (2, 0, 0)
    partTemplate.speedR = 4.0f;
    PartSystem* system = create(PART_POINTS, 1);
    const Particle& p = partParticles(system)[0];
    EXPECT_NEAR(p.position.x, 100.0f, 1e-4f);
    EXPECT_NEAR(p.position.y, 2.0f, 1e-4f);
    EXPECT_NEAR(p.worldVelocity.y, 4.0f, 1e-4f);
    EXPECT_NEAR(p.worldVelocity.z, 3.0f, 1e-4f);
}

// Runs one call of effect code for an effect holding the systems; the
// definitions (and the constants the template may point into) live as long
// as this record.
struct EffectCall {
    // The slots stand for the effect's handles, counted from 1: handle 1 is slots[0]. The pointers
    // are not owned; the fixture releases the systems.
    explicit EffectCall(std::vector<PartSystem*> systems = {}) : slots(std::move(systems)) {}
    void run(const char* function, std::initializer_list<EtgAsmArg> args, const std::vector<uint32_t>& data = {})
    {
        // A new assembler for each call leaves the earlier definitions intact, and holding it by
        // pointer keeps its address fixed when the vector grows.
        EtgAssembler& as = *assemblers.emplace_back(std::make_unique<EtgAssembler>());
        if (!data.empty()) {
            as.constant(data);
        }
        as.call(function, -1, args);
        const EtgEffectDef* definition = as.build();
        EtgTestEffect test(definition);
        // The effect is given the slots' own storage, not a copy, so the vector must stay
        // unchanged while the code runs.
        test.effect.partSystems = reinterpret_cast<void**>(slots.data());
        test.effect.partSystemCount = static_cast<int32_t>(slots.size());
        // The step has to be in place before the code runs.
        etgCodeStepSet(0.0f, 0.0625f);
        etgCodeRun(&test.effect, definition, ETG_SEGMENT_EACH_FRAME);
    }
    std::vector<PartSystem*> slots;
    std::vector<std::unique_ptr<EtgAssembler>> assemblers;
};

TEST_F(PartTest, SettersWithRulesOfTheirOwn)
{
    EffectCall call;
    // A distribution of zero sets the uniform flag and any spread clears it again, so both
    // directions are tried.
    call.run("setScaleDist", {etgAsmLiteralFloat(0.0f)});
    EXPECT_NE(partTemplate.flags & PART_UNIFORM_SCALE, 0u);
    call.run("setScaleDist", {etgAsmLiteralFloat(0.5f)});
    EXPECT_EQ(partTemplate.flags & PART_UNIFORM_SCALE, 0u);

    struct Slices {
        uint32_t given;
        uint16_t stored;
    };
    // The accepted range is 2 to 64. A value outside it is not moved to the nearest limit but
    // replaced by 8, so 65 gives 8 and not 64.
    for (const Slices s : {Slices{1, 8}, Slices{65, 8}, Slices{2, 2}, Slices{64, 64}}) {
        call.run("setCircleSlices", {etgAsmLiteral(s.given)});
        EXPECT_EQ(partTemplate.slices, s.stored) << s.given;
    }

    // Three components are given; the fourth stays at 1 and the system is not marked as using
    // alpha.
    call.run("setDeltaColor", {etgAsmLiteralFloat(0.1f), etgAsmLiteralFloat(0.0f), etgAsmLiteralFloat(0.0f)});
    EXPECT_FLOAT_EQ(partTemplate.colourChange[3], 1.0f);
    EXPECT_EQ(partTemplate.flags & PART_USES_ALPHA, 0u);
    // The top byte, 0x80, is the alpha and turns the flag on. The 0xFF in bits 16 to 23 lands in
    // colour[2], so the lowest byte belongs to colour[0].
    call.run("setColorA", {etgAsmLiteral(0x80FF0000u)});
    EXPECT_NE(partTemplate.flags & PART_USES_ALPHA, 0u);
    EXPECT_FLOAT_EQ(partTemplate.colour[2], 1.0f);
    // Drag is stored as one minus the argument: 1 - 0.25 = 0.75. The default of 1 therefore means
    // no drag.
    call.run("setDrag", {etgAsmLiteralFloat(0.25f)});
    EXPECT_FLOAT_EQ(partTemplate.drag, 0.75f);
    call.run("setAlphaMode", {etgAsmLiteral(2)});
    EXPECT_EQ(partTemplate.additive, 0);
    EXPECT_EQ(partTemplate.alphaMode2, 1);
    // Stored inverted: writing off means noDepthWrite on.
    call.run("setDepthWrite", {etgAsmLiteral(0)});
    EXPECT_EQ(partTemplate.noDepthWrite, 1);
    call.run("setXYZScale", {etgAsmLiteralFloat(1.0f), etgAsmLiteralFloat(2.0f), etgAsmLiteralFloat(3.0f)});
    EXPECT_NE(partTemplate.flags & PART_XYZ_SCALE, 0u);
    call.run("setDefaults", {});
    EXPECT_FLOAT_EQ(partTemplate.drag, 1.0f);
    EXPECT_EQ(partTemplate.flags, 0u);
}

TEST_F(PartTest, ModifiersChangeEverySystemParticle)
{
    PartSystem* system = create(PART_BILLBOARD, 3);
    EffectCall call({system});
    // 1 - 1.00005 is just below zero and is stored as exactly 0, not rejected.
    call.run("modifyDrag", {etgAsmLiteral(1), etgAsmLiteralFloat(1.00005f)});
    EXPECT_FLOAT_EQ(system->drag, 0.0f);
    // A middle value shows that the next call is ignored: 1 - (-0.5) = 1.5 is neither stored nor
    // clamped to 1.
    system->drag = 0.5f;
    call.run("modifyDrag", {etgAsmLiteral(1), etgAsmLiteralFloat(-0.5f)});
    EXPECT_FLOAT_EQ(system->drag, 0.5f) << "1.5 is out of range";

    struct Alpha {
        uint32_t byte;
        bool usesAlpha;
    };
    // Alpha 254 already counts as opaque. 253 comes first so that the next call has a set flag to
    // clear.
    for (const Alpha a : {Alpha{253, true}, Alpha{254, false}, Alpha{255, false}}) {
        call.run("modifyColorA", {etgAsmLiteral(1), etgAsmLiteral(a.byte << 24 | 0x0000FFu)});
        EXPECT_EQ((system->flags & PART_USES_ALPHA) != 0, a.usesAlpha) << a.byte;
    }
    EXPECT_FLOAT_EQ(partParticles(system)[2].colour[0], 1.0f);
    call.run("modifyScale", {etgAsmLiteral(1), etgAsmLiteralFloat(9.0f)});
    call.run("modifyAlphaMode", {etgAsmLiteral(1), etgAsmLiteral(2)});
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(partParticles(system)[i].scale, 9.0f);
        // Masking both bits shows that mode 2 replaces the additive bit that new particles start
        // with, instead of joining it.
        EXPECT_EQ(partParticles(system)[i].flags & (PART_P_ADDITIVE | PART_P_ALPHA_MODE_2), PART_P_ALPHA_MODE_2);
    }
    // A handle beyond the effect's systems changes nothing.
    call.run("modifyScale", {etgAsmLiteral(2), etgAsmLiteralFloat(1.0f)});
    EXPECT_FLOAT_EQ(partParticles(system)[0].scale, 9.0f);
}

TEST_F(PartTest, ModifiersOfTheWrongSystemTypeChangeNothing)
{
    // Points take neither a texture nor a frame rate, so both keep their defaults. A billboard
    // stores the texture in the system and in its particles alike.
    PartSystem* points = create(PART_POINTS, 1);
    partModifyTexture(points, 5, 0, 0, 1, 1);
    EXPECT_EQ(partParticles(points)[0].texture, 0xFFFFFFFFu);
    partModifyFramerate(points, 3.0f);
    EXPECT_FLOAT_EQ(partParticles(points)[0].textureFrameRate, 10.0f);
    PartSystem* bill = create(PART_BILLBOARD, 1);
    partModifyTexture(bill, 5, 1, 2, 3, 4);
    EXPECT_EQ(static_cast<PartBillboardSystem*>(bill)->texture, 5u);
    EXPECT_EQ(static_cast<PartBillboardSystem*>(bill)->rectangle[3], 4);
    EXPECT_EQ(partParticles(bill)[0].texture, 5u);
}

TEST_F(PartTest, AnOffsetArrayIsReadOnlyInsideTheConstants)
{
    const std::vector<uint32_t> offsets = {
        std::bit_cast<uint32_t>(1.0f), 0, 0, std::bit_cast<uint32_t>(2.0f), 0, 0,
    };
    EffectCall call;
    call.run("setOffsetArray", {etgAsmConstant(0)}, offsets);
    // Six words make two offsets of three floats. Particles 0 and 1 take them in order; particle 3
    // has none and stays at zero.
    EXPECT_EQ(partTemplate.offsetCount, 2);
    PartSystem* system = create(PART_POINTS, 4);
    EXPECT_FLOAT_EQ(partParticles(system)[0].position.x, 1.0f);
    EXPECT_FLOAT_EQ(partParticles(system)[1].position.x, 2.0f);
    EXPECT_FLOAT_EQ(partParticles(system)[3].position.x, 0.0f);
    // 400 lies past the end of these constants. The earlier array is dropped as well, leaving a
    // null pointer.
    call.run("setOffsetArray", {etgAsmConstant(400)}, offsets);
    EXPECT_EQ(partTemplate.offsetArray, nullptr);
}

TEST_F(PartTest, ATextureAnimationWithoutLoopStopsAtItsLastFrame)
{
    // Frames 10, 11 (loop end), 12, then the end.
    const std::vector<uint32_t> frames = {10, 0x01010000u, 0, 11, 0, PART_FRAME_LOOP_END, 12, 0, 0, 0xFFFFFFFFu, 0, 0};
    EffectCall call;
    call.run("setAnimation", {etgAsmConstant(0), etgAsmLiteralFloat(16.0f), etgAsmLiteral(0)}, frames);
    // Each frame is three words, and the closing 0xFFFFFFFF entry is counted too.
    EXPECT_EQ(partTemplate.textureFrames, 4);
    PartSystem* system = create(PART_BILLBOARD, 1);
    auto* bill = static_cast<PartBillboardSystem*>(system);
    std::vector<uint32_t> shown;
    for (int32_t step = 0; step < 5; ++step) {
        // At 16 frames a second a step of 0.0625 advances exactly one frame, so the first update
        // already leaves frame 10. With looping off the loop end on 11 is ignored, and 12 stays
        // once the end is reached.
        partUpdate(system, 0.0625f);
        shown.push_back(bill->texture);
    }
    EXPECT_EQ(shown, (std::vector<uint32_t>{11, 12, 12, 12, 12}));
}

TEST_F(PartTest, ALoopingAnimationReturnsToItsLoopStart)
{
    // The loop start sits on 11 and the loop end on 12, so 10 is left at the first update and
    // never comes back.
    const std::vector<uint32_t> frames = {10, 0, 0, 11, 0, PART_FRAME_LOOP_START, 12, 0, PART_FRAME_LOOP_END,
                                          0xFFFFFFFFu, 0, 0};
    EffectCall call;
    call.run("setAnimation", {etgAsmConstant(0), etgAsmLiteralFloat(16.0f), etgAsmLiteral(1)}, frames);
    PartSystem* system = create(PART_BILLBOARD, 1);
    std::vector<uint32_t> shown;
    for (int32_t step = 0; step < 5; ++step) {
        partUpdate(system, 0.0625f);
        shown.push_back(static_cast<PartBillboardSystem*>(system)->texture);
    }
    EXPECT_EQ(shown, (std::vector<uint32_t>{11, 12, 11, 12, 11}));
}

} // namespace
