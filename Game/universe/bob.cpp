// Collision blobs: building, merging, statistics, sorted category lists.
#include "universe/bob.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "audio/chatter.h"
#include "core/mem.h"
#include "net/alliance.h"
#include "render/camera.h"
#include "script/sp.h"
#include "universe/bobgrid.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

BobProperties univBobProperties = {};

// The settings of the build or collection that runs, and the point its
// sort keys are measured from (the world origin for a build, the source
// blob's centre for a filtered collection).
static BobProperties* bobSettings = &univBobProperties;
static Vector3 bobReference = {0.0f, 0.0f, 0.0f};
// The blobs of the merge sweep that runs, by rank (null outside a sweep).
static Blob** bobSweepOrder = nullptr;

// Object flag marking, during a build only, a member of a kept blob.
constexpr uint32_t BOB_KEPT_MARK = 0x2000;
// Status chatter events of a blob holding a friendly ship.
constexpr float BOB_FAR = 1e21f;
constexpr float BOB_SPHERE_VOLUME = 4.1887903f; // 4 pi / 3

static float bobSqrt(float value)
{
    return float(mathFastSqrt(double(value)));
}

static size_t bobListBytes(int32_t capacity)
{
    return sizeof(BlobList) + size_t(capacity) * sizeof(UnivObject*);
}

static BlobList* bobListNew(int32_t capacity)
{
    auto* list = static_cast<BlobList*>(memAlloc(bobListBytes(capacity), MEM_POOLED));
    list->count = 0;
    list->reserved = 0;
    return list;
}

static float bobDistanceTo(const UnivObject* object, const Vector3& centre)
{
    return bobSqrt(vecDistanceSquared(object->position, centre));
}

// The kind's ID of an object, for the fixed order of equal distances (0 for
// missiles, which keep their list order).
static uint32_t bobObjectId(const UnivObject* object)
{
    return object->objtype == OBJ_MissileType ? 0 : univObjectKindId(object, 0);
}

// a sorts before b: nearer first, then by kind and ID.
static bool bobBefore(const UnivObject* a, const UnivObject* b)
{
    if (a->blobDistance != b->blobDistance) {
        return a->blobDistance < b->blobDistance;
    }
    if (a->objtype != b->objtype) {
        return a->objtype < b->objtype;
    }
    return bobObjectId(a) < bobObjectId(b);
}

// Entries a sort orders in a scratch list on the stack; longer lists take theirs from the heap.
constexpr int32_t BOB_SORT_STACK_ENTRIES = 64;

// True when the entries stand in order: the sort would then leave them as
// they are, since a stable sort keeps a list that is in order of a strict
// weak ordering.  bobBefore is one because no distance is not-a-number
// (mathFastSqrt measures a not-a-number as 0).
static bool bobInOrder(UnivObject* const* entries, int32_t count)
{
    for (int32_t index = 1; index < count; ++index) {
        if (bobBefore(entries[index], entries[index - 1])) {
            return false;
        }
    }
    return true;
}

// Stable bottom-up merge sort of the entries by bobBefore.  Members keep
// their order from tick to tick mostly, so a list already in order is told
// first and left alone.
static void bobSortEntries(UnivObject** entries, int32_t count)
{
    if (bobInOrder(entries, count)) {
        return;
    }
    UnivObject* local[BOB_SORT_STACK_ENTRIES];
    auto** scratch = count <= BOB_SORT_STACK_ENTRIES
                         ? local
                         : static_cast<UnivObject**>(memAlloc(size_t(count) * sizeof(UnivObject*), 0));
    UnivObject** from = entries;
    UnivObject** to = scratch;
    for (int32_t width = 1; width < count; width *= 2) {
        for (int32_t start = 0; start < count; start += 2 * width) {
            const int32_t middle = start + width < count ? start + width : count;
            const int32_t end = start + 2 * width < count ? start + 2 * width : count;
            int32_t i = start;
            int32_t j = middle;
            int32_t k = start;
            while (i < middle && j < end) {
                to[k++] = bobBefore(from[j], from[i]) ? from[j++] : from[i++];
            }
            while (i < middle) {
                to[k++] = from[i++];
            }
            while (j < end) {
                to[k++] = from[j++];
            }
        }
        UnivObject** swap = from;
        from = to;
        to = swap;
    }
    if (from != entries) {
        std::memcpy(entries, from, size_t(count) * sizeof(UnivObject*));
    }
    if (scratch != local) {
        memRelease(scratch);
    }
}

static const StaticsCollision& bobCollision(const UnivObject* object)
{
    return object->statics->collision;
}

static bool bobIsBig(const UnivObject* object)
{
    return bobCollision(object).sphereRadius >= BOB_BIG_RADIUS;
}

static bool bobIsResourceKind(uint32_t kind)
{
    return kind == OBJ_AsteroidType || kind == OBJ_NebulaType || kind == OBJ_GasType || kind == OBJ_DustType;
}

static bool bobIsMine(const UnivObject* object)
{
    return object->objtype == OBJ_MissileType && static_cast<const Missile*>(object)->missileType == MISSILE_Mine;
}

static bool bobIsObstacle(const UnivObject* object)
{
    return (object->flags & SOF_TakesDamage) != 0 && object->objtype != OBJ_MissileType;
}

// The category lists an object belongs to, in the order it joins them; the count.
static int bobCategories(const UnivObject* object, int32_t lists[4])
{
    int n = 0;
    if (bobIsObstacle(object)) {
        lists[n++] = bobIsBig(object) ? BOB_BIG_OBSTACLES : BOB_SMALL_OBSTACLES;
    }
    switch (object->objtype) {
    case OBJ_ShipType:
        lists[n++] = bobIsBig(object) ? BOB_BIG_SHIPS : BOB_SMALL_SHIPS;
        lists[n++] = BOB_ALL_SHIPS;
        break;
    case OBJ_BulletType:
        lists[n++] = BOB_BULLETS;
        break;
    case OBJ_AsteroidType:
    case OBJ_NebulaType:
    case OBJ_GasType:
    case OBJ_DustType:
        lists[n++] = BOB_RESOURCES;
        break;
    case OBJ_DerelictType:
        lists[n++] = BOB_DERELICTS;
        break;
    case OBJ_MissileType:
        lists[n++] = bobIsMine(object) ? BOB_MINES : BOB_MISSILES;
        break;
    default:
        break;
    }
    return n;
}

