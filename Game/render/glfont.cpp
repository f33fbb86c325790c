// Bitmap fonts: stand-in that logs its calls.
#include "render/glfont.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/calllog.h"

// Per program: the current font, and the first texts printed since the last clear.
static int32_t glfontCurrent = 0;
static GlfontPrinted printed[32];
static size_t printedCount = 0;

int32_t glfontSelect(int32_t handle)
{
    STANDIN(CALL_LOG_QUIET);
    const int32_t previous = glfontCurrent;
    glfontCurrent = handle;
    return previous;
}

int32_t glfontStandInCharWidth = 0;
int32_t glfontStandInLineHeight = 12;

int32_t glfontWidth(const char* text)
{
    STANDIN(CALL_LOG_QUIET);
    return int32_t(std::strlen(text)) * glfontStandInCharWidth;
}

int32_t glfontWidthN(const char* text, int32_t n)
{
    STANDIN(CALL_LOG_QUIET);
    return int32_t(strnlen(text, size_t(n > 0 ? n : 0))) * glfontStandInCharWidth;
}

int32_t glfontHeight()
{
    STANDIN(CALL_LOG_QUIET);
    return glfontStandInLineHeight;
}

void glfontPrint(int32_t x, int32_t y, uint32_t colour, const char* text)
{
    STANDIN(CALL_LOG_QUIET);
    if (printedCount < sizeof printed / sizeof printed[0]) {
        GlfontPrinted& entry = printed[printedCount];
        entry = GlfontPrinted{x, y, colour, ""};
        std::snprintf(entry.text, sizeof entry.text, "%s", text);
    }
    ++printedCount;
}

void glfontPrintN(int32_t x, int32_t y, uint32_t colour, const char* text, int32_t n)
{
    char shown[sizeof GlfontPrinted{}.text];
    std::snprintf(shown, sizeof shown, "%.*s", n > 0 ? int(n) : 0, text);
    glfontPrint(x, y, colour, shown);
}

void glfontPrintf(int32_t x, int32_t y, uint32_t colour, const char* format, ...)
{
    char text[sizeof GlfontPrinted{}.text];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    glfontPrint(x, y, colour, text);
}

void glfontModeSet(int32_t, uint32_t)
{
    STANDIN(CALL_LOG_QUIET);
}

size_t glfontPrintedCount()
{
    return printedCount;
}

const GlfontPrinted* glfontPrintedGet(size_t index)
{
    return index < printedCount && index < sizeof printed / sizeof printed[0] ? &printed[index] : nullptr;
}

void glfontPrintedClear()
{
    printedCount = 0;
}
