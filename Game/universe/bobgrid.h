// The neighbour index of one blob merge sweep: the blobs of a list in list
// order (their rank), bucketed by radius class into cubic cells, and a tree
// over the ranks of their distances from the sweep's reference point.  It
// answers the two questions the sweep asks of the blobs after the one whose
// turn it is: where the sweep must stop, and which blobs may pass the
// overlap cube test at all, so that a sweep skips the blobs far from the
// current one without looking at them.  Blobs after the current one keep
// their centre and radius for the whole sweep (only the current blob grows),
// so the index is built once per sweep; absorbed blobs are removed from it.
// Main thread only.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct Blob;
struct BobGrid;

// An index of the count blobs in order (their centre, radius and the sort
// distance already stored), for cubes of half size overlapRoot x (sum of two
// radii); null when the overlap root is not a positive finite number.
BobGrid* bobgridNew(Blob* const* order, int32_t count, float overlapRoot);
void bobgridFree(BobGrid* grid);
// The blob of the rank has been absorbed.
void bobgridRemove(BobGrid* grid, int32_t rank);
// The first rank after the given one whose sort distance d has
// d - distance > reach (float arithmetic, as the sweep tests it); the blob
// count when there is none.
int32_t bobgridStop(const BobGrid* grid, int32_t after, float distance, float reach);
// The ranks strictly between after and before, ascending, of the blobs left
// whose centre lies within overlapRoot x (radius + their radius) of the
// centre on every axis, that reach widened by a relative slack far above
// the rounding of the sweep's float tests (so a superset of those the sweep
// would merge); their number, with the steps taken (cells looked up and
// blobs gone through) counted off the budget, or -1 when that would take
// more steps than the budget holds.
int32_t bobgridGather(BobGrid* grid, const Vector3* centre, float radius, int32_t after, int32_t before,
                      double* budget, const int32_t** ranks);
// Whether a gather around the gathered centre with the gathered radius holds
// every blob that one around the centre with the radius would (the cube of
// the second lies within that of the first).
bool bobgridCovers(const BobGrid* grid, const Vector3* gathered, float gatheredRadius, const Vector3* centre,
                   float radius);
