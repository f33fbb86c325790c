// The star shell: random points between two radii, each with a colour of
// its own around a brightness.
#include "render/starshell.h"

#include <cstddef>

#include "core/mem.h"
#include "core/rng.h"

uint32_t NumStars = 800;
uint32_t NumBigStars = 175;
uint32_t starMaxColor = 0;
uint32_t starMinColor = 0;
uint32_t starRedVariance = 0;
uint32_t starGreenVariance = 0;
uint32_t starBlueVariance = 0;

const TweakEntry starShellTweakTable[] = {
    TWEAK_ROW(NumStars, tweakReadUint),        TWEAK_ROW(NumBigStars, tweakReadUint),
    TWEAK_ROW(starMaxColor, tweakReadUint),    TWEAK_ROW(starMinColor, tweakReadUint),
    TWEAK_ROW(starRedVariance, tweakReadUint), TWEAK_ROW(starGreenVariance, tweakReadUint),
    TWEAK_ROW(starBlueVariance, tweakReadUint), {nullptr, nullptr, nullptr, 0},
};

namespace {

constexpr int STAR_STREAM = 0;
constexpr double TWO_TO_32 = 4294967296.0;
constexpr double TWO_PI = 6.283185307179586;

float unitDraw()
{
    return float(double(rngNext(STAR_STREAM)) / TWO_TO_32);
}

float angleDraw()
{
    return float(double(rngNext(STAR_STREAM)) * TWO_PI / TWO_TO_32);
}

// r mod range, where a range of 0 (a script without the keys) gives 0
// instead of a division by zero; the number is drawn either way, so the
// stream stays where the sky's other points expect it.
uint32_t spreadDraw(uint32_t range)
{
    const uint32_t r = rngNext(STAR_STREAM);
    return range != 0 ? r % range : 0;
}

// A channel around the brightness; as unsigned, anything from 256 up
// (a result below 0 among them) is cut to 255.
uint8_t channelDraw(uint32_t brightness, uint32_t variance)
{
    const uint32_t value = brightness + spreadDraw(2 * variance) - variance;
    return uint8_t(value >= 256 ? 255 : value);
}

} // namespace

void starShellPoint(StarShellPoint* point, float inner, float outer)
{
    const float radius = float(double(rngNext(STAR_STREAM)) * double(outer - inner) / TWO_TO_32 + double(inner));
    const float a = angleDraw();
    const float b = angleDraw();
    const float c = angleDraw();
    Matrix3 rx, ry, rz;
    mat3RotX(&rx, mathCos(a), mathSin(a));
    mat3RotY(&ry, mathCos(b), mathSin(b));
    mat3RotZ(&rz, mathCos(c), mathSin(c));
    const Vector3 start = {0.0f, 0.0f, radius};
    Vector3 p1, p2;
    mat3TransformVec(&p1, &rx, &start);
    mat3TransformVec(&p2, &ry, &p1);
    mat3TransformVec(&point->position, &rz, &p2);
    point->value = unitDraw();
    const uint32_t brightness = starMinColor + spreadDraw(starMaxColor - starMinColor);
    point->red = channelDraw(brightness, starRedVariance);
    point->green = channelDraw(brightness, starGreenVariance);
    point->blue = channelDraw(brightness, starBlueVariance);
    point->colour = colorRGBA(point->red, point->green, point->blue, 255);
}

StarShell* starShellCreate(uint32_t count, float inner, float outer)
{
    const size_t bytes = offsetof(StarShell, points) + sizeof(StarShellPoint) * (count > 0 ? count : 1);
    auto* shell = static_cast<StarShell*>(memAlloc(bytes, 0));
    shell->count = count;
    shell->inner = inner;
    shell->outer = outer;
    for (uint32_t i = 0; i < count; ++i) {
        starShellPoint(&shell->points[i], inner, outer);
    }
    return shell;
}

void starShellFree(StarShell* shell)
{
    memRelease(shell);
}
