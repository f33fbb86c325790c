// Detail regulation: the per-frame polygon count against the budget.
#include "render/detail.h"

#include "core/calllog.h"
#include "core/mainoptions.h"
#include "render/glcap.h"
#include "render/lod.h"

// Steers lodScale so that the number of polygons drawn stays near a target. Drawing code adds to
// one running count, and detailRegulate compares it with the target and moves the scale one step,
// remembering the direction in detailState. detailInit must run first to keep the starting scale,
// which detailReset and detailClose put back. The count is not cleared by detailRegulate or
// detailReset, so a new frame has to start it again through detailPolysSet.
float alodScaleFactorDelta = 0.008f;
float alodFastMinScale = 0.2f;
float alodFastMaxScale = 1.2f;
uint32_t alodFastTargetPolys = 2000;
uint32_t alodFastTargetDelta = 350;
float alodSlowMinScale = 0.1f;
float alodSlowMaxScale = 0.7f;
uint32_t alodSlowTargetPolys = 1400;
uint32_t alodSlowTargetDelta = 300;

// Each row's reader must suit the type of its variable: tweakReadReal for float, tweakReadUint for
// uint32_t. The null row closes the table.
const TweakEntry detailTweakTable[] = {
    TWEAK_ROW(alodScaleFactorDelta, tweakReadReal), TWEAK_ROW(alodFastMinScale, tweakReadReal),
    TWEAK_ROW(alodFastMaxScale, tweakReadReal),     TWEAK_ROW(alodFastTargetPolys, tweakReadUint),
    TWEAK_ROW(alodFastTargetDelta, tweakReadUint),  TWEAK_ROW(alodSlowMinScale, tweakReadReal),
    TWEAK_ROW(alodSlowMaxScale, tweakReadReal),     TWEAK_ROW(alodSlowTargetPolys, tweakReadUint),
    TWEAK_ROW(alodSlowTargetDelta, tweakReadUint),  {nullptr, nullptr, nullptr, 0},
};

// Per program.
static float detailSavedScale = 1.0f;
static int32_t detailState = DETAIL_IDLE;
static float detailMinScale = 0.2f;
static float detailMaxScale = 1.2f;
static uint32_t detailTarget = 2000;
static uint32_t detailTolerance = 350;
static uint32_t detailPolys = 0;
static int32_t detailCounting = 1;

void detailInit()
{
    CALL_TRACE();
    // Must be kept before detailReset, which writes the kept value back to lodScale. Calling
    // detailInit again in mid-regulation would keep the regulated scale instead.
    detailSavedScale = lodScale;
    detailReset();
}

void detailReset()
{
    lodScale = detailSavedScale;
    detailState = DETAIL_IDLE;
    detailCounting = 1;
    // Only the in-house software renderer gets the slow range and tolerance; any other combination
    // gets the fast ones.
    if (glCapMrx.inHouse && glCapRenderer.type == GLCAP_RENDERER_SOFTWARE) {
        detailScaleRangeSet(alodSlowMinScale, alodSlowMaxScale);
        detailTolerance = alodSlowTargetDelta;
    } else {
        detailScaleRangeSet(alodFastMinScale, alodFastMaxScale);
        detailTolerance = alodFastTargetDelta;
    }
}

void detailClose()
{
    CALL_TRACE();
    detailState = DETAIL_IDLE;
    lodScale = detailSavedScale;
}

void detailScaleRangeSet(float minimum, float maximum)
{
    detailMinScale = minimum;
    detailMaxScale = maximum;
}

void detailBudgetSet(uint32_t target, uint32_t tolerance)
{
    if (target != 0) {
        detailTarget = target;
    }
    if (tolerance != 0) {
        detailTolerance = tolerance;
    }
}

void detailBudgetGet(uint32_t* target, uint32_t* tolerance)
{
    *target = detailTarget;
    *tolerance = detailTolerance;
}

void detailPolysSet(uint32_t polygons)
{
    detailPolys = polygons;
}

int32_t detailPolysAdd(int32_t polygons)
{
    // The 0 returned lets a caller see that its polygons were left out of the count.
    if (!detailCounting) {
        return 0;
    }
    detailPolys += uint32_t(polygons);
    return polygons;
}

uint32_t detailPolysGet()
{
    return detailPolys;
}

void detailCountingSet(int32_t on)
{
    detailCounting = on;
}

int32_t detailStateGet()
{
    return detailState;
}

void detailRegulate()
{
    const uint32_t target = detailTarget;
    const uint32_t tolerance = detailTolerance;
    const uint32_t polys = detailPolys;
    // detailBudgetSet can't store a zero, but detailReset can bring in a zero tolerance from the
    // tunables. The scale then stays at its maximum.
    if (target == 0 || tolerance == 0 || noLOD) {
        lodScale = detailMaxScale;
        return;
    }
    // Widened to signed 64 bits because the unsigned difference would wrap when the count is over
    // the target.
    const int64_t signedDiff = int64_t(target) - int64_t(polys);
    const int64_t diff = signedDiff < 0 ? -signedDiff : signedDiff;
    const int64_t d = tolerance;
    const float k = alodScaleFactorDelta;
    if (polys > target) {
        // Stops the scale swinging to and fro: after a raise, an overshoot smaller than the
        // tolerance is let pass. With 2000 and 350, a count of 2349 holds the scale and 2350
        // lowers it.
        if (detailState == DETAIL_RAISING && int64_t(polys) < int64_t(target) + d) {
            return;
        }
        detailState = DETAIL_LOWERING;
        // The step doubles past one tolerance and again past two. With the defaults, 2100 polygons
        // lower the scale by 0.008, 2500 by 0.016 and 2900 by 0.032.
        float step = k;
        if (diff > d) {
            step *= 2.0f;
        }
        if (diff > 2 * d) {
            step *= 2.0f;
        }
        lodScale -= step;
        if (lodScale < detailMinScale) {
            lodScale = detailMinScale;
            detailState = DETAIL_AT_MINIMUM;
        }
        return;
    }
    // Under the target by no more than the tolerance, 1650 to 2000 with the defaults, nothing
    // moves and the state stays as it was.
    if (diff <= d) {
        return;
    }
    detailState = DETAIL_RAISING;
    lodScale += diff > 2 * d ? k * 4.0f : k * 2.0f;
    if (lodScale > detailMaxScale) {
        lodScale = detailMaxScale;
    }
}
