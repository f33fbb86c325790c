// Collision blobs: clusters of nearby space objects, each bounded by a
// sphere.  The universe keeps its objects partitioned into the blobs of
// universe.blobs; every object records its blob and its distance to the
// blob's centre.  A blob keeps all its members and ten category lists, each
// sorted by distance to the centre (equal distances by object kind and ID),
// so that collision walks can enter a list by binary search and stop early.
// Blobs are grown bottom-up: every object starts as a sphere and spheres are
// merged while the merged cluster stays dense enough and not too big; a
// rebuild keeps the blobs that are still good.  Main thread only.
#pragma once
#include <cstdint>

#include "core/list.h"
#include "core/vecmath.h"

struct UnivObject;

// Clustering settings, nine floats in this order.
struct BobProperties {
    float densityLow;
    float densityHigh;
    float startSphereSize;
    float smallestRadius;
    float biggestRadius;
    float biggestRadiusScript; // the script's biggest radius, kept when biggestRadius changes
    float overlapFactor;
    float overlapRoot;         // square root of overlapFactor
    float radiusCombineMargin;
};
static_assert(sizeof(BobProperties) == 36);

// The universe's settings, from "Tweak.script"; zero until it is read.
extern BobProperties univBobProperties;

// A list of blob members: count, a reserved word, then the entries in the
// same heap block (room for the capacity the blob records).
struct BlobList {
    int32_t count;
    int32_t reserved;
};
inline UnivObject** bobListEntries(BlobList* list)
{
    return reinterpret_cast<UnivObject**>(list + 1);
}

// Category lists, in this order.
enum : int32_t {
    BOB_ALL_SHIPS, BOB_SMALL_SHIPS, BOB_BIG_SHIPS, BOB_SMALL_OBSTACLES, BOB_BIG_OBSTACLES, BOB_RESOURCES,
    BOB_DERELICTS, BOB_BULLETS, BOB_MISSILES, BOB_MINES, BOB_LIST_COUNT
};

// Collision sphere radius from which an object counts as big.
constexpr float BOB_BIG_RADIUS = 500.0f;

// Blob flags.
enum : uint32_t {
    BLOB_ASTEROID = 0x1,
    BLOB_NEBULA = 0x2,
    BLOB_DUSTCLOUD = 0x8,
    BLOB_FRIENDLY = 0x10,      // a ship of the current player or an ally, not being salvaged
    BLOB_PROBE = 0x20,         // a probe of the current player, or the player is out (camPlayerOut)
    BLOB_ATTACKED = 0x40,      // a ship attacked lately
    BLOB_FIRING = 0x80,        // a ship that is firing
    BLOB_KEPT = 0x100,         // kept from the last build; statistics and lists not redone yet
    BLOB_KEPT_MEMBERS = 0x200, // kept from the last build; its members carry SOF_BigObject
    BLOB_CARRIER = 0x400,
    BLOB_MOTHERSHIP = 0x800,
    BLOB_LOST_MEMBER = 0x1000, // a ship or resource left since the statistics were made
    BLOB_ENEMY_VISIBLE = 0x2000,
    BLOB_OWN_RECORD = 0x4000,  // the record is a heap block of its own
    BLOB_OWN_MEMBERS = 0x8000, // the member list is a heap block of its own
};

// Count word of subBlobs that means "no sub-blobs".
constexpr uint32_t BOB_NO_SUBBLOBS = 0x80000000u;

struct Blob {
    ListNode node;
    LinkedList subBlobs; // never filled; count BOB_NO_SUBBLOBS
    Vector3 centre;
    float radius;
    float volume;
    float invVolume;
    float mass;
    float sortKey;      // squared distance of the centre from the run's reference point
    float sortDistance; // its square root once needed; 0: not computed
    int32_t resourceTotal;
    int32_t asteroidResources;
    int32_t cloudResources;
    int32_t dustCloudCount;
    int32_t asteroidCount;
    uint32_t flags;
    int32_t enemyCapitalCount;
    int32_t enemyStrikeCount;
    int32_t enemyOtherCount;
    int32_t friendlyShipCount;
    float shipMass;
    BlobList* lists[BOB_LIST_COUNT]; // null when not made
    float maxShipSize;
    float maxSmallShipRadius;
    float maxBigShipRadius;
    float maxBigObstacleRadius;
    float maxSmallObstacleRadius;
    float maxResourceSize;
    float maxDerelictSize;
    int32_t capacities[BOB_LIST_COUNT];
    int32_t membersCapacity;
    BlobList* members;
    Vector3 boundsLow;  // the box around the members' spheres, kept by builds
    Vector3 boundsHigh; // so that a merge need not walk the members again
    int32_t sweepRank;  // place in the list during a merge sweep
    // Radius about the centre that holds the collision sphere of every ship
    // and obstacle of the blob, which the blob's own radius need not: made
    // by the collision code when a ray first looks into the blob; 0 while not
    // made.  Dropped when the members are measured and sorted again and when
    // a ship or obstacle joins; a member that leaves keeps it good.
    float rayReach;
    // Position in the saved-game blob table while a game is saved or loaded;
    // trusted only when that table slot holds this blob.
    int32_t saveIndex;
};

// Rebuilds the blob list from the universe's all-objects list with the
// settings, keeping the blobs that are still good; does nothing while the
// settings' start sphere size or smallest radius is not positive (their
// script not read).  Sort keys are measured from the world origin.
void bobBuild(BobProperties* settings, LinkedList* blobs);
// Refreshes the alert flags 0x40 and 0x80, every member's blobDistance, the
// member order and the category lists.
void bobMembersResort(Blob* blob);
// bobMembersResort of every blob of the list, in list order.
void bobMembersResortAll(LinkedList* blobs);
// Puts an object into the blob (at its place by distance in every list).
void bobAddObjectTo(Blob* blob, UnivObject* object);
// Puts an object into the blob whose centre is nearest; with an empty list
// nothing happens and the object's blob keeps its value.
void bobAddObjectToNearest(LinkedList* blobs, UnivObject* object);
// The blob with the smallest squared distance from its centre to the
// object's position (the first in list order among equals), or null; the
// squared distance (1e21 for an empty list).
Blob* bobFindNearest(LinkedList* blobs, const UnivObject* object, float* distanceSquared);
// Takes an object out of the first blob of the list that holds it and out of
// that blob's category lists; the object's blob field is left to the caller.
void bobRemoveObject(UnivObject* object, LinkedList* blobs);
// Takes a missile or mine out of the blob's member list and its missiles or
// mines list and sets its blob to null, before it joins another blob.
void bobRemoveForMove(Blob* blob, UnivObject* missile);

// Filter of a collection: nonzero takes the object.
using BobFilterFn = int32_t (*)(Blob* source, UnivObject* object);
// Clusters the members of a universe blob that the filter takes into a new
// list of blobs (out is set empty first): ships other than drones,
// resources and derelicts that are not drawn far away; bullets, missiles,
// mines and effects take no part.  Sort keys, also those of merged blobs,
// are measured from the source blob's centre.  The blobs get statistics but
// no category lists; the members keep their universe blob and distance.
// Free the result with bobTreeFree.
void bobCollectFiltered(BobProperties* settings, LinkedList* out, Blob* source, BobFilterFn filter);
// Unlinks and frees every blob of a list.
void bobTreeFree(LinkedList* blobs);
// Universe biggestRadius := the script's value.
void bobBiggestRadiusReset();
// bobBiggestRadiusReset, then in mission 6 of a single-player game
// SINGLEPLAYER_BOBBIGGESTRADIUS_LEVEL6.
void bobBiggestRadiusForLevel();
