// Vector and matrix math, the table-driven square root, trigonometry, bits.
//
// Matrix products copy their operands into element arrays (index 3c + r, or
// 4c + r) and sum each element's products left to right, in float.
#include "core/vecmath.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

// ---- vectors ----------------------------------------------------------------

void vecCross(Vector3* destination, const Vector3* a, const Vector3* b)
{
    Vector3 c{a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
    *destination = c;
}

void vecLengthClamp(Vector3* v, float minimum, float maximum)
{
    float length = vecLength(v);
    if (length < minimum) {
        vecScale(v, minimum / length);
    }
    if (length > maximum) {
        vecScale(v, maximum / vecLength(v));
    }
}

void vecLerp(Vector3* destination, const Vector3* a, const Vector3* b, float t)
{
    float s = 1.0f - t;
    *destination = Vector3{s * a->x + t * b->x, s * a->y + t * b->y, s * a->z + t * b->z};
}

// The line point where coordinate `axis` equals value; the others by the same t.
static void vecLineAt(Vector3* destination, const Vector3* p1, const Vector3* p2, float value, int axis)
{
    const float a[3] = {p1->x, p1->y, p1->z};
    const float b[3] = {p2->x, p2->y, p2->z};
    float t = (value - a[axis]) / (b[axis] - a[axis]);
    float out[3];
    for (int i = 0; i < 3; ++i) {
        out[i] = i == axis ? value : a[i] + t * (b[i] - a[i]);
    }
    *destination = Vector3{out[0], out[1], out[2]};
}

void vecLineAtX(Vector3* destination, const Vector3* p1, const Vector3* p2, float value)
{
    vecLineAt(destination, p1, p2, value, 0);
}

void vecLineAtY(Vector3* destination, const Vector3* p1, const Vector3* p2, float value)
{
    vecLineAt(destination, p1, p2, value, 1);
}

void vecLineAtZ(Vector3* destination, const Vector3* p1, const Vector3* p2, float value)
{
    vecLineAt(destination, p1, p2, value, 2);
}

void vecLinePlaneIntersect(Vector3* destination, const Vector3* planePoint, const Vector3* planeNormal,
                           const Vector3* linePoint, const Vector3* lineDirection)
{
    Vector3 offset{linePoint->x - planePoint->x, linePoint->y - planePoint->y, linePoint->z - planePoint->z};
    float t = -vecDot(planeNormal, &offset) / vecDot(planeNormal, lineDirection);
    *destination = Vector3{linePoint->x + t * lineDirection->x, linePoint->y + t * lineDirection->y,
                           linePoint->z + t * lineDirection->z};
}

void vec4HomogeneousDivide(Vector3* destination, const Vector4* source)
{
    if (source->w == 0.0f || source->w == 1.0f) {
        *destination = Vector3{source->x, source->y, source->z};
    } else {
        *destination = Vector3{source->x / source->w, source->y / source->w, source->z / source->w};
    }
}

// ---- matrices ---------------------------------------------------------------

struct Elements3 {
    float e[9];
};

struct Elements4 {
    float e[16];
};

static Elements3 matLoad(const Matrix3* m)
{
    Elements3 out;
    std::memcpy(out.e, m, sizeof out.e);
    return out;
}

static Elements4 matLoad(const Matrix4* m)
{
    Elements4 out;
    std::memcpy(out.e, m, sizeof out.e);
    return out;
}

static void matStore(Matrix3* m, const Elements3& in)
{
    std::memcpy(m, in.e, sizeof in.e);
}

static void matStore(Matrix4* m, const Elements4& in)
{
    std::memcpy(m, in.e, sizeof in.e);
}

void mat3FromColumns(Matrix3* destination, const Vector3* c1, const Vector3* c2, const Vector3* c3)
{
    *destination = Matrix3{c1->x, c1->y, c1->z, c2->x, c2->y, c2->z, c3->x, c3->y, c3->z};
}

void mat3FromHeading(Matrix3* destination, const Vector3* heading)
{
    Vector3 reference{0.0f, 0.0f, 1.0f};
    Vector3 right;
    vecCross(&right, heading, &reference);
    // Along the z axis the cross product vanishes (or underflows), so the
    // frame is built on a reference nudged off the axis instead.
    if (vecLengthSquared(right) == 0.0f) {
        reference = Vector3{std::bit_cast<float>(0x3DF40269u), 0.0f, std::bit_cast<float>(0x3F7E2D2Du)};
        vecCross(&right, heading, &reference);
    }
    Vector3 up;
    vecCross(&up, &right, heading);
    vecUnitize(&right);
    vecUnitize(&up);
    mat3FromColumns(destination, &up, &right, heading);
}

void mat3TransposeInPlace(Matrix3* m)
{
    Matrix3 t;
    mat3TransposeCopy(m, &t);
    *m = t;
}

void mat3TransposeCopy(const Matrix3* source, Matrix3* destination)
{
    Matrix3 t{source->m11, source->m12, source->m13, source->m21, source->m22,
              source->m23, source->m31, source->m32, source->m33};
    *destination = t;
}

void mat3Scale(Matrix3* destination, const Matrix3* source, float factor)
{
    Elements3 x = matLoad(source);
    for (float& e : x.e) {
        e *= factor;
    }
    matStore(destination, x);
}

void mat3FromMat4(Matrix3* destination, const Matrix4* m4)
{
    *destination = Matrix3{m4->m11, m4->m21, m4->m31, m4->m12, m4->m22, m4->m32, m4->m13, m4->m23, m4->m33};
}

void mat4FromMat3(Matrix4* destination, const Matrix3* m3)
{
    Vector3 origin{0.0f, 0.0f, 0.0f};
    mat4FromMat3Pos(destination, m3, &origin);
}

void mat4FromMat3Pos(Matrix4* destination, const Matrix3* m3, const Vector3* position)
{
    *destination = Matrix4{m3->m11, m3->m21, m3->m31, 0.0f, m3->m12, m3->m22, m3->m32, 0.0f,
                           m3->m13, m3->m23, m3->m33, 0.0f, position->x, position->y, position->z, 1.0f};
}

void mat4Multiply(Matrix4* destination, const Matrix4* a, const Matrix4* b)
{
    Elements4 x = matLoad(a);
    Elements4 y = matLoad(b);
    Elements4 out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out.e[4 * c + r] = x.e[r] * y.e[4 * c] + x.e[4 + r] * y.e[4 * c + 1] + x.e[8 + r] * y.e[4 * c + 2] +
                               x.e[12 + r] * y.e[4 * c + 3];
        }
    }
    matStore(destination, out);
}

