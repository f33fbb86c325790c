#include "render/glcap.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/debug.h"
#include "core/lang.h"
#include "core/maincmdline.h"
#include "core/mainoptions.h"
#include "render/gldll.h"
#include "render/glide.h"

// The vendor, renderer, version and extension strings are the pointers glGetString returned, not
// copies, so they belong to the GL library.
RendererCaps glCapRenderer;

// Each guard reports its entry once after every reset: reaching one means a
// caller forgot to test the in-house flag.
#define GLCAP_GUARD_INDEX(result, name, parameters, arguments, guard) GLCAP_GUARD_##name,
enum GlCapGuardIndex { MRX_EXTENSION_ENTRIES(GLCAP_GUARD_INDEX) GLCAP_GUARD_COUNT };
static bool glCapGuardsReported[GLCAP_GUARD_COUNT];

static void glCapGuardReport(GlCapGuardIndex index, const char* entry)
{
    if (!glCapGuardsReported[index]) {
        glCapGuardsReported[index] = true;
        debugNonFatalPrintf(__FILE__, __LINE__, "%s called while the in-house renderer is not in use", entry);
    }
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define GLCAP_GUARD(result, name, parameters, arguments, guard)                                                 \
    static result name##Guard parameters                                                                        \
    {                                                                                                           \
        glCapGuardReport(GLCAP_GUARD_##name, #name);                                                            \
        return guard;                                                                                           \
    }
MRX_EXTENSION_ENTRIES(GLCAP_GUARD)
#pragma GCC diagnostic pop

#define GLCAP_GUARD_NAME(result, name, parameters, arguments, guard) name##Guard,
MrxExtensionTable glCapMrx = {0, MRX_EXTENSION_ENTRIES(GLCAP_GUARD_NAME)};

// A texture format and whether the renderer takes it; the table ends with format 0.
struct GlCapTexFormat {
    GLenum format;
    int32_t supported;
};
// The 1s hold until glCapTexFormatsProbe overwrites them, so a lookup before detection finds these
// three formats supported.
static GlCapTexFormat glCapTexFormats[] = {{GL_RGB, 1}, {GL_RGBA, 1}, {MRX_FORMAT_4444, 1}, {0, 0}};

// Device quirk bits of the two device-flag words.
static constexpr uint32_t QUIRK_FAST_FE_OFF_D3D = 0x1 | 0x8;
// One bit of a mask is enough, as the masks are tested for a non-zero AND. A value of 0x2 turns
// the fast front end off on OpenGL but not on Direct3D, 0x8 the reverse, 0x1 on both.
static constexpr uint32_t QUIRK_FAST_FE_OFF_GL = 0x1 | 0x2;
static constexpr uint32_t QUIRK_NO_PALETTES = 0x2000;
static constexpr uint32_t QUIRK_NO_CLEAR_QUERY = 0x8000;
static constexpr uint32_t QUIRK_NO_LINE_SMOOTH = 0x20000;
static constexpr uint32_t QUIRK_NO_POINT_SMOOTH = 0x100000;
// Belongs to mainRendererCaps2, so it does not clash with the 0x1 bits above.
static constexpr uint32_t QUIRK2_DEPTH_WRITES = 0x1;

// Finds the part anywhere in the text, case-sensitively, and a null text has nothing. extensionHas
// matches whole words instead.
static bool textHas(const GLubyte* text, const char* part)
{
    return text && std::strstr(reinterpret_cast<const char*>(text), part);
}

static bool extensionHas(const char* word)
{
    return glCapRenderer.extensions &&
           glCapExtensionInList(word, reinterpret_cast<const char*>(glCapRenderer.extensions)) != 0;
}

// The entries are fetched early only for this exact name in any letter case; a name with a folder
// in front does not match. glCapMrx.inHouse stays as it is until glCapDetect reads the extension
// string and fetches again or resets.
int glCapLoadLibrary(const char* fileName)
{
    const bool loaded = glDllLoad(fileName);
    if (loaded && strcasecmp(fileName, "mrx.dll") == 0) {
        glCapFeaturesLoad();
    }
    return loaded ? 1 : 0;
}

void glCapFeaturesLoad()
{
    // Without a loaded library the table keeps its present entries.
    if (!glDll.wglGetProcAddress) {
        return;
    }
#define GLCAP_FETCH(result, name, parameters, arguments, guard)                                                 \
    glCapMrx.name = reinterpret_cast<decltype(glCapMrx.name)>(glDll.wglGetProcAddress(#name));
    MRX_EXTENSION_ENTRIES(GLCAP_FETCH)
}

void glCapFeaturesReset()
{
    glCapMrx = MrxExtensionTable{0, MRX_EXTENSION_ENTRIES(GLCAP_GUARD_NAME)};
    std::fill(std::begin(glCapGuardsReported), std::end(glCapGuardsReported), false);
}

static void glCapGenericNameFill()
{
    const char* name = langStrings[strGDIGenericRenderer];
    if (!name || name == LANG_NO_STRING) {
        name = "GDI Generic";
    }
    // strncpy writes no terminator when the name fills the space, hence the explicit one below.
    std::strncpy(glCapRenderer.genericRendererName, name, GLCAP_GENERIC_NAME_SIZE - 1);
    glCapRenderer.genericRendererName[GLCAP_GENERIC_NAME_SIZE - 1] = '\0';
}

static void glCapTexFormatsProbe()
{
    static const uint8_t scratch[16 * 16 * 8] = {};
    for (GlCapTexFormat* row = glCapTexFormats; row->format != 0; ++row) {
        if (glCapMrx.inHouse) {
            row->supported = !(glCapRenderer.type == GLCAP_RENDERER_SOFTWARE && row->format == MRX_FORMAT_4444);
            continue;
        }
        // A proxy texture stores no image; GL only records whether it would accept one. A refused
        // request reads back as 0, and a substituted format differs from the one asked for, so
        // only an exact match counts as support.
        glDll.glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GLint(row->format), 16, 16, 0, row->format, GL_UNSIGNED_BYTE,
                           scratch);
        GLint answer = 0;
        glDll.glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &answer);
        // A format the library refuses leaves an error behind; it is this
        // probe's, not that of whatever reads the errors next.
        glDll.glGetError();
        row->supported = GLenum(answer) == row->format;
    }
}

static void glCapPaletteDecide()
{
    RendererCaps& caps = glCapRenderer;
    if (caps.type == GLCAP_RENDERER_D3D) {
        caps.noPalette = 1;
        caps.palettedTextures = 0;
        caps.sharedTexturePalette = 0;
        return;
    }
    caps.noPalette = mainNoPalettes || (mainRendererCaps & QUIRK_NO_PALETTES) || !caps.palettedTextures ||
                     !caps.sharedTexturePalette;
    // On OpenGL only a 3dfx vendor string without mainSafeGL keeps palettes. Another vendor
    // offering both extensions ends with noPalette 1 while palettedTextures stays 1, so the two
    // fields answer different questions.
    if (caps.type == GLCAP_RENDERER_OPENGL &&
        ((!textHas(caps.vendor, "3dfx") && !textHas(caps.vendor, "3Dfx")) || mainSafeGL)) {
        caps.noPalette = 1;
    }
}

static void glCapBuffersDecide()
{
    RendererCaps& caps = glCapRenderer;
    if (glCapMrx.inHouse) {
        caps.doubleBuffered = 1;
        if (caps.type != GLCAP_RENDERER_SOFTWARE) {
            caps.litTexturePalette = 0;
        }
        caps.depthFunction = caps.type == GLCAP_RENDERER_D3D ? GL_LEQUAL : GL_LESS;
        return;
    }
    GLint doubleBuffered = 0;
    glDll.glGetIntegerv(GL_DOUBLEBUFFER, &doubleBuffered);
    caps.doubleBuffered = doubleBuffered;
    const char* extensions = reinterpret_cast<const char*>(caps.extensions);
    // The whole extension string must match, trailing space included, so one further extension
    // rules the driver out. extensions cannot be null here, because glCapDetect returns early in
    // that case.
    if (caps.vendor && strcasecmp(reinterpret_cast<const char*>(caps.vendor), "3Dfx Interactive Inc.") == 0 &&
        (strcasecmp(extensions, "GL_EXT_paletted_texture GL_EXT_shared_texture_palette ") == 0 ||
         strcasecmp(extensions, "GL_EXT_paletted_texture GL_EXT_shared_texture_palette GL_SGIS_multitexture ") ==
             0)) {
        caps.glideFrameBuffer = 1;
        caps.largePoints = 0;
    }
    caps.depthFunction = GL_LEQUAL;
}

static void glCapSmoothingDecide()
{
    RendererCaps& caps = glCapRenderer;
    const bool safeOpenGL = caps.type == GLCAP_RENDERER_OPENGL && mainSafeGL;
    caps.lineSmooth = (mainRendererCaps & QUIRK_NO_LINE_SMOOTH) ? 0 : !glCapMrx.inHouse;
    caps.pointSmooth = !glCapMrx.inHouse;
    // Point smoothing depends on line smoothing: the line quirk turns both off, the point quirk
    // only points.
    if (!caps.lineSmooth || textHas(caps.renderer, "Savage") || (mainRendererCaps & QUIRK_NO_POINT_SMOOTH)) {
        caps.pointSmooth = 0;
    }
    if (safeOpenGL) {
        caps.lineSmooth = 0;
        caps.pointSmooth = 0;
    }
}

static void glCapFastFrontEndDecide()
{
    RendererCaps& caps = glCapRenderer;
    // The user's setting is only a starting value. Software overrides it with 1, while quirk bits
    // can take it away from the other two types but never grant it.
    caps.fastFrontEnd = mainFastFrontEnd;
    if (caps.type == GLCAP_RENDERER_SOFTWARE) {
        caps.fastFrontEnd = 1;
    } else if (caps.type == GLCAP_RENDERER_D3D && (mainRendererCaps & QUIRK_FAST_FE_OFF_D3D)) {
        caps.fastFrontEnd = 0;
    } else if (caps.type == GLCAP_RENDERER_OPENGL && (mainRendererCaps & QUIRK_FAST_FE_OFF_GL)) {
        caps.fastFrontEnd = 0;
    }
}

void glCapDetect()
{
    RendererCaps& caps = glCapRenderer;
    caps.vendor = glDll.glGetString(GL_VENDOR);
    caps.renderer = glDll.glGetString(GL_RENDERER);
    caps.version = glDll.glGetString(GL_VERSION);
    caps.extensions = glDll.glGetString(GL_EXTENSIONS);
    // glGetString gives null when no context is current. The remaining fields then keep their
    // earlier values.
    if (!caps.extensions) {
        glCapMrx.inHouse = 0;
        caps.type = GLCAP_RENDERER_OPENGL;
        return;
    }
    glCapGenericNameFill();
    if (extensionHas(MRX_EXTENSION_FEATURE)) {
        glCapMrx.inHouse = 1;
        caps.type = textHas(caps.extensions, MRX_EXTENSION_DIRECT3D) ? GLCAP_RENDERER_D3D : GLCAP_RENDERER_SOFTWARE;
        glCapFeaturesLoad();
    } else {
        glCapFeaturesReset();
        caps.type = GLCAP_RENDERER_OPENGL;
    }
    // Needs inHouse and the type settled above, since the in-house renderers are answered without
    // asking GL.
    glCapTexFormatsProbe();
    caps.rescaleNormal = extensionHas("GL_EXT_rescale_normal");
    caps.palettedTextures = extensionHas("GL_EXT_paletted_texture");
    caps.sharedTexturePalette = extensionHas("GL_EXT_shared_texture_palette");
    glCapPaletteDecide();
    const bool safeOpenGL = caps.type == GLCAP_RENDERER_OPENGL && mainSafeGL;
    caps.vertexArrays = !textHas(caps.renderer, "Savage") && !safeOpenGL;
    caps.compiledArrays = extensionHas("GL_EXT_compiled_vertex_array") && !safeOpenGL;
    caps.clipVolumeHint = extensionHas("GL_EXT_clip_volume_hint");
    caps.litTexturePalette = extensionHas(MRX_EXTENSION_LIT_PALETTE);
    // These defaults must precede glCapBuffersDecide, which may set glideFrameBuffer and clear
    // largePoints. It also takes litTexturePalette away again on Direct3D, so that query has to
    // come before it too.
    caps.fastFrontEnd = 0;
    caps.glideFrameBuffer = 0;
    caps.largePoints = 1;
    glCapBuffersDecide();
    if (caps.glideFrameBuffer) {
        glideBind();
    }
    glCapSmoothingDecide();
    glCapFastFrontEndDecide();
}

// Refreshes the renderer string alone; the other capabilities stay as glCapDetect left them.
int glCapValidGL()
{
    glCapRenderer.renderer = glDll.glGetString(GL_RENDERER);
    if (!glCapRenderer.renderer) {
        debugPrint("\nglCapValidGL: !INVALID!");
        return 0;
    }
    debugPrintf("\nglCapValidGL: VALID '%s'", reinterpret_cast<const char*>(glCapRenderer.renderer));
    return 1;
}

int glCapIsFast(GLenum capability)
{
    switch (capability) {
    case GL_BLEND:
        // The flag is tested before the call so that the guard function is not reached and
        // reported on other renderers.
        return glCapMrx.inHouse ? glCapMrx.mrxIsFast(MRX_BLEND_SPEED) : 1;
    case GL_SRC_ALPHA_SATURATE:
        return glCapMrx.inHouse ? glCapMrx.mrxIsFast(MRX_BLEND_SPEED) : 0;
    case GL_LINE_STIPPLE:
        return glCapMrx.inHouse;
    default:
        return 0;
    }
}

// An unknown capability gives 0. Answers that come from mrxFeature are passed on as they are, so
// callers should test for non-zero, not for 1.
int glCapSupported(GLenum capability)
{
    const RendererCaps& caps = glCapRenderer;
    switch (capability) {
    case GL_VERTEX_ARRAY: return caps.vertexArrays;
    case GL_SRC_ALPHA_SATURATE: return glCapIsFast(GL_SRC_ALPHA_SATURATE);
    case GL_DOUBLEBUFFER: return caps.doubleBuffered;
    case GLCAP_FAST_FRONT_END: return caps.fastFrontEnd;
    case GL_RESCALE_NORMAL: return caps.rescaleNormal;
    case GL_COLOR_TABLE_FORMAT: return caps.palettedTextures;
    case GL_SHARED_TEXTURE_PALETTE_EXT:
        return glCapMrx.inHouse ? int(glCapMrx.mrxFeature(MRX_SHARED_PALETTE_QUERY)) : caps.sharedTexturePalette;
    case GLCAP_LIT_TEXTURE_PALETTE: return caps.litTexturePalette;
    case GLCAP_COMPILED_ARRAYS: return caps.compiledArrays;
    case GL_CLIP_VOLUME_CLIPPING_HINT_EXT: return caps.clipVolumeHint;
    case GL_POINT_SMOOTH: return caps.pointSmooth;
    case GL_LINE_SMOOTH: return caps.lineSmooth;
    case GL_POINT_SIZE: return caps.largePoints;
    case GL_SCISSOR_TEST: return caps.type != GLCAP_RENDERER_D3D;
    case GL_COLOR_CLEAR_VALUE:
        if ((mainRendererCaps & QUIRK_NO_CLEAR_QUERY) || caps.type == GLCAP_RENDERER_D3D) {
            return 0;
        }
        return !caps.glideFrameBuffer;
    case GLCAP_DEPTH_WRITES_WITH_TEST:
        return caps.type == GLCAP_RENDERER_D3D && (mainRendererCaps2 & QUIRK2_DEPTH_WRITES);
    case GLCAP_COLOR_BIAS: return glCapMrx.inHouse ? int(glCapMrx.mrxFeature(MRX_COLOR_BIAS_QUERY)) : 0;
    case GLCAP_D3D_FEATURE:
        return caps.type == GLCAP_RENDERER_D3D ? int(glCapMrx.mrxFeature(MRX_D3D_QUERY)) : 0;
    default: return 0;
    }
}

int glCapTexFormatLookup(GLenum format)
{
    for (const GlCapTexFormat* row = glCapTexFormats; row->format != 0; ++row) {
        if (row->format == format) {
            return row->supported;
        }
    }
    return 0;
}

// OpenGL counts as 3 whatever mainTripleBuffer says. The glc slot array has GLC_SLOTS = 3 entries,
// so a larger answer would need that raised as well.
int glCapBufferCount()
{
    return (glCapRenderer.type == GLCAP_RENDERER_OPENGL || mainTripleBuffer) ? 3 : 2;
}

int glCapExtensionInList(const char* word, const char* list)
{
    const size_t length = std::strlen(word);
    while (*list) {
        const char* end = std::strchr(list, ' ');
        const size_t wordLength = end ? size_t(end - list) : std::strlen(list);
        // Comparing lengths first stops a prefix from matching: "GL_EXT_paletted" has 15
        // characters and "GL_EXT_paletted_texture" 23. A trailing space just leaves an empty rest,
        // which ends the loop.
        if (wordLength == length && std::strncmp(list, word, length) == 0) {
            return 1;
        }
        if (!end) {
            break;
        }
        list = end + 1;
    }
    return 0;
}

// The constant makes glcTilesCreate choose the full tile set over strip mode.
int glCapIsNT4Plus()
{
    return 1;
}

int glCapIsWin95()
{
    return 0;
}
