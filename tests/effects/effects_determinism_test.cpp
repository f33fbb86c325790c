// Effects are not simulation: a battle whose guns start muzzle flashes,
// bullet and hit effects (each drawing particles and the effects stream)
// gives the same per-tick digest with effects at full density, at the lower
// bound of the density, drawn every tick or never, with the software
// renderer's variants, and with no effects at all.  With death and damage
// effects too (wrecks stay until the death effect's time to remove them),
// the digests still agree across density, drawing and variants.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <vector>

#include "core/list.h"
#include "core/mainoptions.h"
#include "effects/etg.h"
#include "effects/etgcode.h"
#include "effects/etgrun.h"
#include "render/camera.h"
#include "render/glcap.h"
#include "tests/support/digest_scenarios.h"
#include "tests/support/etg_assembler.h"
#include "tests/support/fake_gl.h"
#include "tests/support/universe_digest.h"
#include "universe/univ.h"
#include "universe/univdraw.h"

namespace {

constexpr int32_t LOWER_DENSITY = 64;

// A short effect that makes particles, draws from the effects stream every
// step and ends itself after half a second.
struct Flash {
    Flash()
    {
        as.history(8);
        as.particleBlocks(2);
        as.flags(ETG_DEF_DELETES_ITSELF);
        const int32_t system = as.variable();
        const int32_t draw = as.variable();
        as.segment(ETG_SEGMENT_STARTUP);
        as.call("createPoints", system, {etgAsmLiteral(12), etgAsmLiteral(4)});
        as.call("createCircles", system, {etgAsmLiteral(3), etgAsmLiteral(0)});
        as.segment(ETG_SEGMENT_EACH_FRAME);
        as.call("frandom", draw, {etgAsmLiteralFloat(0.0f), etgAsmLiteralFloat(1.0f)});
        const int32_t end = as.after(0.5f);
        as.op(ETG_OP_DELETE);
        as.close(end);
        definition = as.build();
        definition->ownerRemovalTime = 0.5f;
        // The software renderer's variant: other particles, a longer life.
        variantAs.particleBlocks(1);
        const int32_t lines = variantAs.variable();
        variantAs.segment(ETG_SEGMENT_STARTUP);
        variantAs.call("createLines", lines, {etgAsmLiteral(6), etgAsmLiteral(2)});
        const int32_t later = variantAs.after(1.0f);
        variantAs.op(ETG_OP_DELETE);
        variantAs.close(later);
        definition->softwareVariant = variantAs.build();
        definition->softwareVariant->ownerRemovalTime = 2.0f;
        list = new (storage) EtgEventList;
        list->count = ETG_GUN_SLOTS;
        for (int32_t slot = 0; slot < ETG_GUN_SLOTS; ++slot) {
            list->effects[slot] = definition;
        }
    }
    EtgAssembler as;
    EtgAssembler variantAs;
    EtgEffectDef* definition;
    // A list of one entry per level of detail, all the flash.
    alignas(EtgEventList) unsigned char storage[sizeof(EtgEventList) + sizeof(EtgEffectDef*) * ETG_GUN_SLOTS];
    EtgEventList* list;
};

void gunEventsSet(EtgEventList* list)
{
    for (auto& race : etgGunEvents) {
        for (auto& sound : race) {
            for (EtgEventList*& slot : sound) {
                slot = list;
            }
        }
    }
}

void deathEventsSet(EtgEventList* list)
{
    for (auto& race : etgDeathEvents) {
        for (auto& shipClass : race) {
            for (EtgEventList*& slot : shipClass) {
                slot = list;
            }
        }
    }
    for (auto& derelict : etgDerelictDeathEvents) {
        for (EtgEventList*& slot : derelict) {
            slot = list;
        }
    }
    for (auto& shipClass : etgDamageEvents) {
        for (EtgEventList*& slot : shipClass) {
            slot = list;
        }
    }
}

struct BattleRun {
    std::vector<uint64_t> digests;
    int32_t effectsSeen = 0;
    int32_t drawsSeen = 0;
    int32_t wrecksSeen = 0;
    int32_t damageSeen = 0;
};

// The battle with every gun's effects the flash (a fresh one: its start
// history empty), or none.
BattleRun battle(bool effects, int32_t density, bool draw, bool software = false, bool deaths = false)
{
    Flash flash;
    const DigestScenario* scenario = digestScenarioFind("battle");
    EXPECT_NE(scenario, nullptr);
    BattleRun run;
    if (scenario == nullptr) {
        return run;
    }
    gunEventsSet(effects ? flash.list : nullptr);
    deathEventsSet(deaths ? flash.list : nullptr);
    etgFireEffectsEnabled = etgBulletEffectsEnabled = etgHitEffectsEnabled = 1;
    etgEffectDensity = density;
    const int32_t renderer = glCapRenderer.type;
    glCapRenderer.type = software ? GLCAP_RENDERER_SOFTWARE : GLCAP_RENDERER_OPENGL;
    Camera camera{};
    camSetup(&camera, 8000.0f);
    camera.lookatpoint = {0.0f, 1000.0f, 0.0f};
    camera.eyeposition = {0.0f, 1000.0f, 8000.0f};
    Camera* const before = camCurrent;
    camCurrent = &camera;
    FakeGL gl;
    digestScenarioRun(*scenario, {}, [&](int) {
        run.digests.push_back(universeDigestHash());
        // The same draw list in every run: the effects of guns start only
        // for ships in it.
        univDrawListRebuild();
        for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
            const auto* ship = static_cast<const Ship*>(node->object);
            run.wrecksSeen += ship->wreckTime > 0.0f ? 1 : 0;
            run.damageSeen += ship->damageEffects[0][0] != nullptr ? 1 : 0;
        }
        for (ListNode* node = universe.effects.head; node != nullptr; node = node->next) {
            ++run.effectsSeen;
            if (draw) {
                etgDrawEffect(static_cast<Effect*>(node->object));
                ++run.drawsSeen;
            }
        }
        gl.clear();
        return true;
    });
    camCurrent = before;
    glCapRenderer.type = renderer;
    gunEventsSet(nullptr);
    deathEventsSet(nullptr);
    etgEffectDensity = 256;
    return run;
}

