// Nebulae drawn: each tendril as a translucent six-sided tube between its
// chunks, fading to nothing at the open ends of its chain, with a band that
// closes the gap where two tendrils of a chain meet.  Far tendrils turn
// greyer and darker, harvested ones fade.  The tube geometry is made the
// first time a tendril is drawn, in a fine and a coarse level.  Render only:
// nothing here feeds the simulation (tube radii and bulges come from the
// effects' drawing stream).
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct Camera;
struct NebChunk;
struct NebTendril;
struct NebulaHeader;

// The nebula fog colour (NEB_FOG_RED, _GREEN, _BLUE, alpha 1).
extern float nebFogColor[4];
// Non-zero when blending is fast on this renderer.
extern int32_t nebBlendFast;
// Advances once per nebula drawn; a tendril or joint is drawn at most once
// per value.
extern uint32_t nebDrawStamp;

void nebFogColorSet();
// Samples whether blending is fast on the current renderer.
void nebBlendSample();

// Every nebula, from the camera, after the scene's objects.
void nebDrawAll(const Camera* camera);
void nebDraw(NebulaHeader* header, const Camera* camera);

// True when the tendril's bounding-sphere centre lies behind the camera.
bool nebTendrilBehindCamera(const NebTendril* tendril, const Camera* camera);
// The tendril's drawn colour from its base colour, its distance from the eye
// and its fade.
void nebTendrilColorUpdate(NebTendril* tendril, const Vector3& eye);
// Makes one level of the tube: rings of sides vertices, steps + 1 rings
// along length, of radius R (the fine level of 5 steps bulges), in the
// frame (4 x 4, column by column); the coarse level also sets the tendril's
// bounding sphere.
void nebTendrilTubeBuild(NebTendril* tendril, const float frame[16], float R, float length, int32_t sides,
                         int32_t steps, int32_t level);
// Builds the tendril's tubes when they are not built yet and draws it at the
// level (0 fine, 1 coarse), once per draw stamp.
void nebTendrilRender(NebTendril* tendril, int32_t level);
// The band joining the chunk's two visible tendrils at the level; nothing
// unless exactly two of them have tubes there.  Once per draw stamp.
void nebChunkJointDraw(NebChunk* chunk, int32_t level);
