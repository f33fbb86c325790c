// The move interface: its state, the mode changes and the geometry the views
// share.
#include "ingame/mv.h"

#include <cmath>
#include <cstdio>

#include "audio/soundevent.h"
#include "core/calllog.h"
#include "core/kbd.h"
#include "core/main.h"
#include "core/tweakfiles.h"
#include "net/netcmd.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "script/tut.h"
#include "ui/mouse.h"

// Per program: the move state lives from start-up to shutdown; no saved game
// holds it.
int32_t mvMode = MV_OFF;
int32_t mvSavedMode = MV_OFF;
Vector3 mvPlanePoint = {0.0f, 0.0f, 0.0f};
Vector3 mvDestination = {0.0f, 0.0f, 0.0f};
float mvHeightOffset = 0.0f;
int32_t mvCursorResync = 0;
Ship* mvClosestShip = nullptr;
MvScreenLine mvHeightScreenLine = {};
int32_t mvReadoutFont = 0;
float mvStipplePhase = 0.0f;
uint16_t mvStipplePattern = 0xFF00;
float mvLastDistance = 0.0f;
float mvLastHeight = 0.0f;
MvOverlayHook mvPieHook = nullptr;
MvOverlayHook mvHeightLineHook = nullptr;
MvOverlayHook mvShipLinesHook = nullptr;

namespace {

constexpr uint32_t MV_SOUND_ENTER = 265;

// Projected radii of 200, 80, 32, 10, 4 and 2 pixels, in units of half the
// screen width, and the segments of circles larger than each.
struct MvSegmentRow {
    float threshold;
    int32_t segments;
};
constexpr int32_t MV_SEGMENT_ROWS = 7;
MvSegmentRow mvSegmentTable[MV_SEGMENT_ROWS];
// The screen width the table was built for.
int32_t mvTableWidth = 0;

void mvTableBuild(int32_t width)
{
    const float w = static_cast<float>(width);
    const MvSegmentRow rows[MV_SEGMENT_ROWS] = {{400.0f / w, 32}, {160.0f / w, 20}, {64.0f / w, 16}, {20.0f / w, 12},
                                                {8.0f / w, 8},    {4.0f / w, 6},    {0.0f, 4}};
    for (int32_t i = 0; i < MV_SEGMENT_ROWS; i++) {
        mvSegmentTable[i] = rows[i];
    }
    pieCircleSizeMax = 2.0f * (w / 6.0f) / w;
    pieCircleSizeMin = 2.0f * 8.0f / w;
    mvTableWidth = width;
}

bool mvCtrlHeld()
{
    return (kbdLatchedState[17] & KBD_DOWN) != 0;
}

// The pixel of a world point: false when it lies behind the camera or off screen.
bool mvPointPixel(const Matrix4* modelView, const Matrix4* projection, const Vector3* point, int32_t* x, int32_t* y)
{
    const Vector4 world = {point->x, point->y, point->z, 1.0f};
    Vector4 eye;
    Vector4 clip;
    mat4TransformVec4(&eye, modelView, &world);
    mat4TransformVec4(&clip, projection, &eye);
    if (!(clip.z > 0.0f)) {
        return false;
    }
    const float w = static_cast<float>(mainScreenWidth);
    const float h = static_cast<float>(mainScreenHeight);
    const float sx = clip.x / clip.w * w / 2.0f;
    const float sy = clip.y / clip.w * h / 2.0f;
    // Far outside the screen (or no number) is off screen, never an integer overflow.
    if (!(std::fabs(sx) < w) || !(std::fabs(sy) < h)) {
        return false;
    }
    *x = mainScreenWidth / 2 + static_cast<int32_t>(sx);
    *y = mainScreenHeight / 2 - static_cast<int32_t>(sy);
    return *x >= 0 && *x < mainScreenWidth && *y >= 0 && *y < mainScreenHeight;
}

} // namespace

void mvInit()
{
    CALL_TRACE();
    mvTableBuild(mainScreenWidth);
}

int32_t mvCircleSegments(float projectedRadius)
{
    // The thresholds follow the screen width: a change of resolution rebuilds them.
    if (mvTableWidth != mainScreenWidth && mainScreenWidth > 0) {
        mvTableBuild(mainScreenWidth);
    }
    for (const MvSegmentRow& row : mvSegmentTable) {
        if (row.threshold < projectedRadius) {
            return row.segments;
        }
    }
    return 32;
}

int32_t mvModeToggle()
{
    if (mvMode != MV_OFF) {
        mouseModeFlagsClear(MOUSE_MOVE_MODE);
        mvMode = MV_OFF;
        tutGameMessage("Game_MoveQuit");
        return 1;
    }
    if (selCurrent->numShips == 0) {
        return 0;
    }
    tutGameMessage("Game_Move");
    soundEventPlaySound(nullptr, MV_SOUND_ENTER, nullptr);
    mouseModeFlagsSet(MOUSE_MOVE_MODE);
    mvMode = MV_PLANE;
    mvStipplePhase = 0.0f;
    mvHeightOffset = 0.0f;
    mvCursorResync = 0;
    selCurrentCentreCompute();
    mvPlanePoint = selCentre;
    mvDestination = selCentre;
    netcmdPendingMoveSet(mvPendingMoveCancel, 0, nullptr, 0);
    return 1;
}

