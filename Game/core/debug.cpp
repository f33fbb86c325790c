// Debug, warning and error reporting.  Interim form that writes to standard
// error, to be replaced by the reporting module proper.
#include "core/debug.h"

#include <cstdarg>
#include <cstdio>

#include "core/main.h"

static void debugVOut(const char* prefix, const char* file, int line, const char* format, va_list args)
{
    char text[2048];
    std::vsnprintf(text, sizeof text, format, args);
    if (file || line) {
        std::fprintf(stderr, "\n%s (%d): %s%s", file ? file : "(null)", line, prefix, text);
    } else {
        std::fprintf(stderr, "%s%s", prefix, text);
    }
}

void debugPrint(const char* text)
{
    std::fputs(text, stderr);
}

void debugPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    debugVOut("", nullptr, 0, format, args);
    va_end(args);
}

void debugWarningPrint(const char* file, int line, const char* text)
{
    debugWarningPrintf(file, line, "%s", text);
}

void debugWarningPrintf(const char* file, int line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    debugVOut("Warning- ", file, line, format, args);
    va_end(args);
}

int debugNonFatalPrint(const char* file, int line, const char* text)
{
    return debugNonFatalPrintf(file, line, "%s", text);
}

int debugNonFatalPrintf(const char* file, int line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    debugVOut("Non-fatal error - ", file, line, format, args);
    va_end(args);
    return 0;
}

void debugFatalExit(const char* file, int line, const char* text)
{
    debugFatalExitf(file, line, "%s", text);
}

void debugFatalExitf(const char* file, int line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    debugVOut("Fatal Error - ", file, line, format, args);
    va_end(args);
    mainFatalExit(65237);
}
