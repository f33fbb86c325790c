// Colour picker: stand-in until the module is built.
#include "ui/cp.h"

#include "core/calllog.h"

void cpInit()
{
    STANDIN();
}

void cpExit()
{
    STANDIN();
}

void cpPreviousRemember(uint32_t, uint32_t)
{
    STANDIN();
}

void cpReset()
{
    STANDIN();
}

void cpScreenOpen(uint32_t*, uint32_t*)
{
    STANDIN();
}

void cpColourizeScalars(float* baseFactor, float* stripeFactor, uint32_t, uint32_t, int32_t)
{
    STANDIN(CALL_LOG_QUIET);
    *baseFactor = 1.0f;
    *stripeFactor = 1.0f;
}

