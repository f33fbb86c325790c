// Bitmap fonts: the ".kff" reader, the page packer and both printers.
#include "render/glfont.h"

#include <GL/gl.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/debug.h"
#include "core/file.h"
#include "core/lebytes.h"
#include "core/main.h"
#include "core/mainoptions.h"
#include "core/mem.h"
#include "core/vecmath.h"
#include "render/glc.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/prim.h"
#include "render/rndstate.h"
#include "render/tr.h"

// The glyph format the 2-D layer reads as 4-bit coverage.
static constexpr GLenum GLFONT_COVERAGE_FORMAT = 0x8051;
// Every glyph sits this far into its pixel.
static constexpr float GLFONT_PIXEL_OFFSET = 0.325f;
// Pixels between packed glyphs, across and down.
static constexpr int32_t GLFONT_PAGE_GAP = 4;
// glfontPack tries these in the order given and takes the first size that holds the remaining
// glyphs, so they must stay ascending and end with GLFONT_PAGE_MAX_SIZE.
static constexpr int32_t GLFONT_PAGE_SIZES[3] = {64, 128, 256};
static constexpr int32_t GLFONT_PAGE_MAX_SIZE = 256;
// First device-flag word: devices that sample glyph pages at their texel
// edges get the texture coordinates moved inwards (v, u); the last one keeps
// pages square, filters them linearly and moves the right u edge outwards.
static constexpr uint32_t DEVICE_GLYPH_V_INSET = 0x800;
static constexpr uint32_t DEVICE_GLYPH_U_INSET = 0x1000;
static constexpr uint32_t DEVICE_GLYPH_SQUARE_LINEAR = 0x40000;
static constexpr float GLFONT_TEXEL_INSET = 0.1f;
static constexpr float GLFONT_TEXEL_RIGHT_OUTSET = 0.5f;

// Per program: the current font, the print mode, the page texture bound last.
static FontHandle glfontCurrentHandle = 0;
// Looked up once in glfontSelect and then used for printing and measuring. glfontDestroy nulls it
// when this font is freed, but leaves glfontCurrentHandle as it is.
static GlFont* glfontCurrent = nullptr;
// Set to 0 for the length of the shadow pass in glfontPrintN, then put back.
static int32_t glfontMode = 0;
static uint32_t glfontShadowColour = 0;
// 0 means the bound texture is unknown, so the next glyph quad binds its page. Code here that
// binds or deletes a texture outside the quad routine resets it to 0.
static uint32_t glfontLastTexture = 0;
// True while the shadow of a text is printed.
static bool glfontPrintingShadow = false;

GlfontPrintObserver glfontPrintObserver = nullptr;

// The record's width counts from the left edge of the cell, blank columns included. With width 10
// and xOffset 2 the bitmap is 8 columns wide, while printing still advances by 10.
static int32_t glyphBitmapWidth(const GlyphInfo* glyph)
{
    return glyph->width - glyph->xOffset;
}

static int32_t glyphBitmapHeight(const GlyphInfo* glyph)
{
    return glyph->height - glyph->yOffset;
}

// A renderer library is loaded whose textures the pages can use.
static bool glfontRendererPresent()
{
    return glDll.glGenTextures != nullptr;
}

// ---------------------------------------------------------------- reading

static int32_t readI32(const uint8_t* bytes, size_t at)
{
    return int32_t(lebytesU32(bytes + at));
}

static int16_t readI16(const uint8_t* bytes, size_t at)
{
    return int16_t(lebytesU16(bytes + at));
}

// The checked fields of a file, before the font block is made.
struct GlfontFileGlyph {
    int16_t x, y, width, height, xOffset, yOffset;
};

// Returns false so that a failed test can write its message and leave glfontCheck in one
// statement.
static bool glfontFault(char* why, size_t capacity, const char* name, const char* fault)
{
    std::snprintf(why, capacity, "%s: %s", name, fault);
    return false;
}

