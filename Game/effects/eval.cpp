// The expression evaluator: a tokenizer and a recursive-descent parser that
// computes as it parses.
//
// Grammar, lowest precedence first:
//   comparison := additive { ("<" | "<=" | ">" | ">=" | "==" | "!=") additive }
//   additive   := [ "-" ] term { ("+" | "-") term }     (the minus negates the first term)
//   term       := primary { ("*" | "/") primary }
//   primary    := number | PI | "(" additive ")" | name1 "(" additive ")"
//               | name2 "(" additive "," additive ")"
// Parentheses and arguments hold additive expressions: a comparison inside
// them is a syntax error.
#include "effects/eval.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "core/rng.h"

namespace {

// Turns one line of text into a number without building a tree: each grammar rule is a Parser
// method that returns the value of what it has just read. start() loads the first token, and
// comparison() calls down through additive(), term() and primary(), which comes back to additive()
// for parentheses and arguments. The methods share a single token of lookahead, held in the
// Parser. An error replaces that token with T_ERROR, and the methods then return 0 without reading
// further, so the first error is the one reported. The same walk serves for checking syntax, with
// the arithmetic that could fail or draw random numbers switched off.
constexpr int EVAL_STREAM = 1;
constexpr int32_t TOKEN_TEXT = 256;
// The stored value of PI, as the scripts have always seen it.
constexpr double EVAL_PI = 3.14159265359789;
// Exponents beyond these give 0 or infinity for every finite double.
constexpr double LDEXP_LIMIT = 2200.0;

// The order carries meaning. comparison() accepts the range T_LT to T_NE, primary() takes
// everything from T_ACOS on as a name, and name() computes a token from a table id, so a new name
// must go into the enum and the table at the same place.
enum Token : int32_t {
    T_END, T_ERROR, T_NUMBER, T_PLUS, T_MINUS, T_TIMES, T_DIVIDE, T_OPEN, T_CLOSE, T_COMMA,
    T_LT, T_LE, T_GT, T_GE, T_EQ, T_NE,
    // Names, in the order of the name table.
    T_ACOS, T_ASIN, T_ATAN, T_ATAN2, T_CEIL, T_COS, T_COSH, T_EXP, T_FABS, T_FACT, T_FLOOR, T_FMOD, T_LDEXP,
    T_LOG, T_LOG10, T_PI, T_POW, T_RAND, T_RND, T_SIN, T_SINH, T_SQR, T_SQRT, T_TAN, T_TANH,
};

// The array holds seven letters and the terminator; the longest names now have five.
struct EvalName {
    int32_t id;
    char name[8];
};
// Sorted by name in byte order, ids 1 to 25 in the same order.
constexpr EvalName NAMES[] = {
    {1, "ACOS"}, {2, "ASIN"}, {3, "ATAN"}, {4, "ATAN2"}, {5, "CEIL"}, {6, "COS"}, {7, "COSH"},
    {8, "EXP"}, {9, "FABS"}, {10, "FACT"}, {11, "FLOOR"}, {12, "FMOD"}, {13, "LDEXP"}, {14, "LOG"},
    {15, "LOG10"}, {16, "PI"}, {17, "POW"}, {18, "RAND"}, {19, "RND"}, {20, "SIN"}, {21, "SINH"},
    {22, "SQR"}, {23, "SQRT"}, {24, "TAN"}, {25, "TANH"},
};

// A function listed here must be given exactly two arguments; the other functions take exactly
// one.
bool twoArguments(int32_t token)
{
    return token == T_ATAN2 || token == T_FMOD || token == T_LDEXP || token == T_POW;
}

// Between calls, token is the current token and text[at] is the first character after it. number
// is meaningful only while token is T_NUMBER, and word is scratch space for name() and
// numberRead().
struct Parser {
    const char* text;
    size_t at;
    int32_t token;
    double number;
    int32_t error;
    bool compute; // false: only the grammar is walked
    char word[TOKEN_TEXT + 1];

    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char above 127 may have.
    char peek(size_t ahead = 0) const
    {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text[at + ahead])));
    }
    bool failed() const { return token == T_ERROR; }
    void fail(int32_t code)
    {
        error = code;
        token = T_ERROR;
    }

    // Reads letters and digits together, so that LOG10 and ATAN2 are single words; for the same
    // reason SIN2 is an unknown name and a syntax error. The word is stored in upper case, as the
    // table has it.
    void name()
    {
        int32_t length = 0;
        while (length < TOKEN_TEXT && std::isalnum(static_cast<unsigned char>(text[at])) != 0) {
            word[length++] = peek();
            ++at;
        }
        word[length] = '\0';
        const EvalName* end = std::end(NAMES);
        // The binary search relies on the table being sorted in strcmp order; a row out of place
        // could make valid names unfindable.
        const EvalName* found = std::lower_bound(std::begin(NAMES), end, word, [](const EvalName& row, const char* w) {
            return std::strcmp(row.name, w) < 0;
        });
        if (found == end || std::strcmp(found->name, word) != 0) {
            fail(EVAL_SYNTAX);
            return;
        }
        // Ids start at 1, so "log10" with id 15 becomes T_ACOS + 14, which is T_LOG10.
        token = T_ACOS + found->id - 1;
    }

    // Collects digits, points and an optional exponent loosely and leaves the judgement to strtod.
    // A sign in front is not part of the number; additive() deals with it.
    void numberRead()
    {
        int32_t length = 0;
        while (length < TOKEN_TEXT && (std::isdigit(static_cast<unsigned char>(text[at])) != 0 || text[at] == '.')) {
            word[length++] = text[at++];
        }
        if (peek() == 'E' && length < TOKEN_TEXT) {
            word[length++] = 'E';
            ++at;
            if ((text[at] == '+' || text[at] == '-') && length < TOKEN_TEXT) {
                word[length++] = text[at++];
            }
            while (length < TOKEN_TEXT && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
                word[length++] = text[at++];
            }
        }
        word[length] = '\0';
        char* end = nullptr;
        number = std::strtod(word, &end);
        // strtod must use up the whole word. In "1.2.3" it stops after "1.2", and in "2E" after
        // "2", so both are syntax errors.
        if (end != word + length) {
            fail(EVAL_SYNTAX);
            return;
        }
        token = T_NUMBER;
    }

    void evalNextToken()
    {
        while (text[at] != '\0' && std::isspace(static_cast<unsigned char>(text[at])) != 0) {
            ++at;
        }
        const char c = text[at];
        if (std::isalpha(static_cast<unsigned char>(c)) != 0) {
            name();
            return;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '.') {
            numberRead();
            return;
        }
        // The position is not moved past the terminator, so asking again at the end gives T_END
        // again.
        if (c == '\0') {
            token = T_END;
            return;
        }
        ++at;
        switch (c) {
        case '(': token = T_OPEN; return;
        case ')': token = T_CLOSE; return;
        case '*': token = T_TIMES; return;
        case '+': token = T_PLUS; return;
        case ',': token = T_COMMA; return;
        case '-': token = T_MINUS; return;
        case '/': token = T_DIVIDE; return;
        case '<':
        case '>':
            if (text[at] == '=') {
                ++at;
                token = c == '<' ? T_LE : T_GE;
            } else {
                token = c == '<' ? T_LT : T_GT;
            }
            return;
        case '=':
        case '!':
            // A single "=" or "!" has no meaning here; only "==" and "!=" are tokens.
            if (text[at] == '=') {
                ++at;
                token = c == '=' ? T_EQ : T_NE;
                return;
            }
            fail(EVAL_SYNTAX);
            return;
        default: fail(EVAL_SYNTAX); return;
        }
    }

    // A value, or a range error when it falls outside the function's domain.
    double checked(bool inRange, double value)
    {
        if (!inRange) {
            fail(EVAL_RANGE);
            return 0.0;
        }
        return value;
    }

    // r / 4294967295 for the next number of the effects stream.
    static double draw() { return static_cast<double>(rngNext(EVAL_STREAM)) / 4294967295.0; }

    // Angles are in radians. The token is still the closing parenthesis when this runs, so a range
    // error set here is seen by primary() straight after the call.
    double apply(int32_t function, double a, double b)
    {
        switch (function) {
        case T_ACOS: return checked(std::fabs(a) <= 1.0, std::acos(a));
        case T_ASIN: return checked(std::fabs(a) <= 1.0, std::asin(a));
        case T_ATAN: return std::atan(a);
        case T_ATAN2: return std::atan2(a, b);
        case T_CEIL: return std::ceil(a);
        case T_COS: return std::cos(a);
        case T_COSH: return std::cosh(a);
        case T_EXP: return std::exp(a);
        case T_FABS: return std::fabs(a);
        case T_FACT: {
            // Written as a negated test so that a NaN is refused too. Zero is a range error, while
            // 0.5 passes, truncates to 0 and gives 1.
            if (!(a > 0.0)) {
                return checked(false, 0.0);
            }
            // n = a truncated; the product is infinite from 171 on, so the
            // loop ends there whatever a is.
            const double n = std::trunc(a);
            // FACT(5.9) truncates to 5 and gives 2 * 3 * 4 * 5 = 120.
            double product = 1.0;
            for (double i = 2.0; i <= n && !std::isinf(product); i += 1.0) {
                product *= i;
            }
            return product;
        }
        case T_FLOOR: return std::floor(a);
        case T_FMOD: return std::fmod(a, b);
        case T_LDEXP: {
            // The exponent is truncated and limited before the cast, since converting a NaN or an
            // oversized double to int is undefined. LDEXP(3, 2.9) is 3 * 2^2 = 12.
            const double n = std::isnan(b) ? 0.0 : std::clamp(std::trunc(b), -LDEXP_LIMIT, LDEXP_LIMIT);
            return std::ldexp(a, static_cast<int>(n));
        }
        case T_LOG: return checked(a > 0.0, std::log(a));
        case T_LOG10: return checked(a > 0.0, std::log10(a));
        case T_POW:
            // Zero may be raised only to a positive power, and a negative base only to a whole
            // one: POW(-2, 3) is -8, POW(-2, 0.5) a range error.
            if ((a == 0.0 && b <= 0.0) || (a < 0.0 && b != std::trunc(b))) {
                return checked(false, 0.0);
            }
            return std::pow(a, b);
        case T_RAND: {
            // Truncated toward zero to a 32-bit integer, then plus 1.
            const double scaled = std::trunc(a * draw());
            // The limits keep the cast to int32_t defined. With a draw of 0.5, RAND(6) gives 3 + 1
            // = 4; the highest possible draw is exactly 1.0 and gives 7.
            const double whole = std::isnan(scaled) ? 0.0 : std::clamp(scaled, -2147483648.0, 2147483647.0);
            return static_cast<double>(static_cast<int32_t>(whole)) + 1.0;
        }
        case T_RND: return a * draw();
        case T_SIN: return std::sin(a);
        case T_SINH: return std::sinh(a);
        case T_SQR: return a * a;
        case T_SQRT: return checked(a >= 0.0, std::sqrt(a));
        case T_TAN: return checked(std::cos(a) != 0.0, std::tan(a));
        case T_TANH: return std::tanh(a);
        default: return 0.0;
        }
    }

    // Steps over the wanted token. False means either that another token stood there or that the
    // one after it could not be read.
    bool expect(int32_t wanted)
    {
        if (token != wanted) {
            fail(EVAL_SYNTAX);
            return false;
        }
        evalNextToken();
        return !failed();
    }

    // On success the token is the one following the primary, which is what the loops in term() and
    // additive() test. The check at the top lets callers read a token and come here without
    // testing for failure themselves.
    double primary()
    {
        if (failed()) {
            return 0.0;
        }
        double value = 0.0;
        if (token == T_NUMBER || token == T_PI) {
            value = token == T_NUMBER ? number : EVAL_PI;
            evalNextToken();
            return failed() ? 0.0 : value;
        }
        if (token == T_OPEN) {
            evalNextToken();
            value = additive();
            if (failed() || !expect(T_CLOSE)) {
                return 0.0;
            }
            return value;
        }
        // Whatever is left below T_ACOS is an operator, a stray ")" or "," or the end of the text,
        // so empty text and "2*-3" both end here; "2*(-3)" is accepted.
        if (token < T_ACOS) {
            fail(EVAL_SYNTAX);
            return 0.0;
        }
        const int32_t function = token;
        evalNextToken();
        if (failed() || !expect(T_OPEN)) {
            return 0.0;
        }
        const double a = additive();
        double b = 0.0;
        if (failed()) {
            return 0.0;
        }
        if (twoArguments(function)) {
            if (!expect(T_COMMA)) {
                return 0.0;
            }
            b = additive();
            if (failed()) {
                return 0.0;
            }
        }
        if (token != T_CLOSE) {
            fail(EVAL_SYNTAX);
            return 0.0;
        }
        // Must come before the next token is read, because that would overwrite a T_ERROR set by
        // apply(). When only the grammar is walked, nothing is applied, so no random number is
        // drawn and no range error can arise.
        value = compute ? apply(function, a, b) : 0.0;
        if (failed()) {
            return 0.0;
        }
        evalNextToken();
        return failed() ? 0.0 : value;
    }

    // Works from left to right: 8/4*2 is 2*2 = 4.
    double term()
    {
        double value = primary();
        while (!failed() && (token == T_TIMES || token == T_DIVIDE)) {
            const int32_t op = token;
            evalNextToken();
            const double right = primary();
            if (failed()) {
                return 0.0;
            }
            if (op == T_TIMES) {
                value *= right;
            } else if (compute && right == 0.0) {
                fail(EVAL_DIVIDE_BY_ZERO);
                return 0.0;
            } else {
                value = compute ? value / right : 0.0;
            }
        }
        return failed() ? 0.0 : value;
    }

    // The leading minus covers the whole first term and nothing after it: -2*3+10 is -6 + 10 = 4.
    double additive()
    {
        bool negate = false;
        if (token == T_MINUS) {
            negate = true;
            evalNextToken();
        }
        double value = term();
        if (negate) {
            value = -value;
        }
        while (!failed() && (token == T_PLUS || token == T_MINUS)) {
            const int32_t op = token;
            evalNextToken();
            const double right = term();
            if (failed()) {
                return 0.0;
            }
            value = op == T_PLUS ? value + right : value - right;
        }
        return failed() ? 0.0 : value;
    }

    // Each result, 1 or 0, becomes the left side of the next comparison: 3>2>1 is 1>1 and gives 0.
    double comparison()
    {
        double value = additive();
        while (!failed() && token >= T_LT && token <= T_NE) {
            const int32_t op = token;
            evalNextToken();
            const double right = additive();
            if (failed()) {
                return 0.0;
            }
            bool holds = false;
            switch (op) {
            case T_LT: holds = value < right; break;
            case T_LE: holds = value <= right; break;
            case T_GT: holds = value > right; break;
            case T_GE: holds = value >= right; break;
            case T_EQ: holds = value == right; break;
            default: holds = value != right; break;
            }
            value = holds ? 1.0 : 0.0;
        }
        return failed() ? 0.0 : value;
    }

    // Null is treated as empty text, which has no primary and so is a syntax error. The first
    // token is read last, because it needs the position and may set the error that is cleared
    // above.
    void start(const char* source, bool computing)
    {
        text = source != nullptr ? source : "";
        at = 0;
        error = EVAL_OK;
        compute = computing;
        number = 0.0;
        evalNextToken();
    }
};

} // namespace

