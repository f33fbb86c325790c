// Memory manager.
//
// Every heap block is one 32-byte header unit followed by its data units; the
// caller gets the address right after the header.  Two header forms share the
// first word, so a block's form is read from its tag:
//
//   heap block (general form), 64-bit layout
//     0  u32 tag          MEM_COOKIE | recorded flags (request & 0x1C) | 1 while in use
//     4  s32 size         data units of the block
//     8  s32 lower        data units of the block directly below; -1 for the lowest
//    12  u8  hinted       1 once a hint named this header (it may have moved on since)
//    13  19 bytes         not used
//
//   small-block pool block (pool form), 64-bit layout
//     0  u32 tag          MEM_COOKIE | MEM_POOLED (0xFA7BABC4) | 1 while in use
//     4  s32 requested    bytes asked for when the block was handed out
//     8  ptr next         pool list links (the block's free or used list)
//    16  ptr prev
//    24  ptr pool         the owning pool; its in-use bit says which of the pool's
//                         two lists holds the block
//   The list node of a pool block names the header itself as its object, so the
//   object is implied by the node's address and not stored; the node's list is
//   the pool plus the in-use bit.  That keeps the form inside one unit with
//   8-byte pointers.
//
// A heap is laid out as [pool records and pool blocks (main heap only)]
// [block area ... sentinel header][32 untouched bytes].  Ordinary blocks are
// found by upward first-fit scans from lowestFree, long-lived ones by downward
// scans from below topBoundary; per-size-class hints spare the scans the
// in-use blocks seen last time.  Classes 0..64 are the exact unit counts up
// to 2048 bytes (class 0 being zero-byte requests); above that one class per
// power of two of units, so that large requests (the per-tick buffers of the
// universe's passes, say) start where the last one of their class was
// placed instead of walking every block from lowestFree.  A hinted scan that
// finds nothing is retried from lowestFree (topBoundary), as for small ones.
// Invariants: blocks below lowestFree and from topBoundary to the sentinel are
// in use; no two neighbouring blocks are free; every hint and boundary names a
// block header, the sentinel, or (upward hints) nothing; every header a hint
// names is marked hinted, so that a merge walks the hints only when the
// vanishing header may be one of them; no free block holds failedUnits or
// more data units.  A search that walked the whole free range and failed
// lowers failedUnits to its request, a release raises it above the block it
// freed, so that a full heap (the main heap of a big game, once growth heaps
// take the rest) answers the requests it cannot hold without walking every
// block again; such an answer leaves the hint where the failed walk would.
// When the block at lowestFree is taken whole, lowestFree walks up to the next
// free block; the run of blocks in use that the walk crossed is kept (runFrom,
// runTo: every block between the two is in use) until a block inside it is
// released, runFrom is cut or either header vanishes, so that the same hole
// taken again, released again, does not walk the same run each time.
//
// In the sanitizer build every header unit stays addressable while the data
// of free blocks and free pool blocks is poisoned; a block handed out has
// exactly its requested bytes addressable, so a read after memRelease or past
// the request is reported.  Placement is the same in every build.
#include "core/mem.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#if OV_SANITIZE
#include <sanitizer/asan_interface.h>
#endif

#include "core/debug.h"

