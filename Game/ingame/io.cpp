// Information overlay: stand-in until the module is built.
#include "ingame/io.h"

#include "core/calllog.h"

void ioInit()
{
    STANDIN();
}

void ioExit()
{
    STANDIN();
}

void ioSelectionUpdate()
{
    STANDIN();
}

void ioSelectMarked(int32_t)
{
    STANDIN();
}
