// The box a blob build puts around its members, for tests that check blobs
// against it.
#pragma once
#include <vector>

#include "core/vecmath.h"

struct UnivObject;

// Centre and radius (the universe settings' margin included) of the box
// around the members: the collision spheres of colliding ones, the positions
// of the others.
void blobBoundsOf(const std::vector<UnivObject*>& members, Vector3* centre, float* radius);
