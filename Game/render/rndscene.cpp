// Scene renderer: the projection, the view and its float, the world-render
// objects, the object pass by kind, the minor points, the detail regulation.
#include "render/rndscene.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstring>

#include "core/debug.h"
#include "core/main.h"
#include "core/maingame.h"
#include "core/mainoptions.h"
#include "core/mem.h"
#include "core/task.h"
#include "core/tweakfiles.h"
#include "effects/cloudbolt.h"
#include "effects/clouddraw.h"
#include "effects/nebdraw.h"
#include "effects/spacefog.h"
#include "effects/etgrun.h"
#include "ingame/mr.h"
#include "ingame/to.h"
#include "orders/sel.h"
#include "render/camera.h"
#include "render/clip.h"
#include "render/detail.h"
#include "render/btg.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/light.h"
#include "render/lod.h"
#include "render/mesh.h"
#include "render/meshdraw.h"
#include "render/navlight.h"
#include "render/prim.h"
#include "render/rnd.h"
#include "render/rndstate.h"
#include "render/shade.h"
#include "render/starshell.h"
#include "render/tr.h"
#include "render/trail.h"
#include "render/view.h"
#include "script/hyperspacegate.h"
#include "script/hyperspacewindow.h"
#include "script/nis.h"
#include "script/sp.h"
#include "shiptypes/defensefighter.h"
#include "shiptypes/proximitysensor.h"
#include "universe/coll.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

// Both matrices are read back from GL in rndSceneRender, before anything of the scene is drawn.
// Code that changes the projection reloads it from here, and screen projection and billboards read
// them too, so between scenes they still describe the last one drawn.
float rndSceneModelView[16];
float rndSceneProjection[16];
void (*rndPostSceneCallback)() = nullptr;
// Written only through rndFadeGive, which hands the same value to the mesh code. 0 is fully
// visible and 1 fully faded.
float rndFadeValue = 0.0f;

// The float of the eye: on while a game runs unwatched by a cinematic or a
// covering screen; two clocks, each with its last game time.
static bool rndFloatOn = false;
static float rndFloatClock[2] = {};
static float rndFloatLast[2] = {};

// The derelict type of hyperspace gates, which are only projected for selection here.
static constexpr int32_t RND_HYPERSPACE_GATE = 54;

// Direct3D gets half the camera's near distance. Each projection set up in this file takes its
// near plane from here, so that they agree.
static float rndNearClip(const Camera* camera)
{
    return glCapRenderer.type == GLCAP_RENDERER_D3D ? camera->clipPlaneNear * 0.5f : camera->clipPlaneNear;
}

// The eye's float offset, turned into world axes: x takes the mean, y the
// first clock's, z the second's.
static Vector3 rndCameraFloat(const Camera* camera)
{
    const bool wanted = mainGameRunning && !nisIsPlaying && !igScreenCovering;
    if (!wanted) {
        rndFloatOn = false;
        return {0.0f, 0.0f, 0.0f};
    }
    const float now = taskGameTime;
    if (!rndFloatOn) {
        rndFloatOn = true;
        // Restarting the last times at now keeps the time spent switched off out of the clocks.
        // They keep their old values, so the motion continues from the phase where it stopped.
        rndFloatLast[0] = rndFloatLast[1] = now;
    }
    rndFloatClock[0] += now - rndFloatLast[0];
    rndFloatLast[0] = now;
    rndFloatClock[1] += now - rndFloatLast[1];
    rndFloatLast[1] = now;
    const float a = rndFloatClock[0] * CAMERA_FLOAT_SCALAR0;
    const float b = rndFloatClock[1] * CAMERA_FLOAT_SCALAR1;
    // With both clocks at 0 the sine is 0 and the cosine 1, so ox starts at minus its scalar and
    // oy at plus its scalar. The half-rate cosine makes the pattern repeat only after two turns of
    // the sine.
    float ox = (std::sin(a) - std::cos(a / 2.0f)) * CAMERA_FLOAT_OFFSET_SCALAR0;
    float oy = (std::sin(b) + std::cos(b / 2.0f)) * CAMERA_FLOAT_OFFSET_SCALAR1;
    float om = ox * 0.5f + oy * 0.5f;
    const float k = camera->distance * CAMERA_FLOAT_DIST_SCALAR;
    // The offset grows with the camera's distance, but never drops below its basic size when the
    // camera is close.
    if (k > 1.0f) {
        ox *= k;
        oy *= k;
        om *= k;
    }
    return {om, ox, oy};
}

// Replaces the model-view matrix with a bare translation to the point's place in eye space. What
// follows is drawn unrotated and so faces the screen.
void rndBillboardBegin(const Vector3* point)
{
    Vector4 eye{};
    const Vector4 world{point->x, point->y, point->z, 1.0f};
    mat4TransformVec4(&eye, reinterpret_cast<const Matrix4*>(rndSceneModelView), &world);
    glDll.glLoadIdentity();
    glDll.glTranslatef(eye.x, eye.y, eye.z);
}

void rndBillboardEnd()
{
    // Loads the scene's matrix instead of popping one, so an object matrix that was multiplied in
    // before rndBillboardBegin is lost, and pairs can't be nested.
    glDll.glLoadMatrixf(rndSceneModelView);
}

Vector3 rndSceneEye()
{
    // Inverts the view for its origin: the translation is turned back by the transposed rotation
    // and negated. With no rotation and a translation of (0, 0, -100) the eye is at (0, 0, 100).
    // The matrix was built from the floating eye, so the float is included.
    const float* m = rndSceneModelView;
    return {-(m[0] * m[12] + m[1] * m[13] + m[2] * m[14]), -(m[4] * m[12] + m[5] * m[13] + m[6] * m[14]),
            -(m[8] * m[12] + m[9] * m[13] + m[10] * m[14])};
}

// The object's rotation and position as a GL matrix.
static void rndObjectMatrix(const UnivObject* object, float out[16])
{
    Matrix4 m;
    mat4FromMat3Pos(&m, &object->rotation, &object->position);
    std::memcpy(out, &m, sizeof m);
}

