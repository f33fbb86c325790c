// Player elimination and game end: stand-in that logs its calls.
#include "universe/univelim.h"

#include "core/calllog.h"

void univGameOverBanner()
{
    callLogAdd("univGameOverBanner");
}

void univMothershipLost(Ship*)
{
    callLogAdd("univMothershipLost");
}
