// Mission 14's script: stands in until the mission is built; its init and
// watch only log themselves.
#include "core/calllog.h"
#include "missions/missions.h"

void mission14Init()
{
    STANDIN();
}

void mission14Watch()
{
    STANDIN(CALL_LOG_QUIET);
}
