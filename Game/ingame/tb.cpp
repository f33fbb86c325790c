// Task bar: stand-in until the module is built.
#include "ingame/tb.h"

#include "core/calllog.h"

void tbExit()
{
    STANDIN();
}
