/*
 * Compares the double trigonometry with the standard library over about -49 to 49 radians, and
 * requires the float forms to be exactly its rounded results.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/vecmath.h"

TEST(MathDouble, TrigonometryOfDoubleAnglesIsCloseAndAgreesWithTheFloatForms)
{
    for (int step = -4000; step <= 4000; ++step) {
        double angle = step * 0.0123456789;
        SCOPED_TRACE(angle);
        EXPECT_NEAR(std::sin(angle), mathSinDouble(angle), 1e-15);
        EXPECT_NEAR(std::cos(angle), mathCosDouble(angle), 1e-15);
        // Near a zero or pole of the tangent a tiny error grows large in the ratio, so those
        // angles are left out.
        if (std::fabs(std::cos(angle)) > 1e-3 && std::fabs(std::sin(angle)) > 1e-3) {
            EXPECT_NEAR(1.0, mathTanDouble(angle) / std::tan(angle), 1e-13);
        }
        float single = float(angle);
        EXPECT_EQ(mathCos(single), float(mathCosDouble(single)));
        EXPECT_EQ(mathSin(single), float(mathSinDouble(single)));
        EXPECT_EQ(mathTan(single), float(mathTanDouble(single)));
    }
    EXPECT_TRUE(std::signbit(mathSinDouble(-0.0)));
    EXPECT_TRUE(std::isnan(mathCosDouble(INFINITY)));
}
