// Lag indicators: stand-in that logs its calls.
#include "net/lag.h"

#include "core/calllog.h"

void lagProbeSend()
{
    callLogAdd("lagProbeSend");
}
