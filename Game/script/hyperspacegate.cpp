// Hyperspace gates: stand-in until the module is built.
#include "script/hyperspacegate.h"

#include "core/calllog.h"
#include "core/sgchunk.h"

void hyperspaceGateDamaged(Derelict*)
{
    STANDIN();
}

void hyperspaceGateShipDied(Derelict*)
{
    STANDIN();
}

void hyperspaceGatesFree()
{
    STANDIN();
}

void hyperspaceGatesCreate(int32_t)
{
    STANDIN();
}

void hyperspaceGatesSave()
{
    STANDIN(CALL_LOG_QUIET);
    sgIntWrite(0);
}

bool hyperspaceGatesLoad()
{
    STANDIN(CALL_LOG_QUIET);
    if (sgIntRead() != 0) {
        sgReadRefuse();
    }
    return !sgReadFailed();
}
