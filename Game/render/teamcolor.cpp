// Team colours: stand-in that logs its calls.
#include "render/teamcolor.h"

#include "core/calllog.h"

void teamColorInit()
{
    callLogAdd("teamColorInit");
}

void teamColorClose()
{
    callLogAdd("teamColorClose");
}
