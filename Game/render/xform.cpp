// Vertex transformer: the FPU and SIMD routine sets, the routine choice and
// the work buffers.
//
// The SIMD routines load four 16-byte vertices, transpose them into x, y and
// z lanes, form the same products and sums in the same order as the FPU
// routines (so every lane rounds exactly as the scalar code does), and
// transpose the results back.  A last group of fewer than four vertices is
// copied into a padded local group first: nothing is read or written beyond
// the caller's arrays.
#include "render/xform.h"

#include <cpuid.h>
#include <xmmintrin.h>

#include <cstring>

#include "core/calllog.h"
#include "core/maincmdline.h"
#include "core/mem.h"
#include "render/mesh.h"

// Carries arrays of points through a modelview and a projection matrix with two interchangeable
// routine sets. xformInit settles one flag and copies the choice into a function table that the
// public wrappers call through, while xformVertexArray tests the flag itself. The SIMD entry
// points spread the matrix over lanes and hand a four-vertex kernel to groups, which does the
// loading, padding and storing. The two work buffers are managed here as a pair, but the
// transforms touch only the arrays passed to them.
Vector4* xformEyeBuffer = nullptr;
Vector4* xformClipBuffer = nullptr;
int32_t xformBufferCapacity = 0;
int32_t xformCpuFXSR = 0;
int32_t xformCpuSSE = 0;

// The routine table and the SIMD-use flag (per program, set by xformInit).
static int32_t xformUseSSE = 0;
using ModelviewFn = void (*)(int32_t, Vector4*, const MeshVertex*, const float*);
using ProjectFn = void (*)(int32_t, Vector4*, const Vector4*, const float*);
// The initial entries agree with a flag of 0, so the wrappers already work before xformInit has
// run.
static struct {
    ModelviewFn modelview = xformModelviewFPU;
    ProjectFn frustum = xformProjectFrustumFPU;
    ProjectFn general = xformProjectGeneralFPU;
} xformRoutines;

// Must follow every change of xformUseSSE; otherwise the three wrappers would keep the old set
// while xformVertexArray switched at once.
static void xformRoutinesFill()
{
    xformRoutines.modelview = xformUseSSE ? xformModelviewSIMD : xformModelviewFPU;
    xformRoutines.frustum = xformUseSSE ? xformProjectFrustumSIMD : xformProjectFrustumFPU;
    xformRoutines.general = xformUseSSE ? xformProjectGeneralSIMD : xformProjectGeneralFPU;
}

static void xformBuffersFree()
{
    // The eye pointer stands for both buffers, since xformBuffersGrow allocates them together.
    if (xformEyeBuffer) {
        memRelease(xformEyeBuffer);
        memRelease(xformClipBuffer);
    }
    // Null pointers and capacity 0 make a repeated call harmless and force the next request for
    // one or more vertices to allocate.
    xformEyeBuffer = xformClipBuffer = nullptr;
    xformBufferCapacity = 0;
}

void xformClose()
{
    CALL_TRACE();
    xformBuffersFree();
}

int xformCpuidAvailable()
{
    return __get_cpuid_max(0, nullptr) != 0;
}

void xformInit()
{
    CALL_TRACE();
    xformBuffersFree();
    // Forcing wins over the enable switch and skips detection, so both processor flags then read 1
    // whatever CPUID would report.
    if (mainSSEForced) {
        xformUseSSE = 1;
        xformCpuFXSR = xformCpuSSE = 1;
    } else if (!mainSSEEnabled) {
        xformUseSSE = 0;
        xformCpuFXSR = xformCpuSSE = 0;
    } else {
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        xformCpuFXSR = xformCpuSSE = 0;
        if (xformCpuidAvailable() && __get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
            xformCpuFXSR = (edx >> 24) & 1;
            // SSE counts only together with FXSR, the feature that saves and restores the SSE
            // registers. An edx of 0x03000000 gives 1 and 1, but 0x02000000 (SSE bit alone) gives
            // 0 and 0.
            xformCpuSSE = xformCpuFXSR ? (edx >> 25) & 1 : 0;
        }
        xformUseSSE = xformCpuSSE;
    }
    xformRoutinesFill();
}

