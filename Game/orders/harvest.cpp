// Resource collection: stand-in.
#include "orders/harvest.h"

#include "core/calllog.h"
#include "orders/cmd.h"

int32_t harvestOrderStepResult = 0;

int32_t harvestOrderStep(GroupOrder*)
{
    callLogAdd("harvestOrderStep");
    return harvestOrderStepResult;
}

void harvestOrderResume(GroupOrder* order)
{
    callLogAdd("harvestOrderResume");
    order->type = ORDER_COLLECT;
    order->resumeCollect = 0;
}
