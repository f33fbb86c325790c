// Tactical overlay: stand-in until the module is built.
#include "ingame/to.h"

#include "core/calllog.h"

void toInit()
{
    STANDIN();
}

void toExit()
{
    STANDIN();
}

void toIconsDraw()
{
    STANDIN(CALL_LOG_QUIET);
}

void toLegendDraw()
{
    STANDIN(CALL_LOG_QUIET);
}
