// Software vertex shading.
//
// Lit colour of a normal n (per channel, 0-255 scale, then capped at 255 and
// truncated):
//   ambient term = (global ambient + sum of the light ambients) x material
//                  ambient x 255 + 127 x brightness level
//   colour       = ambient term + sum over the lights with d = dot(light
//                  direction in object space, n) > 0 of light diffuse x
//                  material diffuse x 255 d
// and with an override amount a: colour x min(1.1 - a, 1) + override channel
// / 256 x 255 a.  Alpha is the material diffuse alpha (capped at 1) x 255.
#include "render/shade.h"

#include <cmath>
#include <cstring>

#include "core/calllog.h"
#include "core/debug.h"
#include "render/gldll.h"
#include "render/meshdraw.h"

// Turns normals into lit colour bytes on the CPU in two stages. Setters store light colours,
// material, ambient colour and brightness in one shared state; shadeFrameSetup folds them into an
// ambient term, diffuse products and an alpha byte, and shadeNormalColorGet works from those
// results. A change to those inputs therefore shows after the next shadeFrameSetup. Directions
// take another path: shadeLightTransform stores them, and a matrix push or pop carries them into
// object space. shadeVerticesLit bypasses the folded values and reads eye-space directions and
// exponents.
float shadeBrightness = 0.15f;
float shadeBrightnessOffset = 0.15f * 127.0f;
int32_t shadeLightCount = 1;

namespace {

constexpr float DEFAULT_EXPONENTS[3] = {11.0f, 2.0f, 4.0f};

struct ShadeLight {
    float diffuse[4];
    float ambient[4];
    // Refreshed by shadeFrameSetup for the lights within shadeLightCount; the slot of an unlit
    // light keeps its old product.
    float diffuseProduct[3];
    float eyeDirection[4];
    float worldDirection[4];
    float objectDirection[3];
};

// Per program: the module's state, reset by shadeInit.
struct {
    float exponents[3] = {11.0f, 2.0f, 4.0f};
    float globalAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    float materialAmbient[4] = {0, 0, 0, 1};
    float materialDiffuse[4] = {0, 0, 0, 1};
    ShadeLight lights[2] = {};
    // Entry 0 is zero until shadeInit writes the identity; with a zero matrix the object
    // directions come out zero and no light adds to a colour.
    Matrix3 stack[SHADE_STACK_DEPTH] = {};
    int32_t depth = 0;
    int32_t refused = 0; // pushes refused beyond the stack, still to pop
    bool refusalReported = false;
    float ambientTerm[3] = {0, 0, 0};
    uint8_t alphaByte = 255;
    float overrideAmount = 0.0f;
    ColorRGBA overrideColour = 0xFFFFFFFF;
    float overrideChannels[3] = {255.0f / 256, 255.0f / 256, 255.0f / 256};
} shade;

void brightnessOffsetSet()
{
    shadeBrightnessOffset = 127.0f * shadeBrightness;
}

// Since dot(transpose(m) x w, n) equals dot(w, m x n), turning the lights once per matrix change
// saves turning each normal into world space. Both lights are updated whatever shadeLightCount is.
void objectDirectionsUpdate()
{
    const Matrix3& m = shade.stack[shade.depth];
    for (ShadeLight& light : shade.lights) {
        const float* w = light.worldDirection;
        // transpose(m) x w: the columns of m dotted with w.
        light.objectDirection[0] = m.m11 * w[0] + m.m21 * w[1] + m.m31 * w[2];
        light.objectDirection[1] = m.m12 * w[0] + m.m22 * w[1] + m.m32 * w[2];
        light.objectDirection[2] = m.m13 * w[0] + m.m23 * w[1] + m.m33 * w[2];
    }
}

void normalise3(float* v)
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0.0f) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
}

// Clamps before converting because turning a float outside the byte's range into uint8_t is
// undefined. The fraction is dropped: 44.55 gives 44, 300 gives 255, and a negative value or NaN
// gives 0.
uint8_t channelByte(float c)
{
    if (c >= 255.0f) {
        return 255;
    }
    return c > 0.0f ? uint8_t(c) : 0;
}

} // namespace

// Restores the exponents, the bottom of the stack and the brightness; lights, material, ambient
// colour and override keep their last values. Object directions follow at the next push or pop.
void shadeInit()
{
    CALL_TRACE();
    std::memcpy(shade.exponents, DEFAULT_EXPONENTS, sizeof shade.exponents);
    shade.stack[0] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    shade.depth = 0;
    shade.refused = 0;
    shadeBrightness = 0.15f;
    brightnessOffsetSet();
}

