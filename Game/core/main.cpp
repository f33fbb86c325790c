// Program shell: entry, window and main loop.
#include "core/main.h"

#include <cstdio>
#include <cstdlib>

#include "core/debug.h"

int mainEntry(int, char**)
{
    return 0;
}

void mainFatalExit(int code)
{
    std::fputs(debugLastError(), stderr);
    std::fputs("\n", stderr);
    std::exit(code);
}

bool mainNonFatalBox()
{
    std::fputs(debugLastError(), stderr);
    std::fputs("\n", stderr);
    return false;
}

void mainDebugMessageOut(int, const char* text)
{
    std::fputs(text, stderr);
}

int mainCloseRequest()
{
    return 0;
}
