// Front-end decorations: tiles, bars, boxes, scroll-bar pieces and the
// bitmap border with its joins.
#include "ui/ferdeco.h"

#include <GL/gl.h>

#include <cstdio>

#include "render/glcap.h"
#include "render/gldll.h"
#include "render/lif.h"
#include "render/prim.h"
#include "ui/fer.h"
#include "ui/fib.h"
#include "ui/region.h"
#include "ui/uic.h"

// Images requested with these base variants are edge pieces and corners.
static constexpr int32_t FER_EDGE_BASE = 3;
// An image loaded for a corner or junction is cached as variant 5, the top-left piece; variants 6
// (top-right), 7 (bottom-left) and 8 (bottom-right) are quarter turns of it. Look-ups of one image
// must agree on the base, or the loaded picture is filed under the wrong orientation.
static constexpr int32_t FER_CORNER_BASE = 5;
// Straight variants by the edge they draw.
static constexpr int32_t FER_STRAIGHT_TOP = 1, FER_STRAIGHT_RIGHT = 2, FER_STRAIGHT_LEFT = 3,
                         FER_STRAIGHT_BOTTOM = 4;
// Corners and junctions lie this far beyond the point they are drawn at.
static constexpr int32_t FER_CORNER_REACH = 8;

// Per draw: the overlays of the border being drawn.
static LinkedList* ferOverlapList = nullptr;

// Looks a standard image up and draws it at once (ferDraw needs the image of
// the last look-up).
static const LifHeader* ferStdDraw(int32_t index, int32_t x, int32_t y)
{
    const LifHeader* image = ferStdImage(index, 0, 0);
    ferDraw(x, y, image);
    return image;
}

static void ferAlphaTestOn()
{
    glDll.glEnable(GL_ALPHA_TEST);
    // Pixels with alpha 0 fail the test and leave the background as it was.
    glDll.glAlphaFunc(GL_GREATER, 0.0f);
}

static void ferAlphaTestOff()
{
    glDll.glDisable(GL_ALPHA_TEST);
}

// Scroll bars blend where blending is fast, else alpha-test.
static GLenum ferScrollStateOn()
{
    // The chosen state is returned because the caller has to disable that same one after drawing.
    const GLenum state = glCapIsFast(GL_BLEND) ? GL_BLEND : GL_ALPHA_TEST;
    glDll.glEnable(state);
    if (state == GL_ALPHA_TEST) {
        glDll.glAlphaFunc(GL_GREATER, 0.0f);
    }
    return state;
}

// Pixels that neighbouring copies share: with the software renderer each copy overlaps the one
// before by one pixel, and ferStrip also starts and ends one pixel further into the margins.
static int32_t ferTileOverlap()
{
    return glCapRenderer.type == GLCAP_RENDERER_SOFTWARE ? 1 : 0;
}

// Copies along a line with the margin at both ends and the last copy flush
// with the end.  Horizontal copies are drawn at (x, y + dy), vertical ones at
// (x + dx, y).
static void ferStrip(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t margin, const LifHeader* image,
                     int32_t dx, int32_t dy)
{
    const int32_t o = ferTileOverlap();
    const int32_t inset = margin - o;
    // Equal y values select the horizontal case, so a vertical line of zero length is treated as
    // horizontal too. Example without overlap: x from 0 to 100, margin 8, width 16 gives copies at
    // 8, 24, 40, 56 and 72, then the last at 76, which covers columns 76 to 91 and hides part of
    // the copy at 72.
    if (y0 == y1) {
        const int32_t w = image->width;
        // A step of at least 1 keeps the loop moving when a one-pixel image meets an overlap of 1.
        const int32_t step = w - o > 0 ? w - o : 1;
        const int32_t last = x1 - inset - w;
        // A line too short for one copy between its margins gets the last copy alone. It stays
        // flush with the far margin and may reach into the near one: from 0 to 30 with margin 8
        // and width 16 it stands at 6.
        if (x1 - x0 >= w + 2 * margin) {
            for (int32_t x = x0 + inset; x < last; x += step) {
                ferDraw(x, y0 + dy, image);
            }
        }
        ferDraw(last, y0 + dy, image);
    } else {
        const int32_t h = image->height;
        const int32_t step = h - o > 0 ? h - o : 1;
        // Here y is the bottom edge of a copy, as ferDraw takes it, so the height is added to the
        // first position and not taken off the last. From 0 to 50 with margin 8 and height 16 the
        // bottoms are at 24, 40 and 42.
        const int32_t last = y1 - inset;
        if (y1 - y0 >= h + 2 * margin) {
            for (int32_t y = y0 + inset + h; y < last; y += step) {
                ferDraw(x0 + dx, y, image);
            }
        }
        ferDraw(x0 + dx, last, image);
    }
}

