// Clipping and screen projection.
#include "render/clip.h"

#include <GL/gl.h>

#include <initializer_list>

#include "render/gldll.h"

namespace {

// Carries points from model space to clip space and on to window positions on the CPU, and finds
// which lie in view. clipPointsTransform applies the modelview, clipPointsProject applies the
// projection and sets outcodes, and the division by w comes last. clipLineDraw and
// clipLineDrawStrip run that whole path, the former with clipSegments between projection and
// division, while clipBoxVisible stops at the outcodes. Nothing is kept between calls: the
// viewport, and for the box test both matrices, are read from GL each time, so a GL context must
// be current.
uint8_t clipOutcode(const Vector4& p)
{
    uint8_t code = 0;
    if (p.x > p.w) {
        code |= CLIP_RIGHT;
    }
    if (p.x < -p.w) {
        code |= CLIP_LEFT;
    }
    if (p.y > p.w) {
        code |= CLIP_TOP;
    }
    if (p.y < -p.w) {
        code |= CLIP_BOTTOM;
    }
    if (p.z > p.w) {
        code |= CLIP_FAR;
    }
    if (p.z < -p.w) {
        code |= CLIP_NEAR;
    }
    return code;
}

// glFrustum's form: elements 1, 2, 3, 4, 6, 7, 12, 13 and 15 zero, 11 -1.
bool clipPlainPerspective(const float* p)
{
    // Exact comparison is wanted here: one small non-zero term would be dropped by the short form
    // in clipPointsProject, so such a matrix must take the full product.
    for (int i : {1, 2, 3, 4, 6, 7, 12, 13, 15}) {
        if (p[i] != 0.0f) {
            return false;
        }
    }
    return p[11] == -1.0f;
}

Vector4 clipProduct(const float* m, const Vector4& v)
{
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// Signed distance of p from plane n of the six (inside when >= 0).
float clipPlaneDistance(const Vector4& p, int plane)
{
    // Planes 0 to 5 are right, left, top, bottom, far and near. The distance is not normalised,
    // which is enough for its sign and for the ratio clipSegments takes.
    switch (plane) {
    case 0: return p.w - p.x;
    case 1: return p.x + p.w;
    case 2: return p.w - p.y;
    case 3: return p.y + p.w;
    case 4: return p.w - p.z;
    default: return p.z + p.w;
    }
}

// The window point of a clip point; atInfinity for one with w = 0.
Vector3 clipToWindow(const Vector4& p, const Vector3& scale, const Vector3& offset, const Vector3& atInfinity)
{
    if (p.w == 0.0f) {
        return atInfinity;
    }
    return {offset.x + scale.x * (p.x / p.w), offset.y + scale.y * (p.y / p.w), offset.z + scale.z * (p.z / p.w)};
}

// The viewport's mapping, read from GL.
void clipCurrentMapping(Vector3* scale, Vector3* offset)
{
    GLint viewport[4] = {0, 0, 0, 0};
    glDll.glGetIntegerv(GL_VIEWPORT, viewport);
    const int32_t v[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
    clipViewportMapping(v, scale, offset);
}

// Transforms one point (w = 1) and projects it; its outcode.
uint8_t clipOnePoint(const Vector3& point, const float* modelview, const float* projection, Vector4* clip)
{
    const Vector4 in = {point.x, point.y, point.z, 1.0f};
    Vector4 eye;
    clipPointsTransform(1, &in, &eye, modelview);
    // clipPointsProject ORs into the code, so it must start at 0. The two accumulators are needed
    // only to satisfy the call and are dropped.
    uint8_t code = 0;
    uint8_t orCodes = 0;
    uint8_t andCodes = CLIP_ALL;
    clipPointsProject(1, &eye, clip, &code, &orCodes, &andCodes, projection);
    return code;
}

} // namespace

void clipPointsTransform(int count, const Vector4* in, Vector4* out, const float* m)
{
    for (int i = 0; i < count; i++) {
        // The w of the input is ignored and taken as 1, so the translation in elements 12 to 14
        // applies in full.
        out[i] = clipProduct(m, {in[i].x, in[i].y, in[i].z, 1.0f});
    }
}

void clipPointsProject(int count, const Vector4* eye, Vector4* clip, uint8_t* outcodes, uint8_t* orCodes,
                       uint8_t* andCodes, const float* p)
{
    // Tested once per batch, since the matrix is the same for each point.
    const bool plain = clipPlainPerspective(p);
    uint8_t anyCode = 0;
    // Starts with all bits set so that ANDing keeps only the planes every point is beyond. With a
    // count of 0 both accumulators of the caller stay as they were.
    uint8_t everyCode = CLIP_ALL;
    for (int i = 0; i < count; i++) {
        const Vector4& e = eye[i];
        if (plain) {
            // With the last row (0, 0, -1, 0) the clip w is simply -e.z, so points in front of the
            // eye, at negative z, get a positive w.
            clip[i] = {p[0] * e.x + p[8] * e.z, p[5] * e.y + p[9] * e.z, p[10] * e.z + p[14] * e.w, -e.z};
        } else {
            clip[i] = clipProduct(p, e);
        }
        const uint8_t code = clipOutcode(clip[i]);
        outcodes[i] |= code;
        anyCode |= code;
        everyCode &= code;
    }
    *orCodes |= anyCode;
    *andCodes &= everyCode;
}

void clipPointsToWindow(int count, const Vector4* clip, const uint8_t* outcodes, Vector3* window, const Vector3& scale,
                        const Vector3& offset, int all)
{
    for (int i = 0; i < count; i++) {
        if (all || !outcodes || outcodes[i] == 0) {
            window[i] = clipToWindow(clip[i], scale, offset, {0.0f, 0.0f, 0.0f});
        }
    }
}

void clipViewportMapping(const int32_t viewport[4], Vector3* scale, Vector3* offset)
{
    // Maps -1..1 onto the viewport. For {0, 0, 640, 480} scale and offset are both (320, 240), so
    // x / w = 0.5 lands at 320 + 320 x 0.5 = 480. The depth pair 32767.5 turns -1 into 0 and 1
    // into 65535.
    const float halfWidth = float(viewport[2]) / 2.0f;
    const float halfHeight = float(viewport[3]) / 2.0f;
    *scale = {halfWidth, halfHeight, 32767.5f};
    *offset = {float(viewport[0]) + halfWidth, float(viewport[1]) + halfHeight, 32767.5f};
}

int clipSegments(Vector4* points, int* a, int* b)
{
    // Each of the six planes adds at most one point, so indices run no higher than 7 and
    // CLIP_SEGMENT_POINTS is just enough.
    int next = 2;
    for (int plane = 0; plane < 6; plane++) {
        // Distances are taken afresh from the current ends, because an earlier plane may have
        // replaced either of them.
        const float da = clipPlaneDistance(points[*a], plane);
        const float db = clipPlaneDistance(points[*b], plane);
        // Both ends outside one plane means nothing is left. This can happen after earlier cuts
        // even when the original ends shared no outcode bit, as for a segment passing a corner of
        // the volume.
        if (da < 0.0f && db < 0.0f) {
            return 0;
        }
        if (da >= 0.0f && db >= 0.0f) {
            continue;
        }
        // From the outside end towards the inside one.
        int* outside = da < 0.0f ? a : b;
        const Vector4& from = points[da < 0.0f ? *a : *b];
        const Vector4& to = points[da < 0.0f ? *b : *a];
        const float dFrom = da < 0.0f ? da : db;
        const float dTo = da < 0.0f ? db : da;
        // dFrom is negative and dTo is not, so the divisor is never 0. With dFrom = -1 and dTo =
        // 3, t = -1 / -4 = 0.25, a quarter of the way in. Cutting before the division by w keeps
        // the interpolation linear.
        const float t = dFrom / (dFrom - dTo);
        points[next] = {from.x + t * (to.x - from.x), from.y + t * (to.y - from.y), from.z + t * (to.z - from.z),
                        from.w + t * (to.w - from.w)};
        *outside = next++;
    }
    return 1;
}

int clipBoxVisible(const Vector3& c, float sx, float sy, float sz)
{
    float modelview[16];
    float projection[16];
    glDll.glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glDll.glGetFloatv(GL_PROJECTION_MATRIX, projection);
    Vector4 corners[8];
    for (int n = 0; n < 8; n++) {
        // The bits of n choose the edges added to c: n = 5 adds sx and sz but not sy.
        corners[n] = {c.x + ((n & 1) ? sx : 0.0f), c.y + ((n & 2) ? sy : 0.0f), c.z + ((n & 4) ? sz : 0.0f), 1.0f};
    }
    Vector4 eye[8];
    Vector4 clip[8];
    uint8_t outcodes[8] = {};
    uint8_t orCodes = 0;
    uint8_t andCodes = CLIP_ALL;
    clipPointsTransform(8, corners, eye, modelview);
    clipPointsProject(8, eye, clip, outcodes, &orCodes, &andCodes, projection);
    // A bit survives the AND only if all eight corners lie beyond the same plane. A box that is
    // out of view but spread over several planes therefore still gives 0.
    return andCodes != 0 ? 1 : 0;
}

int clipLineDraw(const Vector3& a, const Vector3& b, const float* modelview, const float* projection, Vector3* windowA,
                 Vector3* windowB)
{
    Vector3 scale;
    Vector3 offset;
    clipCurrentMapping(&scale, &offset);
    Vector4 points[CLIP_SEGMENT_POINTS];
    const uint8_t codeA = clipOnePoint(a, modelview, projection, &points[0]);
    const uint8_t codeB = clipOnePoint(b, modelview, projection, &points[1]);
    // A shared bit puts both ends beyond one plane, so the segment can't cross the volume.
    if ((codeA & codeB) != 0) {
        return 0;
    }
    int ia = 0;
    int ib = 1;
    // With both codes 0 the segment is wholly inside and the cutting is skipped.
    if ((codeA | codeB) != 0 && !clipSegments(points, &ia, &ib)) {
        return 0;
    }
    *windowA = clipToWindow(points[ia], scale, offset, offset);
    *windowB = clipToWindow(points[ib], scale, offset, offset);
    return 1;
}

int clipLineDrawStrip(const Vector3& point, Vector3* out, const float* modelview, const float* projection, int force)
{
    Vector3 scale;
    Vector3 offset;
    clipCurrentMapping(&scale, &offset);
    Vector4 clip;
    const uint8_t code = clipOnePoint(point, modelview, projection, &clip);
    // A forced point outside the volume is still mapped, so its window position may fall beyond
    // the viewport.
    if (code != 0 && !force) {
        *out = {0.0f, 0.0f, 0.0f};
        return 0;
    }
    clipPointsToWindow(1, &clip, nullptr, out, scale, offset, 1);
    return 1;
}
