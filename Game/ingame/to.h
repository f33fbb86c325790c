// The tactical overlay: while the tactical display is on, ships small on
// screen get a flat outline of their class in their allegiance colour
// (fading out as they grow), own mines a mine outline, and a legend names
// the classes marked this frame beside the player list.  The outlines come
// from "Tactical.script":
//   IconClass  a class name (CLASS_Mothership .. CLASS_NonCombat) or CLASS_Mine
//   nPoints    the number of points of that class's outline
//   vertex     "x,y": the next point, in units of half the screen width
//   playerColor0 .. playerColor7   "r,g,b" colours of ships drawn as points
// A class line naming no class, a vertex before its class's count or past
// it, or a count outside 0..TO_MAX_POINTS is warned about and dropped; a
// second outline of a class replaces the first.  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "render/color.h"

// One outline: its points follow the record in the same heap block.
struct TacticalPoint {
    float x, y;
};
struct TacticalIcon {
    int32_t numPoints;
    TacticalPoint* points;
};
// Slots: the ship classes 0-8 and the mines.
constexpr int32_t TO_SHIP_CLASSES = 9;
constexpr int32_t TO_MINE_SLOT = 9;
constexpr int32_t TO_ICON_SLOTS = 10;
constexpr int32_t TO_PLAYERS = 8;
// The most points an outline may have.
constexpr int32_t TO_MAX_POINTS = 1024;

extern TacticalIcon* toIcons[TO_ICON_SLOTS];
// The smallest scales icons are drawn at: 4 pixels and half a pixel.
extern float toShipIconMinSize;
extern float toMineIconMinSize;
// [class][player index]: an icon of the class was drawn for the player's
// ship this frame (cleared by every toIconsDraw).
extern uint8_t toClassPresence[TO_ICON_SLOTS][TO_PLAYERS];
extern ColorRGBA toPlayerColor[TO_PLAYERS];

// Start-up (after the screen size is known): the minimum sizes and the
// outlines of "Tactical.script"; shutdown releases them.
void toInit();
void toExit();
// Every slot back to the shared empty outline, the others released.
void toIconsReset();
// Reads script lines from a stream into the outlines (as toInit reads the file).
void toScriptStreamLoad(FILE* stream);
// The value parsers of "IconClass", "nPoints" and "vertex".
void toIconClassParse(const char* directory, char* value, void* destination, size_t size);
void toNumPointsParse(const char* directory, char* value, void* destination, size_t size);
void toVertexParse(const char* directory, char* value, void* destination, size_t size);

// The frame's icons over the scene (texturing and lighting off), then the
// legend and the player list.
void toIconsDraw();
void toLegendDraw();
// A closed loop of width 1 through the outline's points scaled by s around
// (x, y), in GL units of the 2-D mode.
void toOutlineDraw(const TacticalIcon* icon, float x, float y, float s, ColorRGBA colour);
// The class's outline as a legend mark: centred at pixel (x, y), one line
// height h across per unit of the outline.
void toClassOutlineDraw(int32_t shipClass, float x, float y, float h, ColorRGBA colour);
