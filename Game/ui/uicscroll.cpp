// Scroll bars: the track and its arrows, the reports to the callback and the
// thumb's geometry.
#include "ui/uicscroll.h"

#include "ui/fe.h"
#include "ui/ferdeco.h"
#include "ui/mouse.h"
#include "ui/uic.h"

// Turns mouse events on a scroll bar into reports to its owner's callback and works out where the
// thumb stands. A vertical bar is three sibling regions, the track and two arrows, that share
// uicScrollBarProcess; the region's id tells them apart, and an arrow reaches its bar through
// owner. The bar scrolls nothing itself: the callback gets line steps, drag offsets and releases,
// and the owner passes its new counts to scThumbUpdate, which places the thumb and asks for a
// redraw. Track and thumb rectangles are in screen coordinates, like the mouse position they are
// compared with.
static Region* uicScrollArrowCreate(Region* parent, UicScrollBar* bar, uintptr_t id, int32_t x, int32_t y,
                                    int32_t width)
{
    auto* arrow = reinterpret_cast<UicScrollArrow*>(regionChildCreate(
        parent, id, x, y, width, UIC_SCROLL_ARROW_HEIGHT, sizeof(UicScrollArrow) - sizeof(Region), UIC_SCROLL_FILTER));
    arrow->callback = nullptr;
    arrow->borderColour = 0;
    arrow->contentColour = 0;
    arrow->screen = nullptr;
    arrow->owner = bar;
    regionProcessFnSet(&arrow->region, uicScrollBarProcess);
    regionDrawFnSet(&arrow->region, uicScrollArrowDraw);
    return &arrow->region;
}

UicScrollBar* uicScrollBarCreate(Region* parent, FibAtom* atom, int32_t x, int32_t y, int32_t width, int32_t height,
                                 RegionProcessFn callback)
{
    const bool vertical = width < height;
    const int32_t arrows = vertical ? UIC_SCROLL_ARROW_HEIGHT : 0;
    // The bar's own region covers only the part between the arrows: with a height of 200 and
    // arrows of 16 it starts 16 lower and is 168 high. The arrows get regions of their own and
    // never send the track's id.
    auto* bar = reinterpret_cast<UicScrollBar*>(regionChildCreate(parent, UIC_SCROLL_TRACK_ID, x, y + arrows, width,
                                                                  height - 2 * arrows,
                                                                  sizeof(UicScrollBar) - sizeof(Region),
                                                                  UIC_SCROLL_FILTER));
    if (atom->flags & FAF_DISABLED) {
        bar->region.status |= RS_DISABLED;
    }
    bar->region.atom = atom;
    bar->callback = callback;
    bar->borderColour = 0;
    bar->contentColour = 0;
    bar->screen = nullptr;
    bar->upArrow = nullptr;
    bar->downArrow = nullptr;
    bar->track = PrimRect{};
    bar->thumb = PrimRect{};
    bar->eventData = 0;
    bar->grabX = bar->grabY = 0;
    bar->thumbMoved = 0;
    bar->pixelsPerLine = 0.0f;
    bar->vertical = vertical ? 1 : 0;
    bar->list = nullptr;
    bar->dragging = 0;
    regionProcessFnSet(&bar->region, uicScrollBarProcess);
    if (!(atom->flags & FAF_HIDDEN)) {
        regionDrawFnSet(&bar->region, uicScrollBarDraw);
    }
    // A bar as wide as high, or wider, counts as horizontal; it gets no arrows, and its track and
    // thumb stay empty.
    if (vertical) {
        bar->upArrow = uicScrollArrowCreate(parent, bar, UIC_SCROLL_UP_ID, x, y, width);
        bar->downArrow = uicScrollArrowCreate(parent, bar, UIC_SCROLL_DOWN_ID, x, y + height - arrows, width);
        bar->track = PrimRect{x, y + arrows + 4, x + width, y + height - arrows - 4};
        // The side margins of 4 pixels are lasting, since scThumbUpdate changes only y0 and y1 of
        // a vertical bar's thumb.
        bar->thumb = PrimRect{x + 4, y + arrows, x + width - 4, y + height - 2 * arrows};
    }
    // scAtomThumbUpdate finds the bar through this pointer.
    atom->control = bar;
    return bar;
}

