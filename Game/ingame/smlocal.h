// Shared inside the sensors manager: the tunables of "sensors.script" and
// the helpers its files call of each other.  Not for other modules.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/vecmath.h"
#include "render/camera.h"
#include "render/color.h"
#include "render/prim.h"
#include "universe/bob.h"

// "sensors.script" (per program, read at start-up); the keys accepted
// without effect are kept so that the table stays whole.
struct SmTweaks {
    int32_t blobUpdateRate = 4;
    float selectedFlashSpeed = 0.8f;
    float focusScalar = 4.0f;
    float focusRadius = 5000.0f;
    float zoomLength = 10.0f;
    float mainViewZoomLength = 5.0f;
    ColorRGBA playerListTextColor = colorRGBA(255, 255, 255);
    ColorRGBA cursorTextColor = colorRGBA(255, 255, 255);
    ColorRGBA toColor = colorRGBA(255, 255, 255);
    ColorRGBA worldPlaneColor = colorRGBA(223, 115, 25);
    int32_t playerListTextMargin = 4;
    int32_t playerListMarginX = 4;
    int32_t playerListMarginY = 3;
    int32_t toBottomCornerX = 0;
    int32_t toBottomCornerY = 0;
    int32_t toLineSpacing = 1;
    float tickLength = 0.1f;
    float closestDistance = 2000.0f;
    float projectionScale = 0.5f;
    int32_t selectionWidth = 10;
    int32_t selectionHeight = 10;
    int32_t hotKeyOffsetX = 0;
    int32_t hotKeyOffsetY = 0;
    float closestMargin = 750.0f;
    float farthestMargin = 750.0f;
    float blobCircleSize = 2500.0f;
    float shortFootLength = 2500.0f;
    ColorRGBA blobColor = colorRGBA(32, 5, 182);
    ColorRGBA blobColorHigh = colorRGBA(5, 182, 32);
    ColorRGBA blobColorLow = colorRGBA(182, 5, 32);
    float toRadius = 1.0f;
    float panSpeedMultiplier = 0.001f;
    float panTrack = 0.05f;
    float panEvalThreshold = 1.0f;
    int32_t cursorPanX = 300;
    int32_t cursorPanY = 300;
    int32_t maxFrameTicks = 64;
    float skipFadeoutTime = 0.5f;
    float worldPlaneDistanceFactor = 0.6f;
    float panUnivExtentMult = 1.0f;
    float fogBlobUpdateTime = 0.75f;
};
extern SmTweaks smTweaks;

// The fog of war's sub-blob clustering settings and the weights of its
// concealment tests (asteroids, dust and gas clouds); zero until the script
// gives them.
struct SmFogWeights {
    float asteroidK1, asteroidK2, asteroidK3, asteroidK4;
    float dustGasK2, dustGasK3, dustGasK4;
};
extern BobProperties smFogBobProperties;
extern SmFogWeights smFogWeights;

// The pixel of a projected point (x, y from -1 to 1 across the screen);
// false for a point that projects to no number.  Far-off points are held
// within a margin around the screen.
bool smScreenPixel(float sx, float sy, int32_t* x, int32_t* y);

// Registers the screen's callbacks with the front end (start-up).
void smCallbacksRegister();
// Leaves the hyperspace dispatch: the mode goes and the move mode ends.
void smHyperspaceCancel();

struct Blob;
struct FibAtom;
struct LinkedList;
struct Region;
struct SelRect;
struct SelectionList;

// One side's panels of the screen: grown one slot per panel at each opening,
// freed by the final close.
enum : int32_t { SM_EDGE_LEFT, SM_EDGE_TOP, SM_EDGE_RIGHT, SM_EDGE_BOTTOM, SM_EDGES };
struct SmEdge {
    Region** regions = nullptr;
    int32_t count = 0;
    int32_t extent = 0; // widest (left, right) or highest (top, bottom) panel
    int32_t slide = 0;  // pixels slid in so far
};

// The open screen and its transitions (per opening; the pan target and the
// frame clock persist between openings).
extern Region* smScreenRegion;
extern Region* smViewportRegion;
extern PrimRect smViewRect; // written into the viewport every frame
extern SmEdge smEdgeList[SM_EDGES];
extern ColorRGBA smMapBackColor;
extern float smTransitionTime;
extern float smZoomLengths[2];      // whole length, switch time
extern Vector3 smTransitionLook[2]; // at factor 0 (game view) and 1 (map)
extern Vector3 smTransitionEye[2];
extern ColorRGBA smCurClearColor, smCurBlobColor, smCurBlobColorHigh, smCurBlobColorLow;
extern float smCurFarDistance;
extern int32_t smHandOverDone;
extern int32_t smInfoOverlayWasShown;
extern Vector3 smPanTarget;
extern Vector3 smPanVelocity;
extern uint64_t smLastTicks;
extern Blob* smHoverBlob; // under the mouse this frame
// The viewport's hold handlers: idle, or the game view's camera drag.
extern void (*smMoveHandler)();
extern void (*smDragHandler)();
extern Camera smScratchCamera;

