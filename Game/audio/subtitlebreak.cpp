// The subtitle line breaker: word-wraps a text to a width in a font.
#include <cstring>

#include "audio/subtitle.h"
#include "render/glfont.h"

namespace {

bool subtitleBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The lines under construction in the caller's buffer and line list: the
// current line runs from start to used.
struct SubtitleLines {
    char* buffer;
    int32_t bufferBytes;
    char** lines;
    int32_t maxLines;
    int32_t count;
    int32_t start;
    int32_t used;
};

// Ends the current line after its first n bytes; the next starts after its
// terminator.  False when the buffer has no room for the terminator.
bool subtitleLineEnd(SubtitleLines* out, int32_t n)
{
    if (out->start + n >= out->bufferBytes) {
        return false;
    }
    out->buffer[out->start + n] = '\0';
    out->lines[out->count++] = out->buffer + out->start;
    out->start += n + 1;
    out->used = out->start;
    return true;
}

int32_t subtitleSkip(const char* text, int32_t i, int32_t length, bool newlines)
{
    while (i < length && (subtitleBlank(text[i]) || text[i] == '\r' || (newlines && text[i] == '\n'))) {
        ++i;
    }
    return i;
}

} // namespace

int32_t subtitleLineBreak(int32_t width, FontHandle font, int32_t length, const char* text, char* buffer,
                          int32_t bufferBytes, char** lines, int32_t maxLines)
{
    if (text == nullptr || buffer == nullptr || lines == nullptr || bufferBytes < 1 || maxLines < 1 || length < 1) {
        return 0;
    }
    length = int32_t(strnlen(text, size_t(length)));
    const FontHandle kept = glfontSelect(font);
    SubtitleLines out = {buffer, bufferBytes, lines, maxLines, 0, 0, 0};
    int32_t i = 0;
    bool room = true;
    while (room && i < length && out.count < maxLines) {
        const char c = text[i];
        const int32_t n = out.used - out.start;
        if ((c == '#' || c == '\\') && i + 1 < length && text[i + 1] == 'n') {
            room = subtitleLineEnd(&out, n);
            i = subtitleSkip(text, i + 2, length, true);
            continue;
        }
        if (c == '\n' || c == '\r') {
            room = subtitleLineEnd(&out, n);
            i = subtitleSkip(text, i + 1, length, false);
            continue;
        }
        // The character and the line's terminator must fit.
        if (out.used + 2 > out.bufferBytes) {
            break;
        }
        out.buffer[out.used] = c;
        if (n == 0 || glfontWidthN(out.buffer + out.start, n + 1) <= width) {
            ++out.used;
            ++i;
            continue;
        }
        // The character overflows.  A blank ends the line where it stands;
        // otherwise the line is cut after its last blank and the word after
        // it starts the next line; without a blank it is cut here.  Blanks
        // at a cut are dropped.
        if (subtitleBlank(c)) {
            int32_t end = n;
            while (end > 0 && subtitleBlank(out.buffer[out.start + end - 1])) {
                --end;
            }
            room = subtitleLineEnd(&out, end);
            i = subtitleSkip(text, i, length, false);
            continue;
        }
        int32_t blank = n - 1;
        while (blank >= 0 && !subtitleBlank(out.buffer[out.start + blank])) {
            --blank;
        }
        int32_t cut = blank;
        while (cut > 0 && subtitleBlank(out.buffer[out.start + cut - 1])) {
            --cut;
        }
        if (cut <= 0) {
            room = subtitleLineEnd(&out, n);
            continue; // the character is tried again on the next line
        }
        const int32_t tail = n - blank - 1;
        char* word = out.buffer + out.start + blank + 1;
        out.buffer[out.start + cut] = '\0';
        out.lines[out.count++] = out.buffer + out.start;
        out.start += cut + 1;
        std::memmove(out.buffer + out.start, word, size_t(tail));
        out.used = out.start + tail;
    }
    if (room && out.used > out.start && out.count < maxLines) {
        subtitleLineEnd(&out, out.used - out.start);
    }
    glfontSelect(kept);
    return out.count;
}