int32_t mvPendingMoveCancel(int32_t, const void*, uint32_t)
{
    if (mvMode != MV_OFF) {
        mvMode = MV_OFF;
        return 1;
    }
    return 0;
}

void mvModeSuspend(int32_t suspend)
{
    if (suspend) {
        // A second suspension (a right press during an Alt band box) keeps the
        // mode remembered by the first, else the mode stayed suspended.
        if (mvMode == MV_SUSPENDED) {
            return;
        }
        mvSavedMode = mvMode;
        if (mvMode != MV_OFF) {
            mvMode = MV_SUSPENDED;
        }
    } else if (mvMode == MV_SUSPENDED) {
        mvMode = mvSavedMode;
        mvCursorResync = 1;
    }
}

void mvHeightKey(int32_t pressed)
{
    if (pressed && mvMode == MV_PLANE) {
        if (!mvCtrlHeld()) {
            tutGameMessage("Game_MoveZ");
            mvMode = MV_HEIGHT;
            if (mvHeightOffset == 0.0f) {
                mvDestination = mvPlanePoint;
            }
        } else {
            mvDestination = mvPlanePoint;
            mvHeightOffset = 0.0f;
        }
    } else if (!pressed && mvMode == MV_HEIGHT) {
        tutGameMessage("Game_MoveXY");
        mvMode = MV_PLANE;
    }
    mvCursorResync = 1;
}

void mvShipRemoved(Ship* ship)
{
    CALL_TRACE();
    if (mvClosestShip == ship) {
        mvClosestShip = nullptr;
    }
    if (selCurrent->numShips == 0 && mvMode != MV_OFF) {
        mvModeToggle();
    }
}

int32_t mvDestinationClamp(float radiusX, float radiusY, float limitZ, const Vector3* centre, Vector3* point)
{
    // A world without extent keeps the point: the ellipse cannot be scaled to a circle.
    if (radiusX == 0.0f || radiusY == 0.0f) {
        return 0;
    }
    const float s = radiusY / radiusX;
    const float x1 = centre->x;
    const float y1 = centre->y / s;
    const float x2 = point->x;
    const float y2 = point->y / s;
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    const float dr2 = dx * dx + dy * dy;
    const float d = x1 * y2 - x2 * y1;
    const float disc = radiusX * radiusX * dr2 - d * d;
    if (disc < 0.0f) {
        point->x = centre->x;
        point->y = centre->y;
        return 0;
    }
    if (dr2 > 0.0f) {
        const float q = std::sqrt(disc);
        const float sign = dy < 0.0f ? -1.0f : 1.0f;
        const float xa = (d * dy + sign * dx * q) / dr2;
        const float ya = s * (-d * dx + std::fabs(dy) * q) / dr2;
        const float xb = (d * dy - sign * dx * q) / dr2;
        const float yb = s * (-d * dx - std::fabs(dy) * q) / dr2;
        // Inside is judged in the circle's space: between two crossings that
        // share an x or a y (a line along an axis) the bounding-box test of
        // the crossings fails on rounding and sent the point to the boundary.
        const bool inside = x2 * x2 + y2 * y2 <= radiusX * radiusX;
        if (!inside) {
            const float da = (point->x - xa) * (point->x - xa) + (point->y - ya) * (point->y - ya);
            const float db = (point->x - xb) * (point->x - xb) + (point->y - yb) * (point->y - yb);
            if (da <= db) {
                point->x = xa;
                point->y = ya;
            } else {
                point->x = xb;
                point->y = yb;
            }
        }
    }
    point->z = std::fmax(-limitZ, std::fmin(limitZ, point->z));
    return 1;
}

void mvDistanceText(char* text, int32_t size, float distance)
{
    const auto n = static_cast<uint32_t>(distance);
    if (n < 100) {
        std::snprintf(text, static_cast<size_t>(size), "%i m", static_cast<int>(n));
    } else if (n < 10000) {
        std::snprintf(text, static_cast<size_t>(size), "%i m", static_cast<int>(n - n % 100));
    } else {
        std::snprintf(text, static_cast<size_t>(size), "%i km", static_cast<int>(n / 1000));
    }
}

void mvCursorToPoint(const Matrix4* modelView, const Matrix4* projection, const Vector3* point)
{
    int32_t x = 0;
    int32_t y = 0;
    if (mvPointPixel(modelView, projection, point, &x, &y)) {
        mouseCursorMoveTo(x, y);
    }
}

int32_t mvPointsCoincide(const Matrix4* modelView, const Matrix4* projection, const Vector3* a, const Vector3* b)
{
    int32_t ax = 0;
    int32_t ay = 0;
    int32_t bx = 0;
    int32_t by = 0;
    return mvPointPixel(modelView, projection, a, &ax, &ay) && mvPointPixel(modelView, projection, b, &bx, &by) &&
                   ax == bx && ay == by
               ? 1
               : 0;
}
