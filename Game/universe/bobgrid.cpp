// The neighbour index of a blob merge sweep.
//
// Radius class e holds the blobs with 2^(e-1) <= radius < 2^e (the smallest
// class also the smaller ones); its cells are cubes of edge overlapRoot x 2^e,
// so one blob's reach into a class spans a few cells unless the asking blob
// is much bigger.  Entries are sorted by (class, cell x, y, z, rank): the
// cells of one column along z are one run of the array, and those of one
// slab of cells along x too; a class that spans few cells along x has a
// table of where each slab begins.  Blobs whose centre
// or radius is not a finite number, or whose cell lies beyond the cell range,
// are kept apart and offered to every gather.
#include "universe/bobgrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "core/mem.h"
#include "universe/bob.h"

namespace {

struct BobGridEntry {
    int32_t cls;
    int32_t cx, cy, cz;
    int32_t rank;
};

struct BobGridClass {
    int32_t begin, end; // entries of the class
    float maxRadius;
    double cell; // edge of a cell
    // The slab table: for cell x from xLow to xHigh + 1, the first entry
    // whose cell x is not below it is xStarts[x - xLow]; null when the class
    // spans too many cells along x for a table.
    int32_t xLow, xHigh;
    const int32_t* xStarts;
};

// A type of its own rather than a function, so that the searches and the
// sort inline it.
struct BobGridEntryBefore {
    bool operator()(const BobGridEntry& a, const BobGridEntry& b) const
    {
        if (a.cls != b.cls) {
            return a.cls < b.cls;
        }
        if (a.cx != b.cx) {
            return a.cx < b.cx;
        }
        if (a.cy != b.cy) {
            return a.cy < b.cy;
        }
        if (a.cz != b.cz) {
            return a.cz < b.cz;
        }
        return a.rank < b.rank;
    }
};

} // namespace

constexpr int BOBGRID_CLASS_LOW = 4;   // radii below 16 share the class of 16
constexpr int BOBGRID_CLASS_HIGH = 96; // radii from 2^95 up
constexpr int BOBGRID_CLASSES = BOBGRID_CLASS_HIGH - BOBGRID_CLASS_LOW + 1;
constexpr double BOBGRID_CELL_LIMIT = 1e9; // cell coordinates stay within +-this
// Relative slack on a reach, far above the rounding of the sweep's float tests.
constexpr double BOBGRID_SLACK = 1e-5;
constexpr float BOBGRID_NONE = -std::numeric_limits<float>::infinity();

struct BobGrid {
    int32_t count;
    double overlapRoot;
    BobGridEntry* entries;
    int32_t entryCount;
    BobGridClass classes[BOBGRID_CLASSES];
    int32_t used[BOBGRID_CLASSES]; // the classes that hold entries, ascending
    int32_t usedCount;
    double lookup; // steps of one search of the entries
    int32_t* apart; // ranks offered to every gather, ascending
    int32_t apartCount;
    int32_t leaves; // the tree: node 1 is the root, leaf i is node leaves + i
    float* tree;    // the largest sort distance below a node; none: -infinity
    uint8_t* alive;
    int32_t* found;
};

static size_t bobgridAligned(size_t bytes)
{
    return (bytes + 15) & ~size_t(15);
}

// Slab tables take at most two cells per entry of their class, and a few more.
constexpr int32_t BOBGRID_STARTS_SPARE = 16;

static size_t bobgridStartsCapacity(int32_t count)
{
    return 2 * size_t(count) + size_t(BOBGRID_STARTS_SPARE + 2) * BOBGRID_CLASSES;
}

static bool bobgridCell(double value, double cell, int32_t* index)
{
    const double q = std::floor(value / cell);
    if (!(q > -BOBGRID_CELL_LIMIT && q < BOBGRID_CELL_LIMIT)) {
        return false;
    }
    *index = int32_t(q);
    return true;
}

static int bobgridClassOf(float radius)
{
    int exponent = 0;
    std::frexp(double(radius), &exponent);
    return std::clamp(exponent, BOBGRID_CLASS_LOW, BOBGRID_CLASS_HIGH) - BOBGRID_CLASS_LOW;
}

