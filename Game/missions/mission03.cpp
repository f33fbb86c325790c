// Mission 3's script: stands in until the mission is built; its init and
// watch only log themselves.
#include "core/calllog.h"
#include "missions/missions.h"

void mission03Init()
{
    STANDIN();
}

void mission03Watch()
{
    STANDIN(CALL_LOG_QUIET);
}
