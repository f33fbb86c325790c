// Sensors manager: the full-screen strategic map of the game.  Opening pulls
// the game view's camera back until the scene gives way to a map of the whole
// world seen through a camera of its own while the screen's side panels slide
// in; closing zooms back into the game view, onto the ships the player picked
// or to the camera the game view had.  Its screen file holds the player's map
// "Sensors_manager" and the briefing variant "FleetIntel" that mission scripts
// open (no picking, no focus, no dispatch).  sm: state, start-up, the level
// settings, the buttons and the saved section.  Main thread only.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "render/camera.h"

struct FibAtom;
struct Region;
struct SelRect;
struct SelectionList;
struct UnivObject;

// Per program: the map's own camera.
extern Camera smCamera;

// Level sensors settings, in the order the saved game keeps them: depth cue
// radii (saved, drawn with by nothing), the ring factor of the blob discs,
// the zoom limits with the two clip factors of "sensors.script", the distance
// the next opening starts at, and the half-extents of the playing area (pan
// limits, the static's box, the move interface's limits).
extern float smDepthCueRadius, smDepthCueStartRadius, smCircleBorder, smZoomMax, smZoomMin, smZoomMinFactor,
    smZoomMaxFactor, smInitialDistance;
extern float smUniverseSizeX, smUniverseSizeY, smUniverseSizeZ;
// The fixed ring factor: a level that gives another one is overruled.
constexpr float SM_CIRCLE_BORDER = 1.373291015625f;

// 1 from the screen's opening until its final close.
extern int32_t smOpen;
// Fleet-intelligence mode, set by the mission scripts before they open the
// manager: the "FleetIntel" screen, no picking, focus or dispatch.
extern int32_t smFleetIntel;
// The opening (zooming out) or closing (zooming in) transition runs.
extern int32_t smZoomingIn, smZoomingOut;
// The running move mode is a hyperspace dispatch.
extern int32_t smHyperspaceMode;
// Sensor static level set by mission scripts; static is drawn above 10.
extern uint32_t smStaticLevel;
// Map toggles: tactical overlay (starts 0), resources and the rest (start 1).
extern int32_t smTacticalOverlayShown, smShowResources, smShowNonResources;
// Per ship type, how the map treats its ships: a tactical icon, a mesh when
// the level of detail allows one, no battle ping for their fights.
enum : uint8_t { SM_DISPLAY_ICON = 0x1, SM_DISPLAY_MESH = 0x2, SM_DISPLAY_NO_BATTLE_PING = 0x4 };
constexpr size_t SM_SHIP_TYPES = 59;
extern const std::array<uint8_t, SM_SHIP_TYPES> smDisplayFlags;
// Set by the camera commands when they open the manager because the ships
// they followed are gone: the closing then focuses on the mothership.
extern int32_t smFocusMothershipOnClose;
// The ships the closing hands to the camera (a heap list), or null, and
// whether it is still to be handed over.
extern SelectionList* smFocusList;
extern int32_t smFocusPending;
// The screen's hyperspace button while the screen exists, else null.
extern Region* smHyperspaceButtonRegion;

// Start-up: "sensors.script", the callbacks, the map camera, the view.
void smInit();
void smExit();
// The map camera from the level settings: distance smInitialDistance, near
// clip smZoomMin / smZoomMinFactor, far clip smZoomMax * smZoomMaxFactor,
// zoom between smZoomMin and smZoomMax; the ring factor back to its fixed
// value.
void smViewReset();
// Clears (enable) or sets the disabled bit of the hyperspace button when the
// screen has one.
void smHyperspaceButtonEnable(int32_t enable);
// A ship leaves the game: it leaves the focus list, which is freed (and no
// longer pending) when it becomes empty.
void smFocusShipRemove(UnivObject* object);

// The saved section: the eleven level settings as their bit patterns, then
// the static level; the load ends with smViewReset.  smLoad is false when
// the chunks are missing.
void smSave();
bool smLoad();

// Front-end callbacks of the screen's buttons.  SM_Hyperspace: the
// hyperspace button (remembers and enables itself when created, cancels a
// hyperspace dispatch when deleted, starts the campaign's hyperspace or
// starts or cancels a hyperspace dispatch when pressed).
void SM_Hyperspace(const char* name, FibAtom* atom);
void SM_TacticalOverlay(const char* name, FibAtom* atom);
void SM_Resource(const char* name, FibAtom* atom);
void SM_NonResource(const char* name, FibAtom* atom);
// The briefing's skip button: the mission script's wait for the briefing
// ends, its speech fades out and its subtitles run out.
void SM_Skip(const char* name, FibAtom* atom);

// The colour the world plane and the compass are drawn in this frame.
extern uint32_t smCurWorldPlaneColor;
// The bearing compass: an arc around the camera's look-at point at
// smWorldPlaneDistanceFactor x farDistance over the sector it faces, with a
// tick, an inward line and a queued bearing label every 15 degrees; drawn on
// the map and, by the move interface, over the game view
// (smCompassGameViewDraw: the world plane's colour dimmed to 0.6, the far
// clip less the farthest zoom).  The queued labels are printed in 2-D mode
// and emptied by smCompassLabelsDraw; smCompassLabelsQueued tells whether
// there are any.
struct Matrix4;
void smCompassDraw(const Camera* camera, const Matrix4* modelView, const Matrix4* projection, float farDistance);
void smCompassGameViewDraw(const Camera* camera, const Matrix4* modelView, const Matrix4* projection);
void smCompassLabelsDraw();
bool smCompassLabelsQueued();

// Opens the sensors manager (a front-end callback; also the game view's
// keys and menus, the task bar, the mission scripts and the camera
// commands).  Refused while game input is locked or the tutorial forbids it.
void SensorsManager(const char* name, FibAtom* atom);
// Starts the closing transition (the Close button; the mission scripts);
// nothing during a transition or while the tutorial forbids it.
void SM_Close(const char* name, FibAtom* atom);
// The final close at the end of the closing transition, also the forced
// close when the campaign closes its screens.
void smScreenClose();
// The player list (smplayers) in the lower left of the rectangle: a line
// per player still in the game, the last player lowest, each with its team
// colour, name, alliance with the local player, bounty (outside
// single-player games with bounties on) and whether the player left.
void smPlayerListDraw(const SelRect* rect);
// The player whose line (its colour swatch and name) holds the mouse, or -1;
// the local player's line is never hit.
int32_t smPlayerListHit(const SelRect* rect);
