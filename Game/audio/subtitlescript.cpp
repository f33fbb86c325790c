// Subtitles: start-up and shutdown, "Subtitle.script", the regions on the
// screen and the speaker pictures of each level.
#include <cstdio>
#include <cstring>

#include "audio/subtitle.h"
#include "core/calllog.h"
#include "core/main.h"
#include "core/tweak.h"
#include "render/teamcolor.h"
#include "universe/univ.h"

namespace {

// Names are scanned with %63s, so 63 characters and the terminator fill the buffer exactly. The
// width in those formats has to change together with this value.
constexpr size_t SUBTITLE_PICTURE_NAME_CAPACITY = 64;

// Per program: each theme picture's file name and player, and the race and
// colours its picture was made for.
char subtitlePictureNames[SUBTITLE_THEME_COUNT][SUBTITLE_PICTURE_NAME_CAPACITY];
int32_t subtitleRaceRemembered = 0;
TextureColorInfo subtitleColoursRemembered[SUBTITLE_THEME_COUNT];
// The owner of the pictures in the texture registry.
char subtitlePictureOwner = 0;

// Gives 0 while there is no current player, which selects the same picture folder as any race
// other than 1.
int32_t subtitleLocalRace()
{
    return universe.curPlayer != nullptr ? universe.curPlayer->race : 0;
}

// Registers a theme's picture for the local race in its player's colours.
void subtitlePictureRegister(SubtitleTheme* theme, int32_t index)
{
    // The folder part takes 15 characters, so a 63-character name and the terminator bring the
    // path to 79 of the 88 bytes and it is never cut.
    char path[SUBTITLE_PICTURE_NAME_CAPACITY + 24];
    std::snprintf(path, sizeof path, "SpeechIcons\\%s\\%s", subtitleLocalRace() == 1 ? "R2" : "R1",
                  subtitlePictureNames[index]);
    theme->picture = trRegisterName(path, &teamColorSchemes[theme->picturePlayer].textureColors,
                                    &subtitlePictureOwner);
    theme->hasPicture = 1;
}

// Takes the snapshot that subtitleLevelStart compares against. It must run after the pictures are
// registered, or a change would look as if it were already applied.
void subtitleColoursRemember()
{
    subtitleRaceRemembered = subtitleLocalRace();
    for (int i = 0; i < SUBTITLE_THEME_COUNT; ++i) {
        subtitleColoursRemembered[i] = teamColorSchemes[subtitleThemes[i].picturePlayer].textureColors;
    }
}

// A true flag: a leading digit 1-9, "TRUE" or "YES".
uint8_t subtitleFlag(const char* text)
{
    // The text after an index still begins with the blank that separated the two.
    while (*text == ' ' || *text == '\t') {
        ++text;
    }
    return (*text >= '1' && *text <= '9') || tweakTextIsTrue(text) ? 1 : 0;
}

// The theme or region number a value starts with; -1 when out of range.
int32_t subtitleIndex(const char* value, int* used, int32_t count)
{
    int32_t index = -1;
    // %n does not count in the result of sscanf, so 1 means that a number was read. For "12 255 0
    // 0" used becomes 2; without a number it keeps the caller's 0.
    if (std::sscanf(value, "%d%n", &index, used) != 1 || index < 0 || index >= count) {
        return -1;
    }
    return index;
}

// Edits value in place and points rest into that same buffer, just behind the index. rest is set
// even when the result is null, but callers use it only with a valid theme.
SubtitleTheme* subtitleThemeAt(char* value, const char** rest)
{
    tweakCommasToSpaces(value);
    int used = 0;
    const int32_t index = subtitleIndex(value, &used, SUBTITLE_THEME_COUNT);
    *rest = value + used;
    return index < 0 ? nullptr : &subtitleThemes[index];
}

// The region counterpart of subtitleThemeAt, with the same rules for value and rest.
SubtitleRegion* subtitleRegionAt(char* value, const char** rest)
{
    tweakCommasToSpaces(value);
    int used = 0;
    const int32_t index = subtitleIndex(value, &used, SUBTITLE_REGION_COUNT);
    *rest = value + used;
    return index < 0 ? nullptr : &subtitleRegions[index];
}

void subtitleThemeColour(const char*, char* value, void*, size_t)
{
    const char* rest;
    SubtitleTheme* theme = subtitleThemeAt(value, &rest);
    int red, green, blue;
    // "1 255 128 0" selects theme 1 and leaves " 255 128 0" for this scan. Fewer than three
    // numbers leave the colour as it was.
    if (theme != nullptr && std::sscanf(rest, "%d %d %d", &red, &green, &blue) == 3) {
        theme->colour = colorRGBA(uint32_t(red), uint32_t(green), uint32_t(blue), 255);
    }
}

void subtitleThemeDropShadow(const char*, char* value, void*, size_t)
{
    const char* rest;
    if (SubtitleTheme* theme = subtitleThemeAt(value, &rest)) {
        // No scan guards this write, so text that does not read as true turns the flag off.
        theme->dropShadow = subtitleFlag(rest);
    }
}

void subtitleThemeCentred(const char*, char* value, void*, size_t)
{
    const char* rest;
    if (SubtitleTheme* theme = subtitleThemeAt(value, &rest)) {
        theme->centred = subtitleFlag(rest);
    }
}

void subtitleThemeMargin(const char*, char* value, void*, size_t)
{
    const char* rest;
    SubtitleTheme* theme = subtitleThemeAt(value, &rest);
    int margin;
    if (theme != nullptr && std::sscanf(rest, "%d", &margin) == 1) {
        theme->margin = margin;
    }
}

void subtitleThemeFont(const char*, char* value, void*, size_t)
{
    const char* rest;
    SubtitleTheme* theme = subtitleThemeAt(value, &rest);
    char name[SUBTITLE_PICTURE_NAME_CAPACITY];
    if (theme != nullptr && std::sscanf(rest, "%63s", name) == 1) {
        theme->font = fontRegAcquire(name);
    }
}

// Serves both fade rows; the conditional below yields the field itself, so the assignment goes to
// the chosen one.
void subtitleThemeFade(char* value, bool in)
{
    const char* rest;
    SubtitleTheme* theme = subtitleThemeAt(value, &rest);
    float seconds;
    if (theme != nullptr && std::sscanf(rest, "%f", &seconds) == 1) {
        (in ? theme->fadeIn : theme->fadeOut) = seconds;
    }
}

void subtitleThemeFadeIn(const char*, char* value, void*, size_t)
{
    subtitleThemeFade(value, true);
}

void subtitleThemeFadeOut(const char*, char* value, void*, size_t)
{
    subtitleThemeFade(value, false);
}

void subtitleThemePicture(const char*, char* value, void*, size_t)
{
    const char* rest;
    SubtitleTheme* theme = subtitleThemeAt(value, &rest);
    int player;
    char name[SUBTITLE_PICTURE_NAME_CAPACITY];
    // The player is checked before it is stored, because it later indexes teamColorSchemes and has
    // to fit a uint8_t.
    if (theme == nullptr || std::sscanf(rest, "%d %63s", &player, name) != 2 || player < 0 ||
        player >= TEAM_COLOR_PLAYERS) {
        return;
    }
    const int32_t index = int32_t(theme - subtitleThemes);
    // Both buffers have the same size, so the whole array is copied, terminator included. Name and
    // player must be stored before the registration, which reads both.
    std::memcpy(subtitlePictureNames[index], name, sizeof name);
    theme->picturePlayer = uint8_t(player);
    subtitlePictureRegister(theme, index);
}

void subtitleRegionBounds(const char*, char* value, void*, size_t)
{
    const char* rest;
    SubtitleRegion* region = subtitleRegionAt(value, &rest);
    int x0, y0, x1, y1;
    // Takes all four bounds or none. They are in 640 x 480 layout units, and an x1 of 0 marks a
    // region as unused in the rest of the code.
    if (region != nullptr && std::sscanf(rest, "%d %d %d %d", &x0, &y0, &x1, &y1) == 4) {
        region->x0 = x0;
        region->y0 = y0;
        region->x1 = x1;
        region->y1 = y1;
    }
}

void subtitleRegionScaleRez(const char*, char* value, void*, size_t)
{
    const char* rest;
    SubtitleRegion* region = subtitleRegionAt(value, &rest);
    char flagX[16], flagY[16];
    // The flags are split into words first because subtitleFlag looks only at the start of its
    // text.
    if (region != nullptr && std::sscanf(rest, "%15s %15s", flagX, flagY) == 2) {
        region->scaleX = subtitleFlag(flagX);
        region->scaleY = subtitleFlag(flagY);
    }
}

void subtitleRegionMaxLines(const char*, char* value, void*, size_t)
{
    const char* rest;
    SubtitleRegion* region = subtitleRegionAt(value, &rest);
    int lines;
    if (region != nullptr && std::sscanf(rest, "%d", &lines) == 1) {
        // Limits the value to 0 through SUBTITLE_REGION_LINES_MAX, so -3 becomes 0.
        // subtitleSystemStart sizes the line array from it.
        region->maxLines = lines < 0 ? 0 : lines > SUBTITLE_REGION_LINES_MAX ? SUBTITLE_REGION_LINES_MAX : lines;
    }
}

void subtitleRegionIconOffset(const char*, char* value, void*, size_t)
{
    const char* rest;
    SubtitleRegion* region = subtitleRegionAt(value, &rest);
    int x, y;
    if (region != nullptr && std::sscanf(rest, "%d %d", &x, &y) == 2) {
        region->iconOffsetX = x;
        region->iconOffsetY = y;
    }
}

// destination must point to a float. Text that is not a number leaves the default that
// subtitleSystemStart set before loading.
void subtitleSeconds(const char*, char* value, void* destination, size_t)
{
    tweakCommasToSpaces(value);
    std::sscanf(value, "%f", static_cast<float*>(destination));
}


// Clearing the pointer makes a repeated call harmless, since delete[] accepts null. A stop
// followed by a new start does call this twice.
void subtitleLinesFree()
{
    for (SubtitleRegion& region : subtitleRegions) {
        delete[] region.lines;
        region.lines = nullptr;
        region.lineCount = 0;
    }
}

} // namespace

