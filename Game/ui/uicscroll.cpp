// Scroll bars: stand-in until the module is built; it logs its calls.
#include "ui/uicscroll.h"

#include "core/calllog.h"
#include "ui/fe.h"

UicScrollBar* uicScrollBarCreate(Region* parent, FibAtom* atom, int32_t x, int32_t y, int32_t width, int32_t height,
                                 RegionProcessFn callback)
{
    STANDIN();
    auto* bar = reinterpret_cast<UicScrollBar*>(regionChildCreate(
        parent, 1, x, y, width, height, sizeof(UicScrollBar) - sizeof(Region), 0x12727));
    if (atom->flags & FAF_DISABLED) {
        bar->region.status |= RS_DISABLED;
    }
    if (!(atom->flags & FAF_HIDDEN)) {
        regionDrawFnSet(&bar->region, feAtomFrameDraw);
    }
    bar->region.atom = atom;
    bar->callback = callback;
    bar->owner = nullptr;
    atom->control = bar;
    return bar;
}