// Horizontal copies stand above the line y0 and vertical ones to the right of x0. The image must
// come from the latest look-up, which is why callers fetch it in the argument list, after their
// other pieces are drawn.
void ferTileDraw(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t margin, const LifHeader* image)
{
    ferStrip(x0, y0, x1, y1, margin, image, 0, 0);
}

// Left cap at (x0, y), right cap flush with x1, the middle tiled between them.
static void ferThreePiece(int32_t left, int32_t middle, int32_t right, int32_t x0, int32_t x1, int32_t y)
{
    ferStdDraw(left, x0, y);
    // The right cap's width is the margin at both ends, so the left cap has to be as wide for the
    // middle to meet it. The middle is looked up last because drawing a cap after that look-up
    // would be a fatal error.
    const LifHeader* rightCap = ferStdImage(right, 0, 0);
    ferDraw(x1 - rightCap->width, y, rightCap);
    ferTileDraw(x0, y, x1, y, rightCap->width, ferStdImage(middle, 0, 0));
}

void ferButtonImagesDraw(int32_t x0, int32_t, int32_t x1, int32_t y1, int32_t state)
{
    // Each state owns three consecutive images: left cap, middle, right cap. States 0 to 11 use
    // images 16 to 51 and states 32 to 41 continue with 52 to 81; state 33, for example, gives 55,
    // 56 and 57. Other states look like state 0.
    int32_t first = 16;
    if (state >= 0 && state <= 11) {
        first = 16 + state * 3;
    } else if (state >= 32 && state <= 41) {
        first = 52 + (state - 32) * 3;
    }
    ferAlphaTestOn();
    ferThreePiece(first, first + 1, first + 2, x0, x1, y1);
    ferAlphaTestOff();
}

static void ferSingleImageDraw(int32_t firstImage, int32_t firstState, int32_t offState, int32_t x0, int32_t y1,
                               int32_t state)
{
    // Ten consecutive states map to ten consecutive images; a state outside that run is drawn as
    // offState.
    if (state < firstState || state > firstState + 9) {
        state = offState;
    }
    ferAlphaTestOn();
    ferStdDraw(firstImage + state - firstState, x0, y1);
    ferAlphaTestOff();
}

void ferCheckBoxImageDraw(int32_t x0, int32_t, int32_t, int32_t y1, int32_t state)
{
    // States 22 to 31 select images 82 to 91; other states fall back to 27, which is image 87.
    ferSingleImageDraw(82, 22, 27, x0, y1, state);
}

void ferRadioImageDraw(int32_t x0, int32_t, int32_t, int32_t y1, int32_t state)
{
    // States 12 to 21 select images 92 to 101; other states fall back to 17, which is image 97.
    ferSingleImageDraw(92, 12, 17, x0, y1, state);
}

void ferBitmapButtonImageDraw(Region* region, int32_t state)
{
    static const char* const suffixes[] = {"_off.lif", "_off_mouse.lif", "_on.lif", "_on_mouse.lif"};
    const FibAtom* atom = region->atom;
    if (atom == nullptr || atom->bitmapName == nullptr) {
        return;
    }
    char name[128];
    // ferImageByName compares at most 63 characters and the longest suffix has 14, so a base name
    // of up to 49 characters keeps the four pictures of a button distinct in the cache.
    std::snprintf(name, sizeof name, "%s%s", atom->bitmapName, suffixes[state >= 0 && state <= 3 ? state : 0]);
    // The flip gives the file the bottom-first row order that standard images get after loading.
    ferDraw(region->x0, region->y1, ferImageByName(name, FER_LOAD_FLIP, 0));
}

