// Camera commands: stand-in that logs its calls.
#include "render/camcmd.h"

#include "core/calllog.h"

void camCmdShipRemove(UnivObject*)
{
    callLogAdd("camCmdShipRemove");
}
