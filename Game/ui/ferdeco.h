// Front-end decorations: the controls and boxes of the front end drawn from
// the standard images of ui/fer.h.  Three-piece bars (left cap, tiled middle,
// right cap) for buttons, text boxes and toggles, single images for check
// boxes and radios, bars and knobs for sliders, track, thumb and arrows for
// scroll bars, the framed info box, menu highlights, and the bitmap border
// of boxes in three sizes and several styles, joined with the borders of the
// rectangles that overlap them.  Every image is placed by its bottom-left
// corner ("at (x, y)" below).  Main thread only, inside the render task.
#pragma once
#include <cstdint>

#include "core/list.h"

struct LifHeader;
struct PrimRect;
struct Region;
struct UicButton;
struct UicScrollBar;

// Pieces of a bitmap border.
enum : int32_t {
    BORDER_PIECE_NONE = 0,
    BORDER_PIECE_TOP = 1,
    BORDER_PIECE_RIGHT = 2,
    BORDER_PIECE_LEFT = 3,
    BORDER_PIECE_BOTTOM = 4,
    BORDER_PIECE_TOP_LEFT = 5,
    BORDER_PIECE_TOP_RIGHT = 6,
    BORDER_PIECE_BOTTOM_LEFT = 7,
    BORDER_PIECE_BOTTOM_RIGHT = 8,
};
// Overlapping rectangles that take part in one border.
constexpr int FER_OVERLAPS_MAX = 8;

// Copies of an image along a horizontal (y0 == y1) or vertical (x0 == x1)
// line, margin pixels in from both ends, the last copy flush with the end
// margin; with the in-house software renderer copies overlap by a pixel.
void ferTileDraw(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t margin, const LifHeader* image);
// A three-piece bar in a state: 0-5 buttons, 6-11 text boxes, 32-41 toggles
// (any other state draws 0).
void ferButtonImagesDraw(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t state);
// The check-box image of a state 22-31, the radio image of a state 12-21,
// at (x0, y1); a state out of range draws the plain off image.
void ferCheckBoxImageDraw(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t state);
void ferRadioImageDraw(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t state);
// A bitmap button's own picture: its atom's bitmap name + "_off.lif" (0),
// "_off_mouse.lif" (1), "_on.lif" (2) or "_on_mouse.lif" (3).
void ferBitmapButtonImageDraw(Region* region, int32_t state);
// Slider bar and knob at the slider's value: states 0 off, 1 mouse, 2 on,
// 3 disabled (horizontal only).
void ferSliderHDraw(UicButton* slider, uint16_t state);
void ferSliderVDraw(UicButton* slider, uint16_t state);
// A vertical scroll bar's track and its thumb in a state (0 off, 1 mouse,
// 2 on); nothing when the images are taller than the track.
void ferScrollBarDraw(UicScrollBar* bar, int32_t state);
// A scroll arrow: up in states 0-2, down in states 3-5.
void ferScrollArrowDraw(Region* arrow, int32_t state);
// A framed info box inside the rectangle: style 0 normal, 1 focus.
void ferInfoBoxDraw(const PrimRect* rect, int32_t style);
// Menu items: the mouse-over bar, the check mark and the submenu arrow.
void ferMenuMouseoverDraw(Region* item);
void ferMenuSelectedDraw(Region* item);
void ferMenuArrowDraw(Region* item);

// The bitmap border of a box: type 0 small, 1 medium, 2 large (others as
// ferBorderDraw's table), style 3, 4 or another.  Each overlay (at most
// FER_OVERLAPS_MAX) is joined with the box and gets the piece it replaced;
// blend nonzero draws blended.
void ferBorderDraw(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t type, int32_t style,
                   LinkedList* overlays, int32_t blend);
// The rectangle of the overlay of the border being drawn that replaced the
// piece, else (-1, -1, -1, -1).
void ferOverlapRectFind(PrimRect* out, int32_t piece);
// 1 when value is one of the eight.
int32_t ferIntInList(const int32_t list[FER_OVERLAPS_MAX], int32_t value);
