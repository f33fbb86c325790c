// Effect source lines.
#include "effects/etgsource.h"

#include <cstring>

#include "effects/eval.h"

namespace {

// Hands out an effect source text line by line, with comments, surrounding blanks and empty lines
// removed and bracketed expressions replaced by their values. The reader holds the position and
// line number between calls, so it must be opened first and each call continues where the last one
// stopped.
bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Replaces each "[expression]" of the line by its value's text; brackets do
// not nest and the evaluator's error code is not looked at.
int32_t expandBrackets(char* line)
{
    // The text is built in a separate buffer because a value can be longer than its expression. On
    // an error the line keeps its unexpanded text.
    char result[ETG_LINE_CAPACITY];
    size_t used = 0;
    const char* p = line;
    while (*p != '\0') {
        if (*p != '[') {
            // Keeps one byte free for the terminator.
            if (used + 1 >= sizeof result) {
                return ETG_LINE_TOO_LONG;
            }
            result[used++] = *p++;
            continue;
        }
        const char* close = std::strchr(p + 1, ']');
        if (close == nullptr) {
            return ETG_LINE_BRACKET;
        }
        char expression[ETG_LINE_CAPACITY];
        const auto length = static_cast<size_t>(close - (p + 1));
        std::memcpy(expression, p + 1, length);
        expression[length] = '\0';
        int32_t error = EVAL_OK;
        char value[64];
        evalFormat(evalCompute(expression, &error), value, sizeof value);
        const size_t valueLength = std::strlen(value);
        if (used + valueLength >= sizeof result) {
            return ETG_LINE_TOO_LONG;
        }
        std::memcpy(result + used, value, valueLength);
        used += valueLength;
        p = close + 1;
    }
    result[used] = '\0';
    std::memcpy(line, result, used + 1);
    return ETG_LINE_OK;
}

} // namespace

void etgSourceOpen(EtgSourceReader* reader, const char* text, size_t size)
{
    *reader = {text, size, 0, 0};
}

int32_t etgReadSourceLine(EtgSourceReader* reader, char* out)
{
    while (reader->position < reader->size) {
        const char* start = reader->text + reader->position;
        const size_t left = reader->size - reader->position;
        // The search is bounded by the remaining size, so the text needs no terminator and the
        // last line no newline.
        const auto* end = static_cast<const char*>(std::memchr(start, '\n', left));
        const size_t length = end != nullptr ? static_cast<size_t>(end - start) : left;
        // Advanced before any check, so after a line that is too long the next call goes on with
        // the following one.
        reader->position += end != nullptr ? length + 1 : length;
        ++reader->line;
        // Measured on the raw line, so a long comment counts too.
        if (length >= static_cast<size_t>(ETG_LINE_CAPACITY)) {
            return ETG_LINE_TOO_LONG;
        }
        char line[ETG_LINE_CAPACITY];
        std::memcpy(line, start, length);
        line[length] = '\0';
        if (char* comment = std::strstr(line, "//")) {
            *comment = '\0';
        }
        size_t last = std::strlen(line);
        while (last > 0 && blank(line[last - 1])) {
            line[--last] = '\0';
        }
        const char* first = line;
        while (*first == ' ' || *first == '\t') {
            ++first;
        }
        if (*first == '\0') {
            continue;
        }
        std::memmove(out, first, std::strlen(first) + 1);
        // Brackets come last, so expressions in comments are never evaluated.
        return expandBrackets(out);
    }
    return ETG_LINE_END;
}
