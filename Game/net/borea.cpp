// Online-service glue calls: stand-in that logs its calls.
#include "net/borea.h"

#include "core/calllog.h"

void boreaCloseRoutingConnection()
{
    callLogAdd("boreaCloseRoutingConnection");
}
