// Nebulae drawn: tube geometry, tendrils, joints and their colours.
#include "effects/nebdraw.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "core/rng.h"
#include "effects/neb.h"
#include "ingame/sm.h"
#include "render/camera.h"
#include "render/color.h"
#include "render/detail.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/rndstate.h"
#include "render/shade.h"
#include "universe/univ.h"

// Draws nebulae with immediate-mode OpenGL, computing the lighting per vertex on the CPU. For each
// nebula it saves some GL state, advances a shared stamp, then walks the tendrils: it skips hidden
// or distant ones, picks a detail level, recolours, draws the joints at both ends and then the
// tube. Tubes are built once, around the chunks' home positions, and the drift offsets are added
// as vertices are sent, so moving chunks needs no rebuild. The stamp stops a joint shared by two
// tendrils from being blended twice. Whether blending is fast must be sampled before any alpha is
// computed.
float nebFogColor[4] = {0.1f, 0.3f, 0.7f, 1.0f};
int32_t nebBlendFast = 1;
uint32_t nebDrawStamp = 0;

namespace {

// The effects' drawing stream: tubes are made when first drawn, which
// differs between machines.
constexpr int NEB_DRAW_STREAM = 1;
constexpr uint32_t NEB_BASE_ALPHA = 163;
// Added to every alpha when blending is slow, so even an open chain end then keeps an alpha of 60
// instead of 0.
constexpr uint32_t NEB_SLOW_BLEND_ALPHA = 60;
constexpr float NEB_DRAW_RANGE = 1.1f;
constexpr float NEB_FAR = 40000.0f;
// Brightness drops by three quarters of the amount that saturation does.
constexpr float NEB_VALUE_SHARE = 0.75f;
constexpr float TWO_PI = 6.28318530717959f;

uint32_t nebAlphaAdd()
{
    return nebBlendFast ? 0u : NEB_SLOW_BLEND_ALPHA;
}

void nebBaseColourSend()
{
    // The cast cuts the fraction off rather than rounding: 0.7 gives 178.5, sent as 178.
    const auto byte = [](float c) { return GLubyte(int32_t(c * 255.0f)); };
    glDll.glColor4ub(byte(NEB_FOG_RED), byte(NEB_FOG_GREEN), byte(NEB_FOG_BLUE),
                     GLubyte(NEB_BASE_ALPHA + nebAlphaAdd()));
}

bool nebInDrawList(const NebChunk* chunk)
{
    return chunk != nullptr && chunk->object != nullptr && chunk->object->drawNode.list == &universe.drawList;
}

bool nebLevelHasVertices(const NebTendril* tendril, int32_t level)
{
    // Guards the indexing of the draw code: a level passes only when its arrays exist and its
    // count matches its rings, 6 x (5 + 1) = 36 vertices for the fine tube and 6 x (1 + 1) = 12
    // for the coarse one.
    const NebTubeLevel& l = tendril->levels[level];
    return l.positions != nullptr && l.normals != nullptr && l.vertexCount == l.segments * (l.steps + 1) &&
           l.segments > 0;
}

// Per draw: the modelview and its inverse for the software lighting that
// every renderer gets here.
struct NebLighting {
    float modelview[16];
    float inverse[16];
};

NebLighting nebLightingBegin()
{
    NebLighting lighting{};
    glDll.glGetFloatv(GL_MODELVIEW_MATRIX, lighting.modelview);
    // The inverse belongs to the matrix read just above, so both must be fetched again whenever
    // the modelview changes.
    shadeMatrixInvert(lighting.inverse, lighting.modelview);
    return lighting;
}

// Position and normal are in the tube's own space, and colour has red in its low byte. Alpha comes
// separately because callers add the slow-blend share to it; a sum such as 230 + 60 = 290 is
// capped at 255 instead of wrapping to 34. Normal and colour must go out before glVertex3f, which
// takes whatever is current.
void nebVertexSend(const NebLighting& lighting, const Vector3& position, const Vector3& normal, uint32_t colour,
                   uint32_t alpha)
{
    glDll.glNormal3f(normal.x, normal.y, normal.z);
    uint8_t bytes[4] = {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), uint8_t(std::min(alpha, 255u))};
    shadeVerticesLit(1, 0, &position, &normal, bytes, lighting.modelview, lighting.inverse);
    glDll.glColor4ub(bytes[0], bytes[1], bytes[2], bytes[3]);
    glDll.glVertex3f(position.x, position.y, position.z);
}

