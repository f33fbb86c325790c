// The sensors map's player list on the test universe (two players, the
// local one first): the lines from the last player up, the alliance and
// bounty columns, a player who left drawn in the drop-out colour with why,
// a player out of the game given no line; and the line under the mouse.
#include <cstring>
#include <string>
#include <vector>

#include "../orders/orders_fixture.h"
#include "../support/fake_gl.h"
#include "../support/font_record.h"
#include "../support/sample_fonts.h"
#include "core/lang.h"
#include "core/maingame.h"
#include "core/tweakfiles.h"
#include "ingame/sm.h"
#include "net/bounty.h"
#include "net/netcmd.h"
#include "net/netglue.h"
#include "orders/sel.h"
#include "render/fontreg.h"
#include "render/glfont.h"
#include "script/sp.h"
#include "ui/hr.h"
#include "ui/mouse.h"

namespace {

// The list's margins as "sensors.script" leaves them by default.
constexpr int32_t MARGIN_X = 4, MARGIN_Y = 3;
// Lines are stacked up from the bottom edge, y1 = 320, so x0 and y1 are the two sides the expected
// positions are worked out from. The swatch of a line starts at 10 + 4 = 14.
constexpr SelRect LIST = {10, 0, 1000, 320};

// Runs the list's drawing and hit test against a recorded font. The printed texts land in printed
// with their position and colour, and the tests compare them with positions worked out from the
// font height h.
class PlayerList : public OrdersTest {
protected:
    // The font has to be selected before glfontHeight is read, because h is the height of the
    // selected font and every expected line position depends on it. The whole name table is saved
    // before the two short names overwrite its first entries.
    void SetUp() override
    {
        OrdersTest::SetUp();
        keptFont = selFonts[2];
        selFonts[2] = fontRegAcquire("default.kff");
        glfontSelect(selFonts[2]);
        h = glfontHeight();
        std::memcpy(keptNames, playerNameTable, sizeof keptNames);
        std::strcpy(playerNameTable[0], "Ann");
        std::strcpy(playerNameTable[1], "Bob");
        keptBounty = gameDescription.bountySize;
        singlePlayerGame = 0;
    }
    // The names, bounty option, player states, alliances and font slot are globals, so they are
    // put back here before the base fixture takes its own state down.
    void TearDown() override
    {
        std::memcpy(playerNameTable, keptNames, sizeof keptNames);
        gameDescription.bountySize = keptBounty;
        netcmdPlayerState[1] = NETCMD_PLAYER_READY;
        universe.players[1].state = 0;
        universe.players[0].allies = universe.players[1].allies = 0;
        selFonts[2] = keptFont;
        OrdersTest::TearDown();
    }
    // The top of the line n lines above the lowest.
    int32_t lineTop(int32_t n) const { return LIST.y1 - MARGIN_Y - h - n * (h + MARGIN_Y); }
    // Matches the top exactly and keeps the printing order, so index 0 is the name and the later
    // entries are the columns to its right.
    std::vector<PrintedText> textsAt(int32_t top) const
    {
        std::vector<PrintedText> line;
        for (const PrintedText& t : printed.texts) {
            if (t.y == top) {
                line.push_back(t);
            }
        }
        return line;
    }
    // The hit test takes the mouse position from the globals, not from arguments. It returns a
    // player's index, or -1 when no line is hit.
    int32_t hitAt(int32_t x, int32_t y) const
    {
        mouseCursorX = x;
        mouseCursorY = y;
        return smPlayerListHit(&LIST);
    }

