// Parades: stand-in that logs its calls.
#include "orders/parade.h"

#include "core/calllog.h"
#include "core/tweak.h"

// No keys are read yet; the scripts must still be there.
static const TweakEntry paradeNoKeys[] = {
    {nullptr, nullptr, nullptr, 0},
};

void paradeScriptsLoad()
{
    callLogAdd("paradeScriptsLoad");
    tweakFileLoad(nullptr, "Parade_R1Mothership.script", paradeNoKeys);
    tweakFileLoad(nullptr, "Parade_R2Mothership.script", paradeNoKeys);
    tweakFileLoad(nullptr, "Parade_Carrier.script", paradeNoKeys);
    tweakFileLoad(nullptr, "Parade_R2Carrier.script", paradeNoKeys);
    tweakFileLoad(nullptr, "Parade_P1Mothership.script", paradeNoKeys);
    tweakFileLoad(nullptr, "Parade_P2Mothership.script", paradeNoKeys);
}
