// Text entries: stand-in until the module is built; it logs its calls.
#include "ui/uicedit.h"

#include "core/calllog.h"
#include "ui/fe.h"

uint32_t uicEditProcess(Region*, uintptr_t, uint32_t, uint32_t)
{
    STANDIN();
    return 0;
}

UicEdit* uicEditCreate(Region* parent, FibAtom* atom, int32_t x, int32_t y, int32_t width, int32_t height)
{
    STANDIN();
    auto* entry = reinterpret_cast<UicEdit*>(regionChildCreate(
        parent, reinterpret_cast<uintptr_t>(atom), x, y, width, height, sizeof(UicEdit) - sizeof(Region), 0x92027));
    if (atom->flags & FAF_DISABLED) {
        entry->region.status |= RS_DISABLED;
    }
    if (!(atom->flags & FAF_HIDDEN)) {
        regionDrawFnSet(&entry->region, feAtomFrameDraw);
    }
    regionProcessFnSet(&entry->region, uicEditProcess);
    entry->lastEvent = 0;
    entry->region.atom = atom;
    atom->control = entry;
    return entry;
}

void uicEditBufferFree(UicEdit*)
{
    STANDIN();
}
