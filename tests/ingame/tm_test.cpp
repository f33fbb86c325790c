// The trader on its sample screen: prices and their scale, the trade states
// by identifier, the dialogue texts, the refusals to open and what opening
// and leaving change, the list's clicks and its bottom, buying, the mission
// library's trader calls, and the saved section.
#include "gameview_fixture.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../support/font_record.h"
#include "../support/sample_fonts.h"
#include "../support/temp_folder.h"
#include "core/sgchunk.h"
#include "core/tweakfiles.h"
#include "ingame/rm.h"
#include "ingame/tb.h"
#include "ingame/tm.h"
#include "ingame/tmlocal.h"
#include "net/net.h"
#include "render/glfont.h"
#include "render/rnd.h"
#include "script/qivtrade.h"
#include "script/sp.h"
#include "ui/fe.h"
#include "universe/univtick.h"

namespace {

// Sells technologies to player 0 through the trader's screen and checks the money, the research
// bits and the dialogue state that result. Tests offer technologies by identifier, open the
// screen, then call the atoms' own draw, process and callback functions directly instead of
// sending mouse events. Drawing the list matters to the flow: it counts what the player can
// afford, may choose a purchase and gives the region its click handler, so it comes before a
// click. These constants are technology numbers, used both as table indexes and as bit positions
// in the researched mask.
constexpr int32_t NEW_ALLOYS = 0, MASS_DRIVE_1KT = 1, CHASSIS1 = 6, ION_WEAPONS = 16;

// Gives each test an unlocked trader with nothing on offer, a price scale of 100 and a player
// holding 1000 units, and closes the screen afterwards if the test left it open.
class Trader : public GameScreensTest {
protected:
    PlayerRecord* player = &universe.players[0];