static void bobListsFree(Blob* blob)
{
    for (BlobList*& list : blob->lists) {
        if (list != nullptr) {
            memRelease(list);
            list = nullptr;
        }
    }
    if ((blob->flags & BLOB_OWN_MEMBERS) != 0 && blob->members != nullptr) {
        memRelease(blob->members);
        blob->members = nullptr;
    }
}

static void bobFree(Blob* blob)
{
    bobListsFree(blob);
    if ((blob->flags & BLOB_OWN_RECORD) != 0) {
        memRelease(blob);
    }
}

// The box around the members (their collision spheres for colliding ones).
static void bobBoundsBox(BlobList* members, Vector3* low, Vector3* high)
{
    *low = {BOB_FAR, BOB_FAR, BOB_FAR};
    *high = {-BOB_FAR, -BOB_FAR, -BOB_FAR};
    UnivObject** entries = bobListEntries(members);
    for (int32_t index = 0; index < members->count; ++index) {
        const UnivObject* object = entries[index];
        const float size = (object->flags & SOF_Impactable) != 0 ? bobCollision(object).collspheresize : 0.0f;
        const Vector3& p = object->position;
        *low = {mathMin(low->x, p.x - size), mathMin(low->y, p.y - size), mathMin(low->z, p.z - size)};
        *high = {mathMax(high->x, p.x + size), mathMax(high->y, p.y + size), mathMax(high->z, p.z + size)};
    }
}

// Centre and radius of a box, plus the settings' margin.
static void bobBoundsOfBox(const Vector3& low, const Vector3& high, Vector3* centre, float* radius)
{
    *centre = {(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f};
    *radius = 0.5f * mathAbsMax3(high.x - low.x, high.y - low.y, high.z - low.z) + bobSettings->radiusCombineMargin;
}

static bool bobStillValid(Blob* blob)
{
    if ((blob->flags & BLOB_LOST_MEMBER) != 0 || blob->members == nullptr || blob->members->count == 0) {
        return false;
    }
    Vector3 centre;
    float radius;
    bobBoundsBox(blob->members, &blob->boundsLow, &blob->boundsHigh);
    bobBoundsOfBox(blob->boundsLow, blob->boundsHigh, &centre, &radius);
    if (radius > blob->radius && radius / blob->radius > 1.0f) {
        return false;
    }
    return !(vecDistanceSquared(blob->centre, centre) / (blob->radius * blob->radius) > 0.1f);
}

static void bobKeep(Blob* blob)
{
    UnivObject** entries = bobListEntries(blob->members);
    int32_t index = 0;
    while (index < blob->members->count) {
        UnivObject* object = entries[index];
        if (object->objtype == OBJ_BulletType || (object->objtype == OBJ_MissileType && !bobIsMine(object))) {
            entries[index] = entries[--blob->members->count];
            continue;
        }
        object->flags |= BOB_KEPT_MARK;
        ++index;
    }
    blob->sortDistance = 0.0f;
    for (int32_t list : {BOB_BULLETS, BOB_MISSILES}) {
        if (blob->lists[list] != nullptr) {
            blob->lists[list]->count = 0;
        }
    }
    blob->flags |= BLOB_KEPT | BLOB_KEPT_MEMBERS;
}

// Where a ship record holds its fight marks (firing, recentAttackerTicks),
// which share a cache line.  The record derives from the object head, so the
// offset is the compiler's own to give, not the standard's.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
constexpr uintptr_t BOB_SHIP_FIGHT_MARKS = offsetof(Ship, firing);
static_assert(offsetof(Ship, recentAttackerTicks) == BOB_SHIP_FIGHT_MARKS + 1);
#pragma GCC diagnostic pop

// Brings into the caches, one blob ahead of a walk over the members (a
// resort, and a build's refresh of the kept blobs and its categorising), the
// lines each of the next blob's members is measured and filed by, and the
// category lists it writes; two blobs ahead, the member list; three ahead,
// the record.  The records and member lists were asked for in the steps
// before.  The line of a ship's fight marks is asked for at every member
// whatever its kind: a prefetch of an address outside the object reads
// nothing.  Always inlined: the compiler counts a function that only
// prefetches as one without effects and drops its calls.
[[gnu::always_inline]] static inline void bobResortPrefetch(ListNode* ahead)
{
    Blob* next = static_cast<Blob*>(ahead->object);
    BlobList* members = next->members;
    if (members == nullptr) {
        // A blob without a member list, which the refresh drops.
        return;
    }
    UnivObject** entries = bobListEntries(members);
    for (int32_t index = 0; index < members->count; ++index) {
        memPrefetch(entries[index], offsetof(UnivObject, position) + sizeof(Vector3));
        __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(entries[index]) + BOB_SHIP_FIGHT_MARKS));
    }
    for (int32_t list = 0; list < BOB_LIST_COUNT; ++list) {
        if (next->lists[list] != nullptr) {
            const int32_t written = std::min(next->capacities[list], members->count);
            memPrefetch(next->lists[list], sizeof(BlobList) + size_t(written) * sizeof(UnivObject*));
        }
    }
    ListNode* second = ahead->next;
    if (second == nullptr) {
        return;
    }
    const Blob* after = static_cast<const Blob*>(second->object);
    memPrefetch(after->members, sizeof(BlobList) + size_t(after->membersCapacity) * sizeof(UnivObject*));
    if (second->next != nullptr) {
        memPrefetch(second->next->object, sizeof(Blob));
    }
}

static void bobRefreshExisting(LinkedList* blobs)
{
    ListNode* node = blobs->head;
    while (node != nullptr) {
        ListNode* next = node->next;
        if (next != nullptr) {
            bobResortPrefetch(next);
        }
        Blob* blob = static_cast<Blob*>(node->object);
        if (bobStillValid(blob)) {
            bobKeep(blob);
        } else {
            listNodeDetach(node);
            bobFree(blob);
        }
        node = next;
    }
}

