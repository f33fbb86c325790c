// Probes: stand-in until the module is built.
#include "shiptypes/probe.h"

#include "core/calllog.h"
#include "universe/statics.h"
#include "universe/univ.h"

float probeMaxVelocityGet(const Ship* probe)
{
    STANDIN(CALL_LOG_QUIET);
    return probe->statics->maxvelocity;
}
