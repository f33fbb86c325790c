// Font registry: modules register a font file name once and keep the handle;
// each distinct name (compared case-sensitively) is loaded once, from
// "fonts\" + the current language's folder + the name, and counted per user.
// Every font is reloaded when the language changes, and the fonts' GL pages
// are dropped and rebuilt around a renderer change.  Main thread.
#pragma once
#include <cstddef>
#include <cstdint>

struct GlFont;

// 1 to FONT_REG_ENTRIES; 0 is no font (prints nothing).
using FontHandle = int32_t;

constexpr int32_t FONT_REG_ENTRIES = 32;

struct FontRegEntry {
    char* name; // the registry's own copy; null while the entry is free
    FontHandle handle;
    GlFont* font;
    int32_t useCount;
};

// Per program: the entries by handle (index 0 is never used).
extern FontRegEntry fontRegTable[FONT_REG_ENTRIES + 1];

// Marks every entry free, before any module registers a font.
void fontRegClear();
// The handle of a font file, loaded on first use (a missing or bad file is
// fatal).  A name beyond the 32 entries, and a null or empty name, get a
// warning and handle 0.
FontHandle fontRegAcquire(const char* fileName);
// Reloads every registered font from the current language's folder; the
// handles and the current font stay.
void fontRegReloadLanguage();
// Deletes, or builds again, the GL pages of every registered font.
void fontRegPagesFree();
void fontRegPagesCreate();
// Frees every entry's font and name.
void fontRegFreeAll();
// The font of a handle; null for 0, a free entry or a handle outside the table.
GlFont* fontRegFontGet(FontHandle handle);
// The path of a registered name in the folder of a language (0 English,
// 1 French, 2 German, 3 Spanish, 4 Italian; any other number no folder).
void fontRegPath(char* out, size_t capacity, int32_t language, const char* name);