void mat4TransformVec4(Vector4* destination, const Matrix4* m, const Vector4* v)
{
    *destination = Vector4{m->m11 * v->x + m->m12 * v->y + m->m13 * v->z + m->m14 * v->w,
                           m->m21 * v->x + m->m22 * v->y + m->m23 * v->z + m->m24 * v->w,
                           m->m31 * v->x + m->m32 * v->y + m->m33 * v->z + m->m34 * v->w,
                           m->m41 * v->x + m->m42 * v->y + m->m43 * v->z + m->m44 * v->w};
}

void mat4TransposeTransformVec4(Vector4* destination, const Vector4* v, const Matrix4* m)
{
    *destination = Vector4{m->m11 * v->x + m->m21 * v->y + m->m31 * v->z + m->m41 * v->w,
                           m->m12 * v->x + m->m22 * v->y + m->m32 * v->z + m->m42 * v->w,
                           m->m13 * v->x + m->m23 * v->y + m->m33 * v->z + m->m43 * v->w,
                           m->m14 * v->x + m->m24 * v->y + m->m34 * v->z + m->m44 * v->w};
}

static void mat4FromRotation(Matrix4* destination, void (*rotation)(Matrix3*, float, float), float cosine,
                             float sine)
{
    Matrix3 m3;
    rotation(&m3, cosine, sine);
    mat4FromMat3(destination, &m3);
}

void mat4RotX(Matrix4* destination, float cosine, float sine)
{
    mat4FromRotation(destination, mat3RotX, cosine, sine);
}

void mat4RotY(Matrix4* destination, float cosine, float sine)
{
    mat4FromRotation(destination, mat3RotY, cosine, sine);
}

void mat4RotZ(Matrix4* destination, float cosine, float sine)
{
    mat4FromRotation(destination, mat3RotZ, cosine, sine);
}

// ---- square root ------------------------------------------------------------

// 20 high mantissa bits of the square roots: [0, 8192) for mantissas of even
// exponents, [8192, 16384) for odd ones; per program, built at load.
uint32_t mathSqrtTable[16384];

static uint32_t mathHighMantissa(double x)
{
    return uint32_t(std::bit_cast<uint64_t>(x) >> 32) & 0xFFFFF;
}

void mathSqrtTableInit()
{
    for (int k = 0; k < 8192; ++k) {
        double x1 = 1.0 + k / 8192.0;
        mathSqrtTable[k] = mathHighMantissa(std::sqrt(x1));
        mathSqrtTable[8192 + k] = mathHighMantissa(std::sqrt(2.0 * x1));
    }
}

