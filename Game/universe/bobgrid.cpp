// The neighbour index of a blob merge sweep.
//
// A radius class holds the blobs with 2^(e-2) <= radius < 2^e, for e = 5, 7,
// 9 ... (the smallest class also the smaller radii, the largest the larger);
// its cells are cubes of edge overlapRoot x 2^(e+3), so that the reach of a
// blob of the class into it spans one or two cells along each axis.  The
// cells that hold blobs are found through a hash table of their (class, x,
// y, z); each cell is one run of the entry array, its blobs in rank order.
// A gather looks up the cells its reach spans in every class, or, where that
// would take more lookups than the class has blobs (a blob far bigger than
// the class asks), goes through the blobs of the class in a second array by
// class.  Every entry found is tried against the asking blob's cube with its
// own radius.  Blobs whose centre or radius is not a finite number, or whose
// cell lies beyond the cell range, are kept apart and offered to every
// gather.
#include "universe/bobgrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "core/mem.h"
#include "universe/bob.h"

namespace {

struct BobGridEntry {
    float x, y, z, radius;
    int32_t rank;
};

struct BobGridCell {
    int32_t cls;
    int32_t cx, cy, cz;
    int32_t begin, end; // its entries; end counts them in while the index is built
};

struct BobGridClass {
    int32_t begin, end; // its entries of the array by class
    float maxRadius;
    double inverse; // of the edge of a cell
};

} // namespace

constexpr int BOBGRID_CLASS_LOW = 4;   // radii below 16 share the smallest class
constexpr int BOBGRID_CLASS_HIGH = 96; // radii from 2^95 up share the largest
constexpr int BOBGRID_CLASS_SPAN = 2;  // powers of two of radius in one class
constexpr int BOBGRID_CLASSES = (BOBGRID_CLASS_HIGH - BOBGRID_CLASS_LOW) / BOBGRID_CLASS_SPAN + 1;
// The edge of a cell of a class whose radii lie below 2^e: overlapRoot x
// 2^(e + BOBGRID_CELL_SCALE).
constexpr int BOBGRID_CELL_SCALE = 3;
constexpr double BOBGRID_CELL_LIMIT = 1e9; // cell coordinates stay within +-this
// Relative slack on a reach, far above the rounding of the sweep's float tests.
constexpr double BOBGRID_SLACK = 1e-5;
constexpr float BOBGRID_NONE = -std::numeric_limits<float>::infinity();
constexpr int32_t BOBGRID_EMPTY_SLOT = -1;

struct BobGrid {
    int32_t count;
    double overlapRoot;
    BobGridEntry* entries; // by cell
    BobGridEntry* byClass; // by class, ranks ascending
    BobGridCell* cells;
    int32_t cellCount;
    int32_t* table; // the cell of each slot, or BOBGRID_EMPTY_SLOT
    uint32_t tableMask;
    BobGridClass classes[BOBGRID_CLASSES];
    int32_t used[BOBGRID_CLASSES]; // the classes that hold entries, ascending
    int32_t usedCount;
    int32_t* apart; // ranks offered to every gather, ascending
    int32_t apartCount;
    int32_t leaves; // the tree: node 1 is the root, leaf i is node leaves + i
    float* tree;    // the largest sort distance below a node; none: -infinity
    uint8_t* alive;
    int32_t* found; // while the index is built: the cell of each rank, or -1
};

static size_t bobgridAligned(size_t bytes)
{
    return (bytes + 15) & ~size_t(15);
}

// floor(q) of a q within the cell range.
static int32_t bobgridFloor(double q)
{
    const auto index = int32_t(q);
    return double(index) > q ? index - 1 : index;
}

// The cell along one axis of a value, by the inverse of the cell's edge: the
// same product as the gathers' ranges take, so that a value within a range
// has its cell within the range's cells.
static bool bobgridCell(double value, double inverse, int32_t* index)
{
    const double q = value * inverse;
    if (!(q > -BOBGRID_CELL_LIMIT && q < BOBGRID_CELL_LIMIT)) {
        return false;
    }
    *index = bobgridFloor(q);
    return true;
}

