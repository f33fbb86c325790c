// The software 2-D layer's drawing into the back buffer: fills, ramps, dots,
// lines, triangles, pictures, the cursor's save-under copies and the pixel
// blocks of glDrawPixels.  Everything is clipped to the buffer.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "render/glc.h"
#include "render/prim.h"

// Buffer rows run opposite to screen y, so callers pass topRow - y. Nothing is checked here:
// column and row must already lie in the buffer.
static uint32_t* glcPixel(int32_t column, int32_t row)
{
    return &glcBuffer.pixels[size_t(row) * size_t(glcBuffer.width) + size_t(column)];
}

static bool glcInside(int32_t column, int32_t row)
{
    return column >= 0 && column < glcBuffer.width && row >= 0 && row < glcBuffer.height &&
           !glcBuffer.pixels.empty();
}

static constexpr uint32_t GLC_OPAQUE = 0xFF000000u;

// The columns and buffer rows a rectangle covers, clipped to the buffer:
// columns c0..c1 (excluded), rows r0..r1 (excluded); false when empty.
struct GlcSpan {
    // The columns are clamped, but r0 and r1 can lie outside the buffer, so users clamp or skip
    // rows themselves.
    int32_t c0, c1, r0, r1;
};

static bool glcRectSpan(const PrimRect* rect, GlcSpan* span)
{
    if (glcBuffer.pixels.empty() || rect->y0 >= rect->y1 || rect->x0 >= rect->x1) {
        return false;
    }
    span->c0 = std::max(rect->x0, 0);
    span->c1 = std::min(rect->x1, glcBuffer.width);
    // y1 gives the first row because y and rows run opposite ways: with topRow 479, y 0 to 10
    // becomes rows 469 up to but not including 479.
    span->r0 = glcBuffer.topRow - rect->y1;
    span->r1 = glcBuffer.topRow - rect->y0;
    return span->c0 < span->c1;
}

static void glcRectFillOp(const PrimRect* rect, ColorRGBA colour, bool blend)
{
    GlcSpan span;
    if (!glcRectSpan(rect, &span)) {
        return;
    }
    // The weights a and 256 - a add up to 256, which the shift by 8 divides out: alpha 128 puts
    // 200 over 100 as (100 * 128 + 200 * 128) >> 8 = 150. At alpha 255 the old colour still counts
    // for 1/256, so 200 over 0 gives 199.
    const uint32_t a = colorAlpha(colour);
    for (int32_t row = std::max(span.r0, 0); row < std::min(span.r1, glcBuffer.height); ++row) {
        uint32_t* pixel = glcPixel(span.c0, row);
        for (int32_t column = span.c0; column < span.c1; ++column, ++pixel) {
            if (!blend) {
                *pixel = colour | GLC_OPAQUE;
                continue;
            }
            const uint32_t d = *pixel;
            const uint32_t r = (colorRed(d) * (256 - a) + colorRed(colour) * a) >> 8;
            const uint32_t g = (colorGreen(d) * (256 - a) + colorGreen(colour) * a) >> 8;
            const uint32_t b = (colorBlue(d) * (256 - a) + colorBlue(colour) * a) >> 8;
            *pixel = colorRGBA(r, g, b, 255);
        }
    }
    glcDirtyAdd(span.c0, span.r0, span.c1 - 1, span.r1 - 1);
}

void glcRectFill(const PrimRect* rect, ColorRGBA colour)
{
    glcRectFillOp(rect, colour, false);
}

void glcRectBlend(const PrimRect* rect, ColorRGBA colour)
{
    glcRectFillOp(rect, colour, true);
}

// A left-to-right ramp from colours[0] to colours[2], the same in each row; colours[1] and the
// alphas are not read.
void glcRectGradient(const PrimRect* rect, const ColorRGBA* colours)
{
    GlcSpan span;
    if (!glcRectSpan(rect, &span)) {
        return;
    }
    const int32_t start[3] = {int32_t(colorRed(colours[0])), int32_t(colorGreen(colours[0])),
                              int32_t(colorBlue(colours[0]))};
    const int32_t end[3] = {int32_t(colorRed(colours[2])), int32_t(colorGreen(colours[2])),
                            int32_t(colorBlue(colours[2]))};
    // The ramp is laid over the columns left after clipping, not the full rectangle. glcRectSpan
    // returned true, so the width is at least 1 and can be divided by.
    const int32_t width = span.c1 - span.c0;
    int32_t step[3];
    for (int i = 0; i < 3; ++i) {
        // Whole-number steps lose the remainder: 0 to 255 over 100 columns steps by 2, and the
        // last column holds 198.
        step[i] = (end[i] - start[i]) / width;
    }
    for (int32_t row = std::max(span.r0, 0); row < std::min(span.r1, glcBuffer.height); ++row) {
        int32_t channel[3] = {start[0], start[1], start[2]};
        uint32_t* pixel = glcPixel(span.c0, row);
        for (int32_t column = span.c0; column < span.c1; ++column, ++pixel) {
            *pixel = colorRGBA(uint32_t(channel[0]), uint32_t(channel[1]), uint32_t(channel[2]), 255);
            for (int i = 0; i < 3; ++i) {
                channel[i] = std::max(std::min(channel[i] + step[i], end[i]), 0);
            }
        }
    }
    glcDirtyAdd(span.c0, span.r0, span.c1 - 1, span.r1 - 1);
}