namespace {

struct MemBlock {
    uint32_t tag;
    int32_t size;
    int32_t lower;
    uint8_t hinted;
    uint8_t unused[19];
};
static_assert(sizeof(MemBlock) == MEM_UNIT, "heap block header is one unit");

struct MemPool;

struct MemPoolBlock {
    uint32_t tag;
    int32_t requested;
    MemPoolBlock* next;
    MemPoolBlock* prev;
    MemPool* pool;
};
static_assert(sizeof(MemPoolBlock) == MEM_UNIT, "pool block header is one unit");

struct MemPoolList {
    MemPoolBlock* head;
    MemPoolBlock* tail;
    int32_t count;
};

struct MemPool {
    MemPoolList used;
    MemPoolList free;
    int32_t blockSize;
    int32_t blockCount;
    char* firstBlock;
    char* initialEnd;
};

struct MemPoolSpec {
    int32_t blockSize;
    int32_t share;
};

constexpr int EXACT_HINTS = 65;         // size classes 0..64: 0 to 2048 bytes, one per unit count
constexpr int HINTS = EXACT_HINTS + 25; // then one per power of two of units: 65..127, 128..255, ...
constexpr uint32_t IN_USE = 0x01;
constexpr uint32_t RECORDED = 0x1C;
constexpr uint32_t POOL_TAG = MEM_COOKIE | MEM_POOLED;
constexpr double POOL_SHARE_HEAP = 18874368.0;
// Requests above this many bytes cannot be expressed in 32-bit unit counts.
constexpr size_t ALLOC_MAX = size_t(0x7FFFFFF0) * MEM_UNIT;

constexpr MemPoolSpec POOL_TABLE[] = {
    {64, 3072}, {256, 768}, {384, 512}, {512, 128}, {1024, 32}, {2048, 16}, {0, 0},
};
constexpr int POOLS = 6;

struct MemHeap {
    size_t givenSize;
    char* start;
    char* aligned;
    MemBlock* first;
    MemBlock* lowestFree;
    MemBlock* topBoundary;
    MemBlock* sentinel;
    int32_t failedUnits;
    MemBlock* runFrom;
    MemBlock* runTo;
    MemBlock* upHints[HINTS];
    MemBlock* downHints[HINTS];
};

} // namespace

// Memory manager state, per program: set by memHeapInit, cleared by memHeapClose.
static struct {
    MemHeap main;
    MemHeap growth[MEM_GROWTH_HEAPS];
    int growthCount;
    // The growth heaps by address, lowest first: a release finds the owner
    // of a block by a binary search instead of a walk over every heap.
    MemHeap* growthByAddress[MEM_GROWTH_HEAPS];
    int poolMax;
    MemPool* pools;
    bool started;
    MemGrowFn grow;
} mem;

static void memPoison(void* p, size_t n)
{
#if OV_SANITIZE
    ASAN_POISON_MEMORY_REGION(p, n);
#else
    (void)p;
    (void)n;
#endif
}

static void memUnpoison(void* p, size_t n)
{
#if OV_SANITIZE
    ASAN_UNPOISON_MEMORY_REGION(p, n);
#else
    (void)p;
    (void)n;
#endif
}

// Whether the unit at p may be read as a header: in the sanitizer build a
// header merged into a free block is poisoned and so is no header any more.
static bool memHeaderReadable(const char* p)
{
#if OV_SANITIZE
    return __asan_region_is_poisoned(const_cast<char*>(p), MEM_UNIT) == nullptr;
#else
    (void)p;
    return true;
#endif
}

// The hint class of a block of k data units.
static int memHintClass(int32_t k)
{
    return k < EXACT_HINTS ? k : EXACT_HINTS - 7 + int(std::bit_width(uint32_t(k)));
}
static_assert(EXACT_HINTS - 7 + 32 <= HINTS, "every unit count has a class");

static char* memAlignUp(char* p)
{
    return reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(p) + MEM_UNIT - 1) & ~uintptr_t(MEM_UNIT - 1));
}

static MemBlock* memAbove(MemBlock* b)
{
    return reinterpret_cast<MemBlock*>(reinterpret_cast<char*>(b) + MEM_UNIT + size_t(b->size) * MEM_UNIT);
}

static MemBlock* memBelow(MemBlock* b)
{
    return reinterpret_cast<MemBlock*>(reinterpret_cast<char*>(b) - MEM_UNIT - size_t(b->lower) * MEM_UNIT);
}

static bool memInUse(const MemBlock* b)
{
    return (b->tag & IN_USE) != 0;
}

// A header about to be named by a hint: marked, and returned for the hint.
static MemBlock* memHinted(MemBlock* b)
{
    b->hinted = 1;
    return b;
}

static void memPoolListAppend(MemPoolList* list, MemPoolBlock* b)
{
    b->next = nullptr;
    b->prev = list->tail;
    if (list->tail) {
        list->tail->next = b;
    } else {
        list->head = b;
    }
    list->tail = b;
    list->count++;
}

static void memPoolListUnlink(MemPoolList* list, MemPoolBlock* b)
{
    if (b->prev) {
        b->prev->next = b->next;
    } else {
        list->head = b->next;
    }
    if (b->next) {
        b->next->prev = b->prev;
    } else {
        list->tail = b->prev;
    }
    list->count--;
}

