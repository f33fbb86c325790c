// Popup menus: stand-in until the module is built.
#include "ui/femenu.h"

#include "core/calllog.h"

int32_t feMenuLevels = 0;

Region* feMenuOpen(Region*, FibScreen*, int32_t, int32_t)
{
    STANDIN();
    feMenuLevels++;
    return nullptr;
}

void Disappear(const char*, FibAtom*)
{
    STANDIN();
    if (feMenuLevels > 0) {
        feMenuLevels--;
    }
}

void feMenusCloseAll()
{
    STANDIN(CALL_LOG_QUIET);
    feMenuLevels = 0;
}
