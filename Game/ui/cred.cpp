// End credits: stand-in until the module is built.
#include "ui/cred.h"

#include "core/calllog.h"

void credStart(const char*, int32_t)
{
    STANDIN();
}

void credScriptRun(const char*)
{
    STANDIN();
}