// Clustering mass of an object, or a negative value when it seeds no blob
// (its blob is cleared for the kinds placed later or never).
static float bobSeedMass(UnivObject* object)
{
    switch (object->objtype) {
    case OBJ_ShipType:
    case OBJ_NebulaType:
    case OBJ_GasType:
    case OBJ_DustType:
        return object->statics->mass;
    case OBJ_AsteroidType:
        if (static_cast<ResourceObject*>(object)->resourceType == 0) {
            object->blob = nullptr;
            return -1.0f;
        }
        return object->statics->mass;
    case OBJ_DerelictType:
        if (static_cast<const DerelictStatics*>(object->statics)->worldRender != 0) {
            return -1.0f;
        }
        return object->statics->mass;
    case OBJ_MissileType:
        if (bobIsMine(object)) {
            return 0.1f;
        }
        object->blob = nullptr;
        return -1.0f;
    case OBJ_BulletType:
        object->blob = nullptr;
        return -1.0f;
    default:
        return -1.0f;
    }
}

static int bobSortKeyAfter(void* a, void* b)
{
    return static_cast<Blob*>(a)->sortKey > static_cast<Blob*>(b)->sortKey ? 1 : 0;
}

// A blob of the list by the bits of its sort key, for bobSortByKey.
struct BobKeyed {
    uint32_t bits;
    ListNode* node;
};

// Digits of a key's bits, least significant first, one pass each.
constexpr int BOB_KEY_DIGITS = 4;
constexpr int BOB_KEY_DIGIT_BITS = 8;
constexpr uint32_t BOB_KEY_BUCKETS = 1u << BOB_KEY_DIGIT_BITS;

static uint32_t bobKeyDigit(uint32_t bits, int digit)
{
    return (bits >> (digit * BOB_KEY_DIGIT_BITS)) & (BOB_KEY_BUCKETS - 1);
}

// Sorts the list by sort key, in the order listSortMerge gives it with
// bobSortKeyAfter: nearest first, equal keys in list order.  A stable sort
// has only that one outcome while the keys are numbers, and the bits of
// floats that are neither negative nor -0 order as the floats do, equal
// only when the floats are: so the keys are sorted by their bits, a digit a
// pass, each pass keeping the order of equal digits, and the list is linked
// again in that order.  Squared distances are never negative; a key that is
// not a number compares equal to every other, which orders no two sorts
// alike, so a list with such a key (or a negative one) goes through
// listSortMerge itself.
static void bobSortByKey(LinkedList* blobs)
{
    const uint32_t count = blobs->count;
    if (count < 2) {
        return;
    }
    auto* entries = static_cast<BobKeyed*>(memAlloc(2 * size_t(count) * sizeof(BobKeyed), 0));
    uint32_t buckets[BOB_KEY_DIGITS][BOB_KEY_BUCKETS] = {};
    uint32_t index = 0;
    for (ListNode* node = blobs->head; node != nullptr; node = node->next) {
        const float key = static_cast<const Blob*>(node->object)->sortKey;
        if (std::isnan(key) || std::signbit(key)) {
            memRelease(entries);
            listSortMerge(blobs, bobSortKeyAfter);
            return;
        }
        const uint32_t bits = std::bit_cast<uint32_t>(key);
        entries[index++] = {bits, node};
        for (int digit = 0; digit < BOB_KEY_DIGITS; ++digit) {
            ++buckets[digit][bobKeyDigit(bits, digit)];
        }
    }
    BobKeyed* from = entries;
    BobKeyed* to = entries + count;
    for (int digit = 0; digit < BOB_KEY_DIGITS; ++digit) {
        uint32_t* starts = buckets[digit];
        if (starts[bobKeyDigit(from[0].bits, digit)] == count) {
            continue; // every key has this digit: the pass would move nothing
        }
        uint32_t start = 0;
        for (uint32_t bucket = 0; bucket < BOB_KEY_BUCKETS; ++bucket) {
            const uint32_t size = starts[bucket];
            starts[bucket] = start;
            start += size;
        }
        for (index = 0; index < count; ++index) {
            to[starts[bobKeyDigit(from[index].bits, digit)]++] = from[index];
        }
        BobKeyed* swap = from;
        from = to;
        to = swap;
    }
    listSetEmpty(blobs);
    for (index = 0; index < count; ++index) {
        listAppend(blobs, from[index].node, from[index].node->object);
    }
    memRelease(entries);
}

static float bobSortDistance(Blob* blob)
{
    if (blob->sortDistance == 0.0f || std::isnan(blob->sortDistance)) {
        blob->sortDistance = bobSqrt(blob->sortKey);
    }
    return blob->sortDistance;
}

// A absorbs B; the merged sphere has volume V.  A's member list grows by
// doubling, so a blob that absorbs many small ones copies each member only a
// few times; the bounds are the union of the two boxes.
static void bobMerge(Blob* a, Blob* b, float volume)
{
    const int32_t countA = a->members->count;
    const int32_t count = countA + b->members->count;
    if ((a->flags & BLOB_OWN_MEMBERS) == 0 || a->membersCapacity < count) {
        const int32_t capacity = count > 2 * countA ? count : 2 * countA;
        BlobList* members = bobListNew(capacity);
        std::memcpy(bobListEntries(members), bobListEntries(a->members), size_t(countA) * sizeof(UnivObject*));
        if ((a->flags & BLOB_OWN_MEMBERS) != 0) {
            memRelease(a->members);
        }
        a->members = members;
        a->membersCapacity = capacity;
    }
    std::memcpy(bobListEntries(a->members) + countA, bobListEntries(b->members),
                size_t(b->members->count) * sizeof(UnivObject*));
    a->members->count = count;
    for (BlobList*& list : a->lists) {
        if (list != nullptr) {
            memRelease(list);
            list = nullptr;
        }
    }
    a->flags = (a->flags & ~BLOB_KEPT) | (b->flags & BLOB_KEPT_MEMBERS) | BLOB_OWN_MEMBERS;
    a->boundsLow = {mathMin(a->boundsLow.x, b->boundsLow.x), mathMin(a->boundsLow.y, b->boundsLow.y),
                    mathMin(a->boundsLow.z, b->boundsLow.z)};
    a->boundsHigh = {mathMax(a->boundsHigh.x, b->boundsHigh.x), mathMax(a->boundsHigh.y, b->boundsHigh.y),
                     mathMax(a->boundsHigh.z, b->boundsHigh.z)};
    bobBoundsOfBox(a->boundsLow, a->boundsHigh, &a->centre, &a->radius);
    a->volume = volume;
    a->invVolume = 1.0f / volume;
    a->mass += b->mass;
    a->sortDistance = 0.0f;
    a->sortKey = vecDistanceSquared(a->centre, bobReference);
    a->resourceTotal += b->resourceTotal;
    listNodeDetach(&b->node);
    bobFree(b);
}

