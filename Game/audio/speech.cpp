// Speech events: stand-in that logs its calls.
#include "audio/speech.h"

#include "core/calllog.h"

int32_t speechEventRequest(Ship*, uint32_t, int32_t, int32_t, int32_t, int32_t, float, int32_t)
{
    callLogAdd("speechEventRequest");
    return -1;
}
