// Mission 12's script: stands in until the mission is built; its init and
// watch only log themselves.
#include "core/calllog.h"
#include "missions/missions.h"

void mission12Init()
{
    STANDIN();
}

void mission12Watch()
{
    STANDIN(CALL_LOG_QUIET);
}
