/*
 * Remembers whether the variable existed as well as its text, so one that was set but empty is not
 * unset at the end.
 */
#include "scoped_env.h"

#include <cstdlib>

// Only the name's pointer is kept, so the name must outlive the object.
ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name)
{
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) {
        old_ = old;
    }
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv()
{
    if (had_) {
        setenv(name_, old_.c_str(), 1);
    } else {
        unsetenv(name_);
    }
}
