// Mesh animations: stand-in of the animation advance.
#include "render/mad.h"

#include "universe/univ.h"

int32_t madAnimAdvance(Ship* ship, float step)
{
    auto* binding = static_cast<MadBinding*>(ship->animation);
    binding->currentTime += step;
    binding->accumulatedStep += step;
    return 0;
}
