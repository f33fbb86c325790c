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
