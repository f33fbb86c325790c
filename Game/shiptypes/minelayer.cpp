// Minelayer corvette: stand-in until the module is built.
#include "shiptypes/minelayer.h"

#include "core/calllog.h"

void minelayerMineFormationsUpdate()
{
    STANDIN();
}
