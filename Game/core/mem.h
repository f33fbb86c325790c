// Memory manager: the game heap.
#pragma once
#include <cstddef>
#include <cstdint>

// Request flags of memAlloc, memAllocTry and memResize.
enum : uint32_t {
    MEM_POOLED = 0x04,    // serve from the first small-block pool that fits (main heap only)
    MEM_FROM_TOP = 0x08,  // long-lived block, placed by a downward scan from the top
    MEM_MARKED = 0x10,    // only recorded in the header
    MEM_SKIP_MAIN = 0x20, // growth heaps only
};

// Obtains memory for a growth heap (byte count -> block or null) and gives it back.
using MemGrowFn = void* (*)(size_t bytes);
using MemReleaseFn = void (*)(void* block);

// Takes the block [start, start + size) as the main heap and formats it; returns 0.
int memHeapInit(void* start, size_t size, MemGrowFn grow);
// Formats the main heap again, discarding every block in it.
void memHeapReset();
// Hands every growth heap to release, oldest first; the main block is the caller's.
void memHeapClose(MemReleaseFn release);

// Allocates size bytes; never returns null (exhaustion is fatal).
void* memAlloc(size_t size, uint32_t flags);
// As memAlloc, but returns null on failure without a message.
void* memAllocTry(size_t size, uint32_t flags);
// Frees a block of any heap or pool; null is ignored.
void memRelease(void* pointer);
// Reallocates to size bytes keeping the contents; null is a plain memAlloc.
void* memResize(void* pointer, size_t size, uint32_t flags);
// New block holding a copy of the NUL-terminated text.
char* memStrClone(const char* text);
// Copies at most n - 1 characters and always terminates; n must be at least 1.
char* memStrCopyBounded(char* destination, const char* source, size_t n);
