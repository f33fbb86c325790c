// Stackful coroutines ("fibers") on one thread, the mechanism under the
// cooperative task scheduler.
//
// A fiber runs a function on a stack of its own, obtained from the operating
// system with an inaccessible guard page below it, so that an overflow stops
// the program at once instead of overwriting other memory.  Control passes
// only by explicit switches; nothing runs in parallel.  Every thread has one
// fiber of its own that stands for its original stack (platFiberThread).
//
// In sanitizer builds each switch is announced to AddressSanitizer, which
// otherwise takes the jump to another stack for a stack overflow.
#pragma once
#include <cstddef>

struct PlatFiber;
using PlatFiberEntry = void (*)(void* argument);

// Creates a fiber that will run entry(argument) when first switched to; it
// is not entered here.  The entry function must never return: it ends by
// switching away for good (platFiberSwitchFinal).  Null when the stack cannot
// be had.
PlatFiber* platFiberCreate(PlatFiberEntry entry, void* argument, size_t stackBytes);
// Frees a fiber and its stack.  Never call it for the running fiber.
void platFiberDestroy(PlatFiber* fiber);
// Suspends the running fiber and resumes (or first enters) the given one;
// returns when some fiber switches back to the caller.
void platFiberSwitch(PlatFiber* to);
// As platFiberSwitch, for a fiber that will never be resumed again (it is
// about to be destroyed by the fiber it switches to).
[[noreturn]] void platFiberSwitchFinal(PlatFiber* to);
// The fiber that is running now (the thread's own fiber when none was entered).
PlatFiber* platFiberCurrent();
// The calling thread's own fiber: its original stack.
PlatFiber* platFiberThread();
