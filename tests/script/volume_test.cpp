// Volumes: containment on faces and surfaces, touching spheres, midpoints,
// extents and volumes of unknown type.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "script/volume.h"

namespace {

// The sizes are full lengths about the centre: a size of 10 at centre 0 gives bounds of -5 and 5.
LevelVolume box(Vector3 centre, Vector3 sizes)
{
    LevelVolume volume;
    volBoxSet(&volume, centre, sizes);
    return volume;
}

LevelVolume sphere(Vector3 centre, float radius)
{
    LevelVolume volume;
    volSphereSet(&volume, centre, radius);
    return volume;
}

TEST(Volumes, PointsOnFacesAndSurfacesAreInside)
{
    const LevelVolume cube = box({0, 0, 0}, {10, 20, 30});
    // A box of no height still contains the points of its plane, since both bounds are 5 and the
    // bounds themselves count as inside.
    const LevelVolume flat = box({0, 5, 0}, {10, 0, 10});
    const LevelVolume ball = sphere({100, 0, 0}, 50);
    struct Case {
        const LevelVolume* volume;
        Vector3 point;
        int32_t inside;
    };
    const Case cases[] = {
        {&cube, {5, 0, 0}, 1},      {&cube, {-5, -10, -15}, 1}, {&cube, {5.001f, 0, 0}, 0},
        {&cube, {0, 0, 15.01f}, 0}, {&flat, {1, 5, 1}, 1},      {&flat, {1, 5.01f, 1}, 0},
        {&ball, {150, 0, 0}, 1},    {&ball, {100, 50, 0}, 1},   {&ball, {150.01f, 0, 0}, 0},
    };
    // The results are compared with 0 and 1 exactly, so the functions must return one of these and
    // not just some nonzero value.
    for (const Case& c : cases) {
        EXPECT_EQ(c.inside, volContainsPoint(*c.volume, c.point))
            << c.point.x << " " << c.point.y << " " << c.point.z;
    }
}

TEST(Volumes, SpheresTouchingBoxesAndSpheres)
{
    const LevelVolume cube = box({0, 0, 0}, {10, 10, 10});
    LevelVolume reversed = cube;
    // The values hold a pair of bounds for each axis, x first. Swapping the first two makes the
    // lower x bound the larger one.
    std::swap(reversed.values[0], reversed.values[1]);
    const LevelVolume ball = sphere({0, 0, 0}, 10);
    struct Case {
        const LevelVolume* volume;
        Vector3 centre;
        float radius;
        int32_t touches;
    };
    // Boxes and spheres treat an exact touch differently. At 8 with radius 3 the sphere reaches
    // back to the face at 5, and that counts. Against the ball, 10 + 5 = 15 equals the distance,
    // and that does not.
    const Case cases[] = {
        {&cube, {8, 0, 0}, 3, 1},      // reaches the face exactly
        {&cube, {8.1f, 0, 0}, 3, 0},   // short of it
        {&cube, {0, 0, 0}, 0, 1},      // inside
        {&cube, {8, 8, 0}, 4.3f, 1},   // reaches the edge: 3^2 + 3^2 <= 4.3^2
        {&cube, {8, 8, 0}, 4.2f, 0},
        {&reversed, {8, 0, 0}, 3, 1},  // reversed bounds work alike
        {&ball, {15, 0, 0}, 5, 0},     // distance equal to both radii: no
        {&ball, {14.9f, 0, 0}, 5, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.touches, volTouchesSphere(*c.volume, c.centre, c.radius)) << c.centre.x << " r " << c.radius;
    }
}

TEST(Volumes, MidpointsExtentsAndUnknownTypes)
{
    Vector3 middle;
    LevelVolume bounds = {VOLUME_BOX, {0, 10, 0, 20, 0, 30}};
    volMidpoint(&middle, bounds);
    EXPECT_FLOAT_EQ(5.0f, middle.x);
    EXPECT_FLOAT_EQ(10.0f, middle.y);
    EXPECT_FLOAT_EQ(15.0f, middle.z);
    // A box gives 10 here, the length of its x side, and a sphere gives its radius, not its
    // diameter.
    EXPECT_FLOAT_EQ(10.0f, volExtent(bounds));
    const LevelVolume ball = sphere({1, 2, 3}, 7);
    volMidpoint(&middle, ball);
    EXPECT_FLOAT_EQ(2.0f, middle.y);
    EXPECT_FLOAT_EQ(7.0f, volExtent(ball));

    // Type 2 is neither a box nor a sphere. Such a volume contains and touches nothing, even at a
    // point made from its own values with a radius of 100.
    const LevelVolume odd = {2, {1, 2, 3, 4, 5, 6}};
    EXPECT_EQ(0, volContainsPoint(odd, {1, 2, 3}));
    EXPECT_EQ(0, volTouchesSphere(odd, {1, 2, 3}, 100));
    volMidpoint(&middle, odd);
    // middle still held the ball's centre before the call, so a sum of zero shows that an unknown
    // type writes the result and does not leave it alone.
    EXPECT_FLOAT_EQ(0.0f, middle.x + middle.y + middle.z);
    EXPECT_FLOAT_EQ(0.0f, volExtent(odd));

    // The encoded form has its own fixed length, VOLUME_BYTES. Decoding goes into a zeroed volume,
    // so an equal result must have come through the block.
    uint8_t block[VOLUME_BYTES];
    volEncode(ball, block);
    LevelVolume back = {};
    volDecode(block, &back);
    EXPECT_EQ(0, std::memcmp(&ball, &back, sizeof back));
}

} // namespace
