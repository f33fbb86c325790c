// Every fuzz target, replay program, benchmark and data tool starts as the
// program does, before main() runs: a game heap (its main and growth blocks
// from the operating system, as the program takes them), then the program's
// first step (mainProgramStart).
#include "core/mainsystems.h"
#include "core/mem.h"
#include "platform/vmem.h"

static void* harnessHeapGrow(size_t bytes)
{
    return platMemoryReserve(bytes);
}

static int harnessSetUp()
{
    constexpr size_t size = 16u << 20;
    static void* block = platMemoryReserve(size);
    const int ready = memHeapInit(block, size, harnessHeapGrow);
    mainProgramStart();
    return ready;
}

[[maybe_unused]] static const int harnessReady = harnessSetUp();