// The thumb's extent on one axis: lo and hi of the track give the thumb's.
static float scThumbAxis(int32_t trackLo, int32_t trackHi, int32_t* thumbLo, int32_t* thumbHi, uint16_t top,
                         uint16_t visible, uint16_t total)
{
    const auto length = uint16_t(trackHi - trackLo);
    // When everything fits, the thumb fills the track and a line is worth 0 pixels. This also
    // keeps a total of 0, and a zero difference of total and visible, out of the divisions below.
    if (visible >= total) {
        *thumbLo = trackLo;
        *thumbHi = trackHi;
        return 0.0f;
    }
    // The product in 32 bits: a long track of many lines overflows 16.
    const auto thumb = uint16_t(uint32_t(length) * visible / total);
    // The free part of the track is shared among the possible top lines. A track of 200 with 10 of
    // 50 lines visible has a thumb of 40, and 160 free pixels over 40 positions make 4 a line. Top
    // 20 then puts the thumb at 80 to 120, and top 40, the last position, at 160 to 200. A top
    // above total - visible would push it past the track.
    const float perLine = float(int32_t(length) - int32_t(thumb)) / float(total - visible);
    const auto offset = uint16_t(int32_t(float(top) * perLine));
    *thumbLo = trackLo + offset;
    *thumbHi = trackLo + offset + thumb;
    return perLine;
}

// The pixels per line are kept in the bar, so a distance along the track can be converted to
// lines; they are 0 when everything fits, which must be checked before dividing.
void scThumbUpdate(UicScrollBar* bar, uint16_t top, uint16_t visible, uint16_t total)
{
    if (bar->vertical) {
        bar->pixelsPerLine = scThumbAxis(bar->track.y0, bar->track.y1, &bar->thumb.y0, &bar->thumb.y1, top,
                                         visible, total);
    } else {
        bar->pixelsPerLine = scThumbAxis(bar->track.x0, bar->track.x1, &bar->thumb.x0, &bar->thumb.x1, top,
                                         visible, total);
    }
    bar->region.status |= RS_DIRTY;
}

// The atom must be that of a scroll bar already created, as its control is cast and used without a
// check.
UicScrollBar* scAtomThumbUpdate(uint16_t top, uint16_t visible, uint16_t total, FibAtom* atom)
{
    auto* bar = static_cast<UicScrollBar*>(atom->control);
    scThumbUpdate(bar, top, visible, total);
    return bar;
}

// The mouse may be left of the thumb, and the result then wraps: 3 pixels left gives 65533, which
// read as a signed 16-bit number is -3 again.
uint16_t scGrabOffsetX(const UicScrollBar* bar)
{
    return uint16_t(mouseCursorX - bar->thumb.x0);
}

uint16_t scGrabOffsetY(const UicScrollBar* bar)
{
    return uint16_t(mouseCursorY - bar->thumb.y0);
}

// Measured from the start of the track, for presses beside the thumb, where a distance from the
// thumb would not tell the place pressed.
uint16_t scTrackOffsetX(const UicScrollBar* bar)
{
    return uint16_t(mouseCursorX - bar->track.x0);
}

uint16_t scTrackOffsetY(const UicScrollBar* bar)
{
    return uint16_t(mouseCursorY - bar->track.y0);
}

// The region that got the event is passed on, so the callback can tell an arrow from the track;
// without a callback the report is dropped.
static void scReport(UicScrollBar* bar, Region* from, uintptr_t id, uint32_t event, uint32_t data)
{
    if (bar->callback != nullptr) {
        bar->callback(from, id, event, data);
    }
}

// The right and bottom edges are outside, so a press exactly at x1 or y1 counts as on the track.
static bool scInsideThumb(const UicScrollBar* bar)
{
    return bar->thumb.x0 <= mouseCursorX && mouseCursorX < bar->thumb.x1 && bar->thumb.y0 <= mouseCursorY &&
           mouseCursorY < bar->thumb.y1;
}

