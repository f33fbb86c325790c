// Captaincy: stand-in until the module is built.
#include "net/captain.h"

#include "core/calllog.h"

void captainGameStart()
{
    STANDIN();
}

void captainPacketsProcess()
{
    STANDIN();
}

void captainNetworkTrouble()
{
    STANDIN();
}
