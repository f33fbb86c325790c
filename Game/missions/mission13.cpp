// Mission 13's script: stands in until the mission is built; its init and
// watch only log themselves.
#include "core/calllog.h"
#include "missions/missions.h"

void mission13Init()
{
    STANDIN();
}

void mission13Watch()
{
    STANDIN(CALL_LOG_QUIET);
}
