// Collision detection: world collision data and the box and ray tests.
#include "universe/coll.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/calllog.h"
#include "core/mem.h"
#include "effects/etg.h"
#include "net/alliance.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "orders/tactics.h"
#include "script/nis.h"
#include "script/sp.h"
#include "shiptypes/defensefighter.h"
#include "shiptypes/dfgfrigate.h"
#include "shiptypes/salcap.h"
#include "universe/attach.h"
#include "universe/bob.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/statics.h"
#include "universe/univ.h"
#include "universe/univdamage.h"
#include "universe/univdeath.h"
#include "universe/univdraw.h"

uint32_t collNavigations = 0;
uint32_t collNavCandidates = 0;
uint32_t collNavTests = 0;
CollStats collStats = {};

static Vector3 collColumn(const Matrix3& m, int column, float scale)
{
    switch (column) {
    case 0:
        return {m.m11 * scale, m.m21 * scale, m.m31 * scale};
    case 1:
        return {m.m12 * scale, m.m22 * scale, m.m32 * scale};
    default:
        return {m.m13 * scale, m.m23 * scale, m.m33 * scale};
    }
}

static bool collHasBox(const UnivObject* object)
{
    return object->statics->collision.boxExtent.x != 0.0f;
}

void collBoxCornersUpdate(UnivObject* object)
{
    if (!collHasBox(object)) {
        return;
    }
    const StaticsCollision& coll = object->statics->collision;
    Vector3* c = object->worldBox;
    mat3TransformVec(&c[0], &object->rotation, &coll.boxCorner);
    const Vector3 up = collColumn(object->rotation, 0, coll.boxExtent.x);
    const Vector3 right = collColumn(object->rotation, 1, coll.boxExtent.y);
    const Vector3 forward = collColumn(object->rotation, 2, coll.boxExtent.z);
    c[1] = vecAdd(c[0], right);
    c[2] = vecAdd(c[1], forward);
    c[3] = vecAdd(c[0], forward);
    c[4] = vecAdd(c[0], up);
    c[5] = vecAdd(c[1], up);
    c[6] = vecAdd(c[2], up);
    c[7] = vecAdd(c[3], up);
}

void collUpdateWorldBounds(UnivObject* object)
{
    if ((object->flags & SOF_Impactable) == 0 || object->statics == nullptr) {
        return;
    }
    mat3TransformVec(&object->worldSphereOffset, &object->rotation, &object->statics->collision.sphereCentre);
    object->worldCollCentre = vecAdd(object->position, object->worldSphereOffset);
    collBoxCornersUpdate(object);
    if (object->objtype == OBJ_ShipType) {
        Ship* ship = static_cast<Ship*>(object);
        const auto* statics = univShipStaticsOf(ship);
        mat3TransformVec(&ship->engineOffset, &ship->rotation, &statics->engineNozzleOffset[0]);
        ship->enginePosition = vecAdd(ship->position, ship->engineOffset);
    }
}

void collBoxClear(StaticsCollision* collision)
{
    collision->boxCorner = {0.0f, 0.0f, 0.0f};
    collision->boxExtent = {0.0f, 0.0f, 0.0f};
}

// p inside the box of o, with the faces moved out by tolerance.
static bool collInside(const UnivObject* o, const Vector3& p, float tolerance)
{
    const Vector3 low = vecSub(p, vecAdd(o->position, o->worldBox[0]));
    const Vector3 high = vecSub(p, vecAdd(o->position, o->worldBox[6]));
    for (int axis = 0; axis < 3; ++axis) {
        const Vector3 a = collColumn(o->rotation, axis, 1.0f);
        if (vecDot(&a, &high) > tolerance || vecDot(&a, &low) < -tolerance) {
            return false;
        }
    }
    return true;
}

int32_t collPointInBox(const UnivObject* object, const Vector3* point)
{
    if (!collHasBox(object)) {
        return 1;
    }
    return collInside(object, *point, 0.0f) ? 1 : 0;
}

int32_t collBoxCornerInBox(const UnivObject* a, const UnivObject* b)
{
    for (const Vector3& corner : b->worldBox) {
        if (collInside(a, vecAdd(b->position, corner), 1e-6f)) {
            return 1;
        }
    }
    return 0;
}

int32_t collBoxesIntersect(const UnivObject* a, const UnivObject* b)
{
    if (!collHasBox(a) || !collHasBox(b)) {
        return 1;
    }
    if (collBoxCornerInBox(a, b) != 0 || collBoxCornerInBox(b, a) != 0) {
        return 1;
    }
    const float diagonal = a->statics->collision.boxDiagonal;
    if (!(diagonal > 0.0f)) {
        return 0;
    }
    const Vector3 origin = vecAdd(a->position, a->worldBox[0]);
    const Vector3 span = vecSub(a->worldBox[6], a->worldBox[0]);
    const Vector3 direction = {span.x / diagonal, span.y / diagonal, span.z / diagonal};
    int32_t face;
    return collRayBoxHit(b, &origin, &direction, diagonal, &face) >= 0.0f ? 1 : 0;
}