// Where along [lo, hi) the knob of a slider stands; lo when the maximum is 0.
static int32_t ferKnobPosition(int32_t lo, int32_t hi, const UicButton* slider)
{
    // word2 is the value and word3 its maximum. With lo 100, hi 300, value 25 and maximum 100 the
    // knob stands at 150. Nothing is clamped: a value equal to the maximum gives hi, and a larger
    // one lies beyond it.
    const uint32_t maximum = uint32_t(slider->word3);
    if (maximum == 0) {
        return lo;
    }
    return int16_t(int32_t(float(lo) + float(hi - lo) * float(slider->word2) / float(maximum)));
}

void ferSliderHDraw(UicButton* slider, uint16_t state)
{
    static const int32_t bars[4][3] = {{163, 164, 165}, {166, 167, 168}, {169, 170, 171}, {160, 161, 162}};
    // Each row holds left cap, middle and right cap for one state; states from 4 up use row 0.
    const int32_t* bar = bars[state < 4 ? state : 0];
    const Region& r = slider->region;
    ferAlphaTestOn();
    // The flag is global and affects every later ferDraw, so it has to be cleared before
    // returning.
    ferForcePixels = 1;
    // Without tile overlap the middle covers x0 + 4 to x1 - 5: the span is widened by 4 on each
    // side and the margin takes 8 off again. The right cap then starts at x1 - 4, and a left cap
    // 16 pixels wide, placed at x0 - 12, ends at x0 + 3.
    ferTileDraw(r.x0 - 4, r.y1, r.x1 + 4, r.y1, 8, ferStdImage(bar[1], 0, 0));
    ferStdDraw(bar[0], r.x0 - 12, r.y1);
    ferStdDraw(bar[2], r.x1 - 4, r.y1);
    // Drawn last so that the knob lies over the bar.
    ferStdDraw(159, ferKnobPosition(r.x0, r.x1, slider) - 4, r.y1);
    ferForcePixels = 0;
    ferAlphaTestOff();
}

void ferSliderVDraw(UicButton* slider, uint16_t state)
{
    static const int32_t bars[3][4] = {{184, 175, 181, 178}, {182, 173, 179, 176}, {183, 174, 180, 177}};
    const int32_t* bar = bars[state < 3 ? state : 0];
    const Region& r = slider->region;
    ferAlphaTestOn();
    ferForcePixels = 1;
    // The middle has no margin, so it starts at row y0 - 5, just below the piece bar[0], whose
    // bottom edge is put at that same y.
    ferTileDraw(r.x0, r.y0 - 5, r.x0, r.y1 - 5, 0, ferStdImage(bar[1], 0, 0));
    ferStdDraw(bar[0], r.x0, r.y0 - 5);
    ferStdDraw(bar[2], r.x0, r.y1 - 5);
    ferStdDraw(bar[3], r.x0, r.y1 - 5);
    // A growing value moves the knob down the screen, since y grows downwards.
    ferStdDraw(172, r.x0 + 11, ferKnobPosition(r.y0, r.y1, slider) - 5);
    ferForcePixels = 0;
    ferAlphaTestOff();
}

// Top cap, tiled middle and bottom cap down a vertical span.
static void ferColumnDraw(int32_t top, int32_t middle, int32_t bottom, int32_t x, int32_t y0, int32_t y1)
{
    const LifHeader* cap = ferStdImage(top, 0, 0);
    // ferDraw places an image by its bottom edge, so the height is added to bring the cap's top
    // row to y0. That height is also the margin at both ends of the middle, so the bottom cap
    // should be equally tall.
    ferDraw(x, y0 + cap->height, cap);
    const int32_t margin = cap->height;
    ferTileDraw(x, y0, x, y1, margin, ferStdImage(middle, 0, 0));
    ferStdDraw(bottom, x, y1);
}

