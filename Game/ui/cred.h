// End credits: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

// Starts the credits from a folder, and runs a credits script.
void credStart(const char* folder, int32_t flags);

void credScriptRun(const char* script);
