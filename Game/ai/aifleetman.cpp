// Fleet production manager of the computer players: stand-in until the module is built.
#include "ai/aifleetman.h"

#include "core/calllog.h"

void aifDistributeNewShips()
{
    STANDIN(CALL_LOG_QUIET);
}

void aifReserveStep()
{
    STANDIN(CALL_LOG_QUIET);
}

void aifBuildQueuesStep()
{
    STANDIN(CALL_LOG_QUIET);
}

void aifShipDied(AIPlayer*, Ship*)
{
    STANDIN(CALL_LOG_QUIET);
}
