// Particles: stand-in that logs its calls.
#include "effects/part.h"

#include "core/calllog.h"

void partModuleInit()
{
    callLogAdd("partModuleInit");
}

void partReset()
{
    callLogAdd("partReset");
}
