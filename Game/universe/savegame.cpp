// Saved games: stand-in until the module is built.
#include "universe/savegame.h"

#include "core/calllog.h"

int32_t sgCheckGameFileResult = 0;

int32_t sgCheckGameFile(const char*)
{
    STANDIN();
    return sgCheckGameFileResult;
}

int32_t sgOpenGameFile(const char*)
{
    STANDIN();
    return 0;
}

void sgReadGameBody()
{
    STANDIN();
}
