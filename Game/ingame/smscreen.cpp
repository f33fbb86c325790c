// The sensors manager's screen: the opening with the panels laid out at the
// screen's edges, the transition step that slides them in and moves the map
// camera, the closing, the final close and the pan button.
#include <algorithm>
#include <cmath>

#include "audio/soundevent.h"
#include "core/calllog.h"
#include "core/main.h"
#include "core/mainoptions.h"
#include "core/mem.h"
#include "core/task.h"
#include "core/tweakfiles.h"
#include "ingame/io.h"
#include "ingame/mr.h"
#include "ingame/mv.h"
#include "ingame/sm.h"
#include "ingame/smlocal.h"
#include "ingame/tb.h"
#include "orders/sel.h"
#include "render/btg.h"
#include "render/camcmd.h"
#include "render/rndstate.h"
#include "script/sp.h"
#include "script/tut.h"
#include "ui/fe.h"
#include "ui/fib.h"
#include "ui/mouse.h"
#include "ui/region.h"
#include "ui/uic.h"
#include "universe/univ.h"
#include "universe/univdraw.h"

// Opens the sensors map over the game view, slides its panels and camera between the two, and
// restores the game's state at the end. SensorsManager finds the viewport, has smLayout push the
// panels off screen and sets the end points; smTransitionStep then places everything by a factor,
// 0 for the game view and 1 for the map. SM_Close prepares the way back and smScreenClose ends it.
// Slots 0 and 1 of smTransitionLook and smTransitionEye follow the same factor. smLayout has to
// run before the first step, which moves the panels relative to where it left them.
Region* smScreenRegion = nullptr;
Region* smViewportRegion = nullptr;
PrimRect smViewRect = {0, 0, 0, 0};
SmEdge smEdgeList[SM_EDGES];
ColorRGBA smMapBackColor = 0;
float smTransitionTime = 0.0f;
float smZoomLengths[2] = {0.0f, 0.0f};
Vector3 smTransitionLook[2] = {};
Vector3 smTransitionEye[2] = {};
ColorRGBA smCurClearColor = 0, smCurBlobColor = 0, smCurBlobColorHigh = 0, smCurBlobColorLow = 0;
float smCurFarDistance = 0.0f;
int32_t smHandOverDone = 0;
int32_t smInfoOverlayWasShown = 0;
Vector3 smPanTarget = {};
Vector3 smPanVelocity = {};
uint64_t smLastTicks = 0;
Blob* smHoverBlob = nullptr;
// Both are null until smHoldHandlersIdle runs during the opening; smViewportProcess calls them
// without a check.
void (*smMoveHandler)() = nullptr;
void (*smDragHandler)() = nullptr;
// camCurrent points here while the map zooms in, so it has to outlive the function that fills it.
Camera smScratchCamera = {};

