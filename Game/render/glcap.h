// What the loaded renderer library is and what it can do.  Drawing code asks
// only through glCapSupported, glCapIsFast and the records here; nothing else
// reads the extension string.
#pragma once
#include <cstdint>

#include <GL/gl.h>

#include "mrx/mrx.h"

// Renderer types (1 is never used).
constexpr int32_t GLCAP_RENDERER_SOFTWARE = 0; // the in-house library in software
constexpr int32_t GLCAP_RENDERER_D3D = 2;      // the in-house library over Direct3D
constexpr int32_t GLCAP_RENDERER_OPENGL = 3;   // any other OpenGL library

// Query numbers of glCapSupported beside GL enums.
constexpr GLenum GLCAP_FAST_FRONT_END = 0xFFE01;
constexpr GLenum GLCAP_COMPILED_ARRAYS = 0xFFE02;
constexpr GLenum GLCAP_LIT_TEXTURE_PALETTE = 0x82FB;
constexpr GLenum GLCAP_DEPTH_WRITES_WITH_TEST = 0x9003;
constexpr GLenum GLCAP_COLOR_BIAS = 0x9004;
constexpr GLenum GLCAP_D3D_FEATURE = 0x4631;

constexpr int GLCAP_GENERIC_NAME_SIZE = 128;

// Per program: filled by glCapDetect after every context creation; a renderer
// without an extension string keeps the earlier values but the type.
struct RendererCaps {
    int32_t type = GLCAP_RENDERER_SOFTWARE;
    int32_t glideFrameBuffer = 0; // a 3Dfx driver whose frame buffer may be written directly
    const GLubyte* vendor = nullptr;    // the strings belong to the library
    const GLubyte* renderer = nullptr;
    const GLubyte* version = nullptr;
    const GLubyte* extensions = nullptr;
    char genericRendererName[GLCAP_GENERIC_NAME_SIZE] = "";
    GLenum depthFunction = GL_LEQUAL;
    int32_t vertexArrays = 0;
    int32_t doubleBuffered = 0;
    int32_t fastFrontEnd = 0;
    int32_t rescaleNormal = 0;
    int32_t palettedTextures = 0;
    int32_t sharedTexturePalette = 0;
    int32_t litTexturePalette = 0;
    int32_t compiledArrays = 0;
    int32_t clipVolumeHint = 0;
    int32_t pointSmooth = 0;
    int32_t lineSmooth = 0;
    int32_t largePoints = 0;
    int32_t noPalette = 0; // textures are kept and uploaded as true colour
};
extern RendererCaps glCapRenderer;

#define GLCAP_MRX_SLOT(result, name, parameters, arguments, guard) result(*name) parameters;

// Per program: the in-house library's extension entries; while that library
// is not the renderer every slot holds a guard that reports the call as the
// programming error it is.
struct MrxExtensionTable {
    int32_t inHouse = 0; // 1 while the in-house library is the renderer
    MRX_EXTENSION_ENTRIES(GLCAP_MRX_SLOT)
};
extern MrxExtensionTable glCapMrx;

// Loads a renderer library into the entry-point table; for "mrx.dll" (that
// whole name, letters in any case) also its extension entries.  1 loaded,
// 0 failed.
int glCapLoadLibrary(const char* fileName);
// Fetches the extension entries through the library's wglGetProcAddress,
// null ones included.
void glCapFeaturesLoad();
// Clears the in-house flag and puts the guards back in every slot.
void glCapFeaturesReset();
// Finds out the renderer type and capabilities (also before a context
// exists, when only the in-house library answers).
void glCapDetect();
// Reads and reports the renderer string: 1 when there is one, else 0.
int glCapValidGL();
// The answer to a capability question (0 for anything it does not know).
int glCapSupported(GLenum capability);
// Whether the renderer does this fast.
int glCapIsFast(GLenum capability);
// Whether a texture format is supported (0 for a format not in the table).
int glCapTexFormatLookup(GLenum format);
// Back buffers the 2-D layer keeps track of.
int glCapBufferCount();
// 1 when word is one of the blank-separated words of list (whole words,
// letters compared as they are).
int glCapExtensionInList(const char* word, const char* list);
// The system tests of the renderer loader: this system counts as a current
// one of the NT line.
int glCapIsNT4Plus();
int glCapIsWin95();
