// Effects on one core: 1,000 running effects stepped once each, every step
// running a 30-instruction each-frame segment (rates are effects per
// second; the target is at most 0.5 us per effect), and particle updates of
// one large system (rates are particles per second; the target is at most
// 30 ns per particle).
#include <benchmark/benchmark.h>

#include <vector>

#include "core/list.h"
#include "core/mem.h"
#include "effects/etgcode.h"
#include "effects/etgrun.h"
#include "effects/part.h"
#include "tests/support/etg_assembler.h"
#include "universe/univ.h"
#include "universe/univdraw.h"

namespace {

constexpr int32_t EFFECTS = 1000;
constexpr float STEP = 1.0f / 16.0f;

// Thirty instructions: counters, moves, loads, a key and a condition.
EtgEffectDef* busyDefinition(EtgAssembler& as)
{
    const int32_t count = as.variable(0);
    const int32_t copy = as.variable(0);
    const int32_t level = as.variableFloat(0.0f);
    const int32_t scratch = as.scratch(4);
    as.segment(ETG_SEGMENT_EACH_FRAME);
    for (int32_t i = 0; i < 8; ++i) {
        as.call("inc", count, {etgAsmVariable(ETG_ARG_INT, count)});
    }
    for (int32_t i = 0; i < 8; ++i) {
        as.move(count, copy);
    }
    for (int32_t i = 0; i < 8; ++i) {
        as.load(static_cast<uint32_t>(i), copy);
    }
    const int32_t block = as.between(0.0f, 100.0f);
    as.key(ETG_OP_KEY_FLOAT, 0x3F800000u, level, scratch, 0);
    as.close(block);
    const int32_t condition = as.condition(ETG_OP_IF_INT + ETG_CMP_GT, count, 1000000u);
    as.load(0, count);
    as.close(condition);
    as.call("frandom", level, {etgAsmLiteralFloat(0.0f), etgAsmLiteralFloat(1.0f)});
    return as.build();
}

void effectSteps(benchmark::State& state)
{
    EtgAssembler as;
    EtgEffectDef* definition = busyDefinition(as);
    const Vector3 origin = {0.0f, 0.0f, 0.0f};
    std::vector<Effect*> effects;
    for (int32_t i = 0; i < EFFECTS; ++i) {
        effects.push_back(etgStartEffect(definition, nullptr, &origin, &origin, nullptr, 1.0f, 0, 0, nullptr));
    }
    for (auto _ : state) {
        for (Effect* effect : effects) {
            benchmark::DoNotOptimize(etgStepEffect(effect, STEP));
        }
    }
    state.SetItemsProcessed(state.iterations() * EFFECTS);
    for (Effect* effect : effects) {
        etgEffectFreeParts(effect);
        univUnlinkEffectObject(effect);
    }
}
BENCHMARK(effectSteps);

void particleUpdates(benchmark::State& state)
{
    const auto count = static_cast<int32_t>(state.range(0));
    partReset();
    partTemplate.lifespan = 1e9f;
    partTemplate.speedLOF = 10.0f;
    partTemplate.speedR = 5.0f;
    partTemplate.colourChange[0] = 0.01f;
    partTemplate.scaleChange = 0.1f;
    PartSystem* system = partCreate(PART_BILLBOARD, count, PART_PLACE_RING);
    for (auto _ : state) {
        benchmark::DoNotOptimize(partUpdate(system, STEP));
    }
    state.SetItemsProcessed(state.iterations() * count);
    memRelease(system);
    partReset();
}
BENCHMARK(particleUpdates)->Arg(1000)->Arg(20000);

} // namespace
