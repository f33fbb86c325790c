// Drone frigates: stand-in until the module is built.
#include "shiptypes/dddfrigate.h"

#include "core/calllog.h"

void dddFrigateDronesLaunchIfIn(Ship*)
{
    STANDIN();
}

void dddFrigateDronesRecallIfOut(Ship*)
{
    STANDIN();
}

int32_t dddFrigateState(const Ship*)
{
    STANDIN(CALL_LOG_QUIET);
    return 0;
}
