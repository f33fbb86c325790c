// Defense fighters: stand-in until the module is built.
#include "shiptypes/defensefighter.h"

#include "core/calllog.h"

void defenseFighterBulletCheck(Ship*, Bullet*)
{
    STANDIN();
}

void defenseFighterBulletForget(Bullet*)
{
    STANDIN();
}
