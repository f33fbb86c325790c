// Mission script runtime: stand-in until the module is built.
#include "script/qiv.h"

#include "core/calllog.h"

void qivTick()
{
    STANDIN();
}