namespace {

constexpr uint32_t SM_SOUND_OPEN = 280, SM_SOUND_ZOOM_IN = 281, SM_SOUND_MOVE_CANCEL = 266;
constexpr uint32_t SM_VIEWPORT_FILTER = 0x36F6C;
constexpr uint32_t SM_KEY_FILTER = RPE_KEY_DOWN | RPE_KEY_UP;
// The keys the map catches: Shift, F, the middle button, the arrows, digits.
constexpr uint8_t SM_KEYS[] = {16, 70, 4, 37, 39, 38, 40, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57};
// Screen files are laid out for this size.
constexpr int32_t SM_FILE_WIDTH = 640, SM_FILE_HEIGHT = 480;

bool smTutorialForbids(const char* command)
{
    return tutorialGame != 0 && tutCommandEnabled(command) == 0;
}

// A zero vector comes back as zero rather than as NaN, so callers need no check of their own.
Vector3 smUnit(Vector3 v)
{
    const float length = std::sqrt(vecLengthSquared(v));
    return length > 0.0f ? vecScaled(v, 1.0f / length) : Vector3{0.0f, 0.0f, 0.0f};
}

// The array grows by one pointer per call. It does not own the regions, which belong to the
// screen.
void smEdgeAppend(SmEdge& edge, Region* region)
{
    edge.regions = static_cast<Region**>(
        memResize(edge.regions, sizeof(Region*) * size_t(edge.count + 1), 0));
    edge.regions[edge.count++] = region;
}

// Finds the viewport among the screen's first atoms-1 children.
Region* smViewportFind(Region* base, const FibScreen* screen)
{
    int32_t left = int32_t(screen->nAtoms) - 1;
    for (Region* child = base->child; child != nullptr && left > 0; child = child->next, --left) {
        // A child's id carries the pointer to its FibAtom, and the viewport is known by its draw
        // callback, not by a name.
        const auto* atom = reinterpret_cast<const FibAtom*>(child->id);
        if (atom != nullptr && atom->drawCallback == SM_ViewPort) {
            return child;
        }
    }
    return nullptr;
}

// The panels to the screen's edges and off screen, the viewport over the
// whole screen: what the opening transition starts from.
void smLayout(Region* base)
{
    Region* viewport = smViewportRegion;
    // The array pointers are left alone, so smEdgeAppend resizes what an edge already has.
    for (SmEdge& edge : smEdgeList) {
        edge.count = 0;
        edge.extent = 0;
        edge.slide = 0;
    }
    // Copied before anything moves, because the panels are sorted by where the screen's layout put
    // them.
    const PrimRect v = {viewport->x0, viewport->y0, viewport->x1, viewport->y1};
    for (Region* child = base->child; child != nullptr; child = child->next) {
        if (child == viewport) {
            continue;
        }
        // The first match decides: a panel both left of and above the viewport belongs to the left
        // edge. One that overlaps the viewport matches nothing and stays where it is.
        if (child->x1 <= v.x0) {
            smEdgeAppend(smEdgeList[SM_EDGE_LEFT], child);
        } else if (child->y1 <= v.y0) {
            smEdgeAppend(smEdgeList[SM_EDGE_TOP], child);
        } else if (child->x0 >= v.x1) {
            smEdgeAppend(smEdgeList[SM_EDGE_RIGHT], child);
        } else if (child->y0 >= v.y1) {
            smEdgeAppend(smEdgeList[SM_EDGE_BOTTOM], child);
        }
    }
    const int32_t width = mainScreenWidth, height = mainScreenHeight;
    smViewRect = v;
    if (smFleetIntel != 0) {
        // The briefing's text panels grow with the screen's height.
        if (SmEdge& top = smEdgeList[SM_EDGE_TOP]; top.count > 0) {
            Region* panel = top.regions[top.count - 1];
            // A panel 60 high on a screen 960 high grows by 60 * 960 / 480 - 60 = 60. The top
            // panel grows downwards and the bottom one upwards, and the map gives up the same
            // height.
            const int32_t h = panel->y1 - panel->y0, growth = h * height / SM_FILE_HEIGHT - h;
            panel->y1 += growth;
            smViewRect.y0 += growth;
        }
        if (SmEdge& bottom = smEdgeList[SM_EDGE_BOTTOM]; bottom.count > 0) {
            Region* panel = bottom.regions[bottom.count - 1];
            const int32_t h = panel->y1 - panel->y0, growth = h * height / SM_FILE_HEIGHT - h;
            panel->y0 -= growth;
            smViewRect.y1 -= growth;
        }
    }
    for (int32_t side = 0; side < SM_EDGES; ++side) {
        SmEdge& edge = smEdgeList[side];
        for (int32_t k = 0; k < edge.count; ++k) {
            const Region* r = edge.regions[k];
            const int32_t extent = side == SM_EDGE_LEFT || side == SM_EDGE_RIGHT ? r->x1 - r->x0 : r->y1 - r->y0;
            // The thickest panel sets the distance for its whole edge, so panels on one edge slide
            // together.
            edge.extent = std::max(edge.extent, extent);
        }
    }
    // The screen's extra size is split in two, with the odd pixel going right and down: a width of
    // 1025 gives dw 385, e 192 and b 193, so the parts add up exactly.
    const int32_t dw = width - SM_FILE_WIDTH, dh = height - SM_FILE_HEIGHT;
    const int32_t e = dw / 2, d = dh / 2, b = dw - e, c = dh - d;
    // A reference, not a copy: it follows smViewRect, which keeps its value until the loop below
    // is done.
    const PrimRect& w = smViewRect;
    for (int32_t side = 0; side < SM_EDGES; ++side) {
        SmEdge& edge = smEdgeList[side];
        for (int32_t k = 0; k < edge.count; ++k) {
            Region* r = edge.regions[k];
            if (side == SM_EDGE_LEFT || side == SM_EDGE_RIGHT) {
                // Only the ends that reach the map's edge are stretched towards the screen's
                // border; a shorter panel keeps its length.
                r->y0 -= r->y0 <= w.y0 ? d : 0;
                r->y1 += r->y1 >= w.y1 ? c : 0;
            } else {
                r->x0 -= r->x0 <= w.x0 ? e : 0;
                r->x1 += r->x1 >= w.x1 ? b : 0;
            }
            switch (side) {
            // With e 192 and an extent of 100, a left panel at x 192 to 292 goes to -100 to 0,
            // just out of sight.
            case SM_EDGE_LEFT: regionMove(r, -(edge.extent + e), 0); break;
            case SM_EDGE_TOP: regionMove(r, 0, -(edge.extent + d)); break;
            case SM_EDGE_RIGHT: regionMove(r, edge.extent + b, 0); break;
            default: regionMove(r, 0, edge.extent + c); break;
            }
        }
    }
    // All four values are computed before the assignment, so w still reads the old ones. With the
    // numbers above, an x0 of 292 becomes 292 - 192 - 100 = 0.
    smViewRect = {w.x0 - e - smEdgeList[SM_EDGE_LEFT].extent, w.y0 - d - smEdgeList[SM_EDGE_TOP].extent,
                  w.x1 + b + smEdgeList[SM_EDGE_RIGHT].extent, w.y1 + c + smEdgeList[SM_EDGE_BOTTOM].extent};
    smViewRectApply();
}

void smEdgesFree()
{
    for (SmEdge& edge : smEdgeList) {
        if (edge.regions != nullptr) {
            memRelease(edge.regions);
        }
        edge = {};
    }
}

} // namespace

