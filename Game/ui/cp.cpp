// Colour picker: stand-in until the module is built.
#include "ui/cp.h"

#include <utility>

#include "core/calllog.h"
#include "core/mainoptions.h"

void cpInit()
{
    STANDIN();
}

void cpExit()
{
    STANDIN();
}

void cpPreviousRemember(uint32_t base, uint32_t stripe)
{
    for (int i = 0; i < MAIN_RECENT_COLOURS; ++i) {
        if (PrevColorBase[i] == base && PrevColorDetail[i] == stripe) {
            std::swap(PrevColorBase[0], PrevColorBase[i]);
            std::swap(PrevColorDetail[0], PrevColorDetail[i]);
            return;
        }
    }
    for (int i = MAIN_RECENT_COLOURS - 1; i > 0; --i) {
        PrevColorBase[i] = PrevColorBase[i - 1];
        PrevColorDetail[i] = PrevColorDetail[i - 1];
    }
    PrevColorBase[0] = base;
    PrevColorDetail[0] = stripe;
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

