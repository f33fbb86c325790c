// Renderer capabilities: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

// Renderer types.
constexpr int32_t GLCAP_RENDERER_SOFTWARE = 0;
constexpr int32_t GLCAP_RENDERER_D3D = 2;
constexpr int32_t GLCAP_RENDERER_OPENGL = 3;

// The renderer type in use.
extern int32_t glCapRendererType;
