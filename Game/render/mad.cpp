// Mesh animations: stand-in until the module is built, for the animation advance.
#include "render/mad.h"

#include "core/calllog.h"
#include "universe/univ.h"

int32_t madAnimAdvance(Ship* ship, float step)
{
    STANDIN(CALL_LOG_QUIET);
    auto* binding = static_cast<MadBinding*>(ship->animation);
    binding->currentTime += step;
    binding->accumulatedStep += step;
    return 0;
}
