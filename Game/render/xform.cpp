// Vertex transforms: stand-in until the module is built.
#include "render/xform.h"

#include "core/calllog.h"

void xformInit()
{
    STANDIN();
}

void xformClose()
{
    STANDIN();
}
