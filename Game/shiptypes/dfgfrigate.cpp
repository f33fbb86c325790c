// DFG frigates: stand-in that logs its calls.
#include "shiptypes/dfgfrigate.h"

#include "core/calllog.h"

void dfgFrigateBulletDeflect(Ship*, Bullet*, float)
{
    callLogAdd("dfgFrigateBulletDeflect");
}
