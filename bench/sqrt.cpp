// The table-driven square root against the hardware one, over squared lengths.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/vecmath.h"

// Times mathFastSqrt and std::sqrt over the same 4,096 inputs, so that their items per second
// compare directly. Each benchmark builds the list before its timed loop and adds up the roots on
// every pass.
static std::vector<double> benchSquares()
{
    std::vector<double> values;
    for (int i = 1; i <= 4096; ++i) {
        // Every value is above zero: 0.371 at i = 1, about 6.2 million at i = 4096.
        values.push_back(double(i) * double(i) * 0.37 + 0.001 * i);
    }
    return values;
}

static void BM_mathFastSqrt(benchmark::State& state)
{
    std::vector<double> values = benchSquares();
    for (auto _ : state) {
        double sum = 0;
        for (double v : values) {
            sum += mathFastSqrt(v);
        }
        // Without a use of the sum the compiler could drop the roots.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(values.size()));
}
BENCHMARK(BM_mathFastSqrt);

static void BM_stdSqrt(benchmark::State& state)
{
    std::vector<double> values = benchSquares();
    for (auto _ : state) {
        double sum = 0;
        for (double v : values) {
            sum += std::sqrt(v);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(values.size()));
}
BENCHMARK(BM_stdSqrt);
