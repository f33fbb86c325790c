// Map download: stand-in that logs its calls.
#include "net/autodownloadmap.h"

#include "core/calllog.h"

void autodownloadmapInit()
{
    callLogAdd("autodownloadmapInit");
}

void autodownloadmapFree()
{
    callLogAdd("autodownloadmapFree");
}