// Validates the whole file before glfontParse allocates anything, so the parser can copy without
// bounds tests of its own. Fills present for each code, glyphs for the codes that have a record,
// and the total bitmap size. After a failure these outputs may be partly filled and must not be
// used.
static bool glfontCheck(const uint8_t* bytes, size_t size, const char* name, char* why, size_t capacity,
                        GlfontFileGlyph* glyphs, bool* present, size_t* bitmapBytes)
{
    // The header is 68 + 4 * 256 = 1092 bytes. Once this test passes, the fixed fields and the
    // offset table can be read without further checks.
    if (size < GLFONT_FILE_HEADER_SIZE) {
        return glfontFault(why, capacity, name, "shorter than its header");
    }
    const int32_t count = readI32(bytes, 12);
    const int32_t spacing = readI32(bytes, 16);
    const int32_t lineHeight = readI32(bytes, 20);
    const int32_t pitch = readI32(bytes, 32);
    const int32_t cellHeight = readI32(bytes, 36);
    const int32_t imageOffset = readI32(bytes, 48);
    if (count < 0 || count > GLFONT_CODES) {
        return glfontFault(why, capacity, name, "glyph count outside 0-256");
    }
    if (spacing < 0 || spacing > GLFONT_PAGE_MAX_SIZE || lineHeight < 1 || lineHeight > 1024) {
        return glfontFault(why, capacity, name, "spacing or line height out of range");
    }
    if (cellHeight < 0 || cellHeight > GLFONT_PAGE_MAX_SIZE) {
        return glfontFault(why, capacity, name, "cell height out of range");
    }
    // A pitch of at least 1 keeps the division below valid. An image offset equal to the file size
    // is accepted and gives zero rows, which leaves room for glyphs without height only.
    if (pitch < 1 || imageOffset < 0 || size_t(imageOffset) > size) {
        return glfontFault(why, capacity, name, "glyph image outside the file");
    }
    // Counts whole rows: 1000 image bytes at a pitch of 300 give 3 rows, and the last 100 bytes
    // are out of reach for glyphs.
    const int64_t rows = int64_t(size - size_t(imageOffset)) / pitch;
    int32_t found = 0;
    *bitmapBytes = 0;
    for (int32_t code = 0; code < GLFONT_CODES; ++code) {
        const int32_t offset = readI32(bytes, 68 + 4 * size_t(code));
        present[code] = offset != 0;
        if (offset == 0) {
            continue;
        }
        // The subtraction cannot wrap, because the size is already known to be at least the
        // header's 1092 bytes. An offset of exactly size - 12 is the last one that leaves room for
        // a full record.
        if (offset < 0 || size_t(offset) > size - GLFONT_FILE_GLYPH_SIZE) {
            return glfontFault(why, capacity, name, "glyph record outside the file");
        }
        GlfontFileGlyph& g = glyphs[code];
        g = {readI16(bytes, size_t(offset)),     readI16(bytes, size_t(offset) + 2),
             readI16(bytes, size_t(offset) + 4), readI16(bytes, size_t(offset) + 6),
             readI16(bytes, size_t(offset) + 8), readI16(bytes, size_t(offset) + 10)};
        // An offset equal to the width or height is allowed. Such a glyph has an empty bitmap and
        // still moves the print position by its width.
        if (g.x < 0 || g.y < 0 || g.width < 0 || g.height < 0 || g.xOffset < 0 || g.yOffset < 0 ||
            g.xOffset > g.width || g.yOffset > g.height) {
            return glfontFault(why, capacity, name, "glyph with a negative size or an offset beyond it");
        }
        if (int64_t(g.x) + g.width > pitch || int64_t(g.y) + g.height > rows) {
            return glfontFault(why, capacity, name, "glyph outside the glyph image");
        }
        // The two limits differ because glfontPackPage turns away a glyph whose width equals the
        // page size, while a height of 256 still fits as the single row of a 256 page. Passing
        // this width test also means a largest page takes at least one glyph, which keeps the loop
        // in glfontPack moving.
        if (g.width - g.xOffset >= GLFONT_PAGE_MAX_SIZE || g.height - g.yOffset > GLFONT_PAGE_MAX_SIZE) {
            return glfontFault(why, capacity, name, "glyph larger than a page");
        }
        *bitmapBytes += size_t(g.width - g.xOffset) * size_t(g.height - g.yOffset);
        ++found;
    }
    // glfontParse sizes its block from count but fills one GlyphInfo for each record present. A
    // mismatch would let the records run into the bitmaps or past the end of the block.
    if (found != count) {
        return glfontFault(why, capacity, name, "glyph count differs from the glyph records");
    }
    return true;
}