[[maybe_unused]] static const bool mathSqrtTableReady = (mathSqrtTableInit(), true);

// ---- trigonometry -----------------------------------------------------------

constexpr double PI = 0x1.921fb54442d18p+1;
constexpr double PI_2 = 0x1.921fb54442d18p+0;
constexpr double PI_4 = 0x1.921fb54442d18p-1;
constexpr double TWO_OVER_PI = 0x1.45f306dc9c883p-1;
// pi/2 = PIO2_1 + PIO2_2 + PIO2_3 to 113 bits; the first two have 30
// significant bits, so k * PIO2_1 and k * PIO2_2 are exact for |k| < 2^23.
constexpr double PIO2_1 = 0x1.921fb548p+0;
constexpr double PIO2_2 = -0x1.de973dc8p-31;
constexpr double PIO2_3 = -0x1.9d9cceba3f91fp-62;
constexpr double TAN_PI_8 = 0x1.a827999fcef32p-2;

// Taylor coefficients (-1)^n / (2n + first)! for n = terms .. 1, highest first.
template <int terms, int first>
static constexpr std::array<double, terms> mathTaylor()
{
    std::array<double, terms> c{};
    for (int n = 1; n <= terms; ++n) {
        double factorial = 1.0;
        for (int k = 2; k <= 2 * n + first; ++k) {
            factorial *= k;
        }
        c[size_t(terms - n)] = (n & 1 ? -1.0 : 1.0) / factorial;
    }
    return c;
}

// On |r| <= pi/4 the series stop where the next term is below 2^-60.
static constexpr std::array<double, 8> SIN_TERMS = mathTaylor<8, 1>();
static constexpr std::array<double, 9> COS_TERMS = mathTaylor<9, 0>();

// Two doubles worked on lane by lane: the sine's value in lane 0, the
// cosine's in lane 1.  Each lane sees the same multiplications and additions
// in the same order as a scalar evaluation, so the bits are the same; the
// pair only halves the instructions.
typedef double MathPair __attribute__((vector_size(16)));

// The Horner steps of both series at once, highest power first: the cosine's
// series is one term longer, so its first step is taken alone before the pair
// starts.
template <size_t... step>
[[gnu::always_inline]] static inline MathPair mathSinCosHorner(double x, std::index_sequence<step...>)
{
    const MathPair xx = {x, x};
    MathPair p = {SIN_TERMS[0], COS_TERMS[0] * x + COS_TERMS[1]};
    ((p = p * xx + MathPair{SIN_TERMS[step + 1], COS_TERMS[step + 2]}), ...);
    return p;
}

// sin r = r + r r^2 S(r^2) and cos r = 1 + r^2 C(r^2), side by side.
[[gnu::always_inline]] static inline void mathSinCosPoly(double r, double* sine, double* cosine)
{
    const double r2 = r * r;
    const MathPair p = mathSinCosHorner(r2, std::make_index_sequence<SIN_TERMS.size() - 1>());
    const MathPair v = MathPair{r * r2, r2} * p + MathPair{r, 1.0};
    *sine = v[0];
    *cosine = v[1];
}

// x = k pi/2 + r, y = x 2/pi, |r| <= about pi/4; returns r and sets the
// quadrant k mod 4.
static double mathReduce(double x, double y, int* quadrant)
{
    // From 2^52 on every double is a whole number (and from 2^54 a multiple of 4).
    double k = std::fabs(y) < 0x1p52 ? std::floor(y + 0.5) : y;
    *quadrant = int(k - 4.0 * std::floor(k * 0.25));
    return ((x - k * PIO2_1) - k * PIO2_2) - k * PIO2_3;
}

// sin and cos of a finite angle in double; false for infinities and
// not-a-numbers, whose results are then not-a-numbers.
[[gnu::always_inline]] static inline bool mathSinCos(double angle, double* sine, double* cosine)
{
    if (angle != angle || angle - angle != 0.0) {
        *sine = *cosine = std::numeric_limits<double>::quiet_NaN();
        return false;
    }
    const double y = angle * TWO_OVER_PI;
    if (std::fabs(y) < 0.25) {
        // k is 0: the reduction's three subtractions (of +0, -0 and -0) leave
        // the angle as it is, but for a zero angle's sign, which no caller
        // takes from the sine (they return the zero angle itself).
        mathSinCosPoly(angle, sine, cosine);
        return true;
    }
    int quadrant;
    const double r = mathReduce(angle, y, &quadrant);
    double s, c;
    mathSinCosPoly(r, &s, &c);
    switch (quadrant) {
    case 0:
        *sine = s;
        *cosine = c;
        break;
    case 1:
        *sine = c;
        *cosine = -s;
        break;
    case 2:
        *sine = -s;
        *cosine = -c;
        break;
    default:
        *sine = -c;
        *cosine = s;
        break;
    }
    return true;
}

