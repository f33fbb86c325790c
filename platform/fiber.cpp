// Fibers over ucontext, with guarded stacks from mmap.
#include "platform/fiber.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define OV_FIBER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OV_FIBER_ASAN 1
#endif
#endif

#ifdef OV_FIBER_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

struct PlatFiber {
    ucontext_t context;
    void* mapping = nullptr;   // whole mapping, guard page included; null for a thread's own fiber
    size_t mappingBytes = 0;
    const void* stackBottom = nullptr; // usable stack, as told to the sanitizer
    size_t stackBytes = 0;
    PlatFiberEntry entry = nullptr;
    void* argument = nullptr;
};

// Stands for the thread's original stack. Its context is filled by swapcontext at the first switch
// away, and its mapping stays null, which is how the code tells it from created fibers.
static thread_local PlatFiber threadFiber;
static thread_local PlatFiber* currentFiber = nullptr;
// The fiber that made the latest switch, read by the fiber it switched to.
static thread_local PlatFiber* switchedFrom = nullptr;

static void switchAnnounce([[maybe_unused]] void** fakeStack, [[maybe_unused]] const PlatFiber* to)
{
#ifdef OV_FIBER_ASAN
    __sanitizer_start_switch_fiber(fakeStack, to->stackBottom, to->stackBytes);
#endif
}

// Runs on the new stack right after a switch; fakeStack is what this fiber's own switchAnnounce
// saved, or null on first entry.
static void switchArrived([[maybe_unused]] void* fakeStack)
{
#ifdef OV_FIBER_ASAN
    const void* bottom = nullptr;
    size_t bytes = 0;
    __sanitizer_finish_switch_fiber(fakeStack, &bottom, &bytes);
    // A thread's own stack is learnt from the first switch away from it.
    if (switchedFrom && !switchedFrom->mapping) {
        switchedFrom->stackBottom = bottom;
        switchedFrom->stackBytes = bytes;
    }
#endif
}

static void fiberStart(unsigned high, unsigned low)
{
    // makecontext passes int arguments, so the pointer comes in two halves: 0x7F1234567890 arrives
    // as high 0x7F12 and low 0x34567890.
    auto* self = reinterpret_cast<PlatFiber*>((uintptr_t(high) << 32) | uintptr_t(low));
    switchArrived(nullptr);
    self->entry(self->argument);
    std::fputs("fiber: entry function returned\n", stderr);
    std::abort();
}

PlatFiber* platFiberCurrent()
{
    return currentFiber ? currentFiber : &threadFiber;
}

PlatFiber* platFiberThread()
{
    return &threadFiber;
}

PlatFiber* platFiberCreate(PlatFiberEntry entry, void* argument, size_t stackBytes)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages: with 4096-byte pages, 10000 becomes 12288, and the guard page
    // makes the mapping 16384.
    const size_t usable = (stackBytes + page - 1) / page * page;
    const size_t total = usable + page;
    void* mapping =
        mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK | MAP_NORESERVE, -1, 0);
    if (mapping == MAP_FAILED) {
        return nullptr;
    }
    // The stack grows down: the guard page is the lowest one.
    if (mprotect(mapping, page, PROT_NONE) != 0) {
        munmap(mapping, total);
        return nullptr;
    }
    auto* fiber = new (std::nothrow) PlatFiber;
    if (!fiber || getcontext(&fiber->context) != 0) {
        delete fiber;
        munmap(mapping, total);
        return nullptr;
    }
    fiber->mapping = mapping;
    fiber->mappingBytes = total;
    fiber->stackBottom = static_cast<char*>(mapping) + page;
    fiber->stackBytes = usable;
    fiber->entry = entry;
    fiber->argument = argument;
    fiber->context.uc_stack.ss_sp = static_cast<char*>(mapping) + page;
    fiber->context.uc_stack.ss_size = usable;
    // No successor context: a return from fiberStart would end the thread, so it aborts instead of
    // returning.
    fiber->context.uc_link = nullptr;
    const auto address = reinterpret_cast<uintptr_t>(fiber);
    makecontext(&fiber->context, reinterpret_cast<void (*)()>(fiberStart), 2, unsigned(address >> 32),
                unsigned(address & 0xFFFFFFFFu));
    return fiber;
}

void platFiberDestroy(PlatFiber* fiber)
{
    // The thread's own fiber is thread-local, not from new or mmap, so its null mapping keeps it
    // from being freed here.
    if (!fiber || fiber == platFiberCurrent() || !fiber->mapping) {
        return;
    }
    munmap(fiber->mapping, fiber->mappingBytes);
    delete fiber;
}

void platFiberSwitch(PlatFiber* to)
{
    PlatFiber* from = platFiberCurrent();
    if (to == from) {
        return;
    }
    void* fakeStack = nullptr;
    // Both variables must be set before the swap, since the code after swapcontext runs only once
    // something switches back to this fiber.
    switchedFrom = from;
    currentFiber = to;
    switchAnnounce(&fakeStack, to);
    swapcontext(&from->context, &to->context);
    // Reached on from's stack again, perhaps many switches later; the local fakeStack still holds
    // the value saved for this fiber.
    switchArrived(fakeStack);
}

void platFiberSwitchFinal(PlatFiber* to)
{
    PlatFiber* from = platFiberCurrent();
    switchedFrom = from;
    currentFiber = to;
    // A null save slot tells AddressSanitizer that this fiber is ending, so its fake stack can be
    // released.
    switchAnnounce(nullptr, to);
    setcontext(&to->context);
    // setcontext returns only on failure, and there is no saved state to carry on from.
    std::abort();
}
