// The tutorial's pointers.
#include "script/tutpointer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/calllog.h"
#include "core/debug.h"
#include "core/vecmath.h"
#include "ingame/mv.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/prim.h"
#include "render/rndscene.h"
#include "script/tutoverlay.h"
#include "script/volume.h"
#include "ui/fefib.h"
#include "ui/region.h"
#include "universe/univ.h"

// Keeps a fixed table of named pointers and draws them as arrows, circles and frames with lines
// from the tutorial's text box. The tutPoint functions turn their target into screen or world data
// and store it in a slot taken from tutPointerNew; the remove functions only mark a slot free.
// tutPointersDraw walks the table, works out where ships, groups and volumes are at that moment,
// and then moves the shared pulse that sets the colours. A slot holds bare addresses of its ship,
// group or volume, so these must outlive the pointer or be removed first, as tutForgetShip does
// for one ship.
TutorialPointer tutPointers[TUT_POINTERS];
// The ship of the latest health bar or hotkey pointer. The two rectangles below are addresses
// inside tutPointers slots, so they must be dropped when the slot is given up.
Ship* tutPointedShip = nullptr;
int32_t* tutHealthBarRect = nullptr;
int32_t* tutHotkeyRect = nullptr;
// Brightness of the pointers. After the first step it swings between 108 and 252.
int32_t tutPulse = 100;
int32_t tutPulseStep = 8;
int32_t tutPointersDrawn = 0;

// The arrowhead: two strokes this long at this angle to the line.
constexpr float TUT_ARROW_LENGTH = 13.0f;
// Taken to each side of the line, so the whole head opens 30 degrees.
constexpr float TUT_ARROW_DEGREES = 15.0f;
// The least radius of a ship's or volume's circle, in pixels.
constexpr float TUT_CIRCLE_MIN_PIXELS = 4.0f;

void tutPointedShipForget()
{
    tutPointedShip = nullptr;
    tutHealthBarRect = nullptr;
    tutHotkeyRect = nullptr;
}

void tutPulseAdvance()
{
    // A step that would leave 101 to 254 only turns the direction and keeps the value for one
    // call: 252 + 8 = 260 is refused, and the next call gives 244. At the low end 108 - 8 = 100 is
    // refused the same way.
    const int32_t next = tutPulse + tutPulseStep;
    if (next >= 101 && next <= 254) {
        tutPulse = next;
    } else {
        tutPulseStep = -tutPulseStep;
    }
}

static void tutPointerFree(TutorialPointer* pointer)
{
    // Must come before the slot is reused, or the shared rectangles would go on pointing into a
    // slot that now belongs to another pointer.
    if (pointer->ship != nullptr && pointer->ship == tutPointedShip) {
        tutPointedShipForget();
    }
    // The name and the ship stay in the slot, so every search that means a live pointer has to
    // test the kind as well.
    pointer->kind = TUT_POINTER_FREE;
}

// Returns a cleared slot with only the name and kind set, or null when the table is full; callers
// fill in the target.
TutorialPointer* tutPointerNew(const char* name, int32_t kind)
{
    TutorialPointer* slot = nullptr;
    for (TutorialPointer& pointer : tutPointers) {
        // Free slots are compared too, so a name gets its old slot back and a live pointer of that
        // name is replaced rather than doubled. Names that differ only after the first
        // TUT_POINTER_NAME_BYTES - 1 characters count as the same.
        if (std::strncmp(pointer.name, name, TUT_POINTER_NAME_BYTES - 1) == 0) {
            slot = &pointer;
            break;
        }
    }
    // With no match, the free slot nearest the end of the table is taken.
    for (int32_t i = TUT_POINTERS - 1; slot == nullptr && i >= 0; i--) {
        slot = tutPointers[i].kind == TUT_POINTER_FREE ? &tutPointers[i] : nullptr;
    }
    if (slot == nullptr) {
        return nullptr;
    }
    if (slot->kind != TUT_POINTER_FREE) {
        // Has to run before the slot is cleared, because it needs the old ship to decide whether
        // to forget the shared rectangles.
        tutPointerFree(slot);
    }
    *slot = {};
    std::snprintf(slot->name, sizeof slot->name, "%s", name);
    slot->kind = kind;
    return slot;
}