// smViewRect is the master copy and the region follows it. Without a viewport this does nothing.
void smViewRectApply()
{
    Region* viewport = smViewportRegion;
    if (viewport != nullptr) {
        viewport->x0 = smViewRect.x0;
        viewport->y0 = smViewRect.y0;
        viewport->x1 = smViewRect.x1;
        viewport->y1 = smViewRect.y1;
    }
}

// With a length of 2, t 0.5 gives 0.25 and t 3 gives 1. A length of zero counts as finished, which
// also avoids the division.
float smTransitionFactor(float t, float length)
{
    return length > 0.0f ? std::clamp(t / length, 0.0f, 1.0f) : 1.0f;
}

// Brings distance, angle and declination into line with the eye and look points. An offset of (3,
// 4, 0) gives distance 5 and declination 0; an eye straight along negative z gives a declination
// of a quarter turn.
void smCameraAnglesFromOffset(Camera* camera)
{
    const Vector3 offset = vecSub(camera->eyeposition, camera->lookatpoint);
    const float length = std::sqrt(vecLengthSquared(offset));
    camera->distance = length;
    camera->angle = std::atan2(offset.y, offset.x);
    // Rounding can push the ratio slightly past 1, where asin would return NaN.
    const float ratio = length > 0.0f ? std::clamp(-offset.z / length, -1.0f, 1.0f) : 0.0f;
    camera->declination = std::asin(ratio);
}