// Theme and region rows have no destination because their handlers find the target through the
// index in the value. The row of nulls closes the table.
const TweakEntry subtitleTweakTable[] = {
    {"themeColor", subtitleThemeColour, nullptr, 0},
    {"themeDropshadow", subtitleThemeDropShadow, nullptr, 0},
    {"themeMargin", subtitleThemeMargin, nullptr, 0},
    {"themeFont", subtitleThemeFont, nullptr, 0},
    {"themeFadeIn", subtitleThemeFadeIn, nullptr, 0},
    {"themeFadeOut", subtitleThemeFadeOut, nullptr, 0},
    {"themePicture", subtitleThemePicture, nullptr, 0},
    {"themeCentred", subtitleThemeCentred, nullptr, 0},
    {"regionBounds", subtitleRegionBounds, nullptr, 0},
    {"regionScaleRez", subtitleRegionScaleRez, nullptr, 0},
    {"regionMaxLines", subtitleRegionMaxLines, nullptr, 0},
    {"regionIconOffset", subtitleRegionIconOffset, nullptr, 0},
    TWEAK_ROW(scrollDwellStart, subtitleSeconds),
    TWEAK_ROW(scrollDwellEnd, subtitleSeconds),
    TWEAK_ROW(scrollShortest, subtitleSeconds),
    TWEAK_ROW(subtitleShortest, subtitleSeconds),
    {nullptr, nullptr, nullptr, 0},
};