// The class of a finite radius that is not negative: by the exponent that
// frexp would give, read from the float's bits (zero and subnormal radii have
// exponents far below the smallest class, as frexp's are).
static int bobgridClassOf(float radius)
{
    const int exponent = int((std::bit_cast<uint32_t>(radius) >> 23) & 0xFFu) - 126;
    return (std::clamp(exponent, BOBGRID_CLASS_LOW, BOBGRID_CLASS_HIGH) - BOBGRID_CLASS_LOW) / BOBGRID_CLASS_SPAN;
}

static double bobgridInverseOf(const BobGrid* grid, int cls)
{
    const int bound = BOBGRID_CLASS_LOW + BOBGRID_CLASS_SPAN * (cls + 1) - 1;
    return 1.0 / (grid->overlapRoot * std::ldexp(1.0, bound + BOBGRID_CELL_SCALE));
}

// Sets a leaf and the largest values above it, up to the first node that
// keeps its value (every node above it then keeps its own).  Equal values
// compare alike whatever the sign of a zero, so stopping there changes no
// answer of bobgridStop.
static void bobgridTreeSet(BobGrid* grid, int32_t rank, float value)
{
    uint32_t node = uint32_t(grid->leaves + rank);
    grid->tree[node] = value;
    for (node >>= 1; node >= 1; node >>= 1) {
        const float largest = std::max(grid->tree[2 * node], grid->tree[2 * node + 1]);
        if (largest == grid->tree[node]) {
            return;
        }
        grid->tree[node] = largest;
    }
}

// The first slot of a cell's probe sequence.
static uint32_t bobgridHash(const BobGrid* grid, int32_t cls, int32_t x, int32_t y, int32_t z)
{
    uint32_t h = uint32_t(cls) * 0x9E3779B1u;
    h = (h ^ uint32_t(x)) * 0x85EBCA77u;
    h = (h ^ uint32_t(y)) * 0xC2B2AE3Du;
    h = (h ^ uint32_t(z)) * 0x27D4EB2Fu;
    return (h ^ (h >> 15)) & grid->tableMask;
}

// The slot that holds the cell, or the empty slot where it would go.
[[gnu::always_inline]] static inline uint32_t bobgridSlot(const BobGrid* grid, int32_t cls, int32_t x, int32_t y, int32_t z)
{
    for (uint32_t slot = bobgridHash(grid, cls, x, y, z);; slot = (slot + 1) & grid->tableMask) {
        const int32_t at = grid->table[slot];
        if (at == BOBGRID_EMPTY_SLOT) {
            return slot;
        }
        const BobGridCell& cell = grid->cells[at];
        if (cell.cx == x && cell.cy == y && cell.cz == z && cell.cls == cls) {
            return slot;
        }
    }
}

