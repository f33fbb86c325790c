// Cinematics overlays: the shown text cards with their fades and scroll, the
// time code, and the static noise slots.  Card positions are for a 640x480
// screen, centred on larger ones; static is drawn in screen units (x and y
// from -1 to 1, +1 at the top).  Static draws from random stream 9.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include <GL/gl.h>

#include "core/rng.h"
#include "render/color.h"
#include "render/gldll.h"
#include "render/glfont.h"
#include "render/tr.h"
#include "script/nislocal.h"

// Only the first nisTextCardCount entries are live. Their order can change, because an expired
// card is replaced by the last one.
NisTextCard nisTextCards[NIS_TEXT_CARDS_MAX];
int32_t nisTextCardCount = 0;
float nisTextScrollAmount = 0.0f, nisTextScrollStart = 0.0f, nisTextScrollEnd = 0.0f;
NisSmpte* nisSmpteShown = nullptr;
// The slots borrow their blocks: nisStaticOn stores the caller's pointer and nisStaticOff only
// clears it, so a block must outlive its stay in the slot.
NisStatic* nisStaticSlots[NIS_STATIC_SLOTS] = {};

namespace {

constexpr int STATIC_STREAM = 9;
constexpr int32_t NOISE_WIDTH = 64;
constexpr int32_t NOISE_HEIGHT = 8;

float uniform()
{
    // Divides the draw by 2^32. Rounding to float can bring the largest draws to exactly 1.
    return static_cast<float>(rngNext(STATIC_STREAM)) * (1.0f / 4294967296.0f);
}

float between(float lo, float hi)
{
    return lo + (hi - lo) * uniform();
}

float clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// A colour scaled by f in 0..1 (k = f x 256), alpha opaque.
uint32_t faded(uint32_t c, float f)
{
    // With f = 0.5, k is 128 and a channel of 200 becomes 100; with f = 1, k is 256 and the colour
    // is unchanged. A factor above 1 could push one channel into the next, so callers limit it
    // first.
    const auto k = static_cast<uint32_t>(f * 256.0f);
    return ((colorRed(c) * k) >> 8) | ((colorGreen(c) * k) >> 8) << 8 | ((colorBlue(c) * k) >> 8) << 16 | 0xFF000000u;
}

struct Ranges {
    float hue[2], lightness[2], saturation[2], alpha[2];
};

Ranges rangesOf(const NisStatic* s)
{
    // Each pair is low, then high. Values are cut at the ends, not wrapped: hue 0.9 with spread
    // 0.2 gives 0.7 to 1.0.
    return {{clamp01(s->hue - s->hueSpread), clamp01(s->hue + s->hueSpread)},
            {clamp01(s->lightness - s->lightnessSpread), clamp01(s->lightness + s->lightnessSpread)},
            {clamp01(s->saturation - s->saturationSpread), clamp01(s->saturation + s->saturationSpread)},
            {clamp01(s->alpha - s->alphaSpread), clamp01(s->alpha + s->alphaSpread)}};
}

} // namespace

// The card is copied, so later changes to the shown one leave the caller's card alone. The owner
// is kept as a pointer, because its time drives fades and expiry, and must stay valid while the
// card is shown. A null card or a full table is ignored.
void nisTextCardShow(const NisTextCard* card, NisPlaying* owner)
{
    if (card == nullptr || nisTextCardCount >= NIS_TEXT_CARDS_MAX) {
        return;
    }
    NisTextCard& shown = nisTextCards[nisTextCardCount++];
    shown = *card;
    shown.start = owner->time;
    shown.owner = owner;
}

void nisTextCardsClear()
{
    nisTextCardCount = 0;
}