// One pixel at a screen point when it lies in the buffer; not marked dirty.
static void glcPut(int32_t x, int32_t y, ColorRGBA colour)
{
    const int32_t row = glcBuffer.topRow - y;
    if (glcInside(x, row)) {
        *glcPixel(x, row) = colour | GLC_OPAQUE;
    }
}

// Any size above 1 gives the same 2 x 2 dot. If the point itself lies outside the buffer nothing
// is drawn; the other three pixels are clipped one by one.
void glcPlot(int32_t x, int32_t y, int32_t size, ColorRGBA colour)
{
    const int32_t row = glcBuffer.topRow - y;
    if (!glcInside(x, row)) {
        return;
    }
    glcPut(x, y, colour);
    if (size > 1) {
        glcPut(x + 1, y, colour);
        glcPut(x, y + 1, colour);
        glcPut(x + 1, y + 1, colour);
    }
    glcDirtyAdd(x, row, x + 1, row - 1);
}

// Bresenham stepping: each pass moves one pixel along the longer axis, and d decides when the
// shorter one moves too. The end point is not drawn, so a line of no length draws nothing.
void glcLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t thickness, ColorRGBA colour)
{
    const int32_t dx = std::abs(x1 - x0);
    const int32_t dy = std::abs(y1 - y0);
    if (glcBuffer.pixels.empty() || (dx == 0 && dy == 0)) {
        return;
    }
    const int32_t sx = x1 >= x0 ? 1 : -1;
    const int32_t sy = y1 >= y0 ? 1 : -1;
    // The brush lies across the direction of travel: thickness 1 covers 0 to 0, 2 covers -1 to 0,
    // 3 covers -1 to 1, and 0 gives an empty range that plots nothing.
    const int32_t first = -(thickness / 2);
    const int32_t last = thickness - 1 - thickness / 2;
    const bool alongX = dy < dx;
    const int32_t major = alongX ? dx : dy;
    const int32_t minor = alongX ? dy : dx;
    // From (0, 0) to (5, 2), d starts at 2 * 2 - 5 = -1 and the points are (0, 0), (1, 0), (2, 1),
    // (3, 1) and (4, 2).
    int32_t d = 2 * minor - major;
    int32_t x = x0;
    int32_t y = y0;
    for (int32_t i = 0; i < major; ++i) {
        for (int32_t across = first; across <= last; ++across) {
            if (alongX) {
                glcPut(x, y + across, colour);
            } else {
                glcPut(x + across, y, colour);
            }
        }
        if (d >= 0) {
            if (alongX) {
                y += sy;
            } else {
                x += sx;
            }
            d += 2 * minor - 2 * major;
        } else {
            d += 2 * minor;
        }
        if (alongX) {
            x += sx;
        } else {
            y += sy;
        }
    }
    // glcPut marks nothing dirty, so the whole line is marked here, widened by the brush's longer
    // side.
    const int32_t reach = std::max(std::abs(first), std::abs(last));
    glcDirtyAdd(std::min(x0, x1) - reach, glcBuffer.topRow - std::max(y0, y1) - reach, std::max(x0, x1) + reach,
                glcBuffer.topRow - std::min(y0, y1) + reach);
}

// The edge from (xa, ya) to (xb, yb) into the span table: slot 0 when it
// runs downwards, 1 when upwards.
static void glcEdgeScan(int32_t xa, int32_t ya, int32_t xb, int32_t yb)
{
    if (ya == yb) {
        return;
    }
    const int slot = ya < yb ? 0 : 1;
    const int32_t topY = std::min(ya, yb);
    const int32_t bottomY = std::max(ya, yb);
    // Measuring from the end with the smaller y, whichever way the edge runs, gives two triangles
    // that share an edge the same values along it.
    const float topX = float(ya < yb ? xa : xb);
    const float slope = float(ya < yb ? xb - xa : xa - xb) / float(bottomY - topY);
    // The bottom y is left out and the range is held to the table's rows. An edge from (10, 0) to
    // (20, 5) has slope 2 and stores 16 at y 3.
    for (int32_t y = std::max(topY, 0); y < std::min(bottomY, GLC_SPAN_ROWS); ++y) {
        glcBuffer.spans[y][slot] = topX + slope * float(y - topY);
    }
}

