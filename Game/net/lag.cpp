// Lag indicators: stand-in until the module is built.
#include "net/lag.h"

#include "core/calllog.h"

void lagProbeSend()
{
    STANDIN();
}

int32_t PRINTLAG_IFGREATERTHAN = 10;
int32_t PRINTLAG_MINFRAMES = 20;

void lagDrawSlowComputerIcon()
{
    STANDIN();
}

void lagDrawSlowInternetIcon()
{
    STANDIN(CALL_LOG_QUIET);
}

void lagProbeReceived(const uint8_t*, uint32_t)
{
    STANDIN(CALL_LOG_QUIET); // on the glue's thread
}
