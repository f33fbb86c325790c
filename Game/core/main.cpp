// Program shell: entry, window and main loop.
#include "core/main.h"

int mainEntry(int, char**)
{
    return 0;
}

#include <cstdlib>

void mainFatalExit(int code)
{
    std::exit(code);
}

bool mainNonFatalBox()
{
    return false;
}

void mainDebugMessageOut(int, const char*)
{
}

int mainCloseRequest()
{
    return 0;
}
