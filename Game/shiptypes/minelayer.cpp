// Minelayer corvette: stand-in that logs its calls.
#include "shiptypes/minelayer.h"

#include "core/calllog.h"

void minelayerMineFormationsUpdate()
{
    callLogAdd("minelayerMineFormationsUpdate");
}
