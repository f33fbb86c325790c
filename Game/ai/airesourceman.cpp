// Resource manager of the computer players: stand-in until the module is built.
#include "ai/airesourceman.h"

#include "core/calllog.h"

void airResourceManagerStep()
{
    STANDIN(CALL_LOG_QUIET);
}

void airShipDied(AIPlayer*, Ship*)
{
    STANDIN(CALL_LOG_QUIET);
}