    void SetUp() override
    {
        GameScreensTest::SetUp();
        // The fonts "Tweak.script" names.
        std::snprintf(TM_TechListFont, sizeof TM_TechListFont, "%s", "OV_EuroseCond_11.kff");
        std::snprintf(TM_Font, sizeof TM_Font, "%s", "Arial_12.kff");
        tmInit();
        tmReset();
        // tmReset is not relied on for the scale and the lock, so both are set by hand here and
        // again in TearDown.
        tmPriceScale = 100;
        tmLocked = 0;
        tbLockFlags = 0;
        singlePlayerGame = 1;
        universe.curPlayer = player;
        universe.curPlayerIndex = 0;
        rmPlayerInit(player, 1, 0);
        player->resourceUnits = 1000;
    }
    void TearDown() override
    {
        // Some tests end with the screen open. Leaving through the button's callback gives back
        // the bar's lock and the scene before the trader is shut down.
        if (tmScreenIsOpen() != 0) {
            press("TM_Leave");
        }
        tmExit();
        tmReset();
        TM_TechListFont[0] = '\0';
        TM_Font[0] = '\0';
        tmPriceScale = 100;
        tmLocked = 0;
        // Drops an input lock a test took in the script's name; with none held the call does
        // nothing.
        spGameInputUnlock();
        // Tests grant technologies to this shared player record, so its research is set up afresh
        // for whatever runs next.
        rmPlayerInit(player, 1, 0);
        singlePlayerGame = 0;
        tbLockFlags = 0;
        GameScreensTest::TearDown();
    }
    static FibAtom* atom(const char* name) { return feAtomFind(feScreenFind("Trader_Interface"), name); }
    // Runs the atom's callback by name, with no pointer position or button state involved. The
    // screen must be open.
    static void press(const char* name) { feCallbackRun(name, atom(name), 0); }
    static Region* region(const char* name) { return atom(name)->region; }
    // Draws the atom's region as the render pass does.
    static void draw(const char* name) { region(name)->draw(region(name)); }
    // A press on the list at the technology's line, through the process
    // function the list's drawing gave its region.
    static void click(uint32_t event, int32_t technology)
    {
        Region* list = region("TM_TechList");
        mouseCursorY = -1;
        // Walks down the region until a row belongs to the technology and stops there, leaving
        // mouseCursorY at -1 if none does. The handler finds the entry from that global.
        for (int32_t y = list->y0; y < list->y1 && mouseCursorY < 0; ++y) {
            mouseCursorY = tmListEntryAt(list, y) == technology ? y : -1;
        }
        // A fatal failure in a helper returns only from the helper, so the test itself goes on
        // after it.
        ASSERT_GE(mouseCursorY, 0) << "technology " << technology << " is not listed";
        // The list must have been drawn since the screen opened, otherwise the region does not yet
        // have the handler expected here.
        list->process(list, list->id, event, 0);
    }
    static void offer(std::initializer_list<const char*> names, int32_t price)
    {
        for (const char* name : names) {
            qivTechOfferForSale(name);
            qivTechSetPrice(name, price);
        }
    }
    SampleFonts fonts;
};

TEST_F(Trader, ThePriceIsTheScaledBasePriceCutTowardZero)
{
    const struct {
        int16_t scale;
        int32_t base;
        // The cost is scale times base over 100: 33 x 10 gives 3.3 and 50 x 7 gives 3.5, and both
        // become 3.
        int32_t cost;
    } rows[] = {{150, 100, 150}, {33, 10, 3}, {100, 100, 100}, {50, 7, 3}};
    for (const auto& row : rows) {
        tmPriceScaleSet(row.scale);
        tmTechPriceSet("Chassis1", row.base);
        EXPECT_EQ(row.cost, tmTechCost(CHASSIS1)) << row.scale << " x " << row.base;
    }
    EXPECT_EQ(50u, tmPriceScaleGet());
    // The base price is still 7 from the last row, so at a scale of 100 the cost is 7: seven units
    // are enough and six are not.
    tmPriceScaleSet(100);
    player->resourceUnits = 7;
    EXPECT_TRUE(tmTechAffordable(CHASSIS1)) << "exactly the units held";
    player->resourceUnits = 6;
    EXPECT_FALSE(tmTechAffordable(CHASSIS1));
    EXPECT_EQ(100, tmTechPriceGet("NewAlloys")) << "every base price starts at 100";
}

TEST_F(Trader, TradeStatesByIdentifierAndABoughtTechnologyStaysBought)
{
    tmTechForSaleSet("IonWeapons");
    EXPECT_EQ(1, tmTechForSale("IonWeapons"));
    EXPECT_EQ(0, tmTechBought("IonWeapons"));
    tmTechBoughtSet("IonWeapons");
    EXPECT_EQ(1, tmTechBought("IonWeapons"));
    EXPECT_NE(0u, player->research.researched & (1u << ION_WEAPONS)) << "bought: the player has it";
    // Bought is a final state for this call. If offering reset it, the player could be charged
    // twice for the same technology.
    tmTechForSaleSet("IonWeapons");
    EXPECT_EQ(1, tmTechBought("IonWeapons")) << "offering again changes nothing";
    EXPECT_EQ(0, tmTechForSale("IonWeapons"));

    // An unknown identifier is ignored by the setters and read back as 0, so a misspelt name in a
    // script changes no table.
    tmTechForSaleSet("NoSuchTech");
    tmTechPriceSet("NoSuchTech", 5);
    EXPECT_EQ(0, tmTechForSale("NoSuchTech"));
    EXPECT_EQ(0, tmTechPriceGet("NoSuchTech"));

    tmTechPriceSet("Chassis1", 400);
    tmTechMakeAvailable("Chassis1");
    // The reset clears trade states and permissions but leaves the base prices, so a price set in
    // one game is still there in the next.
    tmReset();
    EXPECT_EQ(TM_TECH_NOT_OFFERED, tmTechTradeState[ION_WEAPONS]);
    EXPECT_EQ(0, tmTechAvailableGet("Chassis1")) << "a new game clears the permissions";
    EXPECT_EQ(400, tmTechPriceGet("Chassis1")) << "prices hold across games";
}

TEST_F(Trader, DialogueTextsAreCopiesAndAStateWithoutOneShowsTheGreeting)
{
    const std::string greeting = tmDialogTextShown();
    char text[] = "Too rich for you.";
    qivTraderDialogue(TM_DIALOG_CANT_AFFORD, text);
    // The caller's buffer is overwritten after the call. Had the trader kept the pointer, the
    // shown text would change with it.
    std::strcpy(text, "changed");
    tmDialogState = TM_DIALOG_CANT_AFFORD;
    EXPECT_STREQ("Too rich for you.", tmDialogTextShown());
    qivTraderDialogue(TM_DIALOG_CANT_AFFORD, "Come back richer.");
    EXPECT_STREQ("Come back richer.", tmDialogTextShown());
    // Source and destination are the same stored string here, so the copy has to be made before
    // the old text is released.
    qivTraderDialogue(TM_DIALOG_CANT_AFFORD, tmDialogText[TM_DIALOG_CANT_AFFORD]);
    EXPECT_STREQ("Come back richer.", tmDialogTextShown()) << "a line set to itself";
    // Null removes the line, and the state then falls back to the greeting.
    qivTraderDialogue(TM_DIALOG_CANT_AFFORD, nullptr);
    EXPECT_EQ(greeting, tmDialogTextShown());
    // The two indexes lie just outside the valid range, which runs from 0 to TM_DIALOG_TEXTS - 1;
    // both calls must leave the table alone.
    for (int32_t state : {-1, TM_DIALOG_TEXTS}) {
        qivTraderDialogue(state, "no such line");
    }
    // With no entry set the greeting was still shown above, so that text does not come from this
    // table.
    for (const char* kept : tmDialogText) {
        EXPECT_EQ(nullptr, kept);
    }
}

TEST_F(Trader, OpeningIsRefusedWhileLockedInPlaybackPausedOrOpen)
{
    // Pointers to the flags let one loop raise them in turn. A flag is cleared before the next is
    // set, so a refusal has a single cause.
    const struct {
        const char* why;
        int32_t* flag;
    } refusals[] = {{"locked", &tmLocked}, {"playback", &netPlayback}, {"paused", &univPaused}};
    for (const auto& r : refusals) {
        *r.flag = 1;
        EXPECT_EQ(0, tmScreenOpen(mrGameRegion)) << r.why;
        EXPECT_EQ(0, tmScreenIsOpen()) << r.why;
        *r.flag = 0;
    }
    qivTraderBlock(1);
    qivTraderOpen();
    EXPECT_EQ(0, qivTraderIsOpen()) << "the script's block";
    qivTraderBlock(0);
    qivTraderOpen();
    EXPECT_EQ(1, qivTraderIsOpen());
    EXPECT_EQ(0, tmScreenOpen(mrGameRegion)) << "open already";
}

TEST_F(Trader, OpeningAndLeavingTakeAndGiveBackOnlyTheirOwn)
{
    spGameInputLock(SP_LOCK_INTERFACE); // a script's lock, held across the trader
    // The script's lock has already set its own bit in the bar's flags. Starting from a non-zero
    // value shows whether the trader adds and removes just its bit.
    const uint32_t before = tbLockFlags;
    offer({"MassDrive1Kt", "Chassis1"}, 100);
    ASSERT_EQ(1, tmScreenOpen(mrGameRegion));
    EXPECT_EQ(before | TB_LOCK_TRADER, tbLockFlags);
    EXPECT_EQ(0, mrSceneShown);
    EXPECT_EQ(1, rndManagerScreenOn);
    EXPECT_EQ(TM_DIALOG_GREETING, tmDialogState);
    // Numbers 1 and 6 are for sale, and opening takes the lower.
    EXPECT_EQ(MASS_DRIVE_1KT, tmScreen.purchase) << "the lowest technology for sale";
    EXPECT_EQ(MASS_DRIVE_1KT, tmScreen.shown);
    press("TM_Leave");
    EXPECT_EQ(0, tmScreenIsOpen());
    EXPECT_EQ(before, tbLockFlags);
    EXPECT_EQ(1, spGameInputLocked) << "leaving keeps the script's input lock";
    EXPECT_EQ(1, mrSceneShown);
    EXPECT_EQ(0, rndManagerScreenOn);
    EXPECT_EQ(-1, tmScreen.purchase);

    // A game that ends with the trader open takes its screen along; the next
    // game's start lets it open again.
    ASSERT_EQ(1, tmScreenOpen(mrGameRegion));
    // Deleting the screen bypasses the leave button, so the lock bit and the manager screen switch
    // are still set. tmReset has to forget the screen and undo both, or the next opening would be
    // refused.
    feScreenDelete(tmScreen.base, 0);
    tmReset();
    EXPECT_EQ(0, tmScreenIsOpen());
    EXPECT_EQ(before, tbLockFlags);
    EXPECT_EQ(0, rndManagerScreenOn);
    EXPECT_EQ(1, tmScreenOpen(mrGameRegion));
}

TEST_F(Trader, WithNothingForSaleNothingIsChosenAndAcceptingDoesNothing)
{
    ASSERT_EQ(1, tmScreenOpen(mrGameRegion));
    // The drawing chooses a purchase when none is set, so it is run to show that an empty offer
    // leaves -1 in place.
    draw("TM_TechList");
    EXPECT_EQ(-1, tmScreen.purchase);
    EXPECT_EQ(-1, tmScreen.shown);
    press("TM_AcceptOffer");
    EXPECT_EQ(1000, player->resourceUnits);
    EXPECT_EQ(TM_DIALOG_GREETING, tmDialogState);
}

TEST_F(Trader, ClicksChooseOrShowAndBuyingPaysAndGrants)
{
    offer({"NewAlloys", "IonWeapons"}, 2000); // more than the player holds
    offer({"Chassis1"}, 300);
    qivTraderDialogue(TM_DIALOG_CANT_AFFORD, "You cannot pay for that.");
    ASSERT_EQ(1, tmScreenOpen(mrGameRegion));
    EXPECT_EQ(NEW_ALLOYS, tmScreen.purchase) << "opening takes the first for sale, affordable or not";
    // Clearing the choice hands it to the drawing, which follows another rule than opening:
    // NewAlloys at 2000 is passed over and Chassis1 at 300 taken.
    tmScreen.purchase = -1;
    draw("TM_TechList");
    EXPECT_EQ(CHASSIS1, tmScreen.purchase) << "the list takes the first the player can pay";
    EXPECT_EQ(1, tmScreen.affordable);

    click(RPE_LEFT_DOWN, ION_WEAPONS);
    EXPECT_EQ(TM_DIALOG_CANT_AFFORD, tmDialogState);
    EXPECT_STREQ("You cannot pay for that.", tmDialogTextShown());
    EXPECT_EQ(CHASSIS1, tmScreen.purchase) << "an unaffordable click chooses nothing";
    click(RPE_RIGHT_DOWN, ION_WEAPONS);
    EXPECT_EQ(ION_WEAPONS, tmScreen.shown) << "the right button only shows";
    EXPECT_EQ(CHASSIS1, tmScreen.purchase);
    click(RPE_LEFT_DOWN, CHASSIS1);
    EXPECT_EQ(TM_DIALOG_SELECTED, tmDialogState);
    EXPECT_EQ(CHASSIS1, tmScreen.shown);

    press("TM_AcceptOffer");
    // 1000 - 300 = 700.
    EXPECT_EQ(700, player->resourceUnits);
    EXPECT_EQ(1, tmTechBought("Chassis1"));
    EXPECT_NE(0u, player->research.researched & (1u << CHASSIS1));
    EXPECT_EQ(-1, tmScreen.purchase);
    EXPECT_EQ(-1, tmScreen.shown);
    // The answer after a sale depends on the affordable count of the last drawing, which was 1 and
    // still included the technology just bought.
    EXPECT_EQ(TM_DIALOG_BOUGHT, tmDialogState) << "the last list counted an affordable one";
    draw("TM_TechList");
    // The two left cost 2000 each against 700 units, so the new count is 0 and no purchase is
    // chosen.
    EXPECT_EQ(0, tmScreen.affordable);
    EXPECT_EQ(-1, tmScreen.purchase);

    // Chosen while affordable, then too dear: the accept only answers.
    tmTechTradeState[CHASSIS1] = TM_TECH_FOR_SALE;
    // The state was written straight into the table, because offering a bought technology through
    // the script call changes nothing.
    click(RPE_LEFT_DOWN, CHASSIS1);
    // The cost is checked again on accepting, not only on the click: 10 units no longer cover 300,
    // so nothing is paid.
    player->resourceUnits = 10;
    press("TM_AcceptOffer");
    EXPECT_EQ(TM_DIALOG_CANT_AFFORD, tmDialogState);
    EXPECT_EQ(10, player->resourceUnits);
    // The refusal kept the choice, so the same button now buys. The list was last drawn with a
    // count of 0, which gives the answer that none are left.
    player->resourceUnits = 300;
    press("TM_AcceptOffer");
    EXPECT_EQ(TM_DIALOG_BOUGHT_NONE_LEFT, tmDialogState);
}

TEST_F(Trader, AnOfferedTechnologyThePlayerResearchesLeavesTheListAtTheNextDrawing)
{
    int32_t table[RM_TABLE_ENTRIES] = {};
    // One unit of research time lets the lab finish within a few updates. The table is a local of
    // this test, so research that uses it has to run before the test returns.
    table[RM_TIME_AT + CHASSIS1] = 1;
    player->research.depTable = table;
    offer({"Chassis1", "IonWeapons"}, 100);
    ASSERT_EQ(1, tmScreenOpen(mrGameRegion));
    draw("TM_TechList");
    EXPECT_EQ(2, tmScreen.affordable);
    rmLabAdd(player);
    rmLabAssign(player, 0, CHASSIS1);
    // The loop is bounded so that research which never completes fails the check below instead of
    // hanging.
    for (int step = 0; step < 4 && (player->research.researched & (1u << CHASSIS1)) == 0; ++step) {
        rmResearchUpdate();
    }
    ASSERT_NE(0u, player->research.researched & (1u << CHASSIS1));
    // No trader call reports the finished research. The drawing itself notices it and drops the
    // entry, so the count falls from 2 to 1.
    draw("TM_TechList");
    EXPECT_EQ(1, tmScreen.affordable);
    Region* list = region("TM_TechList");
    for (int32_t y = list->y0; y < list->y1; ++y) {
        // Each pixel row is probed, because a leftover click area would let the player buy what is
        // already researched.
        EXPECT_NE(CHASSIS1, tmListEntryAt(list, y)) << y;
    }
}

TEST_F(Trader, EntriesThatReachTheListsBottomAreNeitherDrawnNorClickable)
{
    for (int32_t t = 0; t < RM_TECHNOLOGIES; ++t) {
        tmTechTradeStateSet(t, TM_TECH_FOR_SALE);
    }
    tmTechPriceSet("NewAlloys", 1);
    ASSERT_EQ(1, tmScreenOpen(mrGameRegion));
    draw("TM_TechList");
    // Everything is for sale at a price the player can pay, so the affordable count equals the
    // number of lines drawn.
    const int32_t drawn = tmScreen.affordable;
    ASSERT_GT(drawn, 0);
    ASSERT_LT(drawn, RM_TECHNOLOGIES) << "the sample list is shorter than thirty lines";
    Region* list = region("TM_TechList");
    int32_t last = -1;
    for (int32_t y = list->y0; y < list->y1; ++y) {
        last = std::max(last, tmListEntryAt(list, y));
    }
    // Entries stand in technology order from 0, so with n lines drawn the highest number that
    // answers a probe is n - 1.
    EXPECT_EQ(drawn - 1, last) << "the lines drawn are the lines that take clicks";
    // The bottom row lies in the space too small for another full entry. A right click there must
    // leave nothing shown.
    mouseCursorY = list->y1 - 1;
    tmScreen.shown = -1;
    list->process(list, list->id, RPE_RIGHT_DOWN, 0);
    EXPECT_EQ(-1, tmScreen.shown);
}

TEST_F(Trader, EachOfferIsPrintedInItsColourWithItsCostAndTheUnitsAtTheRight)
{
    offer({"NewAlloys"}, 2000);
    offer({"Chassis1", "IonWeapons"}, 200);
    tmPriceScaleSet(150);
    ASSERT_EQ(1, tmScreenOpen(mrGameRegion));
    // Opening chose NewAlloys, the lowest number, so the choice is moved to Chassis1 to get the
    // three colours in one drawing: too dear, chosen and plain.
    tmScreen.purchase = CHASSIS1;
    FontPrintRecord printed;
    draw("TM_TechList");
    ASSERT_EQ(3u, printed.texts.size());
    const uint32_t colours[] = {TM_CantAffordTextColor, TM_SelectionTextColor, TM_StandardTextColor};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(colours[k], printed.texts[k].colour) << k;
        EXPECT_EQ(region("TM_TechList")->x0 + 9, printed.texts[k].x);
    }
    // Written out, the second line's y is the first's plus the font height plus 2.
    EXPECT_EQ(printed.texts[0].y + 2, printed.texts[1].y - glfontHeight()) << "a line height and 2 apart";
    printed.clear();
    draw("TM_CostList");
    ASSERT_EQ(3u, printed.texts.size());
    // At a scale of 150 the base prices of 2000 and 200 cost 3000 and 300. The player's 1000 units
    // cover only the second.
    EXPECT_EQ("3000", printed.texts[0].text);
    EXPECT_EQ("300", printed.texts[1].text);
    EXPECT_EQ(TM_CantAffordTextColor, printed.texts[0].colour);
    // This is the chosen technology, yet the cost list prints it in the standard colour; the
    // selection colour belongs to the name list.
    EXPECT_EQ(TM_StandardTextColor, printed.texts[1].colour);
    printed.clear();
    draw("TM_XRUs");
    ASSERT_EQ(1u, printed.texts.size());
    EXPECT_EQ("1000", printed.texts[0].text);
    // The width has to be measured in the font the number was printed with. Its right end stands 2
    // pixels inside the region.
    const FontHandle kept = glfontSelect(tmScreen.listFont);
    EXPECT_EQ(region("TM_XRUs")->x1 - 2, printed.texts[0].x + glfontWidth("1000"));
    glfontSelect(kept);
}

