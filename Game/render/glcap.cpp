// Renderer capabilities: stand-in that logs its calls.
#include "render/glcap.h"

#include "core/calllog.h"

int32_t glCapRendererType = GLCAP_RENDERER_SOFTWARE;
