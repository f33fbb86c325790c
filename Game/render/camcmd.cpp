// Camera commands: stand-in until the module is built.
#include "render/camcmd.h"

#include "core/calllog.h"

void camCmdShipRemove(UnivObject*)
{
    STANDIN();
}

void camCmdFocusPlayer(int32_t)
{
    STANDIN();
}

void camCmdFocusFleet()
{
    STANDIN();
}
