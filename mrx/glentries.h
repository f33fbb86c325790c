// The GL entry points of a renderer library, in the order the game fetches
// them, as lists of X(result, name, parameters, arguments) rows.  A row of
// the core group written C(...) instead is one of the entries that drawing
// code calls through a replaceable "called" slot.
//
// The window-system rows take the platform layer's surface, context and
// pixel-format records in place of the system's device contexts.
#pragma once
#include <GL/gl.h>

#include "platform/gl/glwindow.h"

// 104 names; all are required but glColorTableEXT.
#define GL_CORE_ENTRIES(X, C)                                                                                   \
    X(void, glAlphaFunc, (GLenum func, GLclampf ref), (func, ref))                                              \
    C(void, glBegin, (GLenum mode), (mode))                                                                     \
    C(void, glBindTexture, (GLenum target, GLuint texture), (target, texture))                                  \
    X(void, glBitmap,                                                                                           \
      (GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove,               \
       const GLubyte* bitmap),                                                                                  \
      (width, height, xorig, yorig, xmove, ymove, bitmap))                                                      \
    X(void, glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor))                                  \
    X(void, glClear, (GLbitfield mask), (mask))                                                                 \
    X(void, glClearColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha),                        \
      (red, green, blue, alpha))                                                                                \
    X(void, glClearDepth, (GLclampd depth), (depth))                                                            \
    X(void, glClearIndex, (GLfloat c), (c))                                                                     \
    X(void, glColor3f, (GLfloat red, GLfloat green, GLfloat blue), (red, green, blue))                          \
    X(void, glColor3ub, (GLubyte red, GLubyte green, GLubyte blue), (red, green, blue))                         \
    X(void, glColor4f, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha))    \
    X(void, glColor4ub, (GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha), (red, green, blue, alpha))   \
    X(void, glColorMask, (GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha),                     \
      (red, green, blue, alpha))                                                                                \
    X(void, glColorTableEXT,                                                                                    \
      (GLenum target, GLenum internalFormat, GLsizei width, GLenum format, GLenum type, const void* table),     \
      (target, internalFormat, width, format, type, table))                                                     \
    X(void, glCullFace, (GLenum mode), (mode))                                                                  \
    C(void, glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))                               \
    X(void, glDepthFunc, (GLenum func), (func))                                                                 \
    X(void, glDepthMask, (GLboolean flag), (flag))                                                              \
    X(void, glDepthRange, (GLclampd nearValue, GLclampd farValue), (nearValue, farValue))                       \
    C(void, glDisable, (GLenum cap), (cap))                                                                     \
    C(void, glEnable, (GLenum cap), (cap))                                                                      \
    X(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))                      \
    X(void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const GLvoid* indices),                   \
      (mode, count, type, indices))                                                                             \
    X(void, glDrawBuffer, (GLenum mode), (mode))                                                                \
    X(void, glDrawPixels, (GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid* pixels),    \
      (width, height, format, type, pixels))                                                                    \
    X(void, glEnd, (void), ())                                                                                  \
    X(void, glEvalCoord1f, (GLfloat u), (u))                                                                    \
    X(void, glEvalCoord2f, (GLfloat u, GLfloat v), (u, v))                                                      \
    X(void, glEvalMesh1, (GLenum mode, GLint i1, GLint i2), (mode, i1, i2))                                     \
    X(void, glEvalMesh2, (GLenum mode, GLint i1, GLint i2, GLint j1, GLint j2), (mode, i1, i2, j1, j2))         \
    X(void, glEvalPoint1, (GLint i), (i))                                                                       \
    X(void, glEvalPoint2, (GLint i, GLint j), (i, j))                                                           \
    X(void, glFlush, (void), ())                                                                                \
    X(void, glFogf, (GLenum pname, GLfloat param), (pname, param))                                              \
    X(void, glFogfv, (GLenum pname, const GLfloat* params), (pname, params))                                    \
    X(void, glFogi, (GLenum pname, GLint param), (pname, param))                                                \
    X(void, glFrustum,                                                                                          \
      (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble nearValue, GLdouble farValue),    \
      (left, right, bottom, top, nearValue, farValue))                                                          \
    C(void, glGenTextures, (GLsizei n, GLuint * textures), (n, textures))                                       \
    X(void, glGetDoublev, (GLenum pname, GLdouble * params), (pname, params))                                   \
    X(GLenum, glGetError, (void), ())                                                                           \
    X(void, glGetFloatv, (GLenum pname, GLfloat * params), (pname, params))                                     \
    X(void, glGetIntegerv, (GLenum pname, GLint * params), (pname, params))                                     \
    X(void, glGetBooleanv, (GLenum pname, GLboolean * params), (pname, params))                                 \
    X(const GLubyte*, glGetString, (GLenum name), (name))                                                       \
    X(void, glGetTexLevelParameteriv, (GLenum target, GLint level, GLenum pname, GLint * params),               \
      (target, level, pname, params))                                                                           \
    X(void, glHint, (GLenum target, GLenum mode), (target, mode))                                               \
    X(void, glInterleavedArrays, (GLenum format, GLsizei stride, const GLvoid* pointer), (format, stride, pointer)) \
    X(GLboolean, glIsEnabled, (GLenum cap), (cap))                                                              \
    X(void, glLightModelf, (GLenum pname, GLfloat param), (pname, param))                                       \
    X(void, glLightModelfv, (GLenum pname, const GLfloat* params), (pname, params))                             \
    X(void, glLightModeli, (GLenum pname, GLint param), (pname, param))                                         \
    X(void, glLightfv, (GLenum light, GLenum pname, const GLfloat* params), (light, pname, params))             \
    X(void, glLineStipple, (GLint factor, GLushort pattern), (factor, pattern))                                 \
    X(void, glLineWidth, (GLfloat width), (width))                                                              \
    X(void, glLoadIdentity, (void), ())                                                                         \
    X(void, glLoadMatrixf, (const GLfloat* m), (m))                                                             \
    X(void, glMap1f, (GLenum target, GLfloat u1, GLfloat u2, GLint stride, GLint order, const GLfloat* points),  \
      (target, u1, u2, stride, order, points))                                                                  \
    X(void, glMap2f,                                                                                            \
      (GLenum target, GLfloat u1, GLfloat u2, GLint ustride, GLint uorder, GLfloat v1, GLfloat v2, GLint vstride, \
       GLint vorder, const GLfloat* points),                                                                    \
      (target, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points))                                       \
    X(void, glMapGrid1f, (GLint un, GLfloat u1, GLfloat u2), (un, u1, u2))                                      \
    X(void, glMapGrid2d, (GLint un, GLdouble u1, GLdouble u2, GLint vn, GLdouble v1, GLdouble v2),              \
      (un, u1, u2, vn, v1, v2))                                                                                 \
    X(void, glMaterialfv, (GLenum face, GLenum pname, const GLfloat* params), (face, pname, params))            \
    X(void, glMatrixMode, (GLenum mode), (mode))                                                                \
    X(void, glMultMatrixd, (const GLdouble* m), (m))                                                            \
    X(void, glMultMatrixf, (const GLfloat* m), (m))                                                             \
    X(void, glNormal3f, (GLfloat nx, GLfloat ny, GLfloat nz), (nx, ny, nz))                                     \
    X(void, glNormal3fv, (const GLfloat* v), (v))                                                               \
    X(void, glOrtho,                                                                                            \
      (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble nearValue, GLdouble farValue),    \
      (left, right, bottom, top, nearValue, farValue))                                                          \
    X(void, glPixelStorei, (GLenum pname, GLint param), (pname, param))                                         \
    X(void, glPixelTransferf, (GLenum pname, GLfloat param), (pname, param))                                    \
    X(void, glPointSize, (GLfloat size), (size))                                                                \
    X(void, glPolygonMode, (GLenum face, GLenum mode), (face, mode))                                            \
    X(void, glPopAttrib, (void), ())                                                                            \
    X(void, glPopMatrix, (void), ())                                                                            \
    X(void, glPushAttrib, (GLbitfield mask), (mask))                                                            \
    X(void, glPushMatrix, (void), ())                                                                           \
    X(void, glRasterPos2f, (GLfloat x, GLfloat y), (x, y))                                                      \
    X(void, glRasterPos2i, (GLint x, GLint y), (x, y))                                                          \
    X(void, glRasterPos4f, (GLfloat x, GLfloat y, GLfloat z, GLfloat w), (x, y, z, w))                          \
    X(void, glReadBuffer, (GLenum mode), (mode))                                                                \
    X(void, glReadPixels,                                                                                       \
      (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid * pixels),           \
      (x, y, width, height, format, type, pixels))                                                              \
    X(void, glRotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z), (angle, x, y, z))                      \
    X(void, glScalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                                             \
    X(void, glScissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))                \
    X(void, glShadeModel, (GLenum mode), (mode))                                                                \
    X(void, glTexCoord2f, (GLfloat s, GLfloat t), (s, t))                                                       \
    X(void, glTexEnvi, (GLenum target, GLenum pname, GLint param), (target, pname, param))                      \
    X(void, glTexImage1D,                                                                                       \
      (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLint border, GLenum format, GLenum type, \
       const GLvoid* pixels),                                                                                   \
      (target, level, internalFormat, width, border, format, type, pixels))                                     \
    X(void, glTexImage2D,                                                                                       \
      (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,            \
       GLenum format, GLenum type, const GLvoid* pixels),                                                       \
      (target, level, internalFormat, width, height, border, format, type, pixels))                             \
    X(void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))                \
    X(void, glTranslated, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))                                      \
    X(void, glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                                         \
    X(void, glVertex2f, (GLfloat x, GLfloat y), (x, y))                                                         \
    X(void, glVertex2i, (GLint x, GLint y), (x, y))                                                             \
    X(void, glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                                           \
    X(void, glVertex3fv, (const GLfloat* v), (v))                                                               \
    X(void, glVertex4fv, (const GLfloat* v), (v))                                                               \
    X(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))               \
    X(void, glClipPlane, (GLenum plane, const GLdouble* equation), (plane, equation))                           \
    X(void, glGetTexImage, (GLenum target, GLint level, GLenum format, GLenum type, GLvoid * pixels),           \
      (target, level, format, type, pixels))                                                                    \
    X(void, glVertexPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* ptr), (size, type, stride, ptr)) \
    X(void, glEnableClientState, (GLenum cap), (cap))                                                           \
    X(void, glDisableClientState, (GLenum cap), (cap))                                                          \
    X(void, glArrayElement, (GLint i), (i))

