// Speech events: stand-in until the module is built; it keeps the first
// requests after each clear in a fixed array.
#include "audio/speech.h"

#include "core/calllog.h"

static constexpr size_t SPEECH_REQUESTS_KEPT = 256;

// Per program: cleared by speechRequestsClear.
static SpeechRequestRecord speechRequests[SPEECH_REQUESTS_KEPT];
static size_t speechRequestTotal = 0;

Ship* speechLastSpeaker = nullptr;
int32_t speechLastSpeakerGroup = -1;

int32_t speechEventRequest(Ship* ship, uint32_t event, int32_t variation, int32_t, int32_t playerIndex, int32_t,
                           float, int32_t)
{
    STANDIN();
    if (event & SPEECH_NO_SHIP_REFERENCE) {
        speechLastSpeaker = nullptr;
        speechLastSpeakerGroup = variation;
    } else if (ship != nullptr) {
        speechLastSpeaker = ship;
        speechLastSpeakerGroup = -1;
    }
    if (speechRequestTotal < SPEECH_REQUESTS_KEPT) {
        speechRequests[speechRequestTotal] = {ship, event, variation, playerIndex};
    }
    ++speechRequestTotal;
    return -1;
}

size_t speechRequestCount()
{
    return speechRequestTotal;
}

const SpeechRequestRecord* speechRequestGet(size_t index)
{
    return index < speechRequestTotal && index < SPEECH_REQUESTS_KEPT ? &speechRequests[index] : nullptr;
}

void speechRequestsClear()
{
    speechRequestTotal = 0;
}

void speechShipStatusReport(Ship*)
{
    STANDIN();
}

int32_t speechSystemStart()
{
    STANDIN();
    return 0;
}

void speechSystemStop()
{
    STANDIN();
}

void speechCancelForShip(Ship* ship)
{
    STANDIN();
    if (ship != nullptr && ship == speechLastSpeaker) {
        speechLastSpeaker = nullptr;
    }
}

void speechQueuesReset()
{
    STANDIN();
}

void speechFrameTick()
{
    STANDIN();
}

int32_t speechSelectionAck()
{
    STANDIN();
    return 1;
}
