// Shading: stand-in until the module is built.
#include "render/shade.h"

#include "core/calllog.h"

void shadeInit()
{
    STANDIN();
}

void shadeClose()
{
    STANDIN();
}
