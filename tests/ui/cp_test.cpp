// The colour picker's five recent colour pairs, and its colour-scalar
// curves from "colPick.script".
#include <gtest/gtest.h>

#include <vector>

#include "core/file.h"
#include "core/mainoptions.h"
#include "render/color.h"
#include "tests/support/temp_folder.h"
#include "ui/cp.h"

namespace {

using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;

Pairs recent()
{
    Pairs pairs;
    for (int i = 0; i < MAIN_RECENT_COLOURS; ++i) {
        pairs.emplace_back(PrevColorBase[i], PrevColorDetail[i]);
    }
    return pairs;
}

TEST(RecentColours, ANewPairGoesFirstAndAKnownOneSwapsToTheFront)
{
    mainOptionsReset();
    constexpr uint32_t E = 0xFF000000u; // an empty entry
    cpPreviousRemember(1, 2);
    cpPreviousRemember(3, 4);
    EXPECT_EQ((Pairs{{3, 4}, {1, 2}, {E, E}, {E, E}, {E, E}}), recent());
    for (uint32_t c = 5; c <= 11; c += 2) {
        cpPreviousRemember(c, c + 1);
    }
    EXPECT_EQ((Pairs{{11, 12}, {9, 10}, {7, 8}, {5, 6}, {3, 4}}), recent()) << "the oldest dropped";
    cpPreviousRemember(5, 6);
    EXPECT_EQ((Pairs{{5, 6}, {9, 10}, {7, 8}, {11, 12}, {3, 4}}), recent()) << "swapped, none lost";
    cpPreviousRemember(5, 7);
    EXPECT_EQ((Pairs{{5, 7}, {5, 6}, {9, 10}, {7, 8}, {11, 12}}), recent()) << "only the whole pair matches";
    mainOptionsReset();
}

// R1's base curve is the single point (0.5, 0.8), its stripe curve (0, 1)
// to (1, 0.5); P2 has a base curve of three points; the bad lines are left
// out with a warning.
class ScalarCurves : public ::testing::Test {
protected:
    void SetUp() override
    {
        data.write("colPick.script", "baseScalar R1,0.5,0.8\n"
                                     "stripeScalar R1,0,1.0\n"
                                     "stripeScalar R1,1,0.5\n"
                                     "baseScalar P2,0.25,2.0\n"
                                     "baseScalar P2,0.5,1.0\n"
                                     "baseScalar P2,0.75,3.0\n"
                                     "baseScalar Traders,0.5,0.25\n"
                                     "baseScalar Nobody,0.5,9\n"
                                     "baseScalar R2,half\n"
                                     "cpValueArrowColor 10,20,30\n");
        ASSERT_TRUE(fileBasePathSet(data.path().c_str()));
        cpInit();
    }
    void TearDown() override
    {
        cpExit();
        fileBasePathSet("");
    }
    TempFolder data;
};

TEST_F(ScalarCurves, PointsInFileOrderCompletedFromHueZeroToOne)
{
    const struct {
        const ScalarCurve& curve;
        float hue, scalar;
    } cases[] = {
        {cpBaseCurves[0], 0.0f, 0.8f},   {cpBaseCurves[0], 0.9f, 0.8f},   {cpBaseCurves[0], 1.0f, 0.8f},
        {cpStripeCurves[0], 0.5f, 0.75f}, {cpStripeCurves[0], 1.0f, 0.5f}, {cpStripeCurves[0], 1.5f, 1.0f},
        {cpBaseCurves[3], 0.1f, 2.0f},   {cpBaseCurves[3], 0.375f, 1.5f}, {cpBaseCurves[3], 0.625f, 2.0f},
        {cpBaseCurves[3], 0.9f, 3.0f},   {cpBaseCurves[5], 0.7f, 0.25f},  {cpBaseCurves[1], 0.3f, 1.0f},
        {cpStripeCurves[4], -1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.scalar, cpScalarCurveEval(c.curve, c.hue)) << c.hue;
    }
    EXPECT_EQ(2, cpBaseCurves[1].count) << "the bad point left out: an empty curve made constant";
    EXPECT_EQ(colorRGBA(10, 20, 30), cpValueArrowColor);
}

// The base colour's hue on the base curve, the stripe colour's on the stripe
// curve, of the race asked for.
TEST_F(ScalarCurves, TextureScalarsOfAColourPair)
{
    float base = 0.0f;
    float stripe = 0.0f;
    cpColourizeScalars(&base, &stripe, colorRGBA(0, 255, 255), colorRGBA(0, 255, 255), 0); // hue 0.5
    EXPECT_FLOAT_EQ(0.8f, base);
    EXPECT_FLOAT_EQ(0.75f, stripe);
    cpColourizeScalars(&base, &stripe, colorRGBA(0, 255, 255), colorRGBA(0, 255, 255), 7);
    EXPECT_FLOAT_EQ(1.0f, base) << "no such race";
    EXPECT_FLOAT_EQ(1.0f, stripe);
}

} // namespace
