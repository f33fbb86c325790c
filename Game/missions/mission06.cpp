// Mission 6's script: stands in until the mission is built; its init and
// watch only log themselves.
#include "core/calllog.h"
#include "missions/missions.h"

void mission06Init()
{
    STANDIN();
}

void mission06Watch()
{
    STANDIN(CALL_LOG_QUIET);
}
