// Parades: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>
#include "core/tweak.h"

// Reads the six station scripts.
void paradeScriptsLoad();