// Lays out count pool blocks at p and appends them to the pool's free list.
static char* memPoolBlocksMake(MemPool* pool, char* p, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        auto* b = reinterpret_cast<MemPoolBlock*>(p);
        b->tag = POOL_TAG;
        b->requested = 0;
        b->pool = pool;
        memPoolListAppend(&pool->free, b);
        memPoison(p + MEM_UNIT, size_t(pool->blockSize));
        p += MEM_UNIT + size_t(pool->blockSize);
    }
    return p;
}

static void memHeapFormat(MemHeap* h, char* start, size_t size, bool withPools)
{
    std::memset(h, 0, sizeof *h);
    memUnpoison(start, size);
    h->givenSize = size;
    h->start = start;
    h->aligned = memAlignUp(start);
    char* area = h->aligned;
    if (withPools) {
        mem.pools = reinterpret_cast<MemPool*>(h->aligned);
        char* p = memAlignUp(h->aligned + POOLS * sizeof(MemPool));
        float sizeF = float(size);
        for (int i = 0; POOL_TABLE[i].blockSize != 0; ++i) {
            MemPool* pool = &mem.pools[i];
            std::memset(pool, 0, sizeof *pool);
            pool->blockSize = POOL_TABLE[i].blockSize;
            pool->blockCount = int32_t(double(sizeF) * POOL_TABLE[i].share / POOL_SHARE_HEAP);
            mem.poolMax = std::max(mem.poolMax, pool->blockSize);
        }
        for (int i = 0; i < POOLS; ++i) {
            MemPool* pool = &mem.pools[i];
            pool->firstBlock = p;
            p = memPoolBlocksMake(pool, p, pool->blockCount);
            pool->initialEnd = p;
        }
        area = memAlignUp(p);
    }
    size_t usable = (size_t(h->aligned + size - area)) & ~(MEM_UNIT - 1);
    h->first = reinterpret_cast<MemBlock*>(area);
    h->sentinel = reinterpret_cast<MemBlock*>(area + usable - 2 * MEM_UNIT);
    int32_t units = int32_t((reinterpret_cast<char*>(h->sentinel) - area) / MEM_UNIT - 1);
    *h->first = MemBlock{MEM_COOKIE, units, -1, {}};
    *h->sentinel = MemBlock{MEM_COOKIE, 0, units, {}};
    memPoison(area + MEM_UNIT, size_t(units) * MEM_UNIT);
    h->lowestFree = h->first;
    h->topBoundary = h->sentinel;
    h->failedUnits = INT32_MAX;
    h->runFrom = nullptr;
    h->runTo = nullptr;
    for (int k = 0; k < HINTS; ++k) {
        h->upHints[k] = nullptr;
        h->downHints[k] = memHinted(h->sentinel);
    }
}

// A block disappeared into a merge: hints and boundaries that named it move.
static void memBlockVanish(MemHeap* h, MemBlock* gone, MemBlock* upTo, MemBlock* downTo)
{
    if (gone->hinted) {
        for (int k = 0; k < HINTS; ++k) {
            if (h->upHints[k] == gone) {
                h->upHints[k] = memHinted(upTo);
            }
            if (h->downHints[k] == gone) {
                h->downHints[k] = memHinted(downTo);
            }
        }
    }
    if (h->lowestFree == gone) {
        h->lowestFree = upTo;
    }
    if (h->topBoundary == gone) {
        h->topBoundary = downTo;
    }
    if (h->runFrom == gone || h->runTo == gone) {
        h->runFrom = nullptr;
        h->runTo = nullptr;
    }
}

