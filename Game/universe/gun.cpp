// Guns: stand-in that logs its calls.
#include "universe/gun.h"

#include "core/calllog.h"

void gunModuleInit()
{
    callLogAdd("gunModuleInit");
}

void gunModuleClose()
{
    callLogAdd("gunModuleClose");
}

int32_t gunTurnTowardTarget(Ship*, Gun*, UnivObject*)
{
    callLogAdd("gunTurnTowardTarget");
    return 0;
}
