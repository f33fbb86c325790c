// Battle chatter: stand-in until the module is built.
#include "audio/chatter.h"

#include "core/calllog.h"

void chatterScriptLoad()
{
    STANDIN();
}

void chatterClose()
{
    STANDIN();
}

int32_t batGlobalFrequencyModifier = 128;

int32_t chatterCanSay(int32_t, Ship*)
{
    STANDIN();
    return 1;
}

int32_t chatterSay(Ship*, int32_t, int32_t)
{
    STANDIN();
    return -1;
}

void chatterSayStatus(Ship*, int32_t, int32_t, const Vector3*)
{
    STANDIN();
}

void chatterShipLost(Ship*)
{
    STANDIN();
}

void chatterDockExchange(Ship*)
{
    STANDIN();
}
