// The sensors map's dots: a point of its size where the renderer draws large
// points; elsewhere a big dot of an object seen on screen becomes a 2 x 2
// pixel square, queued while a blob is drawn and filled after it.
#include <GL/gl.h>

#include "ingame/smlocal.h"
#include "render/glcap.h"
#include "render/prim.h"

namespace {

struct SmSquareDot {
    float x, y; // projected, -1 to 1
    ColorRGBA colour;
};
constexpr int32_t SM_SQUARE_DOTS = 256;
SmSquareDot smSquareDots[SM_SQUARE_DOTS];
int32_t smSquareDotCount = 0;
// Asked once a frame.
bool smLargePoints = true;

} // namespace

void smDotsBegin()
{
    smLargePoints = glCapSupported(GL_POINT_SIZE) != 0;
    smSquareDotCount = 0;
}

void smSquareDotQueue(float sx, float sy, ColorRGBA colour)
{
    if (smSquareDotCount == SM_SQUARE_DOTS) {
        smSquareDotsDraw(); // a crowded blob: the full queue is drawn and starts over
    }
    smSquareDots[smSquareDotCount++] = {sx, sy, colour};
}

void smDot(const Vector3* position, float sx, float sy, float sr, float size, ColorRGBA colour)
{
    if (smLargePoints || size <= 1.0f) {
        primPointSized3D(position, size, colour);
    } else if (sr > 0.0f) {
        smSquareDotQueue(sx, sy, colour);
    } else {
        primPoint3D(position, colour);
    }
}

void smSquareDotsDraw()
{
    if (smSquareDotCount == 0) {
        return;
    }
    primEnter2D();
    for (int32_t i = 0; i < smSquareDotCount; ++i) {
        const SmSquareDot& dot = smSquareDots[i];
        if (int32_t x, y; smScreenPixel(dot.x, dot.y, &x, &y)) {
            const PrimRect square = {x, y, x + 2, y + 2};
            primRectFill2D(&square, dot.colour);
        }
    }
    primLeave2D();
    smSquareDotCount = 0;
}
