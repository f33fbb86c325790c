// The vertex transformer on one core: batches of 4,096 vertices through the
// FPU routines (eye space, then the frustum projection) and through the
// combined SIMD routine, against a bare loop of the same arithmetic.  Rates
// are vertices per second.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "render/mesh.h"
#include "render/xform.h"

namespace {

constexpr int32_t BATCH = 4096;

struct Batch {
    std::vector<MeshVertex> vertices;
    std::vector<Vector4> eye, clip;
    float modelview[16] = {0.8f, 0.6f, 0, 0, -0.6f, 0.8f, 0, 0, 0, 0, 1, 0, 10, -20, -3000, 1};
    float projection[16] = {1.2f, 0, 0, 0, 0, 1.6f, 0, 0, 0.01f, -0.02f, -1.00006f, -1, 0, 0, -2.00006f, 0};
    Batch() : vertices(BATCH), eye(BATCH), clip(BATCH)
    {
        std::mt19937 random(1);
        std::uniform_real_distribution<float> spread(-500.0f, 500.0f);
        for (MeshVertex& v : vertices) {
            v = {spread(random), spread(random), spread(random), 0};
        }
    }
};

void transformFPU(benchmark::State& state)
{
    Batch b;
    for (auto _ : state) {
        xformModelviewFPU(BATCH, b.eye.data(), b.vertices.data(), b.modelview);
        xformProjectFrustumFPU(BATCH, b.clip.data(), b.eye.data(), b.projection);
        benchmark::DoNotOptimize(b.clip.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * BATCH);
}

void transformSIMD(benchmark::State& state)
{
    Batch b;
    for (auto _ : state) {
        xformVertexArraySIMD(BATCH, b.clip.data(), b.vertices.data(), b.modelview, b.projection);
        benchmark::DoNotOptimize(b.clip.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * BATCH);
}

// The same products in one loop, no routine boundaries: the ceiling.
void bareLoop(benchmark::State& state)
{
    Batch b;
    const float* m = b.modelview;
    const float* p = b.projection;
    for (auto _ : state) {
        for (int32_t i = 0; i < BATCH; ++i) {
            const MeshVertex& v = b.vertices[size_t(i)];
            const float ex = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
            const float ey = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
            const float ez = m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14];
            b.clip[size_t(i)] = {p[0] * ex + p[8] * ez, p[5] * ey + p[9] * ez, p[10] * ez + p[14], -ez};
        }
        benchmark::DoNotOptimize(b.clip.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * BATCH);
}

} // namespace

BENCHMARK(transformFPU);
BENCHMARK(transformSIMD);
BENCHMARK(bareLoop);
