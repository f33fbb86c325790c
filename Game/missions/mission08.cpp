// Mission 8's script: stands in until the mission is built; its init and
// watch only log themselves.
#include "core/calllog.h"
#include "missions/missions.h"

void mission08Init()
{
    STANDIN();
}

void mission08Watch()
{
    STANDIN(CALL_LOG_QUIET);
}
