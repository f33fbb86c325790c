// Selection overlays: the status bars, group numbers and marks drawn above
// each selected ship on screen, in one of five styles by the ship's level of
// detail, and the rectangles round the objects a band box being dragged
// would pick.  Drawn by the game view once a frame after the scene, from the
// screen data the picking module keeps in every drawn object; nothing here
// reaches the simulation.  Main thread only.
#pragma once
#include <cstdint>

struct Ship;

// The overlays of the current selection's drawn ships.
void selRingsDraw();
// One style each, by level of detail: bars 4, 3 and 2 pixels high, lines,
// lines without fuel, nothing.
void selRingDrawLod0(Ship* ship);
void selRingDrawLod1(Ship* ship);
void selRingDrawLod2(Ship* ship);
void selRingDrawLod3(Ship* ship);
void selRingDrawLod4(Ship* ship);
void selRingDrawNone(Ship* ship);
// The outlines of the band-box pick list's drawn objects.
void selPickRectsDraw();

// The filled width of a bar of value out of maximum over width pixels, the
// value and maximum truncated first; 0 when the maximum is 0 or less or the
// width is not positive, the whole width for a value at or above the maximum.
int32_t selBarFill(float value, float maximum, int32_t width);
