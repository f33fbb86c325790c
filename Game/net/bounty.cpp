// Bounties: stand-in until the module is built.
#include "net/bounty.h"

#include "core/calllog.h"

void bountyFleetValues()
{
    STANDIN();
}

void bountyShipKilled(Ship*)
{
    STANDIN();
}

void bountySetSize(int32_t)
{
    STANDIN();
}

uint8_t bountyStartLevel(int32_t)
{
    STANDIN();
    return 0;
}