void glcTriangleFill(const int32_t* p, ColorRGBA colour)
{
    if (glcBuffer.pixels.empty()) {
        return;
    }
    // The edges form one closed walk, A to C to B to A, so each y from top up to bottom is crossed
    // once downwards and once upwards. Both slots are therefore rewritten before they are read,
    // and nothing remains from an earlier triangle.
    glcEdgeScan(p[0], p[1], p[4], p[5]); // A to C
    glcEdgeScan(p[2], p[3], p[0], p[1]); // B to A
    glcEdgeScan(p[4], p[5], p[2], p[3]); // C to B
    const int32_t top = std::min({p[1], p[3], p[5]});
    const int32_t bottom = std::max({p[1], p[3], p[5]});
    for (int32_t y = std::max(top, 0); y < std::min(bottom, GLC_SPAN_ROWS); ++y) {
        const auto a = int32_t(std::lround(glcBuffer.spans[y][0]));
        const auto b = int32_t(std::lround(glcBuffer.spans[y][1]));
        // Which slot is the left one depends on the winding, so either order is accepted. Leaving
        // out the right end keeps neighbours on a shared edge from painting the same pixels.
        for (int32_t x = std::min(a, b); x < std::max(a, b); ++x) {
            glcPut(x, y, colour);
        }
    }
    const int32_t left = std::min({p[0], p[2], p[4]});
    const int32_t right = std::max({p[0], p[2], p[4]});
    glcDirtyAdd(left, glcBuffer.topRow - bottom, right, glcBuffer.topRow - top);
}

void glcTriangleOutline(const int32_t* p, int32_t thickness, ColorRGBA colour)
{
    glcLine(p[0], p[1], p[2], p[3], thickness, colour);
    glcLine(p[2], p[3], p[4], p[5], thickness, colour);
    glcLine(p[4], p[5], p[0], p[1], thickness, colour);
}

void glcRectOutline(const PrimRect* rect, int32_t thickness, ColorRGBA colour)
{
    // glcLine omits its end point, so each side aims one pixel past its last one. For x 0 to 4 and
    // y 0 to 3 the first side covers x 0 to 3 and the second y 0 to 2.
    const int32_t right = rect->x1 - 1;
    const int32_t bottom = rect->y1 - 1;
    glcLine(rect->x0, rect->y0, rect->x1, rect->y0, thickness, colour);
    glcLine(right, rect->y0, right, rect->y1, thickness, colour);
    glcLine(rect->x1 - 1, bottom, rect->x0 - 1, bottom, thickness, colour);
    glcLine(rect->x0, bottom, rect->x0, rect->y0 - 1, thickness, colour);
}

// Picture row 0 lands at the rectangle's lower edge on screen; flip starts from the last row
// instead. Pixels are four bytes without a palette and one-byte indices with one, and the colours
// are stored as they are, alpha included.
void glcImageDraw(const PrimRect* rect, int32_t width, int32_t height, const void* pixels, const ColorRGBA* palette,
                  int32_t flip)
{
    GlcSpan span;
    if (pixels == nullptr || width <= 0 || height <= 0 || !glcRectSpan(rect, &span)) {
        return;
    }
    // Columns cut off at the left are skipped in the picture too: with x0 at -5 each row starts at
    // picture column 5.
    const int32_t skip = span.c0 - rect->x0;
    const int32_t columns = std::min(span.c1 - span.c0, width - skip);
    for (int32_t i = 0; i < std::min(span.r1 - span.r0, height); ++i) {
        const int32_t row = span.r0 + i;
        // Rows outside the buffer are passed over while i goes on counting, which keeps picture
        // and buffer rows in step.
        if (row < 0 || row >= glcBuffer.height || columns <= 0) {
            continue;
        }
        const size_t source = size_t(flip ? height - 1 - i : i) * size_t(width) + size_t(skip);
        uint32_t* pixel = glcPixel(span.c0, row);
        if (palette == nullptr) {
            std::memcpy(pixel, static_cast<const uint8_t*>(pixels) + source * 4, size_t(columns) * 4);
        } else {
            const auto* from = static_cast<const uint8_t*>(pixels) + source;
            for (int32_t j = 0; j < columns; ++j) {
                pixel[j] = palette[from[j]];
            }
        }
    }
    glcDirtyAdd(span.c0, span.r0, span.c1 - 1, span.r1 - 1);
}