// 9 names.  A library that has wglSwapBuffers must have all of them.
#define GL_WGL_ENTRIES(X)                                                                                       \
    X(PlatGLContext*, wglCreateContext, (PlatGLSurface * surface), (surface))                                   \
    X(int, wglDeleteContext, (PlatGLContext * context), (context))                                              \
    X(void*, wglGetProcAddress, (const char* name), (name))                                                     \
    X(int, wglMakeCurrent, (PlatGLSurface * surface, PlatGLContext* context), (surface, context))               \
    X(int, wglChoosePixelFormat, (PlatGLSurface * surface, const PlatPixelFormat* format), (surface, format))   \
    X(int, wglSetPixelFormat, (PlatGLSurface * surface, int index, const PlatPixelFormat* format),              \
      (surface, index, format))                                                                                 \
    X(int, wglGetPixelFormat, (PlatGLSurface * surface), (surface))                                             \
    X(int, wglDescribePixelFormat, (PlatGLSurface * surface, int index, unsigned bytes, PlatPixelFormat* format), \
      (surface, index, bytes, format))                                                                          \
    X(int, wglSwapBuffers, (PlatGLSurface * surface), (surface))

// 2 names, null when absent.
#define GL_OPTIONAL_ENTRIES(X)                                                                                  \
    X(void, glLockArraysEXT, (GLint first, GLsizei count), (first, count))                                      \
    X(void, glUnlockArraysEXT, (void), ())
