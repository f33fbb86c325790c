// Research manager: stand-in until the module is built.
#include "ingame/rm.h"

#include "core/calllog.h"

void rmInit()
{
    STANDIN();
}

void rmExit()
{
    STANDIN();
}

void rmShipTypeAllowSet(int32_t, int32_t, bool allowed)
{
    STANDIN(allowed ? "rmShipTypeAllowSet allow" : "rmShipTypeAllowSet forbid");
}

void rmResearchUpdate()
{
    STANDIN();
}

void rmLabAssign(PlayerRecord*, int32_t, int32_t)
{
    STANDIN();
}

void rmLabClear(PlayerRecord*, int32_t)
{
    STANDIN();
}

void rmLabAdd(PlayerRecord*)
{
    STANDIN();
}

void rmLabLose(PlayerRecord*)
{
    STANDIN();
}

void rmPlayerInit(PlayerRecord*, int32_t, int32_t)
{
    STANDIN();
}

void rmTechGrant(PlayerRecord*, uint32_t)
{
    STANDIN();
}

void rmDependenciesReset()
{
    STANDIN();
}

void rmScreenOpen(Region*, Ship*)
{
    STANDIN();
}
