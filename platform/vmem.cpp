#include "platform/vmem.h"

#include <sys/mman.h>
#include <unistd.h>

void* platMemoryReserve(size_t bytes)
{
    if (bytes == 0) {
        return nullptr;
    }
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

void platMemoryRelease(void* block, size_t bytes)
{
    if (block) {
        munmap(block, bytes);
    }
}

uint64_t platPhysicalMemory()
{
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) {
        return 0;
    }
    return uint64_t(pages) * uint64_t(pageSize);
}