TEST(EffectsDeterminism, TheDigestIgnoresEffectsTheirDensityAndTheirDrawing)
{
    const BattleRun none = battle(false, 256, true);
    ASSERT_FALSE(none.digests.empty());
    EXPECT_EQ(none.effectsSeen, 0);

    const struct {
        const char* name;
        int32_t density;
        bool draw;
        bool software;
    } cases[] = {{"full density, drawn", 256, true, false},
                 {"lower bound, drawn", LOWER_DENSITY, true, false},
                 {"full density, never drawn", 256, false, false},
                 {"the software renderer's variants", 256, true, true}};
    int32_t fullSeen = 0;
    for (const auto& c : cases) {
        const BattleRun run = battle(true, c.density, c.draw, c.software);
        EXPECT_GT(run.effectsSeen, 0) << c.name << ": effects ran";
        EXPECT_EQ(c.draw, run.drawsSeen > 0) << c.name;
        if (c.density == 256 && c.draw && !c.software) {
            fullSeen = run.effectsSeen;
        } else if (c.density == LOWER_DENSITY) {
            EXPECT_LT(run.effectsSeen, fullSeen) << "the lower density admits fewer starts";
        }
        ASSERT_EQ(run.digests.size(), none.digests.size()) << c.name;
        for (size_t tick = 0; tick < run.digests.size(); ++tick) {
            ASSERT_EQ(run.digests[tick], none.digests[tick]) << c.name << ": tick " << tick + 1;
        }
    }
}

TEST(EffectsDeterminism, WrecksAndDamageLeaveTheDigestAsItIsOnEveryMachine)
{
    const BattleRun full = battle(true, 256, true, false, true);
    ASSERT_FALSE(full.digests.empty());
    EXPECT_GT(full.wrecksSeen, 0) << "ships died and left wrecks";
    EXPECT_GT(full.damageSeen, 0) << "damaged ships showed it";
    const struct {
        const char* name;
        int32_t density;
        bool draw;
        bool software;
    } cases[] = {{"lower bound, drawn", LOWER_DENSITY, true, false},
                 {"full density, never drawn", 256, false, false},
                 {"the software renderer's variants", 256, true, true}};
    for (const auto& c : cases) {
        const BattleRun run = battle(true, c.density, c.draw, c.software, true);
        EXPECT_EQ(run.wrecksSeen, full.wrecksSeen) << c.name;
        ASSERT_EQ(run.digests.size(), full.digests.size()) << c.name;
        for (size_t tick = 0; tick < run.digests.size(); ++tick) {
            ASSERT_EQ(run.digests[tick], full.digests[tick]) << c.name << ": tick " << tick + 1;
        }
    }
}

} // namespace
