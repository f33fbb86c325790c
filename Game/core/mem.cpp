// Memory manager.  Interim form over the C library's allocator, to be
// replaced by the game heap.
#include "core/mem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int memHeapInit(void*, size_t, MemGrowFn)
{
    return 0;
}

void memHeapReset()
{
}

void memHeapClose(MemReleaseFn)
{
}

void* memAllocTry(size_t size, uint32_t)
{
    return std::calloc(1, size ? size : 1);
}

void* memAlloc(size_t size, uint32_t flags)
{
    void* block = memAllocTry(size, flags);
    if (!block) {
        std::fprintf(stderr, "memAlloc: failed to allocate %d bytes.\n", int(size));
        std::abort();
    }
    return block;
}

void memRelease(void* pointer)
{
    std::free(pointer);
}

void* memResize(void* pointer, size_t size, uint32_t)
{
    void* block = std::realloc(pointer, size ? size : 1);
    if (!block) {
        std::abort();
    }
    return block;
}

char* memStrClone(const char* text)
{
    size_t length = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(memAlloc(length, MEM_MARKED));
    std::memcpy(copy, text, length);
    return copy;
}

char* memStrCopyBounded(char* destination, const char* source, size_t n)
{
    size_t i = 0;
    for (; i + 1 < n && source[i]; ++i) {
        destination[i] = source[i];
    }
    destination[i] = '\0';
    return destination;
}