// Transition factor t / length held in [0, 1].
float smTransitionFactor(float t, float length);
// One frame of a transition at time t of length: the panels slide, the
// colours fade, the background dims and (moveCamera) the map camera moves
// between the game view's end and the map's end.
void smTransitionStep(float t, float length, int32_t moveCamera);
// Distance, angle and declination of a camera from its eye and look-at.
void smCameraAnglesFromOffset(Camera* camera);
// The viewport takes smViewRect again.
void smViewRectApply();
// A scratch camera at the game view's end of the transition becomes the
// current camera (its other fields zero).
void smScratchCameraMake();
// The focus list freed and forgotten.
void smFocusListFree();
// The viewport's hold handlers: nothing under way, and the band box.
void smIdleHold();
void smBandBoxTrack();
// Both viewport hold handlers idle.
void smHoldHandlersIdle();
// The band box while one is dragged, else null.
const SelRect* smBandBoxGet();
// The picking's state of an opening dropped (the final close).
void smPickStateReset();
// Removes the ships that carry the unselectable flag (the last entry takes
// a removed one's place).
void smSelectionDropUnselectable(SelectionList* list);
// The picked ships (clustered) become the focus list and the closing runs
// towards them; nothing when no ship is left.
void smFocusZoomIn();
// The viewport's process function (and its key catchers').
uint32_t smViewportProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data);
// The map's draw callback; the world plane around a centre with its ticks.
void SM_ViewPort(FibAtom* atom, Region* region);
void smWorldPlaneDraw(const Vector3* centre, int32_t withTicks, ColorRGBA colour);
// Every blob of the list as the local player's sensors see it (sensor level
// 2: every blob with an uncloaked enemy is seen); the blob under the mouse.
Blob* smBlobsDraw(const Camera* camera, const LinkedList* blobs, const Matrix4* modelView,
                  const Matrix4* projection, int32_t sensorLevel);
// The text of the bearing of a compass point at that angle in degrees (at
// least three digits: "015", "360").
void smCompassBearingText(float degrees, char* text, size_t size);
// The name of what lies under the mouse in the blob (covered: an own ship's
// type, allied or enemy units, resources, a derelict ship; in the fog:
// unexplored without a SensorArray, else the kind), or null; and its print
// in the lower left of the rectangle.
const char* smHoverText(const Blob* blob, int32_t sensorLevel);
void smHoverTextDraw(const PrimRect* rect, const Blob* blob, int32_t sensorLevel);
// The number of each hot-key group with selectable ships over their centre.
void smHotkeyGroupLabelsDraw(const Matrix4* modelView, const Matrix4* projection);
// The sensor static of smStaticLevel (nothing at 10 or below; at most 600
// dots) and its "Weirdness" pings.
void smStaticDraw(const Matrix4* modelView, const Matrix4* projection);
// 2 while the local player owns a SensorArray or is out of the game, else 0.
int32_t smSensorLevel();
// The tactical overlay of a covered blob (smicons): an own ship of a type
// with an outline on the map queues one (at most 64 per blob) in its dot's
// colour halved; the queued outlines are drawn (in 2-D mode, at least at
// the least scale) and marked present for the legend.  The names of the
// player's mothership and carrier centred on a pixel under the discs that
// hold them, while the overlay is on: begin measures them in the selection
// font, end gives the font back.
struct Ship;
void smShipOverlayMark(const Ship* ship, ColorRGBA dotColour);
void smIconsDraw(float least);
void smBlobNamesBegin();
void smBlobNameDraw(const Blob* blob, int32_t x, int32_t y);
void smBlobNamesEnd();
// Meshes on the map (smmesh): whether the object's kind is drawn as a mesh
// on the map, the mesh level its level of detail gives from the camera (or
// null), and its mesh drawn at that level when it lies in front.  The
// world-render scenery (the projection is restored after it) and the
// nebulae's tendrils as lines.
struct LodLevel;
struct UnivObject;
bool smMeshWanted(const UnivObject* object);
const LodLevel* smMeshLevel(const Camera* camera, UnivObject* object);
void smMeshDraw(const Camera* camera, UnivObject* object, const LodLevel* level);
void smWorldRenderDraw(const Camera* camera, const Matrix4* projection);
void smTendrilsDraw();
// Dots on the map (smdots): the renderer asked for large points once a
// frame; a dot of a size at a position whose projection (sx, sy, radius sr)
// is known: a point of that size with large points, else for a big dot a
// 2 x 2 square when it is on screen, else a plain point; a square dot queued
// (256 per blob, a full queue is drawn at once); the queued squares drawn.
void smDotsBegin();
void smDot(const Vector3* position, float sx, float sy, float sr, float size, ColorRGBA colour);
void smSquareDotQueue(float sx, float sy, ColorRGBA colour);
void smSquareDotsDraw();
// The drawing's reused arrays and the fog of war's clusters freed.
void smDrawStateFree();
// Buttons of the screen.
void SM_Pan(const char* name, FibAtom* atom);
void SM_CancelMoveOrClose(const char* name, FibAtom* atom);
void SM_Dispatch(const char* name, FibAtom* atom);
void SM_CancelDispatch(const char* name, FibAtom* atom);
