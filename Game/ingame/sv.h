// The ship view: a panel of the construction manager, the launch manager
// and the trader showing the chosen ship type turning in 3-D inside a framed
// picture, with its name, build cost and six stat lines (firepower,
// coverage, maneuverability, armour, top speed, mass).  The panel is made of
// the screens' user regions whose draw callbacks this module registers by
// name; the screens say which type to show.  The player turns the ship by
// dragging with the right button inside the picture and zooms with the
// wheel.  Main thread only.
#pragma once
#include <cstdint>

#include "core/tweak.h"
#include "render/camera.h"

struct FibAtom;
struct Region;
struct ShipStatics;

// No type shown: the picture is an empty frame, the stat lines are blank.
constexpr int32_t SV_NO_SHIP = 59;

// The type shown, the picture's camera, and the picture region's mouse
// state (per program; the camera keeps its angle and zoom between screens).
extern int32_t svShipType;
extern Camera svCamera;
extern int32_t svMouseInside;
extern int32_t svDragging;

// "ShipView.script": the camera's starting angle and declination (degrees)
// and the zoom limits' factors.
extern float svAngle;
extern float svDeclination;
extern float svZoomInScalar;
extern float svZoomOutScalar;
extern const TweakEntry svTweakTable[];

// Start-up: the camera, the seven draw callbacks, the fonts.
void svInit();
void svExit();
// The screens' choice of type (the next picture clamps the zoom to it).
void svShipTypeSet(int32_t shipType);
// No type and no remembered regions (the screens' closing).
void svReset();
// Marks the regions the callbacks drew last for redraw.
void svRegionsRefresh();

// The statics shown for a type: the current player's race's, else the first
// race's that has the type; null with neither.
ShipStatics* svStaticsOf(int32_t shipType);
// The share of the full circle the type's guns cover, in percent (0 to 100).
uint16_t svCoverageCompute(const ShipStatics* statics);
// The maneuverability level's text ("strVeryLow" to "strVeryHigh") into out
// (capacity bytes): the statics' own level when set, else from the summed
// turn speeds against the TW_SV_MAN_ limits.  A level outside 1 to 5 is
// warned about and reads "-".
void svManeuverText(const ShipStatics* statics, char* out, size_t capacity);

// The picture region's process function: enter and exit, the wheel, the
// right drag warping the cursor to the centre and back.
uint32_t svRegionProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data);

// The draw callbacks.
void SV_ShipView(FibAtom* atom, Region* region);
void SV_Firepower(FibAtom* atom, Region* region);
void SV_Coverage(FibAtom* atom, Region* region);
void SV_Maneuver(FibAtom* atom, Region* region);
void SV_Armor(FibAtom* atom, Region* region);
void SV_TopSpeed(FibAtom* atom, Region* region);
void SV_Mass(FibAtom* atom, Region* region);
