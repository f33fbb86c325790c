// Mission 10's script: stands in until the mission is built; its init and
// watch only log themselves.
#include "core/calllog.h"
#include "missions/missions.h"

void mission10Init()
{
    STANDIN();
}

void mission10Watch()
{
    STANDIN(CALL_LOG_QUIET);
}
