// Glide frame-buffer access: stand-in until the module is built.
#include "render/glide.h"

#include "core/calllog.h"

void glideBind()
{
    STANDIN();
}

void glideUnload()
{
    STANDIN();
}

int glideIsPresent()
{
    STANDIN(CALL_LOG_QUIET);
    return 0;
}