// Checks the file, makes the font block, copies the glyphs into it and then packs the pages. The
// image pixels are copied, so the result keeps no pointer into bytes.
GlFont* glfontParse(const uint8_t* bytes, size_t size, const char* name, char* why, size_t whyCapacity)
{
    // Static, so two parses must not run at the same time. Entries of absent codes may hold values
    // from an earlier file, which is why present is consulted before an entry is read.
    static GlfontFileGlyph glyphs[GLFONT_CODES];
    bool present[GLFONT_CODES];
    size_t bitmapBytes = 0;
    if (!glfontCheck(bytes, size, name, why, whyCapacity, glyphs, present, &bitmapBytes)) {
        return nullptr;
    }
    const int32_t count = readI32(bytes, 12);
    // Three parts lie back to back in one allocation: the GlFont, then count GlyphInfo records,
    // then the bitmap bytes. Releasing the font pointer frees all three, so glyphs and bitmaps
    // must not be released on their own.
    const size_t block = sizeof(GlFont) + size_t(count) * sizeof(GlyphInfo) + bitmapBytes;
    auto* font = static_cast<GlFont*>(memAlloc(block, 0));
    // The zero fill gives codes without a glyph their null pointer, and leaves pages null until
    // the packer has run.
    std::memset(font, 0, block);
    font->glyphCount = count;
    font->spacing = readI32(bytes, 16);
    font->lineHeight = readI32(bytes, 20);
    font->cellHeight = readI32(bytes, 36);
    const int32_t pitch = readI32(bytes, 32);
    const uint8_t* image = bytes + readI32(bytes, 48);
    auto* info = reinterpret_cast<GlyphInfo*>(font + 1);
    auto* bitmap = reinterpret_cast<uint8_t*>(info + count);
    for (int32_t code = 0; code < GLFONT_CODES; ++code) {
        if (!present[code]) {
            continue;
        }
        const GlfontFileGlyph& g = glyphs[code];
        *info = GlyphInfo{bitmap, g.width, g.height, g.xOffset, g.yOffset};
        const int32_t w = glyphBitmapWidth(info);
        const int32_t h = glyphBitmapHeight(info);
        for (int32_t row = 0; row < h; ++row) {
            // Skips the blank rows and columns in front of the offsets. With y 20 and yOffset 3,
            // the first source row is image row 23.
            const uint8_t* source = image + size_t(g.y + g.yOffset + row) * size_t(pitch) + size_t(g.x + g.xOffset);
            // Turns the rows over, since the image is stored from the top and the bitmap from the
            // bottom. In a glyph 10 rows high, source row 0 lands in bitmap row 9 and source row 9
            // in bitmap row 0.
            std::memcpy(bitmap + size_t(h - 1 - row) * size_t(w), source, size_t(w));
        }
        font->glyphs[code] = info++;
        bitmap += size_t(w) * size_t(h);
    }
    // Has to come after the loop and after cellHeight is set, because the packer reads both the
    // glyph sizes and the cell height from the font.
    font->pages = glfontCreate(font);
    if (font->pages == nullptr) {
        // Releasing the font block is enough here: glfontCreate has already released its own table
        // when it returns null.
        memRelease(font);
        glfontFault(why, whyCapacity, name, "glyphs need more than four pages");
        return nullptr;
    }
    return font;
}

GlFont* glfontLoad(const char* path)
{
    void* bytes = nullptr;
    const int32_t size = fileLoadAlloc(path, &bytes, 0);
    char why[160];
    GlFont* font = glfontParse(static_cast<const uint8_t*>(bytes), size_t(size), path, why, sizeof why);
    // The file bytes can go before the font is used, since the parser copied what it needs. The
    // message in why is a separate buffer and outlives them.
    memRelease(bytes);
    if (font == nullptr) {
        debugFatalExitf(__FILE__, __LINE__, "glfontLoad: bad font file %s", why);
    }
    return font;
}

// ---------------------------------------------------------------- pages

// The row height of the packer: the cell height, or the tallest glyph when
// one is taller, so that rows never overlap.
static int32_t glfontRowHeight(const GlFont* font)
{
    int32_t height = font->cellHeight;
    for (const GlyphInfo* glyph : font->glyphs) {
        // With a cell height of 16 and a tallest bitmap of 18 rows, the packer uses rows of 18.
        if (glyph != nullptr && glyphBitmapHeight(glyph) > height) {
            height = glyphBitmapHeight(glyph);
        }
    }
    return height;
}

// Lays glyphs from code `first` on one square page of that size; with a
// table, records their places.  Returns the first code not placed
// (GLFONT_CODES when all are) and the height used.
static int32_t glfontPackPage(const GlFont* font, int32_t first, int32_t size, int32_t cell, GlfontPageTable* table,
                              GlfontPage* page, int32_t* usedHeight)
{
    int32_t x = 0;
    int32_t y = 0;
    for (int32_t code = first; code < GLFONT_CODES; ++code) {
        const GlyphInfo* glyph = font->glyphs[code];
        if (glyph == nullptr) {
            continue;
        }
        const int32_t w = glyphBitmapWidth(glyph);
        // The comparison leaves at least one free column at the right edge. On a 64 page, glyphs
        // 14 wide go to x 0, 18 and 36; the fourth would start at 54 and reach 68, so it opens a
        // new row.
        if (x + w >= size) {
            // Tests where the next row would end, y + cell + gap + cell. With size 64 and cell 16,
            // rows start at 0, 20 and 40; a fourth would end at 76, so the page is closed with a
            // used height of 56. A glyph as wide as the page fits no row and also ends it.
            if (y + 2 * cell + GLFONT_PAGE_GAP >= size || w >= size) {
                *usedHeight = y + cell;
                return code;
            }
            y += cell + GLFONT_PAGE_GAP;
            x = 0;
        }
        // Without a table this is a dry run that tells glfontPack whether a size is large enough.
        // The same arithmetic then records the places, so both passes must stay identical.
        if (table != nullptr) {
            table->places[code] = GlfontPagePlace{page, int16_t(x), int16_t(y)};
        }
        x += w + GLFONT_PAGE_GAP;
    }
    *usedHeight = y + cell;
    return GLFONT_CODES;
}