static void* memUpwardTake(MemHeap* h, MemBlock* b, int32_t k, uint32_t flags)
{
    int32_t s = b->size;
    if (s > k) {
        auto* rest = reinterpret_cast<MemBlock*>(reinterpret_cast<char*>(b) + MEM_UNIT + size_t(k) * MEM_UNIT);
        memUnpoison(rest, MEM_UNIT);
        *rest = MemBlock{MEM_COOKIE, s - k - 1, k, {}};
        memAbove(rest)->lower = s - k - 1;
        b->size = k;
        if (b == h->runFrom) {
            h->runFrom = nullptr;
            h->runTo = nullptr;
        }
    }
    b->tag = MEM_COOKIE | (flags & RECORDED) | IN_USE;
    h->upHints[memHintClass(k)] = memHinted(b);
    if (b == h->lowestFree) {
        MemBlock* cur = b;
        if (b == h->runFrom && h->runTo < h->topBoundary) {
            cur = h->runTo;
        }
        while (memInUse(cur) && memAbove(cur) < h->topBoundary) {
            cur = memAbove(cur);
        }
        h->lowestFree = cur;
        if (cur != b) {
            h->runFrom = b;
            h->runTo = cur;
        }
    }
    return reinterpret_cast<char*>(b) + MEM_UNIT;
}

static void* memUpwardAlloc(MemHeap* h, int32_t k, uint32_t flags)
{
    const int c = memHintClass(k);
    if (k >= h->failedUnits) {
        h->upHints[c] = memHinted(h->lowestFree);
        return nullptr;
    }
    for (;;) {
        MemBlock* b = h->lowestFree;
        if (h->upHints[c] && h->upHints[c] > b) {
            b = h->upHints[c];
        }
        for (; b < h->topBoundary; b = memAbove(b)) {
            if (!memInUse(b) && b->size >= k) {
                return memUpwardTake(h, b, k, flags);
            }
        }
        if (h->upHints[c] != h->lowestFree) {
            h->upHints[c] = memHinted(h->lowestFree);
            continue;
        }
        h->failedUnits = k;
        return nullptr;
    }
}

static void* memDownwardTake(MemHeap* h, MemBlock* b, int32_t k, uint32_t flags)
{
    int32_t s = b->size;
    MemBlock* n = b;
    if (s > k) {
        n = reinterpret_cast<MemBlock*>(reinterpret_cast<char*>(memAbove(b)) - MEM_UNIT - size_t(k) * MEM_UNIT);
        memUnpoison(n, MEM_UNIT);
        *n = MemBlock{MEM_COOKIE, k, s - k - 1, {}};
        memAbove(n)->lower = k;
        b->size = s - k - 1;
    }
    n->tag = MEM_COOKIE | (flags & RECORDED) | IN_USE;
    h->downHints[memHintClass(k)] = memHinted(memAbove(b));
    if (memAbove(n) == h->topBoundary) {
        h->topBoundary = n;
        while (h->topBoundary->lower != -1) {
            MemBlock* below = memBelow(h->topBoundary);
            if (!memInUse(below) || below <= h->lowestFree) {
                break;
            }
            h->topBoundary = below;
        }
    }
    return reinterpret_cast<char*>(n) + MEM_UNIT;
}

static void* memDownwardAlloc(MemHeap* h, int32_t k, uint32_t flags)
{
    const int c = memHintClass(k);
    if (k >= h->failedUnits) {
        h->downHints[c] = memHinted(h->topBoundary);
        return nullptr;
    }
    for (;;) {
        MemBlock* from = h->topBoundary;
        if (h->downHints[c] < h->topBoundary) {
            from = h->downHints[c];
        }
        if (from->lower != -1) {
            for (MemBlock* b = memBelow(from); b >= h->lowestFree; b = memBelow(b)) {
                if (!memInUse(b) && b->size >= k) {
                    return memDownwardTake(h, b, k, flags);
                }
                if (b->lower == -1) {
                    break;
                }
            }
        }
        if (h->downHints[c] != h->topBoundary) {
            h->downHints[c] = memHinted(h->topBoundary);
            continue;
        }
        h->failedUnits = k;
        return nullptr;
    }
}

static void memPoolGrow(MemPool* pool)
{
    int32_t add = int32_t(int64_t(pool->blockCount) * 96 / 256);
    if (add < 1) {
        add = 1;
    }
    char* chunk = static_cast<char*>(memAlloc(size_t(add) * (size_t(pool->blockSize) + MEM_UNIT), MEM_FROM_TOP));
    memPoolBlocksMake(pool, chunk, add);
    pool->blockCount += add;
}

