// Vector and matrix math, the table-driven square root, the simulation's
// own trigonometry, and bit helpers.  All pure functions on caller-owned
// values; nothing allocates.
//
// Matrices are stored column by column: mRC is row R, column C (1-based), so
// Matrix3 holds m11 m21 m31 (column 1) first.  An object's rotation matrix
// holds its up, right and heading vectors as columns 1, 2 and 3.  In every
// product the destination may be the left operand, never the right one.
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>

struct Vector3 {
    float x, y, z;
};

struct Vector4 {
    float x, y, z, w;
};

struct Matrix3 {
    float m11, m21, m31;
    float m12, m22, m32;
    float m13, m23, m33;
};

struct Matrix4 {
    float m11, m21, m31, m41;
    float m12, m22, m32, m42;
    float m13, m23, m33, m43;
    float m14, m24, m34, m44;
};

static_assert(sizeof(Vector3) == 12 && sizeof(Vector4) == 16, "vectors are packed floats");
static_assert(sizeof(Matrix3) == 36 && sizeof(Matrix4) == 64, "matrices are packed floats");

// ---- vectors ("length" is mathFastSqrt of the squared length) ---------------

// Component-wise a - b and a + b.
inline Vector3 vecSub(const Vector3& a, const Vector3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3 vecAdd(const Vector3& a, const Vector3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
// x x + y y + z z, summed in that order (as vecDot of v with itself).
inline float vecLengthSquared(const Vector3& v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z;
}
// The squared distance: the differences a - b, squared and summed x, y, z.
inline float vecDistanceSquared(const Vector3& a, const Vector3& b)
{
    return vecLengthSquared(vecSub(a, b));
}
// v with every component times factor.
inline Vector3 vecScaled(const Vector3& v, float factor)
{
    return {v.x * factor, v.y * factor, v.z * factor};
}

inline float vecDot(const Vector3* a, const Vector3* b);
// destination = a x b (destination may be a or b).
void vecCross(Vector3* destination, const Vector3* a, const Vector3* b);
inline float vecLength(const Vector3* v);
// Every component times factor, in place.
inline void vecScale(Vector3* v, float factor);
// Scaled in place to length 1; a vector of length 0 is left unchanged.
inline void vecUnitize(Vector3* v);
// destination = source / length (no zero check).
inline void vecUnitizeTo(const Vector3* source, Vector3* destination);
// Scaled in place to the length (no zero check).
inline void vecLengthSet(Vector3* v, float length);
// Scaled down to maximum when longer.
inline void vecLengthCap(Vector3* v, float maximum);
// Scaled up to minimum when shorter.
inline void vecLengthFloor(Vector3* v, float minimum);
// Up to minimum when shorter, then down to maximum when its first length exceeds it.
void vecLengthClamp(Vector3* v, float minimum, float maximum);
// Each component clamped to [-limit, +limit].
inline void vecComponentsClamp(Vector3* v, float limit);
// destination = (1 - t) a + t b.
void vecLerp(Vector3* destination, const Vector3* a, const Vector3* b, float t);
// The point of the line through p1 and p2 whose x (y, z) equals value.
void vecLineAtX(Vector3* destination, const Vector3* p1, const Vector3* p2, float value);
void vecLineAtY(Vector3* destination, const Vector3* p1, const Vector3* p2, float value);
void vecLineAtZ(Vector3* destination, const Vector3* p1, const Vector3* p2, float value);
// Where the line L + tD meets the plane through P with normal n (no parallel check).
void vecLinePlaneIntersect(Vector3* destination, const Vector3* planePoint, const Vector3* planeNormal,
                           const Vector3* linePoint, const Vector3* lineDirection);
// x, y, z divided by w, unless w is 0 or 1 (then copied unchanged).
void vec4HomogeneousDivide(Vector3* destination, const Vector4* source);
// The largest of |a|, |b|, |c|.
inline float mathAbsMax3(float a, float b, float c);
// The lesser and the greater of x and y as the C library's fminf and fmaxf
// give them (y when they are equal, so -0 and +0 come out as they went in),
// without the call unless one of them is not a number.
inline float mathMin(float x, float y);
inline float mathMax(float x, float y);

// ---- matrices ---------------------------------------------------------------

void mat3FromColumns(Matrix3* destination, const Vector3* c1, const Vector3* c2, const Vector3* c3);
// An orthonormal frame with the heading as column 3 (unchanged), right in
// column 2 and up in column 1.  Headings along the z axis use a reference
// axis 6.84 degrees off z, so up and right are never zero vectors.
void mat3FromHeading(Matrix3* destination, const Vector3* heading);
inline void mat3Multiply(Matrix3* destination, const Matrix3* a, const Matrix3* b);
// destination = m v.
inline void mat3TransformVec(Vector3* destination, const Matrix3* m, const Vector3* v);
// destination = transpose(m) v, the inverse rotation.
inline void mat3TransposeTransformVec(Vector3* destination, const Vector3* v, const Matrix3* m);
void mat3TransposeInPlace(Matrix3* m);
void mat3TransposeCopy(const Matrix3* source, Matrix3* destination);
// Right-handed rotations by the angle with the given cosine and sine.
inline void mat3RotX(Matrix3* destination, float cosine, float sine);
inline void mat3RotY(Matrix3* destination, float cosine, float sine);
inline void mat3RotZ(Matrix3* destination, float cosine, float sine);
// Every element of source times factor.
void mat3Scale(Matrix3* destination, const Matrix3* source, float factor);
// The upper-left 3 x 3.
void mat3FromMat4(Matrix3* destination, const Matrix4* m4);
// m3 in the upper-left, column 4 = (0, 0, 0, 1), row 4 = (0, 0, 0, 1).
void mat4FromMat3(Matrix4* destination, const Matrix3* m3);
// As mat4FromMat3 with column 4 = (position, 1).
void mat4FromMat3Pos(Matrix4* destination, const Matrix3* m3, const Vector3* position);
void mat4Multiply(Matrix4* destination, const Matrix4* a, const Matrix4* b);
void mat4TransformVec4(Vector4* destination, const Matrix4* m, const Vector4* v);
void mat4TransposeTransformVec4(Vector4* destination, const Vector4* v, const Matrix4* m);
void mat4RotX(Matrix4* destination, float cosine, float sine);
void mat4RotY(Matrix4* destination, float cosine, float sine);
void mat4RotZ(Matrix4* destination, float cosine, float sine);

// ---- square root ------------------------------------------------------------

// Builds the square-root tables (they are also built when the program loads).
void mathSqrtTableInit();
// Approximate square root from a table of 16384 entries indexed by the
// exponent's parity and the 13 high mantissa bits; the low 32 mantissa bits
// of x are kept.  0 for 0 and for a not-a-number; meant for positive finite x.
inline double mathFastSqrt(double x);

// ---- trigonometry for simulation code ---------------------------------------
//
// The same bits on every processor: computed in double with additions,
// multiplications and divisions only (plus the exactly rounded square root),
// no C-library trigonometry.  Within 1 ulp of the exact value for arguments
// of sine, cosine and tangent up to 1e6 in magnitude and for every argument
// of the others; angles in radians.
float mathSin(float angle);
float mathCos(float angle);
float mathTan(float angle);
// Sine and cosine of one angle at once, bit for bit mathSin and mathCos
// (defined below: small angles take a shortcut).
inline void mathSinCosOf(float angle, float* sine, float* cosine);
// mathSinCosOf by the series for every angle, without the shortcut.
void mathSinCosOfSeries(float angle, float* sine, float* cosine);
// The same for an angle held in double (values worked out once from data,
// such as tunables, whose angle is not to be rounded to a float first); the
// same bits everywhere, for angles up to 1e6 in magnitude.
double mathSinDouble(double angle);
double mathCosDouble(double angle);
double mathTanDouble(double angle);
float mathAtan(float x);
// Angle of (x, y) in [-pi, pi]; 0 for (0, 0) with the sign rules of the
// usual atan2 for signed zeros.
float mathAtan2(float y, float x);
// Not-a-number outside [-1, 1].
float mathAsin(float x);
float mathAcos(float x);

// ---- bits -------------------------------------------------------------------

// Number of set bits among bits 0 .. n - 1 of word.
int bitCountLow(uint32_t word, int n);
// Smallest power of two >= n among 1 .. 2^30; 1 for 0; 0xFFFFFFFF above 2^30.
uint32_t bitPow2AtLeast(uint32_t n);
// Index of the lowest set bit; 32 for 0.
int bitLowestIndex(uint32_t word);

// ---- the small functions the simulation calls most, defined here -----------
//
// Defined in the header so that the compiler can inline them into the tick's
// loops; the results are the same bits as a call (no contraction, no
// fast-math: see cmake/Flags.cmake).

// The square-root table: per program, built at load (mathSqrtTableInit).
extern uint32_t mathSqrtTable[16384];

inline double mathFastSqrt(double x)
{
    if (x == 0.0 || x != x) {
        return 0.0;
    }
    // With E the biased exponent: the unbiased exponent E - 1023 is odd when E
    // is even, so the index is E's lowest bit flipped above the 13 high
    // mantissa bits, and floor((E - 1023) / 2) + 1023 is (E + 1023) / 2.
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    const uint32_t biased = uint32_t(bits >> 52) & 0x7FF;
    const uint32_t index = (uint32_t(bits >> 39) & 0x3FFF) ^ 0x2000;
    return std::bit_cast<double>(uint64_t((biased + 1023) >> 1) << 52 | uint64_t(mathSqrtTable[index]) << 32 |
                                 (bits & 0xFFFFFFFFu));
}

// Below 2^-12 in magnitude the sine's series rounds to the angle itself and
// the cosine's to 1: the terms after the first lie below half a unit in the
// float's last place (the angle squared over 6 below 2^-26 of the angle,
// over 2 below 2^-25 of 1), so the floats are the series' own.  Most turns
// of a tick's integration are that small.
inline void mathSinCosOf(float angle, float* sine, float* cosine)
{
    if (std::fabs(angle) < 0x1p-12f) {
        *sine = angle;
        *cosine = 1.0f;
        return;
    }
    mathSinCosOfSeries(angle, sine, cosine);
}

inline float vecDot(const Vector3* a, const Vector3* b)
{
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

inline float vecLength(const Vector3* v)
{
    return float(mathFastSqrt(vecLengthSquared(*v)));
}

inline void vecScale(Vector3* v, float factor)
{
    v->x *= factor;
    v->y *= factor;
    v->z *= factor;
}

// value clamped to [-limit, +limit].
inline float vecClamp1(float value, float limit)
{
    if (value > limit) {
        return limit;
    }
    return value < -limit ? -limit : value;
}

inline void vecComponentsClamp(Vector3* v, float limit)
{
    v->x = vecClamp1(v->x, limit);
    v->y = vecClamp1(v->y, limit);
    v->z = vecClamp1(v->z, limit);
}

inline float mathAbsMax3(float a, float b, float c)
{
    float m = std::fabs(a);
    if (std::fabs(b) > m) {
        m = std::fabs(b);
    }
    return std::fabs(c) > m ? std::fabs(c) : m;
}

inline float mathMin(float x, float y)
{
    if (x < y) {
        return x;
    }
    if (y <= x) {
        return y;
    }
    return std::fmin(x, y);
}

inline float mathMax(float x, float y)
{
    if (x > y) {
        return x;
    }
    if (y >= x) {
        return y;
    }
    return std::fmax(x, y);
}

inline void vecUnitize(Vector3* v)
{
    float length = vecLength(v);
    if (length != 0.0f) {
        vecScale(v, 1.0f / length);
    }
}

inline void vecUnitizeTo(const Vector3* source, Vector3* destination)
{
    float length = vecLength(source);
    *destination = Vector3{source->x / length, source->y / length, source->z / length};
}

inline void vecLengthSet(Vector3* v, float length)
{
    vecScale(v, length / vecLength(v));
}

inline void vecLengthCap(Vector3* v, float maximum)
{
    float length = vecLength(v);
    if (length > maximum) {
        vecScale(v, maximum / length);
    }
}

inline void vecLengthFloor(Vector3* v, float minimum)
{
    float length = vecLength(v);
    if (length < minimum) {
        vecScale(v, minimum / length);
    }
}

// A Matrix3 in vector registers: each column in four float lanes, a row
// per lane (the fourth lane holds nothing of use).  The products below work
// on the three rows of a column at once; every lane sees its element's
// multiplications and additions in the scalar order, so the bits are the
// scalar products' (no contraction: see cmake/Flags.cmake).
typedef float Mat3Lanes __attribute__((vector_size(16)));
struct Matrix3Lanes {
    Mat3Lanes c1, c2, c3;
};

[[gnu::always_inline]] inline Matrix3Lanes mat3LanesLoad(const Matrix3* m)
{
    return {Mat3Lanes{m->m11, m->m21, m->m31, 0.0f}, Mat3Lanes{m->m12, m->m22, m->m32, 0.0f},
            Mat3Lanes{m->m13, m->m23, m->m33, 0.0f}};
}

[[gnu::always_inline]] inline void mat3LanesStore(Matrix3* m, const Matrix3Lanes& lanes)
{
    *m = Matrix3{lanes.c1[0], lanes.c1[1], lanes.c1[2], lanes.c2[0], lanes.c2[1],
                 lanes.c2[2], lanes.c3[0], lanes.c3[1], lanes.c3[2]};
}

// Column (b1, b2, b3) of a product a x b: a's columns weighted by b's
// column and summed in that order.
[[gnu::always_inline]] inline Mat3Lanes mat3LanesColumn(const Matrix3Lanes& a, float b1, float b2, float b3)
{
    return a.c1 * b1 + a.c2 * b2 + a.c3 * b3;
}

// a x mat3RotX (Y, Z) of the cosine and sine, with the rotations' zeros and
// ones written in: the multiplications by one drop out, those by zero stay
// (they decide the sign of a zero), so the bits are those of mat3Multiply.
[[gnu::always_inline]] inline Matrix3Lanes mat3LanesRotX(const Matrix3Lanes& a, float cosine, float sine)
{
    return {mat3LanesColumn(a, 1.0f, 0.0f, 0.0f), mat3LanesColumn(a, 0.0f, cosine, sine),
            mat3LanesColumn(a, 0.0f, -sine, cosine)};
}

[[gnu::always_inline]] inline Matrix3Lanes mat3LanesRotY(const Matrix3Lanes& a, float cosine, float sine)
{
    return {mat3LanesColumn(a, cosine, 0.0f, -sine), mat3LanesColumn(a, 0.0f, 1.0f, 0.0f),
            mat3LanesColumn(a, sine, 0.0f, cosine)};
}

[[gnu::always_inline]] inline Matrix3Lanes mat3LanesRotZ(const Matrix3Lanes& a, float cosine, float sine)
{
    return {mat3LanesColumn(a, cosine, sine, 0.0f), mat3LanesColumn(a, -sine, cosine, 0.0f),
            mat3LanesColumn(a, 0.0f, 0.0f, 1.0f)};
}

// m v, bit for bit mat3TransformVec.
[[gnu::always_inline]] inline Vector3 mat3LanesTransform(const Matrix3Lanes& m, const Vector3& v)
{
    const Mat3Lanes lanes = mat3LanesColumn(m, v.x, v.y, v.z);
    return {lanes[0], lanes[1], lanes[2]};
}

inline void mat3Multiply(Matrix3* destination, const Matrix3* a, const Matrix3* b)
{
    // Both operands are read before the destination is written.
    const Matrix3Lanes x = mat3LanesLoad(a);
    const Matrix3 y = *b;
    mat3LanesStore(destination, {mat3LanesColumn(x, y.m11, y.m21, y.m31), mat3LanesColumn(x, y.m12, y.m22, y.m32),
                                 mat3LanesColumn(x, y.m13, y.m23, y.m33)});
}

inline void mat3RotX(Matrix3* destination, float cosine, float sine)
{
    *destination = Matrix3{1.0f, 0.0f, 0.0f, 0.0f, cosine, sine, 0.0f, -sine, cosine};
}

inline void mat3RotY(Matrix3* destination, float cosine, float sine)
{
    *destination = Matrix3{cosine, 0.0f, -sine, 0.0f, 1.0f, 0.0f, sine, 0.0f, cosine};
}

inline void mat3RotZ(Matrix3* destination, float cosine, float sine)
{
    *destination = Matrix3{cosine, sine, 0.0f, -sine, cosine, 0.0f, 0.0f, 0.0f, 1.0f};
}

inline void mat3TransformVec(Vector3* destination, const Matrix3* m, const Vector3* v)
{
    *destination = Vector3{m->m11 * v->x + m->m12 * v->y + m->m13 * v->z, m->m21 * v->x + m->m22 * v->y + m->m23 * v->z,
                           m->m31 * v->x + m->m32 * v->y + m->m33 * v->z};
}

inline void mat3TransposeTransformVec(Vector3* destination, const Vector3* v, const Matrix3* m)
{
    *destination = Vector3{m->m11 * v->x + m->m21 * v->y + m->m31 * v->z, m->m12 * v->x + m->m22 * v->y + m->m32 * v->z,
                           m->m13 * v->x + m->m23 * v->y + m->m33 * v->z};
}
