// What the library does differently from the system GL it draws with:
// strings before a context, presenting on glFlush, its pixel formats (glyph
// coverage, packed 4444 and "the bound texture" for a null pointer),
// pixel-transfer biases that add to every drawn colour, and the game's fog
// (linear, only a density) turned into a range that the density decides.
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "mrx/mrxlocal.h"
#include "platform/gl/glwindow.h"

static const char MRX_VENDOR[] = "Tovrin";
static const char MRX_RENDERER[] = "mRX sw";
static const char MRX_VERSION[] = "1.1 mRX";

// The GL extensions the library passes on when the system GL has them.
static const char* const MRX_PASSED_EXTENSIONS[] = {"GL_EXT_compiled_vertex_array", "GL_EXT_rescale_normal"};

// Per program: the extension string (before a context, everything the library
// may pass on).
static std::string mrxExtensionText;

static bool mrxWordIn(const char* word, const char* list)
{
    const size_t length = std::strlen(word);
    for (const char* at = list; (at = std::strstr(at, word)) != nullptr; at += length) {
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) {
            return true;
        }
    }
    return false;
}

void mrxExtensionsDecide()
{
    const char* real = mrx.context && mrxReal.glGetString
                           ? reinterpret_cast<const char*>(mrxReal.glGetString(GL_EXTENSIONS))
                           : nullptr;
    mrxExtensionText = MRX_EXTENSION_FEATURE;
    for (const char* word : MRX_PASSED_EXTENSIONS) {
        if (!real || mrxWordIn(word, real)) {
            mrxExtensionText += std::string(" ") + word;
        }
    }
}

const char* mrxExtensions()
{
    if (mrxExtensionText.empty()) {
        mrxExtensionsDecide();
    }
    return mrxExtensionText.c_str();
}

const GLubyte* mrxGetString(GLenum name)
{
    const char* text = nullptr;
    switch (name) {
    case GL_VENDOR: text = MRX_VENDOR; break;
    case GL_RENDERER: text = MRX_RENDERER; break;
    case GL_VERSION: text = MRX_VERSION; break;
    case GL_EXTENSIONS: text = mrxExtensions(); break;
    default: return mrx.context ? mrxReal.glGetString(name) : nullptr;
    }
    return reinterpret_cast<const GLubyte*>(text);
}

void mrxFlush()
{
    mrxReal.glFlush();
    platGLSwapBuffers(mrx.surface);
}

void* mrxScratch(size_t bytes)
{
    if (bytes <= mrx.scratchBytes) {
        return mrx.scratch;
    }
    mrxScratchFree();
    mrx.scratch = mrx.alloc ? mrx.alloc(bytes) : std::malloc(bytes);
    mrx.scratchBytes = mrx.scratch ? bytes : 0;
    return mrx.scratch;
}

void mrxScratchFree()
{
    if (mrx.scratch) {
        mrx.release ? mrx.release(mrx.scratch) : std::free(mrx.scratch);
    }
    mrx.scratch = nullptr;
    mrx.scratchBytes = 0;
}

// 4444 texels (alpha in the top four bits, blue in the lowest) as RGBA bytes.
static void mrx4444ToRgba(const uint8_t* in, size_t count, uint8_t* out)
{
    for (size_t i = 0; i < count; ++i) {
        const unsigned texel = unsigned(in[2 * i]) | unsigned(in[2 * i + 1]) << 8;
        out[4 * i + 0] = uint8_t(((texel >> 8) & 0xF) * 17);
        out[4 * i + 1] = uint8_t(((texel >> 4) & 0xF) * 17);
        out[4 * i + 2] = uint8_t((texel & 0xF) * 17);
        out[4 * i + 3] = uint8_t((texel >> 12) * 17);
    }
}

// Glyph coverage 0-15 tinted by the current colour; coverage 0 is left out.
static void mrxGlyphToRgba(const uint8_t* in, size_t count, uint8_t* out)
{
    GLfloat colour[4] = {1, 1, 1, 1};
    mrxReal.glGetFloatv(GL_CURRENT_COLOR, colour);
    unsigned channel[3];
    for (int c = 0; c < 3; ++c) {
        channel[c] = unsigned(colour[c] * 255.0f + 0.5f);
    }
    for (size_t i = 0; i < count; ++i) {
        const unsigned coverage = in[i] & 0xF;
        for (int c = 0; c < 3; ++c) {
            out[4 * i + c] = uint8_t(channel[c] * coverage * 16 / 256);
        }
        out[4 * i + 3] = coverage ? 255 : 0;
    }
}