// Can run again after an earlier start: old lines are freed first, then defaults are set, the
// script is loaded over them, and the values that depend on the script are worked out last.
void subtitleSystemStart()
{
    CALL_TRACE();
    subtitleQueueClear();
    subtitleLinesFree();
    for (SubtitleTheme& theme : subtitleThemes) {
        // Also clears hasPicture, so a theme that gets no themePicture row is passed over by
        // subtitleLevelStart.
        theme = {};
    }
    // The lines pointer is absent from this reset because subtitleLinesFree has already set it to
    // null.
    for (SubtitleRegion& region : subtitleRegions) {
        region.scrollStart = region.scrollEnd = region.scrollDistance = 0.0f;
        region.picture = TR_INVALID_HANDLE;
        region.skipped = region.continued = 0;
        region.x0 = region.y0 = region.x1 = region.y1 = 0;
        region.screenX0 = region.screenY0 = region.screenX1 = region.screenY1 = 0;
        region.scaleX = region.scaleY = region.enabled = 0;
        region.iconOffsetX = region.iconOffsetY = 0;
        region.maxLines = region.lineCount = 0;
    }
    std::memset(subtitlePictureNames, 0, sizeof subtitlePictureNames);
    // These defaults have to precede the load, so that a row in the script overrides them and a
    // missing row keeps them.
    scrollDwellStart = 0.7f;
    scrollDwellEnd = 0.5f;
    scrollShortest = 0.25f;
    subtitleShortest = 1.2f;
    tweakFileLoad(nullptr, "Subtitle.script", subtitleTweakTable);
    // Needs the bounds and scale flags from the script, so it cannot move above the load.
    subtitleRegionsToScreen();
    for (SubtitleRegion& region : subtitleRegions) {
        if (region.x1 != 0) {
            // Holds one line more than maxLines, so a limit of 4 gives 5 entries and a limit of 0
            // still gives one. The trailing parentheses zero or default-initialise the entries.
            region.lines = new SubtitleLine[size_t(region.maxLines) + 1]();
            region.scrollStart = 0.0f;
            region.enabled = 1;
        }
    }
    // Region 2 is enabled even without bounds in the script; its lines pointer is then still null.
    subtitleRegions[2].enabled = 1;
    // The load registered pictures with the present race and colours, so these are the values to
    // compare at the next level start.
    subtitleColoursRemember();
}

