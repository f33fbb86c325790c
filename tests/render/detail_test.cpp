// Detail regulation: the scale's steps over and under the budget, the
// tolerated overshoot after raising, the range limits and the no-LOD option.
#include <gtest/gtest.h>

#include "core/mainoptions.h"
#include "render/detail.h"
#include "render/glcap.h"
#include "render/lod.h"

namespace {

// Regulates the level-of-detail scale against a budget of 2000 polygons with a tolerance of 350.
// Each simulated frame sets the polygon count, regulates once and returns the change in steps, so
// the expected numbers do not depend on the size of a step. The regulator remembers whether it was
// raising or lowering, so the order of frames matters.
class Regulation : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = lodScale;
        lodScale = 1.0f;
        glCapRenderer.type = GLCAP_RENDERER_OPENGL;
        detailInit();
        detailBudgetSet(2000, 350);
    }
    void TearDown() override
    {
        detailClose();
        noLOD = 0;
        lodScale = saved;
        glCapRenderer.type = GLCAP_RENDERER_SOFTWARE;
    }
    // The scale's change after a frame of that many polygons, in steps of k.
    float frame(uint32_t polys)
    {
        const float before = lodScale;
        detailPolysSet(0);
        detailPolysAdd(int32_t(polys));
        detailRegulate();
        return (lodScale - before) / alodScaleFactorDelta;
    }
    float saved = 1.0f;
};

TEST_F(Regulation, StepsFollowTheDistanceFromTheTarget)
{
    // The tolerance applies only below the target: 350 under changes nothing, while 100 over
    // already lowers the scale by a step.
    const struct {
        uint32_t polys;
        float steps;
    } cases[] = {{2100, -1}, {2400, -2}, {2800, -4}, {1700, 0}, {1650, 0}, {1600, 2}, {1200, 4}};
    for (const auto& c : cases) {
        // Clears the direction left by the previous case; after a raise, a small overshoot would
        // be tolerated and the step lost.
        detailReset();
        lodScale = 1.0f;
        EXPECT_NEAR(c.steps, frame(c.polys), 1e-3f) << c.polys;
    }
}

TEST_F(Regulation, ASmallOvershootAfterRaisingIsTolerated)
{
    frame(1600);
    EXPECT_EQ(DETAIL_RAISING, detailStateGet());
    // 200 over would cost a step from a fresh start. Tolerating it after a raise keeps the scale
    // from swinging back and forth.
    EXPECT_NEAR(0.0f, frame(2200), 1e-3f);
    EXPECT_NEAR(-1.0f, frame(2350), 1e-3f);
    EXPECT_EQ(DETAIL_LOWERING, detailStateGet());
}

TEST_F(Regulation, TheScaleStaysInItsRange)
{
    // Just above the minimum, so a full step down would pass it and has to be cut short.
    lodScale = 0.21f;
    frame(5000);
    EXPECT_FLOAT_EQ(alodFastMinScale, lodScale);
    EXPECT_EQ(DETAIL_AT_MINIMUM, detailStateGet());
    lodScale = 1.19f;
    frame(0);
    EXPECT_FLOAT_EQ(alodFastMaxScale, lodScale);
    noLOD = 1;
    lodScale = 0.5f;
    frame(100000);
    EXPECT_FLOAT_EQ(alodFastMaxScale, lodScale) << "no LOD keeps the maximum every frame";
}

TEST_F(Regulation, ResetRestoresTheScaleAndCountingCanBeOff)
{
    lodScale = 0.4f;
    detailReset();
    EXPECT_FLOAT_EQ(1.0f, lodScale);
    detailPolysSet(0);
    detailCountingSet(0);
    // With counting off, the call returns the unchanged total, so the later 50 comes from the
    // second call alone.
    EXPECT_EQ(0, detailPolysAdd(50));
    detailCountingSet(1);
    EXPECT_EQ(50, detailPolysAdd(50));
    EXPECT_EQ(50u, detailPolysGet());
    uint32_t target = 0, tolerance = 0;
    detailBudgetSet(0, 100);
    detailBudgetGet(&target, &tolerance);
    EXPECT_EQ(2000u, target) << "0 keeps the target";
    EXPECT_EQ(100u, tolerance);
}

} // namespace
