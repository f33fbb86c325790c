// Team colours: each player's base and stripe colours (the pair the texture
// registry colours ships with), three lit variants of the base colour and
// four engine-trail colours derived from it, and six global interface
// colours.  All of it comes from "TeamColors.script":
//   BaseColor / StripeColor  "player,r,g,b"            word 0 / 1 of the player
//   TrailColor               "player,trail,r,g,b"      trail word (0-3)
//   AmbientAdjust, DiffuseAdjust, SpecularAdjust       16.16 factors of the lit colours
//   BaseToTrailFactors0..3   "hue shift,lightness factor,saturation factor"
//   FriendlyColor, AlliedColor, HostileColor, NeutralColor, CtateColor (the
//   crate colour, spelled so), ResourceColor           "r,g,b"
// Players run from 0 to 7 and trails from 0 to 3; a line naming another is
// refused with a warning.  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "render/color.h"
#include "render/tr.h"

constexpr int TEAM_COLOR_PLAYERS = 8;
constexpr int TEAM_COLOR_TRAILS = 4;

// A player's colours; callers hand &textureColors to the texture registry.
struct TeamColorScheme {
    TextureColorInfo textureColors; // words 0 and 1: base and stripe
    ColorRGBA ambient;              // the base colour lit by AmbientAdjust
    ColorRGBA diffuse;              // ... by DiffuseAdjust
    ColorRGBA specular;             // ... by SpecularAdjust
    ColorRGBA litCopy[3];           // the same three again
    ColorRGBA trail[TEAM_COLOR_TRAILS];
};
static_assert(sizeof(TeamColorScheme) == 12 * sizeof(ColorRGBA), "twelve words a player");

enum TeamColorGlobal {
    TEAM_COLOR_FRIENDLY,
    TEAM_COLOR_ALLIED,
    TEAM_COLOR_HOSTILE,
    TEAM_COLOR_NEUTRAL,
    TEAM_COLOR_CRATE,
    TEAM_COLOR_RESOURCE,
    TEAM_COLOR_GLOBALS,
};

// Per program: filled by the script, changed per player at each game start.
extern TeamColorScheme teamColorSchemes[TEAM_COLOR_PLAYERS];
// Per program: players 0 and 1's base and stripe colours as the script gave them.
extern TextureColorInfo teamColorDefaults[2];
extern ColorRGBA teamColorGlobals[TEAM_COLOR_GLOBALS];
// Per program: the lit colours' 16.16 factors and the trail factor triples
// {hue shift, lightness factor, saturation factor}.
extern int32_t teamColorAmbientAdjust;
extern int32_t teamColorDiffuseAdjust;
extern int32_t teamColorSpecularAdjust;
extern float teamColorTrailFactors[TEAM_COLOR_TRAILS][3];

// Start-up: reads the script.  Shutdown does nothing.
void teamColorInit();
void teamColorClose();
// Reads "TeamColors.script" over the table, keeps players 0 and 1's pairs as
// the defaults, and swaps players 0 and 1 when the player plays race 2.
void teamColorsLoad();
// Sets a player's base and stripe colours, their trail colours and every
// player's lit colours.  In a multiplayer game a base colour darker than the
// colour picker allows replaces both by the standard pink.
void teamColorPlayerSet(int32_t player, ColorRGBA base, ColorRGBA stripe);
// The base colour turned by the factors in hue, lightness and saturation.
ColorRGBA teamColorTrailDerive(ColorRGBA base, const float factors[3]);

// The script's key parsers (TrailColor; BaseColor and StripeColor, whose
// destination is word 0 or 1 of player 0; BaseToTrailFactorsN).
void teamColorTrailParse(const char* directory, char* value, void* destination, size_t size);
void teamColorBaseParse(const char* directory, char* value, void* destination, size_t size);
void teamColorFactorsParse(const char* directory, char* value, void* destination, size_t size);
