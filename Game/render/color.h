// Colour utilities: conversions between RGB and the HSV and HLS models,
// blends and scalings of packed colours, a grey level and the nearest entry
// of a palette.  Pure functions; nothing is kept.
//
// Float components are 0..1; hue is in whole turns (0 <= hue < 1), -1 for an
// achromatic colour.
#pragma once
#include <cstdint>

// A packed colour: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
using ColorRGBA = uint32_t;

constexpr ColorRGBA colorRGBA(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha = 255)
{
    return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16 | (alpha & 0xFF) << 24;
}
constexpr uint32_t colorRed(ColorRGBA c)
{
    return c & 0xFF;
}
constexpr uint32_t colorGreen(ColorRGBA c)
{
    return (c >> 8) & 0xFF;
}
constexpr uint32_t colorBlue(ColorRGBA c)
{
    return (c >> 16) & 0xFF;
}
constexpr uint32_t colorAlpha(ColorRGBA c)
{
    return c >> 24;
}

void colorToHSV(float* hue, float* saturation, float* value, float r, float g, float b);
// Sectors outside 0..5 (a hue outside 0..1) leave the outputs unwritten.
void colorFromHSV(float* r, float* g, float* b, float hue, float saturation, float value);
void colorToHLS(float* hue, float* lightness, float* saturation, float r, float g, float b);
void colorFromHLS(float* r, float* g, float* b, float hue, float lightness, float saturation);
// One channel of HLS to RGB: hue wrapped once into 0..1.
float colorHueComponent(float m1, float m2, float hue);
// The palette entry nearest the colour by the sum of channel differences
// (alpha ignored; the first of equals).  count >= 1.
int32_t colorNearestIndex(ColorRGBA colour, const ColorRGBA* palette, int32_t count);
// (red x 15007 + green x 38469 + blue x 7471) >> 16.
int32_t colorGreyLevel(ColorRGBA colour);
// Each channel times the low byte of 255 x factor, / 256 (factors above 1
// wrap through the byte); alpha 255.
ColorRGBA colorScale(ColorRGBA colour, float factor);
// colorScale with the factor held to 0..1.
ColorRGBA colorScaleClamped(ColorRGBA colour, float factor);
// a x k + b x (255 - k), / 256, with k the low byte of 255 x t; alpha 255.
ColorRGBA colorBlend(ColorRGBA a, ColorRGBA b, float t);
