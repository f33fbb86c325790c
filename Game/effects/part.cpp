// Particles: stand-in until the module is built.
#include "effects/part.h"

#include "core/calllog.h"

void partModuleInit()
{
    STANDIN();
}

void partReset()
{
    STANDIN();
}