// The cell of the blob, made when new; -1 when the blob is kept apart.
static int32_t bobgridPlace(BobGrid* grid, const Blob* blob)
{
    if (!(blob->radius >= 0.0f) || !std::isfinite(blob->radius)) {
        return -1;
    }
    const int cls = bobgridClassOf(blob->radius);
    const double inverse = grid->classes[cls].inverse;
    int32_t x, y, z;
    if (!bobgridCell(double(blob->centre.x), inverse, &x) || !bobgridCell(double(blob->centre.y), inverse, &y) ||
        !bobgridCell(double(blob->centre.z), inverse, &z)) {
        return -1;
    }
    const uint32_t slot = bobgridSlot(grid, cls, x, y, z);
    if (grid->table[slot] == BOBGRID_EMPTY_SLOT) {
        grid->table[slot] = grid->cellCount;
        grid->cells[grid->cellCount++] = {cls, x, y, z, 0, 0};
    }
    return grid->table[slot];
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
    // At most half the slots of the table are taken.
    const uint32_t slots = std::bit_ceil(uint32_t(std::max(count, 8)) * 2u);
    // One block for the record and its arrays: a search of the game heap
    // costs far more than building the index.
    const size_t n = size_t(count);
    const size_t entriesAt = bobgridAligned(sizeof(BobGrid));
    const size_t byClassAt = entriesAt + bobgridAligned(n * sizeof(BobGridEntry));
    const size_t cellsAt = byClassAt + bobgridAligned(n * sizeof(BobGridEntry));
    const size_t tableAt = cellsAt + bobgridAligned(n * sizeof(BobGridCell));
    const size_t treeAt = tableAt + bobgridAligned(size_t(slots) * sizeof(int32_t));
    const size_t apartAt = treeAt + bobgridAligned(2 * size_t(leaves) * sizeof(float));
    const size_t foundAt = apartAt + bobgridAligned(n * sizeof(int32_t));
    const size_t aliveAt = foundAt + bobgridAligned(n * sizeof(int32_t));
    auto* block = static_cast<uint8_t*>(memAlloc(aliveAt + n, 0));
    auto* grid = reinterpret_cast<BobGrid*>(block);
    grid->count = count;
    grid->overlapRoot = double(overlapRoot);
    grid->entries = reinterpret_cast<BobGridEntry*>(block + entriesAt);
    grid->byClass = reinterpret_cast<BobGridEntry*>(block + byClassAt);
    grid->cells = reinterpret_cast<BobGridCell*>(block + cellsAt);
    grid->cellCount = 0;
    grid->table = reinterpret_cast<int32_t*>(block + tableAt);
    grid->tableMask = slots - 1;
    std::fill(grid->table, grid->table + slots, BOBGRID_EMPTY_SLOT);
    grid->apart = reinterpret_cast<int32_t*>(block + apartAt);
    grid->apartCount = 0;
    grid->found = reinterpret_cast<int32_t*>(block + foundAt);
    grid->alive = block + aliveAt;
    grid->leaves = leaves;
    grid->tree = reinterpret_cast<float*>(block + treeAt);
    std::fill(grid->tree, grid->tree + 2 * grid->leaves, BOBGRID_NONE);
    grid->usedCount = 0;
    for (int cls = 0; cls < BOBGRID_CLASSES; ++cls) {
        grid->classes[cls] = {0, 0, 0.0f, bobgridInverseOf(grid, cls)};
    }
    int32_t* cellOf = grid->found;
    for (int32_t rank = 0; rank < count; ++rank) {
        const Blob* blob = order[rank];
        grid->alive[rank] = 1;
        const float distance = blob->sortDistance;
        grid->tree[grid->leaves + rank] = std::isnan(distance) ? BOBGRID_NONE : distance;
        const int32_t cell = bobgridPlace(grid, blob);
        cellOf[rank] = cell;
        if (cell < 0) {
            grid->apart[grid->apartCount++] = rank;
            continue;
        }
        ++grid->cells[cell].end;
        BobGridClass& c = grid->classes[grid->cells[cell].cls];
        ++c.end;
        c.maxRadius = std::max(c.maxRadius, blob->radius);
    }
    for (int32_t node = grid->leaves - 1; node >= 1; --node) {
        grid->tree[node] = std::max(grid->tree[2 * node], grid->tree[2 * node + 1]);
    }
    // The runs of the cells and of the classes, then the entries in rank order.
    int32_t at = 0;
    for (int32_t cell = 0; cell < grid->cellCount; ++cell) {
        BobGridCell& c = grid->cells[cell];
        c.begin = at;
        at += c.end;
        c.end = c.begin;
    }
    at = 0;
    for (int cls = 0; cls < BOBGRID_CLASSES; ++cls) {
        BobGridClass& c = grid->classes[cls];
        if (c.end == 0) {
            continue;
        }
        grid->used[grid->usedCount++] = cls;
        c.begin = at;
        at += c.end;
        c.end = c.begin;
    }
    for (int32_t rank = 0; rank < count; ++rank) {
        if (cellOf[rank] < 0) {
            continue;
        }
        const Blob* blob = order[rank];
        const BobGridEntry entry = {blob->centre.x, blob->centre.y, blob->centre.z, blob->radius, rank};
        BobGridCell& cell = grid->cells[cellOf[rank]];
        grid->entries[cell.end++] = entry;
        grid->byClass[grid->classes[cell.cls].end++] = entry;
    }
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
    // subtree holds a stop, then down to the leftmost stop below it.  A node
    // that is a right child climbs at once past all its right-child
    // ancestors (as many as its trailing one bits).
    uint32_t node = uint32_t(grid->leaves + from);
    if (!bobgridStops(grid->tree[node], distance, reach)) {
        for (;;) {
            node >>= std::countr_one(node);
            if (node <= 1) {
                return grid->count;
            }
            ++node;
            if (bobgridStops(grid->tree[node], distance, reach)) {
                break;
            }
        }
        while (node < uint32_t(grid->leaves)) {
            node = bobgridStops(grid->tree[2 * node], distance, reach) ? 2 * node : 2 * node + 1;
        }
    }
    const int32_t rank = int32_t(node) - grid->leaves;
    return rank < grid->count ? rank : grid->count;
}