static void* memPoolAlloc(size_t n)
{
    MemPool* pool = mem.pools;
    while (size_t(pool->blockSize) < n) {
        ++pool;
    }
    if (pool->free.count == 0) {
        memPoolGrow(pool);
    }
    MemPoolBlock* b = pool->free.tail;
    memPoolListUnlink(&pool->free, b);
    memPoolListAppend(&pool->used, b);
    b->tag |= IN_USE;
    b->requested = int32_t(n);
    memUnpoison(reinterpret_cast<char*>(b) + MEM_UNIT, n);
    return reinterpret_cast<char*>(b) + MEM_UNIT;
}

static void* memHeapAlloc(MemHeap* h, size_t n, uint32_t flags)
{
    if (flags & MEM_POOLED) {
        if (h == &mem.main && n <= size_t(mem.poolMax)) {
            return memPoolAlloc(n);
        }
        flags &= ~uint32_t(MEM_POOLED);
    }
    if (n > ALLOC_MAX) {
        return nullptr;
    }
    auto k = int32_t((n + MEM_UNIT - 1) / MEM_UNIT);
    void* p = (flags & MEM_FROM_TOP) ? memDownwardAlloc(h, k, flags) : memUpwardAlloc(h, k, flags);
    if (p) {
        memUnpoison(p, n);
    }
    return p;
}

static MemHeap* memGrowthHeapAdd(size_t n)
{
    if (mem.growthCount >= MEM_GROWTH_HEAPS) {
        debugFatalExitf(nullptr, 0, "Exceeded %d growth heaps, each of length at least %d.", MEM_GROWTH_HEAPS,
                        int(MEM_GROWTH_MIN));
    }
    size_t size = std::max(n, MEM_GROWTH_MIN) + 128;
    void* block = mem.grow ? mem.grow(size) : nullptr;
    if (!block) {
        debugFatalExitf(nullptr, 0, "Could not allocate growth heap %d with a size of %zu", mem.growthCount, size);
    }
    MemHeap* h = &mem.growth[mem.growthCount];
    memHeapFormat(h, static_cast<char*>(block), size, false);
    MemHeap** end = mem.growthByAddress + mem.growthCount;
    MemHeap** at = std::upper_bound(mem.growthByAddress, end, h,
                                    [](const MemHeap* a, const MemHeap* b) { return a->aligned < b->aligned; });
    std::copy_backward(at, end, end + 1);
    *at = h;
    mem.growthCount++;
    return h;
}

static void* memSearch(size_t size, uint32_t flags, bool newestFirst)
{
    if (!mem.started) {
        debugFatalExitf(nullptr, 0, "memAlloc: no heap to allocate %zu bytes from.", size);
    }
    if (!(flags & MEM_SKIP_MAIN)) {
        if (void* p = memHeapAlloc(&mem.main, size, flags)) {
            return p;
        }
    }
    flags &= ~uint32_t(MEM_POOLED);
    for (int i = 0; i < mem.growthCount; ++i) {
        MemHeap* h = &mem.growth[newestFirst ? mem.growthCount - 1 - i : i];
        if (void* p = memHeapAlloc(h, size, flags)) {
            return p;
        }
    }
    if (size > ALLOC_MAX) {
        return nullptr;
    }
    return memHeapAlloc(memGrowthHeapAdd(size), size, flags);
}

int memHeapInit(void* start, size_t size, MemGrowFn grow)
{
    if (size < MEM_HEAP_MIN) {
        debugFatalExitf(nullptr, 0, "memHeapInit: a heap of %zu bytes is smaller than the least of %zu bytes.", size,
                        MEM_HEAP_MIN);
    }
    mem.main.start = static_cast<char*>(start);
    mem.main.givenSize = size;
    mem.grow = grow;
    mem.started = true;
    memHeapReset();
    return 0;
}

void memHeapReset()
{
    mem.poolMax = 0;
    memHeapFormat(&mem.main, mem.main.start, mem.main.givenSize, true);
}

void memHeapClose(MemReleaseFn release)
{
    if (!mem.started) {
        return;
    }
    // Every block goes back as addressable as it came.
    memUnpoison(mem.main.start, mem.main.givenSize);
    for (int i = 0; i < mem.growthCount; ++i) {
        memUnpoison(mem.growth[i].start, mem.growth[i].givenSize);
        release(mem.growth[i].start);
    }
    mem.growthCount = 0;
    mem.started = false;
}

