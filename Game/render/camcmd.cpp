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

CameraCommand* camCmdUniverse()
{
    STANDIN(CALL_LOG_QUIET);
    return nullptr;
}

void camCmdFocusNear(CameraCommand*, const SelectionList*)
{
    STANDIN();
}

void camCmdFocusFar(CameraCommand*, const SelectionList*)
{
    STANDIN();
}

void camCmdFocusPrevious(CameraCommand*)
{
    STANDIN();
}

void camCmdFocusForward(CameraCommand*)
{
    STANDIN();
}

void camCmdFleetView(CameraCommand*)
{
    STANDIN();
}

const SelectionList* camCmdFocusShips(CameraCommand*)
{
    STANDIN(CALL_LOG_QUIET);
    return nullptr;
}
