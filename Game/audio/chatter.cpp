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
