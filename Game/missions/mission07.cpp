// Mission 7's script: stands in until the mission is built; its init and
// watch only log themselves.
#include "core/calllog.h"
#include "missions/missions.h"

void mission07Init()
{
    STANDIN();
}

void mission07Watch()
{
    STANDIN(CALL_LOG_QUIET);
}
