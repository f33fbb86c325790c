// Clipping and screen projection in software, for the places that need
// screen positions or visibility without drawing: points transformed by the
// modelview, projected to clip space with outcodes, segments clipped against
// the view volume, and clip points mapped to window coordinates of the
// current GL viewport.
//
// Matrices are 16 floats in GL's column order (element i is row i % 4,
// column i / 4).  Outcodes, one byte per point: CLIP_* bits below.
// Window coordinates: x and y in pixels of the viewport, z from 0 to 65535.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

enum : uint8_t {
    CLIP_RIGHT = 0x01,  // x > w
    CLIP_LEFT = 0x02,   // x < -w
    CLIP_TOP = 0x04,    // y > w
    CLIP_BOTTOM = 0x08, // y < -w
    CLIP_NEAR = 0x10,   // z < -w
    CLIP_FAR = 0x20,    // z > w
    CLIP_ALL = 0x3F,
};

// Room for the two ends of a segment and the points clipSegments adds.
constexpr int CLIP_SEGMENT_POINTS = 8;

// out[i] = matrix x (x, y, z, 1) of in[i].
void clipPointsTransform(int count, const Vector4* in, Vector4* out, const float* matrix);
// clip[i] = projection x eye[i]; each point's outcode is ORed into its byte
// of outcodes (clear them first); the OR of all is ORed into *orCodes and the
// AND of all ANDed into *andCodes (start them at 0 and CLIP_ALL).  A
// projection of glFrustum's form is applied through its non-zero terms only.
void clipPointsProject(int count, const Vector4* eye, Vector4* clip, uint8_t* outcodes, uint8_t* orCodes,
                       uint8_t* andCodes, const float* projection);
// window[i] = offset + scale x clip xyz / w (0, 0, 0 when w is 0) for every
// point when all is set or outcodes is null, else only for points whose
// outcode is 0; the others are left as they are.
void clipPointsToWindow(int count, const Vector4* clip, const uint8_t* outcodes, Vector3* window, const Vector3& scale,
                        const Vector3& offset, int all);
// The window mapping of a viewport {x, y, width, height}.
void clipViewportMapping(const int32_t viewport[4], Vector3* scale, Vector3* offset);
// Clips the segment between points[*a] and points[*b] (of an array of
// CLIP_SEGMENT_POINTS) against the six planes; new end points go from index
// 2 on and *a and *b become the indices of the clipped ends.  0 when the
// segment lies wholly outside.
int clipSegments(Vector4* points, int* a, int* b);
// 1 when the box from corner with edges sx, sy, sz along the axes lies
// wholly outside the view volume of the current GL modelview and projection.
int clipBoxVisible(const Vector3& corner, float sx, float sy, float sz);
// The window points of the segment from a to b after clipping; 0 when none
// of it is visible.  The viewport is the current GL one.
int clipLineDraw(const Vector3& a, const Vector3& b, const float* modelview, const float* projection, Vector3* windowA,
                 Vector3* windowB);
// The window point of one point: 1 mapped; 0 when it lies outside and force
// is 0 (out is then (0, 0, 0)).
int clipLineDrawStrip(const Vector3& point, Vector3* out, const float* modelview, const float* projection, int force);
