// Attack manager of the computer players: stand-in until the module is built.
#include "ai/aiattackman.h"

#include "core/calllog.h"

void aiaFirstStep()
{
    STANDIN(CALL_LOG_QUIET);
}

void aiaAttackManagerStep()
{
    STANDIN(CALL_LOG_QUIET);
}

void aiaSwarmStep()
{
    STANDIN(CALL_LOG_QUIET);
}

void aiaShipDied(AIPlayer*, Ship*)
{
    STANDIN(CALL_LOG_QUIET);
}
