// The user's language settings.
#pragma once
#include <cstdint>

// The language of the active keyboard layout as a language identifier whose
// low 10 bits are the primary language (0x09 English, 0x0C French, 0x07
// German, 0x0A Spanish, 0x10 Italian, ...); 0 when no layout can be told.
// Taken from the locale (LC_ALL, then LC_CTYPE, then LANG).
uint32_t platKeyboardLayout();