static float collComponent(const Vector3& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

float collRayBoxHit(const UnivObject* object, const Vector3* origin, const Vector3* direction, float length,
                    int32_t* face)
{
    *face = -1;
    if (!collHasBox(object)) {
        return 0.0f;
    }
    const StaticsCollision& coll = object->statics->collision;
    const Vector3 fromPosition = vecSub(*origin, object->position);
    Vector3 local;
    mat3TransposeTransformVec(&local, &fromPosition, &object->rotation);
    enum Side { Low, High, Middle };
    Side side[3];
    float bound[3] = {0.0f, 0.0f, 0.0f};
    bool inside = true;
    for (int axis = 0; axis < 3; ++axis) {
        const float low = collComponent(coll.boxCorner, axis);
        const float high = low + collComponent(coll.boxExtent, axis);
        const float o = collComponent(local, axis);
        if (o < low) {
            side[axis] = Low;
            bound[axis] = low;
            inside = false;
        } else if (o > high) {
            side[axis] = High;
            bound[axis] = high;
            inside = false;
        } else {
            side[axis] = Middle;
        }
    }
    if (inside) {
        return 0.0f;
    }
    if (vecDot(&fromPosition, direction) > 0.0f) {
        return -1.0f;
    }
    Vector3 localDirection;
    mat3TransposeTransformVec(&localDirection, direction, &object->rotation);
    float t[3] = {-1.0f, -1.0f, -1.0f};
    for (int axis = 0; axis < 3; ++axis) {
        const float d = collComponent(localDirection, axis);
        if (side[axis] != Middle && d != 0.0f) {
            t[axis] = (bound[axis] - collComponent(local, axis)) / d;
        }
    }
    int best = 0;
    for (int axis = 1; axis < 3; ++axis) {
        if (t[axis] > t[best]) {
            best = axis;
        }
    }
    if (t[best] < 0.0f || t[best] > length) {
        return -1.0f;
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (axis == best) {
            continue;
        }
        const float low = collComponent(coll.boxCorner, axis);
        const float high = low + collComponent(coll.boxExtent, axis);
        const float hit = collComponent(local, axis) + t[best] * collComponent(localDirection, axis);
        if (!(hit > low && hit < high)) {
            return -1.0f;
        }
    }
    *face = side[best] == Low ? 2 * best + 1 : 2 * best;
    return t[best];
}

// ---- the blob refresh and the ship pass ---------------------------------------

void collBlobsRebuild()
{
    CALL_TRACE();
    if (universe.blobResetRequest != 0) {
        universe.blobResetRequest = 0;
        bobTreeFree(&universe.blobs);
    }
    bobBuild(&univBobProperties, &universe.blobs);
}

void collBlobsSortMembers()
{
    CALL_TRACE();
    bobMembersResortAll(&universe.blobs);
}

enum class CollPair : uint8_t { ShipShip, ShipResource, ShipDerelict };

static float collSize(const UnivObject* object)
{
    return object->statics->collision.collspheresize;
}

// A ship's docking partner: the host it flies at, hangs on or leaves.
static const Ship* collPartner(const Ship* ship)
{
    return ship->dockHostRef;
}

// The master of a research ship grouped into a station, else null.
static const Ship* collResearchMaster(const Ship* ship)
{
    if ((ship->flags & SOF_Grouped) == 0 || ship->researchLink == nullptr) {
        return nullptr;
    }
    return static_cast<const ResearchLink*>(ship->researchLink)->master;
}

// Ships that dock with each other, that both dock, or that belong to one
// research station do not collide.  Inlined into the pair test, which asks
// it of most ship pairs it meets.
[[gnu::always_inline]] static inline bool collDockedTogether(const Ship* a, const Ship* b)
{
    if (collPartner(a) == b || collPartner(b) == a || (collPartner(a) != nullptr && collPartner(b) != nullptr)) {
        return true;
    }
    const Ship* master = collResearchMaster(a);
    return master != nullptr && master == collResearchMaster(b);
}

// The salvage record of a salvage ship, else null.
static const SalCapData* collSalvage(const UnivObject* object)
{
    return object->objtype == OBJ_ShipType ? salCapDataGet(static_cast<const Ship*>(object)) : nullptr;
}

// x is a salvage ship latched on y.
static bool collLatchedOn(const UnivObject* x, const UnivObject* y)
{
    const SalCapData* data = collSalvage(x);
    return data != nullptr && data->prize == y && data->noPrizeCollision != 0;
}

// x rides a host that carries y, docks with y or with y's host, or that
// carries y too (directly or through a shared docking partner).
static bool collRidesWith(const Ship* x, const Ship* y)
{
    const ShipAttachment* ride = attachRecord(x);
    if (ride == nullptr) {
        return false;
    }
    const Ship* host = ride->host;
    if (host->shipType == SalCapCorvette && salCapTargetGet(host) == y) {
        return true;
    }
    const ShipAttachment* other = attachRecord(y);
    if (other == nullptr) {
        return collPartner(host) != nullptr && (collPartner(host) == y || collPartner(host) == collPartner(y));
    }
    return other->host == host || (collPartner(other->host) != nullptr && collPartner(other->host) == collPartner(x));
}

// x is a salvage ship and y the prize it let go last.
static bool collReleasedPrize(const UnivObject* x, const UnivObject* y)
{
    const SalCapData* data = collSalvage(x);
    return data != nullptr && data->releasedPrize == y;
}

// The player index of a ship's owner; 99 (none) for anything else.
static int32_t collPlayerIndex(const UnivObject* object)
{
    if (object->objtype != OBJ_ShipType || static_cast<const Ship*>(object)->owner == nullptr) {
        return 99;
    }
    return static_cast<const Ship*>(object)->owner->index;
}

// x is a kamikaze ship flying into y, its attack target.
static bool collKamikazeOn(const UnivObject* x, const UnivObject* y)
{
    return x->objtype == OBJ_ShipType && (static_cast<const Ship*>(x)->flags2 & SHIP2_Kamikaze) != 0 &&
           static_cast<const Ship*>(x)->target == y;
}

// What a kamikaze ship takes from the hit: its target's full health when
// that is a ship, else enough to end itself.
static float collKamikazeSelfDamage(const UnivObject* kamikaze, const UnivObject* target)
{
    return target->objtype == OBJ_ShipType ? target->statics->maxhealth : kamikaze->statics->maxhealth + 1.0f;
}

int32_t collKamikazeImpact(UnivObject* a, UnivObject* b)
{
    const bool aHits = collKamikazeOn(a, b);
    const bool bHits = collKamikazeOn(b, a);
    if (!aHits && !bHits) {
        return 0;
    }
    float damageA = 0.0f;
    float damageB = 0.0f;
    if (aHits) {
        damageA += collKamikazeSelfDamage(a, b);
        damageB += kamikazeDamage[static_cast<const Ship*>(a)->shipType];
    }
    if (bHits) {
        damageB += collKamikazeSelfDamage(b, a);
        damageA += kamikazeDamage[static_cast<const Ship*>(b)->shipType];
    }
    // A kamikaze ship that is not itself hit by one dies of the collision, by no one's hand.
    univInflictDamage(a, damageA, 0, bHits ? DEATH_Kamikaze : DEATH_Collision, bHits ? collPlayerIndex(b) : 99);
    univInflictDamage(b, damageB, 0, aHits ? DEATH_Kamikaze : DEATH_Collision, aHits ? collPlayerIndex(a) : 99);
    return 1;
}

// The tests of a candidate pair after the cheap ones of collPairTest (reach
// being the sum of the two collision sizes, d the offset of b's collision
// centre from a's); hands a contact to the responders.
static void collPairContact(UnivObject* a, UnivObject* b, float reach, Vector3 d, CollPair kind)
{
    const auto* shipA = static_cast<const Ship*>(a);
    const Ship* shipB = kind == CollPair::ShipShip ? static_cast<const Ship*>(b) : nullptr;
    if (kind != CollPair::ShipResource &&
        (collLatchedOn(a, b) || collLatchedOn(b, a) || ((a->flags | b->flags) & SOF_Hidden) != 0)) {
        return;
    }
    if (shipB != nullptr && (collRidesWith(shipA, shipB) || collRidesWith(shipB, shipA))) {
        return;
    }
    float distanceSquared = vecDot(&d, &d);
    float distance = float(mathFastSqrt(double(distanceSquared)));
    if (!(distance < reach) || collBoxesIntersect(a, b) == 0) {
        return;
    }
    if (distanceSquared < 1.0f) {
        d.x = 10.0f;
        distance = 10.0f;
        distanceSquared = 100.0f;
    }
    if (((a->flags | b->flags) & SOF_NotBumpable) != 0) {
        return;
    }
    if (collKamikazeImpact(a, b) == 0) {
        if (shipB != nullptr) {
            if (shipA->owner != shipB->owner && ((a->flags | b->flags) & SOF_Salvaged) == 0 &&
                !collReleasedPrize(a, b) && !collReleasedPrize(b, a)) {
                univCollisionDamage(a, b, &d, distance);
            }
        } else if (kind == CollPair::ShipResource && shipA->shipType != ResourceCollector) {
            univCollisionDamage(a, b, &d, distance);
        }
    }
    univCollisionPush(a, b, reach, &d, distance, distanceSquared);
}

// One candidate pair, counted: one of the two moved or turned this tick,
// their distances to the blob centre differ by at most the sum of their
// collision sizes, two ships are not docked together, a ship is not the host
// a derelict is handed to, and their collision centres lie within that sum
// on every axis, else nothing more is looked at.  Inlined into the walks,
// which meet far more pairs than pass these tests.
[[gnu::always_inline]] static inline void collPairTest(UnivObject* a, UnivObject* b, CollPair kind,
                                                       uint32_t* candidates, uint32_t* tests)
{
    ++*candidates;
    if (a->motionBits == 0 && b->motionBits == 0) {
        return;
    }
    const float reach = collSize(a) + collSize(b);
    if (std::fabs(a->blobDistance - b->blobDistance) > reach) {
        return;
    }
    if (kind == CollPair::ShipShip && collDockedTogether(static_cast<const Ship*>(a), static_cast<const Ship*>(b))) {
        return;
    }
    if (kind == CollPair::ShipDerelict && static_cast<const Derelict*>(b)->dockHostRef == a) {
        return;
    }
    ++*tests;
    const Vector3 d = vecSub(b->worldCollCentre, a->worldCollCentre);
    if (std::fabs(d.x) > reach || std::fabs(d.y) > reach || std::fabs(d.z) > reach) {
        return;
    }
    collPairContact(a, b, reach, d, kind);
}

// The two counters of a kind of pair.
static void collPairCounters(CollPair kind, uint32_t** candidates, uint32_t** tests)
{
    switch (kind) {
    case CollPair::ShipResource:
        *candidates = &collStats.shipResourceCandidates;
        *tests = &collStats.shipResourceTests;
        break;
    case CollPair::ShipDerelict:
        *candidates = &collStats.shipDerelictCandidates;
        *tests = &collStats.shipDerelictTests;
        break;
    default:
        *candidates = &collStats.shipShipCandidates;
        *tests = &collStats.shipShipTests;
        break;
    }
}

// First entry of the list whose distance to the centre is at least from.
static int32_t collFirstFrom(BlobList* list, float from)
{
    UnivObject** entries = bobListEntries(list);
    int32_t lo = 0;
    int32_t hi = list->count;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (entries[mid]->blobDistance < from) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}

// Every pair of one list once: each member with those after it within reach.
static void collWithinList(BlobList* list, float largest)
{
    UnivObject** entries = bobListEntries(list);
    for (int32_t i = 0; i < list->count; ++i) {
        UnivObject* a = entries[i];
        const float limit = a->blobDistance + largest + collSize(a);
        for (int32_t j = i + 1; j < list->count && !(entries[j]->blobDistance > limit); ++j) {
            collPairTest(a, entries[j], CollPair::ShipShip, &collStats.shipShipCandidates, &collStats.shipShipTests);
        }
    }
}

// Each member of the first list with the members of the second within reach.
static void collAcrossLists(BlobList* first, BlobList* second, float largest, CollPair kind)
{
    if (second->count == 0) {
        return;
    }
    uint32_t* candidates;
    uint32_t* tests;
    collPairCounters(kind, &candidates, &tests);
    UnivObject** entries = bobListEntries(first);
    UnivObject** others = bobListEntries(second);
    for (int32_t i = 0; i < first->count; ++i) {
        UnivObject* a = entries[i];
        const float reach = largest + collSize(a);
        const float limit = a->blobDistance + reach;
        for (int32_t j = collFirstFrom(second, a->blobDistance - reach);
             j < second->count && !(others[j]->blobDistance > limit); ++j) {
            collPairTest(a, others[j], kind, candidates, tests);
        }
    }
}

// Brings into the caches what the ship pass reads of the blobs ahead, one
// link of each chain a blob before the next: of every ship of the next blob
// the head (statics, distance, motion, collision centre) and the line of its
// docking partner, which every pair test reads; the ship, resource and
// derelict lists of the second; the record of the third.  Always inlined: the
// compiler counts a function that only prefetches as one without effects
// and drops its calls.
[[gnu::always_inline]] static inline void collShipPassPrefetch(const ListNode* next)
{
    const Blob* blob = static_cast<const Blob*>(next->object);
    const BlobList* all = blob->lists[BOB_ALL_SHIPS];
    if (all != nullptr) {
        UnivObject* const* entries = bobListEntries(const_cast<BlobList*>(all));
        for (int32_t index = 0; index < all->count; ++index) {
            const Ship* ship = static_cast<const Ship*>(entries[index]);
            memPrefetch(ship, offsetof(UnivObject, worldCollCentre) + sizeof(Vector3));
            __builtin_prefetch(&ship->dockHostRef);
        }
    }
    const ListNode* second = next->next;
    if (second == nullptr) {
        return;
    }
    const Blob* after = static_cast<const Blob*>(second->object);
    for (int32_t list : {BOB_ALL_SHIPS, BOB_SMALL_SHIPS, BOB_BIG_SHIPS, BOB_RESOURCES, BOB_DERELICTS}) {
        const BlobList* entries = after->lists[list];
        if (entries != nullptr) {
            memPrefetch(entries, sizeof(BlobList) + size_t(after->capacities[list]) * sizeof(UnivObject*));
        }
    }
    if (second->next != nullptr) {
        memPrefetch(second->next->object, sizeof(Blob));
    }
}

void collShipPass()
{
    CALL_TRACE();
    collStats.shipShipCandidates = 0;
    collStats.shipShipTests = 0;
    collStats.shipResourceCandidates = 0;
    collStats.shipResourceTests = 0;
    collStats.shipDerelictCandidates = 0;
    collStats.shipDerelictTests = 0;
    // While a cinematic plays ships pass through each other; the fourth
    // campaign mission keeps its big ships colliding.
    const bool cinematic = nisIsPlaying != 0;
    if (cinematic && !(singlePlayerGame != 0 && singlePlayerMission == 4)) {
        return;
    }
    for (ListNode* node = universe.blobs.head; node != nullptr; node = node->next) {
        if (node->next != nullptr) {
            collShipPassPrefetch(node->next);
        }
        Blob* blob = static_cast<Blob*>(node->object);
        if (blob->lists[BOB_ALL_SHIPS] == nullptr) {
            continue;
        }
        if (!cinematic) {
            collWithinList(blob->lists[BOB_SMALL_SHIPS], blob->maxSmallShipRadius);
        }
        collWithinList(blob->lists[BOB_BIG_SHIPS], blob->maxBigShipRadius);
        collAcrossLists(blob->lists[BOB_BIG_SHIPS], blob->lists[BOB_SMALL_SHIPS], blob->maxSmallShipRadius,
                        CollPair::ShipShip);
        if (cinematic) {
            continue;
        }
        collAcrossLists(blob->lists[BOB_ALL_SHIPS], blob->lists[BOB_RESOURCES], blob->maxResourceSize,
                        CollPair::ShipResource);
        collAcrossLists(blob->lists[BOB_ALL_SHIPS], blob->lists[BOB_DERELICTS], blob->maxDerelictSize,
                        CollPair::ShipDerelict);
    }
}

// ---- weapon pass ------------------------------------------------------------

// A weapon's path this tick: from origin along the unit direction for length.
struct CollRay {
    Vector3 origin;
    Vector3 direction;
    float length;
};

// Where the ray enters the sphere, when it does within the ray's length.
static bool collRaySphere(const CollRay& ray, const Vector3& centre, float radiusSquared, float* entry)
{
    const Vector3 v = vecSub(centre, ray.origin);
    const float along = vecDot(&v, &ray.direction);
    const float halfChordSquared = radiusSquared - (vecDot(&v, &v) - along * along);
    if (!(halfChordSquared > 0.0f)) {
        return false;
    }
    *entry = along - float(mathFastSqrt(double(halfChordSquared)));
    return *entry < ray.length;
}

// The full hit test of a weapon's ray on an object: its collision sphere,
// then its box; the distance along the ray and the face hit.
static bool collRayHits(const CollRay& ray, const UnivObject* object, float* distance, int32_t* face)
{
    float entry;
    if (!collRaySphere(ray, object->worldCollCentre, object->statics->collision.radiusSquared, &entry)) {
        return false;
    }
    *distance = collRayBoxHit(object, &ray.origin, &ray.direction, ray.length, face);
    return *distance >= 0.0f;
}

static bool collWithinReach(const UnivObject* weapon, const UnivObject* member, float travel)
{
    return !(std::fabs(member->blobDistance - weapon->blobDistance) > collSize(member) + travel);
}

// The ship types that act on bullets passing near them.
static bool collActsOnBullets(const UnivObject* member)
{
    if (member->objtype != OBJ_ShipType) {
        return false;
    }
    const int32_t type = static_cast<const Ship*>(member)->shipType;
    return type == DFGFrigate || type == DefenseFighter;
}

// A DFG frigate's field deflects the bullet inside it; a defense fighter may
// turn a beam on the bullet inside its bullet range.
static void collBulletNearShip(Ship* ship, Bullet* bullet)
{
    const Vector3 d = vecSub(ship->worldCollCentre, bullet->position);
    const float distanceSquared = vecDot(&d, &d);
    const auto* statics = univShipStaticsOf(ship);
    if (ship->shipType == DFGFrigate) {
        const auto* field = static_cast<const DFGStatics*>(statics->typeStaticData);
        if (field != nullptr && field->fieldRadiusSq > distanceSquared) {
            dfgFrigateBulletDeflect(ship, bullet, universe.time);
        }
    } else if (statics->bulletRangeSquared[ship->tactics] > distanceSquared) {
        defenseFighterBulletCheck(ship, bullet);
    }
}

// A defense fighter of the blob and whether the walk meets it in the small
// obstacles (else the big ones).
struct CollBulletGuard {
    Ship* fighter;
    bool small;
};

// The blob's defense fighters, in the order of its lists.
static std::vector<CollBulletGuard> collBulletGuards(const Blob* blob)
{
    std::vector<CollBulletGuard> guards;
    for (int32_t list : {BOB_SMALL_OBSTACLES, BOB_BIG_OBSTACLES}) {
        BlobList* members = blob->lists[list];
        for (int32_t i = 0; members != nullptr && i < members->count; ++i) {
            UnivObject* member = bobListEntries(members)[i];
            if (member->objtype == OBJ_ShipType && static_cast<Ship*>(member)->shipType == DefenseFighter) {
                guards.push_back({static_cast<Ship*>(member), list == BOB_SMALL_OBSTACLES});
            }
        }
    }
    return guards;
}

// A defense fighter acts on bullets within its whole bullet range, which
// reaches past the band of blob distances that the obstacle walk looks at:
// the bullet is offered first to the fighters the walk will not meet.
static void collBulletGuardsBeyondWalk(Bullet* bullet, const Blob* blob, const std::vector<CollBulletGuard>& guards)
{
    const float smallReach = blob->maxSmallObstacleRadius + bullet->travel;
    const float bigLimit = bullet->blobDistance + blob->maxBigObstacleRadius + bullet->travel;
    for (const CollBulletGuard& guard : guards) {
        const float d = guard.fighter->blobDistance;
        const bool walked = guard.small
                                ? !(d < bullet->blobDistance - smallReach) && !(d > bullet->blobDistance + smallReach)
                                : !(d > bigLimit);
        if (!walked && guard.fighter != bullet->owner) {
            collBulletNearShip(guard.fighter, bullet);
        }
    }
}

// First member of an obstacle list that the bullet hits, walking from first.
static UnivObject* collBulletObstacles(Bullet* bullet, const CollRay& ray, BlobList* list, int32_t first,
                                       float largest, float* distance, int32_t* face)
{
    UnivObject** entries = bobListEntries(list);
    const float limit = bullet->blobDistance + largest + ray.length;
    for (int32_t i = first; i < list->count && !(entries[i]->blobDistance > limit); ++i) {
        UnivObject* member = entries[i];
        if (member == bullet->owner || member->objtype == OBJ_DustType || member->objtype == OBJ_NebulaType) {
            continue;
        }
        const bool actsOnBullets = collActsOnBullets(member);
        if (!actsOnBullets && !collWithinReach(bullet, member, ray.length)) {
            continue;
        }
        ++collStats.bulletTests;
        if (actsOnBullets) {
            collBulletNearShip(static_cast<Ship*>(member), bullet);
        }
        if (collRayHits(ray, member, distance, face)) {
            return member;
        }
    }
    return nullptr;
}

// A moving bullet: its target when that is a missile, else the first obstacle
// of the blob on its path this tick.  True when it hit and was destroyed.
static bool collBulletTest(Blob* blob, Bullet* bullet, const std::vector<CollBulletGuard>& guards)
{
    const CollRay ray = {bullet->position, bullet->direction, bullet->travel};
    float distance = 0.0f;
    int32_t face = -1;
    UnivObject* hit = nullptr;
    ++collStats.bulletCandidates;
    UnivObject* target = bullet->target;
    if (target != nullptr && target->objtype == OBJ_MissileType) {
        if (collWithinReach(bullet, target, ray.length) && collRayHits(ray, target, &distance, &face)) {
            hit = target;
        }
    } else {
        collBulletGuardsBeyondWalk(bullet, blob, guards);
        BlobList* small = blob->lists[BOB_SMALL_OBSTACLES];
        BlobList* big = blob->lists[BOB_BIG_OBSTACLES];
        const float smallReach = blob->maxSmallObstacleRadius + ray.length;
        if (small != nullptr) {
            hit = collBulletObstacles(bullet, ray, small, collFirstFrom(small, bullet->blobDistance - smallReach),
                                      blob->maxSmallObstacleRadius, &distance, &face);
        }
        if (hit == nullptr && big != nullptr) {
            hit = collBulletObstacles(bullet, ray, big, 0, blob->maxBigObstacleRadius, &distance, &face);
        }
    }
    if (hit == nullptr) {
        return false;
    }
    univBulletHit(hit, hit->statics, bullet, distance, face);
    univBulletRemove(bullet);
    return true;
}

struct CollBeamHit {
    UnivObject* object;
    float distance;
    int32_t face;
};

// Keeps the object when the beam reaches it nearer than the best so far; a
// beam starting inside the box counts from where it enters the sphere.
static void collBeamCandidate(const CollRay& ray, UnivObject* object, CollBeamHit* best)
{
    float entry;
    if (!collRaySphere(ray, object->worldCollCentre, object->statics->collision.radiusSquared, &entry)) {
        return;
    }
    int32_t face;
    float distance = collRayBoxHit(object, &ray.origin, &ray.direction, ray.length, &face);
    if (distance < 0.0f) {
        return;
    }
    if (distance == 0.0f) {
        distance = std::max(entry, 0.0f);
    }
    if (best->object == nullptr || distance < best->distance) {
        *best = {object, distance, face};
    }
}

static void collBeamObstacles(const Bullet* beam, const CollRay& ray, const Blob* blob, CollBeamHit* best)
{
    for (int32_t list : {BOB_SMALL_OBSTACLES, BOB_BIG_OBSTACLES}) {
        BlobList* members = blob->lists[list];
        for (int32_t i = 0; members != nullptr && i < members->count; ++i) {
            UnivObject* member = bobListEntries(members)[i];
            if (member != beam->owner) {
                ++collStats.bulletTests;
                collBeamCandidate(ray, member, best);
            }
        }
    }
}

// Fast square roots of the reach are rounded up by this factor, so that the
// reach surely holds every member's sphere.
constexpr float COLL_REACH_ROUNDING = 1.0f + 1.0f / 64.0f;

// Radius about the blob's centre that holds the collision sphere of every
// ship and obstacle of the blob, never less than the blob's radius; kept in
// the blob's rayReach once made.  The blob's radius alone does not hold them:
// it is half the widest extent of the box around the members, so members
// near its corners lie outside, and a kept blob keeps its sphere while its
// members move on.  Rays that look into other blobs select them by this.
static float collRayReach(Blob* blob)
{
    if (blob->rayReach > 0.0f) {
        return blob->rayReach;
    }
    float reach = blob->radius;
    for (int32_t list : {BOB_ALL_SHIPS, BOB_SMALL_OBSTACLES, BOB_BIG_OBSTACLES}) {
        BlobList* members = blob->lists[list];
        for (int32_t i = 0; members != nullptr && i < members->count; ++i) {
            const UnivObject* member = bobListEntries(members)[i];
            if (list != BOB_ALL_SHIPS && member->objtype == OBJ_ShipType) {
                continue;
            }
            const Vector3 v = vecSub(member->worldCollCentre, blob->centre);
            const float far = float(mathFastSqrt(double(vecDot(&v, &v)))) +
                              float(mathFastSqrt(double(member->statics->collision.radiusSquared)));
            reach = std::max(reach, far * COLL_REACH_ROUNDING);
        }
    }
    blob->rayReach = reach;
    return reach;
}

// A beam ends on the nearest thing along it: its missile target, the
// obstacles of its blob and of every blob whose obstacles it can reach; else
// it has its full length.
static void collBeamTest(const Blob* blob, Bullet* beam)
{
    ++collStats.bulletCandidates;
    const CollRay ray = {beam->position, beam->direction, beam->travel};
    CollBeamHit best = {nullptr, 0.0f, -1};
    if (beam->target != nullptr && beam->target->objtype == OBJ_MissileType) {
        collBeamCandidate(ray, beam->target, &best);
    }
    collBeamObstacles(beam, ray, blob, &best);
    for (const ListNode* node = universe.blobs.head; node != nullptr; node = node->next) {
        auto* other = static_cast<Blob*>(node->object);
        if (other == blob) {
            continue;
        }
        const float reach = collRayReach(other);
        float entry;
        if (collRaySphere(ray, other->centre, reach * reach, &entry)) {
            collBeamObstacles(beam, ray, other, &best);
        }
    }
    if (best.object == nullptr) {
        beam->beamLength = beam->length;
    } else {
        univBulletHit(best.object, best.object->statics, beam, best.distance, best.face);
        beam->beamLength = best.distance;
    }
    if (beam->bulletEffect != nullptr) {
        etgEffectLengthSet(beam->bulletEffect, beam->beamLength);
    }
}

static void collBullets(Blob* blob)
{
    BlobList* bullets = blob->lists[BOB_BULLETS];
    if (bullets == nullptr || bullets->count == 0) {
        return;
    }
    const std::vector<CollBulletGuard> guards = collBulletGuards(blob);
    int32_t index = 0;
    while (index < bullets->count) {
        auto* bullet = static_cast<Bullet*>(bobListEntries(bullets)[index]);
        if (bullet->bulletType == BULLET_Beam) {
            collBeamTest(blob, bullet);
            ++index;
            continue;
        }
        // A destroyed bullet leaves the list, so the same index holds the next.
        if (bullet->bulletType == 3 || !collBulletTest(blob, bullet, guards)) {
            ++index;
        }
    }
}

// The first member of the list hit by the missile's path, walking from the
// entry at first; members with any of the skip flags are passed over.
static UnivObject* collMissileList(Missile* missile, const CollRay& ray, BlobList* list, int32_t first,
                                   float largest, uint32_t skipFlags, uint32_t* tests, float* distance,
                                   int32_t* face)
{
    if (list == nullptr) {
        return nullptr;
    }
    UnivObject** entries = bobListEntries(list);
    const float limit = missile->blobDistance + largest + ray.length;
    for (int32_t i = first; i < list->count && !(entries[i]->blobDistance > limit); ++i) {
        UnivObject* member = entries[i];
        if (member == missile->owner || member == missile || (member->flags & skipFlags) != 0 ||
            !collWithinReach(missile, member, ray.length)) {
            continue;
        }
        ++*tests;
        if (collRayHits(ray, member, distance, face)) {
            return member;
        }
    }
    return nullptr;
}

static int32_t collSearchFrom(BlobList* list, float distance, float reach)
{
    return list == nullptr ? 0 : collFirstFrom(list, distance - reach);
}

static CollRay collMissileRay(const Missile* missile)
{
    const Matrix3& m = missile->rotation;
    return {missile->position, {m.m13, m.m23, m.m33}, missile->maxTravel};
}

// Missiles (withResources) or mines against the ships, the resources when
// asked and the derelicts of the blob: the first hit ends the weapon.
static void collMissilesAgainstTargets(Blob* blob, BlobList* weapons, bool withResources, uint32_t* candidates,
                                       uint32_t* tests)
{
    if (weapons == nullptr || weapons->count == 0) {
        return;
    }
    struct Target {
        int32_t list;
        float largest;
        bool search;
        uint32_t skipFlags;
    };
    const Target targets[] = {
        {BOB_SMALL_SHIPS, blob->maxSmallShipRadius, true, 0},
        {BOB_BIG_SHIPS, blob->maxBigShipRadius, false, 0},
        {BOB_RESOURCES, blob->maxResourceSize, true, SOF_NotBumpable},
        {BOB_DERELICTS, blob->maxDerelictSize, true, 0},
    };
    for (int32_t index = 0; index < weapons->count; ++index) {
        auto* missile = static_cast<Missile*>(bobListEntries(weapons)[index]);
        if ((missile->flags & SOF_Dead) != 0) {
            continue;
        }
        ++*candidates;
        const CollRay ray = collMissileRay(missile);
        for (const Target& target : targets) {
            if (target.list == BOB_RESOURCES && !withResources) {
                continue;
            }
            BlobList* list = blob->lists[target.list];
            const int32_t first =
                target.search ? collSearchFrom(list, missile->blobDistance, target.largest + ray.length) : 0;
            float distance = 0.0f;
            int32_t face = -1;
            UnivObject* hit =
                collMissileList(missile, ray, list, first, target.largest, target.skipFlags, tests, &distance, &face);
            if (hit != nullptr) {
                univMissileHit(hit, hit->statics, missile, distance, face);
                univQueueMissileDeath(missile, -1);
                break;
            }
        }
    }
}

// Twice the largest collision size of the mine records: the reach of a mine
// in the missiles' search, the same on every machine whatever was loaded when.
static float collMineReach()
{
    float largest = 0.0f;
    for (const MineStatics& mine : mineStatics) {
        largest = std::max(largest, mine.collision.collspheresize);
    }
    return 2.0f * largest;
}

static void collMissilesAgainstMines(Blob* blob, float mineReach)
{
    BlobList* missiles = blob->lists[BOB_MISSILES];
    BlobList* mines = blob->lists[BOB_MINES];
    if (missiles == nullptr || mines == nullptr || missiles->count == 0) {
        return;
    }
    for (int32_t index = 0; index < missiles->count; ++index) {
        auto* missile = static_cast<Missile*>(bobListEntries(missiles)[index]);
        if ((missile->flags & SOF_Dead) != 0) {
            continue;
        }
        const CollRay ray = collMissileRay(missile);
        float distance = 0.0f;
        int32_t face = -1;
        UnivObject* hit = collMissileList(missile, ray, mines, collSearchFrom(mines, missile->blobDistance,
                                                                              mineReach + ray.length),
                                          mineReach, SOF_Dead, &collStats.mineTests, &distance, &face);
        if (hit != nullptr) {
            univMissileHit(hit, hit->statics, missile, distance, face);
            univQueueMissileDeath(missile, -1);
        }
    }
}

// Most blobs hold no shot: the pass reads little of them but the counts of
// their bullet, missile and mine lists, each a block of its own.  Asks for
// those of the next blob and for the record of the one after.  Always
// inlined: the compiler counts a function that only prefetches as one
// without effects and drops its calls.
[[gnu::always_inline]] static inline void collWeaponListsPrefetch(const ListNode* ahead)
{
    const Blob* next = static_cast<const Blob*>(ahead->object);
    for (int32_t list : {BOB_BULLETS, BOB_MISSILES, BOB_MINES}) {
        if (next->lists[list] != nullptr) {
            memPrefetch(next->lists[list], sizeof(BlobList));
        }
    }
    if (ahead->next != nullptr) {
        memPrefetch(ahead->next->object, sizeof(Blob));
    }
}

void collWeaponPass()
{
    CALL_TRACE();
    collStats.bulletCandidates = 0;
    collStats.bulletTests = 0;
    collStats.missileCandidates = 0;
    collStats.missileTests = 0;
    collStats.mineCandidates = 0;
    collStats.mineTests = 0;
    const float mineReach = collMineReach();
    for (ListNode* node = universe.blobs.head; node != nullptr; node = node->next) {
        if (node->next != nullptr) {
            collWeaponListsPrefetch(node->next);
        }
        Blob* blob = static_cast<Blob*>(node->object);
        collBullets(blob);
        collMissilesAgainstTargets(blob, blob->lists[BOB_MISSILES], true, &collStats.missileCandidates,
                                   &collStats.missileTests);
        collMissilesAgainstTargets(blob, blob->lists[BOB_MINES], false, &collStats.mineCandidates,
                                   &collStats.mineTests);
        collMissilesAgainstMines(blob, mineReach);
    }
}

float collSurfaceDist(const Ship*, const UnivObject* target, float distance)
{
    const float surface = distance - target->statics->collision.approxRadius;
    return surface > 0.0f ? surface : 0.0f;
}

float collSurfaceDistVec(const Ship* ship, const UnivObject* target, const Vector3* vector)
{
    const float squared = vector->x * vector->x + vector->y * vector->y + vector->z * vector->z;
    return collSurfaceDist(ship, target, float(mathFastSqrt(squared)));
}

// ---- line of fire -------------------------------------------------------------

// A friendly ship of the blob other than shooter and target in the way.
static bool collBlobBlocks(const Blob* blob, const Ship* shooter, const UnivObject* target, const Vector3* muzzle,
                           const Vector3* direction, float reach)
{
    BlobList* ships = blob->lists[BOB_ALL_SHIPS];
    if (ships == nullptr) {
        return false;
    }
    UnivObject** entries = bobListEntries(ships);
    for (int32_t index = 0; index < ships->count; ++index) {
        const auto* ship = static_cast<const Ship*>(entries[index]);
        if (ship == shooter || ship == target || allianceShipIsFriendly(ship, shooter->owner) == 0) {
            continue;
        }
        int32_t face;
        if (collRayBoxHit(ship, muzzle, direction, reach, &face) != -1.0f) {
            return true;
        }
    }
    return false;
}

int32_t collLineOfFireClear(const Ship* shooter, const UnivObject* target, const Vector3* muzzle,
                            const Vector3* direction)
{
    const Blob* own = shooter->blob;
    if (target == nullptr) {
        return own != nullptr && collBlobBlocks(own, shooter, nullptr, muzzle, direction, 1e21f) ? 0 : 1;
    }
    const Vector3 toTarget = vecSub(target->position, *muzzle);
    const float reach = float(mathFastSqrt(double(vecDot(&toTarget, &toTarget))));
    if (own != nullptr && collBlobBlocks(own, shooter, target, muzzle, direction, reach)) {
        return 0;
    }
    if (target->blob == own) {
        return 1;
    }
    for (const ListNode* node = universe.blobs.head; node != nullptr; node = node->next) {
        auto* blob = static_cast<Blob*>(node->object);
        if (blob == own) {
            continue;
        }
        // The line crosses the blob's reach ahead of the muzzle, also when
        // it starts inside it.
        const float blobReach = collRayReach(blob);
        const float reachSquared = blobReach * blobReach;
        const Vector3 v = vecSub(blob->centre, *muzzle);
        const float along = vecDot(&v, direction);
        const float distanceSquared = vecDot(&v, &v);
        const bool crosses = distanceSquared < reachSquared ||
                             (along > 0.0f && reachSquared - (distanceSquared - along * along) > 0.0f);
        if (crosses && collBlobBlocks(blob, shooter, target, muzzle, direction, reach)) {
            return 0;
        }
    }
    return 1;
}
