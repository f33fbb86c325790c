// Feeds arbitrary bytes to the font reader: a font that passes has every
// glyph's bitmap read whole and its page places walked, and is measured by
// the width rule; nothing may read outside the bytes or the font's blocks.
#include <cstddef>
#include <cstdint>

#include "render/glfont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char why[160];
    GlFont* font = glfontParse(data, size, "fonts\\English\\default.kff", why, sizeof why);
    if (!font) {
        return 0;
    }
    uint32_t sum = 0;
    for (int32_t code = 0; code < GLFONT_CODES; ++code) {
        const GlyphInfo* glyph = font->glyphs[code];
        if (glyph == nullptr) {
            continue;
        }
        const int32_t bytes = (glyph->width - glyph->xOffset) * (glyph->height - glyph->yOffset);
        for (int32_t i = 0; i < bytes; ++i) {
            sum += glyph->bitmap[i];
        }
        const GlfontPagePlace& place = font->pages->places[code];
        sum += uint32_t(place.page->width - place.x) + uint32_t(place.page->height - place.y);
    }
    glfontDestroy(font);
    return sum == 0xFFFFFFFFu;
}
