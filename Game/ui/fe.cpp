// Front end: the callback tables, the screen table and stack, opening and
// closing screens, and the standard draw functions of atoms.
#include "ui/fe.h"

#include <cstring>

#include "core/calllog.h"
#include "core/debug.h"
#include "core/kbd.h"
#include "core/lang.h"
#include "core/maingame.h"
#include "core/mem.h"
#include "ingame/lm.h"
#include "ingame/mr.h"
#include "ingame/sm.h"
#include "render/glc.h"
#include "render/glcap.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "render/rnd.h"
#include "script/nis.h"
#include "script/tut.h"
#include "ui/fefib.h"
#include "ui/femenu.h"
#include "ui/fer.h"
#include "ui/ferdeco.h"
#include "ui/fescroll.h"
#include "ui/hr.h"
#include "ui/mouse.h"
#include "ui/region.h"
#include "ui/uic.h"

// Holds the named callbacks and the registered screens, and turns a screen's atoms into a tree of
// regions while it is open. Opening looks the screen up by name, pushes a stack entry, builds the
// regions, clears the atoms' status and then runs the create callbacks. Closing runs the delete
// callbacks while the regions still exist, deletes them and pops the entry. Entry 0 of the stack
// holds the game region and no screen, so feStackTop is both the index of the top screen and the
// number of open ones. feInit must run before callbacks or screens are registered.
FeStackEntry feScreenStack[FE_STACK_SIZE];
int32_t feStackTop = 0;
int32_t feStarted = 0;
// Set when a screen is popped; while set, feRedrawDirtyOnly asks for the whole frame, except on
// the software renderer's loading screen.
int32_t feFullRedrawRequest = 0;
int32_t feStackEmptied = 0;
// A nonzero value makes feInit return 1 and leave feStarted at 0.
int32_t feStartFails = 0;

// Per program: the tables from feInit to feExit, with their counts.
static FeCallbackRow* feCallbacks = nullptr;
static int32_t feCallbackCount = 0;
static FeDrawCallbackRow* feDrawCallbacks = nullptr;
static int32_t feDrawCallbackCount = 0;
static FibScreen** feScreens = nullptr;
static int32_t feScreenCount = 0;
// Per program: whether the renderer can redraw only the dirty regions.
static int32_t feDirtyOnlyCapable = 0;
// The dragged screen while a drag lasts, and the mouse's last position.
static Region* feScreenDragged = nullptr;
static int32_t feDragX = 0, feDragY = 0;

// Atom types that take the labels and pictures lying on them as children.
static bool feContainerTypes(uint8_t type)
{
    switch (type) {
    case FA_USER_REGION:
    case FA_STATIC_TEXT:
    case FA_BUTTON:
    case FA_CHECK_BOX:
    case FA_TOGGLE:
    case FA_TEXT_ENTRY:
    case FA_MENU_ITEM:
    case FA_RADIO:
    case FA_BITMAP_BUTTON:
    case FA_DRAG_BUTTON:
        return true;
    default:
        return false;
    }
}

int feInit()
{
    CALL_TRACE();
    feCallbacks = static_cast<FeCallbackRow*>(memAlloc(sizeof(FeCallbackRow) * FE_CALLBACKS_MAX, MEM_FROM_TOP));
    feDrawCallbacks =
        static_cast<FeDrawCallbackRow*>(memAlloc(sizeof(FeDrawCallbackRow) * FE_DRAW_CALLBACKS_MAX, MEM_FROM_TOP));
    feScreens = static_cast<FibScreen**>(memAlloc(sizeof(FibScreen*) * FE_SCREENS_MAX, MEM_FROM_TOP));
    feCallbackCount = 0;
    feDrawCallbackCount = 0;
    feScreenCount = 0;
    feScreenDragged = nullptr;
    std::memset(feScreenStack, 0, sizeof feScreenStack);
    // Entry 0 has a base but no screen: a popup opened on an empty stack takes this base as its
    // parent.
    feScreenStack[0].base = mrGameRegion;
    feStackTop = 0;
    feFullRedrawRequest = 0;
    feStackEmptied = 0;
    // The counts must be zero by now, since registering appends at the count.
    feCallbackRegister("Disappear", Disappear);
    feCallbackRegister("SCREEN_Disappear", SCREEN_Disappear);
    feCallbackRegister("feStandardScrollBarFunction", feStandardScrollBarFunction);
    feRenderCapsRefresh();
    feStarted = feStartFails == 0;
    return feStartFails != 0 ? 1 : 0;
}

void feExit()
{
    CALL_TRACE();
    feStarted = 0;
    memRelease(feCallbacks);
    memRelease(feDrawCallbacks);
    memRelease(feScreens);
    feCallbacks = nullptr;
    feDrawCallbacks = nullptr;
    feScreens = nullptr;
    // With the counts at zero the name searches end at once and do not touch the null tables.
    feCallbackCount = feDrawCallbackCount = feScreenCount = 0;
}

void feRenderCapsRefresh()
{
    // Kept for the software branch of feRedrawDirtyOnly; it has to be refreshed when the
    // renderer's capabilities change.
    feDirtyOnlyCapable = glCapSupported(GLCAP_FAST_FRONT_END);
}

