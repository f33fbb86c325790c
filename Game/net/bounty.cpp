// Bounties: stand-in that logs its calls.
#include "net/bounty.h"

#include "core/calllog.h"

void bountyFleetValues()
{
    callLogAdd("bountyFleetValues");
}

void bountyShipKilled(Ship*)
{
    callLogAdd("bountyShipKilled");
}
