// The star shell: points between the two radii, channels cut to 255 above
// and below, the script's empty ranges, and the same sky from the same
// stream state.
#include <gtest/gtest.h>

#include <cmath>

#include "render/starshell.h"
#include "tests/support/stream_draws.h"

namespace {

class Stars : public ::testing::Test {
protected:
    void SetUp() override { rngStreamReset(0); }
    void TearDown() override
    {
        starMinColor = starMaxColor = 0;
        starRedVariance = starGreenVariance = starBlueVariance = 0;
        rngStreamReset(0);
    }
};

TEST_F(Stars, EveryPointLiesBetweenTheRadii)
{
    starMinColor = 90;
    starMaxColor = 230;
    starRedVariance = starGreenVariance = starBlueVariance = 20;
    StarShell* shell = starShellCreate(2000, 100.0f, 200.0f);
    ASSERT_EQ(2000u, shell->count);
    float nearest = 1e9f, farthest = 0.0f;
    for (uint32_t i = 0; i < shell->count; ++i) {
        const StarShellPoint& p = shell->points[i];
        const float r = std::sqrt(vecDot(&p.position, &p.position));
        nearest = std::fmin(nearest, r);
        farthest = std::fmax(farthest, r);
        EXPECT_GE(p.value, 0.0f);
        EXPECT_LT(p.value, 1.0f);
        EXPECT_EQ(colorRGBA(p.red, p.green, p.blue, 255), p.colour);
    }
    EXPECT_GE(nearest, 100.0f - 1e-3f);
    EXPECT_LT(farthest, 200.0f + 1e-3f);
    EXPECT_LT(nearest, 105.0f) << "the points spread over the shell";
    EXPECT_GT(farthest, 195.0f);
    starShellFree(shell);
}

// Red computes to -5 and green to 300: as unsigned numbers both are cut to
// 255; blue, without a spread, keeps the brightness.
TEST_F(Stars, ChannelsOutsideAByteAreCutTo255)
{
    const StreamDraws draws(0);
    // Draws: radius, three angles, the value, the brightness, then red.
    const uint32_t red = draws.peek(6);
    uint32_t variance = 0;
    for (uint32_t v = 5; v < 100000 && variance == 0; ++v) {
        if (red % (2 * v) == v - 5) {
            variance = v;
        }
    }
    ASSERT_NE(0u, variance) << "a spread that puts red at -5";
    starMinColor = 0;
    starMaxColor = 1;
    starRedVariance = variance;
    StarShellPoint point{};
    starShellPoint(&point, 10.0f, 11.0f);
    EXPECT_EQ(255, point.red);
    EXPECT_EQ(0, point.blue);

    starMinColor = 300;
    starMaxColor = 301;
    starRedVariance = 0;
    starShellPoint(&point, 10.0f, 11.0f);
    EXPECT_EQ(255, point.green);
    EXPECT_EQ(255, point.blue);
}

// Without the script's keys every range is empty: no division by zero, the
// brightness is the lower bound, and each point still takes its nine draws.
TEST_F(Stars, EmptyRangesGiveTheLowerBoundAndKeepTheDraws)
{
    starMinColor = starMaxColor = 120;
    const StreamDraws draws(0);
    StarShell* shell = starShellCreate(10, 50.0f, 60.0f);
    EXPECT_EQ(90, draws.count());
    for (uint32_t i = 0; i < shell->count; ++i) {
        EXPECT_EQ(colorRGBA(120, 120, 120, 255), shell->points[i].colour);
    }
    starShellFree(shell);
}

TEST_F(Stars, TheSameStreamStateGivesTheSameSky)
{
    StarShell* first = starShellCreate(50, 19999.0f, 20000.0f);
    rngStreamReset(0);
    StarShell* second = starShellCreate(50, 19999.0f, 20000.0f);
    for (uint32_t i = 0; i < 50; ++i) {
        EXPECT_EQ(first->points[i].position.x, second->points[i].position.x);
        EXPECT_EQ(first->points[i].position.z, second->points[i].position.z);
        EXPECT_EQ(first->points[i].colour, second->points[i].colour);
    }
    starShellFree(first);
    starShellFree(second);
}

} // namespace
