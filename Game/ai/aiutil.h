// Computer-player utilities: stand-in until the module is built, for the
// paths that level files register.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

// Points a stand-in path holds.
constexpr int32_t AIPATH_STANDIN_POINTS = 64;

// A path of points, open or closed.
struct AIPath {
    int32_t numPoints;
    int32_t closed;
    Vector3 points[AIPATH_STANDIN_POINTS];
};

// Stores point index (0 to numPoints - 1; callers check it) of the path.
void aiuPathSetPoint(float x, float y, float z, int32_t index, AIPath* path);