// Replaces the function of the row with that name, else appends a row.
template <typename Row, typename Fn>
static int feRowRegister(Row* rows, int32_t* count, int32_t capacity, const char* name, Fn function,
                         const char* what)
{
    // A name registered again takes over its old row, so callers such as csScreenOpen can register
    // at each opening without using up the table.
    for (int32_t i = 0; i < *count; ++i) {
        if (std::strcmp(rows[i].name, name) == 0) {
            rows[i].function = function;
            return *count;
        }
    }
    if (*count >= capacity) {
        debugFatalExitf(__FILE__, __LINE__, "%s: no room for '%s'; all %d in use", what, name, capacity);
    }
    // The row keeps the pointer to the name, not a copy, so the string must outlive the table.
    rows[(*count)++] = {function, name};
    return *count;
}

template <typename Row>
static int feTableRegister(const Row* rows, int (*registerRow)(const char*, decltype(rows->function)))
{
    int count = 0;
    // A null function ends the table; the row's name is not looked at.
    for (; rows[count].function != nullptr; ++count) {
        registerRow(rows[count].name, rows[count].function);
    }
    return count;
}

int feCallbackRegister(const char* name, FeCallbackFn function)
{
    return feRowRegister(feCallbacks, &feCallbackCount, FE_CALLBACKS_MAX, name, function, "feCallbackRegister");
}

int feCallbackTableRegister(const FeCallbackRow* rows)
{
    return feTableRegister(rows, feCallbackRegister);
}

int feDrawCallbackRegister(const char* name, FeDrawCallbackFn function)
{
    return feRowRegister(feDrawCallbacks, &feDrawCallbackCount, FE_DRAW_CALLBACKS_MAX, name, function,
                         "feDrawCallbackRegister");
}

int feDrawCallbackTableRegister(const FeDrawCallbackRow* rows)
{
    return feTableRegister(rows, feDrawCallbackRegister);
}

FeDrawCallbackFn feDrawCallbackFind(const char* name)
{
    for (int32_t i = 0; i < feDrawCallbackCount; ++i) {
        if (std::strcmp(feDrawCallbacks[i].name, name) == 0) {
            return feDrawCallbacks[i].function;
        }
    }
    // Null makes feAtomRegionBuild leave the user region out.
    return nullptr;
}

void feCallbackRun(const char* name, FibAtom* atom, int32_t onCreate)
{
    if (name == nullptr) {
        return;
    }
    for (int32_t i = 0; i < feCallbackCount; ++i) {
        if (std::strcmp(feCallbacks[i].name, name) == 0) {
            // The bit lets one callback tell the opening of its screen from later use.
            if (onCreate) {
                atom->status |= FAS_CREATING;
            }
            tutGameMessage(feCallbacks[i].name);
            feCallbacks[i].function(feCallbacks[i].name, atom);
            // The atom is written after the callback returns. A callback may close its screen, as
            // SCREEN_Disappear does, because the atoms belong to the FibScreen and not to the
            // regions deleted with it.
            atom->status &= ~FAS_CREATING;
            return;
        }
    }
}

void feScreenRegister(FibScreen* screen)
{
    for (int32_t i = 0; i < feScreenCount; ++i) {
        // Identity is the pointer, not the name; with two screens of one name, feScreenLookup
        // returns the one registered earlier.
        if (feScreens[i] == screen) {
            return;
        }
    }
    if (feScreenCount >= FE_SCREENS_MAX) {
        debugFatalExitf(__FILE__, __LINE__, "feScreenRegister: no room for screen '%s'; all %d in use",
                        screen->name, FE_SCREENS_MAX);
    }
    feScreens[feScreenCount++] = screen;
}

void feScreenUnregister(FibScreen* screen)
{
    for (int32_t i = 0; i < feScreenCount; ++i) {
        if (feScreens[i] == screen) {
            // With 5 screens and i = 1, 3 pointers move down; the order of the rest, which the
            // searches follow, is kept.
            std::memmove(&feScreens[i], &feScreens[i + 1], sizeof(FibScreen*) * size_t(feScreenCount - i - 1));
            --feScreenCount;
            return;
        }
    }
}

FibScreen* feScreenLookup(const char* name)
{
    for (int32_t i = 0; i < feScreenCount; ++i) {
        if (std::strcmp(feScreens[i]->name, name) == 0) {
            return feScreens[i];
        }
    }
    return nullptr;
}

FibScreen* feScreenFind(const char* name)
{
    FibScreen* screen = feScreenLookup(name);
    if (screen == nullptr) {
        // Fatal here, whereas feScreenLookup returns null for a name that may be missing.
        debugFatalExitf(__FILE__, __LINE__, "feScreenFind: can't find screen '%s'", name);
    }
    return screen;
}

FibLink* feLinkFind(FibScreen* screen, const char* name)
{
    for (uint16_t i = 0; i < screen->nLinks; ++i) {
        FibLink* link = &screen->links[i];
        if ((link->flags & FLF_VALID) && std::strcmp(link->name, name) == 0) {
            return link;
        }
    }
    return nullptr;
}

