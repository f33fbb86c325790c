// 3-D primitives: stand-in until the primitives' module has them, for the
// move interface and the game view's marks.  Lines and circles in world
// coordinates through the current matrices, in packed colours.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

// A line from a to b.
void primLine3D(const Vector3* a, const Vector3* b, uint32_t colour);
// A circle of the radius in the horizontal plane through the centre.
void primCircleFrameZ3D(const Vector3* centre, float radius, int32_t segments, uint32_t colour);
// A circle around the axis (0 x, 1 y, 2 z) with spokes from the centre.
void primCircleFrame3D(const Vector3* centre, float radius, int32_t segments, int32_t spokes, uint32_t colour,
                       int32_t axis);
