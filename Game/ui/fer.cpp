// Front-end images: stand-in that logs its calls.
#include "ui/fer.h"

#include "core/calllog.h"

void ferInit()
{
    STANDIN();
}

void ferExit()
{
    STANDIN();
}

void ferPictureDraw(Region*)
{
    STANDIN(CALL_LOG_QUIET);
}

void ferImageAtomDraw(Region*)
{
    STANDIN(CALL_LOG_QUIET);
}
