/*
 * Checks both surface distance functions against a target of radius 10, given a ready distance or
 * a separation vector.
 */
#include <gtest/gtest.h>

#include "core/vecmath.h"
#include "universe/coll.h"
#include "universe/statics.h"
#include "universe/univ.h"

// Distances to a target's surface: less its approximate radius, never negative.
TEST(CollSurface, DistanceLessTheTargetsRadius)
{
    ObjStatics statics{};
    statics.collision.approxRadius = 10.0f;
    UnivObject target{};
    target.statics = &statics;
    struct Case {
        float distance;
        float expected;
    };
    // 25 - 10 leaves 15, while 5 - 10 would be -5 and is raised to 0.
    const Case cases[] = {{25.0f, 15.0f}, {10.0f, 0.0f}, {5.0f, 0.0f}, {0.0f, 0.0f}, {-3.0f, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.expected, collSurfaceDist(nullptr, &target, c.distance)) << c.distance;
    }
    // The length is 50, so 40 remains outside the radius; the next vector has length 5 and must
    // give exactly 0.
    const Vector3 apart = {30.0f, 40.0f, 0.0f};
    EXPECT_NEAR(40.0f, collSurfaceDistVec(nullptr, &target, &apart), 0.01f);
    const Vector3 inside = {3.0f, 4.0f, 0.0f};
    EXPECT_EQ(0.0f, collSurfaceDistVec(nullptr, &target, &inside));
}