static int32_t glfontFirstGlyph(const GlFont* font, int32_t from)
{
    // The range test comes first so that glyphs is not read at index 256. A result of GLFONT_CODES
    // means no glyph is left.
    while (from < GLFONT_CODES && font->glyphs[from] == nullptr) {
        ++from;
    }
    return from;
}

// Builds the page image of one page (white, coverage in alpha) and uploads it.
static void glfontPageUpload(const GlFont* font, const GlfontPageTable* table, GlfontPage* page)
{
    const size_t texels = size_t(page->width) * size_t(page->height);
    auto* image = static_cast<uint32_t*>(memAlloc(texels * 4, 0));
    // Texels that no glyph covers, the gaps between glyphs included, stay fully transparent.
    std::memset(image, 0, texels * 4);
    for (int32_t code = 0; code < GLFONT_CODES; ++code) {
        const GlyphInfo* glyph = font->glyphs[code];
        if (glyph == nullptr || table->places[code].page != page) {
            continue;
        }
        const int32_t w = glyphBitmapWidth(glyph);
        const int32_t h = glyphBitmapHeight(glyph);
        const int32_t px = table->places[code].x;
        const int32_t py = table->places[code].y;
        for (int32_t row = 0; row < h && py + row < page->height; ++row) {
            uint32_t* out = image + size_t(py + row) * size_t(page->width) + size_t(px);
            const uint8_t* in = glyph->bitmap + size_t(row) * size_t(w);
            for (int32_t column = 0; column < w; ++column) {
                // Moves the 4-bit coverage to the upper half of the alpha byte: 8 becomes 128 and
                // 15 becomes 240, so full coverage stays a little below 255. On a little-endian
                // machine the top byte of the word is the fourth in memory, where GL_RGBA bytes
                // expect alpha.
                out[column] = 0x00FFFFFFu | uint32_t(uint8_t(in[column] << 4)) << 24;
            }
        }
    }
    GLuint name = 0;
    glDll.glGenTextures(1, &name);
    glDll.glBindTexture(GL_TEXTURE_2D, name);
    glDll.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, page->width, page->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    const GLint filter = (mainRendererCaps & DEVICE_GLYPH_SQUARE_LINEAR) ? GL_LINEAR : GL_NEAREST;
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    page->texture = name;
    memRelease(image);
    trCurrentInvalidate();
    // The new page is bound now, whatever the last printed quad used, so the remembered name is
    // dropped and the next quad binds again.
    glfontLastTexture = 0;
}

static void glfontPagesUpload(const GlFont* font, GlfontPageTable* table)
{
    // Without a renderer the layout is kept and the texture names stay 0. glfontRecreate can
    // upload the pages later, and until then glfontPrintTextured declines the font.
    if (!glfontRendererPresent()) {
        return;
    }
    for (int32_t i = 0; i < table->count; ++i) {
        GlfontPage& page = table->pages[i];
        debugPrintf("\nglfontCreate: page %d [%d.%d]", i + 1, page.width, page.height);
        glfontPageUpload(font, table, &page);
    }
}

