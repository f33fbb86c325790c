// Campaign: stand-in that logs its calls.
#include "script/sp.h"

#include <cstring>

#include "core/calllog.h"
#include "core/mem.h"

int32_t singlePlayerGame = 0;
int32_t spNextMissionPending = 0;
int32_t singlePlayerMission = 0;
int32_t spHyperspaceState = 0;

static constexpr size_t SP_HYPERSPACE_RECORD_SIZE = 72;

void spHyperspaceStep()
{
    callLogAdd("spHyperspaceStep");
}

void spHyperspaceStepMulti()
{
    callLogAdd("spHyperspaceStepMulti");
}

void spNextMission()
{
    callLogAdd("spNextMission");
    spNextMissionPending = 0;
}

void spCloseGameScreens()
{
    callLogAdd("spCloseGameScreens");
}

void spLevelEnd()
{
    callLogAdd("spLevelEnd");
}

void* spShipHyperspaceRecordNew()
{
    void* record = memAlloc(SP_HYPERSPACE_RECORD_SIZE, 0);
    std::memset(record, 0, SP_HYPERSPACE_RECORD_SIZE);
    return record;
}
