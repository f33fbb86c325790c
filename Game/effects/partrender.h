// Particle drawing: a particle system drawn by its type (points, cubes,
// lines, meshes, billboards) through the GL entry-point table, the
// renderer's cached state and the texture registry, inside the scene pass.
// The effect that owns the system has set up the GL matrix (its frame for
// local systems, none for world-space ones) and published its frame here.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct PartSystem;

// The frame of the effect being drawn: its orientation times its scale with
// its position as a GL matrix, its position, its velocity in the world and
// in that frame, and its scale.
struct PartEffectFrame {
    float matrix[16];
    Matrix3 rotation;
    Vector3 position;
    Vector3 velocity;
    Vector3 localVelocity;
    float scale;
};
void partEffectFrameSet(const PartEffectFrame& frame);

// The ship context of a ship's world-space systems: the effect's scaled
// orientation and position and the ship's hyperspace colour (red in the low
// byte).  Null clears it.
void partShipContextSet(const Matrix3* rotation, const Vector3* position, uint32_t hyperspaceColour);

// Draws the system; the number of its particles still alive (lifespan not
// negative).  A system without one is marked inactive.
int32_t partRender(PartSystem* system);

// Deletes every cached grey texture of the additive second pass.
void partGreyTexturesFlush();
// Cached grey textures (for tests).
int32_t partGreyTextureCount();
