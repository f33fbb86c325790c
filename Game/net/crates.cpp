// Crates: stand-in until the module is built.
#include "net/crates.h"

#include "core/calllog.h"
#include "core/tweak.h"

// No keys are read yet; the scripts must still be there.
static const TweakEntry cratesNoKeys[] = {
    {nullptr, nullptr, nullptr, 0},
};

void cratesStartup()
{
    STANDIN();
    tweakFileLoad(nullptr, "Crates.script", cratesNoKeys);
}

void cratesRegister(Derelict*)
{
    STANDIN();
}

void cratesUpdate()
{
    STANDIN();
}
