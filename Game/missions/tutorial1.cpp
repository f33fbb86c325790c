// The tutorial's script: stands in until the tutorial is built; its init and
// watch only log themselves.
#include "core/calllog.h"
#include "missions/missions.h"

void tutorial1Init()
{
    STANDIN();
}

void tutorial1Watch()
{
    STANDIN(CALL_LOG_QUIET);
}
