// Every fuzz target, replay program, benchmark and data tool starts as the
// program does, before main() runs: a game heap (its growth heaps from the
// standard allocator), then the program's first step (mainProgramStart).
#include <cstdlib>

#include "core/mainsystems.h"
#include "core/mem.h"

static void* harnessHeapGrow(size_t bytes)
{
    return std::aligned_alloc(32, (bytes + 31) & ~size_t(31));
}

static int harnessSetUp()
{
    constexpr size_t size = 16u << 20;
    static void* block = std::malloc(size);
    const int ready = memHeapInit(block, size, harnessHeapGrow);
    mainProgramStart();
    return ready;
}

[[maybe_unused]] static const int harnessReady = harnessSetUp();
