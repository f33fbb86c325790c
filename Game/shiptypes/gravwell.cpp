// Gravity well generators: stand-in until the module is built.
#include "shiptypes/gravwell.h"

#include "core/calllog.h"

int32_t gravWellGeneratorState(const Ship*)
{
    STANDIN(CALL_LOG_QUIET);
    return 0;
}
