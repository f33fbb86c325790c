// Font registry: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

// Empties the registry.
void fontRegClear();
// Frees every font.
void fontRegFreeAll();
// The handle of a font file, registered on first use; every name gets one handle.
int32_t fontRegAcquire(const char* fileName);
