// Team colours.
#include "render/teamcolor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/calllog.h"
#include "core/debug.h"
#include "core/mainoptions.h"
#include "core/tweak.h"
#include "net/net.h"

// Reads the team colours from the script and derives the trail and lit colours of each player from
// a base colour. The script's table sends each line to a parser that writes straight into the
// shared arrays below. Loading fills base, stripe and trail colours as well as the factors, but no
// lit colours; those are worked out in teamColorPlayerSet. The script must therefore be loaded
// before a player is set, or the trail factors are still zero.
TeamColorScheme teamColorSchemes[TEAM_COLOR_PLAYERS];
TextureColorInfo teamColorDefaults[2];
ColorRGBA teamColorGlobals[TEAM_COLOR_GLOBALS];
// Defaults until the script sets them, as fractions of 65536: about 0.15, 0.55 and 1.22. A channel
// of 200 becomes 30, 109 and 244, while 255 times the last would be 311 and is held at 255.
int32_t teamColorAmbientAdjust = 10000;
int32_t teamColorDiffuseAdjust = 36000;
int32_t teamColorSpecularAdjust = 80000;
float teamColorTrailFactors[TEAM_COLOR_TRAILS][3];

namespace {

// The colour in a multiplayer game when a base colour is too dark, and the
// least brightness (the colour picker's 150 of 255, times 200 / 255).
constexpr ColorRGBA TEAM_COLOR_TOO_DARK = colorRGBA(255, 62, 164);
constexpr int TEAM_COLOR_LEAST_VALUE = 117;

// Each row gives a key, its parser, the destination and the bytes available there. StripeColor
// starts one word into the first record, so its size is one word less; teamColorBaseParse relies
// on this to stay inside the array.
const TweakEntry teamColorTable[] = {
    {"TrailColor", teamColorTrailParse, teamColorSchemes, sizeof teamColorSchemes},
    {"BaseColor", teamColorBaseParse, &teamColorSchemes[0].textureColors.base, sizeof teamColorSchemes},
    {"StripeColor", teamColorBaseParse, &teamColorSchemes[0].textureColors.stripe,
     sizeof teamColorSchemes - sizeof(ColorRGBA)},
    tweakEntry("SpecularAdjust", tweakReadInt, teamColorSpecularAdjust),
    tweakEntry("DiffuseAdjust", tweakReadInt, teamColorDiffuseAdjust),
    tweakEntry("AmbientAdjust", tweakReadInt, teamColorAmbientAdjust),
    tweakEntry("BaseToTrailFactors0", teamColorFactorsParse, teamColorTrailFactors[0]),
    tweakEntry("BaseToTrailFactors1", teamColorFactorsParse, teamColorTrailFactors[1]),
    tweakEntry("BaseToTrailFactors2", teamColorFactorsParse, teamColorTrailFactors[2]),
    tweakEntry("BaseToTrailFactors3", teamColorFactorsParse, teamColorTrailFactors[3]),
    tweakEntry("FriendlyColor", tweakReadColor, teamColorGlobals[TEAM_COLOR_FRIENDLY]),
    tweakEntry("AlliedColor", tweakReadColor, teamColorGlobals[TEAM_COLOR_ALLIED]),
    tweakEntry("HostileColor", tweakReadColor, teamColorGlobals[TEAM_COLOR_HOSTILE]),
    tweakEntry("NeutralColor", tweakReadColor, teamColorGlobals[TEAM_COLOR_NEUTRAL]),
    tweakEntry("CtateColor", tweakReadColor, teamColorGlobals[TEAM_COLOR_CRATE]),
    tweakEntry("ResourceColor", tweakReadColor, teamColorGlobals[TEAM_COLOR_RESOURCE]),
    {nullptr, nullptr, nullptr, 0},
};

// Must pass before a player number from the script is used as an index. The line's text is needed
// for the warning only.
bool teamColorPlayerValid(int player, const char* value)
{
    if (player >= 0 && player < TEAM_COLOR_PLAYERS) {
        return true;
    }
    debugWarningPrintf(__FILE__, __LINE__, "%s: no player %d (0-7) in '%s'", tweakCurrentFileName, player, value);
    return false;
}

// A channel times a 16.16 factor, toward zero, held to 0..255.
uint32_t teamColorLit(uint32_t channel, int32_t adjust)
{
    // The product is taken in 64 bits, as a script factor above about 8.4 million times 255 no
    // longer fits in 32. A negative factor ends at 0 through the clamp.
    const int64_t lit = int64_t(channel) * adjust / 65536;
    return uint32_t(std::clamp<int64_t>(lit, 0, 255));
}

ColorRGBA teamColorLitColor(ColorRGBA base, int32_t adjust)
{
    return colorRGBA(teamColorLit(colorRed(base), adjust), teamColorLit(colorGreen(base), adjust),
                     teamColorLit(colorBlue(base), adjust));
}

// Cuts toward zero, so 0.5 gives 127. Only the low byte is kept, so a value above 1 would wrap
// round to a dark channel; the caller has to keep its colour in range.
uint32_t teamColorChannel(float value)
{
    return uint32_t(int32_t(value * 255.0f)) & 0xFF;
}

} // namespace

void teamColorInit()
{
    CALL_TRACE();
    teamColorsLoad();
}

void teamColorClose()
{
    CALL_TRACE();
}

void teamColorsLoad()
{
    tweakFileLoad(nullptr, "TeamColors.script", teamColorTable);
    // The defaults are copied before the swap, so they keep the script's order whichever race is
    // played. The swap moves whole records, trail colours included.
    for (int player = 0; player < 2; player++) {
        teamColorDefaults[player] = teamColorSchemes[player].textureColors;
    }
    if (PlayerRace == 1) {
        std::swap(teamColorSchemes[0], teamColorSchemes[1]);
    }
}

