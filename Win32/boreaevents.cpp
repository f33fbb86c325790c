// Event records of the glue object: stand-in until the protocol is built.
#include "Win32/boreainterface.h"
#include "Win32/boreastandin.h"

void BoreaInterface::RecordLogout()
{
    BOREA_STANDIN();
}

void BoreaInterface::RecordGameEnd()
{
    BOREA_STANDIN();
}

void BoreaInterface::RecordEvent(int32_t)
{
    BOREA_STANDIN();
}