    SampleFonts fonts;
    FakeGL gl;
    FontPrintRecord printed;
    FontHandle keptFont = 0;
    int32_t h = 0;
    char keptNames[MAIN_PLAYER_NAMES][MAIN_PLAYER_NAME_BYTES];
    uint8_t keptBounty = 0;
};

TEST_F(PlayerList, TheLastPlayerIsLowestWithItsAllianceAndBountyColumns)
{
    ASSERT_GT(h, 0);
    // Alliances are bit masks with bit n standing for player n, so 1u << 1 marks player 1 as an
    // ally of player 0. Both directions are set to make the alliance mutual.
    universe.players[0].allies = 1u << 1;
    universe.players[1].allies = 1u << 0;
    universe.players[1].bountyLevel = 42;
    gameDescription.bountySize = 1;
    smPlayerListDraw(&LIST);
    const std::vector<PrintedText> bob = textsAt(lineTop(0)), ann = textsAt(lineTop(1));
    ASSERT_EQ(3u, bob.size());
    EXPECT_EQ("Bob", bob[0].text);
    EXPECT_EQ(LIST.x0 + MARGIN_X + h + 4, bob[0].x) << "after the swatch and the text margin";
    EXPECT_EQ(langStrings[strPlayersAllied], bob[1].text);
    EXPECT_EQ(alliescolor, bob[1].colour);
    EXPECT_EQ("B: 42", bob[2].text);
    EXPECT_EQ(0xFFFFFFFFu, bob[2].colour);
    ASSERT_EQ(2u, ann.size()) << "the local player is not allied with himself";
    EXPECT_EQ("Ann", ann[0].text);
    EXPECT_EQ(bob[2].x, ann[1].x) << "the bounty column starts after the alliance text's width anyway";
}

TEST_F(PlayerList, PlayersWhoLeftAreGreyedAndPlayersOutOfTheGameHaveNoLine)
{
    struct Row {
        const char* what;
        int32_t netState, bounty;
        std::vector<std::string> bobTexts;
    };
    const Row rows[] = {
        {"quit, bounties off", NETCMD_PLAYER_LEFT, BOUNTY_OPTION_OFF, {"Bob", langStrings[strQuit]}},
        {"dropped out", NETCMD_PLAYER_DROPPED, 0, {"Bob", "B: 0", langStrings[strDroppedOut]}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The record grows with each drawing, and both rows print at the same height, so without
        // this the second row would also find the first one's texts.
        printed.clear();
        netcmdPlayerState[1] = row.netState;
        gameDescription.bountySize = uint8_t(row.bounty);
        universe.players[1].bountyLevel = 0;
        smPlayerListDraw(&LIST);
        std::vector<std::string> texts;
        for (const PrintedText& t : textsAt(lineTop(0))) {
            texts.push_back(t.text);
            EXPECT_EQ(HorseRaceDropoutColor, t.colour) << t.text;
        }
        EXPECT_EQ(row.bobTexts, texts);
    }
    // The connection is made normal again so that the player's state alone accounts for the
    // missing line.
    netcmdPlayerState[1] = NETCMD_PLAYER_READY;
    gameDescription.bountySize = BOUNTY_OPTION_OFF;
    universe.players[1].state = 1;
    printed.clear();
    smPlayerListDraw(&LIST);
    ASSERT_EQ(1u, printed.texts.size());
    EXPECT_EQ("Ann", printed.texts[0].text);
    EXPECT_EQ(lineTop(0), printed.texts[0].y) << "the local player takes the lowest line";
}

TEST_F(PlayerList, TheLineUnderTheMouseIsHitButNeverTheLocalPlayers)
{
    ASSERT_GT(h, 0);
    const int32_t left = LIST.x0 + MARGIN_X;
    // One past the name's last pixel: 14 for the swatch, then h for its width, 4 for the text
    // margin and the width of the name. The hit area is half open, so right - 1 hits and right
    // does not; vertically, the line's top hits and top + h does not.
    const int32_t right = left + h + 4 + glfontWidth("Bob");
    struct Row {
        const char* what;
        int32_t x, y, hit;
    };
    const Row rows[] = {
        {"the swatch", left, lineTop(0) + h / 2, 1},
        {"the top edge", left + 1, lineTop(0), 1},
        {"the bottom edge is outside", left + 1, lineTop(0) + h, -1},
        {"the name's last pixel", right - 1, lineTop(0), 1},
        {"past the name", right, lineTop(0), -1},
        {"left of the swatch", left - 1, lineTop(0), -1},
        {"the local player's line", left + 1, lineTop(1) + 1, -1},
        {"above the list", left + 1, lineTop(2), -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.hit, hitAt(row.x, row.y));
    }
}

} // namespace