void shadeClose()
{
    CALL_TRACE();
}

void shadeBrighten()
{
    shadeBrightness += 0.05f;
    brightnessOffsetSet();
}

void shadeDarken()
{
    shadeBrightness -= 0.05f;
    if (shadeBrightness < 0.0f) {
        shadeBrightness = 0.0f;
    }
    brightnessOffsetSet();
}

// A slider of 40 gives level 0.4 and offset 50.8; the value is not clamped here.
void shadeBrightnessSet(int32_t slider)
{
    shadeBrightness = float(slider) * 0.01f;
    brightnessOffsetSet();
}

int32_t shadeBrightnessGet()
{
    // Rounded: the level is slider / 100 in float, which truncation would
    // read back one lower for many sliders (0.29f is below 0.29).
    return int32_t(std::lround(100.0f * shadeBrightness));
}

void shadeAmbientSet(const float rgba[4])
{
    std::memcpy(shade.globalAmbient, rgba, sizeof shade.globalAmbient);
}

void shadeMaterialSet(const float* ambient, const float* diffuse)
{
    if (ambient) {
        std::memcpy(shade.materialAmbient, ambient, sizeof shade.materialAmbient);
    }
    if (diffuse) {
        std::memcpy(shade.materialDiffuse, diffuse, sizeof shade.materialDiffuse);
    }
}

void shadeLightSet(int32_t i, const float diffuse[4], const float ambient[4])
{
    if (i < 0 || i > 1) {
        return;
    }
    std::memcpy(shade.lights[i].diffuse, diffuse, sizeof shade.lights[i].diffuse);
    std::memcpy(shade.lights[i].ambient, ambient, sizeof shade.lights[i].ambient);
}

void shadeLightTransform(int32_t i, const float position[4], const float m[16])
{
    if (i < 0 || i > 1) {
        return;
    }
    ShadeLight& light = shade.lights[i];
    // m is stored column by column. With position[3] = 0 the translation column drops out, as a
    // pure direction needs; with 1 it shifts the result.
    for (int r = 0; r < 4; ++r) {
        light.eyeDirection[r] =
            m[r] * position[0] + m[4 + r] * position[1] + m[8 + r] * position[2] + m[12 + r] * position[3];
    }
    normalise3(light.eyeDirection);
    std::memcpy(light.worldDirection, position, sizeof light.worldDirection);
    // The object-space copy is not refreshed here; it follows at the next push or pop that is not
    // refused.
    normalise3(light.worldDirection);
}

void shadeMatrixPush(const Matrix4* m)
{
    // Depth runs from 0 to 9. Of eleven pushes, nine are stored and two counted in refused; the
    // first two pops then lower refused and the third takes depth from 9 to 8, so pushes and pops
    // stay paired.
    if (shade.depth + 1 >= SHADE_STACK_DEPTH || shade.refused > 0) {
        ++shade.refused;
        if (!shade.refusalReported) {
            shade.refusalReported = true;
            debugWarningPrintf(__FILE__, __LINE__,
                               "shadeMatrixPush: more than %d levels; deeper nodes are lit as their parent",
                               SHADE_STACK_DEPTH - 1);
        }
        return;
    }
    Matrix3 rotation;
    mat3FromMat4(&rotation, m);
    // With the parent on the left, a normal is turned by the node's own rotation first and by its
    // parents' after that.
    mat3Multiply(&shade.stack[shade.depth + 1], &shade.stack[shade.depth], &rotation);
    ++shade.depth;
    objectDirectionsUpdate();
}

void shadeMatrixPop()
{
    if (shade.refused > 0) {
        --shade.refused;
        return;
    }
    // An extra pop at the bottom leaves depth at 0 and still recomputes the directions from entry
    // 0.
    if (shade.depth > 0) {
        --shade.depth;
    }
    objectDirectionsUpdate();
}

int32_t shadeMatrixDepth()
{
    return shade.depth;
}