static FibAtom* feAtomFindIn(FibScreen* screen, uint16_t from, const char* name)
{
    for (uint16_t i = from; i < screen->nAtoms; ++i) {
        FibAtom* atom = &screen->atoms[i];
        if (atom->name != nullptr && std::strcmp(atom->name, name) == 0) {
            return atom;
        }
    }
    return nullptr;
}

FibAtom* feAtomFind(FibScreen* screen, const char* name)
{
    if (screen != nullptr) {
        return feAtomFindIn(screen, 0, name);
    }
    // Without a screen the search covers the registered screens in order, open or not.
    for (int32_t i = 0; i < feScreenCount; ++i) {
        if (FibAtom* atom = feAtomFindIn(feScreens[i], 0, name)) {
            return atom;
        }
    }
    return nullptr;
}

FibAtom* feAtomFindNext(FibScreen* screen, FibAtom* after, const char* name)
{
    // after must be an atom of screen, as its index comes from the pointer difference. After the
    // last atom the start equals nAtoms and the result is null.
    return feAtomFindIn(screen, uint16_t(after - screen->atoms + 1), name);
}

void feStackPush()
{
    // Entry 0 is taken by the game region, so FE_STACK_SIZE entries hold one screen fewer.
    if (feStackTop + 1 >= FE_STACK_SIZE) {
        debugFatalExitf(__FILE__, __LINE__, "feScreenOpen: the screen stack is full; all %d entries in use",
                        FE_STACK_SIZE);
    }
    ++feStackTop;
    feScreenStack[feStackTop] = FeStackEntry{};
}

static void feStackPop()
{
    feScreenStack[feStackTop] = FeStackEntry{};
    --feStackTop;
    // The area the closed screen covered has to be drawn again.
    feFullRedrawRequest = 1;
    glcRedrawAll();
    if (feStackTop == 0) {
        feStackEmptied = 1;
    }
}

// The base region's overlap list and those of the siblings behind each
// rectangle atom: the rectangles the bitmap borders join with.
struct FeRectAtom {
    FibAtom* atom;
    Region* region;
};

static bool feCornerStrictlyInside(const Region* r, int32_t x, int32_t y)
{
    // A corner on the edge does not count, so rectangles that merely touch are not joined.
    return r->x0 < x && x < r->x1 && r->y0 < y && y < r->y1;
}

static bool feAnyCornerInside(const Region* r, const FibAtom* a)
{
    // Only the corners of a are tried against r: an atom that spans r from side to side with its
    // corners outside is not recorded.
    const int32_t x0 = a->x, y0 = a->y, x1 = a->x + a->width, y1 = a->y + a->height;
    return feCornerStrictlyInside(r, x0, y0) || feCornerStrictlyInside(r, x1, y1) ||
           feCornerStrictlyInside(r, x1, y0) || feCornerStrictlyInside(r, x0, y1);
}

static void feOverlayAppend(Region* target, const FibAtom* a, Region* rectRegion)
{
    auto* entry = static_cast<RegionOverlay*>(memAlloc(sizeof(RegionOverlay), 0));
    *entry = RegionOverlay{};
    entry->x0 = a->x;
    entry->y0 = a->y;
    entry->x1 = a->x + a->width;
    entry->y1 = a->y + a->height;
    // The region of the rectangle, or null in the base's own list, where feRectOverlapsRecord
    // passes none.
    entry->region = rectRegion;
    listAppend(&target->overlays, &entry->node, entry);
}

static void feRectOverlapsRecord(Region* base, const FeRectAtom* rects, int count)
{
    for (int i = 0; i < count; ++i) {
        const FibAtom* a = rects[i].atom;
        if (!(a->flags & FAF_NO_BASE_OVERLAP) && feAnyCornerInside(base, a)) {
            feOverlayAppend(base, a, nullptr);
        }
        // Just the siblings further along the list are compared, so each pair is looked at from
        // one side.
        for (Region* s = rects[i].region->next; s != nullptr; s = s->next) {
            if (feAnyCornerInside(s, a)) {
                feOverlayAppend(s, a, rects[i].region);
            }
        }
    }
}

// P lies inside Q: vertically within it, and horizontally within it or
// overlapping it by at least two thirds of P's width.
static bool regionRectContains(const Region* q, const Region* p)
{
    if (p->y0 < q->y0 || p->y1 > q->y1) {
        return false;
    }
    if (p->x0 >= q->x0 && p->x1 <= q->x1) {
        return true;
    }
    // In whole numbers: P 90 wide with 60 inside Q gives 180 >= 180 and is accepted; 59 gives 177
    // and is refused.
    const int32_t overlap = (p->x1 < q->x1 ? p->x1 : q->x1) - (p->x0 > q->x0 ? p->x0 : q->x0);
    return overlap * 3 >= (p->x1 - p->x0) * 2;
}

