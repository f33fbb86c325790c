// Popup menus: stand-in that logs its calls.
#include "ui/femenu.h"

#include "core/calllog.h"

void Disappear(const char*, FibAtom*)
{
    STANDIN();
}

void feMenusCloseAll()
{
    STANDIN(CALL_LOG_QUIET);
}
