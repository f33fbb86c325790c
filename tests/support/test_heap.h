// The game heap that every test program sets up before its tests run.
#pragma once
#include <cstddef>

// Size of the shared test heap.
constexpr size_t TEST_HEAP_SIZE = 16u << 20;

// Growth-heap callbacks over the standard allocator.
void* testHeapGrow(size_t bytes);
void testHeapRelease(void* block);
// Formats the shared test heap again as the main heap (after a test ran its
// own), forgetting the fonts registered on it before.
void testHeapInstall();
