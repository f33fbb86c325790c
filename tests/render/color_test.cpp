// Colour conversions, blends and scalings, and the team colours read from
// their script.
#include <gtest/gtest.h>

#include <cstring>

#include "core/debug.h"
#include "core/file.h"
#include "core/mainoptions.h"
#include "net/net.h"
#include "render/color.h"
#include "render/teamcolor.h"
#include "tests/support/temp_folder.h"

// Checks colour arithmetic on plain values first, then the team colours held in global tables. The
// float conversions run in both directions over one table, and the packed operations are compared
// with results worked out in integers. The team colour tests write a script into a temporary
// folder and load it, or set one player directly, then read the tables. Trails and lit colours are
// derived at the moment a player is set, so the trail factors and the specular factor must be in
// place before that call.
TEST(Color, ModelConversionsByTheirTable)
{
    // Hues are in turns from 0 to 1, with -1 for greys, which have none; hls holds hue, lightness,
    // saturation in that order. For 0.8, 0.6, 0.2 the spread is 0.6, so the hue is (0.6 - 0.2) /
    // 0.6 / 6 = 0.111, the HSV saturation 0.6 / 0.8 = 0.75 and the lightness (0.8 + 0.2) / 2 =
    // 0.5.
    struct Case {
        float r, g, b;
        float hsv[3];
        float hls[3];
    };
    const Case cases[] = {
        {1, 0, 0, {0, 1, 1}, {0, 0.5f, 1}},
        {0, 1, 0, {1.0f / 3, 1, 1}, {1.0f / 3, 0.5f, 1}},
        {0, 0, 1, {2.0f / 3, 1, 1}, {2.0f / 3, 0.5f, 1}},
        {0.5f, 0.5f, 0.5f, {-1, 0, 0.5f}, {-1, 0.5f, 0}},
        {0, 0, 0, {-1, 0, 0}, {-1, 0, 0}},
        {1, 0, 0.5f, {11.0f / 12, 1, 1}, {11.0f / 12, 0.5f, 1}},
        {0.8f, 0.6f, 0.2f, {0.11111f, 0.75f, 0.8f}, {0.11111f, 0.5f, 0.6f}},
    };
    for (const Case& c : cases) {
        float h, s, v, l, s2;
        colorToHSV(&h, &s, &v, c.r, c.g, c.b);
        EXPECT_NEAR(c.hsv[0], h, 1e-4) << c.r << " " << c.g << " " << c.b;
        EXPECT_NEAR(c.hsv[1], s, 1e-4);
        EXPECT_NEAR(c.hsv[2], v, 1e-4);
        colorToHLS(&h, &l, &s2, c.r, c.g, c.b);
        EXPECT_NEAR(c.hls[0], h, 1e-4);
        EXPECT_NEAR(c.hls[1], l, 1e-4);
        EXPECT_NEAR(c.hls[2], s2, 1e-4);
        // And back.
        float r = -1, g = -1, b = -1;
        // The outputs start at -1, which no colour has, so a component left unwritten shows. The
        // greys pass their hue of -1 back in, and it must be ignored.
        colorFromHSV(&r, &g, &b, c.hsv[0], c.hsv[1], c.hsv[2]);
        EXPECT_NEAR(c.r, r, 1e-4);
        EXPECT_NEAR(c.b, b, 1e-4);
        colorFromHLS(&r, &g, &b, c.hls[0], c.hls[1], c.hls[2]);
        EXPECT_NEAR(c.r, r, 1e-4);
        EXPECT_NEAR(c.g, g, 1e-4);
    }
    float r, g, b;
    colorFromHSV(&r, &g, &b, 0.5f, 1, 1);
    EXPECT_EQ(0.0f, r);
    EXPECT_EQ(1.0f, g);
    EXPECT_EQ(1.0f, b);
    // 1.0 * 6 would be sector 6, one past the last, so a full turn needs this special case to give
    // red.
    colorFromHSV(&r, &g, &b, 1.0f, 1, 1);
    EXPECT_EQ(1.0f, r) << "a hue of 1 counts as 0";
    // 7 marks the outputs as untouched: a hue of 1.5 falls into sector 9, which has no branch.
    r = g = b = 7;
    colorFromHSV(&r, &g, &b, 1.5f, 1, 1);
    EXPECT_EQ(7.0f, r) << "a sector past 5 writes nothing";
    EXPECT_NEAR(0.3f, colorHueComponent(0.3f, 0.9f, 1.9f), 1e-6) << "wrapped once: 0.9, past 2/3";
    EXPECT_NEAR(0.9f, colorHueComponent(0.3f, 0.9f, -0.7f), 1e-6) << "wrapped once: 0.3, below 1/2";
}

