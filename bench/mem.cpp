// The game heap's allocate and release against the C library's malloc and
// free: small blocks from the pools and from the heap, and large blocks.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "core/mem.h"

// Allocates a batch of blocks, then releases them oldest first, so that the
// allocator sees many live blocks as the game does.
template <typename Alloc, typename Release>
static void benchBatch(benchmark::State& state, size_t size, Alloc alloc, Release release)
{
    std::vector<void*> blocks(256);
    for (auto _ : state) {
        for (void*& p : blocks) {
            p = alloc(size);
            benchmark::DoNotOptimize(p);
        }
        for (void* p : blocks) {
            release(p);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(blocks.size()));
}

static void BM_memAllocPooled(benchmark::State& state)
{
    benchBatch(state, size_t(state.range(0)), [](size_t n) { return memAlloc(n, MEM_POOLED); }, memRelease);
}
BENCHMARK(BM_memAllocPooled)->Arg(48)->Arg(1000);

static void BM_memAlloc(benchmark::State& state)
{
    benchBatch(state, size_t(state.range(0)), [](size_t n) { return memAlloc(n, 0); }, memRelease);
}
BENCHMARK(BM_memAlloc)->Arg(48)->Arg(1000)->Arg(64 << 10);

static void BM_memAllocFromTop(benchmark::State& state)
{
    benchBatch(state, size_t(state.range(0)), [](size_t n) { return memAlloc(n, MEM_FROM_TOP); }, memRelease);
}
BENCHMARK(BM_memAllocFromTop)->Arg(1000)->Arg(64 << 10);

static void BM_malloc(benchmark::State& state)
{
    benchBatch(state, size_t(state.range(0)), [](size_t n) { return std::malloc(n); }, std::free);
}
BENCHMARK(BM_malloc)->Arg(48)->Arg(1000)->Arg(64 << 10);
