// The capability layer on a recording renderer that answers chosen strings.
#include <gtest/gtest.h>

#include <cstring>

#include "core/debug.h"
#include "core/maincmdline.h"
#include "core/mainoptions.h"
#include "platform/dynlib.h"
#include "render/glcap.h"
#include "render/glide.h"
#include "tests/support/fake_gl.h"

namespace {

// The in-house entries the capability layer itself calls.
uint32_t lastFeature = 0;
// Answers 1 for the colour bias query and 0 for other codes, and keeps the code it was given in
// lastFeature, so a test can check which question was passed on as well as what came back. Nothing
// clears lastFeature between tests, so read it straight after the query under test.
uint32_t fakeFeature(uint32_t code)
{
    lastFeature = code;
    return code == MRX_COLOR_BIAS_QUERY ? 1 : 0;
}
// The 7 is deliberately neither 0 nor 1: a result of 7 shows that the library's own answer was
// handed through, while a 1 must have been decided elsewhere.
uint8_t fakeIsFast(uint32_t code)
{
    return code == MRX_BLEND_SPEED ? 7 : 0;
}
// Resolves the two entries faked above and gives nullptr for other names, as wglGetProcAddress
// does for a function the library lacks.
void* fakeProcAddress(const char* name)
{
    if (std::strcmp(name, "mrxFeature") == 0) {
        return reinterpret_cast<void*>(fakeFeature);
    }
    if (std::strcmp(name, "mrxIsFast") == 0) {
        return reinterpret_cast<void*>(fakeIsFast);
    }
    return nullptr;
}

// The member gl is constructed before SetUp runs, so SetUp can already fill its values and replace
// an entry in glDll. Each test gets a new FakeGL, but the main... settings and glCapRenderer are
// globals and have to be restored by hand.
class Caps : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The quirk words are cleared here and not in TearDown, so a test may leave its bits set
        // without changing the next test of this fixture.
        mainRendererCaps = 0;
        mainRendererCaps2 = 0;
        glDll.wglGetProcAddress = fakeProcAddress;
        gl.values[GL_DOUBLEBUFFER] = {1};
    }
    // Undoes what the tests switch on or detect. Detection can leave fields of glCapRenderer as
    // they were, so without the fresh RendererCaps a flag could carry over into the next test.
    void TearDown() override
    {
        mainSafeGL = 0;
        mainNoPalettes = 0;
        mainFastFrontEnd = 1;
        mainTripleBuffer = 0;
        glCapFeaturesReset();
        glCapRenderer = RendererCaps{};
    }
    // Runs one detection against the given strings. The whole map is replaced, so no string from
    // an earlier call survives. Passing nullptr for extensions leaves GL_EXTENSIONS without an
    // entry, which is a different case from the empty string. Settings and quirk bits that
    // detection should see must be set before the call.
    void detect(const char* vendor, const char* renderer, const char* extensions)
    {
        gl.strings = {{GL_VENDOR, vendor}, {GL_RENDERER, renderer}, {GL_VERSION, "1.1"}};
        if (extensions) {
            gl.strings[GL_EXTENSIONS] = extensions;
        }
        glCapDetect();
    }
    FakeGL gl;
};

TEST_F(Caps, RendererTypeFromTheExtensionString)
{
    // Vendor and renderer are the same in each row, so the extension string alone decides. The
    // feature name has to match as a whole word: an extra X at either end gives plain OpenGL. The
    // direct3d mark may sit inside a longer word, as in GL_MRX_direct3d_x, but its case counts, so
    // Direct3D leaves the software type.
    const struct {
        const char* extensions;
        int32_t type;
        int32_t inHouse;
    } cases[] = {
        {"GL_MRX_mrx_feature", GLCAP_RENDERER_SOFTWARE, 1},
        {"GL_EXT_rescale_normal GL_MRX_mrx_feature", GLCAP_RENDERER_SOFTWARE, 1},
        {"GL_MRX_mrx_feature direct3d", GLCAP_RENDERER_D3D, 1},
        {"GL_MRX_mrx_feature GL_MRX_direct3d_x", GLCAP_RENDERER_D3D, 1},
        {"GL_MRX_mrx_feature Direct3D", GLCAP_RENDERER_SOFTWARE, 1},
        {"GL_MRX_mrx_featureX", GLCAP_RENDERER_OPENGL, 0},
        {"XGL_MRX_mrx_feature", GLCAP_RENDERER_OPENGL, 0},
        {"", GLCAP_RENDERER_OPENGL, 0},
    };
    for (const auto& c : cases) {
        detect("Tovrin", "mRX", c.extensions);
        EXPECT_EQ(c.type, glCapRenderer.type) << c.extensions;
        EXPECT_EQ(c.inHouse, glCapMrx.inHouse) << c.extensions;
    }
}

