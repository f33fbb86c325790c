// Loading screen: stand-in until the module is built.
#include "ui/hr.h"

#include "core/calllog.h"

int32_t hrLoadAborted = 0;

int32_t hrLoadingScreenActive = 0;

void hrBegin()
{
    STANDIN();
}

void hrEnd()
{
    STANDIN();
}

void hrPhaseBegin()
{
    STANDIN();
}

int32_t hrProgressReport(float)
{
    STANDIN();
    return 0;
}
