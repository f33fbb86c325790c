// Captaincy: stand-in that logs its calls.
#include "net/captain.h"

#include "core/calllog.h"

void captainGameStart()
{
    callLogAdd("captainGameStart");
}

void captainPacketsProcess()
{
    callLogAdd("captainPacketsProcess");
}

void captainNetworkTrouble()
{
    callLogAdd("captainNetworkTrouble");
}