void* memAlloc(size_t size, uint32_t flags)
{
    // The pools first, as the search would take them, without its walk.
    if ((flags & (MEM_POOLED | MEM_SKIP_MAIN)) == MEM_POOLED && mem.started && size <= size_t(mem.poolMax)) {
        return memPoolAlloc(size);
    }
    void* p = memSearch(size, flags, true);
    if (!p) {
        debugFatalExitf(nullptr, 0, "memAlloc: failed to allocate %zu bytes.", size);
    }
    return p;
}

void* memAllocTry(size_t size, uint32_t flags)
{
    return memSearch(size, flags, false);
}

// The heap whose area holds p: the main heap from its aligned start, a growth
// heap above its aligned start, up to the sentinel.  Heaps never overlap, so
// only the growth heap with the highest start below p can hold it.
static MemHeap* memOwner(const char* p)
{
    if (mem.main.aligned <= p && p <= reinterpret_cast<char*>(mem.main.sentinel)) {
        return &mem.main;
    }
    MemHeap* const* first = mem.growthByAddress;
    MemHeap* const* above = std::upper_bound(first, first + mem.growthCount, p,
                                             [](const char* q, const MemHeap* h) { return q <= h->aligned; });
    if (above == first) {
        return nullptr;
    }
    MemHeap* h = above[-1];
    return p <= reinterpret_cast<char*>(h->sentinel) ? h : nullptr;
}

// The heap of a block handed out and not yet released; anything else is fatal.
static MemHeap* memBlockCheck(void* pointer)
{
    auto* p = static_cast<char*>(pointer);
    MemHeap* h = mem.started ? memOwner(p) : nullptr;
    if (!h || (reinterpret_cast<uintptr_t>(p) & (MEM_UNIT - 1)) != 0) {
        debugFatalExitf(nullptr, 0, "memRelease: %p is not a block of the game heap.", pointer);
    }
    uint32_t tag = memHeaderReadable(p - MEM_UNIT) ? reinterpret_cast<MemBlock*>(p - MEM_UNIT)->tag : 0;
    if ((tag & ~(RECORDED | IN_USE)) != MEM_COOKIE || !(tag & IN_USE)) {
        debugFatalExitf(nullptr, 0, "memRelease: %p is not a block in use (tag 0x%08X).", pointer, tag);
    }
    return h;
}

static void memPoolRelease(MemPoolBlock* b)
{
    MemPool* pool = b->pool;
    memPoolListUnlink(&pool->used, b);
    memPoolListAppend(&pool->free, b);
    b->tag &= ~IN_USE;
    memPoison(reinterpret_cast<char*>(b) + MEM_UNIT, size_t(pool->blockSize));
}

void memRelease(void* pointer)
{
    if (!pointer) {
        return;
    }
    MemHeap* h = memBlockCheck(pointer);
    auto* b = reinterpret_cast<MemBlock*>(static_cast<char*>(pointer) - MEM_UNIT);
    if (b->tag & MEM_POOLED) {
        memPoolRelease(reinterpret_cast<MemPoolBlock*>(b));
        return;
    }
    b->tag &= ~IN_USE;
    memPoison(pointer, size_t(b->size) * MEM_UNIT);
    if (h->runFrom < b && b < h->runTo) {
        h->runFrom = nullptr;
        h->runTo = nullptr;
    }
    bool longLived = (b->tag & MEM_FROM_TOP) != 0;
    MemBlock* u = memAbove(b);
    if (u < h->sentinel && !memInUse(u)) {
        b->size += u->size + 1;
        memAbove(b)->lower = b->size;
        memBlockVanish(h, u, b, memAbove(b));
        memPoison(u, MEM_UNIT);
    }
    if (b->lower != -1) {
        MemBlock* l = memBelow(b);
        if (memInUse(l)) {
            const int c = memHintClass(b->size);
            if (!longLived && h->upHints[c] && h->upHints[c] > b) {
                h->upHints[c] = memHinted(b);
            }
            if (longLived && memAbove(b) > h->downHints[c]) {
                h->downHints[c] = memHinted(memAbove(b));
            }
        } else {
            l->size += b->size + 1;
            memAbove(l)->lower = l->size;
            memBlockVanish(h, b, l, memAbove(l));
            memPoison(b, MEM_UNIT);
            b = l;
        }
    }
    // Both boundaries follow a released block of either kind, so that a free
    // block never hides below lowestFree or above topBoundary.
    if (b < h->lowestFree) {
        h->lowestFree = b;
    }
    if (h->topBoundary <= b) {
        h->topBoundary = memAbove(b);
    }
    if (b->size >= h->failedUnits) {
        h->failedUnits = b->size + 1;
    }
}