static double bobgridCellOf(const BobGrid* grid, int cls)
{
    return grid->overlapRoot * std::ldexp(1.0, cls + BOBGRID_CLASS_LOW);
}

static void bobgridTreeSet(BobGrid* grid, int32_t rank, float value)
{
    int32_t node = grid->leaves + rank;
    grid->tree[node] = value;
    for (node /= 2; node >= 1; node /= 2) {
        grid->tree[node] = std::max(grid->tree[2 * node], grid->tree[2 * node + 1]);
    }
}

// Fills the slab table of the class at starts when it is small enough; the
// first free place after it.
static int32_t* bobgridStartsFill(const BobGrid* grid, BobGridClass* c, int32_t* starts)
{
    c->xLow = grid->entries[c->begin].cx;
    c->xHigh = grid->entries[c->end - 1].cx;
    const int64_t cells = int64_t(c->xHigh) - int64_t(c->xLow) + 1;
    if (cells > 2 * int64_t(c->end - c->begin) + BOBGRID_STARTS_SPARE) {
        return starts;
    }
    int32_t index = c->begin;
    for (int32_t x = c->xLow; x <= c->xHigh + 1; ++x) {
        while (index < c->end && grid->entries[index].cx < x) {
            ++index;
        }
        starts[x - c->xLow] = index;
    }
    c->xStarts = starts;
    return starts + cells + 1;
}

BobGrid* bobgridNew(Blob* const* order, int32_t count, float overlapRoot)
{
    if (!(overlapRoot > 0.0f) || !std::isfinite(overlapRoot)) {
        return nullptr;
    }
    int32_t leaves = 1;
    while (leaves < count) {
        leaves *= 2;
    }
    // One block for the record and its arrays: a search of the game heap
    // costs far more than building the index.
    const size_t n = size_t(count);
    const size_t entriesAt = bobgridAligned(sizeof(BobGrid));
    const size_t treeAt = entriesAt + bobgridAligned(n * sizeof(BobGridEntry));
    const size_t apartAt = treeAt + bobgridAligned(2 * size_t(leaves) * sizeof(float));
    const size_t foundAt = apartAt + bobgridAligned(n * sizeof(int32_t));
    const size_t startsAt = foundAt + bobgridAligned(n * sizeof(int32_t));
    const size_t aliveAt = startsAt + bobgridAligned(bobgridStartsCapacity(count) * sizeof(int32_t));
    auto* block = static_cast<uint8_t*>(memAlloc(aliveAt + n, 0));
    auto* grid = reinterpret_cast<BobGrid*>(block);
    grid->count = count;
    grid->overlapRoot = double(overlapRoot);
    grid->entries = reinterpret_cast<BobGridEntry*>(block + entriesAt);
    grid->apart = reinterpret_cast<int32_t*>(block + apartAt);
    grid->found = reinterpret_cast<int32_t*>(block + foundAt);
    grid->alive = block + aliveAt;
    auto* starts = reinterpret_cast<int32_t*>(block + startsAt);
    grid->leaves = leaves;
    grid->tree = reinterpret_cast<float*>(block + treeAt);
    std::fill(grid->tree, grid->tree + 2 * grid->leaves, BOBGRID_NONE);
    grid->entryCount = 0;
    grid->apartCount = 0;
    grid->usedCount = 0;
    for (BobGridClass& c : grid->classes) {
        c = {0, 0, 0.0f, 0.0, 0, 0, nullptr};
    }
    for (int cls = 0; cls < BOBGRID_CLASSES; ++cls) {
        grid->classes[cls].cell = bobgridCellOf(grid, cls);
    }
    for (int32_t rank = 0; rank < count; ++rank) {
        const Blob* blob = order[rank];
        grid->alive[rank] = 1;
        const float distance = blob->sortDistance;
        grid->tree[grid->leaves + rank] = std::isnan(distance) ? BOBGRID_NONE : distance;
        const Vector3& c = blob->centre;
        BobGridEntry entry = {0, 0, 0, 0, rank};
        bool placed = blob->radius >= 0.0f && std::isfinite(blob->radius);
        if (placed) {
            entry.cls = bobgridClassOf(blob->radius);
            const double cell = grid->classes[entry.cls].cell;
            placed = bobgridCell(double(c.x), cell, &entry.cx) && bobgridCell(double(c.y), cell, &entry.cy) &&
                     bobgridCell(double(c.z), cell, &entry.cz);
        }
        if (!placed) {
            grid->apart[grid->apartCount++] = rank;
            continue;
        }
        BobGridClass& cls = grid->classes[entry.cls];
        cls.maxRadius = std::max(cls.maxRadius, blob->radius);
        grid->entries[grid->entryCount++] = entry;
    }
    for (int32_t node = grid->leaves - 1; node >= 1; --node) {
        grid->tree[node] = std::max(grid->tree[2 * node], grid->tree[2 * node + 1]);
    }
    std::sort(grid->entries, grid->entries + grid->entryCount, BobGridEntryBefore());
    for (int32_t index = 0; index < grid->entryCount;) {
        const int32_t cls = grid->entries[index].cls;
        grid->classes[cls].begin = index;
        while (index < grid->entryCount && grid->entries[index].cls == cls) {
            ++index;
        }
        grid->classes[cls].end = index;
        grid->used[grid->usedCount++] = cls;
        starts = bobgridStartsFill(grid, &grid->classes[cls], starts);
    }
    // ceil(log2(count + 2)) in integers: the budget never rests on the C library.
    grid->lookup = double(std::bit_width(uint32_t(grid->entryCount) + 1u));
    return grid;
}

