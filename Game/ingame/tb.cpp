// Task bar: stand-in until the module is built.
#include "ingame/tb.h"

#include "core/calllog.h"

uint32_t tbSelectedColor = 0xFFFFFFFFu;
uint32_t tbHyperspaceColor = 0xFF20DC20u;
uint32_t tbCompleteColor = 0xFFC8A000u;
uint32_t tbIncompleteColor = 0xFF5A5A19u;

void tbExit()
{
    STANDIN();
}

void tbInit()
{
    STANDIN();
}

void tbHide()
{
    STANDIN();
}