void teamColorPlayerSet(int32_t player, ColorRGBA base, ColorRGBA stripe)
{
    if (player < 0 || player >= TEAM_COLOR_PLAYERS) {
        debugWarningPrintf(__FILE__, __LINE__, "teamColorPlayerSet: no player %d", player);
        return;
    }
    if (netMultiplayerGame) {
        float hue;
        float saturation;
        float value;
        colorToHSV(&hue, &saturation, &value, float(colorRed(base)) / 255.0f, float(colorGreen(base)) / 255.0f,
                   float(colorBlue(base)) / 255.0f);
        // The HSV value is the largest channel, so a base of (100, 40, 20) gives about 100, below
        // 117, and both colours are replaced. The stripe alone is never tested, and outside
        // multiplayer any base is kept.
        if (int(uint8_t(int32_t(value * 255.0f))) < TEAM_COLOR_LEAST_VALUE) {
            base = TEAM_COLOR_TOO_DARK;
            stripe = TEAM_COLOR_TOO_DARK;
        }
    }
    TeamColorScheme& scheme = teamColorSchemes[player];
    scheme.textureColors = {base, stripe};
    // Derived from the base after a possible replacement. This overwrites the four trail colours
    // the script gave this player.
    for (int trail = 0; trail < TEAM_COLOR_TRAILS; trail++) {
        scheme.trail[trail] = teamColorTrailDerive(base, teamColorTrailFactors[trail]);
    }
    // Runs over all players, not just the one set, because loading the script changes base colours
    // and factors without touching the lit colours.
    for (TeamColorScheme& each : teamColorSchemes) {
        const ColorRGBA lit[3] = {teamColorLitColor(each.textureColors.base, teamColorAmbientAdjust),
                                  teamColorLitColor(each.textureColors.base, teamColorDiffuseAdjust),
                                  teamColorLitColor(each.textureColors.base, teamColorSpecularAdjust)};
        each.ambient = lit[0];
        each.diffuse = lit[1];
        each.specular = lit[2];
        std::copy(std::begin(lit), std::end(lit), each.litCopy);
    }
}

ColorRGBA teamColorTrailDerive(ColorRGBA base, const float factors[3])
{
    float hue;
    float lightness;
    float saturation;
    colorToHLS(&hue, &lightness, &saturation, float(colorRed(base)) / 255.0f, float(colorGreen(base)) / 255.0f,
               float(colorBlue(base)) / 255.0f);
    // Hue is a fraction of a full turn, so 0.9 with a shift of 0.3 gives 1.2 and wraps to 0.2. It
    // wraps once, which is enough for shifts between -1 and 1.
    hue += factors[0];
    if (hue < 0.0f) {
        hue += 1.0f;
    }
    if (hue > 1.0f) {
        hue -= 1.0f;
    }
    // The factors can raise lightness and saturation past 1, so both are capped: 0.8 times 1.5
    // gives 1 and not 1.2. This keeps the channels in the range teamColorChannel needs.
    lightness = std::min(1.0f, lightness * factors[1]);
    saturation = std::min(1.0f, saturation * factors[2]);
    float r;
    float g;
    float b;
    colorFromHLS(&r, &g, &b, hue, lightness, saturation);
    return colorRGBA(teamColorChannel(r), teamColorChannel(g), teamColorChannel(b));
}

void teamColorTrailParse(const char*, char* value, void* destination, size_t size)
{
    int player;
    int trail;
    int r;
    int g;
    int b;
    // The destination is indexed by player and trail, so the whole table must be there. A line
    // with fewer than five numbers is dropped silently; a wrong player or trail gets a warning.
    if (size < sizeof teamColorSchemes || std::sscanf(value, "%d,%d,%d,%d,%d", &player, &trail, &r, &g, &b) != 5 ||
        !teamColorPlayerValid(player, value)) {
        return;
    }
    if (trail < 0 || trail >= TEAM_COLOR_TRAILS) {
        debugWarningPrintf(__FILE__, __LINE__, "%s: no trail %d (0-3) in '%s'", tweakCurrentFileName, trail, value);
        return;
    }
    static_cast<TeamColorScheme*>(destination)[player].trail[trail] = colorRGBA(uint32_t(r), uint32_t(g), uint32_t(b));
}

void teamColorBaseParse(const char*, char* value, void* destination, size_t size)
{
    int player;
    int r;
    int g;
    int b;
    if (std::sscanf(value, "%d,%d,%d,%d", &player, &r, &g, &b) != 4 || !teamColorPlayerValid(player, value)) {
        return;
    }
    // The destination is the word of player 0; each player is one record on.
    const size_t offset = size_t(player) * sizeof(TeamColorScheme);
    // With 48 bytes a player, player 7's stripe lies at offset 336 and ends at 340, within the 380
    // bytes of its row in the table.
    if (offset + sizeof(ColorRGBA) > size) {
        return;
    }
    const ColorRGBA colour = colorRGBA(uint32_t(r), uint32_t(g), uint32_t(b));
    std::memcpy(static_cast<char*>(destination) + offset, &colour, sizeof colour);
}

void teamColorFactorsParse(const char*, char* value, void* destination, size_t size)
{
    // Parsed into a local copy first, so a line with fewer than three numbers leaves the old
    // factors whole.
    float factors[3];
    if (size < sizeof factors || std::sscanf(value, "%f,%f,%f", &factors[0], &factors[1], &factors[2]) != 3) {
        return;
    }
    std::memcpy(destination, factors, sizeof factors);
}
