// Information overlay: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

void ioInit();
void ioExit();

// Recounts the selected ships by type.
void ioSelectionUpdate();
