// Engine glows: the glow meshes and texture, the glow states of glowing
// engines, their meshes, and the burn glow of ribbon trails.
#include "render/trailglow.h"

#include <cmath>
#include <cstdio>

#include <GL/gl.h>

#include "core/calllog.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/mainoptions.h"
#include "core/rng.h"
#include "core/vecmath.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/mesh.h"
#include "render/meshdraw.h"
#include "render/prim.h"
#include "render/rndscene.h"
#include "render/rndstate.h"
#include "render/shade.h"
#include "render/tr.h"
#include "render/trail.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

// Draws two kinds of engine glow and keeps their shared assets. trailInit fills trailGlow with the
// meshes and the texture, the draws read it, and trailClose empties it again. For a glow mesh,
// trailGlowUpdate runs the countdown and settles the state when it reaches 0, while trailGlowDraw
// turns the state round when the engines start or stop and then calls trailGlowMeshDraw. The
// countdown's share of TRAIL_EXPANSION_TICKS gives the mesh its length. trailGlowBurnDraw works
// apart from those states: it draws a disc or sprite sized by speed and reports hard acceleration
// through the segment's flare.
float RAN_MAX = 10.0f;
float RAN_JITTER = 0.75f;
float VELRATIO_THRESH = 0.1f;
float VELRATIO_ACCELTHRESH = 0.8f;
float ACCELTHRESH = 8.0f;
float GLOW_RADIALADJUST = 0.82f;
float GLOW_BASERADIALSCALE = 0.2f;
float BURN_SIZESCALE = 1.5f;
int16_t BURN_COLORADJUST = -64;
float TRAIL_EXPONENT_BASE = 3.6f;
float TRAIL_EXPONENT_RANGE = 0.6f;
int16_t TRAIL_GLOW_1_RED = 255, TRAIL_GLOW_1_GREEN = 180, TRAIL_GLOW_1_BLUE = 40;
int16_t TRAIL_GLOW_2_RED = 40, TRAIL_GLOW_2_GREEN = 180, TRAIL_GLOW_2_BLUE = 255;
int16_t TRAIL_EXPANSION_TICKS = 16;