TEST(Color, PackedColourOperations)
{
    const ColorRGBA white = colorRGBA(255, 255, 255);
    const ColorRGBA black = colorRGBA(0, 0, 0);
    // The weights add up to less than one, so even white stays below 255.
    EXPECT_EQ(237, colorGreyLevel(white));
    EXPECT_EQ(149, colorGreyLevel(colorRGBA(0, 255, 0)));
    // The factor becomes an integer out of 255 but the product is shifted by 8 bits: 255 * 127 >>
    // 8 = 126. For the same reason a full weight gives 255 * 255 >> 8 = 254, so white loses one
    // level.
    EXPECT_EQ(colorRGBA(126, 126, 126), colorBlend(white, black, 0.5f));
    EXPECT_EQ(colorRGBA(254, 254, 254), colorBlend(white, black, 1.0f));
    EXPECT_EQ(colorRGBA(254, 254, 254), colorBlend(black, white, 0.0f));
    const ColorRGBA grey = colorRGBA(200, 100, 50, 7);
    // 1.2 * 255 = 306 keeps only its low byte, 50, so a factor above 1 darkens here: 200 becomes
    // 39. The clamped form holds the factor at 255 and gives 199. The alpha of 7 is not carried
    // into the result.
    EXPECT_EQ(colorRGBA(200 * 50 >> 8, 100 * 50 >> 8, 50 * 50 >> 8), colorScale(grey, 1.2f)) << "306 wraps to 50";
    EXPECT_EQ(colorRGBA(200 * 255 >> 8, 100 * 255 >> 8, 50 * 255 >> 8), colorScaleClamped(grey, 1.2f));
    EXPECT_EQ(colorRGBA(0, 0, 0), colorScaleClamped(grey, -0.5f));
    EXPECT_EQ(colorRGBA(200 * 127 >> 8, 100 * 127 >> 8, 50 * 127 >> 8), colorScaleClamped(grey, 0.5f));

    // Entries 1 and 3 differ only in alpha, so the answer 1 shows both that alpha is ignored and
    // that an equal distance does not replace an earlier match.
    const ColorRGBA palette[] = {colorRGBA(0, 0, 0), colorRGBA(100, 0, 0, 9), colorRGBA(0, 100, 0),
                                 colorRGBA(100, 0, 0)};
    EXPECT_EQ(1, colorNearestIndex(colorRGBA(100, 0, 0), palette, 4)) << "exact, alpha ignored";
    EXPECT_EQ(1, colorNearestIndex(colorRGBA(60, 0, 0), palette, 4)) << "first of equals";
    EXPECT_EQ(0, colorNearestIndex(colorRGBA(20, 20, 0), palette, 4));
}

namespace {

// The message callback is a plain function pointer with no room for state, so the text is
// collected at file scope and cleared in SetUp.
std::string warnings;
void warningsKeep(int, const char* text)
{
    warnings += text;
}

class TeamColors : public ::testing::Test {
protected:
    TempFolder data;
    TeamColorScheme saved[TEAM_COLOR_PLAYERS];
    float savedFactors[TEAM_COLOR_TRAILS][3];
    void SetUp() override
    {
        // Loading and player changes write straight into these global tables, so they are copied
        // here and put back in TearDown.
        std::memcpy(saved, teamColorSchemes, sizeof saved);
        std::memcpy(savedFactors, teamColorTrailFactors, sizeof savedFactors);
        warnings.clear();
        DebugOutputs outputs;
        outputs.messageOut = warningsKeep;
        debugOutputsSet(outputs);
    }
    void TearDown() override
    {
        std::memcpy(teamColorSchemes, saved, sizeof saved);
        std::memcpy(teamColorTrailFactors, savedFactors, sizeof savedFactors);
        PlayerRace = 0;
        netMultiplayerGame = 0;
        fileBasePathSet("");
        debugOutputsSet(DebugOutputs{});
    }
    // ASSERT_TRUE works only in a function returning void and leaves just this one: when it fails,
    // the calling test still goes on.
    void load(const std::string& script)
    {
        data.write("TeamColors.script", script);
        ASSERT_TRUE(fileBasePathSet((data.path() + "/").c_str()));
        teamColorsLoad();
    }
};

} // namespace

