// Large blocks of memory straight from the operating system (the game heap's
// main block and its growth blocks).
#pragma once
#include <cstddef>
#include <cstdint>

// Reserves and commits a zero-filled, read-write block; null on failure.
void* platMemoryReserve(size_t bytes);
// Gives back a block of platMemoryReserve with the size it was reserved with.
void platMemoryRelease(void* block, size_t bytes);
// Physical memory of the machine in bytes (0 when it cannot be told).
uint64_t platPhysicalMemory();
