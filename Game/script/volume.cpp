// Named regions of space of a level, spheres and boxes, and their tests.
#include "script/volume.h"

#include "ai/aiutil.h"
#include "core/lebytes.h"

// Builds, tests and stores level volumes, with the type word deciding how the six floats are read.
// Both setters write the layout that the tests, the midpoint and the extent rely on, so a change
// of order must be made in all of them. A type that is neither sphere nor box contains and touches
// nothing, and has its midpoint at the origin and an extent of 0.
void volSphereSet(LevelVolume* volume, Vector3 centre, float radius)
{
    *volume = {VOLUME_SPHERE, {centre.x, centre.y, centre.z, radius, 0.0f, 0.0f}};
}

// A centre of 10 and a size of 4 give the bounds 8 and 12. Sizes must not be negative for
// volContainsPoint, which needs each minimum first.
void volBoxSet(LevelVolume* volume, Vector3 centre, Vector3 sizes)
{
    *volume = {VOLUME_BOX,
               {centre.x - sizes.x / 2.0f, centre.x + sizes.x / 2.0f, centre.y - sizes.y / 2.0f,
                centre.y + sizes.y / 2.0f, centre.z - sizes.z / 2.0f, centre.z + sizes.z / 2.0f}};
}

namespace {

float volSquaredDistance(Vector3 a, float x, float y, float z)
{
    const Vector3 b = {x, y, z};
    return aiuSquaredDistance(&a, &b);
}

// Square of the distance from c to the interval of the two bounds.
float volAxisGap(float c, float a, float b)
{
    // Sorts the bounds first. For bounds 8 and 12, c = 15 gives a gap of 3 and returns 9; c = 10
    // lies between them and returns 0.
    const float low = a < b ? a : b, high = a < b ? b : a;
    const float gap = c < low ? low - c : (c > high ? c - high : 0.0f);
    return gap * gap;
}

} // namespace

int32_t volContainsPoint(const LevelVolume& volume, Vector3 point)
{
    const float* v = volume.values;
    if (volume.type == VOLUME_SPHERE) {
        return v[3] * v[3] >= volSquaredDistance(point, v[0], v[1], v[2]) ? 1 : 0;
    }
    if (volume.type == VOLUME_BOX) {
        return v[0] <= point.x && point.x <= v[1] && v[2] <= point.y && point.y <= v[3] && v[4] <= point.z &&
                       point.z <= v[5]
                   ? 1
                   : 0;
    }
    return 0;
}

int32_t volTouchesSphere(const LevelVolume& volume, Vector3 centre, float radius)
{
    const float* v = volume.values;
    if (volume.type == VOLUME_SPHERE) {
        const float reach = radius + v[3];
        return volSquaredDistance(centre, v[0], v[1], v[2]) < reach * reach ? 1 : 0;
    }
    if (volume.type == VOLUME_BOX) {
        // The squared gaps add up to the squared distance to the box's nearest point: gaps of 3, 4
        // and 0 give 25, which a radius of 5 just reaches.
        const float gap =
            volAxisGap(centre.x, v[0], v[1]) + volAxisGap(centre.y, v[2], v[3]) + volAxisGap(centre.z, v[4], v[5]);
        return gap <= radius * radius ? 1 : 0;
    }
    return 0;
}

Vector3* volMidpoint(Vector3* out, const LevelVolume& volume)
{
    const float* v = volume.values;
    if (volume.type == VOLUME_SPHERE) {
        *out = {v[0], v[1], v[2]};
    } else if (volume.type == VOLUME_BOX) {
        *out = {(v[0] + v[1]) / 2.0f, (v[2] + v[3]) / 2.0f, (v[4] + v[5]) / 2.0f};
    } else {
        *out = {0.0f, 0.0f, 0.0f};
    }
    return out;
}

float volExtent(const LevelVolume& volume)
{
    const float* v = volume.values;
    if (volume.type == VOLUME_SPHERE) {
        return v[3];
    }
    if (volume.type == VOLUME_BOX) {
        // Edges of 4, 6 and 8 have a mean of 6 and so give 3.
        return ((v[1] - v[0]) + (v[3] - v[2]) + (v[5] - v[4])) / 3.0f / 2.0f;
    }
    return 0.0f;
}

void volEncode(const LevelVolume& volume, uint8_t* block)
{
    lebytesPutU32(block, uint32_t(volume.type));
    for (int32_t i = 0; i < 6; ++i) {
        lebytesPutF32(block + 4 + 4 * i, volume.values[i]);
    }
}

void volDecode(const uint8_t* block, LevelVolume* volume)
{
    // The type is taken as stored, without a check.
    volume->type = int32_t(lebytesU32(block));
    for (int32_t i = 0; i < 6; ++i) {
        volume->values[i] = lebytesF32(block + 4 + 4 * i);
    }
}