static void feRegionsNest(Region* base)
{
    // Moving a region changes the list being walked, so the walk starts over after each move. It
    // ends because a move takes one region from the base's children and adds none.
    for (bool moved = true; moved;) {
        moved = false;
        for (Region* q = base->child; q != nullptr && !moved; q = q->next) {
            // Regions whose id is not their own atom, such as pictures and images, cannot become
            // containers.
            if (q->atom == nullptr || q->id != reinterpret_cast<uintptr_t>(q->atom) ||
                !feContainerTypes(q->atom->type)) {
                continue;
            }
            for (Region* p = q->prev; p != nullptr; p = p->prev) {
                if (regionRectContains(q, p)) {
                    regionUnlink(p);
                    regionLinkLast(p, q);
                    moved = true;
                    break;
                }
            }
        }
    }
}

void feHotKeysApply(Region* region, const FibAtom* atom)
{
    // Up to three modifiers and one key are written, so REGION_KEYS_MAX must be at least 4.
    uint8_t keys[REGION_KEYS_MAX];
    int n = 0;
    if (atom->hotKeyModifiers & FIB_HOTKEY_CTRL) {
        keys[n++] = 17;
    }
    if (atom->hotKeyModifiers & FIB_HOTKEY_SHIFT) {
        keys[n++] = 16;
    }
    if (atom->hotKeyModifiers & FIB_HOTKEY_ALT) {
        keys[n++] = 18;
    }
    const int language = langLanguage >= 0 && langLanguage < FIB_LANGUAGES ? langLanguage : 0;
    if (atom->hotKeys[language] != 0) {
        keys[n++] = atom->hotKeys[language];
    }
    if (n > 0) {
        region->filter |= RPE_KEY_DOWN;
        regionKeysSet(region, n, keys);
    } else {
        // Both are cleared so that applying the keys again, as feScreenHotKeysSet does, also
        // removes keys set earlier.
        region->filter &= ~RPE_KEY_DOWN;
        regionKeysSet(region, 0, keys);
    }
}

void feScreenHotKeysSet(FibScreen* screen)
{
    // Atom 0 is the screen's frame and takes no hot keys.
    for (uint16_t i = 1; i < screen->nAtoms; ++i) {
        if (screen->atoms[i].region != nullptr) {
            feHotKeysApply(screen->atoms[i].region, &screen->atoms[i]);
        }
    }
}

static uint32_t feScreenDragProcess(Region* region, uintptr_t, uint32_t event, uint32_t)
{
    switch (event) {
    case RPE_LEFT_DOWN:
        feScreenDragged = region;
        feDragX = mouseCursorX;
        feDragY = mouseCursorY;
        break;
    case RPE_LEFT_HELD:
    case RPE_EXIT_LEFT_HELD:
        if (feScreenDragged == region) {
            // The region moves by the step since the last event: from x = 100 to 104 is a move of
            // 4. Storing the new position afterwards keeps the next step from counting it again.
            if (mouseCursorX != feDragX || mouseCursorY != feDragY) {
                regionMove(region, mouseCursorX - feDragX, mouseCursorY - feDragY);
                feDragX = mouseCursorX;
                feDragY = mouseCursorY;
            }
            // The region has just followed the mouse, so it counts as entered again although the
            // event said the mouse left.
            if (event == RPE_EXIT_LEFT_HELD) {
                region->status |= RS_MOUSE_INSIDE;
            }
        }
        break;
    case RPE_LEFT_UP: feScreenDragged = nullptr; break;
    default:
        break;
    }
    return 0;
}

// A plain region of an atom: drawn by draw unless the atom is hidden, with
// the atom's border words.
Region* fePlainRegionAt(Region* base, FibAtom* atom, uintptr_t id, int32_t x, int32_t y, RegionDrawFn draw)
{
    Region* r = regionChildCreate(base, id, x, y, atom->width, atom->height, 0, 0);
    // A hidden atom still gets its region, so it can be found and hold a place; it just has no
    // draw function.
    if (!(atom->flags & FAF_HIDDEN)) {
        regionDrawFnSet(r, draw);
    }
    r->borderType = atom->borderType;
    r->borderStyle = atom->borderStyle;
    return r;
}

static Region* fePlainRegion(Region* base, FibAtom* atom, uintptr_t id, RegionDrawFn draw)
{
    return fePlainRegionAt(base, atom, id, atom->x, atom->y, draw);
}

// The focus order, and the first focus for the atom numbered 1.
static void feFocusSetUp(Region* control, const FibAtom* atom)
{
    control->userData = atom->focusOrder;
    // Order 1 takes the focus at once; feScreenOpen treats order 0 as no focus stop.
    if (atom->focusOrder == 1) {
        uicFocusSet(control);
    }
}