// Packs every glyph of the font on the pages of the table, whose old places
// are forgotten; the page heights follow the current device flags.  False
// when the glyphs need more pages than the table holds.
static bool glfontPack(const GlFont* font, GlfontPageTable* table)
{
    // Also zeroes the texture names without deleting the textures. If those are still alive in GL,
    // glfontPagesFree has to run before a font is packed again.
    std::memset(table, 0, sizeof *table);
    const int32_t cell = glfontRowHeight(font);
    // A font without glyphs starts at GLFONT_CODES, skips the loop and succeeds with zero pages.
    int32_t next = glfontFirstGlyph(font, 0);
    while (next < GLFONT_CODES) {
        if (table->count == GLFONT_PAGES_MAX) {
            return false;
        }
        GlfontPage* page = &table->pages[table->count++];
        int32_t used = 0;
        int32_t size = 0;
        for (int32_t candidate : GLFONT_PAGE_SIZES) {
            // Asks whether all remaining glyphs fit this size. The null table keeps the trial from
            // recording places.
            if (glfontPackPage(font, next, candidate, cell, nullptr, page, &used) == GLFONT_CODES) {
                size = candidate;
                break;
            }
        }
        if (size != 0) {
            glfontPackPage(font, next, size, cell, table, page, &used);
            // Outside the square case, the height is cut to the power of two that holds the used
            // rows: a 128 page with 56 rows used becomes 128 x 64.
            const bool square = (mainRendererCaps & DEVICE_GLYPH_SQUARE_LINEAR) != 0;
            *page = GlfontPage{size, square ? size : int32_t(bitPow2AtLeast(uint32_t(used))), 0, 0, 0};
            next = GLFONT_CODES;
        } else {
            // No size holds the rest, so a largest page is filled and the next one starts at the
            // first glyph left over. The page's fields are written after packing, which works
            // because packing stores just the page's address in the places.
            next = glfontFirstGlyph(font, glfontPackPage(font, next, GLFONT_PAGE_MAX_SIZE, cell, table, page, &used));
            *page = GlfontPage{GLFONT_PAGE_MAX_SIZE, GLFONT_PAGE_MAX_SIZE, 0, 0, 0};
        }
    }
    // Done once the final sizes are known; glfontGlyphQuad multiplies by these to turn texel
    // positions into texture coordinates.
    for (int32_t i = 0; i < table->count; ++i) {
        table->pages[i].invWidth = 1.0f / float(table->pages[i].width);
        table->pages[i].invHeight = 1.0f / float(table->pages[i].height);
    }
    return true;
}

GlfontPageTable* glfontCreate(GlFont* font)
{
    // The block is not cleared here, because glfontPack clears the table first. The places point
    // into the table's own pages array, so the table must not be moved or copied elsewhere.
    auto* table = static_cast<GlfontPageTable*>(memAlloc(sizeof(GlfontPageTable), 0));
    if (!glfontPack(font, table)) {
        memRelease(table);
        return nullptr;
    }
    glfontPagesUpload(font, table);
    return table;
}

// The new device may want other page shapes than the one the font was
// packed for, so the glyphs are packed again.  The page sizes are chosen
// from the glyphs alone, so the font still fits the pages it took at load.
void glfontRecreate(GlFont* font)
{
    if (font != nullptr && font->pages != nullptr && glfontPack(font, font->pages)) {
        glfontPagesUpload(font, font->pages);
    }
}

// Keeps the page layout and clears the texture names, so the font can still be measured and
// printed through the pixel path.
void glfontPagesFree(GlFont* font)
{
    if (font == nullptr || font->pages == nullptr) {
        return;
    }
    for (int32_t i = 0; i < font->pages->count; ++i) {
        GlfontPage& page = font->pages->pages[i];
        // With no renderer library loaded there is no entry to call, so the name is simply
        // forgotten.
        if (page.texture != 0 && glfontRendererPresent()) {
            const GLuint name = page.texture;
            glDll.glDeleteTextures(1, &name);
        }
        page.texture = 0;
    }
    // GL may hand out a deleted name again. A remembered old name could then match a new page and
    // its bind would be skipped.
    glfontLastTexture = 0;
}

void glfontDestroy(GlFont* font)
{
    if (font == nullptr) {
        return;
    }
    // The textures go first because their names are stored in the page table, and the table goes
    // before the font block that points to it.
    glfontPagesFree(font);
    memRelease(font->pages);
    if (glfontCurrent == font) {
        glfontCurrent = nullptr;
    }
    memRelease(font);
}

void glfontFree(FontHandle handle)
{
    // An entry that yields a null font is harmless, since glfontDestroy returns at once on null.
    GlFont* font = fontRegFontGet(handle);
    glfontDestroy(font);
}

// ---------------------------------------------------------------- selection

FontHandle glfontSelect(FontHandle handle)
{
    const FontHandle previous = glfontCurrentHandle;
    glfontCurrentHandle = handle;
    // The font is looked up at selection, not at each print. If the font behind a handle is
    // replaced, the handle must be selected again before printing.
    glfontCurrent = fontRegFontGet(handle);
    return previous;
}

FontHandle glfontCurrentGet()
{
    return glfontCurrentHandle;
}

void glfontModeSet(int32_t mode, uint32_t shadowColour)
{
    glfontMode = mode;
    glfontShadowColour = shadowColour;
}

// ---------------------------------------------------------------- printing

uint32_t glfontHighlight(uint32_t colour)
{
    // Works on red, green and blue in turn and leaves alpha out of the loop. A channel of 128
    // becomes 128 * 350 / 256 = 175; 200 would become 273 and is held at 255.
    uint32_t out = colour & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t channel = ((colour >> shift) & 0xFFu) * 350u / 256u;
        out |= (channel > 255u ? 255u : channel) << shift;
    }
    return out;
}

