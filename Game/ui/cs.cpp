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

const char* csScenarioPattern(int32_t)
{
    STANDIN();
    return "Sample%d";
}

int32_t csScenarioMinPlayers(int32_t)
{
    STANDIN();
    return 2;
}