static void bobStatsUpdate(Blob* blob);
static void bobKeptRelease(Blob* blob);

// The tests of the sweep after its stop test: A absorbs B (true) when the
// two spheres overlap by the overlap factor and the merged sphere is denser
// than either, or dense enough and below the biggest radius.  The cheap
// tests come first.
static bool bobTryMerge(Blob* a, float dA, Blob* b)
{
    const float overlap = bobSettings->overlapFactor;
    const float biggest = bobSettings->biggestRadius;
    const float dB = bobSortDistance(b);
    const float m = a->radius + b->radius;
    const float o = bobSettings->overlapRoot * m;
    const float dx = a->centre.x - b->centre.x;
    const float dy = a->centre.y - b->centre.y;
    const float dz = a->centre.z - b->centre.z;
    if (dB - dA > o || dx < -o || dx > o || dy < -o || dy > o || dz < -o || dz > o) {
        return false;
    }
    const float d = dx * dx + dy * dy + dz * dz;
    if (d > overlap * m * m) {
        return false;
    }
    const float r = (a->radius + bobSqrt(d) + b->radius) * 0.5f;
    const float volume = BOB_SPHERE_VOLUME * r * r * r;
    const float density = (a->mass + b->mass) / volume;
    const float densityA = a->mass * a->invVolume;
    const float densityB = b->mass * b->invVolume;
    if (density > mathMax(densityA, densityB) || (density > bobSettings->densityHigh && r < biggest)) {
        bobMerge(a, b, volume);
        return true;
    }
    return false;
}

static bool bobSweepStops(const Blob* a, float dA, float dB)
{
    return dB - dA > bobSettings->biggestRadius + a->radius;
}

// The rest of A's turn from the blob at node on, blob by blob in list order.
static int bobTurnWalk(Blob* a, float dA, ListNode* node, BobGrid* grid)
{
    int merges = 0;
    while (node != nullptr) {
        Blob* b = static_cast<Blob*>(node->object);
        ListNode* next = node->next;
        if (bobSweepStops(a, dA, bobSortDistance(b))) {
            break;
        }
        const int32_t rank = b->sweepRank;
        if (bobTryMerge(a, dA, b)) {
            ++merges;
            if (grid != nullptr) {
                bobgridRemove(grid, rank);
            }
        }
        node = next;
    }
    return merges;
}

// A's turn through the index: only the blobs that may pass the cube test
// are tried, in list order, up to the stop.  The blobs of one gather serve
// the turn as long as A's cube and stop stay within what it covered; when
// the index would cost more than walking (A has grown over many cells), the
// turn goes on by walking from where it is.
static int bobTurnIndexed(Blob* a, float dA, BobGrid* grid)
{
    const float biggest = bobSettings->biggestRadius;
    int merges = 0;
    int32_t at = a->sweepRank;
    ListNode* resume = a->node.next;
    int32_t stop = bobgridStop(grid, at, dA, biggest + a->radius);
    // Walking costs about one step per blob up to the stop.
    double budget = 2.0 * double(stop - at) + 64.0;
    const int32_t* ranks = nullptr;
    int32_t n = 0;
    int32_t next = 0;
    int32_t gatheredStop = -1;
    Vector3 gatheredCentre = a->centre;
    float gatheredRadius = a->radius;
    for (;;) {
        if (gatheredStop < stop || !bobgridCovers(grid, &gatheredCentre, gatheredRadius, &a->centre, a->radius)) {
            gatheredCentre = a->centre;
            gatheredRadius = a->radius;
            gatheredStop = stop;
            n = bobgridGather(grid, &gatheredCentre, gatheredRadius, at, gatheredStop, &budget, &ranks);
            if (n < 0) {
                return merges + bobTurnWalk(a, dA, resume, grid);
            }
            next = 0;
        }
        bool merged = false;
        for (; next < n && ranks[next] < stop && !merged; ++next) {
            Blob* b = bobSweepOrder[ranks[next]];
            at = ranks[next];
            resume = b->node.next;
            merged = bobTryMerge(a, dA, b);
        }
        if (!merged) {
            return merges;
        }
        ++merges;
        bobgridRemove(grid, at);
        stop = bobgridStop(grid, at, dA, biggest + a->radius);
    }
}

// Below this many blobs a sweep walks without an index.
constexpr uint32_t BOB_SWEEP_INDEX_FROM = 48;

static int bobSweep(LinkedList* blobs)
{
    BobGrid* grid = nullptr;
    if (blobs->count >= BOB_SWEEP_INDEX_FROM) {
        bobSweepOrder = static_cast<Blob**>(memAlloc(size_t(blobs->count) * sizeof(Blob*), 0));
        int32_t rank = 0;
        for (ListNode* node = blobs->head; node != nullptr; node = node->next, ++rank) {
            Blob* blob = static_cast<Blob*>(node->object);
            bobSortDistance(blob);
            blob->sweepRank = rank;
            bobSweepOrder[rank] = blob;
        }
        grid = bobgridNew(bobSweepOrder, rank, bobSettings->overlapRoot);
    }
    int merges = 0;
    for (ListNode* nodeA = blobs->head; nodeA != nullptr; nodeA = nodeA->next) {
        Blob* a = static_cast<Blob*>(nodeA->object);
        const float dA = bobSortDistance(a);
        merges += grid != nullptr ? bobTurnIndexed(a, dA, grid) : bobTurnWalk(a, dA, nodeA->next, nullptr);
    }
    bobgridFree(grid);
    if (bobSweepOrder != nullptr) {
        memRelease(bobSweepOrder);
        bobSweepOrder = nullptr;
    }
    return merges;
}