double evalCompute(const char* text, int32_t* error)
{
    Parser parser{};
    parser.start(text, true);
    const double value = parser.comparison();
    int32_t code = parser.error;
    // The parser stops without an error at a token it has no use for. "2+3)" therefore returns 5
    // together with EVAL_SYNTAX.
    if (code == EVAL_OK && parser.token != T_END) {
        code = EVAL_SYNTAX;
    }
    if (error != nullptr) {
        *error = code;
    }
    return parser.error != EVAL_OK ? 0.0 : value;
}

int32_t evalCheckSyntax(const char* text)
{
    Parser parser{};
    parser.start(text, false);
    parser.comparison();
    return parser.error == EVAL_OK ? EVAL_OK : EVAL_SYNTAX;
}

// 2.5 is printed as "2.500000000000" and cut to "2.5"; 3 first becomes "3." and then "3". snprintf
// limits the text to size, terminator included.
char* evalFormat(double value, char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0) {
        return buffer;
    }
    if (value > 1e12) {
        std::snprintf(buffer, size, "%f", value);
        return buffer;
    }
    std::snprintf(buffer, size, "%12.12f", value);
    // Text without a point, such as "nan" or a number cut short by a small buffer, is left alone;
    // trimming zeros there would turn "100" into "1".
    if (std::strchr(buffer, '.') == nullptr) {
        return buffer;
    }
    size_t length = std::strlen(buffer);
    while (length > 0 && buffer[length - 1] == '0') {
        buffer[--length] = '\0';
    }
    if (length > 0 && buffer[length - 1] == '.') {
        buffer[--length] = '\0';
    }
    return buffer;
}

const char* evalErrorName(int32_t error)
{
    switch (error) {
    case EVAL_OK: return "OK";
    case EVAL_DIVIDE_BY_ZERO: return "Divide by zero";
    case EVAL_RANGE: return "Range";
    case EVAL_SYNTAX: return "Syntax";
    default: return "Unknown";
    }
}
