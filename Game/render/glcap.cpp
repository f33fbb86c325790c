// Renderer capabilities: stand-in until the module is built.
#include "render/glcap.h"

#include "core/calllog.h"

int32_t glCapRendererType = GLCAP_RENDERER_SOFTWARE;

int32_t glCapSupported(uint32_t)
{
    return 0;
}
