// Orientations from rotation channels: the three operations that turn a
// triple of angles of key-framed motion into a 3x3 rotation (column by
// column), for the cinematics and the mesh animations.
#pragma once

#include "core/vecmath.h"

// The right-handed rotation by angle about a unit axis.
void nisAxisAngleMatrix(Matrix3* out, const Vector3* axis, float angle);
// The orientation of cinematic objects and cameras: from the base matrix
// with columns (0, 0, 1), (-1, 0, 0), (0, -1, 0), turned by -rx about world
// z, by +ry about its third column, then by -rz about its second column.
void nisEulerToMatrix(Matrix3* out, float rx, float ry, float rz);
// The same from the identity, with (1, 0, 0) as the first axis (the mesh
// animations).
void nisEulerToMatrixIdentity(Matrix3* out, float rx, float ry, float rz);