TEST_F(TeamColors, TheScriptSetsPlayersTrailsFactorsAndGlobals)
{
    load("BaseColor 0, 10, 20, 30\n"
         "StripeColor 0, 40, 50, 60\n"
         "BaseColor 7, 1, 2, 3\n"
         "StripeColor 7, 4, 5, 6\n"
         "TrailColor 3, 2, 70, 80, 90\n"
         "BaseToTrailFactors2 0.5, 1.25, 0.75\n"
         "SpecularAdjust 70000\n"
         "CtateColor 9, 8, 7\n"
         "ResourceColor 300, 1, 2\n"
         // Refused with a warning: players and trails out of range.
         "BaseColor 8, 99, 99, 99\n"
         "StripeColor -1, 99, 99, 99\n"
         "TrailColor 2, 4, 99, 99, 99\n"
         "TrailColor 9, 0, 99, 99, 99\n");
    EXPECT_EQ(colorRGBA(10, 20, 30), teamColorSchemes[0].textureColors.base);
    EXPECT_EQ(colorRGBA(40, 50, 60), teamColorSchemes[0].textureColors.stripe);
    EXPECT_EQ(colorRGBA(1, 2, 3), teamColorSchemes[7].textureColors.base);
    EXPECT_EQ(colorRGBA(4, 5, 6), teamColorSchemes[7].textureColors.stripe);
    EXPECT_EQ(colorRGBA(70, 80, 90), teamColorSchemes[3].trail[2]);
    // The digit at the end of the keyword BaseToTrailFactors2 selects the row; the keyword takes
    // no index among its arguments.
    EXPECT_EQ(0.5f, teamColorTrailFactors[2][0]);
    EXPECT_EQ(1.25f, teamColorTrailFactors[2][1]);
    EXPECT_EQ(70000, teamColorSpecularAdjust);
    EXPECT_EQ(colorRGBA(9, 8, 7), teamColorGlobals[TEAM_COLOR_CRATE]);
    // A component above 255 wraps instead of being held: 300 becomes 44.
    EXPECT_EQ(colorRGBA(300 & 0xFF, 1, 2), teamColorGlobals[TEAM_COLOR_RESOURCE]);
    EXPECT_EQ(colorRGBA(10, 20, 30), teamColorDefaults[0].base);
    // 99 appears only in the refused lines, so finding it anywhere would mean an out-of-range
    // index had been written to some entry.
    for (const TeamColorScheme& scheme : teamColorSchemes) {
        EXPECT_NE(colorRGBA(99, 99, 99), scheme.textureColors.base);
        EXPECT_NE(colorRGBA(99, 99, 99), scheme.textureColors.stripe);
        for (ColorRGBA trail : scheme.trail) {
            EXPECT_NE(colorRGBA(99, 99, 99), trail);
        }
    }
    EXPECT_NE(std::string::npos, warnings.find("TeamColors.script: no player 8 (0-7) in '8, 99, 99, 99'")) << warnings;
    EXPECT_NE(std::string::npos, warnings.find("no trail 4 (0-3) in '2, 4, 99, 99, 99'"));
    // TearDown does not restore this value. The lit colours are expected with 80000, where a
    // component of 100 gives 122; the script's 70000 would give 106.
    teamColorSpecularAdjust = 80000;
}

TEST_F(TeamColors, PlayingTheSecondRaceSwapsPlayersZeroAndOne)
{
    // Set before loading, because the swap is made while the script is loaded.
    PlayerRace = 1;
    load("BaseColor 0, 10, 0, 0\nStripeColor 0, 11, 0, 0\nBaseColor 1, 20, 0, 0\nStripeColor 1, 21, 0, 0\n");
    EXPECT_EQ(colorRGBA(20, 0, 0), teamColorSchemes[0].textureColors.base);
    EXPECT_EQ(colorRGBA(11, 0, 0), teamColorSchemes[1].textureColors.stripe);
    EXPECT_EQ(colorRGBA(10, 0, 0), teamColorDefaults[0].base) << "the defaults are the script's";
    EXPECT_EQ(colorRGBA(21, 0, 0), teamColorDefaults[1].stripe);
}