// Draws an object of the world-render list from its most detailed level, without level choice,
// fade or clipping. The checks come before the first matrix change, so an early return leaves the
// GL state alone.
void rndShipMeshDraw(const Camera* camera, UnivObject* object)
{
    const ObjStatics* statics = object->statics;
    const LodTable* table = statics != nullptr ? statics->LODFile : nullptr;
    if (table == nullptr || (table->level[0].flags & LOD_TYPE_MASK) != LOD_MESH || table->level[0].pData == nullptr) {
        return;
    }
    glDll.glMatrixMode(GL_PROJECTION);
    glDll.glLoadIdentity();
    // A fixed field of view of 50 is used in place of the camera's, with a far plane of its own
    // for distant objects.
    viewPerspective(50.0, rndAspectRatio, rndNearClip(camera), CAMERA_CLIP_FAR_PLANET);
    glDll.glMatrixMode(GL_MODELVIEW);
    glDll.glPushMatrix();
    float m[16];
    rndObjectMatrix(object, m);
    glDll.glMultMatrixf(m);
    const float scale = object->objtype == OBJ_DerelictType ? static_cast<const DerelictStatics*>(statics)->scaleFactor : 1.0f;
    glDll.glScalef(scale, scale, scale);
    // The scale also stretches the normals, which would falsify the lighting unless GL normalises
    // them again.
    rndSetNormalize(1);
    // With the depth test off nothing is written to the depth buffer either, so everything drawn
    // later covers this object however near it is.
    glDll.glDisable(GL_DEPTH_TEST);
    const int32_t scheme = object->objtype == OBJ_DerelictType ? static_cast<const Derelict*>(object)->colourScheme : 0;
    const MeshData* mesh = table->level[0].pData;
    for (int32_t k = 0; k < mesh->nObjects; ++k) {
        meshObjectDrawGL(&mesh->objects[k], mesh->materials, scheme);
    }
    glDll.glEnable(GL_DEPTH_TEST);
    rndSetNormalize(0);
    glDll.glPopMatrix();
    glDll.glMatrixMode(GL_PROJECTION);
    glDll.glLoadMatrixf(rndSceneProjection);
    glDll.glMatrixMode(GL_MODELVIEW);
}

// Uses the same projection and depth arrangement as rndShipMeshDraw, but multiplies in no object
// matrix, so etgDrawEffect starts from the scene's model-view matrix.
void rndWorldRenderEffectDraw(const Camera* camera, Effect* effect)
{
    glDll.glMatrixMode(GL_PROJECTION);
    glDll.glLoadIdentity();
    viewPerspective(50.0, rndAspectRatio, rndNearClip(camera), CAMERA_CLIP_FAR_PLANET);
    glDll.glMatrixMode(GL_MODELVIEW);
    rndSetNormalize(1);
    glDll.glDisable(GL_DEPTH_TEST);
    etgDrawEffect(effect);
    glDll.glEnable(GL_DEPTH_TEST);
    rndSetNormalize(0);
    glDll.glMatrixMode(GL_PROJECTION);
    glDll.glLoadMatrixf(rndSceneProjection);
    glDll.glMatrixMode(GL_MODELVIEW);
}

bool rndObjectInFront(const UnivObject* object, const Camera* camera)
{
    const ObjStatics* statics = object->statics;
    // Objects with both flags are tested by their collision box; only the others reach the plane
    // test below.
    if ((object->flags & (SOF_Rotatable | SOF_Impactable)) == (SOF_Rotatable | SOF_Impactable)) {
        const StaticsCollision& c = statics->collision;
        return clipBoxVisible(c.boxCorner, c.boxExtent.x, c.boxExtent.y, c.boxExtent.z) == 0;
    }
    // Both vectors point back towards the eye, so a positive product means the object lies ahead.
    // With the eye at (0, 0, 10) looking at the origin, an object at (0, 0, 5) gives 10 * 5 = 50
    // and one at (0, 0, 15) gives -50. Ships get an allowance of their collision sphere size.
    const Vector3 view = vecSub(camera->eyeposition, camera->lookatpoint);
    const Vector3 toObject = vecSub(camera->eyeposition, object->position);
    const float d = vecDot(&view, &toObject);
    if (object->objtype == OBJ_ShipType) {
        return d > -statics->collision.collspheresize;
    }
    return d > 0.0f;
}

// The fade band and the squared render limit of an object's kind.
static void rndFadeBand(const UnivObject* object, float* band, float* limit)
{
    if (object->objtype == OBJ_ShipType) {
        const auto* statics = static_cast<const ShipStatics*>(object->statics);
        if (statics->renderlistFade != 0.0f) {
            *band = statics->renderlistFade;
            *limit = statics->renderlistLimit;
            return;
        }
        switch (statics->shipclass) {
        case CLASS_Mothership: *band = RENDER_FADE_MOTHERSHIP; *limit = RENDER_LIMIT_MOTHERSHIP; return;
        case CLASS_HeavyCruiser: *band = RENDER_FADE_HEAVYCRUISER; *limit = RENDER_LIMIT_HEAVYCRUISER; return;
        case CLASS_Carrier: *band = RENDER_FADE_CARRIER; *limit = RENDER_LIMIT_CARRIER; return;
        case CLASS_Destroyer: *band = RENDER_FADE_DESTROYER; *limit = RENDER_LIMIT_DESTROYER; return;
        case CLASS_Corvette: *band = RENDER_FADE_CORVETTE; *limit = RENDER_LIMIT_CORVETTE; return;
        case CLASS_Fighter: *band = RENDER_FADE_FIGHTER; *limit = RENDER_LIMIT_FIGHTER; return;
        case CLASS_Resource: *band = RENDER_FADE_RESOURCE; *limit = RENDER_LIMIT_RESOURCE; return;
        case CLASS_NonCombat: *band = RENDER_FADE_NONCOMBAT; *limit = RENDER_LIMIT_NONCOMBAT; return;
        default: *band = RENDER_FADE_FRIGATE; *limit = RENDER_LIMIT_FRIGATE; return;
        }
    }
    if (object->objtype == OBJ_DerelictType) {
        const auto* statics = static_cast<const DerelictStatics*>(object->statics);
        if (statics->renderlistFade != 0.0f) {
            *band = statics->renderlistFade;
            *limit = statics->renderlistLimit;
            return;
        }
    }
    if (object->flags & SOF_BigObject) {
        *band = RENDER_MAXVIEWABLE_FADE;
        *limit = RENDER_MAXVIEWABLE_DISTANCE_SQR;
    } else {
        *band = RENDER_VIEWABLE_FADE;
        *limit = RENDER_VIEWABLE_DISTANCE_SQR;
    }
}