void* memResize(void* pointer, size_t size, uint32_t flags)
{
    if (!pointer) {
        return memAlloc(size, flags);
    }
    memBlockCheck(pointer);
    auto* b = reinterpret_cast<MemBlock*>(static_cast<char*>(pointer) - MEM_UNIT);
    size_t usable = (b->tag & MEM_POOLED) ? size_t(reinterpret_cast<MemPoolBlock*>(b)->requested)
                                          : size_t(b->size) * MEM_UNIT;
    void* fresh = memAlloc(size, flags);
    // The copy may take the unused tail of the old block's last unit.
    memUnpoison(pointer, usable);
    std::memcpy(fresh, pointer, std::min(size, usable));
    memRelease(pointer);
    return fresh;
}

char* memStrClone(const char* text)
{
    size_t length = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(memAlloc(length, MEM_MARKED));
    std::memcpy(copy, text, length);
    return copy;
}

char* memStrCloneTwin(const char* text)
{
    return memStrClone(text);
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

void memFillDwords(void* destination, uint32_t value, size_t count)
{
    auto* p = static_cast<char*>(destination);
    for (size_t i = 0; i < count; ++i) {
        std::memcpy(p + 4 * i, &value, 4);
    }
}

// ---- consistency checks ----------------------------------------------------

static char memCheckText[256];

static const char* memFault(const char* what, int heap, const void* where)
{
    std::snprintf(memCheckText, sizeof memCheckText, "heap %d: %s at %p", heap, what, where);
    return memCheckText;
}

static MemHeap* memHeapByIndex(int heap)
{
    if (!mem.started || heap < 0 || heap > mem.growthCount) {
        return nullptr;
    }
    return heap == 0 ? &mem.main : &mem.growth[heap - 1];
}

// Whether p names a header met by the upward walk; marks are sorted pointers.
static bool memMarkFound(MemBlock* const* marks, int count, const MemBlock* p)
{
    return std::binary_search(marks, marks + count, p);
}

static const char* memHeapWalk(int index, MemHeapReport* report)
{
    MemHeap* h = memHeapByIndex(index);
    *report = MemHeapReport{};
    report->areaUnits = (reinterpret_cast<char*>(h->sentinel) - reinterpret_cast<char*>(h->first)) / MEM_UNIT - 1;
    // Every pointer that must name a header: the boundaries and the hints.
    MemBlock* names[2 * HINTS + 4];
    int nameCount = 0;
    names[nameCount++] = h->lowestFree;
    names[nameCount++] = h->topBoundary;
    if (h->runFrom != nullptr) {
        names[nameCount++] = h->runFrom;
        names[nameCount++] = h->runTo;
    }
    for (int k = 0; k < HINTS; ++k) {
        if (h->upHints[k]) {
            names[nameCount++] = h->upHints[k];
        }
        names[nameCount++] = h->downHints[k];
    }
    std::sort(names, names + nameCount);
    nameCount = int(std::unique(names, names + nameCount) - names);
    int named = 0;
    int32_t lowerExpected = -1;
    bool prevFree = false;
    bool reachedLowest = false;
    bool reachedTop = false;
    bool inRun = false;
    MemBlock* b = h->first;
    while (b != h->sentinel) {
        if (b > h->sentinel || b < h->first) {
            return memFault("block walk leaves the area", index, b);
        }
        if ((b->tag & ~(RECORDED | IN_USE)) != MEM_COOKIE || (b->tag & MEM_POOLED)) {
            return memFault("bad tag", index, b);
        }
        if (b->lower != lowerExpected || b->size < 0) {
            return memFault("size links disagree", index, b);
        }
        if (memMarkFound(names, nameCount, b)) {
            ++named;
        }
        reachedLowest = reachedLowest || b == h->lowestFree;
        reachedTop = reachedTop || b == h->topBoundary;
        bool isFree = !memInUse(b);
        inRun = inRun && b != h->runTo;
        if (inRun && isFree) {
            return memFault("a free block inside the run kept in use", index, b);
        }
        inRun = inRun || (b == h->runFrom && h->runTo > b);
        if (isFree && b->size >= h->failedUnits) {
            return memFault("a free block as large as a request found to fail", index, b);
        }
        if (isFree && prevFree) {
            return memFault("two neighbouring free blocks", index, b);
        }
        if (isFree && (!reachedLowest || reachedTop)) {
            return memFault("free block outside [lowestFree, topBoundary)", index, b);
        }
        ++report->blocks;
        if (isFree) {
            ++report->freeBlocks;
            report->freeUnits += b->size;
            report->largestFree = std::max<int64_t>(report->largestFree, b->size);
        } else {
            ++report->usedBlocks;
        }
        prevFree = isFree;
        lowerExpected = b->size;
        b = memAbove(b);
    }
    if (h->sentinel->lower != lowerExpected || memInUse(h->sentinel)) {
        return memFault("sentinel links disagree", index, h->sentinel);
    }
    if (memMarkFound(names, nameCount, h->sentinel)) {
        ++named;
    }
    if (named != nameCount) {
        return memFault("a hint or boundary names no header", index, h);
    }
    for (int k = 0; k < HINTS; ++k) {
        if ((h->upHints[k] && !h->upHints[k]->hinted) || !h->downHints[k]->hinted) {
            return memFault("a hint names an unmarked header", index, h);
        }
    }
    if (!reachedLowest || h->lowestFree > h->topBoundary) {
        return memFault("lowestFree out of place", index, h->lowestFree);
    }
    int downward = 0;
    for (MemBlock* d = h->sentinel; d->lower != -1; d = memBelow(d)) {
        if (++downward > report->blocks) {
            return memFault("downward walk does not end", index, d);
        }
    }
    if (downward != report->blocks) {
        return memFault("downward walk differs from upward walk", index, h->sentinel);
    }
    return nullptr;
}

static const char* memPoolListCheck(MemPool* pool, MemPoolList* list, uint32_t tag)
{
    int count = 0;
    MemPoolBlock* prev = nullptr;
    for (MemPoolBlock* b = list->head; b; b = b->next) {
        if (b->prev != prev || b->pool != pool || b->tag != tag || ++count > list->count) {
            return memFault("pool list broken", 0, b);
        }
        prev = b;
    }
    if (prev != list->tail || count != list->count) {
        return memFault("pool list ends disagree", 0, list);
    }
    return nullptr;
}

const char* memHeapCheck()
{
    if (!mem.started) {
        return "heap not started";
    }
    MemHeapReport report;
    for (int i = 0; i <= mem.growthCount; ++i) {
        if (const char* fault = memHeapWalk(i, &report)) {
            return fault;
        }
    }
    for (int i = 0; i < POOLS; ++i) {
        MemPool* pool = &mem.pools[i];
        if (const char* fault = memPoolListCheck(pool, &pool->used, POOL_TAG | IN_USE)) {
            return fault;
        }
        if (const char* fault = memPoolListCheck(pool, &pool->free, POOL_TAG)) {
            return fault;
        }
        if (pool->used.count + pool->free.count != pool->blockCount) {
            return memFault("pool block count disagrees", 0, pool);
        }
    }
    return nullptr;
}

bool memHeapReportGet(int heap, MemHeapReport* report)
{
    if (!memHeapByIndex(heap)) {
        return false;
    }
    return memHeapWalk(heap, report) == nullptr;
}

bool memPoolReportGet(int pool, MemPoolReport* report)
{
    if (!mem.started || pool < 0 || pool >= POOLS) {
        return false;
    }
    const MemPool* p = &mem.pools[pool];
    *report = MemPoolReport{p->blockSize, p->blockCount, p->used.count, p->free.count};
    return true;
}

int memGrowthHeapCount()
{
    return mem.growthCount;
}
