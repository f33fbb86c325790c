// Tactics: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

void tacticsStartup();
