// Subtitles: drawing a region's lines with their fades, the region's scroll,
// the drop shadow and the speaker picture.
#include <algorithm>

#include "audio/subtitle.h"
#include "core/main.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "render/rnd.h"
#include "script/nis.h"

namespace {

constexpr int32_t SUBTITLE_PICTURE_SIZE = 64;
constexpr int32_t SUBTITLE_SHADOW_MODE = 64; // the shadow below and to the right

// A colour's red, green and blue scaled by 0..1; alpha 255.
ColorRGBA subtitleFaded(ColorRGBA colour, float factor)
{
    const auto scale = [factor](uint32_t c) { return uint32_t(float(c) * factor); };
    return colorRGBA(scale(colorRed(colour)), scale(colorGreen(colour)), scale(colorBlue(colour)), 255);
}

// The band under region 1: across the screen, as high as one bar of a
// 1.85 : 1 letterbox.  Not while a cinematic's bars or a manager screen show.
void subtitleBandDraw()
{
    if (nisLetterboxOn != 0 || rndManagerScreenOn != 0) {
        return;
    }
    const int32_t band = (mainScreenHeight - mainScreenWidth * 20 / 37) / 2;
    if (band > 0) {
        const PrimRect rect = {0, 0, mainScreenWidth, band};
        primRectFillBlend2D(&rect, colorRGBA(0, 0, 0, 0));
    }
}

// Draws a line whose time has come; false when its time is over.
bool subtitleLineDraw(SubtitleLine* line, int32_t x, int32_t y, float now)
{
    const float elapsed = now - line->startTime;
    if (elapsed > line->duration) {
        return false;
    }
    float factor = 1.0f;
    if (line->fadeIn != 0.0f) {
        if (elapsed < line->fadeIn) {
            factor = elapsed / line->fadeIn;
        } else {
            line->fadeIn = 0.0f;
        }
    }
    const float left = line->duration - elapsed;
    if (left < line->fadeOut) {
        factor *= std::max(left / line->fadeOut, 0.0f);
    }
    glfontSelect(line->font);
    glfontModeSet(line->dropShadow != 0 ? SUBTITLE_SHADOW_MODE : 0, colorRGBA(0, 0, 0));
    glfontPrint(x + line->xOffset, y + line->yOffset, subtitleFaded(line->colour, std::clamp(factor, 0.0f, 1.0f)),
                line->text);
    return true;
}

} // namespace

void subtitleCardsRender(SubtitleRegion* region)
{
    const bool first = region == &subtitleRegions[1];
    if (first) {
        subtitleBandDraw();
    }
    const float now = *subtitleTime;
    float y0 = float(region->screenY0);
    if (region->scrollDistance != 0.0f && now > region->scrollStart) {
        if (now < region->scrollEnd) {
            y0 += region->scrollDistance * (now - region->scrollStart) / (region->scrollEnd - region->scrollStart);
        } else {
            y0 += region->scrollDistance;
        }
    }
    const FontHandle kept = glfontCurrentGet();
    int32_t i = 0;
    while (i < region->lineCount) {
        SubtitleLine* line = &region->lines[i];
        if (line->startTime > now) {
            ++i;
        } else if (subtitleLineDraw(line, region->screenX0, int32_t(y0), now)) {
            ++i;
        } else {
            *line = region->lines[--region->lineCount];
        }
    }
    glfontModeSet(0, 0);
    glfontSelect(kept);
    if (region->picture != TR_INVALID_HANDLE) {
        const int32_t x = region->screenX0 + region->iconOffsetX, y = region->screenY0 + region->iconOffsetY;
        const PrimRect rect = {x, y, x + SUBTITLE_PICTURE_SIZE, y + SUBTITLE_PICTURE_SIZE};
        trBind(region->picture);
        primRectTextured2D(&rect);
    }
    if (first && region->lineCount == 0 && region->skipped == 0 && region->continued == 0) {
        subtitleRegion1Idle = 1;
    }
}