// Steps through a text by the "&" rule: the next character to draw and
// whether it is highlighted; false at the end of the text or of n.
struct GlfontWalk {
    // Unsigned, so that characters from 128 up index the 256-entry glyph tables instead of turning
    // negative.
    const unsigned char* at;
    int32_t left;
    // Printing and measuring both step through this, so their widths agree. For "A&BC" with left
    // at 2 it yields a plain A, then a highlighted B, then stops.
    bool next(int32_t* code, bool* highlight)
    {
        if (*at == 0 || left <= 0) {
            return false;
        }
        *highlight = false;
        if (*at == '&') {
            ++at;
            // A single "&" at the very end has nothing to mark and ends the text undrawn.
            if (*at == 0) {
                return false;
            }
            *highlight = *at != '&';
        }
        *code = *at++;
        // Counted once for each character returned; the marker in front of it is free.
        --left;
        return true;
    }
};

static void glfontShadowOffset(int32_t mode, int32_t* dx, int32_t* dy)
{
    static constexpr int32_t offsets[8][2] = {{0, -1}, {0, 1}, {1, 0}, {-1, 0}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}};
    *dx = 0;
    *dy = 0;
    for (int32_t bit = 0; bit < 8; ++bit) {
        // Compares the whole mode, not single bits. Mode 3 matches no entry and leaves both
        // offsets at 0, so its shadow lies directly under the text.
        if (mode == 1 << bit) {
            *dx = offsets[bit][0];
            *dy = offsets[bit][1];
        }
    }
}

static float glfontGLX(float x)
{
    // Maps screen pixels to GL's -1 to 1 range. On a screen 640 wide, x 0 gives about -0.999 and x
    // 320 about 0.001. The screen width must not be zero.
    return (x + GLFONT_PIXEL_OFFSET) / float(mainScreenWidth) * 2.0f - 1.0f;
}

static float glfontGLY(float y)
{
    // Screen y grows downwards and GL's y upwards, hence the subtraction from 1.
    return 1.0f - (y + GLFONT_PIXEL_OFFSET) / float(mainScreenHeight) * 2.0f;
}

static void glfontGlyphQuad(const GlyphInfo* glyph, const GlfontPagePlace& place, int32_t x, int32_t y, uint32_t colour)
{
    const GlfontPage* page = place.page;
    // Neighbouring characters often share a page, so the bind is skipped when nothing changed. It
    // must stay ahead of glBegin, since GL does not allow a bind between glBegin and glEnd.
    if (page->texture != glfontLastTexture) {
        glDll.glBindTexture(GL_TEXTURE_2D, page->texture);
        glfontLastTexture = page->texture;
    }
    glDll.glColor4ub(GLubyte(colour), GLubyte(colour >> 8), GLubyte(colour >> 16), GLubyte(colour >> 24));
    const int32_t w = glyphBitmapWidth(glyph);
    const int32_t h = glyphBitmapHeight(glyph);
    // The bitmap lacks the blank part in front of the offsets, so the quad is moved right and down
    // by them to put the pixels back in place.
    const float left = glfontGLX(float(x + glyph->xOffset));
    const float right = glfontGLX(float(x + glyph->xOffset + w));
    const float top = glfontGLY(float(y + glyph->yOffset));
    const float bottom = glfontGLY(float(y + glyph->yOffset + h));
    float u0 = float(place.x) * page->invWidth;
    float u1 = float(place.x + w) * page->invWidth;
    // The page holds bitmap rows from the bottom up, so v0 belongs to the glyph's lower edge and
    // v1 to its upper edge. The vertices below pair them that way.
    float v0 = float(place.y) * page->invHeight;
    float v1 = float(place.y + h) * page->invHeight;
    if (mainRendererCaps & DEVICE_GLYPH_V_INSET) {
        v0 += GLFONT_TEXEL_INSET * page->invHeight;
        v1 -= GLFONT_TEXEL_INSET * page->invHeight;
    }
    if (mainRendererCaps & DEVICE_GLYPH_U_INSET) {
        u0 += GLFONT_TEXEL_INSET * page->invWidth;
        u1 -= GLFONT_TEXEL_INSET * page->invWidth;
    }
    // Adds to the inset above when both flags are set: the right edge then ends up 0.5 - 0.1 = 0.4
    // texels further out.
    if (mainRendererCaps & DEVICE_GLYPH_SQUARE_LINEAR) {
        u1 += GLFONT_TEXEL_RIGHT_OUTSET * page->invWidth;
    }
    glDll.glBegin(GL_QUADS);
    glDll.glTexCoord2f(u0, v1);
    glDll.glVertex2f(left, top);
    glDll.glTexCoord2f(u0, v0);
    glDll.glVertex2f(left, bottom);
    glDll.glTexCoord2f(u1, v0);
    glDll.glVertex2f(right, bottom);
    glDll.glTexCoord2f(u1, v1);
    glDll.glVertex2f(right, top);
    glDll.glEnd();
}

