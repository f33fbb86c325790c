// View matrix utilities: the projections and the view matrix the renderer
// multiplies into the current GL matrix (in double precision), and the text
// of a GL error code.
#pragma once
#include <GL/gl.h>

// A perspective projection: fovy degrees of vertical field of view, aspect
// width / height, the near and far plane distances.
void viewPerspective(double fovy, double aspect, double zNear, double zFar);
// The view matrix of a camera at eye looking at centre with that up
// direction (multiplied in, then translated by -eye).
void viewLookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ, double upX,
                double upY, double upZ);
// An orthographic projection from left to right and bottom to top (depth -1 to 1).
void viewOrtho2D(double left, double right, double bottom, double top);
// The text of a GL error code ("unknown error" for a code it does not know).
const char* viewGLErrorName(GLenum error);
