// Bitmap fonts: ".kff" files of up to 256 glyphs as 4-bit coverage bitmaps.
// Text is drawn glyph by glyph as pixel blocks (glRasterPos2f and
// glDrawPixels with the coverage format the 2-D layer reads), or, when the
// renderer is not the in-house software renderer and the 2-D layer is off, as
// textured quads from the font's glyph pages: up to four GL textures of 64,
// 128 or 256 texels on which every glyph is packed.  Printing knows a drop
// shadow in eight directions and the "&" highlight marker ("&X" draws X in
// the highlight colour, "&&" an ampersand).  Fonts belong to the font
// registry, which loads and frees them; callers select a registry handle and
// print.  Main thread, inside the render task for the drawing calls.
#pragma once
#include <cstddef>
#include <cstdint>

#include "render/fontreg.h"

struct PrimRect;

constexpr int32_t GLFONT_CODES = 256;
constexpr int32_t GLFONT_PAGES_MAX = 4;
// The file's header: 68 bytes of fields, then 256 glyph record offsets.
constexpr size_t GLFONT_FILE_HEADER_SIZE = 68 + 4 * GLFONT_CODES;
// A glyph record in the file: x, y, width, height, x offset, y offset (int16 each).
constexpr size_t GLFONT_FILE_GLYPH_SIZE = 12;
// Room of glfontPrintF's formatted text, terminator included.
constexpr size_t GLFONT_PRINTF_CAPACITY = 2048;

// A glyph in memory.  Its bitmap holds (width - xOffset) x (height - yOffset)
// coverage bytes (0-15), the part of the glyph's cell from (xOffset,
// yOffset) on, rows from the bottom; every drawing path draws exactly those.
struct GlyphInfo {
    uint8_t* bitmap;
    int16_t width, height, xOffset, yOffset;
};

// One page texture.
struct GlfontPage {
    int32_t width, height;
    float invWidth, invHeight;
    uint32_t texture; // GL name; 0 while no renderer holds the page
};

// Where a character lies on the pages; a null page for codes without a glyph.
struct GlfontPagePlace {
    GlfontPage* page;
    int16_t x, y;
};

struct GlfontPageTable {
    int32_t count;
    GlfontPage pages[GLFONT_PAGES_MAX];
    GlfontPagePlace places[GLFONT_CODES];
};

// A loaded font: one heap block with its glyph records and bitmaps; the page
// table is a second block.
struct GlFont {
    int32_t glyphCount;
    int32_t spacing; // pixels added after every character
    int32_t lineHeight;
    int32_t cellHeight; // row height used when packing pages
    GlfontPageTable* pages;
    GlyphInfo* glyphs[GLFONT_CODES]; // null: no glyph
};

// Builds a font from the bytes of a ".kff" file (which stay the caller's),
// with its page layout; the pages are uploaded when a renderer is loaded.
// Every count, offset and size is checked against the bytes first: a bad
// file gives null and the fault in why (named after name).  A font whose
// glyphs need more than four pages is refused.
GlFont* glfontParse(const uint8_t* bytes, size_t size, const char* name, char* why, size_t whyCapacity);
// Loads a font file from the data folder; a missing or bad file is fatal.
GlFont* glfontLoad(const char* path);
// Lays the glyphs out on pages in a new page table and uploads them (when a
// renderer is loaded); null when more than four pages would be needed.
GlfontPageTable* glfontCreate(GlFont* font);
// Packs the pages of a loaded font again for the current device flags, in
// its page table, and uploads them; called after a renderer change.
void glfontRecreate(GlFont* font);
// Deletes the GL textures of the font's pages.
void glfontPagesFree(GlFont* font);
// Frees a font, its pages and its page table.
void glfontDestroy(GlFont* font);
// Frees the font of a registry entry.
void glfontFree(FontHandle handle);

// Makes the font of a registry handle current; returns the previous handle.
FontHandle glfontSelect(FontHandle handle);
FontHandle glfontCurrentGet();

// Print modes: 0 plain; a shadow direction 1 up, 2 down, 4 right, 8 left,
// 16 up-right, 32 up-left, 64 down-right, 128 down-left; any other non-zero
// mode prints the shadow under the text.
void glfontModeSet(int32_t mode, uint32_t shadowColour);

// Prints with the current font and mode; x and y are screen pixels from the
// top-left corner, y the top of the line.  Colours are packed RGBA, red in
// the low byte.
void glfontPrint(int32_t x, int32_t y, uint32_t colour, const char* text);
// At most n characters (an "&" marker does not count); 1 when the page
// printer drew the text, otherwise 0.
int32_t glfontPrintN(int32_t x, int32_t y, uint32_t colour, const char* text, int32_t n);
// Formats into a bounded buffer (a longer text is cut), then prints.
void glfontPrintF(int32_t x, int32_t y, uint32_t colour, const char* format, ...) __attribute__((format(printf, 4, 5)));
// Centred in a rectangle when narrower or lower than it; centred across the screen.
void glfontPrintCentredRect(const PrimRect* rect, uint32_t colour, const char* text);
void glfontPrintCentredX(int32_t y, uint32_t colour, const char* text);

// Pixel widths with the current font (0 without one); the line height.
int32_t glfontWidth(const char* text);
int32_t glfontWidthN(const char* text, int32_t n);
int32_t glfontWidthF(const char* format, ...) __attribute__((format(printf, 1, 2)));
int32_t glfontHeight();

// The highlight colour of a packed colour: each of red, green and blue
// raised by 350 / 256, at most 255; alpha kept.
uint32_t glfontHighlight(uint32_t colour);

// Called with every text that glfontPrintN is asked for (before the shadow
// and the screen test), when set: the interface's tests read what was printed
// through it.  Null by default.
using GlfontPrintObserver = void (*)(int32_t x, int32_t y, uint32_t colour, const char* text, int32_t n);
extern GlfontPrintObserver glfontPrintObserver;
