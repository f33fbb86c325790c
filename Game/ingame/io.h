// Information overlay: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

void ioInit();
void ioExit();

// Recounts the selected ships by type.
void ioSelectionUpdate();

// With any overlay row marked (shown > 0), the selection shrinks to the
// ships of the marked rows.
void ioSelectMarked(int32_t shown);
