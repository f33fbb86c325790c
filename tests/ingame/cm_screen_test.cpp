// The construction manager screen driven through its sample screen: the
// refusals to open, the factory choice, the lists' visibility and scrolling,
// clicks on the list and held arrows, and the Build, Cancel, Pause and Close
// buttons.
#include "gameview_fixture.h"

#include "../support/sample_fonts.h"
#include "core/file.h"
#include "core/mainmenu.h"
#include "core/tweakfiles.h"
#include "ingame/cm.h"
#include "ingame/rm.h"
#include "ingame/sm.h"
#include "ingame/sv.h"
#include "ingame/tb.h"
#include "net/net.h"
#include "net/netglue.h"
#include "platform/keys.h"
#include "script/sp.h"
#include "ui/fe.h"
#include "universe/shipstatics.h"
#include "universe/univcaps.h"
#include "universe/univtick.h"

namespace {

// Each test opens the construction screen for one factory, on the first mothership of player 0,
// and drives it by calling the region processors and button callbacks directly instead of going
// through platform input. Ships asked for first gather as pending numbers in the list entries, and
// Build moves them into the factory's rows, where cmFactoriesUpdate works on them. The tests
// therefore check three shared places: cmShipList, the rows and cmScreen. The list and region
// helpers work only while the screen is open.
class ConstructionScreen : public GameScreensTest {
protected:
    PlayerRecord* player = &universe.players[0];
    Ship* mothership = nullptr;
    uint16_t keptFlags = 0;