static void scTrackProcess(UicScrollBar* bar, uint32_t event)
{
    switch (event) {
    case RPE_LEFT_DOWN:
        // A press on the thumb starts a drag and keeps the point where it was gripped; a press
        // beside it keeps the place on the track. dragging tells the two apart later.
        if (scInsideThumb(bar)) {
            bar->dragging = 1;
            bar->grabX = scGrabOffsetX(bar);
            bar->grabY = scGrabOffsetY(bar);
        } else {
            uicPressSound();
            bar->dragging = 0;
            bar->grabX = scTrackOffsetX(bar);
            bar->grabY = scTrackOffsetY(bar);
        }
        break;
    // Coming back with the button held resumes dragging with the grip of the last press.
    case RPE_ENTER_LEFT_HELD: bar->dragging = 1; break;
    case RPE_LEFT_HELD:
        if (bar->dragging == 1) {
            // Both offsets travel in one word, x in the high half and y in the low half: 5 and 70
            // give 5 * 65536 + 70 = 327750. They are the mouse's present distance from the thumb,
            // to be compared with grabX and grabY.
            scReport(bar, &bar->region, UIC_SCROLL_TRACK_ID, RPE_LEFT_HELD,
                     uint32_t(scGrabOffsetX(bar)) << 16 | scGrabOffsetY(bar));
        }
        break;
    // The data is 1 at the end of a drag and 0 after a press beside the thumb, so the callback can
    // tell a finished drag from a jump.
    case RPE_LEFT_UP: scReport(bar, &bar->region, UIC_SCROLL_TRACK_ID, UIC_ACTIVATE, uint32_t(bar->dragging)); break;
    default: break;
    }
}

uint32_t uicScrollBarProcess(Region* region, uintptr_t id, uint32_t event, uint32_t)
{
    // The id must be examined before the cast: only the track's region is the bar itself, the
    // others being arrows.
    UicScrollBar* bar = id == UIC_SCROLL_TRACK_ID ? reinterpret_cast<UicScrollBar*>(region)
                                                  : reinterpret_cast<UicScrollArrow*>(region)->owner;
    switch (event) {
    case RPE_WHEEL_UP: scReport(bar, region, id, UIC_ACTIVATE, UIC_SCROLL_LINE_UP); break;
    case RPE_WHEEL_DOWN: scReport(bar, region, id, UIC_ACTIVATE, UIC_SCROLL_LINE_DOWN); break;
    // Events that report nothing, such as entering or leaving, still end in a redraw, because the
    // look depends on the press and the mouse position.
    case RPE_ENTER:
    case RPE_EXIT:
    case RPE_ENTER_LEFT_HELD:
    case RPE_EXIT_LEFT_HELD:
    case RPE_LEFT_HELD:
    case RPE_LEFT_DOWN:
    case RPE_LEFT_UP:
        if (id == UIC_SCROLL_TRACK_ID) {
            // An arrow scrolls on release, one line each time; holding it down does not repeat.
            scTrackProcess(bar, event);
        } else if (event == RPE_LEFT_UP) {
            scReport(bar, region, id, UIC_ACTIVATE, id == UIC_SCROLL_UP_ID ? UIC_SCROLL_LINE_UP : UIC_SCROLL_LINE_DOWN);
        }
        break;
    default: return 0;
    }
    regionTreeDirty(region);
    return REGION_RESULT_DIRTY;
}

// 2 pressed with the mouse inside, 1 either, 0 neither.
static int32_t scPressState(const Region* region)
{
    return ((region->status & RS_LEFT_PRESSED) ? 1 : 0) + ((region->status & RS_MOUSE_INSIDE) ? 1 : 0);
}

void uicScrollBarDraw(Region* region)
{
    auto* bar = reinterpret_cast<UicScrollBar*>(region);
    if (!bar->vertical) {
        return;
    }
    // Below another screen the bar is drawn at rest, whatever its press state.
    ferScrollBarDraw(bar, uicScreenOnTop(bar->screen) ? scPressState(region) : 0);
}

void uicScrollArrowDraw(Region* region)
{
    const auto* arrow = reinterpret_cast<const UicScrollArrow*>(region);
    // Pictures 0 to 2 are the up arrow and 3 to 5 the down arrow, in order of press state: a down
    // arrow pressed with the mouse inside is 3 + 2 = 5.
    const int32_t first = region->id == UIC_SCROLL_UP_ID ? 0 : 3;
    ferScrollArrowDraw(region, first + (uicScreenOnTop(arrow->owner->screen) ? scPressState(region) : 0));
}
