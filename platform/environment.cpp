/*
 * Splits the entry at its first equals sign, so "A=b=c" sets A to "b=c"; an empty name is ignored.
 */
#include "platform/environment.h"

#include <cstdlib>
#include <cstring>
#include <string>

void platEnvironmentPut(const char* entry)
{
    const char* equals = entry ? std::strchr(entry, '=') : nullptr;
    if (!equals || equals == entry) {
        return;
    }
    setenv(std::string(entry, size_t(equals - entry)).c_str(), equals + 1, 1);
}