// The damage flash of the object being drawn: on for FLASH_TIMER seconds
// after a ship took damage.  It keeps the object unfaded and, on the
// in-house renderer, brightens what is drawn by pixel-transfer biases.
static bool rndFlashOn = false;

static void rndFlashBias(float bias)
{
    // The biases are global GL state that would tint later pixel transfers too, so each
    // rndDamageFlashBegin needs its rndDamageFlashEnd.
    glDll.glPixelTransferf(GL_RED_BIAS, bias);
    glDll.glPixelTransferf(GL_GREEN_BIAS, bias);
    glDll.glPixelTransferf(GL_BLUE_BIAS, bias);
}

static void rndDamageFlashBegin(const UnivObject* object)
{
    const float damaged = object->objtype == OBJ_ShipType ? static_cast<const Ship*>(object)->damageFlashTime : 0.0f;
    // A damage time of 0 stands for never damaged, so a ship doesn't flash during the first
    // moments of a game, when universe.time is still small.
    rndFlashOn = damaged != 0.0f && universe.time - damaged < FLASH_TIMER;
    if (rndFlashOn && glCapMrx.inHouse) {
        rndFlashBias(0.3f);
    }
}

static void rndDamageFlashEnd()
{
    if (rndFlashOn && glCapMrx.inHouse) {
        rndFlashBias(0.0f);
    }
    rndFlashOn = false;
}

static void rndFadeGive(float fade)
{
    rndFadeValue = fade;
    meshFadeSet(fade);
}

// Returns 1 when the object is wholly faded and its mesh need not be drawn, otherwise 0 with the
// fade already handed to the mesh code. Callers end with rndObjectFadeReset, or the next mesh
// would inherit the fade.
int32_t rndObjectFade(const UnivObject* object, const Camera* camera)
{
    const float toLook = vecDistanceSquared(object->position, camera->lookatpoint);
    const float toEye = vecDistanceSquared(object->position, camera->eyeposition);
    // The nearer of the two distances counts, so an object close to the point being looked at
    // stays visible even when the eye is far off.
    const float dist2 = toLook < toEye ? toLook : toEye;
    float band = 0.0f;
    float limit = 0.0f;
    rndFadeBand(object, &band, &limit);
    const float bandScaled = band * 1.3f;
    // Example with a band of 100 and a limit of 1000000: the scaled band is 130 and the reach
    // 1300, so start is 1170 squared, 1368900, and width is 16900. Fading runs in squared
    // distance, from 1170 to about 1177 units.
    const float reach = float(mathFastSqrt(double(limit))) * 1.3f;
    const float start = (reach - bandScaled) * (reach - bandScaled);
    const float width = bandScaled * bandScaled;
    // A flashing object takes this branch at any distance, so a ship under fire is drawn even
    // beyond its limit.
    if (dist2 < start || rndFlashOn) {
        rndFadeGive(0.0f);
        return 0;
    }
    if (dist2 >= start + width) {
        rndFadeGive(1.0f);
        return 1;
    }
    rndSetAdditiveBlend(0);
    rndFadeGive((dist2 - start) / width);
    return 0;
}

void rndObjectFadeReset()
{
    rndFadeGive(0.0f);
}

bool rndCameraInsideCheck(const UnivObject* object, const Camera* camera)
{
    if (nisIsPlaying) {
        return false;
    }
    if ((object->flags & (SOF_Rotatable | SOF_Impactable)) != (SOF_Rotatable | SOF_Impactable)) {
        return false;
    }
    const float sphere = object->statics->collision.collspheresize;
    // The sphere test rejects most positions without a root or a box test; only an eye within the
    // sphere goes on to the exact check.
    if (vecDistanceSquared(object->position, camera->eyeposition) > sphere * sphere) {
        return false;
    }
    return collPointInBox(object, &camera->eyeposition) != 0;
}

float rndDockLightFactor(const UnivObject* a, const UnivObject* b, float nearDistance, float farDistance)
{
    float d = float(mathFastSqrt(double(vecDistanceSquared(a->position, b->position))));
    // Clamping keeps the result between 0 and 1. With limits of 100 and 300, a distance of 200
    // gives 1 - 100 / 200 = 0.5. If the far limit isn't beyond the near one the answer is 1, which
    // avoids a division by zero.
    d = d < nearDistance ? nearDistance : d > farDistance ? farDistance : d;
    return farDistance > nearDistance ? 1.0f - (d - nearDistance) / (farDistance - nearDistance) : 1.0f;
}

void rndMinorPointsDraw(const RndMinorPoint* points, int32_t count)
{
    glDll.glPointSize(glCapSupported(GL_POINT_SIZE) ? 2.0f : 1.0f);
    glDll.glBegin(GL_POINTS);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t c = points[i].colour;
        // The red component is in the lowest byte: 0x0000FF is pure red. Positions are read
        // through the stored pointers, so the objects must stay in place until this returns.
        glDll.glColor3ub(GLubyte(c), GLubyte(c >> 8), GLubyte(c >> 16));
        glDll.glVertex3fv(&points[i].position->x);
    }
    glDll.glEnd();
    glDll.glPointSize(1.0f);
}

// Lighting goes back on after a SUBPIXEL point only when something else is
// drawn: a run of far objects then stays one list of points for the library
// instead of a state change on either side of every point.
static bool rndLightingOnPending = false;

// Has to run before anything that relies on lighting after a point was drawn. The mesh branch of
// rndPassBegin and rndObjectPass, before bullets and effects and after its loop, take care of
// that.
static void rndLightingOnRestore()
{
    if (rndLightingOnPending) {
        rndSetLighting(1);
        rndLightingOnPending = false;
    }
}

// A SUBPIXEL level: the object as one point of its screen size.
static void rndSubpixelDraw(const UnivObject* object, uint32_t colour)
{
    rndSetTexturing(0);
    rndSetLighting(0);
    // Relies on a screenRadius brought up to date by selShipsScreenProject, which rndPassBegin
    // calls first. Sizes below 1 are raised to 1, so that a distant object doesn't vanish.
    primPointSized3D(&object->position, object->screenRadius > 1.0f ? object->screenRadius : 1.0f, colour);
    rndLightingOnPending = true;
}