static void feAtomRegionBuild(Region* base, FibScreen* screen, FibAtom* atom, FeRectAtom* rects, int* nRects)
{
    const auto atomId = reinterpret_cast<uintptr_t>(atom);
    Region* r = nullptr;
    switch (atom->type) {
    case FA_USER_REGION:
        // The atom's name is looked up at each opening, so its draw callback must be registered
        // before that; without one there is no region.
        atom->drawCallback = atom->name != nullptr ? feDrawCallbackFind(atom->name) : nullptr;
        if (atom->drawCallback != nullptr) {
            r = fePlainRegion(base, atom, atomId, feUserRegionDraw);
        }
        break;
    case FA_STATIC_TEXT:
        r = fePlainRegion(base, atom, atomId, feStaticTextDraw);
        break;
    case FA_BUTTON:
    case FA_CHECK_BOX:
    case FA_TOGGLE:
    case FA_RADIO:
    case FA_BITMAP_BUTTON:
    case FA_SLIDER_H:
    case FA_SLIDER_V:
    case FA_DRAG_BUTTON: {
        auto* button = uicButtonCreate(base, atom, atom->x, atom->y, atom->width, atom->height, feButtonCallback,
                                       atom->type);
        button->screen = screen;
        button->borderColour = atom->colorB;
        button->contentColour = atom->colorA;
        r = &button->region;
        feHotKeysApply(r, atom);
        feFocusSetUp(r, atom);
        break;
    }
    case FA_SCROLL_BAR: {
        auto* bar = uicScrollBarCreate(base, atom, atom->x, atom->y, atom->width, atom->height, feScrollBarProcess);
        bar->screen = screen;
        bar->borderColour = atom->colorB;
        bar->contentColour = atom->colorA;
        r = &bar->region;
        break;
    }
    case FA_TEXT_ENTRY: {
        auto* entry = uicEditCreate(base, atom, atom->x, atom->y, atom->width, atom->height);
        entry->screen = screen;
        r = &entry->region;
        feFocusSetUp(r, atom);
        break;
    }
    case FA_RECTANGLE:
        r = regionChildCreate(base, atomId, atom->x, atom->y, atom->width, atom->height, 0, 0);
        // Gathered for feRectOverlapsRecord. The caller sizes rects by the screen's atom count, so
        // no bound is tested.
        rects[(*nRects)++] = {atom, r};
        break;
    case FA_PICTURE:
        r = fePlainRegion(base, atom, reinterpret_cast<uintptr_t>(atom->name), ferPictureDraw);
        break;
    case FA_LIST_WINDOW: {
        auto* list = uicListCreate(base, atom, atom->x, atom->y, atom->width, atom->height, feListWheelScroll);
        list->screen = screen;
        // The bar needs an atom of its own, a changed copy of the list's that lives in the list
        // window. For a list at x = 100 and 200 wide the bar stands at 302, 16 wide.
        FibAtom* barAtom = &list->scrollBarAtom;
        *barAtom = *atom;
        barAtom->name = "feStandardScrollBarFunction";
        barAtom->type = FA_SCROLL_BAR;
        barAtom->x = atom->x + atom->width + 2;
        barAtom->width = 16;
        barAtom->fontName = nullptr;
        barAtom->font = 0;
        barAtom->control = nullptr;
        auto* bar = uicScrollBarCreate(&list->region, barAtom, barAtom->x, barAtom->y, barAtom->width,
                                       barAtom->height, feScrollBarProcess);
        // Set by hand, because the end of this function links the list's region alone with its
        // atom.
        bar->region.atom = barAtom;
        barAtom->region = &bar->region;
        bar->screen = screen;
        bar->list = list;
        list->scrollBar = bar;
        r = &list->region;
        feFocusSetUp(r, atom);
        break;
    }
    case FA_IMAGE:
        r = fePlainRegion(base, atom, reinterpret_cast<uintptr_t>(atom->name), ferImageAtomDraw);
        break;
    case FA_FRAME_7:
    case FA_FRAME_9:
    case FA_FRAME_10:
    case FA_MENU_ITEM:
    case FA_DIVIDER:
        r = fePlainRegion(base, atom, atomId, feAtomFrameDraw);
        break;
    default:
        break;
    }
    if (r != nullptr) {
        r->atom = atom;
    }
    // Null when the type made no region, which also replaces a pointer left from an earlier
    // opening.
    atom->region = r;
}

void feCreateCallbacksRun(FibScreen* screen)
{
    // Last to first, and without the frame, atom 0. CS_Done also calls this for a screen that is
    // already open, so a create callback can run more than once per opening.
    for (int i = screen->nAtoms - 1; i >= 1; --i) {
        FibAtom& atom = screen->atoms[i];
        if (atom.flags & FAF_CALL_ON_CREATE) {
            feCallbackRun(atom.name, &atom, 1);
        }
    }
}

Region* feScreenRegionsBuild(Region* parent, FibScreen* screen, int32_t keepOnTop)
{
    FibAtom* frame = &screen->atoms[0];
    uint32_t filter = RPE_LEFT_DOWN;
    if (frame->flags & FAF_MODAL) {
        filter |= RPF_MODAL;
    }
    if (frame->flags & FAF_DRAGGABLE) {
        filter |= RPE_LEFT_DOWN | RPE_LEFT_HELD | RPE_LEFT_UP | RPE_EXIT_LEFT_HELD | RPE_EXIT_RIGHT_HELD;
    }
    Region* base = regionChildCreate(parent, reinterpret_cast<uintptr_t>(frame), frame->x, frame->y, frame->width,
                                     frame->height, 0, filter);
    if (keepOnTop) {
        base->status |= RS_KEEP_ON_TOP;
    }
    regionRaise(base);
    if (frame->flags & FAF_DRAGGABLE) {
        regionProcessFnSet(base, feScreenDragProcess);
    }
    regionDrawFnSet(base, feScreenBaseDraw);
    base->borderType = frame->borderType;
    base->borderStyle = frame->borderStyle;
    base->atom = frame;
    frame->region = base;

    auto* rects = static_cast<FeRectAtom*>(memAlloc(sizeof(FeRectAtom) * screen->nAtoms, 0));
    int nRects = 0;
    for (int i = screen->nAtoms - 1; i >= 1; --i) {
        feAtomRegionBuild(base, screen, &screen->atoms[i], rects, &nRects);
    }
    // Needs the finished sibling list, and must come before feRegionsNest, which moves regions out
    // of it.
    feRectOverlapsRecord(base, rects, nRects);
    memRelease(rects);
    if (!mainGameRunning || rndManagerScreenOn) {
        feRegionsNest(base);
    }
    return base;
}

