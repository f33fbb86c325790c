// The expression evaluator: a calculator over one line of text in 64-bit
// floating point, with + - * /, the six comparisons, parentheses, PI and 24
// named functions.  The effects compiler replaces bracketed expressions of
// effect source with their values; the cinematics scripts compute numeric
// arguments with it.  Names are matched without regard to case; the text is
// never changed.  RAND and RND draw from random stream 1.
#pragma once
#include <cstddef>
#include <cstdint>

enum : int32_t { EVAL_OK = 0, EVAL_DIVIDE_BY_ZERO = 1, EVAL_RANGE = 2, EVAL_SYNTAX = 3 };

// The value of the expression; *error gets its code.  0 after an error
// inside the expression; the value of the complete expression when text is
// left over after it (code EVAL_SYNTAX).
double evalCompute(const char* text, int32_t* error);
// Walks the grammar without computing: EVAL_OK or EVAL_SYNTAX.  Text after
// a complete expression is not an error.
int32_t evalCheckSyntax(const char* text);
// The value as short text: "%f" above 1e12, else twelve decimals with
// trailing zeros and a trailing point removed.  Returns the buffer.
char* evalFormat(double value, char* buffer, size_t size);
// "OK", "Divide by zero", "Range", "Syntax", else "Unknown".
const char* evalErrorName(int32_t error);
