// Mission 1's script: stands in until the mission is built; its init and
// watch only log themselves.
#include "core/calllog.h"
#include "missions/missions.h"

void mission01Init()
{
    STANDIN();
}

void mission01Watch()
{
    STANDIN(CALL_LOG_QUIET);
}
