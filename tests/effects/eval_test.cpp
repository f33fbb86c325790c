// The expression evaluator: its case table, random expression trees against
// a second evaluator written here, the random functions, and the format.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "core/rng.h"
#include "effects/eval.h"

namespace {

TEST(Eval, Cases)
{
    // The value is checked even when an error is expected, so the table also fixes what a failed
    // evaluation returns: "2 3" gives 2 and "PI()" gives pi, both with a syntax error.
    struct Case {
        const char* text;
        double value;
        int32_t error;
    };
    // Comparisons chain from left to right: "3>2>1" becomes 1>1, which is 0. LDEXP cuts its
    // exponent to a whole number, so LDEXP(3, 2.9) is 3 x 4 = 12, and FMOD keeps the sign of its
    // first argument.
    const Case cases[] = {
        {"2 3", 2, EVAL_SYNTAX},
        {"2+", 0, EVAL_SYNTAX},
        {"", 0, EVAL_SYNTAX},
        {"1<2<3", 1, EVAL_OK},
        {"3>2>1", 0, EVAL_OK},
        {"2<=2", 1, EVAL_OK},
        {"2!=2", 0, EVAL_OK},
        {"2==2", 1, EVAL_OK},
        {"2=2", 0, EVAL_SYNTAX},
        {"2!3", 0, EVAL_SYNTAX},
        {"-2+3", 1, EVAL_OK},
        {"-2*3", -6, EVAL_OK},
        {"4/0", 0, EVAL_DIVIDE_BY_ZERO},
        {"4/(1-1)", 0, EVAL_DIVIDE_BY_ZERO},
        {"0/4", 0, EVAL_OK},
        {"sqrt(16)", 4, EVAL_OK},
        {"SQRT(-1)", 0, EVAL_RANGE},
        {"NOPE(2)", 0, EVAL_SYNTAX},
        {"PI()", 3.14159265359789, EVAL_SYNTAX},
        {"PI", 3.14159265359789, EVAL_OK},
        {"1e3", 1000, EVAL_OK},
        {"1.5E+2", 150, EVAL_OK},
        {"2E-1", 0.2, EVAL_OK},
        {"1.2.3", 0, EVAL_SYNTAX},
        {".", 0, EVAL_SYNTAX},
        {"POW(-2, 3)", -8, EVAL_OK},
        {"POW(-2, 0.5)", 0, EVAL_RANGE},
        {"POW(0, 0)", 0, EVAL_RANGE},
        {"POW(2, 10)", 1024, EVAL_OK},
        {"(1<2)", 0, EVAL_SYNTAX},
        {"2*-3", 0, EVAL_SYNTAX},
        {"2*(-3)", -6, EVAL_OK},
        {"ACOS(2)", 0, EVAL_RANGE},
        {"ASIN(1)", std::asin(1.0), EVAL_OK},
        {"ATAN2(1, 0)", std::atan2(1.0, 0.0), EVAL_OK},
        {"ATAN2(1 0)", 0, EVAL_SYNTAX},
        {"CEIL(1.2)+FLOOR(1.8)", 3, EVAL_OK},
        {"FABS(-3)", 3, EVAL_OK},
        {"FACT(5)", 120, EVAL_OK},
        {"FACT(0.5)", 1, EVAL_OK},
        {"FACT(0)", 0, EVAL_RANGE},
        {"FACT(1e300)", HUGE_VAL, EVAL_OK},
        {"FMOD(-7, 3)", -1, EVAL_OK},
        {"LDEXP(3, 2.9)", 12, EVAL_OK},
        {"LDEXP(1, 1e300)", HUGE_VAL, EVAL_OK},
        {"LDEXP(1, -1e300)", 0, EVAL_OK},
        {"LOG(0)", 0, EVAL_RANGE},
        {"LOG10(1000)", 3, EVAL_OK},
        {"SQR(1.5)", 2.25, EVAL_OK},
        {"EXP(0)+COS(0)+COSH(0)", 3, EVAL_OK},
        {"  7 ", 7, EVAL_OK},
        {"3 $", 0, EVAL_SYNTAX},
        {"(2", 0, EVAL_SYNTAX},
    };
    for (const Case& c : cases) {
        // The start value -1 is no expected code, so a call that left the error unwritten would
        // fail the comparison.
        int32_t error = -1;
        const double value = evalCompute(c.text, &error);
        EXPECT_EQ(error, c.error) << c.text;
        // For an infinite result the test asks for infinity alone and does not look at the sign.
        if (std::isinf(c.value)) {
            EXPECT_TRUE(std::isinf(value)) << c.text;
        } else {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

TEST(Eval, CheckSyntaxWalksTheGrammarOnly)
{
    EXPECT_EQ(evalCheckSyntax("4/0"), EVAL_OK) << "nothing is computed";
    EXPECT_EQ(evalCheckSyntax("SQRT(-1)"), EVAL_OK);
    EXPECT_EQ(evalCheckSyntax("2 3"), EVAL_OK) << "text after a complete expression is allowed";
    EXPECT_EQ(evalCheckSyntax("2*-3"), EVAL_SYNTAX);
    EXPECT_EQ(evalCheckSyntax(""), EVAL_SYNTAX);
    // The stream's first number is noted and the stream reset. Had the syntax check drawn a number
    // for RAND, the next draw would be the second number and differ.
    rngStreamReset(1);
    const uint32_t first = rngNext(1);
    rngStreamReset(1);
    EXPECT_EQ(evalCheckSyntax("RAND(5)"), EVAL_OK);
    EXPECT_EQ(rngNext(1), first) << "no draw";
}

TEST(Eval, TheTextIsNotChanged)
{
    // A writable array is used so that a change made in place, such as turning the lower-case
    // names into capitals, would be seen afterwards.
    char text[] = "sqrt(pi)";
    int32_t error = -1;
    evalCompute(text, &error);
    EXPECT_EQ(error, EVAL_OK);
    EXPECT_STREQ(text, "sqrt(pi)");
    // A literal works too.
    EXPECT_DOUBLE_EQ(evalCompute("fabs(-1)", &error), 1.0);
}

TEST(Eval, RandomNumbersComeFromStreamOne)
{
    // This is the largest 32-bit number, so dividing a draw by it gives a share from 0 to 1.
    constexpr double MAX = 4294967295.0;
    rngStreamReset(1);
    const uint32_t r = rngNext(1);
    const uint32_t r2 = rngNext(1);
    const uint32_t r3 = rngNext(1);
    rngStreamReset(1);
    int32_t error = -1;
    // The expressions must stay in this order, as each uses up one draw: r, then r2, then r3. A
    // draw at half the range would give trunc(3.0) + 1 = 4.
    EXPECT_EQ(evalCompute("RAND(6)", &error), std::trunc(6.0 * (double(r) / MAX)) + 1.0);
    EXPECT_EQ(evalCompute("RND(2)", &error), 2.0 * (double(r2) / MAX));
    // Unless the draw is 0, the product is far beyond 32 bits and is held at 2147483647; adding 1
    // gives the expected 2147483648.
    EXPECT_EQ(evalCompute("RAND(1e300)", &error), r3 == 0 ? 1.0 : 2147483648.0)
        << "the truncation to 32 bits is clamped";
    for (int i = 0; i < 200; ++i) {
        const double roll = evalCompute("RAND(6)", &error);
        EXPECT_GE(roll, 1.0);
        EXPECT_LE(roll, 6.0);
        EXPECT_EQ(roll, std::trunc(roll));
    }
}

TEST(Eval, Format)
{
    char buffer[400];
    EXPECT_STREQ(evalFormat(2.5, buffer, sizeof buffer), "2.5");
    EXPECT_STREQ(evalFormat(3.0, buffer, sizeof buffer), "3");
    EXPECT_STREQ(evalFormat(-5.0, buffer, sizeof buffer), "-5");
    EXPECT_STREQ(evalFormat(0.000000000001, buffer, sizeof buffer), "0.000000000001");
    // Whole numbers print without decimals up to 1e12; at 1e13 the output has six decimals.
    EXPECT_STREQ(evalFormat(1e13, buffer, sizeof buffer), "10000000000000.000000");
    EXPECT_STREQ(evalFormat(1e12, buffer, sizeof buffer), "1000000000000");
    char small[4];
    // Four bytes hold three digits and the terminator, so the text is cut, not rounded.
    EXPECT_STREQ(evalFormat(12345.0, small, sizeof small), "123") << "bounded by the buffer";
    EXPECT_STREQ(evalErrorName(EVAL_OK), "OK");
    EXPECT_STREQ(evalErrorName(EVAL_DIVIDE_BY_ZERO), "Divide by zero");
    EXPECT_STREQ(evalErrorName(EVAL_RANGE), "Range");
    EXPECT_STREQ(evalErrorName(EVAL_SYNTAX), "Syntax");
    EXPECT_STREQ(evalErrorName(7), "Unknown");
}

// Random expression trees, printed with full parentheses, against a direct
// evaluation of the same tree.
struct Tree {
    // The fixed seed gives the same trees on each run with the same library, so a failing
    // expression can be met again.
    std::mt19937 random{7};
    int32_t error = EVAL_OK;

    std::string number(double* value)
    {
        // Numbers are eighths from 0 to 250, which a double holds exactly. Zero is among them, so
        // divisions by zero do occur.
        const double v = std::uniform_int_distribution<int>(0, 2000)(random) / 8.0;
        char text[40];
        // Seventeen significant digits are enough for the parser to get back the same double.
        std::snprintf(text, sizeof text, "%.17g", v);
        *value = v;
        return text;
    }
    std::string build(int depth, double* value)
    {
        // At depth 0 the kind is forced to a plain number, which ends the recursion.
        const int kind = depth <= 0 ? 0 : std::uniform_int_distribution<int>(0, 7)(random);
        double a = 0.0;
        double b = 0.0;
        switch (kind) {
        case 0: return number(value);
        case 1: {
            const std::string inner = build(depth - 1, &a);
            *value = -a;
            // The parentheses are required: the grammar refuses a sign straight after an operator,
            // as in "2*-3".
            return "(-" + inner + ")";
        }
        case 2: {
            const std::string inner = build(depth - 1, &a);
            *value = a * a;
            return "SQR(" + inner + ")";
        }
        // A zero divisor makes fmod return NaN and records no error here. The caller therefore
        // skips the value comparison for NaN but still expects EVAL_OK.
        case 3: {
            const std::string left = build(depth - 1, &a);
            const std::string right = build(depth - 1, &b);
            *value = std::fmod(a, b);
            return "FMOD(" + left + "," + right + ")";
        }
        default: {
            const char ops[] = "+-*/";
            // Kinds 4 to 7 select the operators in order, so 4 is plus and 7 is divide.
            const char op = ops[kind - 4];
            // Building the sides in separate statements fixes the order of the random draws.
            // Inside one expression the order would be unspecified and the trees could differ
            // between builds.
            const std::string left = build(depth - 1, &a);
            const std::string right = build(depth - 1, &b);
            switch (op) {
            case '+': *value = a + b; break;
            case '-': *value = a - b; break;
            case '*': *value = a * b; break;
            default:
                // The error is kept for the whole tree while the arithmetic goes on. The infinity
                // or NaN that follows does no harm, because the value is not compared once an
                // error is set.
                if (b == 0.0 && error == EVAL_OK) {
                    error = EVAL_DIVIDE_BY_ZERO;
                }
                *value = a / b;
                break;
            }
            return "(" + left + " " + op + " " + right + ")";
        }
        }
    }
};

TEST(Eval, RandomTreesAgreeWithADirectEvaluation)
{
    // One tree object serves the whole loop, so its generator runs on and the expressions vary;
    // the error alone is reset each time round.
    Tree tree;
    for (int i = 0; i < 2000; ++i) {
        tree.error = EVAL_OK;
        double expected = 0.0;
        // Depths cycle from 1 to 6.
        const std::string text = tree.build(1 + i % 6, &expected);
        int32_t error = -1;
        const double value = evalCompute(text.c_str(), &error);
        ASSERT_EQ(error, tree.error) << text;
        if (error == EVAL_OK && !std::isnan(expected)) {
            // Exact equality is intended: both sides do the same double operations in the same
            // order, so even the rounding must agree.
            ASSERT_EQ(value, expected) << text;
        }
    }
}

} // namespace
