// Movie list: stand-in that logs its calls.
#include "render/animatic.h"

#include "core/calllog.h"

void animaticListLoad()
{
    callLogAdd("animaticListLoad");
}

void animaticListClear()
{
    callLogAdd("animaticListClear");
}