// Draws a level's mesh with its fade when the object lies in front and
// within its render limit.
static void rndMeshLevelDraw(UnivObject* object, const Camera* camera, const LodLevel* level, int32_t levelIndex,
                             int32_t scheme, MeshBinding* binding)
{
    // Returns before any state is set. A wireframe flag left on by the caller is cleared by
    // rndObjectPass at the next object.
    if (!rndObjectInFront(object, camera)) {
        return;
    }
    if (rndObjectFade(object, camera) == 0) {
        if (levelIndex == 0) {
            rndSetPerspectiveHint(1);
        }
        // A ship that the camera has entered is drawn as wireframe, so its hull doesn't block the
        // view.
        if (object->objtype == OBJ_ShipType && rndCameraInsideCheck(object, camera)) {
            meshWireframe = true;
            meshWireframeKeepCulling = false;
        }
        if (binding != nullptr) {
            meshDrawBound(binding, levelIndex, level->pData, scheme);
        } else {
            meshDraw(level->pData, scheme);
        }
        rndSetPerspectiveHint(0);
        // Navigation lights would give away a cloaked ship, so they are left out. They are drawn
        // inside the fade and the object's matrix.
        if (!(object->flags & SOF_Cloaked)) {
            navLightsDraw(object);
        }
    }
    // Also runs for a wholly faded object, since rndObjectFade has then set a fade of 1 that must
    // not reach the next mesh.
    meshWireframe = false;
    meshWireframeKeepCulling = true;
    rndObjectFadeReset();
}

[[noreturn]] static void rndLodTypeFatal(uint32_t flags)
{
    debugFatalExitf(__FILE__, __LINE__, "Unsupported LOD type 0x%x", flags);
}

// The level chosen for an object, or null for levels that draw nothing.
static const LodLevel* rndLevelChoose(UnivObject* object, const Camera* camera, int32_t* index)
{
    // The index is worked out from the level's position in the table: a pointer to the third entry
    // gives 2. It therefore holds only for levels that lie in this object's own table.
    const LodLevel* level = lodLevelSelect(object, &camera->eyeposition, &object->worldCollCentre);
    const LodTable* table = object->statics->LODFile;
    *index = level != nullptr ? int32_t(level - table->level) : 0;
    if (level == nullptr) {
        return nullptr;
    }
    const uint32_t type = level->flags & LOD_TYPE_MASK;
    // LOD_NULL is the highest type accepted, and the two named types below it have no drawing code
    // here. Stopping at once shows bad data at its source.
    if (type == LOD_TINYSPRITE || type == LOD_FUNCTION || type > LOD_NULL) {
        rndLodTypeFatal(level->flags);
    }
    return level;
}

// A far object's point colour: a ship's is its owner's player colour, any
// other object's its level-of-detail table's.
static uint32_t rndPointColour(const UnivObject* object)
{
    if (object->objtype == OBJ_ShipType) {
        // The owner's index is checked against TO_PLAYERS before it is used in the colour table; a
        // ship without a fitting owner falls through to the table colour.
        const PlayerRecord* owner = static_cast<const Ship*>(object)->owner;
        if (owner != nullptr && owner->index < TO_PLAYERS) {
            return toPlayerColor[owner->index];
        }
    }
    return object->statics->LODFile->pointColor;
}

// The start of an object's pass: its screen projection, the matrix pushed
// and the level chosen; a SUBPIXEL level is drawn as a point.  A MESH level
// is returned with the object's matrix multiplied in and pushed to the
// shading (the caller pops it); any other level gives null.
static const LodLevel* rndPassBegin(UnivObject* object, const Camera* camera, int32_t* levelIndex)
{
    selShipsScreenProject(reinterpret_cast<const Matrix4*>(rndSceneModelView),
                          reinterpret_cast<const Matrix4*>(rndSceneProjection), object);
    // Pushed on every path, so the caller pops the GL matrix whatever is returned, while
    // shadeMatrixPop is due only for a non-null result. The damage flash likewise begins on every
    // path and must always be ended.
    glDll.glPushMatrix();
    const LodLevel* level = rndLevelChoose(object, camera, levelIndex);
    rndDamageFlashBegin(object);
    const uint32_t type = level != nullptr ? level->flags & LOD_TYPE_MASK : LOD_NULL;
    if (type == LOD_SUBPIXEL) {
        rndSubpixelDraw(object, rndPointColour(object));
        return nullptr;
    }
    if (type != LOD_MESH || level->pData == nullptr) {
        return nullptr;
    }
    // A mesh needs the lighting that a preceding point may have left off.
    rndLightingOnRestore();
    float m[16];
    rndObjectMatrix(object, m);
    glDll.glMultMatrixf(m);
    shadeMatrixPush(reinterpret_cast<const Matrix4*>(m));
    return level;
}

// A ship with a hyperspace window open: the window's part before its mesh
// (the clip plane) or after it (the rectangle).  A ship through a gate shows
// no window of its own.
static void rndHyperspaceWindow(Ship* ship, void (*part)(Ship*, int32_t))
{
    const ShipHyperspaceRecord* record = spShipHyperspaceRecord(ship);
    // Only a window between these two states is drawn; the same test serves the call before the
    // mesh and the one after it.
    if (record == nullptr || record->windowState == HS_WINDOW_NONE || record->windowState == HS_WINDOW_GONE) {
        return;
    }
    const bool gate = record->throughGate != 0;
    if (gate) {
        hyperspaceGatesShow(1);
    }
    part(ship, hyperspaceShipUnattached(ship));
    if (gate) {
        hyperspaceGatesShow(0);
    }
}

