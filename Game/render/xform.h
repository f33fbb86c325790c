// Vertex transformer: whole vertex arrays to eye space (modelview) and on to
// clip space (projection), by plain floating-point routines or by SIMD
// routines that take four vertices at a time; both give the same bits.  The
// routine set is chosen once at start-up from the command line ("/enableSSE"
// allows SIMD when the processor has it, "/forceSSE" forces it) and the
// processor's feature word.  Matrices are 16 floats, column by column.
// Input vertices lie 16 bytes apart, x, y, z first (MeshVertex); eye-space
// output holds x, y, z and w = 1, and clip-space output x, y, z, w per
// 16 bytes.  Main thread only.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct MeshVertex;

// The work buffers (eye space and clip space, 16-byte aligned) and the
// vertices they hold; they grow to the largest request and shrink only at
// shut-down.
extern Vector4* xformEyeBuffer;
extern Vector4* xformClipBuffer;
extern int32_t xformBufferCapacity;

// Processor flags as detected (both 0 when not asked or not present), and
// whether the SIMD routines are in use.
extern int32_t xformCpuFXSR;
extern int32_t xformCpuSSE;

void xformInit();
void xformClose();
void xformBuffersGrow(int32_t n);

void xformModelview(int32_t n, Vector4* eye, const MeshVertex* vertices, const float* modelview);
// Clip space of eye-space points: the frustum form (P[1], P[2], P[3], P[4],
// P[6], P[7], P[12], P[13], P[15] zero and P[11] -1) or any projection.
void xformProjectFrustum(int32_t n, Vector4* clip, const Vector4* eye, const float* projection);
void xformProjectGeneral(int32_t n, Vector4* clip, const Vector4* eye, const float* projection);
// Both steps for a frustum-form projection; the SIMD routine writes only the
// clip array.
void xformVertexArray(int32_t n, Vector4* clip, Vector4* eye, const MeshVertex* vertices, const float* modelview,
                      const float* projection);
int xformProjectionIsFrustum(const float* projection);
// The screen position (clip x / w, clip y / w) of one point.
void xformPointProject(float out[2], const float* modelview, const float* projection, const Vector3* point);

void xformSseSet(int flag);
int xformSseGet();
void xformSseDecide(int flag);
int xformCpuidAvailable();

// The two routine sets themselves, for tests and benchmarks that compare them.
void xformModelviewFPU(int32_t n, Vector4* eye, const MeshVertex* vertices, const float* modelview);
void xformModelviewSIMD(int32_t n, Vector4* eye, const MeshVertex* vertices, const float* modelview);
void xformProjectFrustumFPU(int32_t n, Vector4* clip, const Vector4* eye, const float* projection);
void xformProjectFrustumSIMD(int32_t n, Vector4* clip, const Vector4* eye, const float* projection);
void xformProjectGeneralFPU(int32_t n, Vector4* clip, const Vector4* eye, const float* projection);
void xformProjectGeneralSIMD(int32_t n, Vector4* clip, const Vector4* eye, const float* projection);
void xformVertexArraySIMD(int32_t n, Vector4* clip, const MeshVertex* vertices, const float* modelview,
                          const float* projection);
