// A renderer that only records, for tests without a display: while a FakeGL
// lives, every slot of the entry-point table points at a recorder, so
// drawing code can be checked call by call.  A few queries answer from the
// object's tables.
#pragma once
#include <GL/gl.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "mrx/mrx.h"
#include "render/gldll.h"

// The text of one argument as a call record writes it: integers in decimal,
// floating-point numbers as %g, pointers as "p" (null as "0").
template <typename T>
std::string fakeGLArgument(T value)
{
    char text[64];
    if constexpr (std::is_pointer_v<T>) {
        return value ? "p" : "0";
    } else if constexpr (std::is_floating_point_v<T>) {
        std::snprintf(text, sizeof text, "%g", double(value));
    } else {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    }
    return text;
}

// A call record: "glBlendFunc(770, 1)".  Tests build the expected ones with
// it from the same typed values the code passes.
template <typename... Args>
std::string fakeGLCall(const char* name, Args... args)
{
    std::string text = std::string(name) + "(";
    [[maybe_unused]] const char* separator = "";
    ((text += separator, text += fakeGLArgument(args), separator = ", "), ...);
    return text + ")";
}

class FakeGL {
public:
    FakeGL();
    ~FakeGL();
    FakeGL(const FakeGL&) = delete;
    FakeGL& operator=(const FakeGL&) = delete;

    // Every call since the start or the last clear().  Arrays of floats that
    // set lights, materials, fog and matrices, and clip plane equations, are
    // written "[a b c d]".
    std::vector<std::string> calls;
    void clear() { calls.clear(); }
    // The calls of the names given, in order.
    std::vector<std::string> only(std::initializer_list<const char*> names) const;

    // glGetString's answers; a name without one gives null.
    std::map<GLenum, std::string> strings;
    // The glGet*v answers, by name (missing: nothing is written).
    std::map<GLenum, std::vector<double>> values;
    // glIsEnabled's answers, kept by glEnable and glDisable.
    std::map<GLenum, bool> enabled;
    // Internal formats a proxy texture upload is taken with; another one
    // reads back as 0 and leaves GL_INVALID_ENUM, as Mesa does.
    std::vector<GLint> acceptedFormats = {GL_RGB, GL_RGBA};
    // glGenTextures hands out names from here on.
    GLuint nextTexture = 1;
    // glGetError's next answer (read once, then GL_NO_ERROR).
    GLenum error = GL_NO_ERROR;
    // Each call's name also goes into the call log, so that tests can check
    // the order of GL calls among the calls of other modules.
    bool traceToCallLog = false;

    // Answers as the in-house library: its extension word, and its extension
    // entries, recorded like the GL calls ("mrxFeature(17921)") and found
    // through wglGetProcAddress with mrxauxInitPosition (which succeeds).
    void inHouseServe();

    // Inside the fake: the last proxy upload's internal format.
    GLint proxyFormat = 0;

private:
    GLFunctionTable saved_;
};

// The fake that is installed now (null when none).
extern FakeGL* fakeGL;
