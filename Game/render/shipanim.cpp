// Ship mesh animations: stand-in that logs its calls.
#include "render/shipanim.h"

#include "core/calllog.h"

void shipAnimUpdate(Ship*)
{
    callLogAdd("shipAnimUpdate");
}
