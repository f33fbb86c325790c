// Colour utilities.
#include "render/color.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The hue of a chromatic colour from its maximum channel (in turns).
float colorHue(float r, float g, float b, float max, float delta)
{
    // delta must not be 0; both callers deal with grey first. Comparing with == is sound because
    // max is a copy of one of the channels. Each maximum channel owns a third of the circle: pure
    // green gives (2 + 0) / 6 = 1/3.
    float hue;
    if (r == max) {
        hue = (g - b) / delta;
    } else if (g == max) {
        hue = 2.0f + (b - r) / delta;
    } else {
        hue = 4.0f + (r - g) / delta;
    }
    hue /= 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5 / 6 = -0.083, which wraps to
    // 0.917.
    if (hue < 0.0f) {
        hue += 1.0f;
    }
    return hue;
}

ColorRGBA colorScaledBy(ColorRGBA c, uint32_t k)
{
    // k is at most 255 and the shift divides by 256, so even the full factor darkens slightly: 200
    // x 255 >> 8 = 199. Alpha is not carried over but becomes 255.
    return colorRGBA((colorRed(c) * k) >> 8, (colorGreen(c) * k) >> 8, (colorBlue(c) * k) >> 8);
}

} // namespace

void colorToHSV(float* hue, float* saturation, float* value, float r, float g, float b)
{
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    *value = max;
    *saturation = max != 0.0f ? (max - min) / max : 0.0f;
    *hue = *saturation == 0.0f ? -1.0f : colorHue(r, g, b, max, max - min);
}

void colorFromHSV(float* r, float* g, float* b, float hue, float saturation, float value)
{
    // Must come before the sector lookup, since a grey from colorToHSV carries hue -1.
    if (saturation == 0.0f) {
        *r = *g = *b = value;
        return;
    }
    // A full turn is the same as 0, but would give sector 6, past the end of the table.
    if (hue == 1.0f) {
        hue = 0.0f;
    }
    // The whole part of h picks one of six sectors and the fraction blends within it. Hue 0.25
    // with saturation and value 1 gives h = 1.5, sector 1, p = 0 and q = 0.5, hence (0.5, 1, 0).
    const float h = hue * 6.0f;
    const float i = std::floor(h);
    const float f = h - i;
    const float p = value * (1.0f - saturation);
    const float q = value * (1.0f - saturation * f);
    const float t = value * (1.0f - saturation * (1.0f - f));
    const float sectors[6][3] = {{value, t, p}, {q, value, p}, {p, value, t},
                                 {p, q, value}, {t, p, value}, {value, p, q}};
    if (i < 0.0f || i > 5.0f) {
        return;
    }
    const float* rgb = sectors[int(i)];
    *r = rgb[0];
    *g = rgb[1];
    *b = rgb[2];
}

void colorToHLS(float* hue, float* lightness, float* saturation, float r, float g, float b)
{
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    *lightness = (max + min) / 2.0f;
    // Leaves before the divisions below, whose divisor would be 0 for black or white.
    if (max == min) {
        *saturation = 0.0f;
        *hue = -1.0f;
        return;
    }
    const float delta = max - min;
    *saturation = *lightness >= 0.5f ? delta / (2.0f - max - min) : delta / (max + min);
    *hue = colorHue(r, g, b, max, delta);
}

void colorFromHLS(float* r, float* g, float* b, float hue, float lightness, float saturation)
{
    // m2 is the highest channel and m1 the lowest, with the lightness midway. Lightness 0.5 and
    // saturation 1 give m2 = 1 and m1 = 0.
    const float m2 =
        lightness < 0.5f ? lightness * (1.0f + saturation) : lightness + saturation - lightness * saturation;
    const float m1 = 2.0f * lightness - m2;
    if (saturation == 0.0f) {
        *r = *g = *b = lightness;
        return;
    }
    *r = colorHueComponent(m1, m2, hue + 1.0f / 3.0f);
    *g = colorHueComponent(m1, m2, hue);
    *b = colorHueComponent(m1, m2, hue - 1.0f / 3.0f);
}

float colorHueComponent(float m1, float m2, float hue)
{
    if (hue > 1.0f) {
        hue -= 1.0f;
    } else if (hue < 0.0f) {
        hue += 1.0f;
    }
    // The channel rises from m1 to m2 over the first sixth, holds m2 up to a half, falls back
    // until two thirds and then stays at m1. The callers shift the hue by a third of a turn for
    // red and blue.
    if (hue < 1.0f / 6.0f) {
        return m1 + (m2 - m1) * hue * 6.0f;
    }
    if (hue < 0.5f) {
        return m2;
    }
    if (hue < 2.0f / 3.0f) {
        return m1 + (m2 - m1) * (2.0f / 3.0f - hue) * 6.0f;
    }
    return m1;
}

int32_t colorNearestIndex(ColorRGBA colour, const ColorRGBA* palette, int32_t count)
{
    int32_t best = 0;
    // Above the largest possible distance, 3 x 255 = 765, so the first entry is always taken.
    int32_t bestDistance = 0x7FFFFFFF;
    for (int32_t i = 0; i < count; i++) {
        // The channels are unsigned, so they are made signed before subtracting; otherwise a
        // negative difference would wrap.
        const int32_t distance = std::abs(int32_t(colorRed(colour)) - int32_t(colorRed(palette[i]))) +
                                 std::abs(int32_t(colorGreen(colour)) - int32_t(colorGreen(palette[i]))) +
                                 std::abs(int32_t(colorBlue(colour)) - int32_t(colorBlue(palette[i])));
        if (distance == 0) {
            return i;
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

int32_t colorGreyLevel(ColorRGBA c)
{
    // The weights add up to 60947, less than 65536, so white gives 237 rather than 255.
    return int32_t((colorRed(c) * 15007 + colorGreen(c) * 38469 + colorBlue(c) * 7471) >> 16);
}

ColorRGBA colorScale(ColorRGBA colour, float factor)
{
    // Going through int32_t keeps a negative factor defined before the mask. A factor of 1.5 gives
    // 382, whose low byte is 126.
    return colorScaledBy(colour, uint32_t(int32_t(255.0f * factor)) & 0xFF);
}

ColorRGBA colorScaleClamped(ColorRGBA colour, float factor)
{
    const uint32_t k = factor < 0.0f ? 0 : factor > 1.0f ? 255 : uint32_t(255.0f * factor);
    return colorScaledBy(colour, k);
}

ColorRGBA colorBlend(ColorRGBA a, ColorRGBA b, float t)
{
    // t = 1 gives a its full weight and t = 0 gives it to b. At 0.5 k is 127, so channels 200 and
    // 100 blend to (25400 + 12800) >> 8 = 149.
    const uint32_t k = uint32_t(int32_t(255.0f * t)) & 0xFF;
    return colorRGBA((colorRed(a) * k + colorRed(b) * (255 - k)) >> 8,
                     (colorGreen(a) * k + colorGreen(b) * (255 - k)) >> 8,
                     (colorBlue(a) * k + colorBlue(b) * (255 - k)) >> 8);
}
