// Evaluates arbitrary bytes as an expression line (up to the first NUL) and
// checks its syntax the same way: nothing may read past the text, loop
// without end or raise a signal, and the error code is always one of four.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "effects/eval.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    int32_t error = -1;
    evalCompute(text.c_str(), &error);
    if (error < EVAL_OK || error > EVAL_SYNTAX) {
        std::abort();
    }
    const int32_t syntax = evalCheckSyntax(text.c_str());
    if (syntax != EVAL_OK && syntax != EVAL_SYNTAX) {
        std::abort();
    }
    char buffer[64];
    evalFormat(static_cast<double>(size) * 1e10, buffer, sizeof buffer);
    return 0;
}