TEST_F(Trader, TheShownTechnologysNameHeadsTheInformationBoxAndNothingShownLeavesItEmpty)
{
    offer({"Chassis1"}, 100);
    ASSERT_EQ(1, tmScreenOpen(mrGameRegion));
    const Region* box = region("TM_TechInfo");
    FontPrintRecord printed;
    draw("TM_TechInfo");
    // The image is drawn after the information box, so the first recorded text is the box's
    // heading.
    draw("TM_TechImage");
    ASSERT_FALSE(printed.texts.empty());
    EXPECT_EQ(rmTechDisplayName(CHASSIS1, 0), printed.texts[0].text);
    EXPECT_EQ(box->x0 + 15, printed.texts[0].x);
    EXPECT_EQ(box->y0 + 5, printed.texts[0].y);
    EXPECT_EQ(TM_SelectionTextColor, printed.texts[0].colour);
    tmScreen.shown = -1;
    printed.clear();
    draw("TM_TechInfo");
    draw("TM_TechImage");
    EXPECT_TRUE(printed.texts.empty());
}

TEST_F(Trader, DialogueLinesBreakAtTheBoxWidthAndALineFeedKeepsTheWordBeforeIt)
{
    ASSERT_EQ(1, tmScreenOpen(mrGameRegion));
    const Region* box = region("TM_Dialog");
    const FontHandle kept = glfontSelect(tmScreen.dialogFont);
    std::string word = "W";
    // The word grows until it and "Hello " together are just too wide for the box less 15 pixels,
    // which forces the wrapping decision whatever the font's metrics.
    while (glfontWidth(("Hello " + word).c_str()) <= box->x1 - box->x0 - 15) {
        word += "W";
    }
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } rows[] = {
        {"Hello " + word + " tail", {"Hello", word + " tail"}},
        {"Hello " + word + "\nNext", {"Hello " + word, "Next"}},
    };
    for (const auto& row : rows) {
        tmDialogTextSet(TM_DIALOG_GREETING, row.text.c_str());
        // A new record for each row keeps index 0 on that row's first line.
        FontPrintRecord printed;
        draw("TM_Dialog");
        std::vector<std::string> lines;
        for (const PrintedText& text : printed.texts) {
            lines.push_back(text.text);
            EXPECT_EQ(box->x0 + 15, text.x);
        }
        EXPECT_EQ(row.lines, lines) << row.text;
        ASSERT_FALSE(printed.texts.empty());
        EXPECT_EQ(box->y0 + 5 + glfontHeight() + glfontHeight() / 2, printed.texts[0].y);
    }
    glfontSelect(kept);
}