// Overrides the choice made at start-up without asking the processor; the detected flags keep
// their values.
void xformSseSet(int flag)
{
    xformUseSSE = flag != 0;
    xformRoutinesFill();
}

int xformSseGet()
{
    return xformUseSSE;
}

void xformSseDecide(int flag)
{
    xformSseSet(flag);
}

void xformBuffersGrow(int32_t n)
{
    if (n <= xformBufferCapacity) {
        return;
    }
    const size_t bytes = size_t(n) * sizeof(Vector4);
    // The old pair goes before the new one is allocated, so contents are lost and pointers taken
    // earlier become stale. Requests for 100, 80 and 120 vertices allocate 100, keep them, then
    // replace them with exactly 120.
    xformBuffersFree();
    xformEyeBuffer = static_cast<Vector4*>(memAlloc(bytes, MEM_FROM_TOP));
    xformClipBuffer = static_cast<Vector4*>(memAlloc(bytes, MEM_FROM_TOP));
    xformBufferCapacity = n;
}

void xformModelview(int32_t n, Vector4* eye, const MeshVertex* vertices, const float* modelview)
{
    xformRoutines.modelview(n, eye, vertices, modelview);
}

void xformProjectFrustum(int32_t n, Vector4* clip, const Vector4* eye, const float* projection)
{
    xformRoutines.frustum(n, clip, eye, projection);
}

void xformProjectGeneral(int32_t n, Vector4* clip, const Vector4* eye, const float* projection)
{
    xformRoutines.general(n, clip, eye, projection);
}

void xformVertexArray(int32_t n, Vector4* clip, Vector4* eye, const MeshVertex* vertices, const float* modelview,
                      const float* projection)
{
    // Both branches assume a frustum-form projection without checking it. Code that needs the eye
    // array afterwards can't rely on this call, because the SIMD branch leaves it unwritten.
    if (xformUseSSE) {
        xformVertexArraySIMD(n, clip, vertices, modelview, projection);
    } else {
        xformModelviewFPU(n, eye, vertices, modelview);
        xformProjectFrustumFPU(n, clip, eye, projection);
    }
}

int xformProjectionIsFrustum(const float* p)
{
    // The comparisons are exact, though -0.0 passes as zero. Elements 0, 5, 8, 9, 10 and 14 stay
    // free, so off-centre frusta qualify; an orthographic matrix fails, having 1 in element 15 and
    // 0 in element 11.
    return p[1] == 0.0f && p[2] == 0.0f && p[3] == 0.0f && p[4] == 0.0f && p[6] == 0.0f && p[7] == 0.0f &&
           p[12] == 0.0f && p[13] == 0.0f && p[15] == 0.0f && p[11] == -1.0f;
}

void xformPointProject(float out[2], const float* m, const float* p, const Vector3* point)
{
    const float ex = m[0] * point->x + m[4] * point->y + m[8] * point->z + m[12];
    const float ey = m[1] * point->x + m[5] * point->y + m[9] * point->z + m[13];
    const float ez = m[2] * point->x + m[6] * point->y + m[10] * point->z + m[14];
    const float cx = p[0] * ex + p[4] * ey + p[8] * ez + p[12];
    const float cy = p[1] * ex + p[5] * ey + p[9] * ez + p[13];
    // Clip z is skipped because only x / w and y / w are returned. No test guards a cw of 0, and a
    // frustum projection makes cw negative for points behind the eye, which flips both signs.
    const float cw = p[3] * ex + p[7] * ey + p[11] * ez + p[15];
    out[0] = cx / cw;
    out[1] = cy / cw;
}