Region* feScreenOpen(Region* parent, const char* screenName)
{
    CALL_TRACE();
    feMenusCloseAll();
    uicFocusNumber = 1;
    FibScreen* screen = feScreenFind(screenName);
    regionKeyCatchersSuspended = 0;
    kbdReleasedClear();
    // A popup goes on the top screen's base and leaves it open. A screen with the same parent as
    // the top one replaces it; with another parent it is stacked above.
    if (screen->atoms[0].flags & FAF_POPUP) {
        parent = feScreenStack[feStackTop].base;
    } else if (feStackTop > 0 && parent == feScreenStack[feStackTop].parent) {
        if (feScreenStack[feStackTop].screen == screen) {
            return feScreenStack[feStackTop].base;
        }
        feCurrentScreenDelete();
    }
    FibScreen* top = feScreenStack[feStackTop].screen;
    // Catches a popup that is already on top, and a screen uncovered by the deletion above.
    if (top != nullptr && std::strcmp(top->name, screen->name) == 0) {
        return feScreenStack[feStackTop].base;
    }
    feStackPush();
    FeStackEntry& entry = feScreenStack[feStackTop];
    entry.parent = parent;
    entry.screen = screen;
    entry.base = feScreenRegionsBuild(parent, screen, 0);

    if (feStackTop > 0 && parent != nullptr) {
        // Otherwise a region the new screen covers would go on counting as entered.
        for (Region* c = parent->child; c != nullptr; c = c->next) {
            c->status &= ~RS_MOUSE_INSIDE;
        }
    }
    int32_t focusCount = 0;
    for (uint16_t i = 0; i < screen->nAtoms; ++i) {
        FibAtom& atom = screen->atoms[i];
        // A radio group shares one focus stop, counted through its member of value 1.
        if (atom.focusOrder != 0 && (atom.type != FA_RADIO || atom.value == 1)) {
            ++focusCount;
        }
        // Must come before the create callbacks, which may set bits such as FAS_CHECKED.
        atom.status = 0;
    }
    feCreateCallbacksRun(screen);
    if (focusCount != 0) {
        static const uint8_t navigationKeys[] = {9, 39, 37, 38, 40, 32, 13, 27, 36, 35};
        static const RegionProcessFn handlers[] = {uicTabKey,   uicRightKey,  uicLeftKey,   uicUpKey,
                                                   uicDownKey,  uicSpaceKey,  uicReturnProcess, uicEscapeKey,
                                                   uicHomeKey,  uicEndKey};
        for (int k = 0; k < 10; ++k) {
            // handlers[k] belongs to navigationKeys[k], so both arrays must keep the same order
            // and length. Screens without a focus stop get no catchers.
            regionKeyCatcherCreate(entry.base, uintptr_t(focusCount), RPE_KEY_DOWN, handlers[k], 1,
                                   &navigationKeys[k]);
        }
    }
    mouseCursorOnDelay(1);
    // A press begun on the old screen must not reach regions that may be gone.
    regionCaptured = nullptr;
    regionLastPressed = nullptr;
    return entry.base;
}

// The delete callbacks of a screen's atoms, last to first, and the release of
// its lists' items and its entries' texts.
static void feScreenAtomsClose(FibScreen* screen)
{
    for (int i = screen->nAtoms - 1; i >= 1; --i) {
        FibAtom& atom = screen->atoms[i];
        if (atom.flags & FAF_CALL_ON_DELETE) {
            atom.status |= FAS_DELETING;
            // A user region's draw function serves as its delete callback too, told by
            // FAS_DELETING; other atoms go through the callback table.
            if (atom.type == FA_USER_REGION) {
                if (atom.drawCallback != nullptr) {
                    atom.drawCallback(&atom, atom.region);
                }
            } else {
                feCallbackRun(atom.name, &atom, 0);
            }
            atom.status &= ~FAS_DELETING;
        }
        if (atom.type == FA_LIST_WINDOW && atom.region != nullptr) {
            // Done after the delete callback, which can still read the items. The cast relies on
            // the region being the first member of UicListWindow.
            uicListClear(reinterpret_cast<UicListWindow*>(atom.region));
        } else if (atom.type == FA_TEXT_ENTRY && atom.region != nullptr) {
            uicEditBufferFree(reinterpret_cast<UicEdit*>(atom.region));
        }
    }
}