Vector3 nebAt(const float* array, int32_t index)
{
    return {array[3 * index], array[3 * index + 1], array[3 * index + 2]};
}

// Ritter's sphere around n points.
void nebBoundingSphere(const float* points, int32_t n, Vector3* centre, float* radius)
{
    int32_t lo[3] = {0, 0, 0};
    int32_t hi[3] = {0, 0, 0};
    for (int32_t i = 1; i < n; ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            if (points[3 * i + axis] < points[3 * lo[axis] + axis]) {
                lo[axis] = i;
            }
            if (points[3 * i + axis] > points[3 * hi[axis] + axis]) {
                hi[axis] = i;
            }
        }
    }
    int widest = 0;
    // Starts below zero so that the first axis is accepted even when all points coincide.
    float widestSq = -1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float d = vecDistanceSquared(nebAt(points, lo[axis]), nebAt(points, hi[axis]));
        if (d > widestSq) {
            widestSq = d;
            widest = axis;
        }
    }
    const Vector3 a = nebAt(points, lo[widest]);
    const Vector3 b = nebAt(points, hi[widest]);
    Vector3 c = vecScaled(vecAdd(a, b), 0.5f);
    float r = std::sqrt(widestSq) * 0.5f;
    for (int32_t i = 0; i < n; ++i) {
        const Vector3 p = nebAt(points, i);
        const float d = std::sqrt(vecDistanceSquared(p, c));
        if (d > r) {
            // The new sphere reaches from the old one's far side to p. With r = 2 and d = 4 the
            // radius becomes 3 and the centre moves 1 unit, a quarter of the way to p. Since d > r
            // >= 0, the division never meets zero.
            const float grown = 0.5f * (r + d);
            c = vecAdd(c, vecScaled(vecSub(p, c), (grown - r) / d));
            r = grown;
        }
    }
    *centre = c;
    *radius = r;
}

} // namespace

void nebFogColorSet()
{
    // This is a copy: a later change of the tunables reaches it only through another call, while
    // nebBaseColourSend reads the tunables directly.
    nebFogColor[0] = NEB_FOG_RED;
    nebFogColor[1] = NEB_FOG_GREEN;
    nebFogColor[2] = NEB_FOG_BLUE;
    nebFogColor[3] = 1.0f;
}

void nebBlendSample()
{
    nebBlendFast = glCapIsFast(GL_BLEND);
}

bool nebTendrilBehindCamera(const NebTendril* tendril, const Camera* camera)
{
    // Until its tube is made a tendril has no sphere: its middle stands in.
    const Vector3 centre = (tendril->flags & NEB_TENDRIL_BUILT) != 0
                               ? tendril->centre
                               : vecScaled(vecAdd(tendril->first->home, tendril->second->home), 0.5f);
    // Both vectors point towards the eye, so a negative dot product means more than 90 degrees
    // apart. Eye at 0, looking at (1,0,0), centre at (-5,0,0): (-1,0,0) . (5,0,0) = -5, behind.
    const Vector3 view = vecSub(camera->eyeposition, camera->lookatpoint);
    const Vector3 toCentre = vecSub(camera->eyeposition, centre);
    return vecDot(&view, &toCentre) < 0.0f;
}

