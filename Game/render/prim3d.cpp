// 3-D primitives: stand-in until the primitives' module has them.
#include "render/prim3d.h"

#include <GL/gl.h>

#include <cmath>

#include "core/calllog.h"
#include "render/gldll.h"

namespace {

// Splits the packed colour by letting each cast keep the low 8 bits: 0x80FF4020 gives red 0x20,
// green 0x40, blue 0xFF and alpha 0x80. Blending is not switched on here, so alpha shows only if
// the caller's GL state uses it.
void primColour(uint32_t colour)
{
    glDll.glColor4ub(static_cast<GLubyte>(colour), static_cast<GLubyte>(colour >> 8),
                     static_cast<GLubyte>(colour >> 16), static_cast<GLubyte>(colour >> 24));
}

// The point of a circle at an angle around an axis.
Vector3 primCirclePoint(const Vector3* centre, float radius, float angle, int32_t axis)
{
    const float a = radius * std::cos(angle);
    const float b = radius * std::sin(angle);
    // Angle 0 lies on +y for axis 0 and on +x otherwise; a value other than 0 or 1 is treated as
    // z.
    switch (axis) {
    case 0:
        return {centre->x, centre->y + a, centre->z + b};
    case 1:
        return {centre->x + a, centre->y, centre->z + b};
    default:
        return {centre->x + a, centre->y + b, centre->z};
    }
}

} // namespace

void primLine3D(const Vector3* a, const Vector3* b, uint32_t colour)
{
    STANDIN(CALL_LOG_QUIET);
    primColour(colour);
    glDll.glBegin(GL_LINES);
    glDll.glVertex3f(a->x, a->y, a->z);
    glDll.glVertex3f(b->x, b->y, b->z);
    glDll.glEnd();
}

void primCircleFrameZ3D(const Vector3* centre, float radius, int32_t segments, uint32_t colour)
{
    STANDIN(CALL_LOG_QUIET);
    primCircleFrame3D(centre, radius, segments, 0, colour, 2);
}

void primCircleFrame3D(const Vector3* centre, float radius, int32_t segments, int32_t spokes, uint32_t colour,
                       int32_t axis)
{
    STANDIN(CALL_LOG_QUIET);
    // Guards the division below; it also skips the spokes.
    if (segments <= 0) {
        return;
    }
    primColour(colour);
    const float step = 6.28318530718f / static_cast<float>(segments);
    glDll.glBegin(GL_LINE_LOOP);
    // Stops short of the full turn because GL_LINE_LOOP joins the last point to the first.
    for (int32_t i = 0; i < segments; i++) {
        const Vector3 p = primCirclePoint(centre, radius, step * static_cast<float>(i), axis);
        glDll.glVertex3f(p.x, p.y, p.z);
    }
    glDll.glEnd();
    // Spokes need their own GL_LINES batch, and their spacing ignores the segment count: with 4
    // segments and 8 spokes, every second tip pokes past its chord, which is only 0.707 of the
    // radius away at its middle.
    if (spokes > 0) {
        glDll.glBegin(GL_LINES);
        const float spokeStep = 6.28318530718f / static_cast<float>(spokes);
        for (int32_t i = 0; i < spokes; i++) {
            const Vector3 p = primCirclePoint(centre, radius, spokeStep * static_cast<float>(i), axis);
            glDll.glVertex3f(centre->x, centre->y, centre->z);
            glDll.glVertex3f(p.x, p.y, p.z);
        }
        glDll.glEnd();
    }
}
