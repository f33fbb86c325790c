// Mission 9's script: stands in until the mission is built; its init and
// watch only log themselves.
#include "core/calllog.h"
#include "missions/missions.h"

void mission09Init()
{
    STANDIN();
}

void mission09Watch()
{
    STANDIN(CALL_LOG_QUIET);
}
