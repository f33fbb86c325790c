// Map download: stand-in that logs its calls and counts down its files.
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

int32_t autodownloadmapFilesMissing = 0;

void autodownloadmapSetLevel(const char*, int32_t, int32_t)
{
    callLogAdd("autodownloadmapSetLevel");
}

int32_t autodownloadmapNeeded()
{
    return autodownloadmapFilesMissing > 0;
}

void autodownloadmapListFiles()
{
    callLogAdd("autodownloadmapListFiles");
}

void autodownloadmapSendNextFile()
{
    callLogAdd("autodownloadmapSendNextFile");
    if (autodownloadmapFilesMissing > 0) {
        --autodownloadmapFilesMissing;
    }
}

int32_t autodownloadmapAllReceived()
{
    if (autodownloadmapFilesMissing > 0) {
        --autodownloadmapFilesMissing;
    }
    return autodownloadmapFilesMissing == 0;
}

float autodownloadmapReceivedFraction()
{
    return autodownloadmapFilesMissing == 0 ? 1.0f : 0.5f;
}

float autodownloadmapSentFraction()
{
    return autodownloadmapFilesMissing == 0 ? 1.0f : 0.5f;
}

void autodownloadmapStatusText()
{
    callLogAdd("autodownloadmapStatusText");
}

void autodownloadmapNothing()
{
}
