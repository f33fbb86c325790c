// Memory manager: the game heap.
//
// All game memory comes from one block handed over at start-up (the main
// heap) and from up to 16 growth heaps obtained through a callback when the
// main heap cannot serve a request.  The main heap starts with six pools of
// small fixed-size blocks; the rest of every heap is a region of 32-byte
// units, ordinary blocks placed first-fit from the bottom and long-lived
// blocks (MEM_FROM_TOP) from the top.  Main thread only; no locks.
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

// Tag word of every block header (ORed with the recorded flags and bit 0 while in use).
constexpr uint32_t MEM_COOKIE = 0xFA7BABC0;
// Bytes of a block header and the unit in which block sizes are counted.
constexpr size_t MEM_UNIT = 32;
// Most growth heaps, and the least size of one.
constexpr int MEM_GROWTH_HEAPS = 16;
constexpr size_t MEM_GROWTH_MIN = 4194240;
// Least size of the main heap.
constexpr size_t MEM_HEAP_MIN = 65536;

// Obtains memory for a growth heap (byte count -> block or null) and gives it
// back.  Growth blocks must be 32-byte aligned (page-aligned memory is): the
// 128 bytes a growth heap has beyond its request leave no room for alignment.
using MemGrowFn = void* (*)(size_t bytes);
using MemReleaseFn = void (*)(void* block);

// Takes the block [start, start + size) as the main heap and formats it; returns 0.
// A heap smaller than MEM_HEAP_MIN is a fatal error.
int memHeapInit(void* start, size_t size, MemGrowFn grow);
// Formats the main heap again, discarding every block in it.
void memHeapReset();
// Hands every growth heap to release, oldest first; the main block is the caller's.
void memHeapClose(MemReleaseFn release);

// Allocates size bytes; never returns null (exhaustion is fatal).
void* memAlloc(size_t size, uint32_t flags);
// As memAlloc, but returns null on failure without a message (a growth heap
// that cannot be made is still fatal).
void* memAllocTry(size_t size, uint32_t flags);
// Frees a block of any heap or pool; null is ignored.  A pointer that is not
// a block in use is a fatal error.
void memRelease(void* pointer);
// Reallocates to size bytes keeping the contents; null is a plain memAlloc.
void* memResize(void* pointer, size_t size, uint32_t flags);
// New block holding a copy of the NUL-terminated text (flag MEM_MARKED).
char* memStrClone(const char* text);
char* memStrCloneTwin(const char* text);
// Copies at most n - 1 characters and always terminates; n must be at least 1.
char* memStrCopyBounded(char* destination, const char* source, size_t n);
// Stores value into count consecutive 32-bit words.
void memFillDwords(void* destination, uint32_t value, size_t count);

// Asks the processor to bring the bytes of a record into its caches ahead of
// their use, one request per cache line, the line of the last byte included
// (a record that starts inside a line ends in one more line than its size
// fills); what the program computes does not change.  A walk over records scattered on the heap (ships, orders) names
// the next record while it works on this one.  Always inlined: the compiler
// counts a function that only prefetches as one without effects and drops
// its calls.
[[gnu::always_inline]] inline void memPrefetch(const void* block, size_t bytes)
{
    constexpr size_t line = 64;
    const char* first = static_cast<const char*>(block);
    // Unrolled: for a record of known size the requests stand in a row
    // without a loop's count and test.
#pragma GCC unroll 32
    for (size_t offset = 0; offset < bytes; offset += line) {
        __builtin_prefetch(first + offset);
    }
    if (bytes > 0) {
        __builtin_prefetch(first + bytes - 1);
    }
}

// What a consistency walk of one heap found.
struct MemHeapReport {
    int blocks;            // headers between the first block and the sentinel
    int usedBlocks;
    int freeBlocks;
    int64_t freeUnits;     // data units of all free blocks
    int64_t largestFree;   // data units of the largest free block
    int64_t areaUnits;     // data units of the area when it is one free block
};

// One small-block pool, table order.
struct MemPoolReport {
    int blockSize;         // bytes
    int blocks;            // blocks made so far, growth included
    int used;
    int free;
};

// Walks every heap and pool and checks the links, sizes, boundaries and hints.
// Returns null when all is consistent, otherwise a description of the first fault.
const char* memHeapCheck();
// Report of heap 0 (main) or 1.. (growth heaps, oldest first); false past the last.
bool memHeapReportGet(int heap, MemHeapReport* report);
// Report of pool i (0..5); false past the table.
bool memPoolReportGet(int pool, MemPoolReport* report);
// Number of growth heaps made so far.
int memGrowthHeapCount();
