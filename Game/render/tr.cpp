// Texture registry: stand-in that logs its calls.
#include "render/tr.h"

#include "core/calllog.h"

void trInit()
{
    callLogAdd("trInit");
}

void trClose()
{
    callLogAdd("trClose");
}

int trRegisterName(const char*, void*, void*)
{
    return 0;
}
