// Trader: stand-in until the module is built.
#include "ingame/tm.h"

#include "core/calllog.h"

void tmInit()
{
    STANDIN();
}

void tmExit()
{
    STANDIN();
}

int32_t tmStarted = 0;

void tmReset()
{
    STANDIN();
}

void tmScreenOpen(Region*)
{
    STANDIN();
}

void tmTechTradeStateSet(int32_t, int32_t)
{
    STANDIN();
}
