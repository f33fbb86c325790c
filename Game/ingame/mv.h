// The move interface: the three-dimensional destination picker through which
// the player gives every move order.  With ships selected the move mode shows
// a disc (the pie) around the selection's centre; the mouse slides the
// destination over the horizontal plane through that centre, Shift edits its
// height instead, and a click in the game view or the sensors map orders the
// move.  The module keeps the one move state that the views and the screens
// read; the view that owns the screen calls mvUpdate once per frame while the
// mode is on.  Main thread only.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct Ship;

// Modes: off; suspended (the destination only follows the selection, while
// a camera drag or a band box runs); editing over the plane; editing the
// height.  Other modules test mvMode for nonzero.
enum : int32_t { MV_OFF = 0, MV_SUSPENDED = 1, MV_PLANE = 2, MV_HEIGHT = 4 };
extern int32_t mvMode;
extern int32_t mvSavedMode;
// The destination's foot on the move plane (z: the selection centre's), the
// destination itself (x and y those of the foot) and its height above the
// plane (0: on it).
extern Vector3 mvPlanePoint;
extern Vector3 mvDestination;
extern float mvHeightOffset;
// Set: the next update puts the mouse cursor back onto the point edited.
extern int32_t mvCursorResync;
// The visible ship whose foot lies nearest the plane point, or null.
extern Ship* mvClosestShip;
// The vertical line through the plane point as last drawn: on screen or
// not, and its window ends (y upwards; the first has the smaller y).
struct MvScreenLine {
    int32_t visible;
    Vector3 a, b;
};
extern MvScreenLine mvHeightScreenLine;
// The readout's font (0 until first used).
extern int32_t mvReadoutFont;
// The move line's crawling stipple.
extern float mvStipplePhase;
extern uint16_t mvStipplePattern;
// What the readout showed last: the distance and the height difference.
extern float mvLastDistance;
extern float mvLastHeight;
// The overlays that mvUpdate draws; each view sets them before the call.
using MvOverlayHook = void (*)(float cameraDistance);
extern MvOverlayHook mvPieHook;
extern MvOverlayHook mvHeightLineHook;
extern MvOverlayHook mvShipLinesHook;

// Builds the circle-segment table for the screen width and the destination
// circles' size limits (after the tweak scripts).
void mvInit();
// The segments of a circle by its projected radius (units of half the screen
// width): 4 to 32; 32 for a radius of 0 or less or no number.
int32_t mvCircleSegments(float projectedRadius);

// Enters the mode with ships selected (0 and nothing when none is), or
// leaves it; 1 when the mode was entered or left.
int32_t mvModeToggle();
// The halt key's pending callback: with the mode on it only ends the mode
// (1), so that the first halt press issues no halt order.
int32_t mvPendingMoveCancel(int32_t argument, const void* data, uint32_t size);
// 1: remembers the mode and suspends it while on; 0: puts the remembered
// mode back from the suspended one and resynchronises the cursor.
void mvModeSuspend(int32_t suspend);
// Shift down (1) or up (0): height editing, or with Ctrl the destination
// dropped back onto the plane.
void mvHeightKey(int32_t pressed);
// A ship leaves play: forgotten as the closest ship; the mode ends when the
// selection became empty.
void mvShipRemoved(Ship* ship);

// Keeps a point inside the upright elliptic cylinder of semi-axes radiusX,
// radiusY and half height limitZ, moving it along the line from the centre
// onto the boundary; 0 when that line misses the ellipse (x and y are then
// the centre's).
int32_t mvDestinationClamp(float radiusX, float radiusY, float limitZ, const Vector3* centre, Vector3* point);
// The readout's distance text ("57 m", "1200 m", "15 km") into text (room size).
void mvDistanceText(char* text, int32_t size, float distance);
// Moves the mouse cursor onto the pixel of a world point when it lies in front
// of the camera and on screen.
void mvCursorToPoint(const Matrix4* modelView, const Matrix4* projection, const Vector3* point);
// 1 when both points are in front and on screen and give the same pixel.
int32_t mvPointsCoincide(const Matrix4* modelView, const Matrix4* projection, const Vector3* a, const Vector3* b);

// The frame of the view that owns the move mode: the destination follows the
// mouse, the reach and world limits apply, the readout and the overlay hooks
// are drawn; it ends in 2-D drawing.
void mvUpdate();
// The overlays a view may hook in (cameraDistance: the eye's distance to the
// selection centre).
void mvPieDraw(float cameraDistance);
void mvHeightLineDraw(float cameraDistance);
void mvShipLinesDraw(float cameraDistance);
// The distance (and in hyperspace the cost) at the cursor.
void mvDistanceReadoutDraw(const Vector3* destination, const Vector3* centre);
// A destination circle's world radius and segments, held between 8 pixels
// and a sixth of the screen in projected radius.
void mvCircleSizeClamp(const Vector3* centre, float worldRadius, float* outRadius, int32_t* outSegments);
// Whether the selection is attacking with ships that may move while they
// attack, and whether every target stays in range of the destination.
int32_t mvSelectionIsAttacking();
int32_t mvTargetsInRange();
