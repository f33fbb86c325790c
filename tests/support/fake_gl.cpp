/*
 * Macros turn the entry lists into recorders that format their arguments through FakeRecord into
 * fakeGL->calls and return zero. Entries that must answer a query, keep state or show the contents
 * of an array have handwritten fakes, which the constructor installs over the generated ones.
 * These functions are plain table entries without an object, so they reach their state through the
 * global fakeGL. The constructor sets that pointer and saves the old table; the destructor puts
 * the table back and clears the pointer. Only one FakeGL may therefore live at a time.
 */
#include "tests/support/fake_gl.h"

#include <algorithm>
#include <cstring>

#include "core/calllog.h"
#include "render/glcap.h"

FakeGL* fakeGL = nullptr;

namespace {

// Does nothing while no fake is installed. The call log gets the bare name, without the arguments
// that the text in calls carries.
struct FakeRecord {
    const char* name;
    template <typename... Args>
    void operator()(Args... args) const
    {
        if (fakeGL) {
            fakeGL->calls.push_back(fakeGLCall(name, args...));
            if (fakeGL->traceToCallLog) {
                callLogAdd(name);
            }
        }
    }
};

// T() is also valid for void, so one macro body serves entries with and without a result: numbers
// come back as 0 and pointers as null.
template <typename T>
T fakeZero()
{
    return T();
}

// The arguments parameter arrives with its parentheses, so FakeRecord{#name} followed by it is a
// call of operator() with the entry's own parameters.
#define FAKE_GL_RECORDER(result, name, parameters, arguments)                                                   \
    result fake_##name parameters                                                                               \
    {                                                                                                           \
        FakeRecord{#name} arguments;                                                                            \
        return fakeZero<result>();                                                                              \
    }
GL_CORE_ENTRIES(FAKE_GL_RECORDER, FAKE_GL_RECORDER)
GL_WGL_ENTRIES(FAKE_GL_RECORDER)
GL_OPTIONAL_ENTRIES(FAKE_GL_RECORDER)

std::string floats(const GLfloat* values, int count)
{
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
        text += (i ? " " : "") + fakeGLArgument(values[i]);
    }
    return text + "]";
}

// Writes the leading enums in decimal and then the array. A light position becomes
// "glLightfv(16384, 4611, [0 0 1 0])"; with no leading values the bracket follows the parenthesis
// directly. Needs a live fake, as it uses fakeGL unchecked.
void recordFloats(const char* name, std::initializer_list<GLenum> leading, const GLfloat* values, int count)
{
    std::string text = std::string(name) + "(";
    for (GLenum value : leading) {
        text += fakeGLArgument(value) + ", ";
    }
    fakeGL->calls.push_back(text + floats(values, count) + ")");
}

// How many floats a parameter array holds.
int lightCount(GLenum pname)
{
    // The count decides how far the caller's array is read, so a name that takes fewer than four
    // floats needs a case here, or the recorder would read past the end. Colours and light
    // positions fall to the default of 4.
    switch (pname) {
    case GL_SPOT_DIRECTION: return 3;
    case GL_SPOT_EXPONENT:
    case GL_SPOT_CUTOFF:
    case GL_CONSTANT_ATTENUATION:
    case GL_LINEAR_ATTENUATION:
    case GL_QUADRATIC_ATTENUATION:
    case GL_SHININESS:
    case GL_FOG_DENSITY:
    case GL_FOG_START:
    case GL_FOG_END:
    case GL_FOG_MODE:
    case GL_LIGHT_MODEL_TWO_SIDE:
    case GL_LIGHT_MODEL_LOCAL_VIEWER: return 1;
    default: return 4;
    }
}

void fakeLightfv(GLenum light, GLenum pname, const GLfloat* params)
{
    recordFloats("glLightfv", {light, pname}, params, lightCount(pname));
}

void fakeMaterialfv(GLenum face, GLenum pname, const GLfloat* params)
{
    recordFloats("glMaterialfv", {face, pname}, params, lightCount(pname));
}

void fakeFogfv(GLenum pname, const GLfloat* params)
{
    recordFloats("glFogfv", {pname}, params, lightCount(pname));
}

void fakeLightModelfv(GLenum pname, const GLfloat* params)
{
    recordFloats("glLightModelfv", {pname}, params, lightCount(pname));
}

void fakeLoadMatrixf(const GLfloat* m)
{
    recordFloats("glLoadMatrixf", {}, m, 16);
}

void fakeMultMatrixf(const GLfloat* m)
{
    recordFloats("glMultMatrixf", {}, m, 16);
}

// The equation holds doubles, so it can't go through recordFloats, but the text has the same form:
// "glClipPlane(12288, [0 1 0 -5])".
void fakeClipPlane(GLenum plane, const GLdouble* equation)
{
    std::string text = "glClipPlane(" + fakeGLArgument(plane) + ", [";
    for (int i = 0; i < 4; ++i) {
        text += (i ? " " : "") + fakeGLArgument(equation[i]);
    }
    fakeGL->calls.push_back(text + "])");
}

void fakeEnable(GLenum cap)
{
    FakeRecord{"glEnable"}(cap);
    fakeGL->enabled[cap] = true;
}

void fakeDisable(GLenum cap)
{
    FakeRecord{"glDisable"}(cap);
    fakeGL->enabled[cap] = false;
}

GLboolean fakeIsEnabled(GLenum cap)
{
    FakeRecord{"glIsEnabled"}(cap);
    // Looks up with find rather than the index operator, so that asking adds no entry to enabled.
    // A capability that was never switched reads as GL_FALSE.
    const auto found = fakeGL->enabled.find(cap);
    return found != fakeGL->enabled.end() && found->second ? GL_TRUE : GL_FALSE;
}

const GLubyte* fakeGetString(GLenum name)
{
    FakeRecord{"glGetString"}(name);
    const auto found = fakeGL->strings.find(name);
    // The pointer leads into the string held by the map, so it is valid only until a test changes
    // or removes that entry or the fake ends.
    return found == fakeGL->strings.end() ? nullptr : reinterpret_cast<const GLubyte*>(found->second.c_str());
}

// Writes as many values as the table holds for pname, whatever the real query would return, so a
// test must not list more than the caller's array has room for. Without an entry params stays
// untouched and the caller keeps what it had there. Each double is converted to the type of the
// query.
template <typename T>
void fakeGet(const char* name, GLenum pname, T* params)
{
    FakeRecord{name}(pname, params);
    const auto found = fakeGL->values.find(pname);
    if (found == fakeGL->values.end()) {
        return;
    }
    for (size_t i = 0; i < found->second.size(); ++i) {
        params[i] = T(found->second[i]);
    }
}

void fakeGetIntegerv(GLenum pname, GLint* params)
{
    fakeGet("glGetIntegerv", pname, params);
}

void fakeGetFloatv(GLenum pname, GLfloat* params)
{
    fakeGet("glGetFloatv", pname, params);
}

void fakeGetDoublev(GLenum pname, GLdouble* params)
{
    fakeGet("glGetDoublev", pname, params);
}

void fakeGetBooleanv(GLenum pname, GLboolean* params)
{
    fakeGet("glGetBooleanv", pname, params);
}

GLenum fakeGetError()
{
    FakeRecord{"glGetError"}();
    // Reading clears the error, so after a refused proxy upload the first call gives
    // GL_INVALID_ENUM and the second GL_NO_ERROR.
    const GLenum error = fakeGL->error;
    fakeGL->error = GL_NO_ERROR;
    return error;
}

void fakeGenTextures(GLsizei n, GLuint* textures)
{
    FakeRecord{"glGenTextures"}(n, textures);
    // Names count up and are never reused: with nextTexture at 1, a request for three gives 1, 2
    // and 3 and leaves 4 for the next one.
    for (GLsizei i = 0; i < n; ++i) {
        textures[i] = fakeGL->nextTexture++;
    }
}

void fakeTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                    GLenum format, GLenum type, const GLvoid* pixels)
{
    FakeRecord{"glTexImage2D"}(target, level, internalFormat, width, height, border, format, type, pixels);
    // Only proxy uploads change state; an ordinary upload is just recorded. With the default list,
    // GL_RGBA is taken and reads back as itself, while GL_RGBA8 isn't listed, so it reads back as
    // 0 and sets the error. A format that is taken leaves an earlier unread error in place.
    if (target == GL_PROXY_TEXTURE_2D) {
        const auto& accepted = fakeGL->acceptedFormats;
        const bool taken = std::find(accepted.begin(), accepted.end(), internalFormat) != accepted.end();
        fakeGL->proxyFormat = taken ? internalFormat : 0;
        if (!taken) {
            fakeGL->error = GL_INVALID_ENUM;
        }
    }
}

