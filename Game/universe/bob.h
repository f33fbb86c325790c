// Collision blobs: the clustering settings that the scripts set; the blob
// module itself is not built yet.
#pragma once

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

struct LinkedList;
struct UnivObject;
// Puts an object into the blob of the list whose centre is nearest; nothing
// with an empty list (until blobs are built the list stays empty).
void bobAddObjectToNearest(LinkedList* blobs, UnivObject* object);
// Unlinks and frees every blob of a list.
void bobTreeFree(LinkedList* blobs);