void ferScrollBarDraw(UicScrollBar* bar, int32_t state)
{
    static const int32_t thumbs[3][3] = {{105, 106, 107}, {108, 109, 110}, {111, 112, 113}};
    if (!bar->vertical) {
        return;
    }
    const int32_t* thumb = thumbs[state >= 0 && state < 3 ? state : 0];
    // Track pieces and thumb pieces together must be shorter than the bar, or nothing is drawn. If
    // each were 16 high, the sum would be 96: a bar of 96 rows is left out and one of 97 is drawn.
    const int32_t pieces[6] = {102, 103, 104, thumb[0], thumb[1], thumb[2]};
    int32_t heights = 0;
    for (int32_t piece : pieces) {
        heights += ferStdImage(piece, 0, 0)->height;
    }
    const Region& r = bar->region;
    if (heights >= r.y1 - r.y0) {
        return;
    }
    const GLenum glState = ferScrollStateOn();
    ferForcePixels = 1;
    ferColumnDraw(102, 103, 104, r.x0, r.y0, r.y1);
    // The thumb has its own rectangle and is drawn after the track so that it covers it.
    ferColumnDraw(thumb[0], thumb[1], thumb[2], bar->thumb.x0, bar->thumb.y0, bar->thumb.y1);
    ferForcePixels = 0;
    glDll.glDisable(glState);
}

void ferScrollArrowDraw(Region* arrow, int32_t state)
{
    static const int32_t arrows[6] = {114, 116, 118, 115, 117, 119};
    if (state < 0 || state > 5) {
        state = 0;
    }
    const GLenum glState = ferScrollStateOn();
    const LifHeader* image = ferStdImage(arrows[state], 0, 0);
    // States 0 to 2 are aligned with the top of the region and states 3 to 5 with its bottom,
    // whatever the height of the image.
    ferDraw(arrow->x0, state < 3 ? arrow->y0 + image->height : arrow->y1, image);
    glDll.glDisable(glState);
}

void ferInfoBoxDraw(const PrimRect* rect, int32_t style)
{
    // Eight images in a row form a box: the corners top-left, top-right, bottom-right and
    // bottom-left, then the edges top, right, bottom and left. Style 1 uses 129 to 136, any other
    // style 120 to 127.
    const int32_t first = style == 1 ? 129 : 120;
    const int32_t x0 = rect->x0, y0 = rect->y0, x1 = rect->x1, y1 = rect->y1;
    ferAlphaTestOn();
    const LifHeader* image = ferStdImage(first + 0, 0, 0);
    ferDraw(x0, y0 + image->height, image);
    image = ferStdImage(first + 1, 0, 0);
    ferDraw(x1 - image->width, y0 + image->height, image);
    image = ferStdImage(first + 2, 0, 0);
    ferDraw(x1 - image->width, y1, image);
    // The bottom-left corner's size is the margin for all four edges, so the other corners must
    // match it or the edges would overlap them or leave gaps.
    const LifHeader* southWest = ferStdDraw(first + 3, x0, y1);
    image = ferStdImage(first + 4, 0, 0);
    // The line is lowered by the image's height so that the top edge hangs inside the rectangle;
    // the right edge below is moved left by its width for the same reason.
    ferTileDraw(x0, y0 + image->height, x1, y0 + image->height, southWest->width, image);
    ferTileDraw(x0, y1, x1, y1, southWest->width, ferStdImage(first + 6, 0, 0));
    image = ferStdImage(first + 5, 0, 0);
    ferTileDraw(x1 - image->width, y0, x1 - image->width, y1, southWest->height, image);
    ferTileDraw(x0, y0, x0, y1, southWest->height, ferStdImage(first + 7, 0, 0));
    ferAlphaTestOff();
}

void ferMenuMouseoverDraw(Region* item)
{
    // The middle is image 138 and the left cap 139, so the numbers do not follow the order on
    // screen.
    ferThreePiece(139, 138, 140, item->x0, item->x1, item->y1);
}

void ferMenuSelectedDraw(Region* item)
{
    ferStdDraw(141, item->x0 + 3, item->y1 - 1);
}

void ferMenuArrowDraw(Region* item)
{
    ferStdDraw(142, item->x1 - 13, item->y1 - 1);
}

// The images of one border.
struct FerBorderImages {
    // Standard image indexes. The corner piece is used where the outline turns outwards, the
    // junction piece where an overlapping rectangle cuts a notch and the outline turns inwards,
    // and the straight piece is tiled between them.
    int32_t corner, junction, straight;
    int32_t p; // 1: edges outside the box, 0: inside
};

