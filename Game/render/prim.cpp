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

void primRectFill2D(const PrimRect*, uint32_t)
{
    STANDIN(CALL_LOG_QUIET);
}

void primRectBeveledFill2D(const PrimRect*, uint32_t, int32_t, int32_t)
{
    STANDIN(CALL_LOG_QUIET);
}
