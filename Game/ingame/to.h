// Tactical overlay: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

void toInit();
void toExit();

// The tactical overlay's icons and legend over the scene.
void toIconsDraw();
void toLegendDraw();