static FerBorderImages ferBorderImagesChoose(int32_t type, int32_t style)
{
    // Types -1, 3, 4 and 5 pass this check and end in the default case, which equals type 1 with
    // style 4.
    if (type < -1 || type > 5) {
        type = 1;
    }
    if (style < -1 || style > 5) {
        style = 4;
    }
    switch (type) {
    case 0:
        // Styles 3 and 4 exchange the corner and junction images, here and in types 1 and 2. The
        // remaining styles use one image for both, with straight image 15.
        return style == 3 ? FerBorderImages{5, 4, 7, 1}
                          : style == 4 ? FerBorderImages{4, 5, 6, 1} : FerBorderImages{13, 13, 15, 1};
    case 1:
        return style == 3 ? FerBorderImages{1, 0, 3, 1}
                          : style == 4 ? FerBorderImages{0, 1, 2, 1} : FerBorderImages{12, 12, 15, 1};
    case 2:
        // Type 2 with style 3 is the one combination whose edges lie inside the box.
        return style == 3 ? FerBorderImages{9, 8, 11, 0}
                          : style == 4 ? FerBorderImages{8, 9, 10, 1} : FerBorderImages{14, 14, 15, 1};
    default:
        return FerBorderImages{0, 1, 2, 1};
    }
}

// A corner-type image in a variant with its outer corner 8 pixels beyond
// (x, y) (placement 0) or on it (placement 1).
static void ferCornerDraw(int32_t index, int32_t x, int32_t y, int32_t placement, int32_t variant)
{
    const LifHeader* image = ferStdImage(index, variant, FER_CORNER_BASE);
    const int32_t w = image->width, h = image->height;
    int32_t px = x, py = y;
    // Corner images are square, as quarter turns need, so h also stands for the width. A 16 x 16
    // image in variant 6 at (100, 50) is drawn at (92, 58) and covers columns 92 to 107 and rows
    // 42 to 57, reaching 8 pixels beyond the point to the right and upwards.
    if (placement == 0) {
        switch (variant) {
        case 7: px = x - FER_CORNER_REACH; py = y + FER_CORNER_REACH; break;
        case 5: px = x - FER_CORNER_REACH; py = y + h - FER_CORNER_REACH; break;
        case 6: px = x + FER_CORNER_REACH - h; py = y + h - FER_CORNER_REACH; break;
        default: px = x + FER_CORNER_REACH - h; py = y + FER_CORNER_REACH; break;
        }
    } else {
        // The image touches the point with the corner its variant names and extends away from it.
        // A junction placed on a corner of an overlapping rectangle therefore lies within that
        // rectangle.
        switch (variant) {
        case 7: break;
        case 5: py = y + h; break;
        case 6: px = x - w; py = y + h; break;
        default: px = x - w; break;
        }
    }
    ferDraw(px, py, image);
}

// A strip of a straight piece along a line with the margin f - e at both
// ends: above or right of the line (placement 0) or below or left of it (1).
static void ferEdgeTile(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t e, int32_t f, int32_t index,
                        int32_t variant, int32_t placement)
{
    // The straight image as loaded is variant 3, the left edge; the other three edges are turned
    // from it.
    const LifHeader* image = ferStdImage(index, variant, FER_EDGE_BASE);
    if (y0 == y1) {
        ferStrip(x0, y0, x1, y1, f - e, image, 0, placement ? image->height : 0);
    } else {
        ferStrip(x0, y0, x1, y1, f - e, image, placement ? -image->width : 0, 0);
    }
}

