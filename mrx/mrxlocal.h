// Inside the in-house renderer library: its state and the tables behind the
// GL names it exports.
//
// The library draws nothing itself: every exported GL name calls through
// mrxServed, which holds the system GL's entry (mrxReal) or one of the
// library's own where it behaves as the game expects of it (strings before a
// context, presenting on glFlush, its pixel formats, colour biases, fog).
// Until a context exists mrxServed holds stubs that do nothing.
#pragma once
#include <cstddef>
#include <cstdint>

#include "mrx/glentries.h"
#include "mrx/mrx.h"

#define MRX_SLOT(result, name, parameters, arguments) result(*name) parameters = nullptr;

struct MrxGLTable {
    GL_CORE_ENTRIES(MRX_SLOT, MRX_SLOT)
    GL_OPTIONAL_ENTRIES(MRX_SLOT)
};

// Entries of the system GL beyond the game's 1.1 set that the library uses.
struct MrxGLExtras {
    void (*glActiveTexture)(GLenum unit) = nullptr;
    void (*glTexEnvfv)(GLenum target, GLenum pname, const GLfloat* params) = nullptr;
    void (*glWindowPos2i)(GLint x, GLint y) = nullptr;
};

// Per context: the system GL's entries (resolved at the first context) and
// what each exported name calls.
extern MrxGLTable mrxReal;
extern MrxGLExtras mrxRealExtras;
extern MrxGLTable mrxServed;

// Per program: the window, its context and what the library keeps between calls.
struct MrxState {
    PlatWindow* window = nullptr;
    int32_t width = 0;
    int32_t depth = 16;
    PlatGLSurface* surface = nullptr;
    PlatGLContext* context = nullptr;
    MrxAllocFn alloc = nullptr; // the game's allocator once given
    MrxFreeFn release = nullptr;
    void* scratch = nullptr;    // pixel conversions
    size_t scratchBytes = 0;
    GLfloat texCoord[2] = {0, 0}; // the last glTexCoord2f: where a null-pixel glDrawPixels draws
    GLfloat bias[3] = {0, 0, 0};  // pixel-transfer red, green and blue biases: added to drawn colour
    GLuint biasTexture = 0;       // a white texel on the second texture unit that carries the bias
    bool fogLinear = true;        // the game's fog mode is linear
    GLfloat fogDensity = 0;       // set: the density decides the linear fog's range
    bool fogRangeGiven = false;   // the game set a start or an end of its own
};
extern MrxState mrx;

// Points mrxServed at the no-context stubs, or at the system GL with the
// library's own entries where it has them.
void mrxServeWithoutContext();
void mrxServeWithContext();
// Resolves the system GL's entries; false when one of the core ones is missing.
bool mrxRealResolve();
// Sets up the second texture unit's bias texture (context current).
void mrxBiasSetUp();
// A block of at least bytes for pixel conversions; null when none is left.
void* mrxScratch(size_t bytes);
// Gives the scratch block back (when the window goes).
void mrxScratchFree();
// The extension string of this library (known after a context exists).
const char* mrxExtensions();
void mrxExtensionsDecide();

// The library's own GL entries (mrxdraw.cpp).
const GLubyte* mrxGetString(GLenum name);
void mrxFlush();
void mrxDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid* pixels);
void mrxTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                   GLenum format, GLenum type, const GLvoid* pixels);
void mrxTexCoord2f(GLfloat s, GLfloat t);
void mrxPixelTransferf(GLenum pname, GLfloat param);
void mrxFogf(GLenum pname, GLfloat param);
void mrxFogi(GLenum pname, GLint param);
void mrxFogfv(GLenum pname, const GLfloat* params);
void mrxEnableServed(GLenum cap);