static void rndShipPass(UnivObject* object, const Camera* camera)
{
    auto* ship = static_cast<Ship*>(object);
    const ObjStatics* statics = object->statics;
    if (statics->LODFile == nullptr) {
        // A negative radius marks a ship without levels as having no size on the screen;
        // rndShipScreenShare then returns 0 for it.
        object->screenRadius = -1.0f;
        return;
    }
    const PlayerRecord* player = universe.curPlayer;
    const bool cloaked = (object->flags & SOF_Cloaked) != 0;
    const bool ours = ship->owner == player;
    // Other players' cloaked ships are skipped altogether, trails included, unless a proximity
    // sensor of the current player reveals them.
    if (cloaked && !ours && !proximityShipSeenByPlayer(player, ship)) {
        return;
    }
    int32_t levelIndex = 0;
    const LodLevel* level = rndPassBegin(object, camera, &levelIndex);
    if (level != nullptr) {
        const auto* shipStatics = static_cast<const ShipStatics*>(statics);
        float scale = 1.0f;
        const Vector4 world{object->position.x, object->position.y, object->position.z, 1.0f};
        Vector4 eye{};
        mat4TransformVec4(&eye, reinterpret_cast<const Matrix4*>(rndSceneModelView), &world);
        // Points ahead of the eye have a negative eye z, so ships are enlarged with distance: at z
        // -1000 and an NLips of 0.0005 the scale is 1 + 0.5 = 1.5. An NLips of 0 turns this off.
        if (eye.z < 0.0f && shipStatics->NLips != 0.0f) {
            scale = 1.0f - eye.z * shipStatics->NLips;
            rndSetNormalize(1);
            glDll.glScalef(scale, scale, scale);
            // The projected radius was measured before scaling and is corrected here for code that
            // reads it later, such as rndScreenRect.
            object->screenRadius *= scale;
        }
        ship->drawScale = scale;
        if (cloaked) {
            // Stays set until rndMeshLevelDraw has drawn the mesh and clears it.
            meshWireframe = true;
        }
        // A ship at a dock point of its host is lit by the host's dock light,
        // more the nearer it is.
        const Ship* host = ship->dockHostRef;
        // Both conditions are needed: a ship may refer to a host while having no dock point, which
        // is marked by -1.
        const bool docking = host != nullptr && ship->dockPointIndex != -1;
        if (docking) {
            const auto* hostStatics = static_cast<const ShipStatics*>(host->statics);
            shadeOverrideColorSet(hostStatics->dockLightColor);
            shadeOverrideEnable(
                rndDockLightFactor(ship, host, hostStatics->dockLightNear, hostStatics->dockLightFar));
        }
        rndHyperspaceWindow(ship, hyperspaceEffectUpdate);
        rndMeshLevelDraw(object, camera, level, levelIndex, ship->colourScheme,
                         static_cast<MeshBinding*>(ship->gunBindings));
        if (docking) {
            // The override is shared state, so it is switched off before any other object is
            // shaded.
            shadeOverrideEnable(0.0f);
        }
        rndDamageFlashEnd(); // the lightning on the ship does not flash
        cloudShipArcsDraw(ship, object->lod);
        shadeMatrixPop();
        if (scale != 1.0f) {
            rndSetNormalize(0);
        }
    }
    // Does nothing after the call above, which has cleared the flag, but ends the flash of a ship
    // that was drawn as a point or not at all.
    rndDamageFlashEnd();
    glDll.glPopMatrix();
    // Called after the pop, so the rectangle is drawn under the scene's matrix and not the ship's.
    rndHyperspaceWindow(ship, hyperspaceWindowDraw);
    // The trails and engine glows, faded as the ship is (drawn also beyond
    // its render limit), of a ship the player may see.
    const auto present = [](void* trail) { return trail != nullptr; };
    if (std::any_of(std::begin(ship->engineTrails), std::end(ship->engineTrails), present)) {
        rndSetPerspectiveHint(0);
        // The result is ignored and only the fade is wanted. As the flash has ended by now, trails
        // fade with distance even on a ship that was just hit.
        rndObjectFade(object, camera);
        for (void* trail : ship->engineTrails) {
            if (present(trail)) {
                trailShipDraw(static_cast<EngineTrail*>(trail), object->lod, ship->colourScheme);
            }
        }
        rndObjectFadeReset();
    }
}

static void rndGeneralPass(UnivObject* object, const Camera* camera)
{
    const ObjStatics* statics = object->statics;
    if ((object->flags & SOF_Cloaked) || statics == nullptr || statics->LODFile == nullptr) {
        return;
    }
    int32_t levelIndex = 0;
    const LodLevel* level = rndPassBegin(object, camera, &levelIndex);
    if (level != nullptr) {
        // Gas and dust clouds draw no mesh of their own.
        if (object->objtype != OBJ_GasType && object->objtype != OBJ_DustType) {
            if (object->objtype == OBJ_AsteroidType) {
                const float scale = static_cast<const ResourceObject*>(object)->scale;
                // Nothing is called for the usual scale of 1. The scale goes after the object's
                // matrix, so the asteroid grows about its own origin.
                if (scale != 1.0f) {
                    glDll.glScalef(scale, scale, scale);
                }
            }
            const int32_t scheme =
                object->objtype == OBJ_DerelictType ? static_cast<const Derelict*>(object)->colourScheme : 0;
            // The null binding makes rndMeshLevelDraw take the plain mesh path; gun bindings come
            // only from ships.
            rndMeshLevelDraw(object, camera, level, levelIndex, scheme, nullptr);
        } else if (object->objtype == OBJ_DustType && static_cast<const ResourceObject*>(object)->kindData != nullptr) {
            rndObjectFade(object, camera);
            cloudLightningDraw(static_cast<const CloudLook*>(static_cast<const ResourceObject*>(object)->kindData),
                               object->lod);
            // The result of rndObjectFade isn't tested, so the lightning is passed on even at a
            // fade of 1; the reset keeps that value from the next object.
            rndObjectFadeReset();
        }
        shadeMatrixPop();
    }
    rndDamageFlashEnd();
    glDll.glPopMatrix();
    // Outside the level test and after the pop, so a missile too far away for a mesh still shows
    // its trail, in world coordinates.
    if (object->objtype == OBJ_MissileType) {
        auto* missile = static_cast<Missile*>(object);
        if (missile->trail != nullptr) {
            trailMissileDraw(&missile->position, missile->trail, object->lod, missile->colourScheme);
        }
    }
}

// Beams shorter-lived than a sixteenth of a second are not drawn, nor are
// their effects.
static bool rndBeamHidden(const Bullet* bullet)
{
    // An age of exactly 0.0625 still counts as hidden. Other bullet types are never hidden by
    // this.
    return bullet->bulletType == BULLET_Beam && bullet->age <= 0.0625f;
}

