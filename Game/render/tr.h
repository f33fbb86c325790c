// Texture registry: stand-in until the module is built; start-up and
// shutdown are only logged, and every texture name is registered under one
// handle.
#pragma once
#include <cstdint>

#include "render/color.h"

// A team colour pair.  Both words 0 marks a free scheme slot.
struct TextureColorInfo {
    ColorRGBA base;
    ColorRGBA stripe;
};

void trInit();
void trClose();
// Registers (or references once more) the texture of that file name; its handle.
int trRegisterName(const char* fileName, void* reserved1, void* reserved2);
// Forgets which texture is bound, so that the next bind binds.
void trCurrentInvalidate();