// Sweeps until a whole sweep merges nothing (the list is not re-sorted
// between sweeps), then releases the kept marks and computes the statistics
// of every blob that is not kept as it was.
static void bobMergePass(LinkedList* blobs)
{
    while (bobSweep(blobs) > 0) {
    }
    for (ListNode* node = blobs->head; node != nullptr; node = node->next) {
        Blob* blob = static_cast<Blob*>(node->object);
        if ((blob->flags & BLOB_KEPT_MEMBERS) != 0) {
            bobKeptRelease(blob);
        }
        if ((blob->flags & BLOB_KEPT) == 0) {
            bobStatsUpdate(blob);
        }
    }
}

static void bobKeptRelease(Blob* blob)
{
    UnivObject** entries = bobListEntries(blob->members);
    for (int32_t index = 0; index < blob->members->count; ++index) {
        entries[index]->flags &= ~BOB_KEPT_MARK;
    }
    blob->flags &= ~BLOB_KEPT_MEMBERS;
}

// Statistics of one ship member.
static void bobStatsShip(Blob* blob, Ship* ship, Ship** alertProbe, Ship** alertWell)
{
    const auto* statics = univShipStaticsOf(ship);
    const bool friendly = allianceShipIsFriendly(ship, universe.curPlayer) != 0;
    if (friendly) {
        ++blob->friendlyShipCount;
    } else {
        const int32_t shipClass = statics->shipclass;
        if (shipClass >= CLASS_HeavyCruiser && shipClass <= CLASS_Frigate) {
            ++blob->enemyCapitalCount;
        } else if (shipClass == CLASS_Corvette || shipClass == CLASS_Fighter) {
            ++blob->enemyStrikeCount;
        } else {
            ++blob->enemyOtherCount;
        }
        if ((ship->flags & SOF_Cloaked) == 0) {
            blob->flags |= BLOB_ENEMY_VISIBLE;
        }
    }
    blob->shipMass += statics->mass;
    const bool salvaged = (ship->flags & SOF_Salvaged) != 0;
    if (ship->owner == universe.curPlayer && !salvaged) {
        blob->flags |= BLOB_FRIENDLY;
        if (ship->shipType == Probe) {
            blob->flags |= BLOB_PROBE;
        } else if (ship->shipType == Carrier) {
            blob->flags |= BLOB_CARRIER;
        } else if (ship->shipType == Mothership) {
            blob->flags |= BLOB_MOTHERSHIP;
        }
    } else if (friendly && !salvaged) {
        blob->flags |= BLOB_FRIENDLY;
    } else if (ship->shipType == Probe) {
        *alertProbe = ship;
    } else if (ship->shipType == GravWellGenerator && ship->typeData != nullptr && ship->typeDataSize >= 4) {
        int32_t active;
        std::memcpy(&active, ship->typeData, sizeof active);
        if (active != 0) {
            *alertWell = ship;
        }
    }
    if (ship->recentAttackerTicks != 0) {
        blob->flags |= BLOB_ATTACKED;
    }
    if (ship->firing != 0) {
        blob->flags |= BLOB_FIRING;
    }
}

static void bobStatsUpdate(Blob* blob)
{
    blob->resourceTotal = 0;
    blob->asteroidResources = 0;
    blob->cloudResources = 0;
    blob->dustCloudCount = 0;
    blob->asteroidCount = 0;
    blob->enemyCapitalCount = 0;
    blob->enemyStrikeCount = 0;
    blob->enemyOtherCount = 0;
    blob->friendlyShipCount = 0;
    blob->shipMass = 0.0f;
    blob->flags &= BLOB_KEPT | BLOB_KEPT_MEMBERS | BLOB_OWN_RECORD | BLOB_OWN_MEMBERS;
    blob->radius = mathMax(blob->radius, bobSettings->smallestRadius);
    Ship* alertProbe = nullptr;
    Ship* alertWell = nullptr;
    UnivObject** entries = bobListEntries(blob->members);
    for (int32_t index = 0; index < blob->members->count; ++index) {
        UnivObject* object = entries[index];
        if (object->objtype == OBJ_ShipType) {
            bobStatsShip(blob, static_cast<Ship*>(object), &alertProbe, &alertWell);
            continue;
        }
        if (!bobIsResourceKind(object->objtype)) {
            continue;
        }
        const int32_t value = static_cast<const ResourceStatics*>(object->statics)->resourcevalue;
        if (object->objtype == OBJ_AsteroidType) {
            blob->flags |= BLOB_ASTEROID;
            ++blob->asteroidCount;
            blob->asteroidResources += value;
        } else if (object->objtype == OBJ_NebulaType) {
            blob->flags |= BLOB_NEBULA;
            blob->cloudResources += value;
        } else if (object->objtype == OBJ_DustType) {
            blob->flags |= BLOB_DUSTCLOUD;
            ++blob->dustCloudCount;
            blob->cloudResources += value;
        }
        blob->resourceTotal += value;
    }
    if ((blob->flags & BLOB_FRIENDLY) != 0) {
        if (alertProbe != nullptr) {
            chatterSayStatus(-1, STAT_F_EnemyProbe_Detected, -1, &alertProbe->position);
        }
        if (alertWell != nullptr) {
            chatterSayStatus(-1, STAT_F_GravWellDetected, -1, &alertWell->position);
        }
    }
    if (camPlayerOut != 0) {
        blob->flags |= BLOB_PROBE;
    }
}

// Writes the object at the next place of one of the blob's category lists;
// false when the blob has no such list or it is full.
static bool bobFillOne(Blob* blob, int32_t* next, int32_t list, UnivObject* object)
{
    BlobList* entries = blob->lists[list];
    if (entries == nullptr || next[list] >= blob->capacities[list]) {
        return false;
    }
    bobListEntries(entries)[next[list]++] = object;
    return true;
}

static void bobRaise(float* maximum, float value)
{
    if (value > *maximum) {
        *maximum = value;
    }
}