void glcImageDrawScaled(const PrimRect* rect, int32_t width, int32_t height, const void* pixels,
                        const ColorRGBA* palette, int32_t flip)
{
    const int32_t rw = rect->x1 - rect->x0;
    const int32_t rh = rect->y1 - rect->y0;
    if ((rw == width && rh == height) || rw <= 0 || rh <= 0 || width <= 0 || height <= 0 || pixels == nullptr) {
        glcImageDraw(rect, width, height, pixels, palette, flip);
        return;
    }
    const size_t bytes = palette == nullptr ? 4 : 1;
    std::vector<uint8_t> scaled(size_t(rw) * size_t(rh) * bytes);
    const auto* source = static_cast<const uint8_t*>(pixels);
    // Rounding can reach one past the last row, hence the limit: 2 rows stretched to 4 round to 0,
    // 1, 1, 2, and the 2 is held at 1. Pixels are picked, not mixed, as palette indices cannot be
    // averaged.
    for (int32_t j = 0; j < rh; ++j) {
        // The nearest source row and column, held inside the picture.
        const auto sy = std::min(int32_t(std::lround(double(j) * height / rh)), height - 1);
        for (int32_t i = 0; i < rw; ++i) {
            const auto sx = std::min(int32_t(std::lround(double(i) * width / rw)), width - 1);
            std::copy_n(source + (size_t(sy) * size_t(width) + size_t(sx)) * bytes, bytes,
                        scaled.data() + (size_t(j) * size_t(rw) + size_t(i)) * bytes);
        }
    }
    glcImageDraw(rect, rw, rh, scaled.data(), palette, flip);
}

// A nonzero read saves the area, zero puts it back. The buffer must hold (w + 2) * (h + 2) pixels:
// 1156 for 32 x 32.
void glcPixelsCopy(uint32_t* buffer, int32_t w, int32_t h, int32_t x, int32_t y, int32_t read)
{
    if (glcBuffer.pixels.empty() || buffer == nullptr || w < 0 || h < 0) {
        return;
    }
    size_t at = 0;
    for (int32_t screenRow = y + h + 1; screenRow >= y; --screenRow) {
        const int32_t row = glcBuffer.topRow - screenRow;
        // The position advances for pixels outside as well, so a save and a restore with the same
        // arguments agree. Those pixels are saved as 0 and not written back.
        for (int32_t column = x - 1; column <= x + w; ++column, ++at) {
            const bool inside = glcInside(column, row);
            if (read) {
                buffer[at] = inside ? *glcPixel(column, row) : 0u;
            } else if (inside) {
                *glcPixel(column, row) = buffer[at];
            }
        }
    }
    if (!read) {
        glcDirtyAdd(x - 1, glcBuffer.topRow - (y + h + 1), x + w, glcBuffer.topRow - y);
    }
}

// The raster position is already a buffer column and row, so topRow plays no part, and later
// source rows go to higher buffer rows.
void glcPixelsWrite(GLenum format, int32_t w, int32_t h, const void* pixels)
{
    if (glcBuffer.pixels.empty() || pixels == nullptr || w <= 0 || h <= 0) {
        return;
    }
    const int32_t x0 = glcBuffer.rasterX;
    const int32_t y0 = glcBuffer.rasterY;
    glcDirtyAdd(x0, y0, x0 + w - 1, y0 + h - 1);
    const int32_t first = std::max(0, -x0);
    const int32_t last = std::min(w, glcBuffer.width - x0);
    // With blending or the alpha test on, pixels of alpha 0 are left out; any other alpha replaces
    // the pixel in full.
    const bool keyed = glcBuffer.blend || glcBuffer.alphaTest;
    for (int32_t j = 0; j < h; ++j) {
        const int32_t row = y0 + j;
        if (row < 0 || row >= glcBuffer.height) {
            continue;
        }
        for (int32_t i = first; i < last; ++i) {
            uint32_t* pixel = glcPixel(x0 + i, row);
            const size_t source = size_t(j) * size_t(w) + size_t(i);
            if (format == GL_RGBA) {
                uint32_t value;
                std::memcpy(&value, static_cast<const uint8_t*>(pixels) + source * 4, 4);
                if (!keyed || colorAlpha(value) != 0) {
                    *pixel = value | GLC_OPAQUE;
                }
            } else {
                const uint32_t coverage = static_cast<const uint8_t*>(pixels)[source];
                if (coverage != 0) {
                    // Formats other than GL_RGBA are read as one coverage byte per pixel. Coverage
                    // 16 gives the current colour and 8 gives half, 200 * 128 / 256 = 100; the
                    // pixel underneath is replaced, not mixed in.
                    const uint32_t scale = coverage * 16;
                    *pixel = colorRGBA(glcBuffer.colour[0] * scale / 256, glcBuffer.colour[1] * scale / 256,
                                       glcBuffer.colour[2] * scale / 256, 255);
                }
            }
        }
    }
}
