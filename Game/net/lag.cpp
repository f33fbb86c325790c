// Lag indicators: stand-in until the module is built.
#include "net/lag.h"

#include "core/calllog.h"

void lagProbeSend()
{
    STANDIN();
}