TEST_F(Trader, TheSavedSectionBringsEverythingBackButTheScale)
{
    tmTechMakeAvailable("Chassis1");
    tmTechForSaleSet("IonWeapons");
    tmTechBoughtSet("NewAlloys");
    tmTechPriceSet("IonWeapons", 1234);
    tmDialogTextSet(0, "Hello");
    // An empty text is not the same as no text: entry 5 must come back as "" while the unset entry
    // 1 stays null.
    tmDialogTextSet(5, "");
    tmLockSet(1);
    tmPriceScaleSet(80);
    TempFolder folder;
    const std::string path = folder.path() + "/trader.sav";
    ASSERT_TRUE(sgWriteFile(path.c_str(), tmSave));
    const std::string bytes = readWholeFile(path);

    // What was saved is now cleared or given another value, so the checks after loading cannot
    // pass on leftovers.
    tmReset();
    tmTechPriceSet("IonWeapons", 100);
    tmDialogTextSet(0, "Other");
    tmLockSet(0);
    tmPriceScaleSet(60);
    ASSERT_EQ(0, sgReadBegin(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_TRUE(tmLoad());
    // The loader must use up exactly what the saver wrote, or a section after this one would be
    // read from the wrong place.
    EXPECT_TRUE(sgReadAtEnd());
    sgReadEnd();
    EXPECT_EQ(1, tmTechAvailableGet("Chassis1"));
    EXPECT_EQ(1, tmTechForSale("IonWeapons"));
    EXPECT_EQ(1, tmTechBought("NewAlloys"));
    EXPECT_EQ(1234, tmTechPriceGet("IonWeapons"));
    EXPECT_STREQ("Hello", tmDialogText[0]);
    EXPECT_EQ(nullptr, tmDialogText[1]);
    EXPECT_STREQ("", tmDialogText[5]);
    EXPECT_EQ(1, tmLocked);
    EXPECT_EQ(60u, tmPriceScaleGet()) << "the scale is not saved";

    // A trade state no trader writes refuses the section and keeps the tables.
    ASSERT_TRUE(sgWriteFile(path.c_str(), [] {
        // One zeroed buffer serves the three blocks. The first is half as long, at 2 bytes per
        // entry, and is written before the buffer is spoilt.
        uint8_t zeros[4 * TM_TECH_FLAGS] = {};
        sgBlockWrite(zeros, 2 * TM_TECH_FLAGS);
        // Entries here take 4 bytes, so technology 16 starts at byte 64, and its low byte becomes
        // the state 3.
        zeros[4 * ION_WEAPONS] = 3;
        sgBlockWrite(zeros, 4 * TM_TECH_FLAGS);
        sgBlockWrite(zeros, 4 * TM_TECH_FLAGS);
        for (int32_t k = 0; k < TM_DIALOG_TEXTS; ++k) {
            // These texts follow the bad state in the section. If any were stored before the
            // refusal, "Hello" would be lost.
            sgStringWrite("lost");
        }
        sgIntWrite(0);
    }));
    const std::string damaged = readWholeFile(path);
    ASSERT_EQ(0, sgReadBegin(reinterpret_cast<const uint8_t*>(damaged.data()), damaged.size()));
    EXPECT_FALSE(tmLoad());
    EXPECT_TRUE(sgReadFailed());
    sgReadEnd();
    // The state, price, text and lock are still those of the good load, so a refused section is
    // not applied in part.
    EXPECT_EQ(1, tmTechForSale("IonWeapons"));
    EXPECT_EQ(1234, tmTechPriceGet("IonWeapons"));
    EXPECT_STREQ("Hello", tmDialogText[0]);
    EXPECT_EQ(1, tmLocked);
}

} // namespace