void feCurrentScreenDelete()
{
    regionKeyCatchersSuspended = 0;
    kbdReleasedClear();
    FeStackEntry& entry = feScreenStack[feStackTop];
    // Entry 0 has no screen, so a call with nothing open ends here and the stack does not go below
    // 0.
    if (entry.screen == nullptr) {
        debugPrint("\n-- NULL screen in feCurrentScreenDelete --");
        return;
    }
    // The callbacks and the release of items use the regions, so they come before regionDelete.
    feScreenAtomsClose(entry.screen);
    if (feScreenDragged == entry.base) {
        feScreenDragged = nullptr;
    }
    regionDelete(entry.base);
    feStackPop();
}

void feScreenDelete(Region* base, uint32_t flags)
{
    regionKeyCatchersSuspended = 0;
    kbdReleasedClear();
    for (int32_t i = 0; i <= feStackTop; ++i) {
        // The screen may lie at any depth, not just on top.
        if (feScreenStack[i].base == base && feScreenStack[i].screen != nullptr) {
            feScreenAtomsClose(feScreenStack[i].screen);
            if (feScreenDragged == base) {
                feScreenDragged = nullptr;
            }
            regionDelete(base);
            // With feStackTop = 3 and i = 1, entries 2 and 3 move down one place; the old top
            // entry is then emptied.
            std::memmove(&feScreenStack[i], &feScreenStack[i + 1], sizeof(FeStackEntry) * size_t(feStackTop - i));
            feScreenStack[feStackTop] = FeStackEntry{};
            --feStackTop;
            return;
        }
    }
    // A base that is not on the stack is deleted as a plain region unless the caller limits the
    // call to screens.
    if (!(flags & FE_DELETE_IF_SCREEN)) {
        regionDelete(base);
    }
}

void feScreensDeleteAll()
{
    while (feStackTop > 0) {
        feCurrentScreenDelete();
    }
}

void SCREEN_Disappear(const char*, FibAtom*)
{
    feCurrentScreenDelete();
}

int feScreensRecentre()
{
    for (int32_t i = 0; i < feScreenCount; ++i) {
        FibScreen* screen = feScreens[i];
        if (!screen->keepLayout) {
            for (uint16_t a = 0; a < screen->nAtoms; ++a) {
                feAtomPlace(&screen->atoms[a]);
            }
        }
    }
    // Open regions keep the old places, as they took them when built; closing the screens lets the
    // next opening use the new ones.
    while (feStackTop > 0) {
        SCREEN_Disappear("SCREEN_Disappear", nullptr);
    }
    if (!mainGameRunning) {
        feScreenOpen(mrGameRegion, "Main_game_screen");
    }
    return 1;
}

void feRadioStateSet(const char* name, int32_t value)
{
    // From the top down; the first screen that has an atom of this name is changed and those below
    // are left alone.
    for (int32_t i = feStackTop; i >= 0; --i) {
        FibScreen* screen = feScreenStack[i].screen;
        if (screen == nullptr) {
            continue;
        }
        FibAtom* atom = feAtomFind(screen, name);
        if (atom == nullptr) {
            continue;
        }
        // Atoms of one name form the radio group: the members whose value matches are checked, the
        // others unchecked.
        for (; atom != nullptr; atom = feAtomFindNext(screen, atom, name)) {
            if (atom->value == value) {
                atom->status |= FAS_CHECKED;
            } else {
                atom->status &= ~FAS_CHECKED;
            }
            if (atom->region != nullptr) {
                atom->region->status |= RS_DIRTY;
            }
        }
        return;
    }
}

void feAtomCheckedSet(FibAtom* atom, int32_t on)
{
    if (on) {
        atom->status |= FAS_CHECKED;
    } else {
        atom->status &= ~FAS_CHECKED;
    }
    if (atom->region != nullptr) {
        atom->region->status |= RS_DIRTY;
    }
}

void feToggleStateSet(const char* name, int32_t on)
{
    for (int32_t i = feStackTop; i >= 0; --i) {
        FibScreen* screen = feScreenStack[i].screen;
        if (FibAtom* atom = screen != nullptr ? feAtomFind(screen, name) : nullptr) {
            feAtomCheckedSet(atom, on);
            return;
        }
    }
}

Region* feRadioRegionFind(Region* member, int32_t checked)
{
    FibScreen* screen = feScreenStack[feStackTop].screen;
    if (screen == nullptr || member->atom == nullptr || member->atom->name == nullptr) {
        return nullptr;
    }
    for (FibAtom* atom = feAtomFind(screen, member->atom->name); atom != nullptr;
         atom = feAtomFindNext(screen, atom, member->atom->name)) {
        // Both sides are made plain truth values, as the status bit need not equal 1.
        if (((atom->status & FAS_CHECKED) != 0) == (checked != 0)) {
            return atom->region;
        }
    }
    return nullptr;
}