namespace {

// The order must match the enum in the header, because a mesh is picked as the base of its row
// plus a digit from 0 to 3: TRAIL_GLOW_FRIGATE + 2 is 7, "engine_glow_frigate02".
const char* const trailGlowNames[TRAIL_GLOW_MESHES] = {
    "energybolt",         "engine_glow00",      "engine_glow01",      "engine_glow02",
    "engine_glow03",      "engine_glow_frigate00", "engine_glow_frigate01", "engine_glow_frigate02",
    "engine_glow_frigate03", "r1moship0",       "r1moship1",          "r1moship2",
    "r1moship3",          "r2moship0",          "r2moship1",          "r2moship2",
    "r2moship3",          "p1moship0",          "p1moship1",          "p1moship2",
    "p1moship3",
};

// Per program: loaded by trailInit, freed by trailClose.
struct TrailGlowAssets {
    // An entry is null before trailInit, after trailClose and when its file is absent, so a reader
    // tests it before drawing.
    MeshData* meshes[TRAIL_GLOW_MESHES];
    int32_t texture = -1;
};
TrailGlowAssets trailGlow;

constexpr int TRAIL_GLOW_EXPONENT_STREAM = 13;
constexpr int TRAIL_BURN_JITTER_STREAM = 14;
// The alpha of a glow mesh's colour.
constexpr uint8_t TRAIL_GLOW_ALPHA = 160;
// The override mode whose alpha and green follow the angle to the viewer,
// shaped by exponent 2.
constexpr int32_t TRAIL_GLOW_OVERRIDE_MODE = 2;
constexpr int32_t TRAIL_GLOW_EXPONENT = 2;
// The rendering device's second flag word: glow meshes are shaded flat.
constexpr uint32_t DEVICE_FLAT_GLOWS = 0x4;

// The frames a glow takes to grow or shrink, as its countdown can hold them.
uint8_t trailExpansionTicks()
{
    // The clamp comes before the narrowing to a byte: a tunable of 300 gives 255, where a bare
    // cast would wrap it to 44. A negative value gives 0, which the mesh draw takes as no growing
    // or shrinking at all.
    return uint8_t(TRAIL_EXPANSION_TICKS < 0 ? 0 : TRAIL_EXPANSION_TICKS > 255 ? 255 : TRAIL_EXPANSION_TICKS);
}

uint8_t trailGlowByte(int16_t v)
{
    // The colour tunables are signed 16-bit values from a script, so they are held to 0..255
    // rather than wrapped.
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

// The ship's position in eye space (its z negative in front of the eye).
float trailEyeZ(const Ship* ship)
{
    // The fourth component of 1 makes the matrix apply its translation as well as its rotation.
    const Vector4 world{ship->position.x, ship->position.y, ship->position.z, 1.0f};
    Vector4 eye{};
    mat4TransformVec4(&eye, reinterpret_cast<const Matrix4*>(rndSceneModelView), &world);
    return eye.z;
}

enum class TrailGlowVariant { Normal, Mothership, P1Mothership };

} // namespace

void trailInit()
{
    CALL_TRACE();
    for (int32_t i = 0; i < TRAIL_GLOW_MESHES; ++i) {
        char path[96];
        // The longest name makes a path of 42 characters, well within the buffer.
        std::snprintf(path, sizeof path, "misc\\EngineGlows\\%s.geo", trailGlowNames[i]);
        if (fileCheckExists(path, 0) == 0) {
            debugPrintf("\nWarning: no engine glow mesh %s", path);
            trailGlow.meshes[i] = nullptr;
            continue;
        }
        trailGlow.meshes[i] = meshLoad(path);
    }
    // The file is checked with its extension but registered without it, since the texture loader
    // appends ".LiF" itself.
    trailGlow.texture = fileCheckExists("etg\\textures\\glow32.LiF", 0) != 0
                            ? int32_t(trRegisterName("etg\\textures\\glow32", nullptr, nullptr))
                            : -1;
}

void trailClose()
{
    CALL_TRACE();
    for (MeshData*& mesh : trailGlow.meshes) {
        meshFree(mesh);
        mesh = nullptr;
    }
    // Two values stand for no texture: -1 when the file was absent, and TR_INVALID_HANDLE when the
    // registration gave no handle. Neither may be released.
    if (trailGlow.texture != -1 && trailGlow.texture != int32_t(TR_INVALID_HANDLE)) {
        trTextureRelease(TextureHandle(trailGlow.texture));
    }
    trailGlow.texture = -1;
}

MeshData* trailGlowMesh(int32_t index)
{
    return index >= 0 && index < TRAIL_GLOW_MESHES ? trailGlow.meshes[index] : nullptr;
}

int32_t trailGlowTexture()
{
    // Folds both absent values into -1, so that callers have one value to test.
    return trailGlow.texture == int32_t(TR_INVALID_HANDLE) ? -1 : trailGlow.texture;
}

void trailGlowUpdate(EngineTrail* trail)
{
    // A range below a ten-thousandth gives no random part (no division by 0).
    const auto range = int32_t(TRAIL_EXPONENT_RANGE * 10000.0f);
    // With the default range of 0.6 the remainder is 0 to 5999, so r runs from 0 to 0.5999 and the
    // exponent from 3.6 to just under 4.2.
    const float r = range > 0 ? float(rngNext(TRAIL_GLOW_EXPONENT_STREAM) % uint32_t(range)) / 10000.0f : 0.0f;
    trail->glowExponent = TRAIL_EXPONENT_BASE + r;
    // The test keeps a countdown at 0 from wrapping round to 255.
    if (trail->glowCountdown != 0) {
        --trail->glowCountdown;
    }
    // The state settles in the same call that brings the countdown to 0, so a glow started with 16
    // ticks is on after the 16th update. A countdown that was 0 already settles at once.
    if (trail->glowCountdown == 0) {
        if (trail->glowState == TRAIL_GLOW_SHRINKING) {
            trail->glowState = TRAIL_GLOW_OFF;
        } else if (trail->glowState == TRAIL_GLOW_GROWING) {
            trail->glowState = TRAIL_GLOW_ON;
        }
    }
}

void trailGlowDraw(EngineTrail* trail, int32_t level, bool enginesOn)
{
    const uint8_t ticks = trailExpansionTicks();
    if (!enginesOn) {
        if (trail->glowState == TRAIL_GLOW_GROWING || trail->glowState == TRAIL_GLOW_ON) {
            trail->glowState = TRAIL_GLOW_SHRINKING;
            // The frames left are mirrored to keep the length: of 16 ticks, a growing glow with 12
            // left has length 1 - 12/16 = 0.25, and shrinking with 4 left gives 4/16 = 0.25. A
            // glow that is fully on has 0 left and gets all 16. The inner minimum prevents a wrap
            // when the tunable has fallen below the running countdown.
            trail->glowCountdown = uint8_t(ticks - (trail->glowCountdown < ticks ? trail->glowCountdown : ticks));
        } else if (trail->glowState == TRAIL_GLOW_OFF) {
            return;
        }
    } else if (trail->glowState == TRAIL_GLOW_OFF) {
        trail->glowState = TRAIL_GLOW_GROWING;
        trail->glowCountdown = ticks;
    } else if (trail->glowState == TRAIL_GLOW_SHRINKING) {
        trail->glowState = TRAIL_GLOW_GROWING;
        trail->glowCountdown = uint8_t(ticks - (trail->glowCountdown < ticks ? trail->glowCountdown : ticks));
    }
    trailGlowMeshDraw(trail, level);
}

void trailGlowMeshDraw(EngineTrail* trail, int32_t level)
{
    // This test stands before any GL state is touched, so the early return has nothing to restore.
    if (trail->width == -1.0f || trail->glowState == TRAIL_GLOW_OFF) {
        return;
    }
    Ship* ship = trail->ship;
    const auto* statics = static_cast<const ShipStatics*>(ship->statics);
    // A race-2 mothership is asked first: its glow sizes become 1.0, which
    // would otherwise make it a plain mothership glow from the next frame.
    TrailGlowVariant variant = TrailGlowVariant::Normal;
    if (statics->shiprace == P1 && statics->shipclass == CLASS_Mothership) {
        variant = TrailGlowVariant::P1Mothership;
        trail->width = trail->height = trail->ribbonFactor = 1.0f;
    } else if (trail->width == 1.0f && trail->height == 1.0f) {
        variant = TrailGlowVariant::Mothership;
    }
    const uint8_t ticks = trailExpansionTicks();
    if (vecLengthSquared(ship->velocity) == 0.0f &&
        (trail->glowState == TRAIL_GLOW_GROWING || trail->glowState == TRAIL_GLOW_ON)) {
        trail->glowState = TRAIL_GLOW_SHRINKING;
        trail->glowCountdown = ticks;
    }

    rndSetLighting(1);
    rndSetTexturing(0);
    glDll.glEnable(GL_CULL_FACE);
    // The glow is still tested against the depth buffer but does not write to it, so it cannot
    // hide what is drawn behind it later. Depth writes come back on at the end.
    glDll.glDepthMask(GL_FALSE);
    glDll.glEnable(GL_BLEND);
    rndSetAdditiveBlend(1);
    const bool first = trail->kind != 3;
    meshOverrideColorSet(TRAIL_GLOW_OVERRIDE_MODE, trailGlowByte(first ? TRAIL_GLOW_1_RED : TRAIL_GLOW_2_RED),
                         trailGlowByte(first ? TRAIL_GLOW_1_GREEN : TRAIL_GLOW_2_GREEN),
                         trailGlowByte(first ? TRAIL_GLOW_1_BLUE : TRAIL_GLOW_2_BLUE), TRAIL_GLOW_ALPHA);

    glDll.glPushMatrix();
    Matrix4 frame;
    // The ship's rotation and position go on the matrix stack first, so the nozzle offset and the
    // scales that follow are in the ship's own axes.
    mat4FromMat3Pos(&frame, &ship->rotation, &ship->position);
    glDll.glMultMatrixf(reinterpret_cast<const GLfloat*>(&frame));
    const Vector3& nozzle = statics->engineNozzleOffset[trail->engine];
    float s = 1.0f;
    if (variant == TrailGlowVariant::Normal) {
        const float eyeZ = trailEyeZ(ship);
        // As eyeZ is negative in front of the eye, a positive NLips moves the nozzle outwards with
        // distance: NLips 0.001 at eyeZ -500 gives a factor of 1.5.
        const float distance = statics->NLips != 0.0f ? 1.0f - statics->NLips * eyeZ : 1.0f;
        glDll.glTranslatef(nozzle.x * distance, nozzle.y * distance, nozzle.z * distance);
        // Both -1 and 0 leave the size alone. Otherwise the glow grows with distance: a cap of
        // 0.002 at eyeZ -500 gives s = 2.
        if (trail->glowScaleCap != -1.0f && trail->glowScaleCap != 0.0f) {
            s = 1.0f - trail->glowScaleCap * eyeZ;
        }
    } else if (variant == TrailGlowVariant::P1Mothership) {
        glDll.glTranslatef(nozzle.x, nozzle.y, nozzle.z);
    } else {
        // This glow stays on the ship's long axis: the nozzle's x and y are ignored.
        glDll.glTranslatef(0.0f, 0.0f, nozzle.z);
    }
    float length = trail->width * trail->ribbonFactor;
    // At a countdown of 0 the full length stands. The test of ticks also prevents a division by 0
    // when the tunable is 0.
    if (trail->glowCountdown != 0 && ticks != 0) {
        const float part = float(trail->glowCountdown) / float(ticks);
        const float f = trail->glowState == TRAIL_GLOW_GROWING ? 1.0f - part : part;
        length = f * trail->ribbonFactor * trail->width;
        // The first frame of growth gives 1 - 16/16 = 0, and a scale of 0 would flatten the mesh
        // and leave a matrix with no inverse for its normals. A tiny length is used instead.
        if (length == 0.0f) {
            length = 0.023f;
        }
    }
    // The scale comes after the translation, so it sizes the mesh about the nozzle without moving
    // the nozzle.
    glDll.glScalef(trail->height * s, trail->width * s, length * s);

    meshGlowFlag = true;
    // The uneven scale changes the length of the normals, which lighting needs at unit length.
    glDll.glEnable(GL_NORMALIZE);
    shadeAdjustSet(TRAIL_GLOW_EXPONENT, trail->glowExponent);
    glDll.glShadeModel((mainRendererCaps2 & DEVICE_FLAT_GLOWS) != 0 ? GL_FLAT : GL_SMOOTH);
    // Levels 0 and 1 share the first mesh and levels above 3 share the last, so the index stays
    // within a row of four.
    const int32_t digit = level <= 1 ? 0 : level == 2 ? 1 : level == 3 ? 2 : 3;
    int32_t mesh = TRAIL_GLOW_ENGINE + digit;
    // The order decides overlaps: kind 5 is asked before the plain mothership, so a kind 5 trail
    // with sizes of 1.0 takes a frigate mesh although it was placed as a mothership.
    if (variant == TrailGlowVariant::P1Mothership) {
        mesh = TRAIL_GLOW_P1_MOTHERSHIP + digit;
    } else if (trail->kind == 5) {
        mesh = TRAIL_GLOW_FRIGATE + digit;
    } else if (variant == TrailGlowVariant::Mothership) {
        if (statics->shiprace == R1) {
            glDll.glScalef(1.0f, 1.5f, 1.0f);
            mesh = TRAIL_GLOW_R1_MOTHERSHIP + digit;
        } else {
            mesh = TRAIL_GLOW_R2_MOTHERSHIP + digit;
        }
    }
    // An absent mesh skips just the draw; the state changes below must still be undone.
    if (trailGlow.meshes[mesh] != nullptr) {
        meshDraw(trailGlow.meshes[mesh], 0);
    }
    glDll.glDisable(GL_NORMALIZE);
    meshGlowFlag = false;
    glDll.glDepthMask(GL_TRUE);
    glDll.glDisable(GL_BLEND);
    rndSetAdditiveBlend(0);
    glDll.glPopMatrix();
    meshOverrideColorSet(-1, 0, 0, 0, 0);
    shadeAdjustSet(TRAIL_GLOW_EXPONENT, -1.0f);
}

int32_t trailGlowBurnDraw(EngineTrail* trail, TrailSegment* nozzle, float defaultRadius, Ship* ship,
                          ColorRGBA colour)
{
    // Cleared ahead of the early returns, so a slow ship leaves no old flare on the segment.
    nozzle->flare = 0;
    if (--trail->burnCountdown < 0) {
        // The factor lies between 1 and about 0.925 with the default amplitude: 999 * 0.75 *
        // 0.0001 = 0.0749. It is held while the countdown runs from 10 down past 0, which takes 11
        // calls, and it runs even when no glow is drawn.
        trail->burnJitter = 1.0f - float(rngNext(TRAIL_BURN_JITTER_STREAM) % 1000u) * RAN_JITTER * 0.0001f;
        trail->burnCountdown = int32_t(RAN_MAX + 0.5f);
    }
    const auto* statics = static_cast<const ShipStatics*>(ship->statics);
    // A ship that cannot move has no speed ratio, so no burn.
    if (!(statics->maxvelocity > 0.0f)) {
        return 0;
    }
    const float ratio = std::sqrt(vecLengthSquared(ship->velocity)) / statics->maxvelocity;
    if (ratio <= VELRATIO_THRESH) {
        return 0;
    }
    const float sprite = statics->trailSpriteRadius[trail->engine];
    const float r = sprite == -1.0f ? defaultRadius : sprite;
    // With r = 10 and a jitter of 1, top speed gives 10 * 0.2 + 0.82 * 10 * 0.8 = 8.56, and half
    // speed 2 + 3.28 = 5.28.
    const float radius =
        r * GLOW_BASERADIALSCALE + ratio * GLOW_RADIALADJUST * r * trail->burnJitter * (1.0f - GLOW_BASERADIALSCALE);
    Vector3 point = statics->engineNozzleOffset[trail->engine];
    point.z -= XADJ * 0.6f + statics->trailSpriteOffset[trail->engine];
    Vector3 world;
    // The point is placed with the rotation and ship position stored in the segment, not the
    // ship's own, so the glow sits on the ribbon's end.
    mat3TransformVec(&world, &nozzle->rotation, &point);
    world = vecAdd(world, nozzle->shipPosition);

    // The ramp's alpha byte only marks given entries: the glow is opaque.
    const ColorRGBA opaque = colour | 0xFF000000u;
    rndSetLighting(0);
    glDll.glDisable(GL_CULL_FACE);
    glDll.glDepthMask(GL_FALSE);
    rndSetTexEnv(RND_TEXENV_MODULATE);
    // The billboard puts the origin at the world point, which is why both shapes below are centred
    // on 0.
    rndBillboardBegin(&world);
    const int32_t texture = trailGlowTexture();
    if (texture == -1) {
        const Vector3 origin = {0.0f, 0.0f, 0.0f};
        primCircleFill3D(&origin, radius, 16, opaque);
    } else {
        trBind(TextureHandle(texture));
        glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        const float centre[2] = {0.0f, 0.0f};
        primSpriteBiased3D(centre, radius, opaque, TextureHandle(texture));
    }
    rndBillboardEnd();
    glDll.glEnable(GL_CULL_FACE);
    rndSetLighting(1);
    glDll.glDepthMask(GL_TRUE);

    // The growth is of the squared speed, so the same gain counts for more in a fast ship: 3 to 4
    // adds 7 and gives no flare, 4 to 5 adds 9 and can.
    if (trailGlow.meshes[TRAIL_GLOW_ENERGYBOLT] != nullptr && trail->speedSq - trail->previousSpeedSq > ACCELTHRESH &&
        ratio > VELRATIO_ACCELTHRESH) {
        nozzle->flare = 1;
        return 1;
    }
    return 0;
}