// Writes every member into its category lists in member order and refreshes
// the maxima: the lists of bobCategories, each written list raising its
// maximum (a radius for the ship and obstacle lists by size, a collision
// size for all ships, resources and derelicts).  The maxima are kept in
// locals until the end, out of reach of the writes into the lists.
static void bobListsFill(Blob* blob)
{
    float maxShipSize = 0.0f;
    float maxSmallShipRadius = 0.0f;
    float maxBigShipRadius = 0.0f;
    float maxBigObstacleRadius = 0.0f;
    float maxSmallObstacleRadius = 0.0f;
    float maxResourceSize = 0.0f;
    float maxDerelictSize = 0.0f;
    int32_t next[BOB_LIST_COUNT] = {};
    UnivObject** entries = bobListEntries(blob->members);
    const int32_t count = blob->members->count;
    for (int32_t index = 0; index < count; ++index) {
        UnivObject* object = entries[index];
        // Bullets have no statics and add to no maximum.
        const ObjStatics* statics = object->statics;
        const float radius = statics != nullptr ? statics->collision.sphereRadius : 0.0f;
        const float size = statics != nullptr ? statics->collision.collspheresize : 0.0f;
        const bool big = radius >= BOB_BIG_RADIUS;
        const uint32_t kind = object->objtype;
        if ((object->flags & SOF_TakesDamage) != 0 && kind != OBJ_MissileType) {
            if (big) {
                if (bobFillOne(blob, next, BOB_BIG_OBSTACLES, object)) {
                    bobRaise(&maxBigObstacleRadius, radius);
                }
            } else if (bobFillOne(blob, next, BOB_SMALL_OBSTACLES, object)) {
                bobRaise(&maxSmallObstacleRadius, radius);
            }
        }
        switch (kind) {
        case OBJ_ShipType:
            if (big) {
                if (bobFillOne(blob, next, BOB_BIG_SHIPS, object)) {
                    bobRaise(&maxBigShipRadius, radius);
                }
            } else if (bobFillOne(blob, next, BOB_SMALL_SHIPS, object)) {
                bobRaise(&maxSmallShipRadius, radius);
            }
            if (bobFillOne(blob, next, BOB_ALL_SHIPS, object)) {
                bobRaise(&maxShipSize, size);
            }
            break;
        case OBJ_BulletType:
            bobFillOne(blob, next, BOB_BULLETS, object);
            break;
        case OBJ_AsteroidType:
        case OBJ_NebulaType:
        case OBJ_GasType:
        case OBJ_DustType:
            if (bobFillOne(blob, next, BOB_RESOURCES, object)) {
                bobRaise(&maxResourceSize, size);
            }
            break;
        case OBJ_DerelictType:
            if (bobFillOne(blob, next, BOB_DERELICTS, object)) {
                bobRaise(&maxDerelictSize, size);
            }
            break;
        case OBJ_MissileType:
            bobFillOne(blob, next, bobIsMine(object) ? BOB_MINES : BOB_MISSILES, object);
            break;
        default:
            break;
        }
    }
    blob->rayReach = 0.0f;
    blob->maxShipSize = maxShipSize;
    blob->maxSmallShipRadius = maxSmallShipRadius;
    blob->maxBigShipRadius = maxBigShipRadius;
    blob->maxBigObstacleRadius = maxBigObstacleRadius;
    blob->maxSmallObstacleRadius = maxSmallObstacleRadius;
    blob->maxResourceSize = maxResourceSize;
    blob->maxDerelictSize = maxDerelictSize;
}

static void bobMembersDistance(Blob* blob)
{
    UnivObject** entries = bobListEntries(blob->members);
    for (int32_t index = 0; index < blob->members->count; ++index) {
        entries[index]->blobDistance = bobDistanceTo(entries[index], blob->centre);
        entries[index]->blob = blob;
    }
    bobSortEntries(entries, blob->members->count);
}

static void bobCategorise(LinkedList* blobs)
{
    for (ListNode* node = blobs->head; node != nullptr; node = node->next) {
        if (node->next != nullptr) {
            bobResortPrefetch(node->next);
        }
        Blob* blob = static_cast<Blob*>(node->object);
        bobMembersDistance(blob);
        if ((blob->flags & BLOB_KEPT) != 0) {
            // The lists stay, but take the new member order: the collision
            // passes of this tick enter them by distance.
            blob->flags &= ~BLOB_KEPT;
            bobListsFill(blob);
            continue;
        }
        int32_t counts[BOB_LIST_COUNT] = {};
        UnivObject** entries = bobListEntries(blob->members);
        for (int32_t index = 0; index < blob->members->count; ++index) {
            int32_t lists[4];
            const int n = bobCategories(entries[index], lists);
            for (int k = 0; k < n; ++k) {
                ++counts[lists[k]];
            }
        }
        for (int32_t list = 0; list < BOB_LIST_COUNT; ++list) {
            blob->capacities[list] = counts[list] + 10;
            blob->lists[list] = bobListNew(blob->capacities[list]);
            blob->lists[list]->count = counts[list];
        }
        blob->membersCapacity = blob->members->count;
        bobListsFill(blob);
    }
}

// Makes the build's surviving blobs heap blocks of their own.
static void bobMakePermanent(LinkedList* blobs)
{
    ListNode* node = blobs->head;
    while (node != nullptr) {
        ListNode* next = node->next;
        Blob* blob = static_cast<Blob*>(node->object);
        if ((blob->flags & BLOB_OWN_MEMBERS) == 0 || blob->membersCapacity != blob->members->count) {
            BlobList* members = bobListNew(blob->members->count);
            std::memcpy(bobListEntries(members), bobListEntries(blob->members),
                        size_t(blob->members->count) * sizeof(UnivObject*));
            members->count = blob->members->count;
            if ((blob->flags & BLOB_OWN_MEMBERS) != 0) {
                memRelease(blob->members);
            }
            blob->members = members;
            blob->membersCapacity = members->count;
            blob->flags |= BLOB_OWN_MEMBERS;
        }
        if ((blob->flags & BLOB_OWN_RECORD) == 0) {
            auto* copy = static_cast<Blob*>(memAlloc(sizeof(Blob), MEM_POOLED));
            std::memcpy(static_cast<void*>(copy), blob, sizeof(Blob));
            copy->flags |= BLOB_OWN_RECORD;
            listInsertAfter(&blob->node, &copy->node, copy);
            listNodeDetach(&blob->node);
        }
        node = next;
    }
}

