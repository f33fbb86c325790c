// Map download: stand-in until the module is built; it counts down its files.
#include "net/autodownloadmap.h"

#include "core/calllog.h"

void autodownloadmapInit()
{
    STANDIN();
}

void autodownloadmapFree()
{
    STANDIN();
}

int32_t autodownloadmapFilesMissing = 0;

void autodownloadmapSetLevel(const char*, int32_t, int32_t)
{
    STANDIN();
}

int32_t autodownloadmapNeeded()
{
    STANDIN(CALL_LOG_QUIET);
    return autodownloadmapFilesMissing > 0;
}

void autodownloadmapListFiles()
{
    STANDIN();
}

void autodownloadmapSendNextFile()
{
    STANDIN();
    if (autodownloadmapFilesMissing > 0) {
        --autodownloadmapFilesMissing;
    }
}

int32_t autodownloadmapAllReceived()
{
    STANDIN(CALL_LOG_QUIET);
    if (autodownloadmapFilesMissing > 0) {
        --autodownloadmapFilesMissing;
    }
    return autodownloadmapFilesMissing == 0;
}

float autodownloadmapReceivedFraction()
{
    STANDIN(CALL_LOG_QUIET);
    return autodownloadmapFilesMissing == 0 ? 1.0f : 0.5f;
}

float autodownloadmapSentFraction()
{
    STANDIN(CALL_LOG_QUIET);
    return autodownloadmapFilesMissing == 0 ? 1.0f : 0.5f;
}

void autodownloadmapStatusText()
{
    STANDIN();
}

void autodownloadmapNothing()
{
    STANDIN(CALL_LOG_QUIET);
}

void autodownloadmapPacketReceived(const uint8_t*, uint32_t)
{
    STANDIN(CALL_LOG_QUIET); // on the glue's thread
}

void autodownloadmapReset()
{
    STANDIN();
}
