// Universe: stand-in that logs its calls.
#include "universe/univ.h"

#include "core/calllog.h"

void univModuleInit()
{
    callLogAdd("univModuleInit");
}

void univModuleClose()
{
    callLogAdd("univModuleClose");
}

void univTask()
{
    callLogIdleTask();
}