// The cells along one axis of centre - reach to centre + reach (finite).
// Inlined: a gather asks it three times for every class.
[[gnu::always_inline]] static inline void bobgridRange(double centre, double reach, double inverse, int32_t* low, int32_t* high)
{
    *low = bobgridFloor(std::clamp((centre - reach) * inverse, -BOBGRID_CELL_LIMIT, BOBGRID_CELL_LIMIT));
    *high = bobgridFloor(std::clamp((centre + reach) * inverse, -BOBGRID_CELL_LIMIT, BOBGRID_CELL_LIMIT));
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
    for (int32_t index = 0; index < grid->apartCount; ++index) {
        const int32_t rank = grid->apart[index];
        if (rank > after && rank < before && grid->alive[rank] != 0) {
            grid->found[n++] = rank;
        }
    }
    const double x = double(centre->x);
    const double y = double(centre->y);
    const double z = double(centre->z);
    const double slack = grid->overlapRoot * (1.0 + BOBGRID_SLACK);
    const double own = double(radius);
    // Takes the entries of a run that lie in the cube of the asking blob.
    const auto take = [&](const BobGridEntry* from, const BobGridEntry* to) {
        for (const BobGridEntry* e = from; e != to; ++e) {
            const double reach = slack * (own + double(e->radius));
            if (e->rank > after && e->rank < before && grid->alive[e->rank] != 0 &&
                std::fabs(double(e->x) - x) <= reach && std::fabs(double(e->y) - y) <= reach &&
                std::fabs(double(e->z) - z) <= reach) {
                grid->found[n++] = e->rank;
            }
        }
    };
    double steps = double(grid->apartCount);
    for (int32_t u = 0; u < grid->usedCount; ++u) {
        const int32_t cls = grid->used[u];
        const BobGridClass& c = grid->classes[cls];
        const double reach = grid->overlapRoot * (own + double(c.maxRadius)) * (1.0 + BOBGRID_SLACK);
        if (!std::isfinite(reach)) {
            return -1;
        }
        int32_t x0, x1, y0, y1, z0, z1;
        bobgridRange(x, reach, c.inverse, &x0, &x1);
        bobgridRange(y, reach, c.inverse, &y0, &y1);
        bobgridRange(z, reach, c.inverse, &z0, &z1);
        const double lookups = (double(x1) - double(x0) + 1.0) * (double(y1) - double(y0) + 1.0) *
                               (double(z1) - double(z0) + 1.0);
        const double members = double(c.end - c.begin);
        if (members <= lookups) {
            steps += members;
            if (steps > *budget) {
                return -1;
            }
            take(grid->byClass + c.begin, grid->byClass + c.end);
            continue;
        }
        steps += lookups;
        if (steps > *budget) {
            return -1;
        }
        for (int32_t cx = x0; cx <= x1; ++cx) {
            for (int32_t cy = y0; cy <= y1; ++cy) {
                for (int32_t cz = z0; cz <= z1; ++cz) {
                    const int32_t at = grid->table[bobgridSlot(grid, cls, cx, cy, cz)];
                    if (at == BOBGRID_EMPTY_SLOT) {
                        continue;
                    }
                    const BobGridCell& cell = grid->cells[at];
                    steps += double(cell.end - cell.begin);
                    take(grid->entries + cell.begin, grid->entries + cell.end);
                }
            }
        }
        if (steps > *budget) {
            return -1;
        }
    }
    std::sort(grid->found, grid->found + n);
    *budget -= steps + double(n);
    *ranks = grid->found;
    return n;
}
