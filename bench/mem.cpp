// The game heap's allocate and release against the C library's malloc and
// free: small blocks from the pools (among them the sizes of the records and
// lists the universe tick allocates: a blob's member list, a bullet, a blob),
// from the heap, and large blocks.
//
// glibc gives the top of its heap back to the system whenever more than its
// trim threshold lies free there, and raises its mmap threshold as large
// blocks come and go, so a batch of large blocks would cost malloc system
// calls in one run and not in the next.  Both thresholds are fixed before any
// benchmark runs, the way the game heap holds on to its memory, so that the
// two allocators compare on the same footing.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <vector>

#include "core/mem.h"
#include "universe/bob.h"
#include "universe/univ.h"

[[maybe_unused]] static const bool mallocThresholdsFixed =
    mallopt(M_TRIM_THRESHOLD, 256 << 20) == 1 && mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1;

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
// Sizes the tick allocates: a small list, a blob member list of 24, a bullet, a blob, a large list.
static void tickSizes(benchmark::internal::Benchmark* benchmark)
{
    for (int64_t size : {int64_t(48), int64_t(200), int64_t(sizeof(Bullet)), int64_t(sizeof(Blob)), int64_t(1000)}) {
        benchmark->Arg(size);
    }
}
BENCHMARK(BM_memAllocPooled)->Apply(tickSizes);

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
BENCHMARK(BM_malloc)->Apply(tickSizes)->Arg(64 << 10);
