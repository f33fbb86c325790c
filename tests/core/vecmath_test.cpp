/*
 * Checks the vector, matrix, square root, trigonometry and bit helpers in three ways: against
 * values worked by hand, against the standard library within a tolerance, and bit for bit against
 * a second route to the same result. Bit comparisons go through std::bit_cast or memcmp, because
 * == takes both zeros as equal and a NaN as unequal to itself. ProductSpread gives the matrix
 * tests repeatable input. Two tests reduce thousands of results to one checksum, so a change in a
 * single bit fails them.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "core/crc32.h"
#include "core/vecmath.h"

namespace {

// Measured with std::sqrt, so the length checks do not lean on the functions they test.
float length(const Vector3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

float dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Distance in units in the last place between two floats of the same sign.
int64_t ulps(float a, float b)
{
    // Turns float bits into integers that rise with the value. Negative floats have bits that rise
    // with magnitude, so they are mirrored: -0.0f maps to 0 like +0.0f, and the next float below
    // it maps to -1. The 64-bit type keeps the subtraction from overflowing.
    auto key = [](float f) {
        int32_t i = std::bit_cast<int32_t>(f);
        return i < 0 ? int64_t(INT32_MIN) - i : int64_t(i);
    };
    return std::llabs(key(a) - key(b));
}

// A deterministic spread of matrices: whole numbers, fractions, both zeros.
// Each test walks a spread of its own from the same seed.
class ProductSpread {
public:
    // Draws nine elements in memory order, so each matrix advances the sequence by nine steps and
    // the order of calls decides which matrix a test gets.
    Matrix3 matrix()
    {
        float e[9];
        for (float& x : e) {
            x = element();
        }
        Matrix3 m;
        std::memcpy(&m, e, sizeof m);
        return m;
    }

private:
    uint32_t seed = 12345u;
    float element()
    {
        // Unsigned arithmetic wraps modulo 2^32 by definition, so the sequence is the same on
        // every platform.
        seed = seed * 1664525u + 1013904223u;
        const uint32_t pick = seed >> 24;
        // The top byte ranges over 0 to 255: 40 of its values give a zero and 20 give plus or
        // minus one, with the lowest bit choosing the sign. That makes signed zeros common enough
        // to show up in sums.
        if (pick < 40) {
            return (pick & 1) != 0 ? -0.0f : 0.0f;
        }
        if (pick < 60) {
            return (pick & 1) != 0 ? -1.0f : 1.0f;
        }
        // The low 16 bits become a value from -8 to just under 8 in steps of 1/4096, exact in a
        // float. For example 0x9000 is 36864, less 32768 is 4096, which gives 1.0.
        return float(int32_t(seed & 0xFFFF) - 32768) / 4096.0f;
    }
};

TEST(FastSqrt, TableValuesBitExact)
{
    struct Case {
        double x;
        uint64_t bits;
    };
    // The high mantissa bits come from the table and the low word from the input, so the root of
    // 2.0 ends in a zero word instead of the full digits of the root. Zero and NaN both give plus
    // zero.
    const Case cases[] = {
        {4.0, 0x4000000000000000},
        {0.25, 0x3FE0000000000000},
        {9.0, 0x4008000000000000},
        {2.0, 0x3FF6A09E00000000},
        {0.5, 0x3FE6A09E00000000},
        {std::bit_cast<double>(uint64_t(0x4010000000000001)), 0x4000000000000001}, // low bits kept
        {0.0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.bits, std::bit_cast<uint64_t>(mathFastSqrt(c.x))) << c.x;
    }
}

// The bits of every result follow the table recipe step by step: the
// unbiased exponent e, the index from e's parity and the 13 high mantissa
// bits, the exponent floor(e / 2), the low 32 bits kept, the sign dropped.
// Swept over every exponent (tiny numbers without an exponent and the
// infinities among them), many mantissas and both signs.
TEST(FastSqrt, BitsFollowTheTableRecipe)
{
    uint64_t seed = 99;
    for (uint64_t biased = 0; biased <= 2047; ++biased) {
        for (int i = 0; i < 64; ++i) {
            seed = seed * 6364136223846793005u + 1442695040888963407u;
            // The first round uses a zero mantissa, which gives exact powers of two and, at the
            // top exponent, infinity. The shift leaves 52 bits, so the mantissa cannot spill into
            // the exponent.
            const uint64_t mantissa = i == 0 ? 0 : seed >> 12;
            const uint64_t bits = uint64_t(i & 1) << 63 | biased << 52 | mantissa;
            const double x = std::bit_cast<double>(bits);
            // Zero and NaN return 0 without following the recipe, and the table values test covers
            // them.
            if (x == 0.0 || x != x) {
                continue;
            }
            const int e = int(biased) - 1023;
            const uint32_t m20 = uint32_t(bits >> 32) & 0xFFFFF;
            // The table has two halves of 8192 entries, the second for odd exponents. For 2.0, e
            // is 1 and the mantissa is 0, so the index is 8192, half is 0, and the entry 0x6A09E
            // gives 0x3FF6A09E. Testing against 0 rather than 1 matters because -3 % 2 is -1 in
            // C++.
            const uint32_t index = (m20 >> 7) + (e % 2 != 0 ? 8192 : 0);
            // Division truncates toward zero, so negative exponents need this form to round down:
            // e = -1 gives -1 and e = -3 gives -2, where e / 2 would give 0 and -1.
            const int half = e >= 0 ? e / 2 : -((1 - e) / 2);
            const uint64_t expected =
                uint64_t(half + 1023) << 52 | uint64_t(mathSqrtTable[index]) << 32 | (bits & 0xFFFFFFFFu);
            ASSERT_EQ(expected, std::bit_cast<uint64_t>(mathFastSqrt(x))) << std::hex << bits;
        }
    }
}

TEST(FastSqrt, WithinTheTableError)
{
    for (double x = 1e-6; x < 1e9; x *= 1.0007) {
        double exact = std::sqrt(x);
        // Thirteen mantissa bits fix the argument to about 1.2e-4 of itself, and a root moves by
        // half the relative change of its argument, about 6.1e-5. Hence a bound relative to the
        // root.
        ASSERT_NEAR(exact, mathFastSqrt(x), exact * 6.2e-5) << x;
    }
}

TEST(MinMax, GiveTheBitsOfTheLibrarysFminAndFmax)
{
    // Through pointers, so that the library itself answers, not a folding
    // of the call by the compiler.
    float (*volatile libraryMin)(float, float) = ::fminf;
    float (*volatile libraryMax)(float, float) = ::fmaxf;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Zeros of opposite sign and NaN beside a number appear in both orders. The C standard lets
    // fminf and fmaxf return either zero, so only the bits tell whether the same one was chosen.
    const float pairs[][2] = {{1.0f, 2.0f},  {2.0f, 1.0f}, {-0.0f, 0.0f}, {0.0f, -0.0f}, {3.0f, 3.0f},
                              {nan, 1.0f},   {1.0f, nan},  {nan, nan},    {-inf, inf},   {inf, -inf},
                              {-5.0f, nan},  {1e21f, -1e21f}};
    for (const auto& pair : pairs) {
        const float x = pair[0];
        const float y = pair[1];
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_EQ(std::bit_cast<uint32_t>(libraryMin(x, y)), std::bit_cast<uint32_t>(mathMin(x, y)));
        EXPECT_EQ(std::bit_cast<uint32_t>(libraryMax(x, y)), std::bit_cast<uint32_t>(mathMax(x, y)));
    }
}

TEST(Vectors, UnitizeAndLengths)
{
    Vector3 zero{0, 0, 0};
    // A vector of zero length must stay zero; dividing by its length would give NaN.
    vecUnitize(&zero);
    EXPECT_EQ(0.0f, zero.x);
    EXPECT_EQ(0.0f, zero.z);
    Vector3 v{3, 0, 4};
    vecUnitize(&v);
    EXPECT_NEAR(1.0f, length(v), 1e-4);
    EXPECT_NEAR(0.6f, v.x, 1e-4);

    struct Case {
        // The lambdas below capture nothing, which is what lets them convert to this plain
        // function pointer and carry their own limits.
        void (*apply)(Vector3*);
        float expected;
    };
    // Each case starts from (3, 0, 4), of length 5. A cap of 4 shortens it and a cap of 6 leaves
    // it alone; a floor of 8 lengthens it and a floor of 1 does nothing; the clamps show below,
    // above and inside the range.
    const Case cases[] = {
        {[](Vector3* u) { vecLengthSet(u, 2.0f); }, 2.0f},
        {[](Vector3* u) { vecLengthCap(u, 4.0f); }, 4.0f},
        {[](Vector3* u) { vecLengthCap(u, 6.0f); }, 5.0f},
        {[](Vector3* u) { vecLengthFloor(u, 8.0f); }, 8.0f},
        {[](Vector3* u) { vecLengthFloor(u, 1.0f); }, 5.0f},
        {[](Vector3* u) { vecLengthClamp(u, 6.0f, 9.0f); }, 6.0f},
        {[](Vector3* u) { vecLengthClamp(u, 1.0f, 2.0f); }, 2.0f},
        {[](Vector3* u) { vecLengthClamp(u, 1.0f, 9.0f); }, 5.0f},
    };
    for (const Case& c : cases) {
        Vector3 u{3, 0, 4};
        c.apply(&u);
        EXPECT_NEAR(c.expected, length(u), c.expected * 1e-4);
        // Scaling the whole vector keeps 3 / 4 at any length, whereas limiting components one by
        // one would change it.
        EXPECT_NEAR(0.75f, u.x / u.z, 1e-5) << "direction kept";
    }
    Vector3 to;
    Vector3 from{0, -2, 0};
    vecUnitizeTo(&from, &to);
    EXPECT_NEAR(-1.0f, to.y, 1e-4);
    Vector3 c{5, -7, 1};
    // Here each component is limited on its own to -2 to 2, so the direction may change.
    vecComponentsClamp(&c, 2);
    EXPECT_EQ(2.0f, c.x);
    EXPECT_EQ(-2.0f, c.y);
    EXPECT_EQ(1.0f, c.z);
    EXPECT_EQ(7.0f, mathAbsMax3(3, -7, 6));
}

TEST(Vectors, LinesAndPlanes)
{
    Vector3 p1{0, 0, 0}, p2{2, 4, 6}, out;
    // The inputs give results that a float holds exactly, so plain equality is enough throughout
    // this test.
    vecLerp(&out, &p1, &p2, 0.25f);
    EXPECT_EQ(0.5f, out.x);
    EXPECT_EQ(1.5f, out.z);
    // The line runs from x = 0 to x = 2, so x = 1 is half way and gives (1, 2, 3). Below, y = 1 is
    // a quarter of the way to 4, and z = 3 is half way to 6.
    vecLineAtX(&out, &p1, &p2, 1.0f);
    EXPECT_EQ(1.0f, out.x);
    EXPECT_EQ(2.0f, out.y);
    EXPECT_EQ(3.0f, out.z);
    vecLineAtY(&out, &p1, &p2, 1.0f);
    EXPECT_EQ(0.5f, out.x);
    EXPECT_EQ(1.0f, out.y);
    vecLineAtZ(&out, &p1, &p2, 3.0f);
    EXPECT_EQ(2.0f, out.y);
    Vector3 planePoint{0, 0, 5}, normal{0, 0, 1}, linePoint{1, 1, 0}, direction{1, 0, 1};
    // The plane is z = 5 and the line gains 1 in z per unit of direction, so it meets the plane
    // after five units: (1 + 5, 1, 0 + 5).
    vecLinePlaneIntersect(&out, &planePoint, &normal, &linePoint, &direction);
    EXPECT_EQ(6.0f, out.x);
    EXPECT_EQ(1.0f, out.y);
    EXPECT_EQ(5.0f, out.z);

    struct Case {
        Vector4 in;
        Vector3 out;
    };
    // Dividing by w = 2 halves the components. A w of 0 leaves them as they are instead of
    // dividing by zero.
    const Case cases[] = {{{2, 4, 6, 2}, {1, 2, 3}}, {{2, 4, 6, 1}, {2, 4, 6}}, {{2, 4, 6, 0}, {2, 4, 6}}};
    for (const Case& c : cases) {
        vec4HomogeneousDivide(&out, &c.in);
        EXPECT_EQ(c.out.x, out.x);
        EXPECT_EQ(c.out.y, out.y);
        EXPECT_EQ(c.out.z, out.z);
    }
}

// The columns hold up, right and heading in that order. The heading must come back exactly as
// given, not brought to unit length, so the tolerances of its dot products grow with its length.
void expectOrthonormalFrame(const Matrix3& m, const Vector3& heading)
{
    Vector3 up{m.m11, m.m21, m.m31}, right{m.m12, m.m22, m.m32}, h{m.m13, m.m23, m.m33};
    EXPECT_EQ(heading.x, h.x);
    EXPECT_EQ(heading.y, h.y);
    EXPECT_EQ(heading.z, h.z);
    EXPECT_NEAR(1.0f, length(up), 2e-4);
    EXPECT_NEAR(1.0f, length(right), 2e-4);
    EXPECT_NEAR(0.0f, dot(up, right), 1e-5);
    EXPECT_NEAR(0.0f, dot(up, h), 1e-5 * length(h));
    EXPECT_NEAR(0.0f, dot(right, h), 1e-5 * length(h));
}

TEST(Matrices, FrameFromHeading)
{
    Matrix3 m;
    Vector3 x{1, 0, 0};
    mat3FromHeading(&m, &x);
    EXPECT_EQ(0.0f, m.m12);
    EXPECT_EQ(-1.0f, m.m22);
    EXPECT_EQ(0.0f, m.m32);
    EXPECT_EQ(0.0f, m.m11);
    EXPECT_EQ(0.0f, m.m21);
    EXPECT_EQ(1.0f, m.m31);
    // Along z, forward and backward and at any length, the frame stays whole.
    const Vector3 headings[] = {{0, 0, 1}, {0, 0, -1}, {0, 0, 5}, {1e-30f, 0, -1}, {0.6f, 0, 0.8f}, {0, 1, 0}};
    for (const Vector3& h : headings) {
        mat3FromHeading(&m, &h);
        expectOrthonormalFrame(m, h);
    }
    Vector3 back{0, 0, -1};
    mat3FromHeading(&m, &back);
    EXPECT_NEAR(-1.0f, m.m22, 1e-4) << "right";
    EXPECT_NEAR(1.0f, m.m11, 1e-4) << "up";
}

TEST(Matrices, RotationsAndProducts)
{
    Matrix3 rz, rx, ry, m;
    // The rotations take the cosine before the sine, so 0 and 1 mean a quarter turn. About z it
    // takes x to y, about x it takes y to z, and about y it takes z to x.
    mat3RotZ(&rz, 0.0f, 1.0f);
    Vector3 v{1, 0, 0}, out, back;
    mat3TransformVec(&out, &rz, &v);
    EXPECT_EQ(0.0f, out.x);
    EXPECT_EQ(1.0f, out.y);
    mat3RotX(&rx, 0.0f, 1.0f);
    Vector3 y{0, 1, 0};
    mat3TransformVec(&out, &rx, &y);
    EXPECT_EQ(1.0f, out.z);
    mat3RotY(&ry, 0.0f, 1.0f);
    Vector3 z{0, 0, 1};
    mat3TransformVec(&out, &ry, &z);
    EXPECT_EQ(1.0f, out.x);

    mat3RotZ(&rz, mathCos(0.3f), mathSin(0.3f));
    mat3RotX(&rx, mathCos(-1.1f), mathSin(-1.1f));
    mat3Multiply(&m, &rz, &rx);
    Vector3 w{0.3f, -2.0f, 7.5f};
    mat3TransformVec(&out, &m, &w);
    // The transpose of a rotation is its inverse, so this has to bring the turned vector back to
    // w. The vector comes before the matrix in this call.
    mat3TransposeTransformVec(&back, &out, &m);
    EXPECT_NEAR(w.x, back.x, 1e-5);
    EXPECT_NEAR(w.y, back.y, 1e-5);
    EXPECT_NEAR(w.z, back.z, 1e-5);

    Matrix3 aliased = rz;
    // The product must not read elements of the left operand that it has already overwritten; the
    // result is compared with the one written to a separate matrix.
    mat3Multiply(&aliased, &aliased, &rx);
    EXPECT_EQ(0, std::memcmp(&aliased, &m, sizeof m)) << "destination may be the left operand";
    Matrix3 t;
    // The source comes first and the destination second, the reverse of mat3Scale below.
    // Transposing twice must restore each bit.
    mat3TransposeCopy(&m, &t);
    mat3TransposeInPlace(&t);
    EXPECT_EQ(0, std::memcmp(&t, &m, sizeof m));
    mat3Scale(&t, &m, 2.0f);
    EXPECT_EQ(2.0f * m.m23, t.m23);

    Matrix4 m4, r4, p4;
    Vector3 pos{1, 2, 3};
    mat4FromMat3Pos(&m4, &m, &pos);
    mat4RotZ(&r4, mathCos(0.3f), mathSin(0.3f));
    mat4Multiply(&p4, &m4, &r4);
    Vector4 p{w.x, w.y, w.z, 1}, q, r;
    mat4TransformVec4(&q, &m4, &p);
    // With w = 1 the position is added after the turn, so x gains 1 and z gains 3 over the 3x3
    // result.
    EXPECT_NEAR(out.x + 1, q.x, 1e-5);
    EXPECT_NEAR(out.z + 3, q.z, 1e-5);
    EXPECT_EQ(1.0f, q.w);
    mat4TransposeTransformVec4(&r, &q, &m4);
    EXPECT_EQ(m4.m44, 1.0f);
    EXPECT_EQ(m4.m41, 0.0f);
    Matrix3 back3;
    mat3FromMat4(&back3, &m4);
    EXPECT_EQ(0, std::memcmp(&back3, &m, sizeof m));
    // The matrix still holds the position from above, so the zero checked next shows that the
    // translation is cleared and not merely left out.
    mat4FromMat3(&m4, &m);
    EXPECT_EQ(0.0f, m4.m14);
    EXPECT_EQ(1.0f, m4.m44);
    Matrix4 rx4, ry4;
    mat4RotX(&rx4, 0.0f, 1.0f);
    mat4RotY(&ry4, 0.0f, 1.0f);
    // The sine sits below the diagonal with opposite signs for x and y: m32 is plus the sine and
    // m31 is minus the sine.
    EXPECT_EQ(1.0f, rx4.m32);
    EXPECT_EQ(-1.0f, ry4.m31);
    EXPECT_EQ(1.0f, ry4.m44);
}

// The products' order of operations is pinned: a digest of products over
// the spread, zeros of both signs among the elements.
TEST(Matrices, ProductsArePinned)
{
    ProductSpread spread;
    std::vector<Matrix3> products;
    for (int i = 0; i < 2000; ++i) {
        // The operands are drawn in separate statements because the order in which function
        // arguments are evaluated is not fixed; swapping a and b would change the checksum.
        const Matrix3 a = spread.matrix();
        const Matrix3 b = spread.matrix();
        Matrix3 p;
        mat3Multiply(&p, &a, &b);
        products.push_back(p);
    }
    // The raw bytes are summed, so adding the three terms of an element in another order shows up
    // as soon as one result rounds differently.
    EXPECT_EQ(2204969872u, crc32Calc(products.data(), products.size() * sizeof(Matrix3)));
}

TEST(Matrices, TurnProductsAreBitForBitTheFullProduct)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Turn {
        float cosine, sine;
    };
    // Signed zeros and a NaN are included because leaving out terms multiplied by zero is not
    // neutral: -0.0 plus +0.0 is +0.0, so a shortcut that skipped the addition would keep the
    // wrong sign.
    const Turn turns[] = {{1.0f, 0.0f},          {1.0f, -0.0f},         {0.0f, 1.0f},
                          {-0.0f, -1.0f},        {-1.0f, 0.0f},         {mathCos(0.01f), mathSin(0.01f)},
                          {mathCos(-2.0f), mathSin(-2.0f)}, {nan, 0.5f}};
    struct Axis {
        const char* name;
        void (*rotation)(Matrix3*, float, float);
        void (*turn)(Matrix3*, float, float);
    };
    // Each row pairs a function that builds a rotation matrix with a turn that loads the matrix
    // into registers, rotates it there and stores it back.
    const Axis axes[] = {
        {"x", mat3RotX, [](Matrix3* m, float c, float s) { mat3LanesStore(m, mat3LanesRotX(mat3LanesLoad(m), c, s)); }},
        {"y", mat3RotY, [](Matrix3* m, float c, float s) { mat3LanesStore(m, mat3LanesRotY(mat3LanesLoad(m), c, s)); }},
        {"z", mat3RotZ, [](Matrix3* m, float c, float s) { mat3LanesStore(m, mat3LanesRotZ(mat3LanesLoad(m), c, s)); }}};
    ProductSpread spread;
    for (int i = 0; i < 300; ++i) {
        const Matrix3 m = spread.matrix();
        for (const Turn& t : turns) {
            for (const Axis& axis : axes) {
                Matrix3 rotation, expected;
                axis.rotation(&rotation, t.cosine, t.sine);
                // The rotation is the right operand; with it on the left, the turns would have to
                // combine rows instead of columns.
                mat3Multiply(&expected, &m, &rotation);
                Matrix3 turned = m;
                axis.turn(&turned, t.cosine, t.sine);
                ASSERT_EQ(0, std::memcmp(&expected, &turned, sizeof turned))
                    << axis.name << " matrix " << i << " cosine " << t.cosine << " sine " << t.sine;
            }
        }
    }
}

// A rotation held in registers turns vectors as the scalar product does, bit
// for bit, and goes back to memory as it came.
TEST(Matrices, RegisterTransformIsBitForBitTheScalarOne)
{
    ProductSpread spread;
    for (int i = 0; i < 2000; ++i) {
        const Matrix3 m = spread.matrix();
        // This matrix only supplies test vectors, its first two columns, so they too contain zeros
        // of both signs.
        const Matrix3 columns = spread.matrix();
        const Matrix3Lanes lanes = mat3LanesLoad(&m);
        for (const Vector3& v : {Vector3{columns.m11, columns.m21, columns.m31},
                                 Vector3{columns.m12, columns.m22, columns.m32}}) {
            Vector3 expected;
            mat3TransformVec(&expected, &m, &v);
            const Vector3 turned = mat3LanesTransform(lanes, v);
            ASSERT_EQ(0, std::memcmp(&expected, &turned, sizeof turned)) << "matrix " << i;
        }
        Matrix3 stored;
        mat3LanesStore(&stored, lanes);
        ASSERT_EQ(0, std::memcmp(&m, &stored, sizeof m)) << "matrix " << i;
    }
}

TEST(Trig, WithinOneUlpOfTheExactValue)
{
    std::vector<float> angles;
    // Growing by a constant factor samples each magnitude from 1e-6 to 1e6 equally densely; a
    // fixed step would barely touch the small angles.
    for (float a = 1e-6f; a < 1e6f; a *= 1.0003f) {
        angles.push_back(a);
        angles.push_back(-a);
    }
    for (int i = -3000; i <= 3000; ++i) {
        angles.push_back(float(i) * 0.001f);
        // Near multiples of half pi the sine or cosine almost vanishes, so a small error in
        // reducing the angle becomes a large relative one.
        angles.push_back(float(i) * 1.5707963f);
    }
    int64_t worst = 0;
    for (float a : angles) {
        // The reference is the library's double result rounded to float. The worst distance is
        // carried through all loops, and checking it each time stops at the first argument that
        // goes beyond one unit.
        worst = std::max(worst, ulps(float(std::sin(double(a))), mathSin(a)));
        worst = std::max(worst, ulps(float(std::cos(double(a))), mathCos(a)));
        worst = std::max(worst, ulps(float(std::tan(double(a))), mathTan(a)));
        worst = std::max(worst, ulps(float(std::atan(double(a))), mathAtan(a)));
        ASSERT_LE(worst, 1) << a;
    }
    // The step is rounded at each addition, so the loop need not land on 1 exactly; the test of
    // special arguments covers that end.
    for (float x = -1.0f; x <= 1.0f; x += 0.0001f) {
        worst = std::max(worst, ulps(float(std::asin(double(x))), mathAsin(x)));
        worst = std::max(worst, ulps(float(std::acos(double(x))), mathAcos(x)));
        ASSERT_LE(worst, 1) << x;
    }
    // Both arguments run through negative and positive values, so all four quadrants are covered.
    for (float y = -50; y <= 50; y += 0.77f) {
        for (float x = -50; x <= 50; x += 0.53f) {
            worst = std::max(worst, ulps(float(std::atan2(double(y), double(x))), mathAtan2(y, x)));
            ASSERT_LE(worst, 1) << y << " " << x;
        }
    }
}

TEST(Trig, SineAndCosineAtOnceAreBitForBitTheTwoCalls)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The list reaches past the normal range to NaN and both infinities, where the combined call
    // must give the same NaN bits as the single ones.
    for (float angle :
         {0.0f, -0.0f, 1e-30f, 0.3f, -1.1f, 1.5707964f, 3.1415927f, -7.5f, 1000.25f, 3e5f, 3e38f, nan, inf, -inf}) {
        float sine = 1.0f;
        float cosine = 1.0f;
        mathSinCosOf(angle, &sine, &cosine);
        EXPECT_EQ(std::bit_cast<uint32_t>(mathSin(angle)), std::bit_cast<uint32_t>(sine)) << angle;
        EXPECT_EQ(std::bit_cast<uint32_t>(mathCos(angle)), std::bit_cast<uint32_t>(cosine)) << angle;
    }
}

// The shortcut below 2^-12 must give what the series gives: every angle of
// the binade under the bound (where the dropped terms come nearest to half a
// unit), a spread of the smaller ones down to the subnormals and zeros, and
// the bound itself and the angle after it, which take the series.
TEST(Trig, SmallAngleShortcutKeepsTheBitsOfTheSeries)
{
    const auto check = [](float angle) {
        float sine, cosine, seriesSine, seriesCosine;
        mathSinCosOf(angle, &sine, &cosine);
        mathSinCosOfSeries(angle, &seriesSine, &seriesCosine);
        return std::bit_cast<uint32_t>(sine) == std::bit_cast<uint32_t>(seriesSine) &&
               std::bit_cast<uint32_t>(cosine) == std::bit_cast<uint32_t>(seriesCosine);
    };
    const uint32_t bound = std::bit_cast<uint32_t>(0x1p-12f);
    const uint32_t binade = std::bit_cast<uint32_t>(0x1p-13f);
    // The bits of positive floats rise with their value, so counting through integers walks
    // through neighbouring floats. Below 2^-13 the stride is 4093 to keep the run short; from
    // there on it is one.
    for (uint32_t bits = 0; bits <= bound + 1; bits += bits < binade ? 4093u : 1u) {
        for (uint32_t sign : {0u, 0x80000000u}) {
            const float angle = std::bit_cast<float>(bits | sign);
            ASSERT_TRUE(check(angle)) << std::hexfloat << angle;
        }
    }
    float sine, cosine;
    mathSinCosOf(std::bit_cast<float>(bound + 1), &sine, &cosine);
    // At 2^-12 the cosine is about 1 - 2^-25, half way between 1 and the float below it, and
    // rounds to 1. One float later it falls past half way and rounds down.
    EXPECT_LT(cosine, 1.0f) << "the angle after the bound is no longer a shortcut's";
}

// Angles below pi/8 skip the reduction; they must keep the bits the
// reduction gave them, on both sides of that bound and for both zeros.
TEST(Trig, SmallAnglesKeepTheBitsOfTheReduction)
{
    struct Pinned {
        float angle;
        uint32_t sine, cosine;
        uint64_t sineDouble, cosineDouble;
    };
    // The angles ending in 921fb4p-2 and 921fb6p-2 are neighbouring floats, one just below pi/8
    // and one just above, listed with both signs. The larger angles after them pin the reduced
    // path.
    const Pinned pinned[] = {
        {0x0p+0, 0x00000000, 0x3f800000, 0x0000000000000000, 0x3ff0000000000000},
        {-0x0p+0, 0x80000000, 0x3f800000, 0x8000000000000000, 0x3ff0000000000000},
        {0x1.4484cp-100, 0x0da24260, 0x3f800000, 0x39b4484c00000000, 0x3ff0000000000000},
        {-0x1.ad7f2ap-24, 0xb3d6bf95, 0x3f800000, 0xbe7ad7f29ffffff3, 0x3fefffffffffffd3},
        {0x1p-4, 0x3d7fd557, 0x3f7f800b, 0x3faffaaaeeed4edb, 0x3feff0015549f4d3},
        {-0x1.99999ap-4, 0xbdcc7577, 0x3f7eb898, 0xbfb98eaed1ea022b, 0x3fefd712f993a59b},
        {0x1.333334p-2, 0x3e974e6d, 0x3f7490ef, 0x3fd2e9cda1f52c88, 0x3fee921dd24adb91},
        {0x1.921fb4p-2, 0x3ec3ef15, 0x3f6c835f, 0x3fd87de293f56972, 0x3fed906bd3134430},
        {-0x1.921fb4p-2, 0xbec3ef15, 0x3f6c835f, 0xbfd87de293f56972, 0x3fed906bd3134430},
        {0x1.921fb6p-2, 0x3ec3ef16, 0x3f6c835e, 0x3fd87de2b185d541, 0x3fed906bccf3cb87},
        {-0x1.921fb6p-2, 0xbec3ef16, 0x3f6c835e, 0xbfd87de2b185d541, 0x3fed906bccf3cb87},
        {0x1p-1, 0x3ef57744, 0x3f60a940, 0x3fdeaee8744b05f0, 0x3fec1528065b7d50},
        {0x1.921fb6p-1, 0x3f3504f3, 0x3f3504f3, 0x3fe6a09e6ecb41fe, 0x3fe6a09e5e333598},
        {-0x1p+0, 0xbf576aa4, 0x3f0a5140, 0xbfeaed548f090cee, 0x3fe14a280fb5068c},
        {0x1.4p+1, 0x3f193578, 0xbf4d17bf, 0x3fe326af0dcfcab0, 0xbfe9a2f7ef858b7d},
        {-0x1.921fb6p+1, 0x33bbbd2e, 0xbf800000, 0x3e7777a5cf72cec6, 0xbfefffffffffffde},
        {0x1.4p+3, 0xbf0b44f8, 0xbf56cd64, 0xbfe1689ef5f34f53, 0xbfead9ac890c6b1f},
        {0x1.81cd6cp+13, 0xbf344b08, 0x3f35be20, 0xbfe689610f38680c, 0x3fe6b7c3f7d685d6},
    };
    for (const Pinned& p : pinned) {
        float sine, cosine;
        // Three routes are held to the same row: the combined call, the single float calls and the
        // double calls. Widening the float angle to double is exact, so all of them see the same
        // angle.
        mathSinCosOf(p.angle, &sine, &cosine);
        EXPECT_EQ(p.sine, std::bit_cast<uint32_t>(sine)) << p.angle;
        EXPECT_EQ(p.cosine, std::bit_cast<uint32_t>(cosine)) << p.angle;
        EXPECT_EQ(p.sine, std::bit_cast<uint32_t>(mathSin(p.angle))) << p.angle;
        EXPECT_EQ(p.cosine, std::bit_cast<uint32_t>(mathCos(p.angle))) << p.angle;
        EXPECT_EQ(p.sineDouble, std::bit_cast<uint64_t>(mathSinDouble(p.angle))) << p.angle;
        EXPECT_EQ(p.cosineDouble, std::bit_cast<uint64_t>(mathCosDouble(p.angle))) << p.angle;
    }
}

TEST(Trig, SpecialArguments)
{
    const float pi = 3.14159265f, halfPi = 1.57079633f;
    EXPECT_EQ(0.0f, mathSin(0.0f));
    // Equality cannot tell -0.0 from 0.0, so the sign bit is read directly.
    EXPECT_TRUE(std::signbit(mathSin(-0.0f)));
    EXPECT_EQ(1.0f, mathCos(0.0f));
    EXPECT_EQ(1.0f, mathCos(-0.0f));
    EXPECT_TRUE(std::isnan(mathSin(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(mathCos(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ(halfPi, mathAtan(std::numeric_limits<float>::infinity()));
    // For a negative x the sign of a zero y picks the side, giving pi or -pi. A negative zero x
    // counts as negative too, which is why (0, -0) gives pi and (0, 0) gives 0.
    EXPECT_EQ(pi, mathAtan2(0.0f, -1.0f));
    EXPECT_EQ(-pi, mathAtan2(-0.0f, -1.0f));
    EXPECT_EQ(0.0f, mathAtan2(0.0f, 0.0f));
    EXPECT_EQ(pi, mathAtan2(0.0f, -0.0f));
    EXPECT_EQ(halfPi, mathAtan2(1.0f, 0.0f));
    EXPECT_EQ(-halfPi, mathAtan2(-3.0f, 0.0f));
    EXPECT_EQ(halfPi, mathAsin(1.0f));
    EXPECT_EQ(pi, mathAcos(-1.0f));
    EXPECT_EQ(0.0f, mathAcos(1.0f));
    // Arguments outside -1 to 1 give NaN and are not pulled back to the nearest end.
    EXPECT_TRUE(std::isnan(mathAsin(1.0001f)));
    EXPECT_TRUE(std::isnan(mathAcos(-2.0f)));
    EXPECT_TRUE(std::isnan(mathAtan2(std::numeric_limits<float>::quiet_NaN(), 1.0f)));
    EXPECT_FALSE(std::isnan(mathSin(3e38f))) << "huge arguments stay defined";
}

// The simulation's results must not move between builds or processors: a
// digest over many results of every function is pinned.
TEST(Trig, ResultsArePinned)
{
    std::vector<uint32_t> bits;
    for (int i = -5000; i <= 5000; ++i) {
        float a = float(i) * 0.0137f;
        bits.push_back(std::bit_cast<uint32_t>(mathSin(a)));
        bits.push_back(std::bit_cast<uint32_t>(mathCos(a)));
        bits.push_back(std::bit_cast<uint32_t>(mathTan(a)));
        bits.push_back(std::bit_cast<uint32_t>(mathAtan(a)));
        bits.push_back(std::bit_cast<uint32_t>(mathAtan2(a, 1.5f - a)));
        // Dividing by 5000 covers -1 to 1 with both ends exact, so no argument leaves the domain.
        bits.push_back(std::bit_cast<uint32_t>(mathAsin(float(i) / 5000.0f)));
        bits.push_back(std::bit_cast<uint32_t>(mathAcos(float(i) / 5000.0f)));
        // Adding 5001 keeps the argument positive, from 1.37 upwards. The shift drops the low 20
        // bits and the cast drops the sign and exponent, which leaves the upper 32 bits of the
        // mantissa.
        bits.push_back(uint32_t(std::bit_cast<uint64_t>(mathFastSqrt(double(i + 5001) * 1.37)) >> 20));
    }
    EXPECT_EQ(2975809351u, crc32Calc(bits.data(), bits.size() * 4));
}

TEST(Bits, Helpers)
{
    EXPECT_EQ(8u, bitPow2AtLeast(5));
    EXPECT_EQ(8u, bitPow2AtLeast(8));
    EXPECT_EQ(1u, bitPow2AtLeast(0));
    EXPECT_EQ(1u, bitPow2AtLeast(1));
    EXPECT_EQ(1u << 30, bitPow2AtLeast((1u << 30) - 5));
    EXPECT_EQ(1u << 30, bitPow2AtLeast(1u << 30));
    // Above 2^30 the result is all ones instead of a power of two, so callers must not take it for
    // a size.
    EXPECT_EQ(0xFFFFFFFFu, bitPow2AtLeast((1u << 30) + 1));
    // 0x50 is 0101 0000 in binary, so its lowest set bit is bit 4. With no bit set the answer is
    // 32, one past the last index.
    EXPECT_EQ(4, bitLowestIndex(0x50));
    EXPECT_EQ(32, bitLowestIndex(0));
    EXPECT_EQ(31, bitLowestIndex(0x80000000u));
    EXPECT_EQ(4, bitCountLow(0xFF, 4));
    // Widths 0 and 32 are both valid. They are the edges to watch when building a mask, since
    // shifting a 32-bit value by 32 is undefined.
    EXPECT_EQ(0, bitCountLow(0xFF, 0));
    EXPECT_EQ(32, bitCountLow(0xFFFFFFFFu, 32));
    // The low 31 bits leave out the top bit, so only the two set bits of 5 are counted.
    EXPECT_EQ(2, bitCountLow(0x80000005u, 31));
}

} // namespace