// Sine and tangent keep the sign of a zero angle.
float mathSin(float angle)
{
    double s, c;
    return mathSinCos(angle, &s, &c) && angle == 0.0f ? angle : float(s);
}

float mathCos(float angle)
{
    double s, c;
    mathSinCos(angle, &s, &c);
    return float(c);
}

void mathSinCosOfSeries(float angle, float* sine, float* cosine)
{
    double s, c;
    const bool finite = mathSinCos(angle, &s, &c);
    *sine = finite && angle == 0.0f ? angle : float(s);
    *cosine = float(c);
}

float mathTan(float angle)
{
    double s, c;
    return mathSinCos(angle, &s, &c) && angle == 0.0f ? angle : float(s / c);
}

double mathSinDouble(double angle)
{
    double s, c;
    return mathSinCos(angle, &s, &c) && angle == 0.0 ? angle : s;
}

double mathCosDouble(double angle)
{
    double s, c;
    mathSinCos(angle, &s, &c);
    return c;
}

double mathTanDouble(double angle)
{
    double s, c;
    return mathSinCos(angle, &s, &c) && angle == 0.0 ? angle : s / c;
}

// Taylor series of atan on |u| <= tan(pi/8), 22 terms (below 2^-60).
static double mathAtanPoly(double u)
{
    double u2 = u * u;
    double p = 0.0;
    for (int n = 21; n >= 1; --n) {
        double term = 1.0 / double(2 * n + 1);
        p = (n & 1) ? p * u2 - term : p * u2 + term;
    }
    return u + u * u2 * p;
}

// atan of t >= 0 in double.
static double mathAtanPositive(double t)
{
    bool inverted = t > 1.0;
    if (inverted) {
        t = 1.0 / t;
    }
    double a = t > TAN_PI_8 ? PI_4 + mathAtanPoly((t - 1.0) / (t + 1.0)) : mathAtanPoly(t);
    return inverted ? PI_2 - a : a;
}

float mathAtan(float x)
{
    if (x != x) {
        return x;
    }
    double a = std::isinf(x) ? PI_2 : mathAtanPositive(std::fabs(double(x)));
    return float(std::signbit(x) ? -a : a);
}

float mathAtan2(float y, float x)
{
    if (x != x || y != y) {
        return x + y;
    }
    double ax = std::fabs(double(x));
    double ay = std::fabs(double(y));
    double a;
    if (ay == 0.0) {
        a = std::signbit(x) ? PI : 0.0;
    } else if (ax == 0.0) {
        a = PI_2;
    } else if (std::isinf(ax) && std::isinf(ay)) {
        a = std::signbit(x) ? 3.0 * PI_4 : PI_4;
    } else {
        a = ay <= ax ? mathAtanPositive(ay / ax) : PI_2 - mathAtanPositive(ax / ay);
        if (std::signbit(x)) {
            a = PI - a;
        }
    }
    return float(std::signbit(y) ? -a : a);
}

float mathAsin(float x)
{
    double d = x;
    if (!(std::fabs(d) <= 1.0)) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    double c = std::sqrt((1.0 - d) * (1.0 + d));
    double a = c == 0.0 ? PI_2 : (std::fabs(d) <= c ? mathAtanPositive(std::fabs(d) / c)
                                                    : PI_2 - mathAtanPositive(c / std::fabs(d)));
    return float(std::signbit(d) ? -a : a);
}

float mathAcos(float x)
{
    double d = x;
    if (!(std::fabs(d) <= 1.0)) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    double s = std::sqrt((1.0 - d) * (1.0 + d));
    double a;
    if (d == 0.0) {
        a = PI_2;
    } else {
        a = s <= std::fabs(d) ? mathAtanPositive(s / std::fabs(d)) : PI_2 - mathAtanPositive(std::fabs(d) / s);
        if (d < 0.0) {
            a = PI - a;
        }
    }
    return float(a);
}

// ---- bits -------------------------------------------------------------------

int bitCountLow(uint32_t word, int n)
{
    uint32_t mask = n >= 32 ? 0xFFFFFFFFu : (n <= 0 ? 0u : (1u << n) - 1u);
    return std::popcount(word & mask);
}

uint32_t bitPow2AtLeast(uint32_t n)
{
    if (n > (1u << 30)) {
        return 0xFFFFFFFFu;
    }
    return n == 0 ? 1u : std::bit_ceil(n);
}

int bitLowestIndex(uint32_t word)
{
    return std::countr_zero(word);
}