// A defence laser's aim as the simulation left it.
struct RndBeamAim {
    Vector3 position, direction, lengthVec;
    Matrix3 rotation;
    float length, beamLength;
};

static RndBeamAim rndBeamAimKeep(const Bullet* beam)
{
    return {beam->position, beam->direction, beam->lengthVec, beam->rotation, beam->length, beam->beamLength};
}

static void rndBeamAimRestore(Bullet* beam, const RndBeamAim& aim)
{
    beam->position = aim.position;
    beam->direction = aim.direction;
    beam->lengthVec = aim.lengthVec;
    beam->rotation = aim.rotation;
    beam->length = aim.length;
    beam->beamLength = aim.beamLength;
}

static void rndBulletLineDraw(const Bullet* bullet)
{
    const Vector3 end = vecAdd(bullet->position, bullet->lengthVec);
    primLine3D(&bullet->position, &end, bullet->colour);
}

// A defence laser is drawn aimed from its fighter's muzzle at where its
// target is now; the aim the simulation gave it is put back afterwards, so
// that drawing never changes a bullet.
static void rndBulletPass(Bullet* bullet)
{
    if (rndBeamHidden(bullet)) {
        return;
    }
    rndSetTexturing(0);
    rndSetLighting(0);
    if (bullet->bulletType == BULLET_DefenseLaser) {
        const RndBeamAim kept = rndBeamAimKeep(bullet);
        defenseFighterBeamDraw(bullet);
        rndBulletLineDraw(bullet);
        rndBeamAimRestore(bullet, kept);
    } else {
        rndBulletLineDraw(bullet);
    }
    // Turned on directly and not through rndLightingOnPending, which rndObjectPass has already
    // settled before the call.
    rndSetLighting(1);
}

// The effect of a defence laser follows the laser's aim at drawing time: the
// laser is re-aimed and the effect stepped by no time before it is drawn.
static void rndEffectPass(Effect* effect)
{
    UnivObject* owner = effect->owner;
    if (owner != nullptr && owner->objtype == OBJ_BulletType) {
        auto* bullet = static_cast<Bullet*>(owner);
        if (bullet->bulletType == BULLET_DefenseLaser) {
            // The order matters: the laser is re-aimed, the effect takes up the new aim in a step
            // of zero time, it is drawn, and only then is the simulation's aim put back.
            const RndBeamAim kept = rndBeamAimKeep(bullet);
            defenseFighterBeamDraw(bullet);
            etgStepEffect(effect, 0.0f);
            etgDrawEffect(effect);
            rndBeamAimRestore(bullet, kept);
            return;
        }
        // An effect owned by a beam that is still too young is dropped with it; otherwise it would
        // show without its beam.
        if (rndBeamHidden(bullet)) {
            return;
        }
    }
    etgDrawEffect(effect);
}

[[noreturn]] static void rndObjectTypeFatal(uint32_t type)
{
    debugFatalExitf(__FILE__, __LINE__, "Undefined object type %d", int(type));
}

static void rndObjectPass(const Camera* camera)
{
    // Follows the draw list's order. Each object starts with wireframe and perspective hint off,
    // whatever the one before left behind.
    for (ListNode* node = universe.drawList.head; node != nullptr; node = node->next) {
        auto* object = static_cast<UnivObject*>(node->object);
        meshWireframe = false;
        rndSetPerspectiveHint(0);
        if (object->objtype == OBJ_BulletType || object->objtype == OBJ_EffectType) {
            rndLightingOnRestore();
        }
        switch (object->objtype) {
        case OBJ_ShipType: rndShipPass(object, camera); break;
        case OBJ_BulletType: rndBulletPass(static_cast<Bullet*>(object)); break;
        case OBJ_AsteroidType:
        case OBJ_GasType:
        case OBJ_DustType:
        case OBJ_MissileType: rndGeneralPass(object, camera); break;
        // Accepted but not drawn here; rndSceneRender draws nebulae later through nebDrawAll.
        case OBJ_NebulaType: break;
        case OBJ_DerelictType: {
            const auto* statics = static_cast<const DerelictStatics*>(object->statics);
            // Such derelicts belong to the world-render list, which was drawn behind the scene
            // before this pass.
            if (statics != nullptr && statics->worldRender) {
                break;
            }
            if (static_cast<const Derelict*>(object)->derelictType == RND_HYPERSPACE_GATE) {
                selShipsScreenProject(reinterpret_cast<const Matrix4*>(rndSceneModelView),
                                      reinterpret_cast<const Matrix4*>(rndSceneProjection), object);
                break;
            }
            rndGeneralPass(object, camera);
            break;
        }
        case OBJ_EffectType: rndEffectPass(static_cast<Effect*>(object)); break;
        default: rndObjectTypeFatal(object->objtype);
        }
    }
    // If the last object was a point, lighting is still off here and would stay off for the passes
    // that follow.
    rndLightingOnRestore();
}

[[noreturn]] static void rndMinorTypeFatal(uint32_t type)
{
    debugFatalExitf(__FILE__, __LINE__, "MinorRenderList contains invalid object type %d", int(type));
}

static void rndMinorPass()
{
    rndSetTexturing(0);
    rndSetLighting(0);
    meshWireframe = false;
    glDll.glPointSize(1.0f);
    RndMinorPoint batch[RND_MINOR_BATCH];
    int32_t count = 0;
    for (ListNode* node = universe.nearMinorList.head; node != nullptr; node = node->next) {
        const auto* object = static_cast<const UnivObject*>(node->object);
        if (object->objtype != OBJ_AsteroidType) {
            rndMinorTypeFatal(object->objtype);
        }
        const LodTable* table = object->statics != nullptr ? object->statics->LODFile : nullptr;
        // Stores a pointer to the position, not a copy. An object without a level table becomes a
        // white point.
        batch[count++] = RndMinorPoint{table != nullptr ? table->pointColor : 0xFFFFFFFFu, &object->position};
        // A full batch is drawn at once, so the fixed array can't overflow. The remainder is drawn
        // after the loop, and an empty list draws nothing.
        if (count == RND_MINOR_BATCH) {
            rndMinorPointsDraw(batch, count);
            count = 0;
        }
    }
    if (count > 0) {
        rndMinorPointsDraw(batch, count);
    }
    rndSetLighting(1);
}