static TutorialPointer* tutPointAt(const char* name, int32_t x, int32_t y)
{
    TutorialPointer* pointer = tutPointerNew(name, TUT_POINTER_SCREEN);
    if (pointer != nullptr) {
        pointer->x = x;
        pointer->y = y;
    }
    return pointer;
}

TutorialPointer* tutPointScreen(const char* name, int32_t x, int32_t y)
{
    return tutPointAt(name, x, y);
}

TutorialPointer* tutPointScreenRight(const char* name, int32_t x, int32_t y)
{
    // Keeps the distance to the right edge of the 640-wide layout: x = 600 becomes 984 on a screen
    // 1024 wide, 40 from the edge in both.
    return tutPointAt(name, x + tutScreenWidth() - 640, y);
}

TutorialPointer* tutPointScreenBottomRight(const char* name, int32_t x, int32_t y)
{
    return tutPointAt(name, x + tutScreenWidth() - 640, y + tutScreenHeight() - 480);
}

TutorialPointer* tutPointTaskbar(const char* name, int32_t x, int32_t y)
{
    // Centred across but held to the bottom edge: y = 450 on a screen 768 high becomes 738, still
    // 30 above the bottom.
    return tutPointAt(name, feCentreX(x), y + tutScreenHeight() - 480);
}

TutorialPointer* tutPointFrontEnd(const char* name, int32_t x, int32_t y)
{
    return tutPointAt(name, feCentreX(x), feCentreY(y));
}

static TutorialPointer* tutPointAtShip(const char* name, int32_t kind, Ship* ship)
{
    TutorialPointer* pointer = tutPointerNew(name, kind);
    if (pointer != nullptr) {
        pointer->ship = ship;
    }
    return pointer;
}

TutorialPointer* tutPointShip(const char* name, Ship* ship)
{
    return tutPointAtShip(name, TUT_POINTER_SHIP, ship);
}

TutorialPointer* tutPointShips(const char* name, const SelectionBuffer* ships)
{
    TutorialPointer* pointer = tutPointerNew(name, TUT_POINTER_SHIPS);
    if (pointer != nullptr) {
        // Only the address is kept and the list is read at each draw, so the circle follows
        // changes to the group and is left out while it is empty.
        pointer->ships = ships;
    }
    return pointer;
}

TutorialPointer* tutPointHealthBar(const char* name, Ship* ship)
{
    TutorialPointer* pointer = tutPointAtShip(name, TUT_POINTER_HEALTH_BAR, ship);
    if (pointer != nullptr) {
        tutPointedShip = ship;
        // The rectangle is not known here. Its place in the slot is published instead, and the
        // draw reads x0 to y1 from that same slot.
        tutHealthBarRect = &pointer->x0;
    }
    return pointer;
}

TutorialPointer* tutPointHotkeyNumber(const char* name, Ship* ship)
{
    TutorialPointer* pointer = tutPointAtShip(name, TUT_POINTER_HOTKEY, ship);
    if (pointer != nullptr) {
        tutPointedShip = ship;
        tutHotkeyRect = &pointer->x0;
    }
    return pointer;
}

TutorialPointer* tutPointRegion(const char* name, const char* atomName)
{
    const Region* region = regionFindByAtomName(&regionRoot, atomName);
    if (region == nullptr) {
        return nullptr;
    }
    // The rectangle is taken once, slightly enlarged, and does not follow the region if that moves
    // later. When no region is found, an existing pointer of this name stays as it was.
    return tutPointRect(name, region->x0 - 1, region->y0 - 1, region->x1, region->y1 + 2);
}

TutorialPointer* tutPointRect(const char* name, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    TutorialPointer* pointer = tutPointerNew(name, TUT_POINTER_RECT);
    if (pointer != nullptr) {
        pointer->x0 = x0;
        pointer->y0 = y0;
        pointer->x1 = x1;
        pointer->y1 = y1;
    }
    return pointer;
}

void tutPointVolume(const char* name, const LevelVolume* volume)
{
    // A null volume is refused here because tutPointerCircle dereferences it without a test.
    if (volume == nullptr) {
        return;
    }
    TutorialPointer* pointer = tutPointerNew(name, TUT_POINTER_VOLUME);
    if (pointer != nullptr) {
        pointer->volume = volume;
    }
}

