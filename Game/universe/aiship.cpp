// Ship navigation: stand-in.
#include "universe/aiship.h"

#include "orders/cmd.h"
#include "universe/univ.h"

void aishipCancelRowAside(Ship* ship)
{
    if ((ship->flags2 & SHIP2_MovingAside) != 0) {
        ship->flags2 &= ~SHIP2_MovingAside;
        ship->movingAsideFor = nullptr;
    }
}
