// Mission 15's script: stands in until the mission is built; its init and
// watch only log themselves.
#include "core/calllog.h"
#include "missions/missions.h"

void mission15Init()
{
    STANDIN();
}

void mission15Watch()
{
    STANDIN(CALL_LOG_QUIET);
}