// Needed after a change of material, light colours, ambient, brightness or shadeLightCount. With
// global ambient 0.2, material ambient 0.5, black light ambient and level 0.15, the term is 0.2 x
// 0.5 x 255 + 19.05 = 44.55.
void shadeFrameSetup()
{
    float term[3];
    for (int c = 0; c < 3; ++c) {
        term[c] = shade.globalAmbient[c] * shade.materialAmbient[c];
    }
    // The second test keeps the index inside the two slots if shadeLightCount is set higher.
    for (int32_t i = 0; i < shadeLightCount && i < 2; ++i) {
        ShadeLight& light = shade.lights[i];
        for (int c = 0; c < 3; ++c) {
            term[c] += light.ambient[c] * shade.materialAmbient[c];
            light.diffuseProduct[c] = light.diffuse[c] * shade.materialDiffuse[c];
        }
    }
    for (int c = 0; c < 3; ++c) {
        shade.ambientTerm[c] = term[c] * 255.0f + shadeBrightnessOffset;
    }
    const float alpha = shade.materialDiffuse[3] > 1.0f ? 1.0f : shade.materialDiffuse[3];
    shade.alphaByte = channelByte(alpha * 255.0f);
}

// From an ambient term of 44.55, a diffuse product of 0.5 and d = 0.6 add 0.5 x 255 x 0.6 = 76.5,
// making 121.05 and the byte 121. The normal is not normalised here, so a longer one takes more
// light.
void shadeNormalColorGet(const Vector3* n, uint8_t out[4])
{
    float c[3] = {shade.ambientTerm[0], shade.ambientTerm[1], shade.ambientTerm[2]};
    for (int32_t i = 0; i < shadeLightCount && i < 2; ++i) {
        const ShadeLight& light = shade.lights[i];
        const float d = light.objectDirection[0] * n->x + light.objectDirection[1] * n->y +
                        light.objectDirection[2] * n->z;
        if (d > 0.0f) {
            for (int k = 0; k < 3; ++k) {
                c[k] += light.diffuseProduct[k] * (255.0f * d);
            }
        }
    }
    const float a = shade.overrideAmount;
    if (a != 0.0f) {
        // Up to an amount of 0.1 the lit colour stays whole and the override is added on top;
        // beyond that the lit part shrinks. With a = 0.5 and a white override, 121.05 x 0.6 +
        // 0.996 x 127.5 = 199.6.
        const float f = 1.1f - a < 1.0f ? 1.1f - a : 1.0f;
        const float g = 255.0f * a;
        for (int k = 0; k < 3; ++k) {
            c[k] = c[k] * f + shade.overrideChannels[k] * g;
        }
    }
    // Capping waits until here so that the override scales the uncapped sum.
    out[0] = channelByte(c[0]);
    out[1] = channelByte(c[1]);
    out[2] = channelByte(c[2]);
    out[3] = shade.alphaByte;
}

void shadeNormalColor(const Vector3* n)
{
    uint8_t c[4];
    shadeNormalColorGet(n, c);
    glDll.glColor4ub(c[0], c[1], c[2], c[3]);
}

void shadeAdjustSet(int32_t index, float value)
{
    if (index < 0 || index > 2) {
        return;
    }
    shade.exponents[index] = value == -1.0f ? DEFAULT_EXPONENTS[index] : value;
}

void shadeOverrideEnable(float amount)
{
    shade.overrideAmount = amount;
}

void shadeOverrideColorSet(ColorRGBA colour)
{
    shade.overrideColour = colour;
    shade.overrideChannels[0] = float(colorRed(colour)) / 256.0f;
    shade.overrideChannels[1] = float(colorGreen(colour)) / 256.0f;
    shade.overrideChannels[2] = float(colorBlue(colour)) / 256.0f;
}