// ---- FPU routines --------------------------------------------------------------

void xformModelviewFPU(int32_t n, Vector4* eye, const MeshVertex* v, const float* m)
{
    for (int32_t i = 0; i < n; ++i) {
        const float x = v[i].x, y = v[i].y, z = v[i].z;
        eye[i].x = m[0] * x + m[4] * y + m[8] * z + m[12];
        eye[i].y = m[1] * x + m[5] * y + m[9] * z + m[13];
        eye[i].z = m[2] * x + m[6] * y + m[10] * z + m[14];
        eye[i].w = 1.0f;
    }
}

void xformProjectFrustumFPU(int32_t n, Vector4* clip, const Vector4* eye, const float* p)
{
    for (int32_t i = 0; i < n; ++i) {
        // All inputs are read before the first store, so clip may be the same array as eye.
        const float ex = eye[i].x, ey = eye[i].y, ez = eye[i].z;
        clip[i].x = p[0] * ex + p[8] * ez;
        clip[i].y = p[5] * ey + p[9] * ez;
        clip[i].z = p[10] * ez + p[14];
        // With element 11 at -1 and 3, 7 and 15 at 0, the full fourth row reduces to -ez.
        clip[i].w = -ez;
    }
}

void xformProjectGeneralFPU(int32_t n, Vector4* clip, const Vector4* eye, const float* p)
{
    for (int32_t i = 0; i < n; ++i) {
        const float x = eye[i].x, y = eye[i].y, z = eye[i].z;
        clip[i].x = p[0] * x + p[4] * y + p[8] * z + p[12];
        clip[i].y = p[1] * x + p[5] * y + p[9] * z + p[13];
        clip[i].z = p[2] * x + p[6] * y + p[10] * z + p[14];
        clip[i].w = p[3] * x + p[7] * y + p[11] * z + p[15];
    }
}

// ---- SIMD routines -------------------------------------------------------------

namespace {

// Four 16-byte records in, their first three floats as lanes.
struct Lanes {
    // On loading, w takes whatever the fourth word of each record holds; the kernels ignore it as
    // input and fill it for output.
    __m128 x, y, z, w;
};

inline Lanes load4(const float* first)
{
    // Unaligned loads, so neither the caller's arrays nor the padded copies need 16-byte
    // alignment. The transpose then turns records x0 y0 z0 w0 to x3 y3 z3 w3 into lanes x0 x1 x2
    // x3 and so on.
    Lanes l{_mm_loadu_ps(first), _mm_loadu_ps(first + 4), _mm_loadu_ps(first + 8), _mm_loadu_ps(first + 12)};
    _MM_TRANSPOSE4_PS(l.x, l.y, l.z, l.w);
    return l;
}

inline void store4(float* first, Lanes l)
{
    _MM_TRANSPOSE4_PS(l.x, l.y, l.z, l.w);
    _mm_storeu_ps(first, l.x);
    _mm_storeu_ps(first + 4, l.y);
    _mm_storeu_ps(first + 8, l.z);
    _mm_storeu_ps(first + 12, l.w);
}

// a * x + b * y + c * z + d, in the FPU routines' order.
inline __m128 row(__m128 a, __m128 x, __m128 b, __m128 y, __m128 c, __m128 z, __m128 d)
{
    // Keep the left-to-right grouping: float addition is not associative. 1e8 + -1e8 + 1 gives 1
    // this way, but 0 if the last two are added first.
    return _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(a, x), _mm_mul_ps(b, y)), _mm_mul_ps(c, z)), d);
}

// Each element is repeated across four lanes once per call, ahead of the vertex loop.
struct Matrix {
    __m128 e[16];
    explicit Matrix(const float* m)
    {
        for (int i = 0; i < 16; ++i) {
            e[i] = _mm_set1_ps(m[i]);
        }
    }
};

