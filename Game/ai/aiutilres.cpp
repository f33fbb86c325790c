// Computer-player utilities for resource collection.
#include "ai/aiutilres.h"

#include "core/mem.h"
#include "core/vecmath.h"
#include "orders/harvest.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "script/volume.h"
#include "universe/bob.h"
#include "universe/univ.h"

namespace {

// An empty list is answered as null, so callers test for resources with one comparison.
BlobList* resourcesOf(const Blob* blob)
{
    BlobList* resources = blob->lists[BOB_RESOURCES];
    return resources != nullptr && resources->count > 0 ? resources : nullptr;
}

} // namespace

SelectionList* aiuResourcesInVolume(const LevelVolume* volume)
{
    // The first pass adds up an upper bound for the allocation. The second must use the same blob
    // tests, or the list could overflow.
    int32_t room = 0;
    for (const ListNode* node = universe.blobs.head; node != nullptr; node = node->next) {
        const auto* blob = static_cast<const Blob*>(node->object);
        BlobList* resources = resourcesOf(blob);
        if (resources != nullptr && volTouchesSphere(*volume, blob->centre, blob->radius) != 0) {
            room += resources->count;
        }
    }
    if (room == 0) {
        return nullptr;
    }
    SelectionList* list = selListAlloc(room);
    for (const ListNode* node = universe.blobs.head; node != nullptr; node = node->next) {
        const auto* blob = static_cast<const Blob*>(node->object);
        BlobList* resources = resourcesOf(blob);
        if (resources == nullptr || volTouchesSphere(*volume, blob->centre, blob->radius) == 0) {
            continue;
        }
        for (int32_t i = 0; i < resources->count; i++) {
            UnivObject* resource = bobListEntries(resources)[i];
            // Touching the blob's sphere is not enough: a blob may reach into the volume while
            // some of its resources lie outside.
            if (volContainsPoint(*volume, resource->position) != 0) {
                // The entries are resources behind Ship pointers; a reader must cast them back, as
                // aiuNearestResource does.
                list->ship[list->numShips++] = reinterpret_cast<Ship*>(resource);
            }
        }
    }
    // Room was counted per blob, so the list can still be empty when no single resource lies
    // inside.
    if (list->numShips == 0) {
        memRelease(list);
        return nullptr;
    }
    return list;
}

bool aiuCollectorBusy(const Ship* ship)
{
    // Any one of these is enough; a collector is free only when all four are clear.
    return ship->harvestState != 0 || ship->harvestAiState != 0 || ship->dockHost != nullptr ||
           (ship->flags2 & SHIP2_HarvestSearching) != 0;
}

ResourceObject* aiuNearestResource(ResourceObject** richest, const Ship* ship, const SelectionList* resources)
{
    if (resources == nullptr || resources->numShips == 0) {
        return nullptr;
    }
    ResourceObject* nearest = nullptr;
    float nearestDistance = 0.0f;
    // Starting at 0 with a strict test leaves richest unwritten when no resource has a value, so
    // the caller must set it beforehand. An empty list does not touch it either.
    int32_t richestValue = 0;
    for (int32_t i = 0; i < resources->numShips; i++) {
        auto* resource = reinterpret_cast<ResourceObject*>(resources->ship[i]);
        const float d = vecDistanceSquared(resource->position, ship->position);
        // The null test lets the first resource in at any distance, so the starting distance of 0
        // is never compared.
        if (nearest == nullptr || d < nearestDistance) {
            nearest = resource;
            nearestDistance = d;
        }
        if (resource->resourceValue > richestValue) {
            *richest = resource;
            richestValue = resource->resourceValue;
        }
    }
    return nearest;
}

Blob* aiuNearestResourceBlob(const SelectionList* ships)
{
    Vector3 centre;
    float radius = 0.0f;
    // The call needs a radius to write to; only the centre is used here.
    selCentreCompute(&centre, ships, &radius);
    Blob* nearest = nullptr;
    float best = 0.0f;
    for (const ListNode* node = universe.blobs.head; node != nullptr; node = node->next) {
        auto* blob = static_cast<Blob*>(node->object);
        if (resourcesOf(blob) == nullptr) {
            continue;
        }
        // Measured to the blob's centre, so a large blob whose edge is close can lose to a small
        // one with a nearer centre.
        const float d = vecDistanceSquared(blob->centre, centre);
        if (nearest == nullptr || d < best) {
            nearest = blob;
            best = d;
        }
    }
    return nearest;
}
