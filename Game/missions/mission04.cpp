// Mission 4's script: stands in until the mission is built; its init and
// watch only log themselves.
#include "core/calllog.h"
#include "missions/missions.h"

void mission04Init()
{
    STANDIN();
}

void mission04Watch()
{
    STANDIN(CALL_LOG_QUIET);
}
