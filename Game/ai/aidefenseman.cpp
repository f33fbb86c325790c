// Defence manager of the computer players: stand-in until the module is built.
#include "ai/aidefenseman.h"

#include "core/calllog.h"

void aidStepListsFree()
{
    STANDIN(CALL_LOG_QUIET);
}

void aidDefenseManagerStep()
{
    STANDIN(CALL_LOG_QUIET);
}

void aidShipDied(AIPlayer*, Ship*)
{
    STANDIN(CALL_LOG_QUIET);
}
