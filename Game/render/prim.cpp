// Primitives: stand-in until the module is built.
#include "render/prim.h"

#include "core/calllog.h"

void primInit()
{
    STANDIN();
}

void primClose()
{
    STANDIN();
}
