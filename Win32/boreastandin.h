// The mark of a glue method that stands in until its protocol is built.
// Such methods run on the service thread, where the call log (written on the
// main thread only) must stay untouched: the call is marked quietly for the
// search and named in the service log instead.
#pragma once
#include "Win32/borealog.h"
#include "core/calllog.h"

#define BOREA_STANDIN()                                                                                                \
    do {                                                                                                               \
        STANDIN(CALL_LOG_QUIET);                                                                                       \
        boreaLogPrint("BoreaInterface::%s stands in", __func__);                                                      \
    } while (0)