// Bullets and flying missiles join their target's blob, or the nearest one.
static void bobPlaceWeapon(LinkedList* blobs, UnivObject* weapon, const UnivObject* target)
{
    if (target != nullptr && target->blob != nullptr) {
        bobAddObjectTo(target->blob, weapon);
    } else {
        bobAddObjectToNearest(blobs, weapon);
    }
}

static void bobPlaceWeapons(LinkedList* blobs)
{
    for (ListNode* node = universe.bullets.head; node != nullptr; node = node->next) {
        auto* bullet = static_cast<Bullet*>(node->object);
        bobPlaceWeapon(blobs, bullet, bullet->target);
    }
    for (ListNode* node = universe.missiles.head; node != nullptr; node = node->next) {
        auto* missile = static_cast<Missile*>(node->object);
        if ((missile->flags & SOF_Dead) == 0 && missile->missileType != MISSILE_Mine) {
            bobPlaceWeapon(blobs, missile, missile->target);
        }
    }
}

// The temporary storage of one clustering run: a blob record and a
// one-entry member list for every object that may seed a blob.
struct BobRun {
    Blob* records;
    uint8_t* memberBlock;
    uint32_t used;
    float volume; // of the start sphere
};

static bool bobSettingsUsable(const BobProperties* settings)
{
    // Until their script is read, spheres of no size would give no density.
    return settings->startSphereSize > 0.0f && settings->smallestRadius > 0.0f;
}

static void bobRunStart(BobRun* run, uint32_t n)
{
    run->records = static_cast<Blob*>(memAlloc(size_t(n) * sizeof(Blob), 0));
    run->memberBlock = static_cast<uint8_t*>(memAlloc(size_t(n) * bobListBytes(1), 0));
    run->used = 0;
    const float s = bobSettings->startSphereSize;
    run->volume = BOB_SPHERE_VOLUME * s * s * s;
}

// Appends a temporary blob of the one object to the list.
static void bobSeed(BobRun* run, LinkedList* blobs, UnivObject* object, float mass)
{
    Blob* blob = &run->records[run->used];
    std::memset(static_cast<void*>(blob), 0, sizeof(Blob));
    blob->centre = object->position;
    blob->radius = bobSettings->startSphereSize;
    blob->volume = run->volume;
    blob->invVolume = 1.0f / run->volume;
    blob->mass = mass;
    auto* members = reinterpret_cast<BlobList*>(run->memberBlock + size_t(run->used) * bobListBytes(1));
    members->count = 1;
    members->reserved = 0;
    bobListEntries(members)[0] = object;
    blob->members = members;
    blob->membersCapacity = 1;
    blob->subBlobs.count = BOB_NO_SUBBLOBS;
    bobBoundsBox(members, &blob->boundsLow, &blob->boundsHigh);
    blob->sortKey = vecDistanceSquared(object->position, bobReference);
    listAppend(blobs, &blob->node, blob);
    ++run->used;
}

// Sorts the list by distance from the reference point, merges, makes the
// survivors permanent and releases the temporary storage.
static void bobRunFinish(BobRun* run, LinkedList* blobs)
{
    bobSortByKey(blobs);
    bobMergePass(blobs);
    bobMakePermanent(blobs);
    memRelease(run->memberBlock);
    memRelease(run->records);
}

void bobBuild(BobProperties* settings, LinkedList* blobs)
{
    if (!bobSettingsUsable(settings)) {
        return;
    }
    bobSettings = settings;
    bobReference = {0.0f, 0.0f, 0.0f};
    if (blobs->count != 0) {
        bobRefreshExisting(blobs);
    }
    const uint32_t n = universe.allObjects.count;
    if (n == 0) {
        return;
    }
    BobRun run;
    bobRunStart(&run, n);
    for (ListNode* node = universe.allObjects.head; node != nullptr; node = node->next) {
        UnivObject* object = static_cast<UnivObject*>(node->object);
        if ((object->flags & (SOF_Dead | BOB_KEPT_MARK)) != 0) {
            continue;
        }
        const float mass = bobSeedMass(object);
        if (mass >= 0.0f) {
            bobSeed(&run, blobs, object, mass);
        }
    }
    bobRunFinish(&run, blobs);
    bobCategorise(blobs);
    bobPlaceWeapons(blobs);
}

// Clustering mass of a member of a filtered collection, or a negative value
// when it takes no part.
static float bobCollectMass(const UnivObject* object)
{
    switch (object->objtype) {
    case OBJ_ShipType:
        return static_cast<const Ship*>(object)->shipType == Drone ? -1.0f : object->statics->mass;
    case OBJ_AsteroidType:
    case OBJ_NebulaType:
    case OBJ_GasType:
    case OBJ_DustType:
        return object->statics->mass;
    case OBJ_DerelictType:
        return static_cast<const DerelictStatics*>(object->statics)->worldRender != 0 ? -1.0f
                                                                                       : object->statics->mass;
    default:
        return -1.0f;
    }
}

void bobCollectFiltered(BobProperties* settings, LinkedList* out, Blob* source, BobFilterFn filter)
{
    listSetEmpty(out);
    if (!bobSettingsUsable(settings) || source->members == nullptr || source->members->count == 0) {
        return;
    }
    bobSettings = settings;
    bobReference = source->centre;
    BobRun run;
    bobRunStart(&run, uint32_t(source->members->count));
    UnivObject** entries = bobListEntries(source->members);
    for (int32_t index = 0; index < source->members->count; ++index) {
        UnivObject* object = entries[index];
        if (filter(source, object) == 0) {
            continue;
        }
        const float mass = bobCollectMass(object);
        if (mass >= 0.0f) {
            bobSeed(&run, out, object, mass);
        }
    }
    bobRunFinish(&run, out);
}

void bobMembersResortAll(LinkedList* blobs)
{
    for (ListNode* node = blobs->head; node != nullptr; node = node->next) {
        if (node->next != nullptr) {
            bobResortPrefetch(node->next);
        }
        bobMembersResort(static_cast<Blob*>(node->object));
    }
}