// The page printer: the text as textured quads; 0 when the font has no
// uploaded pages.
static int32_t glfontPrintTextured(const GlFont* font, const char* text, int32_t x, int32_t y, uint32_t colour,
                                   int32_t n)
{
    // The first page speaks for all, because the pages are uploaded together and freed together.
    // Returning 0 before any state is touched lets glfontPrintN fall back to pixel blocks.
    if (font->pages == nullptr || font->pages->count == 0 || font->pages->pages[0].texture == 0) {
        return 0;
    }
    trCurrentInvalidate();
    const int texturing = rndSetTexturing(1);
    // Read before the changes below, so that blending and the alpha test can be put back after the
    // text. The shade model, lighting and perspective hint are not put back, so later drawing has
    // to set its own.
    const GLboolean blending = glDll.glIsEnabled(GL_BLEND);
    const GLboolean alphaTest = glDll.glIsEnabled(GL_ALPHA_TEST);
    glDll.glEnable(GL_BLEND);
    glDll.glDisable(GL_ALPHA_TEST);
    const int additive = rndSetAdditiveBlend(0);
    rndSetPerspectiveHint(0);
    glDll.glShadeModel(GL_FLAT);
    rndSetLighting(0);
    // Other drawing may have bound a texture since the last text, so the first quad must bind.
    glfontLastTexture = 0;
    const uint32_t normal = colour;
    // A highlighted character is drawn fully opaque even when the text colour is translucent,
    // while plain characters keep the colour's alpha.
    const uint32_t highlight = glfontHighlight(colour) | 0xFF000000u;
    GlfontWalk walk{reinterpret_cast<const unsigned char*>(text), n};
    int32_t code = 0;
    bool highlighted = false;
    while (walk.next(&code, &highlighted)) {
        const GlyphInfo* glyph = font->glyphs[code];
        const GlfontPagePlace& place = font->pages->places[code];
        if (glyph == nullptr || place.page == nullptr) {
            // A code without a glyph advances by the spacing alone, just as glfontWidthN counts
            // it.
            x += font->spacing;
            continue;
        }
        glfontGlyphQuad(glyph, place, x, y, highlighted ? highlight : normal);
        x += font->spacing + glyph->width;
    }
    rndSetAdditiveBlend(additive);
    rndSetTexturing(texturing);
    if (!blending) {
        glDll.glDisable(GL_BLEND);
    }
    if (alphaTest) {
        glDll.glEnable(GL_ALPHA_TEST);
    }
    return 1;
}

