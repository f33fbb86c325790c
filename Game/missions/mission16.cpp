// Mission 16's script: stands in until the mission is built; its init and
// watch only log themselves.
#include "core/calllog.h"
#include "missions/missions.h"

void mission16Init()
{
    STANDIN();
}

void mission16Watch()
{
    STANDIN(CALL_LOG_QUIET);
}
