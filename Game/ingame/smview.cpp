// The sensors map's frame, run by the viewport's draw callback: the map
// camera's control and pan tracking, the opening and closing transitions
// that hand the view between the game view and the map, the map's matrices
// and the world plane with its distance ticks, and the band box.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "audio/soundevent.h"
#include "core/kbd.h"
#include "core/task.h"
#include "core/tweakfiles.h"
#include "ingame/mr.h"
#include "ingame/mv.h"
#include "ingame/sm.h"
#include "ingame/smlocal.h"
#include "orders/sel.h"
#include "render/camcmd.h"
#include "render/gldll.h"
#include "render/light.h"
#include "render/prim.h"
#include "render/rnd.h"
#include "render/rndscene.h"
#include "render/rndstate.h"
#include "render/view.h"
#include "script/nis.h"
#include "ui/fib.h"
#include "ui/region.h"
#include "ui/uic.h"
#include "universe/univ.h"

namespace {

// Each frame SM_ViewPort turns the game ticks since the last one into a capped step, moves an
// opening or closing transition on by it, then draws the map in layers. The transitions share
// smTransitionTime, counted up by smZoomOutStep and down by smZoomInStep, and their result decides
// whether the map is drawn. Outside a transition smPanTrack glides smCamera to smPanTarget.
// smMatricesSet has to come before the drawing, because the matrices read back from GL after it
// are handed to the sky, world, blob and label code.
constexpr uint32_t SM_SOUND_OPENED = 258, SM_SOUND_HANDED_OVER = 256;
// Ticks per second: it turns ticks into seconds (24 ticks are 0.1 s) and makes the pan tweaks
// amounts per second.
constexpr int32_t SM_TICK_RATE = 240;
constexpr float SM_PI = 3.14159265358979f;
// Keys held to pan.
constexpr uint8_t SM_KEY_LEFT = 37, SM_KEY_UP = 38, SM_KEY_RIGHT = 39, SM_KEY_DOWN = 40;

bool smKeyHeld(uint8_t key)
{
    return (kbdLatchedState[key] & KBD_DOWN) != 0;
}

// The opening: the game view draws from the pulled-back camera until the
// switch time, the map after it.  True when the map is drawn this frame.
bool smZoomOutStep(float dt)
{
    // Time runs up from the opening's start; smZoomLengths[0] is its end and smZoomLengths[1] the
    // switch to the map. Clearing smZoomingOut here lets SM_ViewPort track the pan in this same
    // frame.
    smTransitionTime += dt;
    smTransitionStep(smTransitionTime, smZoomLengths[0], 1);
    if (smTransitionTime >= smZoomLengths[0]) {
        soundEventPlaySound(nullptr, SM_SOUND_OPENED, nullptr);
        smZoomingOut = 0;
    }
    Camera& main = camCmdMain.actualCamera;
    // Before the switch the main camera takes a fresh copy of the map camera each frame, and false
    // makes SM_ViewPort return before it draws.
    if (smTransitionTime < smZoomLengths[1]) {
        camViewCopy(&main, &smCamera);
        main.ignoreZoom = 1;
        return false;
    }
    main.ignoreZoom = 0;
    mrSceneShown = 0;
    return true;
}

// The closing, back along the opening's timeline; at the switch time the
// game view takes over (focusing on the picked ships when there are any).
bool smZoomInStep(float dt)
{
    smTransitionTime -= dt;
    smTransitionStep(smTransitionTime, smZoomLengths[0], 1);
    Camera& main = camCmdMain.actualCamera;
    // Taken before the branches, so a single long step past both the switch and zero still hands
    // the view over before the screen closes.
    const bool ended = smTransitionTime <= 0.0f;
    bool draw = false;
    if (smTransitionTime >= smZoomLengths[1]) {
        camViewCopy(&main, &smCamera);
        main.ignoreZoom = 1;
        draw = true;
    } else if (smHandOverDone == 0) {
        smHandOverDone = 1;
        if (smFocusPending != 0 && smFocusList != nullptr) {
            // The focus works on the main camera as the last copy left it, with ignoreZoom lifted
            // first. The list is freed once it has been used.
            main.ignoreZoom = 0;
            camCmdFocusCamera(&camCmdMain, smFocusList, &main);
            smFocusListFree();
        }
        camCurrent = &main;
        mrSceneShown = 1;
        soundEventPlaySound(nullptr, SM_SOUND_HANDED_OVER, nullptr);
        draw = true;
    } else if (smFocusPending == 0 && !ended) {
        camViewCopy(&main, &smCamera);
        main.ignoreZoom = 1;
    }
    if (ended) {
        smZoomingIn = 0;
        smScreenClose();
        return false;
    }
    return draw;
}

// Arrow keys drag the pan button's deltas; the look-at point glides to the
// pan target, the eye moving with it.
void smPanTrack(int32_t ticks)
{
    // Cleared first, so that mouse movement left in the deltas does not add to the keys.
    uicDragDeltaX = 0;
    uicDragDeltaY = 0;
    // Whole units for this frame: 8 ticks at a cursorPanX of 600 give 8 * 600 / 240 = 20. The
    // division drops the remainder, so a short frame with a small tweak can give 0. Opposite keys
    // held together cancel out.
    const int32_t stepX = int32_t(uint32_t(ticks) * uint32_t(smTweaks.cursorPanX) / uint32_t(SM_TICK_RATE));
    const int32_t stepY = int32_t(uint32_t(ticks) * uint32_t(smTweaks.cursorPanY) / uint32_t(SM_TICK_RATE));
    uicDragDeltaX += smKeyHeld(SM_KEY_LEFT) ? -stepX : 0;
    uicDragDeltaX += smKeyHeld(SM_KEY_RIGHT) ? stepX : 0;
    uicDragDeltaY += smKeyHeld(SM_KEY_UP) ? -stepY : 0;
    uicDragDeltaY += smKeyHeld(SM_KEY_DOWN) ? stepY : 0;
    if (uicDragDeltaX != 0 || uicDragDeltaY != 0) {
        SM_Pan("SM_Pan", nullptr);
    }
    Vector3& look = smCamera.lookatpoint;
    const Vector3& target = smPanTarget;
    // The distance is the sum of the three axis differences, not the straight line. Within the
    // threshold the camera rests.
    if (std::fabs(look.x - target.x) + std::fabs(look.y - target.y) + std::fabs(look.z - target.z) <=
        smTweaks.panEvalThreshold) {
        return;
    }
    // One cubic step per tick rather than per frame, so the glide does not depend on the frame
    // rate. The eye gets the same shift as the look-at point, which keeps the viewing direction
    // and distance.
    for (int32_t k = 0; k < ticks; ++k) {
        const Vector3 before = look;
        camCmdCubicStep(&look.x, &smPanVelocity.x, target.x, smTweaks.panTrack);
        camCmdCubicStep(&look.y, &smPanVelocity.y, target.y, smTweaks.panTrack);
        camCmdCubicStep(&look.z, &smPanVelocity.z, target.z, smTweaks.panTrack);
        smCamera.eyeposition = vecAdd(smCamera.eyeposition, vecSub(look, before));
    }
}

void smMatricesSet()
{
    // The eye position is read below for the view matrix, so it has to be brought up to date
    // first.
    camEyeUpdate(&smCamera);
    if (primIn2DMode != 0) {
        primLeave2D();
    }
    rndSetLighting(0);
    glDll.glMatrixMode(GL_PROJECTION);
    glDll.glLoadIdentity();
    viewPerspective(smCamera.fieldofview, rndAspectRatio, smCamera.clipPlaneNear, smCamera.clipPlaneFar);
    // Multiplied in after the perspective, the scale acts on eye coordinates before projection.
    // Being equal on all axes it leaves screen positions alone and changes depth against the clip
    // planes.
    const float scale = smTweaks.projectionScale;
    glDll.glScalef(scale, scale, scale);
    glDll.glMatrixMode(GL_MODELVIEW);
    glDll.glLoadIdentity();
    const Camera& c = smCamera;
    viewLookAt(c.eyeposition.x, c.eyeposition.y, c.eyeposition.z, c.lookatpoint.x, c.lookatpoint.y, c.lookatpoint.z,
               c.upvector.x, c.upvector.y, c.upvector.z);
}

// The stars and the painted background around the map camera's eye, then
// the map's own projection back and the lights on.
void smSkyDraw(const Matrix4* projection)
{
    rndSkyDraw(&smCamera, &smCamera.eyeposition);
    glDll.glMatrixMode(GL_PROJECTION);
    glDll.glLoadMatrixf(&projection->m11);
    glDll.glMatrixMode(GL_MODELVIEW);
    lightApply();
}

// One spacing of distance ticks: step is the gap between ticks, factor the half-length of a tick
// as a share of the scaled camera distance, and reach the distance from which the row is dropped.
struct SmTickScale {
    float reach, step, factor;
};
// The reaches must fall from row to row, because the search in smWorldPlaneDraw stops at the first
// one that is met.
constexpr SmTickScale SM_TICK_SCALES[] = {{100000.0f, 20000.0f, 0.025f}, {50000.0f, 10000.0f, 0.015f},
                                          {10000.0f, 2000.0f, 0.007f}};

Vector3 smPlanePoint(const Vector3& c, float radius, float angle)
{
    return {c.x + radius * std::cos(angle), c.y + radius * std::sin(angle), c.z};
}

} // namespace

