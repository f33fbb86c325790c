// Popup menus: opening a level, its regions, items, submenus and closing.
#include "ui/femenu.h"

#include <cstring>

#include "audio/soundevent.h"
#include "core/calllog.h"
#include "core/main.h"
#include "core/mem.h"
#include "render/prim.h"
#include "ui/fe.h"
#include "ui/ferdeco.h"
#include "ui/region.h"
#include "ui/uic.h"

// Builds a menu screen's atoms into regions, pushes the screen on the front end's screen stack and
// counts it in feMenuLevels. Mouse events on an item come to feMenuItemProcess, which either opens
// a linked screen through feSubmenuOpen and feMenuOpen or runs the item's callback. Closing goes
// through Disappear, which takes one level off the stack and frees feMenuContext with the last
// one. The helpers decide what is on top from feScreenStack[feStackTop], so the stack entry must
// be filled before events reach its regions.
int32_t feMenuLevels = 0;
FeMenuContext* feMenuContext = nullptr;
int32_t feMenuKeepOpen = 0;

namespace {

// The sound of a callback item's release.
constexpr uint32_t FE_MENU_SOUND_SELECT = 262;

uint32_t feMenuNoProcess(Region*, uintptr_t, uint32_t, uint32_t)
{
    return 0;
}

// A click outside the top menu's frame closes that level.
uint32_t feMenuOutsideProcess(Region*, uintptr_t, uint32_t, uint32_t)
{
    Disappear(nullptr, nullptr);
    return 0;
}

// Items are created as children of their menu's base region, so comparing the parent with the top
// entry's base is enough.
bool feMenuOnTop(const Region* item)
{
    return item->parent == feScreenStack[feStackTop].base;
}

// The frame of the top menu: the last child of its base region.
bool feTopFrameHasMouse()
{
    const Region* base = feScreenStack[feStackTop].base;
    const Region* frame = base != nullptr ? base->child : nullptr;
    // feMenuRegionsBuild creates atom 0's region after the others, which is why the walk goes to
    // the end of the child list.
    while (frame != nullptr && frame->next != nullptr) {
        frame = frame->next;
    }
    return frame != nullptr && (frame->status & RS_MOUSE_INSIDE);
}

// Levels close until the item's menu is on top, or the mouse is still
// inside the top menu's frame.
void feMenuLevelsCloseTo(const Region* item)
{
    // With a submenu open and the mouse moved to another item of its parent menu, one pass closes
    // the submenu and the parent is on top. The level count is tested because Disappear does
    // nothing at zero and the loop would not end.
    while (feMenuLevels > 0 && !feMenuOnTop(item) && !feTopFrameHasMouse()) {
        Disappear(nullptr, nullptr);
    }
}

void feSubmenuOpen(Region* item)
{
    FibScreen* top = feScreenStack[feStackTop].screen;
    FibLink* link = feLinkFind(top, item->atom->name);
    if (link == nullptr) {
        return;
    }
    FibScreen* target = feScreenFind(link->target);
    int32_t x = item->x1;
    // A popup opens at the item's right edge, or ends at its left edge when it would not fit. On a
    // 640 wide display, an item from 400 to 520 and a submenu 150 wide give 670, so x becomes 400
    // - 150 = 250.
    if (target->atoms[0].flags & FAF_POPUP) {
        if (x + target->atoms[0].width > mainScreenWidth) {
            x = item->x0 - target->atoms[0].width;
        }
        feMenuOpen(feScreenStack[feStackTop].parent, target, x, item->y0);
    } else {
        // Passing the top entry's own parent makes feMenuOpen delete the current screen first, so
        // above stack entry 0 this target replaces the menu.
        feMenuOpen(feScreenStack[feStackTop].parent, target, x, item->y0);
        soundEventPlaySound(nullptr, UIC_SOUND_PRESS, nullptr);
    }
}

// The regions of a menu level at (x, y), its base first; the base region.
Region* feMenuRegionsBuild(Region* parent, FibScreen* menu, int32_t x, int32_t y)
{
    FibAtom* frame = &menu->atoms[0];
    frame->status |= FAS_BORDER_ALTERNATE;
    Region* base = regionChildCreate(parent, 0, 0, 0, mainScreenWidth, mainScreenHeight, 0,
                                     RPE_LEFT_DOWN | RPE_RIGHT_DOWN);
    regionRaise(base);
    regionProcessFnSet(base, feMenuOutsideProcess);
    base->borderType = frame->borderType;
    base->borderStyle = frame->borderStyle;
    // Kept on the display; the right and bottom edges win.
    if (x + frame->x < 0) {
        x = -frame->x;
    }
    if (y + frame->y < 0) {
        y = -frame->y;
    }
    // With frame->x 0, width 150 and x 600 on a 640 wide display, x drops by 110 to 490. A frame
    // wider than the display keeps its right edge visible and loses its left.
    if (x + frame->x + frame->width > mainScreenWidth) {
        x -= x + frame->x + frame->width - mainScreenWidth;
    }
    if (y + frame->y + frame->height > mainScreenHeight) {
        y -= y + frame->y + frame->height - mainScreenHeight;
    }
    Region* last = nullptr;
    // Runs backwards so that atom 0 comes last: the code after the loop and feTopFrameHasMouse
    // both take the last region for the frame.
    for (int32_t i = menu->nAtoms - 1; i >= 0; --i) {
        FibAtom* atom = &menu->atoms[i];
        atom->region = nullptr;
        const int32_t ax = x + atom->x, ay = y + atom->y;
        const auto id = reinterpret_cast<uintptr_t>(atom);
        Region* r = nullptr;
        switch (atom->type) {
        case FA_STATIC_TEXT: r = fePlainRegionAt(base, atom, id, ax, ay, feStaticTextDraw); break;
        case FA_BUTTON:
        case FA_CHECK_BOX:
        case FA_TOGGLE: {
            UicButton* button =
                uicButtonCreate(base, atom, ax, ay, atom->width, atom->height, feButtonCallback, atom->type);
            button->borderColour = atom->colorB;
            button->contentColour = atom->colorA;
            button->screen = menu;
            r = &button->region;
            feHotKeysApply(r, atom);
            break;
        }
        case FA_MENU_ITEM:
            r = regionChildCreate(base, id, ax, ay, atom->width, atom->height, 0,
                                  RPE_ENTER | RPE_EXIT | RPE_LEFT_DOWN | RPE_LEFT_UP);
            regionDrawFnSet(r, feMenuItemDraw);
            regionProcessFnSet(r, feMenuItemProcess);
            break;
        case FA_DIVIDER: r = fePlainRegionAt(base, atom, id, ax, ay, feMenuDividerDraw); break;
        default: r = fePlainRegionAt(base, atom, id, ax, ay, feAtomFrameDraw); break;
        }
        r->atom = atom;
        atom->region = r;
        last = r;
    }
    // Atom 0's frame takes the mouse, so the click catcher behind it sees no
    // click made inside the menu.
    regionProcessFnSet(last, feMenuNoProcess);
    last->filter |= RPE_EXIT;
    return base;
}

} // namespace

