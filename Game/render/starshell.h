// The star shell: a fixed field of coloured points in a thin spherical shell
// at the edge of the world, drawn behind the scene.  The universe creates it
// when it is set up and again when a saved game is read; the points come
// from random stream 0, so the same stream state gives the same sky.
#pragma once
#include <cstdint>

#include "core/tweak.h"
#include "core/vecmath.h"
#include "render/color.h"

struct StarShellPoint {
    Vector3 position;
    float value; // a random value from 0 to 1
    ColorRGBA colour;
    uint8_t red, green, blue;
};

struct StarShell {
    uint32_t count;
    float inner, outer;
    StarShellPoint points[1]; // count entries
};

// The tunables of "Galaxy.script".
extern uint32_t NumStars;
extern uint32_t NumBigStars;
extern uint32_t starMaxColor;
extern uint32_t starMinColor;
extern uint32_t starRedVariance;
extern uint32_t starGreenVariance;
extern uint32_t starBlueVariance;
extern const TweakEntry starShellTweakTable[];

// A new shell of count points with radii in [inner, outer).
StarShell* starShellCreate(uint32_t count, float inner, float outer);
// Frees a shell; null is ignored.
void starShellFree(StarShell* shell);
// Fills one point: nine draws from stream 0 in a fixed order.
void starShellPoint(StarShellPoint* point, float inner, float outer);