void smWorldPlaneDraw(const Vector3* centre, int32_t withTicks, ColorRGBA colour)
{
    const Vector3 c = *centre;
    rndSetTexturing(0);
    // The radius comes from the zoom limits, not the current distance, so the circle keeps its
    // size in the world while the camera zooms.
    const float r = (smZoomMax + smZoomMin) / 2.0f * smTweaks.worldPlaneDistanceFactor;
    primCircleFrameZ3D(&c, r, 48, colour);
    // Short marks every 15 degrees over the outer 7 percent of the radius, from 15 to 345; there
    // is none at 0.
    for (int32_t degrees = 15; degrees < 360; degrees += 15) {
        const float a = float(degrees) * SM_PI / 180.0f;
        const Vector3 inner = smPlanePoint(c, 0.93f * r, a), outer = smPlanePoint(c, r, a);
        primLine3D(&inner, &outer, colour);
    }
    if (withTicks == 0) {
        return;
    }
    const float d = smCamera.distance;
    const float s = smTweaks.worldPlaneDistanceFactor * d, l = smTweaks.worldPlaneDistanceFactor * 1.3f * d;
    size_t rows = std::size(SM_TICK_SCALES);
    // Keeps the rows before the first whose reach is at or below s. For s = 60000 only the 20000
    // row stays: l is 78000, so ticks stand at 20000, 40000 and 60000, each 1500 to either side.
    // From 100000 on no row is left.
    for (size_t k = 0; k < std::size(SM_TICK_SCALES); ++k) {
        if (SM_TICK_SCALES[k].reach <= s) {
            rows = k;
            break;
        }
    }
    constexpr float DIRECTIONS[4][2] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}};
    for (const auto& dir : DIRECTIONS) {
        const Vector3 end = {c.x + 1.05f * r * dir[0], c.y + 1.05f * r * dir[1], c.z};
        primLine3D(&c, &end, colour);
        for (size_t j = 0; j < rows; ++j) {
            const SmTickScale& scale = SM_TICK_SCALES[j];
            const float half = s * scale.factor;
            for (float at = scale.step; at <= l; at += scale.step) {
                const float x = c.x + at * dir[0], y = c.y + at * dir[1];
                // The offset swaps the direction's components and negates one, which puts the tick
                // at right angles to its axis.
                const Vector3 a = {x + half * dir[1], y - half * dir[0], c.z};
                const Vector3 b = {x - half * dir[1], y + half * dir[0], c.z};
                primLine3D(&a, &b, colour);
            }
        }
    }
}

