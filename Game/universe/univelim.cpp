// Player elimination and game end: stand-in until the module is built.
#include "universe/univelim.h"

#include "core/calllog.h"

void univGameOverBanner()
{
    STANDIN();
}

void univMothershipLost(Ship*)
{
    STANDIN();
}
