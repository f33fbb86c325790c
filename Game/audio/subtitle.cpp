// Subtitles: stand-in until the module is built.
#include "audio/subtitle.h"

#include "core/calllog.h"

void subtitleSystemStart()
{
    STANDIN();
}

void subtitleSystemStop()
{
    STANDIN();
}