// Joins the box (a, b)-(c, d) with an overlapping rectangle (e, f)-(g, h):
// draws the pieces that merge the two outlines and returns the piece of the
// box's border the rectangle replaces.
static int32_t ferBorderJoin(const FerBorderImages& im, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e,
                             int32_t f, int32_t g, int32_t h)
{
    // Placement 1 means left for a vertical line but below for a horizontal one, so one flag
    // cannot serve all edges: left and bottom edges take p, top and right edges take q. With p = 1
    // all four then lie outside the outline.
    const int32_t p = im.p, q = !im.p;
    const int32_t junctionWidth = ferStdImage(im.junction, FER_CORNER_BASE, FER_CORNER_BASE)->width;
    // Half the junction's width is the usual margin of the strips, about the part of a corner
    // piece that lies along the edge.
    const int32_t j = junctionWidth / 2;
    auto corner = [&](int32_t v, int32_t x, int32_t y) { ferCornerDraw(im.corner, x, y, 0, v); };
    auto junction = [&](int32_t v, int32_t x, int32_t y) { ferCornerDraw(im.junction, x, y, 1, v); };
    auto straight = [&](int32_t v, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t placement, int32_t m) {
        ferEdgeTile(x0, y0, x1, y1, 0, m, im.straight, v, placement);
    };
    // The corner cases come first, then the sides. In each, corner pieces go where the two
    // outlines cross and the junction goes on the rectangle's corner inside the box, so the box
    // looks as if the rectangle had been cut out of it.
    if (e < a && a < g && f < b && b < h) {
        const int32_t w = junctionWidth;
        corner(5, a, h);
        corner(5, g, b);
        junction(8, g, h);
        straight(FER_STRAIGHT_LEFT, g, b, g, h - w, p, w);
        straight(FER_STRAIGHT_TOP, a, h, g - w, h, q, w);
        return BORDER_PIECE_TOP_LEFT;
    }
    if (e < c && c < g && f < b && b < h) {
        corner(6, e, b);
        corner(6, c, h);
        junction(7, e, h);
        // The line stops j short of the junction's far end and the strip keeps another margin of
        // j, so it ends where the junction begins. With a junction 16 wide, b = 0 and h = 100, the
        // strip covers rows 8 to 83 and the junction 84 to 99.
        straight(FER_STRAIGHT_RIGHT, e, b, e, h - j, q, j);
        straight(FER_STRAIGHT_TOP, e + j, h, c, h, q, j);
        return BORDER_PIECE_TOP_RIGHT;
    }
    if (e < c && c < g && f < d && d < h) {
        corner(8, e, d);
        corner(8, c, f);
        junction(5, e, f);
        straight(FER_STRAIGHT_RIGHT, e, f + j, e, d, q, j);
        straight(FER_STRAIGHT_BOTTOM, e + j, f, c, f, p, j);
        return BORDER_PIECE_BOTTOM_RIGHT;
    }
    if (e < a && a < g && f < d && d < h) {
        corner(7, a, f);
        corner(7, g, d);
        junction(6, g, f);
        straight(FER_STRAIGHT_LEFT, g, f + j, g, d, p, j);
        straight(FER_STRAIGHT_BOTTOM, a, f, g - j, f, p, j);
        return BORDER_PIECE_BOTTOM_LEFT;
    }
    const bool xInside = a < e && e < c && a < g && g < c;
    // Cutting into the top edge leaves two parts of it: the left one ends in a top-right corner at
    // (e, b), the right one starts with a top-left corner at (g, b). For box (0, 0)-(200, 100) and
    // rectangle (50, -20)-(120, 30) these are (50, 0) and (120, 0), with junctions at (50, 30) and
    // (120, 30).
    if (xInside && b < h && h < d) {
        corner(6, e, b);
        corner(5, g, b);
        junction(7, e, h);
        junction(8, g, h);
        straight(FER_STRAIGHT_TOP, e, h, g, h, q, j);
        straight(FER_STRAIGHT_RIGHT, e, b, e, h, q, j);
        straight(FER_STRAIGHT_LEFT, g, b, g, h, p, j);
        return BORDER_PIECE_TOP;
    }
    if (xInside && b < f && f < d) {
        junction(6, g, f);
        junction(5, e, f);
        corner(7, g, d);
        corner(8, e, d);
        straight(FER_STRAIGHT_BOTTOM, e, f, g, f, p, j);
        straight(FER_STRAIGHT_RIGHT, e, f, e, d, q, j);
        straight(FER_STRAIGHT_LEFT, g, f, g, d, p, j);
        return BORDER_PIECE_BOTTOM;
    }
    const bool yInside = b < f && f < d && b < h && h < d;
    // On a side the notch opens sideways, so the vertical strip runs between two junctions and the
    // horizontal ones run from a junction to a corner.
    if (yInside && a < e && e < c) {
        corner(6, c, h);
        junction(5, e, f);
        junction(7, e, h);
        corner(8, c, f);
        straight(FER_STRAIGHT_RIGHT, e, f, e, h, q, j);
        straight(FER_STRAIGHT_BOTTOM, e, f, c, f, p, j);
        straight(FER_STRAIGHT_TOP, e, h, c, h, q, j);
        return BORDER_PIECE_RIGHT;
    }
    if (yInside && a < g && g < c) {
        junction(6, g, f);
        corner(5, a, h);
        corner(7, a, f);
        junction(8, g, h);
        straight(FER_STRAIGHT_LEFT, g, f, g, h, p, j);
        straight(FER_STRAIGHT_BOTTOM, a, f, g, f, p, j);
        straight(FER_STRAIGHT_TOP, a, h, g, h, q, j);
        return BORDER_PIECE_LEFT;
    }
    // A rectangle lying apart from the box ends here and leaves its border whole.
    return BORDER_PIECE_NONE;
}

