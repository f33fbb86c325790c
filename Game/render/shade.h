// Software vertex shading: the colour of a face or vertex from the current
// material, up to two directional lights, the global ambient colour and a
// brightness level, computed here and sent with glColor4ub instead of GL
// lighting; and the "override" colours whose alpha (and in one mode green)
// follows the angle between a normal and the lights or the viewer.  Lights
// are brought into each object's space once per object through a stack of
// rotations that the scene and the hierarchy walk push and pop.  Colours are
// on the 0-255 scale and truncated to bytes.  Main thread only.
#pragma once
#include <cstdint>

#include "core/vecmath.h"
#include "render/color.h"

// The brightness level (0.15 at start-up; the options screen moves it) and
// its offset, 127 x level, added to every lit channel.
extern float shadeBrightness;
extern float shadeBrightnessOffset;
// Lights lit by shadeFrameSetup and shadeNormalColor: 0, 1 or 2 (the
// lighting module sets it).
extern int32_t shadeLightCount;
// Levels of the light-transform stack: the identity and nine pushes.
constexpr int32_t SHADE_STACK_DEPTH = 10;

void shadeInit();
void shadeClose();

void shadeBrighten();                 // level + 0.05
void shadeDarken();                   // level - 0.05, not below 0
void shadeBrightnessSet(int32_t slider); // level = slider / 100
int32_t shadeBrightnessGet();            // 100 x level, rounded

void shadeAmbientSet(const float rgba[4]);
// Either may be null (left as it is).
void shadeMaterialSet(const float* ambient, const float* diffuse);
void shadeLightSet(int32_t i, const float diffuse[4], const float ambient[4]);
// The light's eye-space direction (modelview x position, normalised) and its
// world direction (the position normalised).
void shadeLightTransform(int32_t i, const float position[4], const float modelview[16]);

// Pushes the rotation part of m onto the stack (stack[depth + 1] =
// stack[depth] x rotation) or pops it; after either, the lights' object-space
// directions follow.  A push beyond the stack's depth is refused (the lights
// stay as they are) and the matching pop only undoes the refusal.
void shadeMatrixPush(const Matrix4* m);
void shadeMatrixPop();
int32_t shadeMatrixDepth();

// Combines the material with the lights; called at every material change.
void shadeFrameSetup();
// The lit colour (red, green, blue, alpha bytes) of an object-space normal,
// and the same sent with glColor4ub.
void shadeNormalColorGet(const Vector3* normal, uint8_t out[4]);
void shadeNormalColor(const Vector3* normal);

// Exponents 0, 1 and 2 of shadeVerticesLit (11, 2, 4); -1.0 restores the
// default; other indices are ignored.
void shadeAdjustSet(int32_t index, float value);
// The override blend of shadeNormalColor: amount 0 is off.
void shadeOverrideEnable(float amount);
void shadeOverrideColorSet(ColorRGBA colour);

// The override-mode colour of one vertex, changed in place (red, green,
// blue, alpha bytes): mode 0 alpha by how much the normal faces the eye,
// mode 1 by how much it faces the lights, other modes alpha and green by the
// angle to the viewer (needs the position).  m is the modelview, inverse its
// inverse.
void shadeVerticesLit(int32_t mode, int32_t invert, const Vector3* position, const Vector3* normal,
                      uint8_t colour[4], const float m[16], const float inverse[16]);
// The inverse of a 4x4 matrix (column by column); a singular affine matrix
// gives the identity.
void shadeMatrixInvert(float out[16], const float m[16]);
void shadeMatrixInvertGeneral(float out[16], const float m[16]);
