// Research manager: stand-in that logs its calls.
#include "ingame/rm.h"

#include "core/calllog.h"

void rmInit()
{
    callLogAdd("rmInit");
}

void rmExit()
{
    callLogAdd("rmExit");
}

void rmShipTypeAllowSet(int32_t, int32_t, bool allowed)
{
    callLogAdd(allowed ? "rmShipTypeAllowSet allow" : "rmShipTypeAllowSet forbid");
}

void rmResearchUpdate()
{
    callLogAdd("rmResearchUpdate");
}

void rmLabAssign(PlayerRecord*, int32_t, int32_t)
{
    callLogAdd("rmLabAssign");
}

void rmLabClear(PlayerRecord*, int32_t)
{
    callLogAdd("rmLabClear");
}

void rmLabAdd(PlayerRecord*)
{
    callLogAdd("rmLabAdd");
}

void rmLabLose(PlayerRecord*)
{
    callLogAdd("rmLabLose");
}
