// Splines: the key cases of the curves (values at keys and between them,
// the end marker, several keys crossed in one step, tension, shared TCB
// arrays, reset), reads kept inside short arrays, and the orientations from
// rotation channels.
#include <gtest/gtest.h>

#include <cmath>

#include "script/nisorient.h"
#include "script/spline.h"

namespace {

const float TIMES[5] = {0, 0, 1, 2, 2};
const float VALUES[5] = {0, 0, 10, 20, 20};
const SplineTCB ZERO[5] = {};

TEST(Spline, KeysAndTheEndMarker)
{
    Spline s;
    splineSetTCB(&s, 5, VALUES, TIMES, ZERO);
    EXPECT_FLOAT_EQ(splineStep(&s, 0.5f), 5.0f);
    EXPECT_EQ(s.segment, 1);
    EXPECT_FLOAT_EQ(splineStep(&s, 0.5f), 10.0f);
    EXPECT_FLOAT_EQ(splineStep(&s, 1.0f), 20.0f);
    EXPECT_EQ(splineStep(&s, 0.1f), SPLINE_END);
    EXPECT_EQ(splineStep(&s, 0.1f), SPLINE_END);
    // One step across several keys lands in the right segment.
    splineReset(&s);
    EXPECT_FLOAT_EQ(splineStep(&s, 1.5f), 15.0f);
    EXPECT_EQ(s.segment, 2);
}

TEST(Spline, ResetThenOneStepEqualsSmallSteps)
{
    const float values[6] = {3, 3, -2, 7, 1, 1};
    const float times[6] = {0, 0, 0.7f, 1.5f, 3, 3};
    const SplineTCB tcb[6] = {{0, 0, 0}, {0.2f, -0.3f, 0.5f}, {0, 0.4f, -0.2f}, {-0.5f, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    Spline stepped, once;
    splineSetTCB(&stepped, 6, values, times, tcb);
    splineSetTCB(&once, 6, values, times, tcb);
    float last = 0;
    for (int i = 0; i < 8; ++i) {
        last = splineStep(&stepped, 0.25f);
    }
    EXPECT_NEAR(splineStep(&once, 2.0f), last, 1e-4);
    // A second curve over the same times and TCB array at the same point
    // gives the same value as evaluated alone.
    Spline other;
    splineSetTCB(&other, 6, values, times, tcb);
    splineTangentCacheClear();
    EXPECT_NEAR(splineStep(&other, 2.0f), last, 1e-4);
}

TEST(Spline, FullTensionEasesBetweenTheKeys)
{
    const SplineTCB tight[5] = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    Spline s;
    splineSetTCB(&s, 5, VALUES, TIMES, tight);
    // Tangents vanish: h01 at t = 0.25 is 3/16 - 2/64.
    EXPECT_FLOAT_EQ(splineStep(&s, 0.25f), 10.0f * (3.0f / 16 - 2.0f / 64));
}

TEST(Spline, ArraysWithoutAGuardAreNotReadPast)
{
    // Two keys, no guards: the last entry stands in for the missing ones.
    const float times[2] = {0, 1};
    const float values[2] = {4, 8};
    const SplineTCB tcb[2] = {};
    Spline s;
    splineSetTCB(&s, 2, values, times, tcb);
    splineStep(&s, 0.5f);
    EXPECT_EQ(splineStep(&s, 5.0f), SPLINE_END);
    Spline single;
    splineSetTCB(&single, 1, values, times, tcb);
    EXPECT_EQ(splineStep(&single, 0.5f), SPLINE_END);
}

TEST(Orientation, AxisAngleAndEulerTurns)
{
    Matrix3 m;
    const Vector3 z = {0, 0, 1};
    nisAxisAngleMatrix(&m, &z, 3.14159265f / 2);
    // +x turns to +y about +z.
    EXPECT_NEAR(m.m11, 0, 1e-6);
    EXPECT_NEAR(m.m21, 1, 1e-6);
    EXPECT_NEAR(m.m12, -1, 1e-6);
    nisEulerToMatrixIdentity(&m, 0, 0, 0);
    EXPECT_EQ(m.m11, 1.0f);
    EXPECT_EQ(m.m22, 1.0f);
    EXPECT_EQ(m.m33, 1.0f);
    // A turn of rx about x alone: -rx about (1, 0, 0).
    nisEulerToMatrixIdentity(&m, 0.5f, 0, 0);
    EXPECT_NEAR(m.m22, std::cos(0.5f), 1e-6);
    EXPECT_NEAR(m.m32, -std::sin(0.5f), 1e-6);
    nisEulerToMatrix(&m, 0, 0, 0);
    EXPECT_EQ(m.m31, 1.0f); // the base matrix's first column (0, 0, 1)
    EXPECT_EQ(m.m12, -1.0f);
    EXPECT_EQ(m.m23, -1.0f);
}

} // namespace