// Places everything for an absolute time, not for a time passed since the last call, so it can run
// in either direction. With moveCamera 0, smCamera is left as it is.
void smTransitionStep(float t, float length, int32_t moveCamera)
{
    const float f = smTransitionFactor(t, length);
    for (int32_t side = 0; side < SM_EDGES; ++side) {
        SmEdge& edge = smEdgeList[side];
        const int32_t slide = int32_t(f * float(edge.extent));
        // Panels move by the difference between two whole positions, so rounding does not pile up:
        // with extent 100, a factor going from 0.25 to 0.5 moves them 25, and at 1 the total is
        // exactly 100.
        const int32_t delta = slide - edge.slide;
        edge.slide = slide;
        for (int32_t k = 0; k < edge.count && delta != 0; ++k) {
            switch (side) {
            case SM_EDGE_LEFT: regionMove(edge.regions[k], delta, 0); break;
            case SM_EDGE_TOP: regionMove(edge.regions[k], 0, delta); break;
            case SM_EDGE_RIGHT: regionMove(edge.regions[k], -delta, 0); break;
            default: regionMove(edge.regions[k], 0, -delta); break;
            }
        }
        // The map's rectangle shrinks as the panels come in. The region itself is not touched
        // here; that takes smViewRectApply.
        switch (side) {
        case SM_EDGE_LEFT: smViewRect.x0 += delta; break;
        case SM_EDGE_TOP: smViewRect.y0 += delta; break;
        case SM_EDGE_RIGHT: smViewRect.x1 -= delta; break;
        default: smViewRect.y1 -= delta; break;
        }
    }
    smCurClearColor = colorScaleClamped(smMapBackColor, f);
    smCurBlobColor = colorScaleClamped(smTweaks.blobColor, f);
    smCurBlobColorHigh = colorScaleClamped(smTweaks.blobColorHigh, f);
    smCurBlobColorLow = colorScaleClamped(smTweaks.blobColorLow, f);
    // The alpha byte is forced to 255, whatever the scaling left there.
    rndSetClearColor((smCurClearColor & 0x00FFFFFFu) | 0xFF000000u);
    // The background fade runs from 1 in the game view to 0.5 on the full map.
    btgFadeSet(0.5f + 0.5f * (1.0f - f));
    // While a move is being placed the plane keeps its full colour, even halfway through a
    // transition.
    smCurWorldPlaneColor =
        mvMode != MV_OFF ? smTweaks.worldPlaneColor : colorScaleClamped(smTweaks.worldPlaneColor, f);
    const float far = camCurrent != nullptr ? camCurrent->clipPlaneFar : 0.0f;
    // Blends the clip distance too: from 1000 to 5000, a factor of 0.5 gives 3000.
    smCurFarDistance = far + f * (smCamera.clipPlaneFar - far);
    if (moveCamera != 0) {
        vecLerp(&smCamera.lookatpoint, &smTransitionLook[0], &smTransitionLook[1], f);
        vecLerp(&smCamera.eyeposition, &smTransitionEye[0], &smTransitionEye[1], f);
        // Needed after the two points change, or the camera's distance and angles would still
        // describe the previous step.
        smCameraAnglesFromOffset(&smCamera);
    }
}