void tutRemovePointerByName(const char* name)
{
    for (TutorialPointer& pointer : tutPointers) {
        if (pointer.kind != TUT_POINTER_FREE && std::strncmp(pointer.name, name, TUT_POINTER_NAME_BYTES - 1) == 0) {
            tutPointerFree(&pointer);
            return;
        }
    }
    debugPrintf("\ntutRemovePointerByName: '%s' not found.", name);
}

void tutRemoveAllPointers()
{
    for (TutorialPointer& pointer : tutPointers) {
        if (pointer.kind != TUT_POINTER_FREE) {
            tutPointerFree(&pointer);
        }
    }
}

void tutForgetShip(Ship* ship)
{
    for (TutorialPointer& pointer : tutPointers) {
        // Group pointers are not matched, since they hold a list and no single ship.
        if (pointer.kind != TUT_POINTER_FREE && pointer.ship == ship) {
            tutPointerFree(&pointer);
        }
    }
}

// ---- drawing ----------------------------------------------------------------

void tutPointerLineClip(int32_t* sx, int32_t* sy, int32_t ex, int32_t ey)
{
    // Moves the start of a line out to the edge of the text box; the start is expected inside it.
    // With a frame of 100, 100, 300, 200, a line from (200, 150) to (240, 350) meets the bottom at
    // t = 0.25 and then starts at (210, 200).
    const int32_t* frame = tutTextBox.frame;
    for (int32_t edge = 0; edge < 2; edge++) {
        const int32_t e = frame[edge == 0 ? 1 : 3];
        if (ey != *sy) {
            const float t = float(e - *sy) / float(ey - *sy);
            // Edges behind the start or beyond the end are skipped, so a line that ends inside the
            // box is left whole.
            if (t > 0.0f && t < 1.0f) {
                *sx += int32_t(t * float(ex - *sx) + 0.5f);
                *sy = e;
            }
        }
    }
    // Works from the start as the first loop left it.
    for (int32_t edge = 0; edge < 2; edge++) {
        const int32_t e = frame[edge == 0 ? 0 : 2];
        if (ex != *sx) {
            const float t = float(e - *sx) / float(ex - *sx);
            if (t > 0.0f && t < 1.0f) {
                *sy += int32_t(t * float(ey - *sy) + 0.5f);
                *sx = e;
            }
        }
    }
}

static uint32_t tutColour(int32_t r, int32_t g, int32_t b)
{
    // Red is in the lowest byte and alpha is full.
    return uint32_t(r & 255) | uint32_t(g & 255) << 8 | uint32_t(b & 255) << 16 | 0xFF000000u;
}

static void tutClippedLine(int32_t sx, int32_t sy, int32_t ex, int32_t ey, uint32_t colour)
{
    tutPointerLineClip(&sx, &sy, ex, ey);
    primLine2D(sx, sy, ex, ey, colour);
}

static void tutArrowDraw(int32_t sx, int32_t sy, int32_t ex, int32_t ey, uint32_t colour)
{
    tutPointerLineClip(&sx, &sy, ex, ey);
    primLine2D(sx, sy, ex, ey, colour);
    // Without a length there is no direction for the head.
    if (sx == ex && sy == ey) {
        return;
    }
    // The angle from the tip back to the start. For a line from (100, 100) to (200, 100) it is 180
    // degrees, and the strokes end at (187, 97) and (187, 103).
    const float back = std::atan2(float(sy - ey), float(sx - ex));
    const float spread = TUT_ARROW_DEGREES * 3.14159265f / 180.0f;
    for (float angle : {back + spread, back - spread}) {
        primLine2D(ex, ey, ex + int32_t(std::lround(TUT_ARROW_LENGTH * std::cos(angle))),
                   ey + int32_t(std::lround(TUT_ARROW_LENGTH * std::sin(angle))), colour);
    }
}

static Matrix4 tutSceneMatrix(const float* m)
{
    Matrix4 matrix;
    static_assert(sizeof matrix == 16 * sizeof(float));
    std::memcpy(&matrix, m, sizeof matrix);
    return matrix;
}