// Brings the normal into eye space, then scales the bytes already in colour, so a second call on
// the same bytes compounds the effect. The transposed inverse keeps normals perpendicular to the
// surface under uneven scaling.
void shadeVerticesLit(int32_t mode, int32_t invert, const Vector3* p, const Vector3* n, uint8_t colour[4],
                      const float m[16], const float inverse[16])
{
    // n' = transpose(inverse) x n: the rows of the inverse's 3x3 part.
    float v[3] = {inverse[0] * n->x + inverse[1] * n->y + inverse[2] * n->z,
                  inverse[4] * n->x + inverse[5] * n->y + inverse[6] * n->z,
                  inverse[8] * n->x + inverse[9] * n->y + inverse[10] * n->z};
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 1e-30f) {
        for (float& c : v) {
            c /= length;
        }
    }
    // Matters to modes 0 and 1, which test the sign of a dot product; the last branch takes the
    // absolute value, so the flip has no effect there.
    if (invert) {
        for (float& c : v) {
            c = -c;
        }
    }
    const float fade = meshFading ? meshFadeAlpha : 1.0f;
    if (mode == 0) {
        float k = 0.0f;
        // At z = 0.9 and exponent 11, 0.9 to the 11th is 0.314, so alpha 255 becomes 80 without
        // fading. A normal facing away gives alpha 0.
        if (v[2] > 0.0f) {
            k = std::pow(v[2] < 1.0f ? v[2] : 1.0f, shade.exponents[0]);
            // Takes effect when shadeAdjustSet has stored a negative exponent, which lifts the
            // power above 1.
            k = k < 0.0f ? 0.0f : (k > 1.0f ? 1.0f : k);
        }
        colour[3] = channelByte(float(colour[3]) * k * fade);
    } else if (mode == 1) {
        // The sum times 2.3 can exceed 1; channelByte caps the result. One light at d = 0.5 with
        // exponent 2 turns alpha 100 into 100 x 2.3 x 0.25 = 57.5, stored as 57.
        float s = 0.0f;
        for (int32_t i = 0; i < shadeLightCount && i < 2; ++i) {
            const float* e = shade.lights[i].eyeDirection;
            const float d = e[0] * v[0] + e[1] * v[1] + e[2] * v[2];
            if (d > 0.0f) {
                s += std::pow(d, shade.exponents[1]);
            }
        }
        colour[3] = channelByte(float(colour[3]) * 2.3f * s * fade);
    } else {
        // The eye is at the origin of eye space, so the transformed position, once normalised, is
        // the line of sight to the vertex.
        float w[3] = {m[0] * p->x + m[4] * p->y + m[8] * p->z + m[12], m[1] * p->x + m[5] * p->y + m[9] * p->z + m[13],
                      m[2] * p->x + m[6] * p->y + m[10] * p->z + m[14]};
        normalise3(w);
        const float d = std::fabs(w[0] * v[0] + w[1] * v[1] + w[2] * v[2]);
        // Zero is handled apart because pow(0, 0) is 1 and a negative exponent gives infinity.
        // With d = 0.5 and exponent 4, k = 0.0625 and a byte of 200 becomes 12.
        const float k = d == 0.0f ? 0.0f : std::pow(d < 1.0f ? d : 1.0f, shade.exponents[2]);
        // Green stops at 0.92 of its value, so 200 seen head-on becomes 184, and it is not faded.
        colour[1] = channelByte(float(colour[1]) * (k < 0.92f ? k : 0.92f));
        colour[3] = channelByte(float(colour[3]) * (k < 1.0f ? k : 1.0f) * fade);
    }
}

// out must be a different array from m: the translation loop still reads m[12] to m[14] while it
// writes out[12] to out[14].
void shadeMatrixInvert(float out[16], const float m[16])
{
    if (m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f || m[15] != 1.0f) {
        shadeMatrixInvertGeneral(out, m);
        return;
    }
    // Affine: inverse rotation-scale by cofactors, then the translation.
    const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    static const float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Tests for exactly zero; a nearly singular matrix goes through and gives very large elements.
    if (det == 0.0f) {
        std::memcpy(out, IDENTITY, sizeof IDENTITY);
        return;
    }
    const float s = 1.0f / det;
    const float r[9] = {A * s, B * s, C * s,
                        -(b * i - c * h) * s, (a * i - c * g) * s, -(a * h - b * g) * s,
                        (b * f - c * e) * s, -(a * f - c * d) * s, (a * e - b * d) * s};
    // r holds the cofactors row by row; the inverse is their transpose.
    out[0] = r[0]; out[4] = r[3]; out[8] = r[6];
    out[1] = r[1]; out[5] = r[4]; out[9] = r[7];
    out[2] = r[2]; out[6] = r[5]; out[10] = r[8];
    out[3] = out[7] = out[11] = 0.0f;
    out[15] = 1.0f;
    // The new translation is minus the inverted 3x3 part times the old one, so it has to follow
    // the writes above. A uniform scale of 2 with x translation 6 gives 0.5 and -3.
    for (int k = 0; k < 3; ++k) {
        out[12 + k] = -(out[k] * m[12] + out[4 + k] * m[13] + out[8 + k] * m[14]);
    }
}

void shadeMatrixInvertGeneral(float out[16], const float m[16])
{
    // Cofactor expansion of the 4x4 matrix; a singular matrix gives the
    // identity.
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // inv holds the cofactors already transposed, so inv[0], inv[4], inv[8] and inv[12] are the
    // ones that belong to m[0] to m[3].
    const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (det == 0.0f) {
        static const float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::memcpy(out, IDENTITY, sizeof IDENTITY);
        return;
    }
    // Copied from a local array, so here out may be the same array as m.
    for (int k = 0; k < 16; ++k) {
        out[k] = inv[k] / det;
    }
}
