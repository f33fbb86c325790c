// Sound events: stand-in that logs its calls.
#include "audio/soundevent.h"

#include "core/calllog.h"

void soundEventSystemStart()
{
    callLogAdd("soundEventSystemStart");
}

void soundEventSystemStop()
{
    callLogAdd("soundEventSystemStop");
}

void soundEventTrackBegin(int32_t)
{
    callLogAdd("soundEventTrackBegin");
}

int32_t soundEventPlaySound(UnivObject*, uint32_t, void*)
{
    callLogAdd("soundEventPlaySound");
    return -1;
}

void soundEventHandleStop(int32_t)
{
    callLogAdd("soundEventHandleStop");
}

void soundEventShipLoopStop(Ship*, int32_t)
{
    callLogAdd("soundEventShipLoopStop");
}

void soundEventShipRemoved(Ship*)
{
    callLogAdd("soundEventShipRemoved");
}

void soundEventShipStopAll(Ship*)
{
    callLogAdd("soundEventShipStopAll");
}

void soundEventDerelictStop(Derelict*)
{
    callLogAdd("soundEventDerelictStop");
}
