// View matrix utilities.
#include "render/view.h"

#include "core/vecmath.h"
#include "render/gldll.h"

namespace {

// Multiplies projections and a camera view into whichever GL matrix is current, through the glDll
// function table, so the caller selects the matrix mode and loads a starting matrix first. The
// look-at routine builds its axes with the two float vector helpers; the others need one GL call
// or a plain lookup.
constexpr double VIEW_PI = 3.14159265358979323846;

// v / |v| (lengths from the fast square root, in single precision); v as it
// is when its length is 0.
void viewNormalise(float v[3])
{
    const float length = float(mathFastSqrt(double(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])));
    if (length != 0.0f) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
}

void viewCross(float out[3], const float a[3], const float b[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

} // namespace

void viewPerspective(double fovy, double aspect, double zNear, double zFar)
{
    // Half the angle in radians is fovy / 2 * pi / 180. With fovy 90, zNear 1 and aspect 1.5, ymax
    // is 1 and the sides lie at -1.5 and 1.5.
    const double ymax = zNear * mathTanDouble(fovy * VIEW_PI / 360.0);
    glDll.glFrustum(-ymax * aspect, ymax * aspect, -ymax, ymax, zNear, zFar);
}

void viewLookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ, double upX,
                double upY, double upZ)
{
    // Points from centre back to eye, because GL looks down the negative z axis.
    float z[3] = {float(eyeX - centreX), float(eyeY - centreY), float(eyeZ - centreZ)};
    viewNormalise(z);
    const float up[3] = {float(upX), float(upY), float(upZ)};
    float x[3];
    // The up vector must not be parallel to z: the cross product would be zero and viewNormalise
    // would leave it so.
    viewCross(x, up, z);
    viewNormalise(x);
    float y[3];
    viewCross(y, z, x);
    viewNormalise(y);
    // Rows x, y and z, in GL's column order.
    const GLdouble m[16] = {x[0], y[0], z[0], 0.0, x[1], y[1], z[1], 0.0, x[2], y[2], z[2], 0.0, 0.0, 0.0, 0.0, 1.0};
    glDll.glMultMatrixd(m);
    // Issued last, so it acts on vertices first: the eye moves to the origin before the rotation.
    glDll.glTranslated(-eyeX, -eyeY, -eyeZ);
}

void viewOrtho2D(double left, double right, double bottom, double top)
{
    glDll.glOrtho(left, right, bottom, top, -1.0, 1.0);
}

const char* viewGLErrorName(GLenum error)
{
    switch (error) {
    case GL_NO_ERROR: return "no error";
    case GL_INVALID_ENUM: return "invalid enumeration";
    case GL_INVALID_VALUE: return "invalid value";
    case GL_INVALID_OPERATION: return "invalid operation";
    case GL_STACK_OVERFLOW: return "stack overflow";
    case GL_STACK_UNDERFLOW: return "stack underflow";
    case GL_OUT_OF_MEMORY: return "out of memory";
    default: return "unknown error";
    }
}
