// Reading effect source text into statement lines: one statement per
// physical line of at most 255 characters, everything from "//" on dropped,
// leading and trailing blanks and tabs cut, empty lines skipped, and every
// expression in square brackets replaced by the text of its value.
#pragma once
#include <cstddef>
#include <cstdint>

// Characters of a statement line with its terminator.
constexpr int32_t ETG_LINE_CAPACITY = 256;

// The text being read (not owned) and the number of the last physical line read.
struct EtgSourceReader {
    const char* text;
    size_t size;
    size_t position;
    int32_t line;
};

enum : int32_t {
    ETG_LINE_OK,
    ETG_LINE_END, // no statement left
    ETG_LINE_TOO_LONG, // the physical line, or the line after its expressions, is over 255 characters
    ETG_LINE_BRACKET, // a "[" without its "]"
};

void etgSourceOpen(EtgSourceReader* reader, const char* text, size_t size);
// The next statement into out (ETG_LINE_CAPACITY characters); the reader's
// line is then the statement's line number.  A NUL byte ends its line's text.
int32_t etgReadSourceLine(EtgSourceReader* reader, char* out);
