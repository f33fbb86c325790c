// Background: stand-in until the module is built.
#include "render/btg.h"

#include "core/calllog.h"

void btgInit()
{
    STANDIN();
}

void btgClose()
{
    STANDIN();
}
