// Salvage corvettes: stand-in that logs its calls.
#include "shiptypes/salcap.h"

#include "core/calllog.h"

void salCapTargetFlagClear(Ship*)
{
    callLogAdd("salCapTargetFlagClear");
}

void salCapTargetDrop(Ship*)
{
    callLogAdd("salCapTargetDrop");
}

void salCapOrderChanged(SelectionList*, uint16_t, Ship*, SelectionList*)
{
    callLogAdd("salCapOrderChanged");
}

UnivObject* salCapTargetGet(const Ship*)
{
    return nullptr;
}
