// Effect events: stand-in that logs its calls.
#include "effects/etg.h"

#include "core/calllog.h"

void etgEventTablesFree()
{
    callLogAdd("etgEventTablesFree");
}
