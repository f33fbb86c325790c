// Scene renderer: draws the universe as seen from one camera, once a frame
// through the renderer's hook.  It sets up the projection and the view (with
// the eye's slow float), draws the world-render objects, every object of the
// draw list far to near by kind with level of detail and render-limit
// fading, the bullets and the minor asteroids as batched points, and runs
// the detail regulation once per scene.  It keeps the scene's matrices for
// billboards and projections done elsewhere.  Main thread, inside the
// render task.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct Camera;
struct Effect;
struct Ship;
struct UnivObject;

// The model-view matrix right after the view transform, and the projection,
// of the last scene (GL order).
extern float rndSceneModelView[16];
extern float rndSceneProjection[16];

// Draws the universe as seen from the camera, leaving the frame in 2-D
// drawing for the interface drawn over it.
void rndSceneRender(Camera* camera);
// The sky (painted background and stars) around the eye, drawn from the
// camera without depth; lighting is on again afterwards and the projection
// is the last scene's.
void rndSkyDraw(const Camera* camera, const Vector3* eye);
// Called once after the next scene and cleared (the game view may set it).
extern void (*rndPostSceneCallback)();

// What is drawn between these faces the camera at the world point.
void rndBillboardBegin(const Vector3* point);
void rndBillboardEnd();
// The eye of the scene being drawn, from the scene modelview.
Vector3 rndSceneEye();

// A world-render derelict, drawn behind everything with a far projection.
void rndShipMeshDraw(const Camera* camera, UnivObject* object);
// A world-render effect, drawn the same way.
void rndWorldRenderEffectDraw(const Camera* camera, Effect* effect);

// Whether an object lies in front of the camera (its box against the view
// volume for rotating, colliding objects).
bool rndObjectInFront(const UnivObject* object, const Camera* camera);
// The object's fade by its distance against its kind's render limit, given
// to the mesh renderer: 1 when it is beyond the limit (its mesh is then not
// drawn), else 0.  The reset gives the mesh renderer no fade again.
int32_t rndObjectFade(const UnivObject* object, const Camera* camera);
void rndObjectFadeReset();
// The fade of the last rndObjectFade, 0..1.
extern float rndFadeValue;
// Set after a renderer change: the next scene clears the colour buffer
// first, and clears the flag.
extern int32_t rndClearOnce;
// Whether the eye lies inside the object's collision box (never during a cinematic).
bool rndCameraInsideCheck(const UnivObject* object, const Camera* camera);
// 1 near a dock, falling to 0 at the far distance.
float rndDockLightFactor(const UnivObject* a, const UnivObject* b, float nearDistance, float farDistance);

// A batch of minor asteroids drawn as points.
struct RndMinorPoint {
    uint32_t colour;
    const Vector3* position;
};
constexpr int32_t RND_MINOR_BATCH = 80;
void rndMinorPointsDraw(const RndMinorPoint* points, int32_t count);

// The share 0..1 of the ship's screen rectangle (its position plus and minus
// scale times its screen radius) that the rectangles of nearer ships cover;
// 0 when it is not in the draw list.
float rndShipScreenShare(const Ship* ship, float scale);
