// The sensors map's compass: an arc at the look-at height over the part of
// the circle the camera faces, a tick every 15 degrees with its bearing
// label (queued, printed after the 3-D pass) and a line inwards from each.
#include <cmath>
#include <cstdio>

#include "core/main.h"
#include "core/tweakfiles.h"
#include "ingame/sm.h"
#include "ingame/smlocal.h"
#include "orders/sel.h"
#include "render/fontreg.h"
#include "render/gldll.h"
#include "render/glfont.h"
#include "render/prim.h"

namespace {

constexpr float SM_PI = 3.14159265358979f;
// Fifteen degrees in radians; the arc starts on a whole multiple of it, so ticks stay at fixed
// bearings while the camera turns.
constexpr float SM_STEP = 15.0f * SM_PI / 180.0f;
// A full circle of 15-degree steps: 360 / 15 = 24.
constexpr int32_t SM_COMPASS_LABELS = 24;

struct SmCompassLabel {
    int32_t x, y;
    // Holds three digits and the terminator.
    char text[8];
};
// Per frame: filled by the compass, printed and emptied by the labels' pass.
SmCompassLabel smCompassLabels[SM_COMPASS_LABELS];
int32_t smCompassLabelCount = 0;

FontHandle smHintFont()
{
    // Acquired on first use and kept; a zero handle makes the next call try again.
    static FontHandle font = 0;
    if (font == 0) {
        font = fontRegAcquire(TW_CURSORTEXT_FONT);
    }
    return font;
}

Vector3 smArcPoint(const Vector3& centre, float radius, float angle)
{
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), centre.z};
}

} // namespace

uint32_t smCurWorldPlaneColor = 0;

// Bearings run against the mathematical angle and are shifted by 30 degrees: 90 gives 30 - 90 =
// -60, wrapped to 300. One wrap each way is enough only for inputs from -690 to 390.
void smCompassBearingText(float degrees, char* text, size_t size)
{
    float bearing = 30.0f - degrees;
    if (bearing < 0.0f) {
        bearing += 360.0f;
    }
    if (bearing > 360.0f) {
        bearing -= 360.0f;
    }
    // Pads to three digits, so 15 prints as "015". The caller passes whole degrees, so the width
    // chosen here agrees with the rounded number printed.
    const char* format = bearing < 10.0f ? "00%.0f" : (bearing < 100.0f ? "0%.0f" : "%.0f");
    std::snprintf(text, size, format, double(bearing));
}

void smCompassDraw(const Camera* camera, const Matrix4* modelView, const Matrix4* projection, float farDistance)
{
    const float radius = smTweaks.worldPlaneDistanceFactor * farDistance;
    const Vector3 centre = camera->lookatpoint;
    const float facing = camera->angle - SM_PI;
    const float half = camera->fieldofview * SM_PI / 180.0f / 2.0f;
    const float margin = 30.0f * SM_PI / 180.0f;
    const float end = facing + half + margin;
    // Rounded down to a step. With facing 0 and a 75-degree field of view, -67.5 becomes -75 and
    // the end is 67.5: ten segments, with ticks from -60 to 75.
    const float start = std::floor((facing - half - margin) / SM_STEP) * SM_STEP;
    const FontHandle kept = glfontSelect(smHintFont());
    const bool depth = glDll.glIsEnabled(GL_DEPTH_TEST) != 0;
    if (depth) {
        glDll.glDisable(GL_DEPTH_TEST);
    }
    // Labels still queued from an earlier compass are dropped, not added to.
    smCompassLabelCount = 0;
    const bool lookingDown = camera->lookatpoint.z < camera->eyeposition.z;
    // Ticks point up when the eye is above the look-at point and down otherwise; the labels go
    // beyond the tip on the same side.
    const float tick = 0.01f * camera->clipPlaneFar * (lookingDown ? 1.0f : -1.0f);
    const ColorRGBA colour = smCurWorldPlaneColor;
    Vector3 previous = smArcPoint(centre, radius, start);
    for (int32_t step = 0; start + float(step) * SM_STEP < end; ++step) {
        // Each tick stands at the far end of its segment, so the arc's starting point has none.
        const float angle = start + float(step + 1) * SM_STEP;
        const Vector3 point = smArcPoint(centre, radius, angle);
        primLine3D(&previous, &point, colour);
        const Vector3 tip = {point.x, point.y, point.z + tick};
        primLine3D(&point, &tip, colour);
        float sx, sy, sr;
        selPointScreenProject(modelView, projection, &tip, 1.0f, &sx, &sy, &sr);
        // A full queue loses only further labels; the lines are still drawn.
        if (smCompassLabelCount < SM_COMPASS_LABELS) {
            SmCompassLabel& label = smCompassLabels[smCompassLabelCount++];
            smCompassBearingText(std::round(angle * 180.0f / SM_PI), label.text, sizeof label.text);
            // Preset because smScreenPixel leaves both untouched when the projection is not
            // finite.
            int32_t x = 0, y = 0;
            smScreenPixel(sx, sy, &x, &y);
            label.x = x - glfontWidth(label.text) / 2;
            label.y = lookingDown ? y - 2 - glfontHeight() : y + 2;
        }
        const Vector3 inner = smArcPoint(centre, 0.75f * radius, angle);
        primLine3D(&point, &inner, colour);
        previous = point;
    }
    if (depth) {
        glDll.glEnable(GL_DEPTH_TEST);
    }
    glfontSelect(kept);
}

void smCompassLabelsDraw()
{
    const FontHandle kept = glfontSelect(smHintFont());
    for (int32_t k = smCompassLabelCount - 1; k >= 0; --k) {
        const SmCompassLabel& label = smCompassLabels[k];
        glfontPrint(label.x, label.y, smCurWorldPlaneColor, label.text);
    }
    // Emptied so that the same labels are not printed twice.
    smCompassLabelCount = 0;
    glfontSelect(kept);
}

void smCompassGameViewDraw(const Camera* camera, const Matrix4* modelView, const Matrix4* projection)
{
    // Stored in the shared colour, not passed on, because smCompassLabelsDraw reads it later and
    // so prints the labels in the same dimmed shade.
    smCurWorldPlaneColor = colorScaleClamped(smTweaks.worldPlaneColor, 0.6f);
    smCompassDraw(camera, modelView, projection, camera->clipPlaneFar - camera->farthestZoom);
}

bool smCompassLabelsQueued()
{
    return smCompassLabelCount > 0;
}