void nebTendrilColorUpdate(NebTendril* tendril, const Vector3& eye)
{
    const float dA = std::min(std::sqrt(vecDistanceSquared(eye, tendril->first->home)), NEB_FAR);
    const float dB = std::min(std::sqrt(vecDistanceSquared(eye, tendril->second->home)), NEB_FAR);
    // Each distance is capped at NEB_FAR, so k runs from 0 to NEB_DISTANCE_DESATURATION. Were that
    // 100, a mean distance of 20000 would give k = 50, taking 50/255 off the saturation and 37/255
    // off the value.
    const float k = NEB_DISTANCE_DESATURATION * (0.5f * (dA + dB)) / NEB_FAR;
    // Starting from baseColour each time keeps the dimming from piling up from frame to frame.
    const uint32_t base = tendril->baseColour;
    float hue = 0.0f;
    float saturation = 0.0f;
    float value = 0.0f;
    colorToHSV(&hue, &saturation, &value, float(base & 0xFF) / 255.0f, float(base >> 8 & 0xFF) / 255.0f,
               float(base >> 16 & 0xFF) / 255.0f);
    value = std::max(value - std::trunc(NEB_VALUE_SHARE * k) / 255.0f, 0.0f);
    saturation = std::max(saturation - std::trunc(k) / 255.0f, 0.0f);
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    colorFromHSV(&r, &g, &b, hue, saturation, value);
    const auto byte = [](float c) { return uint32_t(std::clamp(int32_t(c * 255.0f), 0, 255)); };
    const float fade = std::clamp(tendril->fade, 0.0f, 1.0f);
    // Harvesting acts on alpha alone: a base alpha of 163 at fade 0.5 gives 81.
    const uint32_t alpha = uint32_t(float(tendril->baseAlpha) * fade);
    tendril->drawnColour = alpha << 24 | byte(b) << 16 | byte(g) << 8 | byte(r);
}

void nebTendrilTubeBuild(NebTendril* tendril, const float frame[16], float R, float length, int32_t sides,
                         int32_t steps, int32_t level)
{
    NebTubeLevel& tube = tendril->levels[level];
    std::copy(frame, frame + 16, tube.frame);
    tube.segments = sides;
    tube.steps = steps;
    // Allocates the arrays that the loops below fill; the count must stay sides x (steps + 1), or
    // nebLevelHasVertices rejects the level.
    nebTubeLevelAlloc(&tube, sides * (steps + 1));
    float s = 1.0f;
    if (steps == NEB_FINE_STEPS) {
        // One sign for the whole tube: it either swells or narrows in the middle. Only the fine
        // level draws this random number.
        s = (rngNext(NEB_DRAW_STREAM) & 1u) != 0 ? -1.0f : 1.0f;
    }
    const Vector3 first = {frame[0], frame[1], frame[2]};
    const Vector3 second = {frame[4], frame[5], frame[6]};
    for (int32_t j = 0; j <= steps; ++j) {
        const float z = float(j) * length / float(steps);
        float rj = R;
        // With R = 100 the fine rings 0 to 5 have radii 100, 110, 115, 110, 100, 100, or 100, 90,
        // 85, 90, 100, 100. The end rings keep R, so they match the coarse level's ends.
        if (steps == NEB_FINE_STEPS && (j == 1 || j == 3)) {
            rj = R * (1.0f + 0.1f * s);
        } else if (steps == NEB_FINE_STEPS && j == 2) {
            rj = R * (1.0f + 0.15f * s);
        }
        for (int32_t i = 0; i < sides; ++i) {
            const float theta = float(i) * TWO_PI / float(sides);
            const float sine = std::sin(theta);
            const float cosine = std::cos(theta);
            const float v[4] = {-rj * sine, rj * cosine, z, 1.0f};
            float out[4];
            for (int row = 0; row < 4; ++row) {
                // The frame is stored by columns: two cross axes, the tube's axis, then its
                // origin.
                out[row] = frame[row] * v[0] + frame[4 + row] * v[1] + frame[8 + row] * v[2] + frame[12 + row] * v[3];
            }
            // The frame nebTendrilRender passes leaves this at 1; the division serves a frame with
            // a projective last row.
            if (out[3] != 0.0f && out[3] != 1.0f) {
                out[0] /= out[3];
                out[1] /= out[3];
                out[2] /= out[3];
            }
            const int32_t index = j * sides + i;
            std::copy(out, out + 3, tube.positions + 3 * index);
            // Points straight out from the axis and ignores the slope of the bulge. The cross axes
            // need not have unit length, so the sum is normalised.
            Vector3 normal = vecAdd(vecScaled(first, -sine), vecScaled(second, cosine));
            vecUnitize(&normal);
            tube.normals[3 * index] = normal.x;
            tube.normals[3 * index + 1] = normal.y;
            tube.normals[3 * index + 2] = normal.z;
        }
    }
    // The sphere comes from the 12 coarse vertices, so it leaves out the fine level's bulge.
    if (level == NEB_LEVEL_COARSE) {
        nebBoundingSphere(tube.positions, tube.vertexCount, &tendril->centre, &tendril->radius);
    }
}