// Runs the shadow pass, reports to the observer, then tries the page printer and falls back to
// pixel blocks. A result of 0 therefore does not mean that nothing was drawn.
int32_t glfontPrintN(int32_t x, int32_t y, uint32_t colour, const char* text, int32_t n)
{
    const GlFont* font = glfontCurrent;
    if (glfontMode != 0) {
        const int32_t mode = glfontMode;
        int32_t dx = 0;
        int32_t dy = 0;
        glfontShadowOffset(mode, &dx, &dy);
        // Clearing the mode stops the inner call from starting a shadow of its own. It is restored
        // afterwards, so the mode holds for later prints. The shadow goes first so that the text
        // lies on top.
        glfontMode = 0;
        glfontPrintingShadow = true;
        glfontPrintN(x + dx, y + dy, glfontShadowColour, text, n);
        glfontPrintingShadow = false;
        glfontMode = mode;
    }
    // The flag keeps the shadow's inner call from being reported, so one print gives one report.
    // This stands ahead of the font test, so a text is reported even when no font is selected.
    if (glfontPrintObserver != nullptr && !glfontPrintingShadow) {
        glfontPrintObserver(x, y, colour, text, n);
    }
    if (font == nullptr || !glfontRendererPresent()) {
        return 0;
    }
    if (glCapRenderer.type != GLCAP_RENDERER_SOFTWARE && !glcIsOn() &&
        glfontPrintTextured(font, text, x, y, colour, n) != 0) {
        return 1;
    }
    // Skips a line wholly above or below the screen. With a line height of 16, y -16 is skipped
    // and y -15 is still drawn.
    if (y <= -font->lineHeight || y >= mainScreenHeight) {
        return 0;
    }
    const uint32_t highlight = glfontHighlight(colour);
    GlfontWalk walk{reinterpret_cast<const unsigned char*>(text), n};
    int32_t code = 0;
    bool highlighted = false;
    bool highlightShown = false;
    glDll.glColor3ub(GLubyte(colour), GLubyte(colour >> 8), GLubyte(colour >> 16));
    while (walk.next(&code, &highlighted)) {
        const GlyphInfo* glyph = font->glyphs[code];
        // The colour is sent again just where the highlight state changes. The plain colour set
        // before the loop matches the initial false.
        if (highlighted != highlightShown) {
            const uint32_t shown = highlighted ? highlight : colour;
            glDll.glColor3ub(GLubyte(shown), GLubyte(shown >> 8), GLubyte(shown >> 16));
            highlightShown = highlighted;
        }
        if (glyph == nullptr) {
            x += font->spacing;
            continue;
        }
        // A glyph crossing the left or right edge is left out whole, because GL discards a pixel
        // block whose raster position lies outside the view. On a screen 640 wide, a glyph 10 wide
        // is drawn up to x 630. The position advances either way.
        if (x >= 0 && x <= mainScreenWidth - glyph->width) {
            // glDrawPixels builds upwards from the raster position, so this gives the lower edge
            // of the block, matching bitmaps stored from the bottom row.
            glDll.glRasterPos2f(glfontGLX(float(x + glyph->xOffset)),
                                glfontGLY(float(y + font->lineHeight + glyph->yOffset)));
            glDll.glDrawPixels(glyphBitmapWidth(glyph), glyphBitmapHeight(glyph), GLFONT_COVERAGE_FORMAT,
                               GL_UNSIGNED_BYTE, glyph->bitmap);
        }
        x += font->spacing + glyph->width;
    }
    return 0;
}

void glfontPrint(int32_t x, int32_t y, uint32_t colour, const char* text)
{
    glfontPrintN(x, y, colour, text, INT32_MAX);
}

void glfontPrintF(int32_t x, int32_t y, uint32_t colour, const char* format, ...)
{
    char text[GLFONT_PRINTF_CAPACITY];
    va_list args;
    va_start(args, format);
    // Cuts the result at 2047 characters plus the terminator. An "&" inside an inserted argument
    // acts as a marker too, so literal ones must be doubled.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    glfontPrint(x, y, colour, text);
}

void glfontPrintCentredRect(const PrimRect* rect, uint32_t colour, const char* text)
{
    int32_t x = rect->x0;
    int32_t y = rect->y0;
    const int32_t width = glfontWidth(text);
    const int32_t height = glfontHeight();
    // With x0 100, x1 300 and a text 50 wide, printing starts at 100 + (200 - 50) / 2 = 175. A
    // text too wide or too high starts at the rectangle's left or top edge and is not clipped to
    // it.
    if (width < rect->x1 - rect->x0) {
        x += (rect->x1 - rect->x0 - width) / 2;
    }
    if (height < rect->y1 - rect->y0) {
        y += (rect->y1 - rect->y0 - height) / 2;
    }
    glfontPrint(x, y, colour, text);
}

void glfontPrintCentredX(int32_t y, uint32_t colour, const char* text)
{
    const int32_t width = glfontWidth(text);
    // A text 100 wide on a 640 screen starts at 270; one as wide as the screen or wider starts at
    // 0.
    glfontPrint(width < mainScreenWidth ? (mainScreenWidth - width) / 2 : 0, y, colour, text);
}

// ---------------------------------------------------------------- measuring

int32_t glfontWidthN(const char* text, int32_t n)
{
    const GlFont* font = glfontCurrent;
    if (font == nullptr) {
        return 0;
    }
    int32_t width = 0;
    GlfontWalk walk{reinterpret_cast<const unsigned char*>(text), n};
    int32_t code = 0;
    bool highlighted = false;
    while (walk.next(&code, &highlighted)) {
        const GlyphInfo* glyph = font->glyphs[code];
        // Mirrors the advance used in printing, spacing after the last character included. Glyphs
        // 8 and 6 wide with spacing 1 measure 9 + 7 = 16.
        width += font->spacing + (glyph != nullptr ? glyph->width : 0);
    }
    return width;
}

int32_t glfontWidth(const char* text)
{
    return glfontWidthN(text, INT32_MAX);
}

int32_t glfontWidthF(const char* format, ...)
{
    // Same capacity as in glfontPrintF, so a text that gets cut is measured at the length it would
    // be printed.
    char text[GLFONT_PRINTF_CAPACITY];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return glfontWidth(text);
}

int32_t glfontHeight()
{
    return glfontCurrent != nullptr ? glfontCurrent->lineHeight : 0;
}
