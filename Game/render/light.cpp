// Lights: stand-in until the module is built.
#include "render/light.h"

#include "core/calllog.h"

void lightInit()
{
    STANDIN();
}

void lightClose()
{
    STANDIN();
}