Region* feMenuOpen(Region* parent, FibScreen* menu, int32_t x, int32_t y)
{
    CALL_TRACE();
    if (menu->atoms[0].flags & FAF_POPUP) {
        parent = feScreenStack[feStackTop].base;
    } else if (feStackTop > 0 && parent == feScreenStack[feStackTop].parent) {
        feCurrentScreenDelete();
    }
    const FibScreen* top = feScreenStack[feStackTop].screen;
    // Asking for the screen that is already on top returns its base and leaves the stack and the
    // level count alone.
    if (top != nullptr && std::strcmp(top->name, menu->name) == 0) {
        return feScreenStack[feStackTop].base;
    }
    feStackPush();
    FeStackEntry& entry = feScreenStack[feStackTop];
    entry.parent = parent;
    entry.screen = menu;
    entry.base = feMenuRegionsBuild(parent, menu, x, y);
    ++feMenuLevels;
    return entry.base;
}

void Disappear(const char*, FibAtom*)
{
    CALL_TRACE();
    // Without an open level nothing is deleted, so the screen beneath the menus stays. The
    // context's blocks go before the record because their pointers are in it.
    if (feMenuLevels <= 0) {
        return;
    }
    --feMenuLevels;
    feCurrentScreenDelete();
    if (feMenuContext != nullptr && feMenuLevels == 0) {
        memRelease(feMenuContext->blocks[0]);
        memRelease(feMenuContext->blocks[1]);
        memRelease(feMenuContext);
        feMenuContext = nullptr;
    }
}

void feMenusCloseAll()
{
    while (feMenuLevels > 0) {
        Disappear(nullptr, nullptr);
    }
}

uint32_t feMenuItemProcess(Region* region, uintptr_t, uint32_t event, uint32_t)
{
    FibAtom* atom = region->atom;
    if (atom->flags & FAF_LINK) {
        if (event == RPE_ENTER || event == RPE_LEFT_DOWN) {
            feMenuLevelsCloseTo(region);
            // Closing may have stopped early because the mouse is inside an overlapping top menu;
            // then no submenu opens.
            if (feMenuOnTop(region)) {
                feSubmenuOpen(region);
            }
        }
    } else if (atom->flags & FAF_CALLBACK) {
        if (event == RPE_LEFT_UP && feMenuOnTop(region)) {
            // The callback runs before the levels close, while the item's regions and
            // feMenuContext still exist.
            feCallbackRun(atom->name, atom, 0);
            soundEventPlaySound(nullptr, FE_MENU_SOUND_SELECT, nullptr);
            if (feMenuKeepOpen) {
                feMenuKeepOpen = 0;
            } else {
                feMenusCloseAll();
            }
        } else if (event == RPE_ENTER && !feMenuOnTop(region)) {
            feMenuLevelsCloseTo(region);
        }
    }
    return 0;
}

void feMenuItemDraw(Region* region)
{
    // The mouse-over bar is drawn first so that the check mark and the arrow lie over it.
    if (region->status & RS_MOUSE_INSIDE) {
        ferMenuMouseoverDraw(region);
    }
    if (region->atom->status & FAS_CHECKED) {
        ferMenuSelectedDraw(region);
    }
    if (region->atom->flags & FAF_LINK) {
        ferMenuArrowDraw(region);
    }
}

void feMenuDividerDraw(Region* region)
{
    const int32_t middle = (region->y0 + region->y1) / 2;
    primLine2D(region->x0, middle, region->x1, middle, region->atom->colorA);
}
