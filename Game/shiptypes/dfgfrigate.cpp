// DFG frigates: stand-in until the module is built.
#include "shiptypes/dfgfrigate.h"

#include "core/calllog.h"

void dfgFrigateBulletDeflect(Ship*, Bullet*, float)
{
    STANDIN();
}
