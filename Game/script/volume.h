// Named regions of space of a level, spheres and boxes, and their tests.
// The level reader fills them from its "AISphere" and "AIBox" lines.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

enum : int32_t { VOLUME_SPHERE = 0, VOLUME_BOX = 1 };

// 28 bytes, also its saved block.  A sphere holds centre x, y, z and the
// radius in values[0..3]; a box the bounds x minimum, x maximum, y minimum,
// y maximum, z minimum, z maximum.  Any other type holds nothing.
struct LevelVolume {
    int32_t type;
    float values[6];
};
constexpr int32_t VOLUME_BYTES = 28;

void volSphereSet(LevelVolume* volume, Vector3 centre, float radius);
// A box from its centre and full sizes per axis.
void volBoxSet(LevelVolume* volume, Vector3 centre, Vector3 sizes);

// 1 when the point lies in the volume (on its surface included), else 0.
int32_t volContainsPoint(const LevelVolume& volume, Vector3 point);
// 1 when the sphere reaches the volume: a sphere volume strictly within the
// sum of both radii, a box at most the radius away (reversed bounds work).
int32_t volTouchesSphere(const LevelVolume& volume, Vector3 centre, float radius);
Vector3* volMidpoint(Vector3* out, const LevelVolume& volume);
// A sphere's radius; half the mean edge length of a box.
float volExtent(const LevelVolume& volume);

void volEncode(const LevelVolume& volume, uint8_t* block);
void volDecode(const uint8_t* block, LevelVolume* volume);