TEST_F(TeamColors, APlayersColoursTrailsAndEveryPlayersLitColours)
{
    // Each row holds the hue to add in turns, then the factors for lightness and saturation.
    teamColorTrailFactors[0][0] = 0.0f;
    teamColorTrailFactors[0][1] = 1.0f;
    teamColorTrailFactors[0][2] = 1.0f;
    teamColorTrailFactors[1][0] = 0.5f;
    teamColorTrailFactors[1][1] = 1.0f;
    teamColorTrailFactors[1][2] = 1.0f;
    teamColorTrailFactors[2][0] = 0.0f;
    teamColorTrailFactors[2][1] = 4.0f; // lightness held to 1: white
    teamColorTrailFactors[2][2] = 1.0f;
    const ColorRGBA base = colorRGBA(250, 100, 20);
    teamColorPlayerSet(2, base, colorRGBA(1, 2, 3));
    const TeamColorScheme& p = teamColorSchemes[2];
    EXPECT_EQ(base, p.textureColors.base);
    EXPECT_EQ(colorRGBA(1, 2, 3), p.textureColors.stripe);
    // {0, 1, 1} gives the base again, up to truncation.
    EXPECT_NEAR(250, int(colorRed(p.trail[0])), 1);
    EXPECT_NEAR(100, int(colorGreen(p.trail[0])), 1);
    EXPECT_NEAR(20, int(colorBlue(p.trail[0])), 1);
    // Half a turn of hue: orange to azure, lightness and saturation kept.
    EXPECT_NEAR(20, int(colorRed(p.trail[1])), 1);
    // Half a turn of hue mirrors the middle component between the outer two: 250 + 20 - 100 = 170,
    // while red and blue change places.
    EXPECT_NEAR(170, int(colorGreen(p.trail[1])), 1);
    EXPECT_NEAR(250, int(colorBlue(p.trail[1])), 1);
    EXPECT_EQ(colorRGBA(255, 255, 255), p.trail[2]);
    // Lit colours: toward zero, 250 x 80000 / 65536 = 305 held to 255.
    EXPECT_EQ(colorRGBA(250 * 10000 / 65536, 100 * 10000 / 65536, 20 * 10000 / 65536), p.ambient);
    // The factors are integers in which 65536 stands for 1: 250 * 36000 / 65536 = 137.
    EXPECT_EQ(colorRGBA(250 * 36000 / 65536, 100 * 36000 / 65536, 20 * 36000 / 65536), p.diffuse);
    EXPECT_EQ(colorRGBA(255, 100 * 80000 / 65536, 20 * 80000 / 65536), p.specular);
    EXPECT_EQ(p.ambient, p.litCopy[0]);
    EXPECT_EQ(p.specular, p.litCopy[2]);
    // Every other player's lit colours follow their own base.
    teamColorSchemes[5].textureColors.base = colorRGBA(100, 0, 0);
    // Player 5's base was written directly, without its lit colours. Setting player 2 recomputes
    // them for everybody, which gives 5 a diffuse red of 54.
    teamColorPlayerSet(2, base, colorRGBA(1, 2, 3));
    EXPECT_EQ(colorRGBA(100 * 36000 / 65536, 0, 0), teamColorSchemes[5].diffuse);
}

TEST_F(TeamColors, MultiplayerReplacesATooDarkBaseColour)
{
    const ColorRGBA dark = colorRGBA(40, 40, 40);
    teamColorPlayerSet(1, dark, colorRGBA(200, 200, 200));
    EXPECT_EQ(dark, teamColorSchemes[1].textureColors.base) << "kept in single player";
    netMultiplayerGame = 1;
    teamColorPlayerSet(1, dark, colorRGBA(200, 200, 200));
    EXPECT_EQ(colorRGBA(255, 62, 164), teamColorSchemes[1].textureColors.base);
    // The bright stripe is replaced too, so the pair is always substituted together.
    EXPECT_EQ(colorRGBA(255, 62, 164), teamColorSchemes[1].textureColors.stripe);
    // These cases fit a test on the brightest component: 117 in blue alone passes, while 40, 40,
    // 40 was refused although its sum is 120.
    teamColorPlayerSet(1, colorRGBA(0, 0, 117), colorRGBA(1, 1, 1));
    EXPECT_EQ(colorRGBA(0, 0, 117), teamColorSchemes[1].textureColors.base) << "117 is bright enough";
    teamColorPlayerSet(1, colorRGBA(116, 0, 0), colorRGBA(1, 1, 1));
    EXPECT_EQ(colorRGBA(255, 62, 164), teamColorSchemes[1].textureColors.base);
}

TEST_F(TeamColors, TheSampleScriptSetsEveryPlayerAndEveryGlobal)
{
    const std::string source = std::string(OV_SOURCE_DIR) + "/data/archive/TeamColors.script";
    // Cleared first, so that an entry the script leaves out stays 0 instead of keeping a value
    // from an earlier load.
    std::memset(teamColorSchemes, 0, sizeof teamColorSchemes);
    std::memset(teamColorGlobals, 0, sizeof teamColorGlobals);
    FILE* file = std::fopen(source.c_str(), "rb");
    ASSERT_NE(nullptr, file);
    std::string text(1 << 16, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), file));
    std::fclose(file);
    load(text);
    for (const TeamColorScheme& scheme : teamColorSchemes) {
        EXPECT_NE(0u, scheme.textureColors.base);
        EXPECT_NE(0u, scheme.textureColors.stripe);
    }
    for (ColorRGBA global : teamColorGlobals) {
        EXPECT_NE(0u, global);
    }
}
