// Interface controls: stand-in until the module is built.
#include "ui/uic.h"

#include "core/calllog.h"

void uicInit()
{
    STANDIN();
}

void uicExit()
{
    STANDIN();
}
