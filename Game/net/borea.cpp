// Online-service glue calls: stand-in until the module is built.
#include "net/borea.h"

#include "core/calllog.h"

void boreaCloseRoutingConnection()
{
    STANDIN();
}