TEST_F(Caps, NoExtensionStringIsPlainOpenGLAndChangesNothingElse)
{
    detect("Tovrin", "mRX", "GL_MRX_mrx_feature GL_EXT_compiled_vertex_array");
    ASSERT_EQ(1, glCapRenderer.compiledArrays);
    // Second detection without a reset in between. The type and inHouse are set anew, while
    // compiledArrays and the depth function GL_LESS are still those of the first run.
    detect("Nobody", "Nothing", nullptr);
    EXPECT_EQ(GLCAP_RENDERER_OPENGL, glCapRenderer.type);
    EXPECT_EQ(0, glCapMrx.inHouse);
    EXPECT_EQ(1, glCapRenderer.compiledArrays);
    EXPECT_EQ(GLenum(GL_LESS), glCapRenderer.depthFunction);
}

TEST_F(Caps, TextureFormatsProbedOnlyOnOtherLibraries)
{
    // On the in-house library the supported formats follow from the type, with no probe: the
    // software type has GL_RGBA but not the 4444 format, the Direct3D type has 4444 but not
    // GL_LUMINANCE.
    detect("Tovrin", "mRX", "GL_MRX_mrx_feature");
    EXPECT_TRUE(gl.only({"glTexImage2D"}).empty());
    EXPECT_EQ(1, glCapTexFormatLookup(GL_RGBA));
    EXPECT_EQ(0, glCapTexFormatLookup(MRX_FORMAT_4444));
    detect("Tovrin", "mRX", "GL_MRX_mrx_feature direct3d");
    EXPECT_TRUE(gl.only({"glTexImage2D"}).empty());
    EXPECT_EQ(1, glCapTexFormatLookup(MRX_FORMAT_4444));
    EXPECT_EQ(0, glCapTexFormatLookup(GL_LUMINANCE));

    // The refused format's error is read off by the probe itself.
    gl.clear();
    detect("Mesa", "llvmpipe", "GL_EXT_compiled_vertex_array");
    EXPECT_EQ(3u, gl.only({"glTexImage2D"}).size());
    // The 4444 format is the third and last probe. It goes to the proxy target, which checks
    // whether a format would be accepted without creating an image.
    EXPECT_EQ(fakeGLCall("glTexImage2D", GLenum(GL_PROXY_TEXTURE_2D), 0, GLint(MRX_FORMAT_4444), 16, 16, 0,
                         GLenum(MRX_FORMAT_4444), GLenum(GL_UNSIGNED_BYTE), &gl),
              gl.only({"glTexImage2D"})[2]);
    EXPECT_EQ(1, glCapTexFormatLookup(GL_RGB));
    EXPECT_EQ(0, glCapTexFormatLookup(MRX_FORMAT_4444));
    EXPECT_EQ(GLenum(GL_NO_ERROR), glDll.glGetError());
}