// The star arrays in the library's interleaved colour-and-position layout,
// built from the universe's star shell on the first scene that has one and
// kept for the run: the shell's last NumBigStars points are drawn large.
struct RndStar {
    uint8_t red, green, blue, alpha;
    float x, y, z;
};
static_assert(sizeof(RndStar) == 16, "GL_C4UB_V3F records");
static RndStar* rndSmallStars = nullptr;
static RndStar* rndBigStars = nullptr;
static uint32_t rndSmallStarCount = 0;
static uint32_t rndBigStarCount = 0;

static void rndStarArraysBuild()
{
    const auto* shell = static_cast<const StarShell*>(universe.starShell);
    // Either array being set means the work is done, so a star shell that changes later isn't
    // picked up.
    if (rndSmallStars != nullptr || rndBigStars != nullptr || shell == nullptr) {
        return;
    }
    // With 1000 points and 100 big stars, points 0 to 899 are small and point 900 becomes big star
    // 0. A shell with fewer points than NumBigStars has big stars only, and the subtraction can't
    // go below zero.
    rndBigStarCount = NumBigStars < shell->count ? NumBigStars : shell->count;
    rndSmallStarCount = shell->count - rndBigStarCount;
    // The extra element keeps the request above zero bytes when a group is empty.
    rndSmallStars = static_cast<RndStar*>(memAlloc(sizeof(RndStar) * (rndSmallStarCount + 1), MEM_FROM_TOP));
    rndBigStars = static_cast<RndStar*>(memAlloc(sizeof(RndStar) * (rndBigStarCount + 1), MEM_FROM_TOP));
    for (uint32_t i = 0; i < shell->count; ++i) {
        const StarShellPoint& p = shell->points[i];
        RndStar& star = i < rndSmallStarCount ? rndSmallStars[i] : rndBigStars[i - rndSmallStarCount];
        star = RndStar{p.red, p.green, p.blue, 200, p.position.x, p.position.y, p.position.z};
    }
}

static void rndStarsDraw(const RndStar* stars, uint32_t count)
{
    if (count == 0) {
        return;
    }
    if (glCapSupported(GL_VERTEX_ARRAY)) {
        glDll.glInterleavedArrays(GL_C4UB_V3F, 0, stars);
        glDll.glDrawArrays(GL_POINTS, 0, GLsizei(count));
        // The interleaved arrays leave the colour array on, which later
        // array draws would read their colours from.
        glDll.glDisableClientState(GL_COLOR_ARRAY);
        glDll.glDisableClientState(GL_VERTEX_ARRAY);
        return;
    }
    // Without vertex arrays the same records are sent point by point, with the same result.
    glDll.glBegin(GL_POINTS);
    for (uint32_t i = 0; i < count; ++i) {
        glDll.glColor4ub(stars[i].red, stars[i].green, stars[i].blue, stars[i].alpha);
        glDll.glVertex3fv(&stars[i].x);
    }
    glDll.glEnd();
}

// The big stars' point size by screen width.
static float rndBigStarSize(int32_t width)
{
    // Widths 640 and 800 give 2.1, 1024 gives 2.5 and 1280 gives 2.65. Any other width, such as
    // 720 or 1600, gives 2.8.
    if (width > 800) {
        return width == 1024 ? 2.5f : width == 1280 ? 2.65f : 2.8f;
    }
    return width == 800 || width == 640 ? 2.1f : 2.8f;
}

static void rndBackgroundDraw(const Camera* camera, bool drawStars)
{
    glDll.glMatrixMode(GL_PROJECTION);
    glDll.glLoadIdentity();
    viewPerspective(50.0, rndAspectRatio, rndNearClip(camera), camera->clipPlaneFar);
    glDll.glMatrixMode(GL_MODELVIEW);
    if (showBackgrounds && mainGameRunning) {
        btgDraw();
    }
    trCurrentInvalidate();
    // Unbinds the background's texture, so that the stars are drawn as plain coloured points.
    glDll.glBindTexture(GL_TEXTURE_2D, 0);
    rndSetTexturing(0);
    if (drawStars && mainGameRunning) {
        const bool smooth = glCapSupported(GL_POINT_SMOOTH) != 0;
        const bool sized = glCapSupported(GL_POINT_SIZE) != 0;
        glDll.glPointSize(1.0f);
        // Blending and larger points depend on smoothing. Without it both groups of stars are
        // drawn unblended at size 1.
        if (smooth) {
            glDll.glEnable(GL_POINT_SMOOTH);
            glDll.glEnable(GL_BLEND);
            rndSetAdditiveBlend(showBackgrounds);
            if (sized && mainScreenWidth > 1024) {
                glDll.glPointSize(1.2f);
            }
        }
        rndStarsDraw(rndSmallStars, rndSmallStarCount);
        if (smooth && sized) {
            glDll.glPointSize(rndBigStarSize(mainScreenWidth));
        }
        rndStarsDraw(rndBigStars, rndBigStarCount);
        if (smooth) {
            glDll.glDisable(GL_BLEND);
            glDll.glDisable(GL_POINT_SMOOTH);
            if (sized) {
                glDll.glPointSize(1.0f);
            }
        }
    }
    rndSetAdditiveBlend(0);
    glDll.glMatrixMode(GL_PROJECTION);
    // The sky's projection had a field of view of its own, so the scene's is put back before the
    // objects are drawn.
    glDll.glLoadMatrixf(rndSceneProjection);
    glDll.glMatrixMode(GL_MODELVIEW);
}

void rndSkyDraw(const Camera* camera, const Vector3* eye)
{
    // The galaxy's painted background replaces the stars in the campaign's
    // thirteenth mission.
    glDll.glPushMatrix();
    // Moving the sky to the eye keeps it at the same distance wherever the camera goes, so it
    // turns with the view but never comes nearer.
    glDll.glTranslatef(eye->x, eye->y, eye->z);
    rndStarArraysBuild();
    rndSetLighting(0);
    // Depth off lets the whole scene cover the sky, whatever the distance of its points.
    glDll.glDisable(GL_DEPTH_TEST);
    rndBackgroundDraw(camera, !(singlePlayerGame && singlePlayerMission == 13 && showBackgrounds));
    rndSetTexEnv(0);
    glDll.glEnable(GL_DEPTH_TEST);
    rndSetLighting(1);
    glDll.glPopMatrix();
}