namespace {

void nebTendrilDraw(NebTendril* tendril, int32_t level)
{
    const NebTubeLevel& tube = tendril->levels[level];
    const NebLighting lighting = nebLightingBegin();
    const uint32_t colour = tendril->drawnColour;
    const uint32_t alpha = (colour >> 24) + nebAlphaAdd();
    const bool openStart = (tendril->flags & NEB_TENDRIL_CHAIN_START) != 0;
    const bool openEnd = (tendril->flags & NEB_TENDRIL_CHAIN_END) != 0;
    const int32_t n = tube.segments;
    const int32_t k = tube.steps;
    glDll.glBegin(GL_QUADS);
    for (int32_t j = 1; j <= k; ++j) {
        for (int32_t i = 0; i < n; ++i) {
            // Same winding for every quad, as face culling requires; the modulo joins the last
            // side back to side 0.
            const int32_t corners[4][2] = {{j - 1, i}, {j, i}, {j, (i + 1) % n}, {j - 1, (i + 1) % n}};
            for (const auto& corner : corners) {
                const int32_t ring = corner[0];
                const int32_t index = ring * n + corner[1];
                Vector3 position = nebAt(tube.positions, index);
                // Only the end rings follow their chunks; the rings between stay put, so drift
                // bends the tube. nebJointDraw adds the same offset, which keeps the band
                // attached.
                if (ring == 0) {
                    position = vecAdd(position, tendril->first->offset);
                } else if (ring == k) {
                    position = vecAdd(position, tendril->second->offset);
                }
                // Open ends drop to the slow-blend share, and GL interpolates from there to the
                // next ring: one fifth of a fine tube, the whole length of a coarse one.
                const bool open = (ring == 0 && openStart) || (ring == k && openEnd);
                nebVertexSend(lighting, position, nebAt(tube.normals, index), colour, open ? nebAlphaAdd() : alpha);
            }
        }
    }
    glDll.glEnd();
    detailPolysAdd(k * n);
}

} // namespace

void nebTendrilRender(NebTendril* tendril, int32_t level)
{
    if (tendril->drawStamp == nebDrawStamp) {
        return;
    }
    tendril->drawStamp = nebDrawStamp;
    const Vector3 d = tendril->direction;
    // Both ends stop short of their chunks, leaving room for the joint. Chunks 1000 apart with a
    // shuffle distance of 100 give a tube 800 long.
    const Vector3 start = vecAdd(tendril->first->home, vecScaled(d, NEB_SHUFFLE_DISTANCE));
    const Vector3 end = vecSub(tendril->second->home, vecScaled(d, NEB_SHUFFLE_DISTANCE));
    const Vector3 axis = vecSub(end, start);
    const float length = std::sqrt(vecLengthSquared(axis));
    if ((tendril->flags & NEB_TENDRIL_BUILT) == 0) {
        // A zero length has no direction of its own, so the stored one is used.
        const Vector3 a = length > 0.0f ? vecScaled(axis, 1.0f / length) : d;
        const float frame[16] = {a.y, -a.x, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
                                 a.x, a.y,  a.z,  0.0f, start.x, start.y, start.z, 1.0f};
        // A random amount, then a random sign: the radius lies within NEB_TENDRIL_RADIUS_RANGE of
        // the base. Both levels share this one R.
        float u = nebRandomUpToFrom(NEB_DRAW_STREAM, NEB_TENDRIL_RADIUS_RANGE);
        if ((rngNext(NEB_DRAW_STREAM) & 1u) == 0) {
            u = -u;
        }
        const float R = NEB_TENDRIL_RADIUS_BASE + u;
        nebTendrilTubeBuild(tendril, frame, R, length, NEB_TUBE_SIDES, NEB_FINE_STEPS, NEB_LEVEL_FINE);
        nebTendrilTubeBuild(tendril, frame, R, length, NEB_TUBE_SIDES, NEB_COARSE_STEPS, NEB_LEVEL_COARSE);
        // Set only after both levels exist, since nebTendrilBehindCamera then trusts the centre
        // that the coarse build stored.
        tendril->flags |= NEB_TENDRIL_BUILT;
    }
    if (nebLevelHasVertices(tendril, level)) {
        nebTendrilDraw(tendril, level);
    }
}

