// Renderer capabilities: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

// Renderer types.
constexpr int32_t GLCAP_RENDERER_SOFTWARE = 0;
constexpr int32_t GLCAP_RENDERER_D3D = 2;
constexpr int32_t GLCAP_RENDERER_OPENGL = 3;

// Program-defined capability: regions may be redrawn only when dirty.
constexpr uint32_t GLCAP_DIRTY_ONLY_REDRAW = 0xFFE01;

// The renderer type in use.
extern int32_t glCapRendererType;
// Nonzero when the renderer supports the capability; nothing is supported yet.
int32_t glCapSupported(uint32_t capability);
