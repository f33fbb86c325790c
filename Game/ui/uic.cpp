// Interface controls: stand-in that logs its calls; controls activate on a
// click or a hot key.
#include "ui/uic.h"

#include "core/calllog.h"
#include "ui/fe.h"

int32_t uicFocusNumber = 1;

void uicInit()
{
    STANDIN();
}

void uicExit()
{
    STANDIN();
}

static uint32_t uicButtonProcess(Region* region, uintptr_t, uint32_t event, uint32_t)
{
    if (event == RPE_LEFT_UP || event == RPE_KEY_DOWN) {
        auto* button = reinterpret_cast<UicButton*>(region);
        button->callback(region, region->atom, UIC_ACTIVATE, 0);
    }
    return REGION_RESULT_DIRTY;
}

// A control region of the atom: disabled when the atom starts so, drawn by
// draw unless it is hidden.
static Region* uicControlRegion(Region* parent, FibAtom* atom, int32_t x, int32_t y, int32_t width, int32_t height,
                                size_t bytes, uint32_t filter)
{
    Region* r = regionChildCreate(parent, reinterpret_cast<uintptr_t>(atom), x, y, width, height,
                                  bytes - sizeof(Region), filter);
    if (atom->flags & FAF_DISABLED) {
        r->status |= RS_DISABLED;
    }
    if (!(atom->flags & FAF_HIDDEN)) {
        regionDrawFnSet(r, feAtomFrameDraw);
    }
    r->atom = atom;
    return r;
}

UicButton* uicButtonCreate(Region* parent, FibAtom* atom, int32_t x, int32_t y, int32_t width, int32_t height,
                           UicButtonCallbackFn callback, uint8_t)
{
    STANDIN();
    auto* button = reinterpret_cast<UicButton*>(
        uicControlRegion(parent, atom, x, y, width, height, sizeof(UicButton), 0x12027));
    regionProcessFnSet(&button->region, uicButtonProcess);
    button->callback = callback;
    return button;
}

UicScrollBar* uicScrollBarCreate(Region* parent, FibAtom* atom, int32_t x, int32_t y, int32_t width, int32_t height,
                                 RegionProcessFn callback)
{
    STANDIN();
    auto* bar = reinterpret_cast<UicScrollBar*>(
        uicControlRegion(parent, atom, x, y, width, height, sizeof(UicScrollBar), 0x12727));
    bar->region.id = 1;
    bar->callback = callback;
    bar->owner = nullptr;
    atom->control = bar;
    return bar;
}

UicListWindow* uicListCreate(Region* parent, FibAtom* atom, int32_t x, int32_t y, int32_t width, int32_t height,
                             RegionProcessFn scrollCallback)
{
    STANDIN();
    auto* list = reinterpret_cast<UicListWindow*>(
        uicControlRegion(parent, atom, x, y, width, height, sizeof(UicListWindow), 0x12727));
    list->scrollCallback = scrollCallback;
    list->scrollBar = nullptr;
    atom->control = list;
    return list;
}

UicEdit* uicEditCreate(Region* parent, FibAtom* atom, int32_t x, int32_t y, int32_t width, int32_t height)
{
    STANDIN();
    auto* entry =
        reinterpret_cast<UicEdit*>(uicControlRegion(parent, atom, x, y, width, height, sizeof(UicEdit), 0x92027));
    atom->control = entry;
    return entry;
}

void uicListClear(UicListWindow*)
{
    STANDIN();
}

void uicEditBufferFree(UicEdit*)
{
    STANDIN();
}

void uicFocusSet(Region* control)
{
    STANDIN();
    control->status |= RS_FOCUS | RS_DIRTY;
    if (control->userData != 0) {
        uicFocusNumber = int32_t(control->userData);
    }
}

// Presses the first control of the top screen whose atom has the flag.
static uint32_t uicFlaggedButtonPress(uint32_t flag)
{
    FibScreen* screen = feScreenStack[feStackTop].screen;
    if (screen == nullptr) {
        return 0;
    }
    for (uint16_t i = 1; i < screen->nAtoms; ++i) {
        FibAtom& atom = screen->atoms[i];
        if ((atom.flags & flag) && atom.region != nullptr && !(atom.region->status & RS_DISABLED)) {
            atom.region->process(atom.region, atom.region->id, RPE_KEY_DOWN, 0);
            return 0;
        }
    }
    return 0;
}

uint32_t uicReturnKey(Region*, uintptr_t, uint32_t, uint32_t)
{
    STANDIN();
    return uicFlaggedButtonPress(FAF_DEFAULT);
}

uint32_t uicEscapeKey(Region*, uintptr_t, uint32_t, uint32_t)
{
    STANDIN();
    return uicFlaggedButtonPress(FAF_CANCEL);
}

#define UIC_KEY_STANDIN(name)                                                                                       \
    uint32_t name(Region*, uintptr_t, uint32_t, uint32_t)                                                           \
    {                                                                                                               \
        STANDIN();                                                                                                  \
        return 0;                                                                                                   \
    }
UIC_KEY_STANDIN(uicTabKey)
UIC_KEY_STANDIN(uicRightKey)
UIC_KEY_STANDIN(uicLeftKey)
UIC_KEY_STANDIN(uicUpKey)
UIC_KEY_STANDIN(uicDownKey)
UIC_KEY_STANDIN(uicSpaceKey)
UIC_KEY_STANDIN(uicHomeKey)
UIC_KEY_STANDIN(uicEndKey)