inline Lanes modelview(const Matrix& m, const Lanes& v)
{
    return {row(m.e[0], v.x, m.e[4], v.y, m.e[8], v.z, m.e[12]),
            row(m.e[1], v.x, m.e[5], v.y, m.e[9], v.z, m.e[13]),
            row(m.e[2], v.x, m.e[6], v.y, m.e[10], v.z, m.e[14]), _mm_set1_ps(1.0f)};
}

inline Lanes frustum(const Matrix& p, const Lanes& e)
{
    // Only the sign bit is set, so the XOR negates exactly as the scalar -ez does, turning 0.0
    // into -0.0; subtracting from zero would give 0.0.
    const __m128 sign = _mm_set1_ps(-0.0f);
    return {_mm_add_ps(_mm_mul_ps(p.e[0], e.x), _mm_mul_ps(p.e[8], e.z)),
            _mm_add_ps(_mm_mul_ps(p.e[5], e.y), _mm_mul_ps(p.e[9], e.z)),
            _mm_add_ps(_mm_mul_ps(p.e[10], e.z), p.e[14]), _mm_xor_ps(e.z, sign)};
}

inline Lanes general(const Matrix& p, const Lanes& e)
{
    return {row(p.e[0], e.x, p.e[4], e.y, p.e[8], e.z, p.e[12]), row(p.e[1], e.x, p.e[5], e.y, p.e[9], e.z, p.e[13]),
            row(p.e[2], e.x, p.e[6], e.y, p.e[10], e.z, p.e[14]),
            row(p.e[3], e.x, p.e[7], e.y, p.e[11], e.z, p.e[15])};
}

// Runs step over whole groups of four records and over a padded copy of the
// last group; In and Out are 16-byte records.
template <typename In, typename Out, typename Step>
inline void groups(int32_t n, Out* out, const In* in, Step step)
{
    static_assert(sizeof(In) == 16 && sizeof(Out) == 16);
    // Rounds down to a multiple of four: n = 10 gives whole = 8 and rest = 2, so two full groups
    // run and records 8 and 9 take the padded path.
    const int32_t whole = n & ~3;
    for (int32_t i = 0; i < whole; i += 4) {
        store4(&out[i].x, step(load4(&in[i].x)));
    }
    const int32_t rest = n - whole;
    if (rest > 0) {
        // Zeroed so the unused lanes hold defined values; their results stay in padOut, as only
        // rest records are copied back.
        In padIn[4] = {};
        Out padOut[4];
        std::memcpy(padIn, in + whole, size_t(rest) * sizeof(In));
        store4(&padOut[0].x, step(load4(&padIn[0].x)));
        std::memcpy(out + whole, padOut, size_t(rest) * sizeof(Out));
    }
}

} // namespace

void xformModelviewSIMD(int32_t n, Vector4* eye, const MeshVertex* vertices, const float* modelviewMatrix)
{
    const Matrix m(modelviewMatrix);
    groups(n, eye, vertices, [&](const Lanes& v) { return modelview(m, v); });
}

void xformProjectFrustumSIMD(int32_t n, Vector4* clip, const Vector4* eye, const float* projection)
{
    const Matrix p(projection);
    groups(n, clip, eye, [&](const Lanes& e) { return frustum(p, e); });
}

void xformProjectGeneralSIMD(int32_t n, Vector4* clip, const Vector4* eye, const float* projection)
{
    const Matrix p(projection);
    groups(n, clip, eye, [&](const Lanes& e) { return general(p, e); });
}

void xformVertexArraySIMD(int32_t n, Vector4* clip, const MeshVertex* vertices, const float* modelviewMatrix,
                          const float* projection)
{
    const Matrix m(modelviewMatrix), p(projection);
    // Eye-space lanes pass straight from one kernel to the next in registers, which is why this
    // routine takes no eye array.
    groups(n, clip, vertices, [&](const Lanes& v) { return frustum(p, modelview(m, v)); });
}
