#include "platform/vmem.h"

#include <sys/mman.h>
#include <unistd.h>

// Blocks from this size up are asked to be backed by large pages.
constexpr size_t PLAT_LARGE_PAGE = size_t(2) << 20;

void* platMemoryReserve(size_t bytes)
{
    if (bytes == 0) {
        return nullptr;
    }
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
        return nullptr;
    }
    // Every tick walks records spread over the whole heap; in large pages they
    // take far fewer address translations.  Only advice: a kernel without
    // large pages, or with none free, serves small ones.
    if (bytes >= PLAT_LARGE_PAGE) {
        madvise(block, bytes, MADV_HUGEPAGE);
    }
    return block;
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