void SensorsManager(const char*, FibAtom*)
{
    CALL_TRACE();
    if (mrGameRegion != nullptr) {
        mrGameRegion->status &= uint16_t(~RS_MOUSE_INSIDE);
    }
    // Both hold handlers are reset before the refusal test, so a drag in the game view ends even
    // if the map does not open.
    mrLeftHoldHandler = mrIdleHold;
    mrRightHoldHandler = mrIdleHold;
    if (spGameInputLocked != 0 || smTutorialForbids("SensorsManager")) {
        return;
    }
    // Remembered so that closing shows the overlay again just when it was up before.
    smInfoOverlayWasShown = ioHide();
    tbHideNow();
    const char* name = smFleetIntel != 0 ? "FleetIntel" : "Sensors_manager";
    FibScreen* screen = feScreenFind(name);
    Region* base = feScreenOpen(mrGameRegion, name);
    smScreenRegion = base;
    Region* viewport = smViewportFind(base, screen);
    if (viewport == nullptr) {
        // A screen without its map cannot be used: it closes at once.
        feScreenDelete(base, 0);
        smScreenRegion = nullptr;
        if (smInfoOverlayWasShown != 0) {
            ioShow();
        }
        return;
    }
    smViewportRegion = viewport;
    smMapBackColor = reinterpret_cast<const FibAtom*>(viewport->id)->colorB;
    regionProcessFnSet(viewport, smViewportProcess);
    regionFilterSet(viewport, SM_VIEWPORT_FILTER);
    // Needs smViewportRegion, which it reads without a check, so it comes after the viewport is
    // found and stored.
    smLayout(base);

    smTransitionTime = 0.0f;
    // An instant transition still has a short length and runs through the same steps; a briefing
    // keeps the normal lengths.
    if (InstantTransition != 0 && smFleetIntel == 0) {
        smZoomLengths[0] = 0.1f;
        smZoomLengths[1] = 0.05f;
    } else {
        smZoomLengths[0] = smTweaks.zoomLength;
        smZoomLengths[1] = smTweaks.mainViewZoomLength;
    }
    const Camera& main = camCmdMain.actualCamera;
    smPanTarget = main.lookatpoint;
    smTransitionLook[0] = main.lookatpoint;
    smTransitionLook[1] = main.lookatpoint;
    smTransitionEye[0] = main.eyeposition;
    // The look point and direction stay as they are and the distance alone changes: an eye 500
    // along x from its look point ends up smInitialDistance along x.
    smTransitionEye[1] =
        vecAdd(main.lookatpoint, vecScaled(smUnit(vecSub(main.eyeposition, main.lookatpoint)), smInitialDistance));
    smPanVelocity = {0.0f, 0.0f, 0.0f};
    smLastTicks = taskGameTicks;
    smZoomingOut = 1;
    smZoomingIn = 0;

    feToggleStateSet("SM_TacticalOverlay", smTacticalOverlayShown);
    feToggleStateSet("SM_Resource", smShowResources);
    feToggleStateSet("SM_NonResource", smShowNonResources);
    feToggleStateSet("SM_Dispatch", mvMode != MV_OFF ? 1 : 0);
    mouseClipRectSet(nullptr);
    smOpen = 1;
    smHoldHandlersIdle();
    soundEventSilenceWorld(0.5f);
    soundEventPlaySound(nullptr, SM_SOUND_OPEN, nullptr);
    // Stays frozen until smScreenClose clears it.
    universe.drawListFrozen = 1;
    for (uint8_t key : SM_KEYS) {
        regionKeyCatcherCreate(viewport, key, SM_KEY_FILTER, smViewportProcess, 1, &key);
    }
    mouseCursorOn();
    // The map camera starts from the current view, so the first frame does not jump. Without a
    // current camera it keeps what it had.
    if (camCurrent != nullptr) {
        camViewCopy(&smCamera, camCurrent);
    }
    if (smFleetIntel != 0) {
        mvMode = MV_OFF;
    }
    tbLockSet(TB_LOCK_SENSORS);
}

// Starts the zoom back and leaves the freeing to smScreenClose. It is refused while either zoom
// runs, so a second press cannot restart it.
void SM_Close(const char*, FibAtom*)
{
    if (smTutorialForbids("SensorsClose") || smZoomingOut != 0 || smZoomingIn != 0 || smOpen == 0) {
        return;
    }
    // The focus order and the refresh come before actualCamera is read, so that the zoom aims at
    // the view the game will really show.
    if (smFocusMothershipOnClose != 0) {
        camCmdFocusMothership(&camCmdMain);
        smFocusMothershipOnClose = 0;
    }
    camCmdViewRefresh(&camCmdMain);
    const Camera& main = camCmdMain.actualCamera;
    smTransitionLook[0] = main.lookatpoint;
    const float m = std::sqrt(vecLengthSquared(vecSub(main.eyeposition, main.lookatpoint)));
    smTransitionEye[1] = smCamera.eyeposition;
    smTransitionLook[1] = smCamera.lookatpoint;
    // The final eye keeps the game camera's distance but the map's viewing direction, so the
    // camera travels without turning.
    smTransitionEye[0] =
        vecSub(main.lookatpoint, vecScaled(smUnit(vecSub(smCamera.lookatpoint, smCamera.eyeposition)), m));
    smZoomingIn = 1;
    soundEventPlaySound(nullptr, SM_SOUND_ZOOM_IN, nullptr);
    // A plain close brings no focus list, unlike smFocusZoomIn, which sets this to 1.
    smFocusPending = 0;
    smHandOverDone = 0;
    smInitialDistance = smCamera.distance;
    smScratchCameraMake();
    if (mrProbeMoveCheck() && mvMode != MV_OFF) {
        smHyperspaceCancel();
    }
    if (mvMode != MV_OFF) {
        selCurrentCentreCompute();
        const Vector3 offset = vecSub(selCentre, main.lookatpoint);
        if (vecLengthSquared(offset) >= float(MAX_MOVE_DISTANCE)) {
            smHyperspaceCancel();
        }
    }
    smHyperspaceMode = 0;
    tbLockClear(TB_LOCK_SENSORS);
}

