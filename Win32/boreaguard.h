// The glue's handlers never let a library exception out: a step runs
// guarded, and an exception is logged under the step's name.
#pragma once
#include <exception>

#include "Win32/borealog.h"
#include "lib/common/QORException.h"

// Runs step; on an exception logs "EXCEPTION: BoreaInterface::<name>: <text>"
// and returns false.
template <typename F>
bool boreaGuarded(const char* name, F step)
{
    try {
        step();
        return true;
    } catch (QORCommon::QORException& failure) {
        failure.SetLogged(false);
        boreaLogPrint("EXCEPTION: BoreaInterface::%s: %s", name, failure.what());
    } catch (const std::exception& failure) {
        boreaLogPrint("EXCEPTION: BoreaInterface::%s: %s", name, failure.what());
    }
    return false;
}
