// Save and load screens: stand-in until the module is built.
#include "ui/gp.h"

#include <cstring>

#include "core/calllog.h"

int32_t gpLoadScreenSinglePlayer = 0;
char gpSelectedFileStandIn[256] = {};

void gpInit()
{
    STANDIN();
}

void gpExit()
{
    STANDIN();
}

void gpLoadScreenOpen(const char* kind)
{
    STANDIN();
    gpLoadScreenSinglePlayer = kind[0] == 'S';
}

int32_t gpSelectedFileGet(char* path, int32_t capacity)
{
    STANDIN(CALL_LOG_QUIET);
    if (gpSelectedFileStandIn[0] == '\0' || capacity <= 0) {
        return 0;
    }
    std::strncpy(path, gpSelectedFileStandIn, size_t(capacity) - 1);
    path[capacity - 1] = '\0';
    return 1;
}

int32_t gpTrainingGamesCount()
{
    STANDIN();
    return 0;
}

void gpReset()
{
    STANDIN();
}

void gpEscapeMenuOpen()
{
    STANDIN();
}

void gpQuickSave()
{
    STANDIN();
}

void gpQuickLoad()
{
    STANDIN();
}
