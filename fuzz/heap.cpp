// Every fuzz target, replay program and benchmark runs with a game heap, set
// up before main() starts.  Growth heaps come from the standard allocator.
#include <cstdlib>

#include "core/mem.h"

static void* fuzzHeapGrow(size_t bytes)
{
    return std::aligned_alloc(32, (bytes + 31) & ~size_t(31));
}

static int fuzzHeapSetUp()
{
    constexpr size_t size = 16u << 20;
    static void* block = std::malloc(size);
    return memHeapInit(block, size, fuzzHeapGrow);
}

[[maybe_unused]] static const int fuzzHeapReady = fuzzHeapSetUp();