void bobMembersResort(Blob* blob)
{
    uint32_t flags = blob->flags & ~uint32_t(BLOB_ATTACKED | BLOB_FIRING);
    UnivObject** entries = bobListEntries(blob->members);
    for (int32_t index = 0; index < blob->members->count; ++index) {
        UnivObject* object = entries[index];
        if (object->objtype == OBJ_ShipType) {
            const Ship* ship = static_cast<const Ship*>(object);
            if (ship->recentAttackerTicks != 0) {
                flags |= BLOB_ATTACKED;
            }
            if (ship->firing != 0) {
                flags |= BLOB_FIRING;
            }
        }
        object->blobDistance = bobDistanceTo(object, blob->centre);
        object->blob = blob;
    }
    blob->flags = flags;
    bobSortEntries(entries, blob->members->count);
    bobListsFill(blob);
}

// Inserts the object at its place by distance (after its equals).
static void bobSortedInsert(BlobList* list, UnivObject* object)
{
    UnivObject** entries = bobListEntries(list);
    int32_t lo = 0;
    int32_t hi = list->count - 1;
    int32_t mid = 0;
    while (hi >= lo) {
        mid = (lo + hi) / 2;
        if (object->blobDistance <= entries[mid]->blobDistance) {
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    int32_t at = 0;
    if (list->count > 0) {
        at = object->blobDistance >= entries[mid]->blobDistance ? mid + 1 : mid;
    }
    std::memmove(entries + at + 1, entries + at, size_t(list->count - at) * sizeof(UnivObject*));
    entries[at] = object;
    ++list->count;
}

static void bobInsertGrowing(BlobList** list, int32_t* capacity, UnivObject* object)
{
    if ((*list)->count + 1 > *capacity) {
        *capacity += 10;
        *list = static_cast<BlobList*>(memResize(*list, bobListBytes(*capacity), MEM_POOLED));
    }
    bobSortedInsert(*list, object);
}

static void bobAddToLists(UnivObject* object, Blob* blob)
{
    int32_t lists[4];
    const int n = bobCategories(object, lists);
    for (int k = 0; k < n; ++k) {
        if (blob->lists[lists[k]] != nullptr) {
            bobInsertGrowing(&blob->lists[lists[k]], &blob->capacities[lists[k]], object);
        }
        // The ship and obstacle lists come first.
        if (lists[k] <= BOB_BIG_OBSTACLES) {
            blob->rayReach = 0.0f;
        }
    }
    bobInsertGrowing(&blob->members, &blob->membersCapacity, object);
}

void bobAddObjectTo(Blob* blob, UnivObject* object)
{
    object->blobDistance = bobDistanceTo(object, blob->centre);
    object->blob = blob;
    bobAddToLists(object, blob);
}

Blob* bobFindNearest(LinkedList* blobs, const UnivObject* object, float* distanceSquared)
{
    Blob* best = nullptr;
    float bestDistance = BOB_FAR;
    for (ListNode* node = blobs->head; node != nullptr; node = node->next) {
        Blob* blob = static_cast<Blob*>(node->object);
        const float d = vecDistanceSquared(object->position, blob->centre);
        if (d < bestDistance) {
            bestDistance = d;
            best = blob;
        }
    }
    *distanceSquared = bestDistance;
    return best;
}

void bobAddObjectToNearest(LinkedList* blobs, UnivObject* object)
{
    float distanceSquared;
    Blob* blob = bobFindNearest(blobs, object, &distanceSquared);
    if (blob == nullptr) {
        return;
    }
    object->blobDistance = bobSqrt(distanceSquared);
    object->blob = blob;
    bobAddToLists(object, blob);
}

// Removes the object from the list keeping the order; true when it was there.
static bool bobListRemoveOrdered(BlobList* list, const UnivObject* object)
{
    if (list == nullptr) {
        return false;
    }
    UnivObject** entries = bobListEntries(list);
    for (int32_t index = 0; index < list->count; ++index) {
        if (entries[index] == object) {
            std::memmove(entries + index, entries + index + 1, size_t(list->count - index - 1) * sizeof(UnivObject*));
            --list->count;
            return true;
        }
    }
    return false;
}

// Takes the object out of the blob's member and category lists; false when
// it is no member.
static bool bobRemoveFrom(Blob* blob, UnivObject* object)
{
    if (!bobListRemoveOrdered(blob->members, object)) {
        return false;
    }
    int32_t lists[4];
    const int n = bobCategories(object, lists);
    for (int k = 0; k < n; ++k) {
        bobListRemoveOrdered(blob->lists[lists[k]], object);
    }
    if (object->objtype == OBJ_ShipType || bobIsResourceKind(object->objtype)) {
        blob->flags |= BLOB_LOST_MEMBER;
    }
    return true;
}

void bobRemoveObject(UnivObject* object, LinkedList* blobs)
{
    // An object is a member of one blob at most, and that blob is the one its
    // blob field names: look there first.  The field may name a blob freed
    // since (an object no build placed), so it is only trusted once found in
    // the list; otherwise every blob is searched.
    Blob* home = nullptr;
    for (ListNode* node = blobs->head; node != nullptr && home == nullptr; node = node->next) {
        if (node->object == object->blob) {
            home = object->blob;
        }
    }
    if (home != nullptr && bobRemoveFrom(home, object)) {
        return;
    }
    for (ListNode* node = blobs->head; node != nullptr; node = node->next) {
        Blob* blob = static_cast<Blob*>(node->object);
        if (blob != home && bobRemoveFrom(blob, object)) {
            return;
        }
    }
}

void bobRemoveForMove(Blob* blob, UnivObject* missile)
{
    bobListRemoveOrdered(blob->members, missile);
    bobListRemoveOrdered(blob->lists[bobIsMine(missile) ? BOB_MINES : BOB_MISSILES], missile);
    missile->blob = nullptr;
}

void bobTreeFree(LinkedList* blobs)
{
    while (blobs->head != nullptr) {
        Blob* blob = static_cast<Blob*>(blobs->head->object);
        listNodeDetach(&blob->node);
        bobFree(blob);
    }
}

void bobBiggestRadiusReset()
{
    univBobProperties.biggestRadius = univBobProperties.biggestRadiusScript;
}

void bobBiggestRadiusForLevel()
{
    bobBiggestRadiusReset();
    if (singlePlayerGame != 0 && singlePlayerMission == 6) {
        univBobProperties.biggestRadius = SINGLEPLAYER_BOBBIGGESTRADIUS_LEVEL6;
    }
}
