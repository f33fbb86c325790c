// Mission 5's script: stands in until the mission is built; its init and
// watch only log themselves.
#include "core/calllog.h"
#include "missions/missions.h"

void mission05Init()
{
    STANDIN();
}

void mission05Watch()
{
    STANDIN(CALL_LOG_QUIET);
}
