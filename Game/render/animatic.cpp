// Movie list: stand-in until the module is built.
#include "render/animatic.h"

#include "core/calllog.h"

void animaticListLoad()
{
    STANDIN();
}

void animaticListClear()
{
    STANDIN();
}

void animaticPlay(int32_t, int32_t)
{
    STANDIN();
}
