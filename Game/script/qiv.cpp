// Mission script runtime: stand-in that logs its calls.
#include "script/qiv.h"

#include "core/calllog.h"

void qivTick()
{
    callLogAdd("qivTick");
}