int32_t ferIntInList(const int32_t list[FER_OVERLAPS_MAX], int32_t value)
{
    // The whole array is searched, including unused slots, which ferBorderDraw leaves at 0; a
    // piece numbered 0 would therefore count as replaced.
    for (int i = 0; i < FER_OVERLAPS_MAX; ++i) {
        if (list[i] == value) {
            return 1;
        }
    }
    return 0;
}

void ferOverlapRectFind(PrimRect* out, int32_t piece)
{
    *out = PrimRect{-1, -1, -1, -1};
    // The list is set while ferBorderDraw runs; at other times the result is -1 in all four
    // fields.
    if (ferOverlapList == nullptr || piece == BORDER_PIECE_NONE) {
        return;
    }
    int n = 0;
    for (ListNode* node = ferOverlapList->head; node != nullptr && n < FER_OVERLAPS_MAX; node = node->next, ++n) {
        const auto* overlay = static_cast<const RegionOverlay*>(node->object);
        // The first overlay in list order wins when several replaced the same piece. The piece
        // values are those ferBorderDraw stored before drawing the edges.
        if (overlay->piece == piece) {
            *out = PrimRect{overlay->x0, overlay->y0, overlay->x1, overlay->y1};
            return;
        }
    }
}

// One edge from start to end along a line, broken around the rectangle of
// the gap piece when that piece was replaced.  Vertical edges run along x,
// horizontal ones along y.
static void ferEdgeDraw(const FerBorderImages& im, const int32_t skip[FER_OVERLAPS_MAX], bool vertical,
                        int32_t line, int32_t start, int32_t end, int32_t startPiece, int32_t gapPiece,
                        int32_t endPiece, int32_t variant, int32_t placement, int32_t margin)
{
    PrimRect rect;
    // A replaced corner moves the end of the edge to the far side of its rectangle. If a top edge
    // runs from 0 to 200, the top-left rectangle ends at 40 and another covers 90 to 120, the
    // segments are 40 to 90 and 120 to 200.
    if (ferIntInList(skip, startPiece)) {
        ferOverlapRectFind(&rect, startPiece);
        start = vertical ? rect.y1 : rect.x1;
    }
    if (ferIntInList(skip, endPiece)) {
        ferOverlapRectFind(&rect, endPiece);
        end = vertical ? rect.y0 : rect.x0;
    }
    auto segment = [&](int32_t from, int32_t to) {
        if (vertical) {
            ferEdgeTile(line, from, line, to, 0, margin, im.straight, variant, placement);
        } else {
            ferEdgeTile(from, line, to, line, 0, margin, im.straight, variant, placement);
        }
    };
    if (ferIntInList(skip, gapPiece)) {
        ferOverlapRectFind(&rect, gapPiece);
        // Both halves keep the margin at the break too, because ferBorderJoin has put corner
        // pieces there.
        segment(start, vertical ? rect.y0 : rect.x0);
        segment(vertical ? rect.y1 : rect.x1, end);
    } else {
        segment(start, end);
    }
}

