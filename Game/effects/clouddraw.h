// Dust clouds' drawing: the jittered ball meshes built at start-up and the
// drawing of a cloud as a translucent ball with its lightning inside.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct CloudLook;

struct CloudBallVertex {
    Vector3 position;
    Vector3 normal;
};
// An ellipsoid of tessellation level n: 4n^2 + 2 vertices, 8n^2 triangles.
struct CloudBallMesh {
    int32_t vertexCount;
    int32_t triangleCount;
    CloudBallVertex* vertices;
    int32_t* triangles; // three vertex indices each
};
constexpr int32_t CLOUD_BALL_LEVELS = 5;

// The ball of radii a, b, c at level n, unjittered; an empty record (no
// mesh) for a level outside 1..5 or a radius of 0 or less.
CloudBallMesh cloudBallBuild(float a, float b, float c, int32_t n);
void cloudBallFree(CloudBallMesh* mesh);
// Adds the same random offset to the three coordinates of every vertex
// (clouds' stream; normals stay).
void cloudBallJitter(CloudBallMesh* mesh);
// The five jittered unit balls (levels 1 to 5), made at start-up and freed
// at shutdown.
void cloudMeshesBuild();
void cloudMeshesFree();
const CloudBallMesh* cloudMeshOfLevel(int32_t n);

// Draws the mesh scaled, lit per vertex in software except on the in-house
// renderer, from the base colour (red, green, blue, alpha bytes).
void cloudBallDraw(const CloudBallMesh* mesh, float scale, const uint8_t colour[4]);
// The look's colour, brightened by its charge while it holds a bolt.
uint32_t cloudColorBrighten(const CloudLook* look);
// A dust cloud with its model transform in place, at its level of detail.
void cloudLightningDraw(const CloudLook* look, int32_t detail);