// Slot 0 of the eye and look points must be set before the call. camCurrent is switched before the
// draw list is rebuilt, so that the rebuild finds the arrival view as the current camera.
void smScratchCameraMake()
{
    smScratchCamera = {};
    smScratchCamera.eyeposition = smTransitionEye[0];
    smScratchCamera.lookatpoint = smTransitionLook[0];
    camCurrent = &smScratchCamera;
    univDrawListRebuild();
}

void smScreenClose()
{
    if (tutorialGame != 0) {
        tutGameMessage("Game_SensorsClose");
    }
    mrSceneShown = 1;
    if (smScreenRegion != nullptr) {
        feScreenDelete(smScreenRegion, 0);
    }
    smScreenRegion = nullptr;
    smViewportRegion = nullptr;
    rndSetClearColor(universe.backgroundColor);
    universe.drawListFrozen = 0;
    smOpen = 0;
    // The edges still point at regions of the screen deleted above, so they are dropped before
    // anything can use them.
    smEdgesFree();
    smPickStateReset();
    smDrawStateFree();
    camCmdMain.actualCamera.ignoreZoom = 0;
    // The game camera takes over if one of the map's own cameras is current; any other camera
    // stays in place.
    if (camCurrent == &smScratchCamera || camCurrent == &smCamera) {
        camCurrent = &camCmdMain.actualCamera;
    }
    mouseCursorOn();
    mrLeftHoldHandler = mrIdleHold;
    mrRightHoldHandler = mrIdleHold;
    if (smInfoOverlayWasShown != 0) {
        ioShow();
    }
    if (smFocusMothershipOnClose != 0) {
        camCmdFocusMothership(&camCmdMain);
        smFocusMothershipOnClose = 0;
    }
    // smViewportProcess and SM_Close refuse to act while either flag is set, so leaving one on
    // would block the next opening.
    smZoomingOut = 0;
    smZoomingIn = 0;
    smHyperspaceMode = 0;
    mouseClipRectSet(nullptr);
    // SM_Close has cleared this lock, but a zoom started by smFocusZoomIn arrives here with it
    // still set.
    tbLockClear(TB_LOCK_SENSORS);
    btgFadeSet(1.0f);
}

void SM_Pan(const char*, FibAtom*)
{
    const int32_t dx = uicDragDeltaX, dy = uicDragDeltaY;
    // A call without any drag sends the target back to the middle of the universe.
    if (dx == 0 && dy == 0) {
        smPanTarget = {0.0f, 0.0f, 0.0f};
        return;
    }
    Vector3 ahead = vecSub(smCamera.lookatpoint, smCamera.eyeposition);
    // Flattened so that panning keeps its height. Looking straight along z leaves a zero
    // direction, and the target then does not move.
    ahead.z = 0.0f;
    // Scaled by the camera's distance, so the same drag covers more ground when zoomed out.
    const Vector3 f = vecScaled(smUnit(ahead), smCamera.distance * smTweaks.panSpeedMultiplier);
    // The drag is turned into the view's own axes: with f at (2, 0), a dy of -5 adds 10 to x and a
    // dx of 10 takes 20 from y.
    smPanTarget.x += -float(dy) * f.x + float(dx) * f.y;
    smPanTarget.y += -float(dy) * f.y - float(dx) * f.x;
    const Vector3 origin = {0.0f, 0.0f, 0.0f};
    mvDestinationClamp(smTweaks.panUnivExtentMult * smUniverseSizeX, smTweaks.panUnivExtentMult * smUniverseSizeY,
                       smUniverseSizeZ, &origin, &smPanTarget);
}

// With a move being placed, the first press cancels that and the map stays open; the next one
// closes it. Hyperspace mode ends in both cases.
void SM_CancelMoveOrClose(const char*, FibAtom*)
{
    smHyperspaceMode = 0;
    if (mvMode != MV_OFF) {
        mvModeToggle();
        soundEventPlaySound(nullptr, SM_SOUND_MOVE_CANCEL, nullptr);
        return;
    }
    SM_Close("SM_Close", nullptr);
}