void bobgridFree(BobGrid* grid)
{
    if (grid == nullptr) {
        return;
    }
    memRelease(grid);
}

void bobgridRemove(BobGrid* grid, int32_t rank)
{
    grid->alive[rank] = 0;
    bobgridTreeSet(grid, rank, BOBGRID_NONE);
}

static bool bobgridStops(float value, float distance, float reach)
{
    return value - distance > reach;
}

int32_t bobgridStop(const BobGrid* grid, int32_t after, float distance, float reach)
{
    const int32_t from = after + 1;
    if (from >= grid->count) {
        return grid->count;
    }
    // Up from the leaf of 'from' to the first node right of the path whose
    // subtree holds a stop, then down to the leftmost stop below it.
    int32_t node = grid->leaves + from;
    if (!bobgridStops(grid->tree[node], distance, reach)) {
        for (;;) {
            while ((node & 1) != 0) {
                node /= 2;
            }
            if (node <= 1) {
                return grid->count;
            }
            ++node;
            if (bobgridStops(grid->tree[node], distance, reach)) {
                break;
            }
        }
        while (node < grid->leaves) {
            node = bobgridStops(grid->tree[2 * node], distance, reach) ? 2 * node : 2 * node + 1;
        }
    }
    const int32_t rank = node - grid->leaves;
    return rank < grid->count ? rank : grid->count;
}

// The first entry of the class range at or after the cell.
static int32_t bobgridLowerBound(const BobGrid* grid, int32_t begin, int32_t end, const BobGridEntry& key)
{
    const BobGridEntry* at = std::lower_bound(grid->entries + begin, grid->entries + end, key, BobGridEntryBefore());
    return int32_t(at - grid->entries);
}

// As bobgridLowerBound, in steps that double from begin: cheap when the
// entry found lies near begin.
static int32_t bobgridGallop(const BobGrid* grid, int32_t begin, int32_t end, const BobGridEntry& key)
{
    int32_t low = begin;
    int32_t step = 1;
    while (low + step < end && BobGridEntryBefore()(grid->entries[low + step - 1], key)) {
        low += step;
        step *= 2;
    }
    return bobgridLowerBound(grid, low, std::min(end, low + step), key);
}

// The first entry of the class whose cell x is not below x, by its table.
static int32_t bobgridSlabStart(const BobGridClass& c, int32_t x)
{
    if (x <= c.xLow) {
        return c.begin;
    }
    return x > c.xHigh ? c.end : c.xStarts[x - c.xLow];
}

static void bobgridRange(double centre, double reach, double cell, int32_t* low, int32_t* high)
{
    const double lo = std::floor((centre - reach) / cell);
    const double hi = std::floor((centre + reach) / cell);
    *low = int32_t(std::clamp(lo, -BOBGRID_CELL_LIMIT, BOBGRID_CELL_LIMIT));
    *high = int32_t(std::clamp(hi, -BOBGRID_CELL_LIMIT, BOBGRID_CELL_LIMIT));
}