void fakeGetTexLevelParameteriv(GLenum target, GLint level, GLenum pname, GLint* params)
{
    FakeRecord{"glGetTexLevelParameteriv"}(target, level, pname, params);
    // Answers from the last proxy upload, whatever the level. For other targets or names *params
    // is left as the caller set it.
    if (target == GL_PROXY_TEXTURE_2D && pname == GL_TEXTURE_INTERNAL_FORMAT) {
        *params = fakeGL->proxyFormat;
    }
}

// The in-house entries answer 0, but for a window, which is always taken.
template <typename T>
T fakeMrxAnswer(const char* name)
{
    if constexpr (std::is_void_v<T>) {
        return;
    } else {
        // The name is compared at run time because one macro generates all these entries; the
        // others get the zero of their result type.
        return std::strcmp(name, "mrxCreateWindow") == 0 ? T(1) : T();
    }
}

#define FAKE_MRX_RECORDER(result, name, parameters, arguments, guard)                                           \
    result fake_##name parameters                                                                               \
    {                                                                                                           \
        FakeRecord{#name} arguments;                                                                            \
        return fakeMrxAnswer<result>(#name);                                                                    \
    }
MRX_EXTENSION_ENTRIES(FAKE_MRX_RECORDER)

int32_t fake_mrxauxInitPosition(int32_t x, int32_t y, int32_t width, int32_t height, int32_t depth)
{
    FakeRecord{"mrxauxInitPosition"}(x, y, width, height, depth);
    return 1;
}

void* fakeInHouseProcAddress(const char* name)
{
    // The lookup is itself recorded, as "wglGetProcAddress(p)", since a name passed as a pointer
    // is not spelled out. The macro below expands to one comparison per extension entry, and an
    // unknown name ends in null.
    FakeRecord{"wglGetProcAddress"}(name);
#define FAKE_MRX_NAMED(result, entry, parameters, arguments, guard)                                             \
    if (std::strcmp(name, #entry) == 0) {                                                                       \
        return reinterpret_cast<void*>(fake_##entry);                                                           \
    }
    MRX_EXTENSION_ENTRIES(FAKE_MRX_NAMED)
    if (std::strcmp(name, "mrxauxInitPosition") == 0) {
        return reinterpret_cast<void*>(fake_mrxauxInitPosition);
    }
    return nullptr;
}

} // namespace

// The strings and the lookup function are set before glCapDetect runs, so that detection meets the
// in-house answers. They stay in place until the fake ends.
void FakeGL::inHouseServe()
{
    strings[GL_VENDOR] = "Tovrin";
    strings[GL_RENDERER] = "mRX fake";
    strings[GL_VERSION] = "1.1";
    strings[GL_EXTENSIONS] = MRX_EXTENSION_FEATURE;
    glDll.wglGetProcAddress = fakeInHouseProcAddress;
    glCapDetect();
}

// The order matters: saved_ copies the table before it is emptied, the generated recorders go in
// next, and the handwritten fakes come last because the macros would otherwise overwrite them.
// Entries from the "called" list also have a slot in glDll.own, so a handwritten fake for such an
// entry must be set in both places, as for glEnable, or calls through own would reach the plain
// recorder.
FakeGL::FakeGL() : saved_(glDll)
{
    fakeGL = this;
    glDll = GLFunctionTable{};
#define FAKE_GL_INSTALL(result, name, parameters, arguments) glDll.name = fake_##name;
#define FAKE_GL_INSTALL_CALLED(result, name, parameters, arguments)                                             \
    glDll.name = fake_##name;                                                                                   \
    glDll.own.name = fake_##name;
    GL_CORE_ENTRIES(FAKE_GL_INSTALL, FAKE_GL_INSTALL_CALLED)
    GL_WGL_ENTRIES(FAKE_GL_INSTALL)
    GL_OPTIONAL_ENTRIES(FAKE_GL_INSTALL)
    glDll.glEnable = glDll.own.glEnable = fakeEnable;
    glDll.glDisable = glDll.own.glDisable = fakeDisable;
    glDll.glIsEnabled = fakeIsEnabled;
    glDll.glGetString = fakeGetString;
    glDll.glGetIntegerv = fakeGetIntegerv;
    glDll.glGetFloatv = fakeGetFloatv;
    glDll.glGetDoublev = fakeGetDoublev;
    glDll.glGetBooleanv = fakeGetBooleanv;
    glDll.glGetError = fakeGetError;
    glDll.glGenTextures = glDll.own.glGenTextures = fakeGenTextures;
    glDll.glTexImage2D = fakeTexImage2D;
    glDll.glGetTexLevelParameteriv = fakeGetTexLevelParameteriv;
    glDll.glLightfv = fakeLightfv;
    glDll.glMaterialfv = fakeMaterialfv;
    glDll.glFogfv = fakeFogfv;
    glDll.glLightModelfv = fakeLightModelfv;
    glDll.glLoadMatrixf = fakeLoadMatrixf;
    glDll.glMultMatrixf = fakeMultMatrixf;
    glDll.glClipPlane = fakeClipPlane;
}

FakeGL::~FakeGL()
{
    glDll = saved_;
    glCapFeaturesReset();
    fakeGL = nullptr;
}

std::vector<std::string> FakeGL::only(std::initializer_list<const char*> names) const
{
    std::vector<std::string> kept;
    for (const std::string& call : calls) {
        for (const char* name : names) {
            const size_t length = std::strlen(name);
            // The parenthesis check keeps a name from matching a longer one: "glLightf" is a
            // prefix of "glLightfv(16384, ...", but the next character is 'v', so that call is
            // left out. The break keeps a call once even if its name is given twice.
            if (call.compare(0, length, name) == 0 && call[length] == '(') {
                kept.push_back(call);
                break;
            }
        }
    }
    return kept;
}
