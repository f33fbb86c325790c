// Scenario picker: stand-in until the module is built.
#include "ui/cs.h"

#include "core/calllog.h"

void csInit()
{
    STANDIN();
}

void csExit()
{
    STANDIN();
}