void SM_ViewPort(FibAtom*, Region*)
{
    const uint64_t now = taskGameTicks;
    // A clock that went back counts as no time, and a long gap is cut to maxFrameTicks, so a stall
    // cannot jump a transition or the pan. A negative tweak acts as 0.
    const uint64_t elapsed = now >= smLastTicks ? now - smLastTicks : 0;
    smLastTicks = now;
    const int32_t ticks = int32_t(std::min<uint64_t>(elapsed, uint64_t(std::max(smTweaks.maxFrameTicks, 0))));
    const float dt = float(ticks) / float(SM_TICK_RATE);

    camUserControl(&smCamera, false);
    // The current game camera entry takes over the map's angles, so both views face the same way.
    if (CameraFocusEntry* entry = camCmdMain.currentEntry; entry != nullptr) {
        entry->camera.angle = smCamera.angle;
        entry->camera.declination = smCamera.declination;
    }
    bool draw = true;
    if (smZoomingOut != 0) {
        draw = smZoomOutStep(dt);
    } else if (smZoomingIn != 0) {
        draw = smZoomInStep(dt);
    } else {
        // Set afresh in each frame without a transition, so the dimming by 0.6 below starts from
        // the full colour and does not build up.
        smCurWorldPlaneColor = smTweaks.worldPlaneColor;
        smCurFarDistance = smCamera.clipPlaneFar;
    }
    if (!draw || smViewportRegion == nullptr) {
        return;
    }
    smViewRectApply();
    if (mvMode != MV_OFF) {
        smCurWorldPlaneColor = colorScaleClamped(smCurWorldPlaneColor, 0.6f);
    }
    if (smZoomingOut == 0 && smZoomingIn == 0) {
        smPanTrack(ticks);
    }
    smMatricesSet();
    Matrix4 modelView, projection;
    glDll.glGetFloatv(GL_MODELVIEW_MATRIX, &modelView.m11);
    glDll.glGetFloatv(GL_PROJECTION_MATRIX, &projection.m11);
    smSkyDraw(&projection);
    smWorldRenderDraw(&smCamera, &projection);
    smHoverBlob = smBlobsDraw(&smCamera, &universe.blobs, &modelView, &projection, smSensorLevel());
    if (mvMode != MV_OFF) {
        camCurrent = &smCamera;
        mvShipLinesHook = nullptr;
        mvPieHook = mvPieDraw;
        mvHeightLineHook = mvHeightLineDraw;
        mvUpdate();
    }
    primEnter2D();
    if (smTacticalOverlayShown != 0) {
        smHotkeyGroupLabelsDraw(&modelView, &projection);
    }
    // Hover text is held back unless both handlers are idle, so it does not show during a move or
    // a drag.
    if (smMoveHandler == smIdleHold && smDragHandler == smIdleHold) {
        smHoverTextDraw(&smViewRect, smHoverBlob, smSensorLevel());
    }
    if (const SelRect* box = smBandBoxGet(); box != nullptr) {
        const PrimRect rect = {box->x0, box->y0, box->x1, box->y1};
        primRectFrame2D(&rect, 1, TW_SELECT_BOX_COLOR);
    }
    nisStaticsDraw();
}
