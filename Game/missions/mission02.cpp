// Mission 2's script: stands in until the mission is built; its init and
// watch only log themselves.
#include "core/calllog.h"
#include "missions/missions.h"

void mission02Init()
{
    STANDIN();
}

void mission02Watch()
{
    STANDIN(CALL_LOG_QUIET);
}