void nisTextCardsDraw()
{
    // Besides saving work, this makes sure that card 0 exists when its owner's time is read below.
    if (nisTextCardCount == 0) {
        return;
    }
    const FontHandle previous = glfontCurrentGet();
    const int32_t ox = (nisScreenWidth() - 640) / 2;
    const int32_t oy = (nisScreenHeight() - 480) / 2;
    const float t0 = nisTextCards[0].owner->time;
    int32_t scroll = 0;
    // One scroll offset serves all cards and follows the first card's clock. An amount of -100
    // from time 10 to 20 gives -50 at time 15. Once the end is reached the amount is cleared and
    // cards return to their own y.
    if (nisTextScrollAmount == 0.0f || nisTextScrollEnd <= t0) {
        nisTextScrollAmount = 0.0f;
    } else {
        scroll = static_cast<int32_t>((t0 - nisTextScrollStart) * nisTextScrollAmount /
                                      (nisTextScrollEnd - nisTextScrollStart));
    }
    // i is not advanced here, because after a removal the last card sits at i and still has to be
    // looked at.
    for (int32_t i = 0; i < nisTextCardCount;) {
        NisTextCard& card = nisTextCards[i];
        const float t = card.owner->time;
        if (card.duration < t - card.start) {
            if (nisTextCardCount > 1) {
                card = nisTextCards[nisTextCardCount - 1];
            }
            --nisTextCardCount;
            continue;
        }
        glfontSelect(card.font);
        uint32_t c = card.colour;
        if (card.fadeIn != 0.0f) {
            float f = (t - card.start) / card.fadeIn;
            if (f >= 1.0f) {
                // Clearing fadeIn on the finished card skips this step in later frames.
                card.fadeIn = 0.0f;
                f = 1.0f;
            }
            c = faded(c, f);
        }
        // The fade-out ends together with the card: start 10, duration 5 and fadeOut 1 begin it at
        // 14, and at 14.25 the factor is 0.75.
        const float fadeOutStart = card.start + card.duration - card.fadeOut;
        if (card.fadeOut != 0.0f && fadeOutStart <= t) {
            c = faded(c, std::max(0.0f, 1.0f - (t - fadeOutStart) / card.fadeOut));
        }
        int32_t x = card.x;
        int32_t y = card.y + scroll;
        const char* line = card.text;
        // "#n" in the text breaks the line. The first line starts at card.x, later ones at
        // card.margin, each one font height plus a pixel lower. What follows the last break is
        // printed after the loop.
        for (const char* end = std::strstr(line, "#n"); end != nullptr; end = std::strstr(line, "#n")) {
            glfontPrintN(x + ox, y + oy, c, line, static_cast<int32_t>(end - line));
            y += glfontHeight() + 1;
            x = card.margin;
            line = end + 2;
        }
        glfontPrint(x + ox, y + oy, c, line);
        ++i;
    }
    glfontSelect(previous);
}

// Writes hours:minutes:seconds:frames at 30 frames a second, rounding down: 3661.5 gives
// "01:01:01:15". Negative times show as zero, and hours stop at 99.
void nisSmpteFormat(float seconds, char* out, size_t capacity)
{
    const auto whole = static_cast<int32_t>(std::max(seconds, 0.0f));
    const int32_t frames = static_cast<int32_t>(30.0f * (std::max(seconds, 0.0f) - static_cast<float>(whole)));
    const int32_t hours = std::min(whole / 3600, 99);
    std::snprintf(out, capacity, "%02d:%02d:%02d:%02d", hours, (whole / 60) % 60, whole % 60, frames);
}

void nisSmpteDraw(const NisPlaying* playing, const NisSmpte* overlay)
{
    char code[16];
    nisSmpteFormat(playing->time - overlay->timeOffset, code, sizeof code);
    // The pattern comes from the script: each "%s" is replaced as text,
    // never handed to a formatter.
    std::string text;
    for (const char* p = overlay->text; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            text += code;
            // Steps over the "s"; the loop's own increment passes the "%".
            ++p;
        } else {
            text += *p;
        }
    }
    const FontHandle previous = glfontSelect(overlay->font);
    // For right-aligned text x is the right edge. The width is measured after the time code is put
    // in and with the overlay's font selected.
    const int32_t x = overlay->rightAligned ? overlay->x - glfontWidth(text.c_str()) : overlay->x;
    glfontPrint(x, overlay->y, overlay->colour, text.c_str());
    glfontSelect(previous);
}

void nisStaticOn(NisStatic* block)
{
    if (block == nullptr || block->slot < 0 || block->slot >= NIS_STATIC_SLOTS) {
        return;
    }
    // -1 marks a block without a texture, which nisStaticDraw then draws as plain lines.
    block->texture = -1;
    if (block->textured) {
        const Ranges r = rangesOf(block);
        const auto lo = static_cast<uint32_t>(255.0f * r.alpha[0]);
        const auto hi = static_cast<uint32_t>(255.0f * r.alpha[1]);
        ColorRGBA texels[NOISE_WIDTH * NOISE_HEIGHT];
        for (ColorRGBA& texel : texels) {
            const float hue = between(r.hue[0], r.hue[1]);
            const float saturation = between(r.saturation[0], r.saturation[1]);
            const float lightness = between(r.lightness[0], r.lightness[1]);
            // Both ends are included: lo 100 and hi 103 give a remainder of 0 to 3. The + 1 also
            // keeps the divisor from being 0 when the two are equal.
            const uint32_t alpha = lo + rngNext(STATIC_STREAM) % (hi - lo + 1);
            float red = 0, green = 0, blue = 0;
            colorFromHLS(&red, &green, &blue, hue, lightness, saturation);
            // Packs alpha in the top byte, then blue, green, and red in the lowest.
            texel = alpha << 24 | static_cast<uint32_t>(255.0f * blue) << 16 |
                    static_cast<uint32_t>(255.0f * green) << 8 | static_cast<uint32_t>(255.0f * red);
        }
        block->texture = trRGBTextureCreate(texels, NOISE_WIDTH, NOISE_HEIGHT, block->blend != 0);
    }
    nisStaticSlots[block->slot] = block;
}