void subtitleSystemStop()
{
    CALL_TRACE();
    subtitleLinesFree();
}

// Reads the layout bounds and writes only the screen bounds, so it can be repeated for a new
// screen size without adding up errors.
void subtitleRegionsToScreen()
{
    const int32_t width = mainScreenWidth, height = mainScreenHeight;
    for (SubtitleRegion& region : subtitleRegions) {
        if (region.x1 == 0) {
            continue;
        }
        // At width 1280 an x of 100 becomes 200 when scaled, or 420 when the 640-wide layout is
        // merely centred. Multiplying before dividing keeps the fraction: 800 * 101 / 640 is 126.
        const auto onX = [&](int32_t x) { return region.scaleX ? width * x / 640 : x + (width - 640) / 2; };
        const auto onY = [&](int32_t y) { return region.scaleY ? height * y / 480 : y + (height - 480) / 2; };
        region.screenX0 = onX(region.x0);
        region.screenX1 = onX(region.x1);
        region.screenY0 = onY(region.y0);
        region.screenY1 = onY(region.y1);
    }
}

// Only the counts drop to 0; the line arrays stay allocated for the next level.
void subtitleRegionsReset()
{
    for (SubtitleRegion& region : subtitleRegions) {
        region.lineCount = 0;
    }
}

void subtitleLevelStart()
{
    subtitleRegionsReset();
    // The race is part of every picture's path, so a change renews all pictures, while a colour
    // change concerns only the themes of that player.
    const bool raceChanged = subtitleLocalRace() != subtitleRaceRemembered;
    for (int i = 0; i < SUBTITLE_THEME_COUNT; ++i) {
        SubtitleTheme& theme = subtitleThemes[i];
        const TextureColorInfo& now = teamColorSchemes[theme.picturePlayer].textureColors;
        const TextureColorInfo& then = subtitleColoursRemembered[i];
        if (theme.hasPicture == 0 || (!raceChanged && now.base == then.base && now.stripe == then.stripe)) {
            continue;
        }
        // The old handle has to be released first, because registering overwrites theme.picture.
        trTextureRelease(theme.picture);
        subtitlePictureRegister(&theme, i);
    }
    // Comes after the loop, which still needs the old values for its comparison.
    subtitleColoursRemember();
}