    // The base comes first because it builds the universe and loads the screens. The factory is
    // added only after cmInit and after the player's mothership is set.
    void SetUp() override
    {
        GameScreensTest::SetUp();
        tbLockFlags = 0;
        cmInit();
        universe.curPlayer = player;
        universe.curPlayerIndex = 0;
        mothership = contents.motherships[0];
        player->mothership = mothership;
        rmPlayerInit(player, 1, 1);
        singlePlayerGame = 0;
        // A global that outlives the test, so the old value is kept here and put back in TearDown.
        keptFlags = gameDescription.flag;
        gameDescription.flag = 0;
        netMultiplayerGame = 0;
        cmScreen.factoryIndex = 0;
        cmFactoryAdd(mothership, static_cast<ShipStatics*>(mothership->statics)->canBuildBigShips);
        player->resourceUnits = 10000;
    }
    // The screen is closed and the jobs cleared while the screens and ships still exist, since the
    // base then deletes both. The base calls cmExit again, so cmExit has to bear a second call.
    void TearDown() override
    {
        cmCloseIfOpen();
        cmJobsClear();
        cmExit();
        tbLockFlags = 0;
        gameDescription.flag = keptFlags;
        GameScreensTest::TearDown();
    }
    BuildFactory* factory() { return cmFactoryFind(mothership); }
    // The list index of a ship type in the list in use.
    int32_t entryOf(int32_t shipType)
    {
        // The list has no stored length here: an entry with pending -1 ends it. Headings share the
        // array, so the kind is checked before the value is read as a ship type. Without a list
        // the result is -1.
        for (int32_t i = 0; cmShipList != nullptr && cmShipList[i].pending != -1; ++i) {
            if (cmShipList[i].kind == 1 && cmShipList[i].value == shipType) {
                return i;
            }
        }
        return -1;
    }
    // A screen row of the list region on which the entry is drawn.
    int32_t rowOf(const Region* list, int32_t entry)
    {
        // Asks the screen's own row lookup for each pixel line from the top, so the helper needs
        // no row height and follows scrolling and hidden lines. The result is the entry's topmost
        // pixel, or -1 if it isn't drawn.
        for (int32_t y = list->y0; y < list->y1; ++y) {
            if (cmListRowAt(list, y) == entry) {
                return y;
            }
        }
        return -1;
    }
    // An event on the list region at the entry's line.
    void listEvent(uint32_t event, int32_t entry, bool shift = false, bool ctrl = false)
    {
        // The modifiers are written straight into the latched key state and cleared after the
        // event, so that one Shift or Ctrl click doesn't colour the next.
        kbdLatchedState[VK_SHIFT] = shift ? KBD_DOWN : 0;
        kbdLatchedState[VK_CONTROL] = ctrl ? KBD_DOWN : 0;
        mouseCursorY = rowOf(listRegion(), entry);
        // An entry scrolled out of view or hidden gives -1, and then no event is sent.
        ASSERT_GE(mouseCursorY, 0);
        cmShipListProcess(listRegion(), 0, event, 0);
        kbdLatchedState[VK_SHIFT] = 0;
        kbdLatchedState[VK_CONTROL] = 0;
    }
    // Looked up afresh on each call, because the base fixture deletes the screens after a test and
    // loads them again for the next.
    static Region* listRegion() { return feAtomFind(feScreenFind("Construction_manager"), "CM_Ships")->region; }
    static Region* addRegion() { return feAtomFind(feScreenFind("Construction_manager"), "CM_RightArrowDraw")->region; }
    // A button's atom and its callback carry the same name, so one name finds both.
    static void press(const char* name) { feCallbackRun(name, feAtomFind(feScreenFind("Construction_manager"), name), 0); }
    // Constructed with the fixture, and so in place before SetUp loads the screens.
    SampleFonts fonts;
};

TEST_F(ConstructionScreen, OpeningIsRefusedInPlaybackPauseZoomAndWithoutAMothership)
{
    const struct {
        const char* what;
        int32_t* flag;
    } refusals[] = {
        {"a recording plays back", &netPlayback},
        {"the game is paused", &univPaused},
        {"the sensors manager zooms in", &smZoomingIn},
        {"the sensors manager zooms out", &smZoomingOut},
    };
    // Each flag is raised alone and lowered before the next, so a refusal has just one possible
    // cause.
    for (const auto& r : refusals) {
        *r.flag = 1;
        EXPECT_EQ(0, cmScreenOpen(mrGameRegion, nullptr)) << r.what;
        *r.flag = 0;
    }
    player->mothership = nullptr;
    EXPECT_EQ(0, cmScreenOpen(mrGameRegion, nullptr)) << "no mothership";
    player->mothership = mothership;
    // A refused opening must leave no lock bit behind.
    EXPECT_EQ(0u, tbLockFlags);
    ASSERT_EQ(1, cmScreenOpen(mrGameRegion, mothership));
    EXPECT_EQ(TB_LOCK_CONSTRUCTION | TB_LOCK_SCRIPT_INPUT, tbLockFlags) << "its own bit and the input lock's";
    EXPECT_EQ(1, spGameInputLocked);
    EXPECT_NE(0, spInputLockFlags & SP_LOCK_INTERFACE);
    EXPECT_EQ(factory(), cmCurrentFactory);
    EXPECT_EQ(0, mrSceneShown);
    // Another holder's bit is set while the screen is open. Closing has to take out just the bits
    // that opening added; zeroing the whole word would lose this one.
    tbLockSet(TB_LOCK_LAUNCH);
    press("CM_Close");
    EXPECT_EQ(TB_LOCK_LAUNCH, tbLockFlags) << "closing clears its own bit";
    EXPECT_EQ(0, spGameInputLocked) << "input unlocked";
    EXPECT_EQ(nullptr, cmCurrentFactory);
    EXPECT_EQ(1, mrSceneShown);
}

TEST_F(ConstructionScreen, AHeadingWhoseShipsAreAllHiddenTakesNoLine)
{
    ASSERT_EQ(1, cmScreenOpen(mrGameRegion, nullptr));
    const int32_t before = cmScreen.shownCount;
    ASSERT_GT(before, 0);
    int32_t fighters = 0;
    for (int32_t type : {HeavyDefender, LightInterceptor, HeavyInterceptor, CloakedFighter, AttackBomber}) {
        // Counts the types shown before they are forbidden, as only those can shorten the list.
        // With all five shown, the list loses 5 + 1 = 6 lines, the last being the heading.
        fighters += cmShipList[entryOf(type)].state == 0 ? 1 : 0;
        rmShipTypeAllowSet(R1, type, false);
    }
    ASSERT_GT(fighters, 0);
    cmShipListVisibilityUpdate();
    EXPECT_EQ(before - fighters - 1, cmScreen.shownCount) << "the fighters and their heading";
    EXPECT_EQ(3, cmShipList[0].state) << "the heading is hidden";
    for (int32_t type : {HeavyDefender, LightInterceptor, HeavyInterceptor, CloakedFighter, AttackBomber}) {
        rmShipTypeAllowSet(R1, type, true);
    }
    cmShipListVisibilityUpdate();
    EXPECT_EQ(before, cmScreen.shownCount);
}

TEST_F(ConstructionScreen, TheListScrollsWithinItsLinesAndAShortListNotAtAll)
{
    ASSERT_EQ(1, cmScreenOpen(mrGameRegion, nullptr));
    ASSERT_GT(cmScreen.shownCount, CM_PAGE);
    // The highest top line that still fills the page: 20 lines on a page of 12, for instance,
    // would give 8.
    const int16_t last = int16_t(cmScreen.shownCount - CM_PAGE);
    for (int32_t k = 0; k < 10; ++k) {
        cmScrollBy(3);
    }
    EXPECT_EQ(last, cmScreen.scrollTop);
    cmScrollBy(-3);
    EXPECT_EQ(std::max(0, last - 3), cmScreen.scrollTop);
    cmScrollBy(-CM_PAGE);
    EXPECT_EQ(0, cmScreen.scrollTop);
    const int32_t hidden[] = {HeavyDefender, LightInterceptor, HeavyInterceptor, CloakedFighter, AttackBomber,
                              LightCorvette, HeavyCorvette, RepairCorvette, SalCapCorvette, MinelayerCorvette,
                              MultiGunCorvette, StandardDestroyer, MissileDestroyer, HeavyCruiser, Carrier};
    for (int32_t type : hidden) {
        rmShipTypeAllowSet(R1, type, false);
    }
    // Forbidding a type changes the shown lines only once this update has run.
    cmShipListVisibilityUpdate();
    ASSERT_LT(cmScreen.shownCount, CM_PAGE);
    cmScrollBy(3);
    // Here shownCount - CM_PAGE is negative, so the limit must be held at 0.
    EXPECT_EQ(0, cmScreen.scrollTop) << "a short list does not scroll";
    for (int32_t type : hidden) {
        rmShipTypeAllowSet(R1, type, true);
    }
}

TEST_F(ConstructionScreen, AClickSelectsAndASecondClickAddsAShip)
{
    ASSERT_EQ(1, cmScreenOpen(mrGameRegion, nullptr));
    const int32_t fighter = entryOf(LightInterceptor);
    ASSERT_GE(fighter, 0);
    BuildRow& row = factory()->rows[LightInterceptor];
    // Pending runs 0, 1, 6, 5 over the next four events: select, add one, add five with Ctrl, take
    // one off with the right button.
    listEvent(RPE_LEFT_DOWN, fighter);
    EXPECT_EQ(1, row.selected);
    EXPECT_EQ(0, cmShipList[fighter].pending) << "the first click only selects";
    EXPECT_EQ(LightInterceptor, svShipType);
    listEvent(RPE_LEFT_DOWN, fighter);
    EXPECT_EQ(1, cmShipList[fighter].pending);
    listEvent(RPE_LEFT_DOWN, fighter, false, true);
    EXPECT_EQ(6, cmShipList[fighter].pending) << "five with Ctrl";
    listEvent(RPE_RIGHT_DOWN, fighter);
    EXPECT_EQ(5, cmShipList[fighter].pending);
    const int32_t other = entryOf(HeavyInterceptor);
    listEvent(RPE_LEFT_DOWN, other, true);
    EXPECT_EQ(1, factory()->rows[HeavyInterceptor].selected) << "Shift adds to the selection";
    EXPECT_EQ(1, row.selected);
    listEvent(RPE_LEFT_DOWN, other, true);
    EXPECT_EQ(0, factory()->rows[HeavyInterceptor].selected) << "Shift on a selected row deselects it";
    press("CM_BuildShips");
    EXPECT_EQ(5, row.count);
    EXPECT_EQ(5, row.total);
    EXPECT_EQ(0, cmShipList[fighter].pending);
    // The total is 5 as well, so the Shift clicks on the other type ordered nothing.
    EXPECT_EQ(5, cmTotalShips());
}

TEST_F(ConstructionScreen, PauseOfAMixedSelectionPausesAllAndAgainResumesAll)
{
    ASSERT_EQ(1, cmScreenOpen(mrGameRegion, nullptr));
    cmFactoryRowOrder(factory(), univShipStatics(LightInterceptor, R1), 2);
    cmFactoryRowOrder(factory(), univShipStatics(HeavyInterceptor, R1), 2);
    BuildRow& light = factory()->rows[LightInterceptor];
    BuildRow& heavy = factory()->rows[HeavyInterceptor];
    light.selected = heavy.selected = 1;
    // One row paused and one running. Flipping each row by itself would merely swap them; the
    // button must pause both while any selected row still runs.
    light.paused = 1;
    press("CM_PauseJobs");
    EXPECT_EQ(1, light.paused);
    EXPECT_EQ(1, heavy.paused);
    press("CM_PauseJobs");
    EXPECT_EQ(0, light.paused);
    EXPECT_EQ(0, heavy.paused);
}

TEST_F(ConstructionScreen, CancelGivesBackWhatTheRowSpentAndKeepsItsPauseFlag)
{
    ASSERT_EQ(1, cmScreenOpen(mrGameRegion, nullptr));
    cmFactoryRowOrder(factory(), univShipStatics(LightInterceptor, R1), 3);
    BuildRow& row = factory()->rows[LightInterceptor];
    for (int32_t tick = 0; tick < 4; ++tick) {
        cmFactoriesUpdate();
    }
    // Copied before the cancel, and the resource units are read after the ticks, so that the
    // difference is the refund alone.
    const int32_t spent = row.spent;
    ASSERT_GT(spent, 0);
    row.selected = 1;
    row.paused = 1;
    const int32_t before = player->resourceUnits;
    // At a ratio of 1 the refund equals the full amount spent.
    cmFloatRefundRatio = 1.0f;
    press("CM_CancelJobs");
    EXPECT_EQ(before + spent, player->resourceUnits);
    EXPECT_EQ(0, row.count);
    EXPECT_EQ(0, row.total);
    EXPECT_EQ(1, row.paused) << "the paused flag stays";
    EXPECT_EQ(1, row.selected);
}

TEST_F(ConstructionScreen, HoldingTheAddArrowAddsEveryQuarterSecondFiveWithCtrlUpToTheCap)
{
    ASSERT_EQ(1, cmScreenOpen(mrGameRegion, nullptr));
    const int32_t fighter = entryOf(LightInterceptor);
    Region* arrows = addRegion();
    ASSERT_NE(nullptr, arrows);
    mouseCursorY = rowOf(arrows, fighter);
    ASSERT_GE(mouseCursorY, 0);
    universe.time = 100.0f;
    cmAddArrowProcess(arrows, 0, RPE_LEFT_DOWN, 0);
    // The first held event adds one, then the next follow at 0.25 s and 0.5 s. Both times are
    // exact in a float near 100, so the test hits the boundary itself: a quarter second counts as
    // elapsed.
    const float steps[] = {0.0f, 0.1f, 0.2f, 0.25f, 0.3f, 0.5f};
    const int32_t pending[] = {1, 1, 1, 2, 2, 3};
    for (size_t i = 0; i < std::size(steps); ++i) {
        universe.time = 100.0f + steps[i];
        cmAddArrowProcess(arrows, 0, RPE_LEFT_HELD, 0);
        EXPECT_EQ(pending[i], cmShipList[fighter].pending) << "at " << steps[i] << " s";
    }
    cmAddArrowProcess(arrows, 0, RPE_LEFT_UP, 0);
    EXPECT_EQ(-1, cmScreen.arrowRow);
    // Under the caps of a single-player game: room for 7 more ships.
    singlePlayerGame = 1;
    const int32_t totalCaps = ShipTotalCaps;
    const int32_t typeCaps = univCapsByType[LightInterceptor];
    const int32_t classCaps = univCapsByClass[CLASS_Fighter];
    // Three ships are already pending, so the cap allows 3 + 7 = 10. With Ctrl the first step goes
    // from 3 to 8; the second would reach 13 and stops at 10.
    ShipTotalCaps = player->capTotal + 3 + 7;
    // These two limits are set so that they don't bind and the total cap alone decides.
    univCapsByType[LightInterceptor] = -1;
    univCapsByClass[CLASS_Fighter] = 1000;
    kbdLatchedState[VK_CONTROL] = KBD_DOWN;
    universe.time = 101.0f;
    cmAddArrowProcess(arrows, 0, RPE_LEFT_DOWN, 0);
    cmAddArrowProcess(arrows, 0, RPE_LEFT_HELD, 0);
    EXPECT_EQ(8, cmShipList[fighter].pending);
    universe.time = 101.25f;
    cmAddArrowProcess(arrows, 0, RPE_LEFT_HELD, 0);
    EXPECT_EQ(10, cmShipList[fighter].pending) << "stopping at the cap";
    EXPECT_EQ(fighter, cmScreen.flashEntry) << "the refused entry flashes";
    kbdLatchedState[VK_CONTROL] = 0;
    // The caps are globals, so they are put back for later tests.
    ShipTotalCaps = totalCaps;
    univCapsByType[LightInterceptor] = typeCaps;
    univCapsByClass[CLASS_Fighter] = classCaps;
    singlePlayerGame = 0;
}

TEST_F(ConstructionScreen, ClosingAndReopeningKeepsTheRowsAndTheFactory)
{
    ASSERT_EQ(1, cmScreenOpen(mrGameRegion, nullptr));
    cmFactoryRowOrder(factory(), univShipStatics(LightInterceptor, R1), 2);
    cmFactoriesUpdate();
    // A copy by value, since a reference would follow the live row and compare it with itself.
    const BuildRow kept = factory()->rows[LightInterceptor];
    press("CM_Close");
    ASSERT_EQ(1, cmScreenOpen(mrGameRegion, nullptr));
    EXPECT_EQ(factory(), cmCurrentFactory);
    EXPECT_EQ(kept.count, factory()->rows[LightInterceptor].count);
    EXPECT_EQ(kept.ticksLeft, factory()->rows[LightInterceptor].ticksLeft);
    press("CM_Close");
}

} // namespace