void nisStaticOff(int32_t slot)
{
    if (slot < 0 || slot >= NIS_STATIC_SLOTS) {
        return;
    }
    // The texture is deleted and marked -1 before the slot is emptied; the block itself is not
    // released.
    if (NisStatic* block = nisStaticSlots[slot]; block != nullptr && block->texture != -1) {
        trRGBTextureDelete(block->texture);
        block->texture = -1;
    }
    nisStaticSlots[slot] = nullptr;
}

// Streaks are drawn anew from the random stream on each call, so the noise changes from frame to
// frame.
void nisStaticDraw(NisStatic* block)
{
    const int32_t spread = std::max(block->streakCountSpread, 0);
    // A count of 10 with spread 3 gives 7 plus 0 to 6, so 7 to 13 streaks. A negative spread
    // counts as 0, which keeps the divisor at 1 or more, and a negative result draws nothing.
    const int32_t n = std::max(0, block->streakCount - spread +
                                      static_cast<int32_t>(rngNext(STATIC_STREAM) % uint32_t(2 * spread + 1)));
    // Halved because each streak reaches h to both sides of its centre x.
    const float halfLo = (block->streakLength - block->streakLengthSpread) / 2.0f;
    const float halfHi = (block->streakLength + block->streakLengthSpread) / 2.0f;
    const float yLo = block->height - block->heightSpread;
    const float yHi = block->height + block->heightSpread;
    if (block->blend) {
        glDll.glEnable(GL_BLEND);
    }
    if (block->texture == -1) {
        const Ranges r = rangesOf(block);
        glDll.glBegin(GL_LINES);
        for (int32_t i = 0; i < n; ++i) {
            const float hue = between(r.hue[0], r.hue[1]);
            const float saturation = between(r.saturation[0], r.saturation[1]);
            const float lightness = between(r.lightness[0], r.lightness[1]);
            const float alpha = between(r.alpha[0], r.alpha[1]);
            float red = 0, green = 0, blue = 0;
            colorFromHLS(&red, &green, &blue, hue, lightness, saturation);
            glDll.glColor4f(red, green, blue, alpha);
            const float y = between(yLo, yHi);
            const float h = between(halfLo, halfHi);
            // Scaling by 2^-31 and subtracting 1 spreads the draw over the full screen width, -1
            // to 1.
            const float x = -1.0f + static_cast<float>(rngNext(STATIC_STREAM)) * (1.0f / 2147483648.0f);
            glDll.glVertex2f(x - h, y);
            glDll.glVertex2f(x + h, y);
        }
        glDll.glEnd();
    } else {
        // The height of one pixel in screen units, since the screen spans 2 units: 2/480 on a
        // 480-line screen.
        const float pixel = 2.0f / static_cast<float>(nisScreenHeight());
        const auto width = static_cast<float>(nisScreenWidth());
        glDll.glEnable(GL_TEXTURE_2D);
        trRGBTextureBind(block->texture);
        glDll.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glDll.glBegin(GL_QUADS);
        for (int32_t i = 0; i < n; ++i) {
            const float y = between(yLo, yHi);
            const float h = between(halfLo, halfHi);
            const float x = -1.0f + static_cast<float>(rngNext(STATIC_STREAM)) * (1.0f / 2147483648.0f);
            const float u0 = uniform();
            const float v = uniform();
            // A streak of half length h covers width * h pixels, and u advances by two texels for
            // each. At width 640 and h 0.1 that is 64 pixels and 128 texels, so u grows by 2. All
            // corners share v, so a streak samples a single height of the noise.
            const float u1 = u0 + width * h * 2.0f / 64.0f;
            glDll.glTexCoord2f(u0, v);
            glDll.glVertex2f(x - h, y + pixel);
            glDll.glTexCoord2f(u0, v);
            glDll.glVertex2f(x - h, y);
            glDll.glTexCoord2f(u1, v);
            glDll.glVertex2f(x + h, y);
            glDll.glTexCoord2f(u1, v);
            glDll.glVertex2f(x + h, y + pixel);
        }
        glDll.glEnd();
        glDll.glDisable(GL_TEXTURE_2D);
    }
    // Done whether or not this block turned blending on, so blending is off after each block.
    glDll.glDisable(GL_BLEND);
}

// Static comes last and so lies over the cards and the time code. The time code needs both an
// overlay and a playing cinematic, whose time it shows.
void nisOverlaysDraw()
{
    nisTextCardsDraw();
    if (nisSmpteShown != nullptr && nisCurrentPlaying != nullptr) {
        nisSmpteDraw(nisCurrentPlaying, nisSmpteShown);
    }
    nisStaticsDraw();
}

void nisStaticsDraw()
{
    for (NisStatic* block : nisStaticSlots) {
        if (block != nullptr) {
            nisStaticDraw(block);
        }
    }
}