// The four corners of the box, placed outside it, but those an overlap
// replaced.
static void ferCornersDraw(const FerBorderImages& im, const int32_t skip[FER_OVERLAPS_MAX], int32_t x0, int32_t y0,
                           int32_t x1, int32_t y1)
{
    const struct {
        int32_t piece, variant, x, y;
    } corners[] = {{BORDER_PIECE_BOTTOM_LEFT, 7, x0, y1},
                   {BORDER_PIECE_TOP_LEFT, 5, x0, y0},
                   {BORDER_PIECE_TOP_RIGHT, 6, x1, y0},
                   {BORDER_PIECE_BOTTOM_RIGHT, 8, x1, y1}};
    for (const auto& c : corners) {
        // ferBorderJoin has already drawn the pieces that take the place of a skipped corner.
        if (!ferIntInList(skip, c.piece)) {
            ferCornerDraw(im.corner, c.x, c.y, 0, c.variant);
        }
    }
}

// The four edges, tiled between the corners, but the pieces an overlap
// replaced.
static void ferEdgesDraw(const FerBorderImages& im, const int32_t skip[FER_OVERLAPS_MAX], int32_t x0, int32_t y0,
                         int32_t x1, int32_t y1)
{
    // The margin is the part of a corner image left along the edge after its 8-pixel reach: a
    // corner 16 wide gives 8.
    const int32_t margin = ferStdImage(im.corner, FER_CORNER_BASE, FER_CORNER_BASE)->width - FER_CORNER_REACH;
    const int32_t p = im.p, q = !im.p;
    ferEdgeDraw(im, skip, true, x0, y0, y1, BORDER_PIECE_TOP_LEFT, BORDER_PIECE_LEFT, BORDER_PIECE_BOTTOM_LEFT,
                FER_STRAIGHT_LEFT, p, margin);
    ferEdgeDraw(im, skip, false, y0, x0, x1, BORDER_PIECE_TOP_LEFT, BORDER_PIECE_TOP, BORDER_PIECE_TOP_RIGHT,
                FER_STRAIGHT_TOP, q, margin);
    ferEdgeDraw(im, skip, true, x1, y0, y1, BORDER_PIECE_TOP_RIGHT, BORDER_PIECE_RIGHT, BORDER_PIECE_BOTTOM_RIGHT,
                FER_STRAIGHT_RIGHT, q, margin);
    ferEdgeDraw(im, skip, false, y1, x0, x1, BORDER_PIECE_BOTTOM_LEFT, BORDER_PIECE_BOTTOM,
                BORDER_PIECE_BOTTOM_RIGHT, FER_STRAIGHT_BOTTOM, p, margin);
}

void ferBorderDraw(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t type, int32_t style, LinkedList* overlays,
                   int32_t blend)
{
    // ferOverlapRectFind reads the overlays from here while the edges are drawn.
    ferOverlapList = overlays;
    const FerBorderImages im = ferBorderImagesChoose(type, style);
    if (blend) {
        glDll.glEnable(GL_BLEND);
    }
    // 2D mode is left again only if it was entered here, so a caller already in that mode stays in
    // it.
    const bool entered = !primIn2DMode;
    if (entered) {
        primEnter2D();
    }
    ferAlphaTestOn();
    int32_t skip[FER_OVERLAPS_MAX] = {};
    int n = 0;
    for (ListNode* node = overlays != nullptr ? overlays->head : nullptr; node != nullptr && n < FER_OVERLAPS_MAX;
         node = node->next, ++n) {
        auto* overlay = static_cast<RegionOverlay*>(node->object);
        // The result is stored in the overlay as well as in skip: skip tells which pieces to leave
        // out, the overlay supplies the rectangle. Both must be complete before corners and edges
        // are drawn. Overlays beyond FER_OVERLAPS_MAX are not joined and keep their old piece.
        overlay->piece = ferBorderJoin(im, x0, y0, x1, y1, overlay->x0, overlay->y0, overlay->x1, overlay->y1);
        skip[n] = overlay->piece;
    }
    ferCornersDraw(im, skip, x0, y0, x1, y1);
    ferEdgesDraw(im, skip, x0, y0, x1, y1);
    ferAlphaTestOff();
    if (entered) {
        primLeave2D();
    }
    // Blending is off on return even when blend was 0, so a caller that needs it must enable it
    // again.
    glDll.glDisable(GL_BLEND);
    // Cleared so that no later search reads a list its owner may have changed or freed.
    ferOverlapList = nullptr;
}