int32_t rndClearOnce = 0;

void rndSceneRender(Camera* camera)
{
    // Without a camera there is no scene: the call only makes sure that 2D mode is on, as it also
    // is after a full scene.
    if (camera == nullptr) {
        if (!primIn2DMode) {
            primEnter2D();
        }
        return;
    }
    if (primIn2DMode) {
        primLeave2D();
    }
    if (rndClearOnce) {
        glDll.glClear(GL_COLOR_BUFFER_BIT);
        rndClearOnce = 0;
    }
    glDll.glMatrixMode(GL_PROJECTION);
    glDll.glLoadIdentity();
    viewPerspective(camera->fieldofview, rndAspectRatio, rndNearClip(camera), camera->clipPlaneFar);
    glDll.glMatrixMode(GL_MODELVIEW);
    glDll.glLoadIdentity();
    // Only this local eye floats. The camera is unchanged, and the fade, level and inside tests
    // keep using its steady position.
    const Vector3 eye = vecAdd(camera->eyeposition, rndCameraFloat(camera));
    viewLookAt(eye.x, eye.y, eye.z, camera->lookatpoint.x, camera->lookatpoint.y, camera->lookatpoint.z,
               camera->upvector.x, camera->upvector.y, camera->upvector.z);
    // Saved at once, while GL holds exactly the view and the projection. The sky and the
    // world-render objects change the projection and restore it from these copies.
    glDll.glGetFloatv(GL_MODELVIEW_MATRIX, rndSceneModelView);
    glDll.glGetFloatv(GL_PROJECTION_MATRIX, rndSceneProjection);
    // GL turns a light's position by the model-view matrix in force when it is set, so the view
    // has to be in place first.
    lightPositionsApply();
    rndSkyDraw(camera, &eye);
    lightApply();
    for (UnivObject* object : universe.worldRender) {
        // The first null ends the list; entries behind it would not be drawn.
        if (object == nullptr) {
            break;
        }
        if (object->objtype == OBJ_DerelictType) {
            rndShipMeshDraw(camera, object);
        } else {
            rndWorldRenderEffectDraw(camera, static_cast<Effect*>(object));
        }
    }
    // Fog and background follow the dust clouds and nebulae in view; only the
    // in-house renderer draws the fog.
    spaceFogFrameUpdate();
    if (glCapMrx.inHouse && spaceFogActive) {
        glDll.glEnable(GL_FOG);
    }
    detailPolysSet(0);
    rndObjectPass(camera);
    rndMinorPass();
    hyperspaceGatesRender();
    detailRegulate();
    rndSetPerspectiveHint(0);
    // Switched off without a test, as disabling fog that is already off does no harm. The nebulae
    // are then drawn without it.
    if (glCapMrx.inHouse) {
        glDll.glDisable(GL_FOG);
    }
    nebDrawAll(camera);
    if (rndPostSceneCallback != nullptr) {
        void (*callback)() = rndPostSceneCallback;
        // Cleared before the call, so each callback runs once, and one that installs another for
        // the next scene doesn't have it wiped out.
        rndPostSceneCallback = nullptr;
        callback();
    }
    // The overlays that rndFrame draws after the regions expect 2D mode, so the scene leaves it
    // on.
    if (!primIn2DMode) {
        primEnter2D();
    }
}

// A ship's screen rectangle from its screen position and radius.
static PrimRect rndScreenRect(const UnivObject* object, float scale)
{
    // Screen positions run from -1 to 1 with y upwards, while pixels count down from the top. At
    // 640 by 480, a centred object of radius 0.5 gives x 160 to 480 and y 120 to 360. The radius
    // is taken as a share of each half side, so the rectangle has the screen's proportions.
    const float w = float(mainScreenWidth);
    const float h = float(mainScreenHeight);
    const float r = object->screenRadius * scale;
    return PrimRect{int32_t(w / 2 + (object->screenX - r) * w / 2), int32_t(h / 2 - (object->screenY + r) * h / 2),
                    int32_t(w / 2 + (object->screenX + r) * w / 2), int32_t(h / 2 - (object->screenY - r) * h / 2)};
}

// Adds up how much of the ship's rectangle is overlapped by ships that come after it in the draw
// list, from 0 to 1. A ship that isn't in the list gives 0.
float rndShipScreenShare(const Ship* ship, float scale)
{
    const ListNode* node = universe.drawList.head;
    while (node != nullptr && node->object != ship) {
        node = node->next;
    }
    if (node == nullptr) {
        return 0.0f;
    }
    const PrimRect own = rndScreenRect(ship, scale);
    // Perimeters are compared, not areas. A ship of 100 by 50 pixels measures 300; an overlap of
    // 40 by 20 measures 120 and adds 0.4. The check below keeps an empty or inverted rectangle
    // from becoming a divisor.
    const float measure = float(2 * (own.x1 - own.x0) + 2 * (own.y1 - own.y0));
    if (measure <= 0.0f) {
        return 0.0f;
    }
    const int32_t ownClass = static_cast<const ShipStatics*>(ship->statics)->shipclass;
    float share = 0.0f;
    for (node = node->next; node != nullptr && share < 1.0f; node = node->next) {
        const auto* other = static_cast<const UnivObject*>(node->object);
        if (other->objtype != OBJ_ShipType) {
            continue;
        }
        const int32_t otherClass = static_cast<const ShipStatics*>(other->statics)->shipclass;
        // For a ship of class number up to CLASS_Frigate, those numbered from CLASS_Corvette up
        // don't count as cover.
        if (ownClass <= CLASS_Frigate && otherClass >= CLASS_Corvette) {
            continue;
        }
        const PrimRect theirs = rndScreenRect(other, scale);
        PrimRect both{};
        primRectClip(&both, &own, &theirs);
        if (both.x1 > both.x0 && both.y1 > both.y0) {
            // Ships that overlap the same spot are each counted in full, so the sum can pass 1.
            // The loop stops there and the return caps it.
            share += float(2 * (both.x1 - both.x0) + 2 * (both.y1 - both.y0)) / measure;
        }
    }
    return share < 1.0f ? share : 1.0f;
}