// The circle of a ship, a group or a volume in units of half the screen
// (x and y from -1 to 1, the radius in x units); false when there is none.
static bool tutPointerCircle(const TutorialPointer& pointer, float* x, float* y, float* radius)
{
    const Matrix4 modelView = tutSceneMatrix(rndSceneModelView);
    const Matrix4 projection = tutSceneMatrix(rndSceneProjection);
    if (pointer.kind == TUT_POINTER_SHIP) {
        if (pointer.ship == nullptr) {
            return false;
        }
        *x = pointer.ship->screenX;
        *y = pointer.ship->screenY;
        *radius = pointer.ship->screenRadius;
    } else if (pointer.kind == TUT_POINTER_SHIPS) {
        if (pointer.ships == nullptr || pointer.ships->list == nullptr || pointer.ships->list->numShips == 0) {
            return false;
        }
        selListScreenProject(&modelView, &projection, pointer.ships->list, x, y, radius);
    } else {
        Vector3 middle;
        volMidpoint(&middle, *pointer.volume);
        selPointScreenProject(&modelView, &projection, &middle, volExtent(*pointer.volume), x, y, radius);
    }
    // Also turns away results that are not finite, which could not be converted to pixels.
    return *radius > 0.0f && std::isfinite(*x) && std::isfinite(*y) && std::isfinite(*radius);
}

static void tutCircleDraw(const TutorialPointer& pointer, int32_t sx, int32_t sy, uint32_t colour)
{
    float cx, cy, r;
    if (!tutPointerCircle(pointer, &cx, &cy, &r)) {
        return;
    }
    const float W = float(tutScreenWidth()), H = float(tutScreenHeight());
    // Half the screen width is 1 unit, so at 640 wide the least radius is 0.0125, which is 4
    // pixels.
    r = std::max(r, 2.0f * TUT_CIRCLE_MIN_PIXELS / W);
    primCircleFrameGL2D(cx, cy, r, mvCircleSegments(r), colour);
    // In pixels from here: the line stops on the circle.
    const float startX = ((float(sx) + 0.325f) / W) * 2.0f - 1.0f;
    // Screen y grows downwards and circle y upwards, hence the flip here and the reversed
    // difference in dy.
    const float startY = 1.0f - ((float(sy) + 0.325f) / H) * 2.0f;
    const float dx = (cx - startX) * W / 2.0f, dy = (startY - cy) * H / 2.0f;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const float rPixels = r * W / 2.0f;
    // With the start inside the circle there is no line to draw; written as a negation, the test
    // also stops on a NaN.
    if (!(distance > rPixels)) {
        return;
    }
    // With dx = 60, dy = 80 and a radius of 20 pixels, the distance is 100 and reach 0.8, so the
    // line ends 20 pixels short of the centre.
    const float reach = (distance - rPixels) / distance;
    tutClippedLine(sx, sy, sx + int32_t(dx * reach), sy + int32_t(dy * reach), colour);
}

void tutPointersDraw(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    CALL_TRACE();
    const int32_t sx = (x0 + x1) / 2, sy = (y0 + y1) / 2;
    // Grey marks fixed screen places and rectangles, green marks things tied to ships and volumes.
    const uint32_t grey = tutColour(tutPulse, tutPulse, tutPulse);
    const uint32_t green = tutColour(tutPulse / 2, tutPulse, tutPulse / 2);
    for (const TutorialPointer& pointer : tutPointers) {
        switch (pointer.kind) {
        case TUT_POINTER_SCREEN: tutArrowDraw(sx, sy, pointer.x, pointer.y, grey); break;
        case TUT_POINTER_SHIP:
        case TUT_POINTER_SHIPS:
        case TUT_POINTER_VOLUME: tutCircleDraw(pointer, sx, sy, green); break;
        case TUT_POINTER_HEALTH_BAR:
        case TUT_POINTER_HOTKEY:
            // The stored rectangle is used only while the ship has a radius on the screen.
            if (pointer.ship != nullptr && pointer.ship->screenRadius > 0.0f) {
                tutClippedLine(sx, sy, (pointer.x0 + pointer.x1) / 2, pointer.y0, green);
                const PrimRect rect = {pointer.x0, pointer.y0, pointer.x1, pointer.y1};
                primRectFrame2D(&rect, 1, green);
            }
            break;
        case TUT_POINTER_RECT: {
            const PrimRect rect = {pointer.x0, pointer.y0, pointer.x1, pointer.y1};
            primRectFrame2D(&rect, 3, grey);
            break;
        }
        default: break;
        }
    }
    // Once per draw and not per pointer, so the number of pointers does not change the speed of
    // the pulse.
    tutPulseAdvance();
    tutPointersDrawn = 1;
}
