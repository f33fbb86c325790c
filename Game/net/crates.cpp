// Crates: stand-in that logs its calls.
#include "net/crates.h"

#include "core/calllog.h"
#include "core/tweak.h"

// No keys are read yet; the scripts must still be there.
static const TweakEntry cratesNoKeys[] = {
    {nullptr, nullptr, nullptr, 0},
};

void cratesStartup()
{
    callLogAdd("cratesStartup");
    tweakFileLoad(nullptr, "Crates.script", cratesNoKeys);
}

void cratesRegister(Derelict*)
{
    callLogAdd("cratesRegister");
}

void cratesUpdate()
{
    callLogAdd("cratesUpdate");
}