// The quads between the last ring of the first tendril and the first ring of
// the second, which close the gap where two tendrils of a chunk meet.
static void nebJointDraw(const NebChunk* chunk, NebTendril* const joined[2], int32_t level)
{
    const NebTubeLevel& a = joined[0]->levels[level];
    const NebTubeLevel& b = joined[1]->levels[level];
    nebBaseColourSend();
    const NebLighting lighting = nebLightingBegin();
    const int32_t n = a.segments;
    // Index of the first vertex in the last ring: 30 for a fine tube, 6 for a coarse one. For side
    // 5 of a fine tube the pair is 35 and 30.
    const int32_t last = a.steps * a.segments;
    const uint32_t add = nebAlphaAdd();
    const uint32_t colourA = joined[0]->drawnColour;
    const uint32_t colourB = joined[1]->drawnColour;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t ia[2] = {last + i % a.segments, last + (i + 1) % a.segments};
        const int32_t ib[2] = {i % b.segments, (i + 1) % b.segments};
        glDll.glBegin(GL_QUADS);
        nebVertexSend(lighting, vecAdd(nebAt(a.positions, ia[0]), chunk->offset), nebAt(a.normals, ia[0]), colourA,
                      (colourA >> 24) + add);
        nebVertexSend(lighting, vecAdd(nebAt(b.positions, ib[0]), chunk->offset), nebAt(b.normals, ib[0]), colourB,
                      (colourB >> 24) + add);
        nebVertexSend(lighting, vecAdd(nebAt(b.positions, ib[1]), chunk->offset), nebAt(b.normals, ib[1]), colourB,
                      (colourB >> 24) + add);
        nebVertexSend(lighting, vecAdd(nebAt(a.positions, ia[1]), chunk->offset), nebAt(a.normals, ia[1]), colourA,
                      (colourA >> 24) + add);
        glDll.glEnd();
    }
    detailPolysAdd(n);
    // The vertices changed the current GL colour, so the base colour is put back.
    nebBaseColourSend();
}

void nebChunkJointDraw(NebChunk* chunk, int32_t level)
{
    if (chunk->drawStamp == nebDrawStamp) {
        return;
    }
    // Stamped even if no band follows, so a chunk is examined once per stamp, at the level of the
    // first tendril to reach it.
    chunk->drawStamp = nebDrawStamp;
    NebTendril* joined[2] = {nullptr, nullptr};
    int32_t count = 0;
    for (uint32_t i = 0; i < chunk->tendrilCount && i < uint32_t(NEB_CHUNK_TENDRILS); ++i) {
        NebTendril* t = chunk->tendrils[i];
        if (t != nullptr && (t->flags & NEB_TENDRIL_HIDDEN) == 0 && nebLevelHasVertices(t, level)) {
            if (count < 2) {
                joined[count] = t;
            }
            // Counts on past two, so that a chunk with three visible tendrils gets no band.
            ++count;
        }
    }
    if (count == 2) {
        nebJointDraw(chunk, joined, level);
    }
}

