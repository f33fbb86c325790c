// Loading screen: stand-in that logs its calls.
#include "ui/hr.h"

#include "core/calllog.h"

void hrBegin()
{
    callLogAdd("hrBegin");
}

void hrEnd()
{
    callLogAdd("hrEnd");
}

void hrPhaseBegin()
{
    callLogAdd("hrPhaseBegin");
}

int32_t hrProgressReport(float)
{
    callLogAdd("hrProgressReport");
    return 0;
}
