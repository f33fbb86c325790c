// The tactical overlay's legend of the sensors map: a row per kind of ping
// seen within the linger time, in the order of the kinds, then the classes
// the last icon pass marked for the first player.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/fake_gl.h"
#include "../support/font_record.h"
#include "../support/sample_fonts.h"
#include "core/lang.h"
#include "ingame/ping.h"
#include "ingame/pinglocal.h"
#include "ingame/to.h"
#include "orders/sel.h"
#include "render/fontreg.h"
#include "render/prim.h"
#include "universe/type.h"
#include "universe/univ.h"

namespace {

constexpr PrimRect MAP = {0, 0, 1000, 800};

// The legend is drawn with recorded printing, so the tests compare the texts, their places and
// colours and need no real display.
class PingLegend : public ::testing::Test {
protected:
    void SetUp() override
    {
        keptFont = selFonts[2];
        selFonts[2] = fontRegAcquire("default.kff");
        toIconsReset(); // every class the shared empty outline
        // The icon pass normally fills these marks. Here they start empty and a test sets them by
        // hand.
        std::memset(toClassPresence, 0, sizeof toClassPresence);
        universe.time = 100.0f;
        pingTimesReset();
    }
    void TearDown() override
    {
        std::memset(toClassPresence, 0, sizeof toClassPresence);
        pingTimesReset();
        selFonts[2] = keptFont;
    }
    // Draws the legend once and returns what it printed, in order. The call also counts as seeing
    // the given kinds now, so later calls with 0 show what still lingers.
    std::vector<std::string> rows(uint32_t kinds)
    {
        // Without this the texts of earlier calls would be returned again.
        printed.clear();
        pingLegendDraw(&MAP, kinds);
        std::vector<std::string> texts;
        for (const PrintedText& t : printed.texts) {
            texts.push_back(t.text);
        }
        return texts;
    }

    // Members are constructed before SetUp runs, so the sample fonts exist when it acquires one.
    SampleFonts fonts;
    FakeGL gl;
    FontPrintRecord printed;
    FontHandle keptFont = 0;
};

TEST_F(PingLegend, ARowStaysForTheLingerTimeAfterItsKindWasLastSeen)
{
    EXPECT_TRUE(rows(0).empty()) << "nothing seen since the reset";
    const std::vector<std::string> both = {langStrings[strPingTO1], langStrings[strPingTO3]};
    EXPECT_EQ(both, rows(PING_BATTLE | PING_NEW_SHIP)) << "in the order of the kinds";
    // The limit is inclusive: at exactly lingerTime both rows remain, and 0.01 later they are
    // gone.
    universe.time += pingTweaks.lingerTime;
    EXPECT_EQ(both, rows(0)) << "still at the linger time";
    universe.time += 0.01f;
    EXPECT_TRUE(rows(0).empty());
    EXPECT_EQ(std::vector<std::string>{langStrings[strPingTO2]}, rows(PING_ANOMALY));
    pingTimesReset();
    EXPECT_TRUE(rows(0).empty()) << "a new game forgets what was seen";
}

TEST_F(PingLegend, TheClassesMarkedForTheFirstPlayerFollowThePingRows)
{
    // The first index is the class and the second the player.
    toClassPresence[CLASS_Frigate][0] = 1;
    toClassPresence[CLASS_Fighter][1] = 1; // another player's fighters: no line
    const std::vector<std::string> texts = rows(PING_HYPERSPACE);
    const std::vector<std::string> expected = {langStrings[strPingTO4], typeClassNiceName(CLASS_Frigate)};
    EXPECT_EQ(expected, texts);
    ASSERT_EQ(2u, printed.texts.size());
    // The class row is printed below the ping row, at a greater y.
    EXPECT_GT(printed.texts[1].y, printed.texts[0].y);
    EXPECT_EQ(0xFFFF4040u, printed.texts[1].colour);
}

} // namespace
