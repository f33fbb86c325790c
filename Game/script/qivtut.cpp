// The mission library's tutorial commands: stand in until the module is
// built; each call is only logged.
#include "script/qivtut.h"

#include "core/calllog.h"
#include "script/tut.h"

void qivTutRemoveAllPointers()
{
    STANDIN();
    tutRemoveAllPointers();
}

void qivTutPointRegion(const char*, const char*)
{
    STANDIN();
}

void qivTutPointShips(const char*, const SelectionBuffer*)
{
    STANDIN();
}

void qivTutTextBoxAtSubtitles()
{
    STANDIN();
}

int32_t qivTutGameMessageSeen(const char*)
{
    STANDIN(CALL_LOG_QUIET);
    return 0;
}
