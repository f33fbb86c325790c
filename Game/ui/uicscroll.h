// Scroll bars: a vertical track with a thumb between an up and a down arrow.
// The bar turns the mouse into reports to its callback and keeps the thumb's
// geometry; the callback (the front end's, ui/fescroll.h) scrolls the
// content.  The thumb functions also serve screens that scroll content of
// their own.  Main thread only.
#pragma once
#include <cstdint>

#include "render/prim.h"
#include "ui/fib.h"
#include "ui/region.h"

struct UicListWindow;

// The bar's region ids: the track, the up and the down arrow.
constexpr uintptr_t UIC_SCROLL_TRACK_ID = 1;
constexpr uintptr_t UIC_SCROLL_UP_ID = 2;
constexpr uintptr_t UIC_SCROLL_DOWN_ID = 3;
// Report data of a callback's UIC_ACTIVATE: a click on the track outside the
// thumb (a page), the end of a thumb drag, a line up, a line down.
constexpr uint32_t UIC_SCROLL_PAGE = 0;
constexpr uint32_t UIC_SCROLL_DRAG_END = 1;
constexpr uint32_t UIC_SCROLL_LINE_UP = 2;
constexpr uint32_t UIC_SCROLL_LINE_DOWN = 3;
// The events of the track and the arrows.
constexpr uint32_t UIC_SCROLL_FILTER = RPE_ENTER | RPE_EXIT | RPE_ENTER_LEFT_HELD | RPE_EXIT_LEFT_HELD |
                                       RPE_WHEEL_UP | RPE_WHEEL_DOWN | RPE_LEFT_HELD | RPE_LEFT_DOWN | RPE_LEFT_UP;
// The arrows' height.
constexpr int32_t UIC_SCROLL_ARROW_HEIGHT = 20;

// The track region and what the bar keeps.  A vertical bar (narrower than
// high) has arrows, a track and a thumb; another has the track region only.
struct UicScrollBar {
    Region region;
    // Gets (the region that took the input, its id, UIC_ACTIVATE with a
    // report above, or RPE_LEFT_HELD with the grab offsets x << 16 | y).
    RegionProcessFn callback;
    uint32_t borderColour;  // the atom's second colour
    uint32_t contentColour; // the atom's first colour
    FibScreen* screen;
    Region* upArrow;
    Region* downArrow;
    PrimRect track; // the area the thumb moves in
    PrimRect thumb;
    uint32_t eventData; // the data word of the last report
    uint16_t grabX, grabY; // the mouse from the thumb (or the track) at the press
    int16_t thumbMoved;    // pixels the thumb was dragged since the last scroll
    float pixelsPerLine;
    uint8_t vertical;
    UicListWindow* list; // the list window the bar scrolls, or null
    int32_t dragging;    // 1 while the thumb is dragged
};

// An arrow: its region, the bar's first four fields (no callback, no
// colours, no screen) and the bar it belongs to.
struct UicScrollArrow {
    Region region;
    RegionProcessFn callback;
    uint32_t borderColour;
    uint32_t contentColour;
    FibScreen* screen;
    UicScrollBar* owner;
};

// A bar at (x, y), width by height: the track region (and, vertical, the
// arrows) as children of parent; disabled when the atom starts so, drawn
// unless the atom is hidden; the atom's data word holds the bar.
UicScrollBar* uicScrollBarCreate(Region* parent, FibAtom* atom, int32_t x, int32_t y, int32_t width, int32_t height,
                                 RegionProcessFn callback);
// The thumb for a view of visible lines from top of total (the whole track
// when everything is visible); marks the bar dirty.
void scThumbUpdate(UicScrollBar* bar, uint16_t top, uint16_t visible, uint16_t total);
// The same on the bar in the atom's data word; returns the bar.
UicScrollBar* scAtomThumbUpdate(uint16_t top, uint16_t visible, uint16_t total, FibAtom* atom);
// The mouse from the thumb's (the track's) top-left corner, in 16 bits.
uint16_t scGrabOffsetX(const UicScrollBar* bar);
uint16_t scGrabOffsetY(const UicScrollBar* bar);
uint16_t scTrackOffsetX(const UicScrollBar* bar);
uint16_t scTrackOffsetY(const UicScrollBar* bar);

// The process function of the track and the arrows, and their draws.
uint32_t uicScrollBarProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data);
void uicScrollBarDraw(Region* region);
void uicScrollArrowDraw(Region* region);
