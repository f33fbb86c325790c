// Runs a step of a glue handler, logging the library's exceptions under the
// handler's name: no exception leaves the glue.
#pragma once
#include <exception>

#include "Win32/borealog.h"
#include "lib/common/QORException.h"

template <typename F>
void boreaGuarded(const char* name, F step)
{
    try {
        step();
    } catch (QORCommon::QORException& failure) {
        failure.SetLogged(false);
        boreaLogPrint("EXCEPTION: BoreaInterface::%s: %s", name, failure.what());
    } catch (const std::exception& failure) {
        boreaLogPrint("EXCEPTION: BoreaInterface::%s: %s", name, failure.what());
    }
}
