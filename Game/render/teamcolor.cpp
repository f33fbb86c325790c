// Team colours: stand-in until the module is built.
#include "render/teamcolor.h"

#include "core/calllog.h"

void teamColorInit()
{
    STANDIN();
}

void teamColorClose()
{
    STANDIN();
}