bool bobgridCovers(const BobGrid* grid, const Vector3* gathered, float gatheredRadius, const Vector3* centre,
                   float radius)
{
    const double slack = grid->overlapRoot * (1.0 + BOBGRID_SLACK);
    const double room = slack * double(gatheredRadius) - slack * double(radius);
    // Written so that a number that is not one covers nothing.
    return std::fabs(double(centre->x) - double(gathered->x)) <= room &&
           std::fabs(double(centre->y) - double(gathered->y)) <= room &&
           std::fabs(double(centre->z) - double(gathered->z)) <= room;
}

int32_t bobgridGather(BobGrid* grid, const Vector3* centre, float radius, int32_t after, int32_t before,
                      double* budget, const int32_t** ranks)
{
    // A centre that is not a number has no cells: the caller walks instead.
    if (!std::isfinite(centre->x) || !std::isfinite(centre->y) || !std::isfinite(centre->z)) {
        return -1;
    }
    int32_t n = 0;
    const auto take = [&](int32_t rank) {
        if (rank > after && rank < before && grid->alive[rank] != 0) {
            grid->found[n++] = rank;
        }
    };
    double steps = double(grid->apartCount);
    for (int32_t index = 0; index < grid->apartCount; ++index) {
        take(grid->apart[index]);
    }
    const double log = grid->lookup;
    constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
    for (int32_t u = 0; u < grid->usedCount; ++u) {
        const int32_t cls = grid->used[u];
        const BobGridClass& c = grid->classes[cls];
        const double reach = grid->overlapRoot * (double(radius) + double(c.maxRadius)) * (1.0 + BOBGRID_SLACK);
        if (!std::isfinite(reach)) {
            return -1;
        }
        int32_t x0, x1, y0, y1, z0, z1;
        bobgridRange(double(centre->x), reach, c.cell, &x0, &x1);
        bobgridRange(double(centre->y), reach, c.cell, &y0, &y1);
        bobgridRange(double(centre->z), reach, c.cell, &z0, &z1);
        // The slab of cells x0..x1 is one run of the class; where it holds
        // fewer entries than looking up each column would cost (a sparse
        // class, or cells much smaller than the reach), it is scanned whole.
        int32_t slabBegin, slabEnd;
        if (c.xStarts != nullptr) {
            slabBegin = bobgridSlabStart(c, x0);
            slabEnd = bobgridSlabStart(c, x1 + 1);
        } else {
            slabBegin = bobgridLowerBound(grid, c.begin, c.end, {cls, x0, lowest, lowest, -1});
            slabEnd = bobgridGallop(grid, slabBegin, c.end, {cls, x1 + 1, lowest, lowest, -1});
        }
        const double columns = (double(x1) - double(x0) + 1.0) * (double(y1) - double(y0) + 1.0) * log;
        const double slab = double(slabEnd - slabBegin);
        steps += 2.0 * log + std::fmin(slab, columns);
        if (steps > *budget) {
            return -1;
        }
        if (slab <= columns) {
            for (int32_t index = slabBegin; index < slabEnd; ++index) {
                const BobGridEntry& e = grid->entries[index];
                if (e.cy >= y0 && e.cy <= y1 && e.cz >= z0 && e.cz <= z1) {
                    take(e.rank);
                }
            }
            continue;
        }
        for (int32_t x = x0; x <= x1; ++x) {
            for (int32_t y = y0; y <= y1; ++y) {
                const int32_t first = bobgridLowerBound(grid, slabBegin, slabEnd, {cls, x, y, z0, -1});
                int32_t index = first;
                for (; index < slabEnd; ++index) {
                    const BobGridEntry& e = grid->entries[index];
                    if (e.cx != x || e.cy != y || e.cz > z1) {
                        break;
                    }
                    take(e.rank);
                }
                steps += double(index - first);
                if (steps > *budget) {
                    return -1;
                }
            }
        }
    }
    std::sort(grid->found, grid->found + n);
    *budget -= steps + double(n);
    *ranks = grid->found;
    return n;
}
