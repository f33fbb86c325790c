// LZSS pack and unpack throughput (bytes per second of uncompressed data) on
// text-like data with a realistic share of repeats.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bitio/lzss.h"

// Strings together words drawn from a short list, with stray random bytes between them, and times
// compressing and expanding the result. Both benchmarks build their input before the timed loop
// and from the same seed, so at equal size they work on identical bytes.
static std::vector<uint8_t> benchInput(size_t size)
{
    static const char* words[] = {"ship ", "Mothership ", "resource ", "collector ", "1.25, ", "0.5, ",
                                  "\r\n", "frigate ", "[Section]\r\n", "; note\r\n", "TW_", "Speed "};
    std::mt19937 generator(7);
    std::vector<uint8_t> input;
    while (input.size() < size) {
        for (const char* c = words[generator() % 12]; *c; ++c) {
            input.push_back(uint8_t(*c));
        }
        // On average one word in four is followed by a random byte, which breaks up the runs of
        // repeated text.
        if (generator() % 4 == 0) {
            input.push_back(uint8_t(generator()));
        }
    }
    // The last word may overshoot; trimming keeps the byte count reported from range(0) exact.
    input.resize(size);
    return input;
}

static void LzssPack(benchmark::State& state)
{
    std::vector<uint8_t> input = benchInput(size_t(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(lzssCompressBytes(input.data(), input.size()).size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(LzssPack)->Arg(1 << 20);

static void LzssUnpack(benchmark::State& state)
{
    std::vector<uint8_t> input = benchInput(size_t(state.range(0)));
    std::vector<uint8_t> packed = lzssCompressBytes(input.data(), input.size());
    std::vector<uint8_t> output(input.size());
    // Below 1 means the data shrank: 0.25 is a quarter of the input.
    state.counters["ratio"] = double(packed.size()) / double(input.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(lzssExpandBytes(packed.data(), packed.size(), output.data(), int32_t(output.size())));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(LzssUnpack)->Arg(1 << 20);