// The bound texture as a width x height quad at the last texture coordinate
// (window pixels from the bottom-left corner), its texels as they are.
static void mrxBoundTextureDraw(GLsizei width, GLsizei height)
{
    GLint viewport[4] = {0, 0, 1, 1};
    mrxReal.glGetIntegerv(GL_VIEWPORT, viewport);
    const GLfloat x = mrx.texCoord[0];
    const GLfloat y = mrx.texCoord[1];
    mrxReal.glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_TRANSFORM_BIT | GL_CURRENT_BIT);
    mrxReal.glMatrixMode(GL_PROJECTION);
    mrxReal.glPushMatrix();
    mrxReal.glLoadIdentity();
    mrxReal.glOrtho(0, viewport[2], 0, viewport[3], -1, 1);
    mrxReal.glMatrixMode(GL_MODELVIEW);
    mrxReal.glPushMatrix();
    mrxReal.glLoadIdentity();
    for (GLenum off : {GL_LIGHTING, GL_DEPTH_TEST, GL_CULL_FACE, GL_FOG, GL_ALPHA_TEST}) {
        mrxReal.glDisable(off);
    }
    mrxReal.glEnable(GL_TEXTURE_2D);
    mrxReal.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    mrxReal.glBegin(GL_QUADS);
    mrxReal.glTexCoord2f(0, 0);
    mrxReal.glVertex2f(x, y);
    mrxReal.glTexCoord2f(1, 0);
    mrxReal.glVertex2f(x + GLfloat(width), y);
    mrxReal.glTexCoord2f(1, 1);
    mrxReal.glVertex2f(x + GLfloat(width), y + GLfloat(height));
    mrxReal.glTexCoord2f(0, 1);
    mrxReal.glVertex2f(x, y + GLfloat(height));
    mrxReal.glEnd();
    mrxReal.glMatrixMode(GL_PROJECTION);
    mrxReal.glPopMatrix();
    mrxReal.glMatrixMode(GL_MODELVIEW);
    mrxReal.glPopMatrix();
    mrxReal.glPopAttrib();
}

// Converted pixels at the raster position; glyphs leave their uncovered
// pixels alone.
static void mrxConvertedDraw(GLsizei width, GLsizei height, const uint8_t* rgba, bool keyed)
{
    mrxReal.glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
    mrxReal.glDisable(GL_TEXTURE_2D);
    mrxReal.glDisable(GL_FOG);
    if (keyed) {
        mrxReal.glEnable(GL_ALPHA_TEST);
        mrxReal.glAlphaFunc(GL_GREATER, 0);
    }
    mrxReal.glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    mrxReal.glPopAttrib();
}

void mrxDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid* pixels)
{
    if (width <= 0 || height <= 0) {
        mrxReal.glDrawPixels(width, height, format, type, pixels);
        return;
    }
    if (!pixels) {
        mrxBoundTextureDraw(width, height);
        return;
    }
    if (format != MRX_FORMAT_GLYPH && format != MRX_FORMAT_4444) {
        mrxReal.glDrawPixels(width, height, format, type, pixels);
        return;
    }
    const size_t count = size_t(width) * size_t(height);
    auto* rgba = static_cast<uint8_t*>(mrxScratch(count * 4));
    if (!rgba) {
        return;
    }
    if (format == MRX_FORMAT_GLYPH) {
        mrxGlyphToRgba(static_cast<const uint8_t*>(pixels), count, rgba);
    } else {
        mrx4444ToRgba(static_cast<const uint8_t*>(pixels), count, rgba);
    }
    mrxConvertedDraw(width, height, rgba, format == MRX_FORMAT_GLYPH);
}

void mrxTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                   GLenum format, GLenum type, const GLvoid* pixels)
{
    if (format != MRX_FORMAT_4444 || width <= 0 || height <= 0) {
        mrxReal.glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
        return;
    }
    const size_t count = size_t(width) * size_t(height);
    uint8_t* rgba = nullptr;
    if (pixels) {
        rgba = static_cast<uint8_t*>(mrxScratch(count * 4));
        if (!rgba) {
            return;
        }
        mrx4444ToRgba(static_cast<const uint8_t*>(pixels), count, rgba);
    }
    mrxReal.glTexImage2D(target, level, GL_RGBA4, width, height, border, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void mrxTexCoord2f(GLfloat s, GLfloat t)
{
    mrx.texCoord[0] = s;
    mrx.texCoord[1] = t;
    mrxReal.glTexCoord2f(s, t);
}

// The bias rides on the second texture unit: a white texel whose
// environment adds a constant colour to whatever the first unit made of the
// fragment (lighting, texture and all).  Signed biases use the signed add.
void mrxBiasSetUp()
{
    static const uint8_t white[4] = {255, 255, 255, 255};
    mrxRealExtras.glActiveTexture(GL_TEXTURE1);
    if (!mrx.biasTexture) {
        mrxReal.glGenTextures(1, &mrx.biasTexture);
    }
    mrxReal.glBindTexture(GL_TEXTURE_2D, mrx.biasTexture);
    mrxReal.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    mrxReal.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    mrxReal.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    mrxReal.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    mrxReal.glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_PREVIOUS);
    mrxReal.glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_CONSTANT);
    mrxReal.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    mrxReal.glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_PREVIOUS);
    mrxReal.glDisable(GL_TEXTURE_2D);
    mrxRealExtras.glActiveTexture(GL_TEXTURE0);
    mrx.bias[0] = mrx.bias[1] = mrx.bias[2] = 0;
}

static void mrxBiasApply()
{
    const GLfloat* bias = mrx.bias;
    const bool any = bias[0] != 0 || bias[1] != 0 || bias[2] != 0;
    const bool signedAdd = bias[0] < 0 || bias[1] < 0 || bias[2] < 0;
    const GLfloat offset = signedAdd ? 0.5f : 0.0f;
    const GLfloat constant[4] = {bias[0] + offset, bias[1] + offset, bias[2] + offset, 0};
    mrxRealExtras.glActiveTexture(GL_TEXTURE1);
    mrxReal.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, signedAdd ? GL_ADD_SIGNED : GL_ADD);
    mrxRealExtras.glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
    any ? mrxReal.glEnable(GL_TEXTURE_2D) : mrxReal.glDisable(GL_TEXTURE_2D);
    mrxRealExtras.glActiveTexture(GL_TEXTURE0);
}

void mrxPixelTransferf(GLenum pname, GLfloat param)
{
    const int channel = pname == GL_RED_BIAS ? 0 : pname == GL_GREEN_BIAS ? 1 : pname == GL_BLUE_BIAS ? 2 : -1;
    if (channel < 0) {
        mrxReal.glPixelTransferf(pname, param);
        return;
    }
    mrx.bias[channel] = param;
    mrxBiasApply();
}

// The far distance of the current projection: the scale of the fog range.
static GLfloat mrxFarDistance()
{
    GLfloat m[16] = {};
    mrxReal.glGetFloatv(GL_PROJECTION_MATRIX, m);
    GLfloat far = 0;
    if (m[11] != 0 && m[10] != -1) {
        far = m[14] / (m[10] + 1); // perspective
    } else if (m[10] != 0) {
        far = (m[14] - 1) / m[10]; // orthographic
    }
    return far > 0 ? far : 1;
}

// Linear fog from the eye (no fog) to where the far plane has the density's
// share of the fog colour: the density decides how thick it is.
static void mrxFogRangeSet()
{
    if (!mrx.fogLinear || mrx.fogRangeGiven || mrx.fogDensity <= 0) {
        return;
    }
    mrxReal.glFogf(GL_FOG_START, 0);
    mrxReal.glFogf(GL_FOG_END, mrxFarDistance() / mrx.fogDensity);
}

void mrxFogf(GLenum pname, GLfloat param)
{
    if (pname == GL_FOG_MODE) {
        mrxFogi(pname, GLint(param));
        return;
    }
    mrxReal.glFogf(pname, param);
    if (pname == GL_FOG_DENSITY) {
        mrx.fogDensity = param;
        mrx.fogRangeGiven = false;
        mrxFogRangeSet();
    } else if (pname == GL_FOG_START || pname == GL_FOG_END) {
        mrx.fogRangeGiven = true;
    }
}

void mrxFogi(GLenum pname, GLint param)
{
    mrxReal.glFogi(pname, param);
    if (pname == GL_FOG_MODE) {
        mrx.fogLinear = param == GL_LINEAR;
        mrxFogRangeSet();
    }
}

void mrxFogfv(GLenum pname, const GLfloat* params)
{
    if (pname == GL_FOG_COLOR || !params) {
        mrxReal.glFogfv(pname, params);
        return;
    }
    mrxFogf(pname, params[0]);
}

void mrxEnableServed(GLenum cap)
{
    mrxReal.glEnable(cap);
    if (cap == GL_FOG) {
        mrxFogRangeSet();
    }
}