TEST_F(Caps, NoPaletteRules)
{
    const char* palettes = "GL_EXT_paletted_texture GL_EXT_shared_texture_palette";
    // An expected value of 1 means palettes are not to be used. Both palette extensions are
    // needed, and even then /nopal, the 0x2000 quirk or the Direct3D type rules them out. Among
    // other libraries the 3Dfx vendor gets them, unless /safeGL is given.
    const struct {
        const char* label;
        const char* vendor;
        const char* extensions;
        int32_t safe, noPal, quirk;
        int32_t expected;
    } cases[] = {
        {"in-house with palettes", "Tovrin", "GL_MRX_mrx_feature GL_EXT_paletted_texture GL_EXT_shared_texture_palette",
         0, 0, 0, 0},
        {"in-house without the shared palette", "Tovrin", "GL_MRX_mrx_feature GL_EXT_paletted_texture", 0, 0, 0, 1},
        {"in-house, /nopal", "Tovrin", "GL_MRX_mrx_feature GL_EXT_paletted_texture GL_EXT_shared_texture_palette", 0,
         1, 0, 1},
        {"in-house, quirk", "Tovrin", "GL_MRX_mrx_feature GL_EXT_paletted_texture GL_EXT_shared_texture_palette", 0,
         0, 0x2000, 1},
        {"in-house Direct3D", "Tovrin",
         "GL_MRX_mrx_feature direct3d GL_EXT_paletted_texture GL_EXT_shared_texture_palette", 0, 0, 0, 1},
        {"3Dfx driver", "3Dfx Interactive Inc.", palettes, 0, 0, 0, 0},
        {"3Dfx driver, /safeGL", "3Dfx Interactive Inc.", palettes, 1, 0, 0, 1},
        {"other vendor", "Mesa", palettes, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        mainSafeGL = c.safe;
        mainNoPalettes = c.noPal;
        mainRendererCaps = uint32_t(c.quirk);
        detect(c.vendor, "renderer", c.extensions);
        EXPECT_EQ(c.expected, glCapRenderer.noPalette) << c.label;
        // For Direct3D the two extension flags are cleared as well, although the row's string
        // lists both extensions.
        if (glCapRenderer.type == GLCAP_RENDERER_D3D) {
            EXPECT_EQ(0, glCapRenderer.palettedTextures) << c.label;
            EXPECT_EQ(0, glCapRenderer.sharedTexturePalette) << c.label;
        }
    }
}

TEST_F(Caps, SafeGLChangesNothingOnTheInHouseLibrary)
{
    const char* extensions = "GL_MRX_mrx_feature GL_EXT_compiled_vertex_array GL_EXT_rescale_normal";
    // Copies the values out, because the next detect overwrites glCapRenderer in place and a kept
    // reference would compare the new state with itself.
    auto flags = [] {
        const RendererCaps& c = glCapRenderer;
        return std::vector<int32_t>{c.type, c.noPalette, c.vertexArrays, c.compiledArrays, c.lineSmooth,
                                    c.pointSmooth, c.rescaleNormal, c.fastFrontEnd, int32_t(c.depthFunction)};
    };
    detect("Tovrin", "mRX", extensions);
    const std::vector<int32_t> plain = flags();
    mainSafeGL = 1;
    detect("Tovrin", "mRX", extensions);
    EXPECT_EQ(plain, flags());

    // mainSafeGL is still 1 here: on another library it turns off compiled arrays although the
    // string offers them, along with vertex arrays and both kinds of smoothing.
    detect("Mesa", "llvmpipe", "GL_EXT_compiled_vertex_array");
    EXPECT_EQ(0, glCapRenderer.compiledArrays);
    EXPECT_EQ(0, glCapRenderer.vertexArrays);
    EXPECT_EQ(0, glCapRenderer.lineSmooth);
    EXPECT_EQ(0, glCapRenderer.pointSmooth);
}

// Both detections share the vendor S3 and the extension string, so it is the renderer text that
// costs the Savage its vertex arrays and point smoothing. Line smoothing stays.
TEST_F(Caps, SavageLosesVertexArraysAndPointSmoothing)
{
    detect("S3", "Savage4", "GL_EXT_compiled_vertex_array");
    EXPECT_EQ(0, glCapRenderer.vertexArrays);
    EXPECT_EQ(0, glCapRenderer.pointSmooth);
    EXPECT_EQ(1, glCapRenderer.lineSmooth);
    detect("S3", "Virge", "GL_EXT_compiled_vertex_array");
    EXPECT_EQ(1, glCapRenderer.vertexArrays);
    EXPECT_EQ(1, glCapRenderer.pointSmooth);
}

TEST_F(Caps, GlideFrameBufferOnlyForTheExactDriverText)
{
    // The text is compared as a whole, ignoring case. The trailing space belongs to it: the third
    // row differs from the first by that space alone and fails, and an additional extension fails
    // too.
    const struct {
        const char* extensions;
        int32_t glide;
    } cases[] = {
        {"GL_EXT_paletted_texture GL_EXT_shared_texture_palette ", 1},
        {"gl_ext_paletted_texture gl_ext_shared_texture_palette gl_sgis_multitexture ", 1},
        {"GL_EXT_paletted_texture GL_EXT_shared_texture_palette", 0},
        {"GL_EXT_paletted_texture GL_EXT_shared_texture_palette GL_SGIS_multitexture GL_EXT_more ", 0},
    };
    for (const auto& c : cases) {
        // Gives the library error a new state for each row. The first two rows leave glide2x.dll
        // in it, and the later rows expect that name to be absent.
        platLibraryOpen(nullptr);
        detect("3Dfx Interactive Inc.", "Voodoo", c.extensions);
        EXPECT_EQ(c.glide, glCapRenderer.glideFrameBuffer) << c.extensions;
        // Binding tries the board library, which this system lacks.
        EXPECT_EQ(c.glide != 0, std::strstr(platLibraryError(), "glide2x.dll") != nullptr) << c.extensions;
        // Holds for the matching rows too: glideFrameBuffer comes from the driver's strings and
        // does not mean that the board library was loaded.
        EXPECT_EQ(0, glideIsPresent()) << c.extensions;
        EXPECT_EQ(1 - c.glide, glCapRenderer.largePoints) << c.extensions;
        EXPECT_EQ(c.glide ? 0 : 1, glCapSupported(GL_COLOR_CLEAR_VALUE)) << c.extensions;
    }
}

TEST_F(Caps, DepthFunctionSmoothingAndBuffersByType)
{
    detect("Tovrin", "mRX", "GL_MRX_mrx_feature GL_MRX_lit_texture_palette");
    EXPECT_EQ(GLenum(GL_LESS), glCapRenderer.depthFunction);
    EXPECT_EQ(1, glCapRenderer.litTexturePalette);
    EXPECT_EQ(0, glCapRenderer.lineSmooth);
    EXPECT_EQ(0, glCapRenderer.pointSmooth);
    EXPECT_EQ(2, glCapBufferCount());
    // The in-house library is not asked for GL_DOUBLEBUFFER, and its buffer count is 2.
    EXPECT_TRUE(gl.only({"glGetIntegerv"}).empty());
    detect("Tovrin", "mRX", "GL_MRX_mrx_feature GL_MRX_lit_texture_palette direct3d");
    EXPECT_EQ(GLenum(GL_LEQUAL), glCapRenderer.depthFunction);
    EXPECT_EQ(0, glCapRenderer.litTexturePalette);
    // Set before detect, which reads it on another library. The buffer count of 3 below holds even
    // though doubleBuffered is then 0.
    gl.values[GL_DOUBLEBUFFER] = {0};
    detect("Mesa", "llvmpipe", "GL_EXT_rescale_normal");
    EXPECT_EQ(GLenum(GL_LEQUAL), glCapRenderer.depthFunction);
    EXPECT_EQ(0, glCapRenderer.doubleBuffered);
    EXPECT_EQ(1, glCapRenderer.rescaleNormal);
    EXPECT_EQ(3, glCapBufferCount());
    mainRendererCaps = 0x20000;
    detect("Mesa", "llvmpipe", "");
    EXPECT_EQ(0, glCapRenderer.lineSmooth);
    EXPECT_EQ(0, glCapRenderer.pointSmooth);
}

TEST_F(Caps, FastFrontEndByTypeAndQuirks)
{
    // The quirk bits act by type. 0x8 turns fast front-end drawing off for Direct3D but not for
    // another library, and 0x2 does the reverse. The in-house software type ignores both the
    // setting and the bits: setting 0 with quirk 0xF still gives 1.
    const struct {
        const char* extensions;
        int32_t setting;
        uint32_t quirk;
        int32_t expected;
    } cases[] = {
        {"GL_MRX_mrx_feature", 0, 0xF, 1},     {"GL_MRX_mrx_feature direct3d", 1, 0x8, 0},
        {"GL_MRX_mrx_feature direct3d", 1, 0x2, 1}, {"", 1, 0x2, 0},
        {"", 1, 0x8, 1},                       {"", 0, 0, 0},
    };
    for (const auto& c : cases) {
        mainFastFrontEnd = c.setting;
        mainRendererCaps = c.quirk;
        detect("Tovrin", "r", c.extensions);
        EXPECT_EQ(c.expected, glCapSupported(GLCAP_FAST_FRONT_END)) << c.extensions << " " << c.quirk;
    }
}

TEST_F(Caps, QueriesThatAskTheInHouseLibrary)
{
    detect("Tovrin", "mRX", "GL_MRX_mrx_feature");
    EXPECT_EQ(0, glCapSupported(GL_SHARED_TEXTURE_PALETTE_EXT));
    EXPECT_EQ(MRX_SHARED_PALETTE_QUERY, lastFeature);
    EXPECT_EQ(1, glCapSupported(GLCAP_COLOR_BIAS));
    EXPECT_EQ(0, glCapSupported(GLCAP_D3D_FEATURE));
    EXPECT_EQ(7, glCapIsFast(GL_BLEND));
    // Support for this blend factor is answered by the speed query, hence the 7 from fakeIsFast
    // and not a plain 1.
    EXPECT_EQ(7, glCapSupported(GL_SRC_ALPHA_SATURATE));
    // Decided without the library's word, since fakeIsFast can only return 7 or 0.
    EXPECT_EQ(1, glCapIsFast(GL_LINE_STIPPLE));
    EXPECT_EQ(1, glCapSupported(GL_SCISSOR_TEST));
    EXPECT_EQ(0, glCapSupported(GL_FOG));

    detect("Mesa", "llvmpipe", "");
    EXPECT_EQ(1, glCapIsFast(GL_BLEND));
    EXPECT_EQ(0, glCapIsFast(GL_SRC_ALPHA_SATURATE));
    EXPECT_EQ(0, glCapSupported(GLCAP_COLOR_BIAS));
    EXPECT_EQ(0, glCapIsFast(GL_FOG));
    EXPECT_EQ(0, glCapSupported(GL_FOG));
    // No new detect is needed: glCapSupported looks at the quirk bits when it is asked.
    mainRendererCaps = 0x8000;
    EXPECT_EQ(0, glCapSupported(GL_COLOR_CLEAR_VALUE));
}

TEST_F(Caps, GuardsReportInsteadOfTrapping)
{
    // After a reset the in-house entries are still callable. Each returns 0 or nullptr, and the
    // error text names the entry that was called.
    glCapFeaturesReset();
    EXPECT_EQ(0, glCapMrx.inHouse);
    EXPECT_EQ(0u, glCapMrx.mrxFeature(0x1001));
    EXPECT_NE(nullptr, std::strstr(debugLastError(), "mrxFeature"));
    EXPECT_EQ(0, glCapMrx.mrxIsClipped(nullptr, 1, 1, 1));
    EXPECT_NE(nullptr, std::strstr(debugLastError(), "mrxIsClipped"));
    EXPECT_EQ(nullptr, glCapMrx.mrxGetFramebuffer());
    // Returns nothing to compare, so coming back from the call is the whole check.
    glCapMrx.mrxSuperClear();
}

TEST_F(Caps, ValidGLAndTheGenericName)
{
    detect("Tovrin", "mRX sw", "GL_MRX_mrx_feature");
    EXPECT_STREQ("GDI Generic", glCapRenderer.genericRendererName);
    EXPECT_EQ(1, glCapValidGL());
    // No detection follows, yet the answer turns from 1 to 0: glCapValidGL asks for the renderer
    // string again and does not rely on what detect found.
    gl.strings.erase(GL_RENDERER);
    EXPECT_EQ(0, glCapValidGL());
    EXPECT_EQ(nullptr, glCapRenderer.renderer);
}

TEST(CapsWords, ExtensionInList)
{
    // Whole words only, in either direction: GL_A is not found in GL_AB, nor GL_AB in GL_A GL_B.
    // Case counts here, and a double space between words does not end the search.
    const struct {
        const char* word;
        const char* list;
        int found;
    } cases[] = {
        {"GL_B", "GL_A GL_B", 1},    {"GL_B", "GL_A GL_B ", 1}, {"GL_A", "GL_A", 1}, {"GL_A", "GL_AB GL_C", 0},
        {"GL_AB", "GL_A GL_B", 0},   {"GL_A", "", 0},           {"gl_a", "GL_A", 0}, {"GL_C", "GL_A  GL_C", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.found, glCapExtensionInList(c.word, c.list)) << c.word << " in '" << c.list << "'";
    }
}

TEST(CapsWords, ThisSystemCountsAsAnNTOne)
{
    EXPECT_EQ(1, glCapIsNT4Plus());
    EXPECT_EQ(0, glCapIsWin95());
}

} // namespace
