// Level of detail: stand-in that logs its calls.
#include "render/detail.h"

#include "core/calllog.h"

void detailInit()
{
    callLogAdd("detailInit");
}

void detailClose()
{
    callLogAdd("detailClose");
}
