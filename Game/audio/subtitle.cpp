// Subtitles: stand-in that logs its calls.
#include "audio/subtitle.h"

#include "core/calllog.h"

void subtitleSystemStart()
{
    callLogAdd("subtitleSystemStart");
}

void subtitleSystemStop()
{
    callLogAdd("subtitleSystemStop");
}