void nebDraw(NebulaHeader* header, const Camera* camera)
{
    if (header->tendrilCount == 0 || smOpen) {
        return;
    }
    nebBlendSample();
    // Read before anything changes, so the end of the function can put these three back.
    const bool fog = glDll.glIsEnabled(GL_FOG) != 0;
    const bool alphaTest = glDll.glIsEnabled(GL_ALPHA_TEST) != 0;
    const bool culling = glDll.glIsEnabled(GL_CULL_FACE) != 0;
    glDll.glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    if (fog) {
        glDll.glDisable(GL_FOG);
    }
    // Lighting is already worked into each vertex colour by nebVertexSend.
    rndSetLighting(0);
    rndSetTexturing(0);
    glDll.glEnable(GL_BLEND);
    rndSetAdditiveBlend(0);
    // Depth is still tested but not written, so translucent tubes do not hide one another.
    glDll.glDepthMask(GL_FALSE);
    if (alphaTest) {
        // An alpha test could cut away the faint ends of the chains.
        glDll.glDisable(GL_ALPHA_TEST);
    }
    if (!culling) {
        // With culling, only one wall of a tube is blended, not both on top of each other.
        glDll.glEnable(GL_CULL_FACE);
    }
    nebBaseColourSend();
    // On wrap-around the counter skips 0, so the records cleared to 0 here do not pass for already
    // drawn.
    if (++nebDrawStamp == 0) {
        nebDrawStamp = 1;
        for (uint32_t i = 0; i < header->chunkCount; ++i) {
            header->chunks[i].drawStamp = 0;
        }
        for (uint32_t i = 0; i < header->tendrilCount; ++i) {
            header->tendrils[i].drawStamp = 0;
        }
    }
    const Vector3 eye = camera->eyeposition;
    const float range = NEB_DRAW_RANGE * camera->clipPlaneFar;
    for (uint32_t i = 0; i < header->tendrilCount; ++i) {
        NebTendril* t = &header->tendrils[i];
        // Records the linking never used join no chunks.
        if (t->first == nullptr || t->second == nullptr || (t->flags & NEB_TENDRIL_HIDDEN) != 0 ||
            nebTendrilBehindCamera(t, camera)) {
            continue;
        }
        // One end in the universe's draw list is enough for the fine tube.
        const int32_t level = nebInDrawList(t->first) || nebInDrawList(t->second) ? NEB_LEVEL_FINE : NEB_LEVEL_COARSE;
        // Comes before the range check because a neighbour in range may draw the joint it shares
        // with this tendril, which reads this drawnColour.
        nebTendrilColorUpdate(t, eye);
        // Skipped only when both ends are out of range; comparing squares saves the roots. A far
        // plane of 10000 gives a range of 11000.
        if (vecDistanceSquared(eye, t->first->home) > range * range &&
            vecDistanceSquared(eye, t->second->home) > range * range) {
            continue;
        }
        // The first chunk of a chain's start has no neighbour to join, nor has the second chunk of
        // its end.
        if ((t->flags & NEB_TENDRIL_CHAIN_START) == 0) {
            nebChunkJointDraw(t->first, level);
        }
        if ((t->flags & NEB_TENDRIL_CHAIN_END) == 0) {
            nebChunkJointDraw(t->second, level);
        }
        nebTendrilRender(t, level);
    }
    // Depth writes, blending and lighting go to fixed values, not to those found on entry.
    glDll.glDepthMask(GL_TRUE);
    glDll.glDisable(GL_BLEND);
    if (fog) {
        glDll.glEnable(GL_FOG);
    }
    if (alphaTest) {
        glDll.glEnable(GL_ALPHA_TEST);
    }
    if (!culling) {
        glDll.glDisable(GL_CULL_FACE);
    }
    rndSetLighting(1);
}

void nebDrawAll(const Camera* camera)
{
    // nebDraw reads through the camera without a check of its own.
    if (camera == nullptr) {
        return;
    }
    for (int32_t i = 0; i < nebNebulaCount; ++i) {
        nebDraw(&nebNebulae[i], camera);
    }
}