static Region* feRegionFindByName(Region* root, const char* name)
{
    for (Region* c = root->child; c != nullptr; c = c->next) {
        // Children are searched before the region itself, so when a region and one inside it share
        // the name, the inner one is returned. The root is not tested.
        if (Region* found = feRegionFindByName(c, name)) {
            return found;
        }
        if (c->atom != nullptr && c->atom->name != nullptr && std::strcmp(c->atom->name, name) == 0) {
            return c;
        }
    }
    return nullptr;
}

Region* feTopScreenRegionFind(const char* name)
{
    // With no screen open this is the game region's base.
    Region* base = feScreenStack[feStackTop].base;
    return base != nullptr ? feRegionFindByName(base, name) : nullptr;
}

void regionScreensAboveDirty(Region* region)
{
    for (int32_t i = 0; i < feStackTop; ++i) {
        // The region must be a direct child of the screen's base; one nested in a control finds no
        // match and nothing is marked.
        if (region->parent == feScreenStack[i].base) {
            for (int32_t j = i + 1; j <= feStackTop; ++j) {
                regionTreeDirty(feScreenStack[j].base);
            }
            return;
        }
    }
}

uint32_t feButtonCallback(Region*, FibAtom* atom, uint32_t, uint32_t)
{
    // The link flag goes first: an atom with it does not run its callback, even when no link is
    // found.
    if (atom->flags & FAF_LINK) {
        FibScreen* top = feScreenStack[feStackTop].screen;
        FibLink* link = (top != nullptr && atom->name != nullptr) ? feLinkFind(top, atom->name) : nullptr;
        if (link != nullptr) {
            // Opening with the top screen's own parent makes the target replace the top screen,
            // unless the target is a popup.
            feScreenOpen(feScreenStack[feStackTop].parent, link->target);
        }
    } else if (atom->flags & FAF_CALLBACK) {
        feCallbackRun(atom->name, atom, 0);
    }
    return 0;
}

static void feBorderOf(const Region* region, const FibAtom* atom)
{
    if (atom->flags & FAF_BITMAP_BORDER) {
        ferBorderDraw(region->x0, region->y0, region->x1, region->y1, region->borderType, region->borderStyle,
                      const_cast<LinkedList*>(&region->overlays), int32_t(atom->status & FAS_BORDER_ALTERNATE));
    }
}

void feAtomFrameDraw(Region* region)
{
    const FibAtom* atom = region->atom;
    if (atom->flags & FAF_FILL) {
        const PrimRect rect{region->x0, region->y0, region->x1, region->y1};
        primRectFill2D(&rect, atom->colorB);
    }
    feBorderOf(region, atom);
}

void feScreenBaseDraw(Region* region)
{
    const FibAtom* atom = region->atom;
    if (atom->flags & FAF_FILL) {
        const PrimRect rect{region->x0, region->y0, region->x1, region->y1};
        primRectBeveledFill2D(&rect, atom->colorB, 2, 2);
    }
    feBorderOf(region, atom);
}

void feUserRegionDraw(Region* region)
{
    FibAtom* atom = region->atom;
    if (atom->drawCallback != nullptr) {
        atom->drawCallback(atom, region);
    }
}

void feStaticTextDraw(Region* region)
{
    const FibAtom* atom = region->atom;
    const int language = langLanguage >= 0 && langLanguage < FIB_LANGUAGES ? langLanguage : 0;
    const char* text = atom->texts[language];
    const int32_t previous = glfontSelect(atom->font);
    int32_t x = region->x0;
    switch (atom->flags & FAF_ALIGN_MASK) {
    case FAF_ALIGN_RIGHT: x = region->x1 - glfontWidth(text); break;
    // A region at 100 and 200 wide with a text of 50 starts the text at 100 + 150 / 2 = 175.
    case FAF_ALIGN_CENTRE: x = region->x0 + (atom->width - glfontWidth(text)) / 2; break;
    default: break;
    }
    const uint32_t printMode = (atom->flags & FAF_PRINT_MODE_MASK) >> FAF_PRINT_MODE_SHIFT;
    if (printMode != 0) {
        glfontModeSet(int32_t(printMode), atom->colorA);
    }
    glfontPrint(x, region->y0, atom->colorB, text);
    // Mode and font are shared with later printing, so both are put back.
    glfontModeSet(0, 0);
    glfontSelect(previous);
}

int32_t feRedrawDirtyOnly()
{
    // Views that draw themselves every frame (the game view, the sensors
    // manager's map, the launch manager, a cinematic) need the whole frame;
    // so does a full redraw.  The loading screen keeps what it drew.
    const bool everyFrame = smOpen || nisIsPlaying;
    if (glCapRenderer.type == GLCAP_RENDERER_SOFTWARE) {
        // On the software renderer the loading screen overrides the reasons for a whole frame, so
        // what it drew is kept.
        if (!hrLoadingScreenActive &&
            (feFullRedrawRequest || everyFrame || lmActive || (mainGameRunning && mrSceneShown))) {
            return 0;
        }
        return feDirtyOnlyCapable;
    }
    // Here the loading screen has the opposite effect and forces the whole frame.
    if (!glcIsOn() || hrLoadingScreenActive || feFullRedrawRequest || everyFrame) {
        return 0;
    }
    return glCapSupported(GLCAP_FAST_FRONT_END);
}
