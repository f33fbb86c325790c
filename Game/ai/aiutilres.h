// Computer-player utilities for resource collection: the resources of a
// volume, the resource a collector goes for, the blob with resources
// nearest a group, and whether a collector is at work.  Lists answered new
// are the caller's to free with memRelease.  Main thread only, with
// aiCurrentPlayer set.
#pragma once

struct Blob;
struct LevelVolume;
struct ResourceObject;
struct SelectionList;
struct Ship;

// Every resource of the blobs that reach the volume and that lies in it, in
// blob order; null when none (a target list whose entries are resources).
SelectionList* aiuResourcesInVolume(const LevelVolume* volume);
// True while the ship collects or its collection state is not cleared yet,
// while it has a dock host, or while it collects for a team.
bool aiuCollectorBusy(const Ship* ship);
// The resource of the list nearest the ship (the first of equals); null for
// an empty list.  The richest resource (the largest value above 0, the
// first of equals) goes to richest, which stays as it was when none has a
// value.
ResourceObject* aiuNearestResource(ResourceObject** richest, const Ship* ship, const SelectionList* resources);
// The blob holding resources whose centre is nearest the centre of the
// ships; null when none.
Blob* aiuNearestResourceBlob(const SelectionList* ships);
