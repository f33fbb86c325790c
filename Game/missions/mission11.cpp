// Mission 11's script: stands in until the mission is built; its init and
// watch only log themselves.
#include "core/calllog.h"
#include "missions/missions.h"

void mission11Init()
{
    STANDIN();
}

void mission11Watch()
{
    STANDIN(CALL_LOG_QUIET);
}
