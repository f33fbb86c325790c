// Sound events: stand-in until the module is built.
#include "audio/soundevent.h"

#include "core/calllog.h"

void soundEventSystemStart()
{
    STANDIN();
}

void soundEventSystemStop()
{
    STANDIN();
}

void soundEventTrackBegin(int32_t)
{
    STANDIN();
}

int32_t soundEventPlaySound(UnivObject*, uint32_t, void*)
{
    STANDIN();
    return -1;
}

void soundEventHandleStop(int32_t)
{
    STANDIN();
}

void soundEventShipLoopStop(Ship*, int32_t)
{
    STANDIN();
}

void soundEventShipRemoved(Ship*)
{
    STANDIN();
}

void soundEventShipStopAll(Ship*)
{
    STANDIN();
}

void soundEventDerelictStop(Derelict*)
{
    STANDIN();
}
