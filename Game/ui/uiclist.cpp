// List windows: stand-in until the module is built; it logs its calls.
#include "ui/uiclist.h"

#include "core/calllog.h"
#include "ui/fe.h"

uint32_t uicListProcess(Region*, uintptr_t, uint32_t, uint32_t)
{
    STANDIN();
    return 0;
}

UicListWindow* uicListCreate(Region* parent, FibAtom* atom, int32_t x, int32_t y, int32_t width, int32_t height,
                             RegionProcessFn scrollCallback)
{
    STANDIN();
    auto* list = reinterpret_cast<UicListWindow*>(regionChildCreate(
        parent, reinterpret_cast<uintptr_t>(atom), x, y, width, height, sizeof(UicListWindow) - sizeof(Region),
        0x12727));
    if (atom->flags & FAF_DISABLED) {
        list->region.status |= RS_DISABLED;
    }
    if (!(atom->flags & FAF_HIDDEN)) {
        regionDrawFnSet(&list->region, feAtomFrameDraw);
    }
    regionProcessFnSet(&list->region, uicListProcess);
    list->region.atom = atom;
    list->scrollCallback = scrollCallback;
    list->scrollBar = nullptr;
    list->flags = 0;
    list->lastEvent = 0;
    atom->control = list;
    return list;
}

void uicListClear(UicListWindow*)
{
    STANDIN();
}
