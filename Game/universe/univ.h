// Universe: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

void univModuleInit();
void univModuleClose();
// The universe task's body.
void univTask();
