// Defense fighters: stand-in that logs its calls.
#include "shiptypes/defensefighter.h"

#include "core/calllog.h"

void defenseFighterBulletCheck(Ship*, Bullet*)
{
    callLogAdd("defenseFighterBulletCheck");
}

void defenseFighterBulletForget(Bullet*)
{
    callLogAdd("defenseFighterBulletForget");
}
