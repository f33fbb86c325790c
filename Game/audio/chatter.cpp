// Battle chatter: stand-in that logs its calls.
#include "audio/chatter.h"

#include "core/calllog.h"

void chatterScriptLoad()
{
    callLogAdd("chatterScriptLoad");
}

void chatterClose()
{
    callLogAdd("chatterClose");
}

int32_t chatterCanSay(int32_t, Ship*)
{
    callLogAdd("chatterCanSay");
    return 1;
}

int32_t chatterSay(Ship*, int32_t, int32_t)
{
    callLogAdd("chatterSay");
    return -1;
}

void chatterSayStatus(Ship*, int32_t, int32_t, const Vector3*)
{
    callLogAdd("chatterSayStatus");
}

void chatterShipLost(Ship*)
{
    callLogAdd("chatterShipLost");
}
