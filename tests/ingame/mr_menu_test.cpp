// The right-click menus on the sample screens through injected right clicks
// on the test universe: the items kept for mixed selections and the menu
// closed up, the unselected ship, the scuttle confirmation, the refusals of a
// capture-capital-ship game, several tactics checked, the player menus, the
// edited copy freed with the last level, the ship type kept for the
// tutorial; and the keys that share the menu's commands.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "../support/sample_fonts.h"
#include "audio/speech.h"
#include "core/file.h"
#include "core/mainmenu.h"
#include "core/mem.h"
#include "core/tweakfiles.h"
#include "gameview_fixture.h"
#include "ingame/cm.h"
#include "ingame/lm.h"
#include "ingame/sm.h"
#include "net/net.h"
#include "net/netglue.h"
#include "orders/dock.h"
#include "orders/sel.h"
#include "render/fontreg.h"
#include "render/glfont.h"
#include "script/sp.h"
#include "script/tut.h"
#include "ui/fe.h"
#include "ui/femenu.h"
#include "universe/univ.h"

namespace {

// Filled in the order the events arrive. The tests compare the whole vector, so a sound played
// twice or an extra one fails as surely as a missing one.
std::vector<uint32_t> sounds;
// The observer gets only the event number and no context, so what it collects has to live at file
// level.
void soundHeard(uint32_t event)
{
    sounds.push_back(event);
}

// The tests change globals of the game itself (flags, net state, ship types, tutorial locks), so
// whatever a test changes is put back by TearDown or at the end of that test.
class RightClickMenus : public GameScreensTest {
protected:
    void SetUp() override
    {
        GameScreensTest::SetUp();
        mrSoundObserver = soundHeard;
        sounds.clear();
        // Seven seconds before time zero lies outside the confirmation window, which the scuttle
        // steps below place between 2.9 and 3 seconds. A first press therefore only asks, even at
        // time zero.
        mrScuttleRequestTime = -7.0f;
        keptFlag = gameDescription.flag;
    }
    void TearDown() override
    {
        // The menus have to close first: the check after it holds only once the last level is
        // gone.
        feMenusCloseAll();
        EXPECT_EQ(nullptr, feMenuContext) << "the edited copy goes with the last level";
        // The types go back before the base class takes the universe down, so its teardown meets
        // the ships with their own types.
        for (auto& [ship, type] : retyped) {
            ship->shipType = type;
        }
        gameDescription.flag = keptFlag;
        netMultiplayerGame = 0;
        netGameStarted = 0;
        mrTacticalDisplay = 0;
        singlePlayerGame = 0;
        tutorialGame = 0;
        tutCommandsEnableAll();
        tutContextMenuReset();
        mrSoundObserver = nullptr;
        GameScreensTest::TearDown();
        // Checked after the base teardown, so the blocks freed there are covered as well.
        EXPECT_EQ(nullptr, memHeapCheck());
    }
    // The ship now counts as a ship of the type (the menu reads only the type).
    void retype(Ship* ship, int32_t type)
    {
        // Retype a ship only once between restores. The entries are replayed oldest first, so a
        // second entry for the same ship would put the borrowed type back last.
        retyped.emplace_back(ship, ship->shipType);
        ship->shipType = type;
    }
    static void rightClick(int32_t x, int32_t y)
    {
        // The move gets a pass before the button goes down, and press and release are seen by
        // separate passes, as with a real click.
        UiInput::moveAndPass(x, y);
        UiInput::down(PlatButton::Right);
        UiInput::pass();
        UiInput::up(PlatButton::Right);
        UiInput::pass();
        UiInput::pump(); // the cursor put back at the press point
    }
    // The stack is read only while a level is open. With none open this gives null and topName
    // gives an empty string, so a test can compare the name without asking first whether a menu is
    // there.
    static FibScreen* top() { return feMenuLevels > 0 ? feScreenStack[feStackTop].screen : nullptr; }
    static std::string topName() { return top() != nullptr ? top()->name : ""; }
    // The named items of the open menu level.
    static std::set<std::string> items()
    {
        // A set ignores order and folds duplicates, so this checks which items are offered and not
        // where they stand. Labels, dividers and the frame have other atom types and are left out.
        std::set<std::string> names;
        for (int32_t i = 0; top() != nullptr && i < top()->nAtoms; i++) {
            const FibAtom& atom = top()->atoms[i];
            if (atom.type == FA_MENU_ITEM) {
                names.insert(atom.name);
            }
        }
        return names;
    }
    static int32_t dividers()
    {
        // Needs an open menu, since top() is used without a null check; the caller asserts the
        // menu's name first.
        const FibScreen* screen = top();
        return int32_t(std::count_if(screen->atoms, screen->atoms + screen->nAtoms,
                                     [](const FibAtom& a) { return a.type == FA_DIVIDER; }));
    }
    static FibAtom* item(FibScreen* screen, const char* name) { return feAtomFind(screen, name); }
    static void clickItem(const char* name)
    {
        // Looks only in the topmost level, so the named item must belong to the menu opened last.
        // The click goes to the middle of the region as laid out on screen, e.g. x 150 for a
        // region from 100 to 200.
        const Region* r = item(top(), name)->region;
        UiInput::click((r->x0 + r->x1) / 2, (r->y0 + r->y1) / 2);
    }
    // Each ship with the type it had before retype.
    std::vector<std::pair<Ship*, int32_t>> retyped;
    SampleFonts fonts; // the player list lays its lines out in the selection font
    uint16_t keptFlag = 0;
};

// Atoms of the main menu that lead to the submenus. They are expected whatever the ship type, even
// for a mask of 0.
const char* const LINKS[] = {"Group_menu-TO-Group_Formations_submenu", "Group_menu-TO-Group_Tactics_submenu"};

TEST_F(RightClickMenus, TheItemsAreTheUnionOfTheSelectedTypesMasks)
{
    struct Row {
        const char* what;
        std::vector<int32_t> types;
        std::set<std::string> expected; // beside the two links and Cancel
        int32_t dividers;
    };
    const Row rows[] = {
        {"collector and carrier",
         {ResourceCollector, Carrier},
         {"CSM_Info", "CSM_Move", "CSM_Dock", "CSM_Harvest", "CSM_Retire", "CSM_Launch", "CSM_Build", "CSM_Scuttle"},
         3},
        {"mothership", {Mothership}, {"CSM_Info", "CSM_Move", "CSM_Launch", "CSM_Build", "CSM_Scuttle"}, 3},
        {"probe", {Probe}, {"CSM_Info", "CSM_Move", "CSM_Dock", "CSM_Scuttle"}, 3},
        {"research ship", {ResearchShip}, {"CSM_Info", "CSM_Move", "CSM_Retire", "CSM_Research", "CSM_Scuttle"}, 3},
        {"frigate", {StandardFrigate}, {"CSM_Info", "CSM_Move", "CSM_Retire", "CSM_Scuttle"}, 0},
        {"junk yard (mask 0): only the links stay", {JunkYardHQ}, {}, 0},
    };
    // Interceptors play every type. Both the names and the divider count are compared in full, so
    // an item too many fails just like one missing.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<Ship*> ships;
        for (size_t i = 0; i < row.types.size(); i++) {
            Ship* ship = interceptor(int(i));
            retype(ship, row.types[i]);
            // The ships stand 40 pixels apart starting at x 300, so the click at 300, 300 lands on
            // the first one, which is part of the selection.
            drawAt(ship, 300 + 40 * int(i), 300);
            ships.push_back(ship);
        }
        // numShips doubles as the write index, so it is zeroed before the ships go in; two types
        // end with numShips at 2.
        selCurrent->numShips = 0;
        for (Ship* ship : ships) {
            selCurrent->ship[selCurrent->numShips++] = ship;
        }
        rightClick(300, 300);
        ASSERT_EQ("RightClickMenu", topName());
        std::set<std::string> expected = row.expected;
        expected.insert(LINKS[0]);
        expected.insert(LINKS[1]);
        expected.insert("CSM_Cancel");
        EXPECT_EQ(expected, items());
        EXPECT_EQ(row.dividers, dividers());
        feMenusCloseAll();
        // Put back inside the loop because the next row borrows the same interceptors and must
        // record their own types, not the ones of this row.
        for (auto& [ship, type] : retyped) {
            ship->shipType = type;
        }
        retyped.clear();
    }
}

TEST_F(RightClickMenus, TheCopyIsClosedUpWithNoGapAndTheStoredMenuKeepsItsItems)
{
    retype(interceptor(0), Mothership);
    drawAt(interceptor(0), 300, 300);
    select({interceptor(0)});
    rightClick(300, 300);
    FibScreen* copy = top();
    ASSERT_NE(nullptr, copy);
    ASSERT_NE(feScreenFind("RightClickMenu"), copy) << "an edited copy is shown";
    // Atom 0 is the frame, and the first item begins 2 below its top. Each item or divider then
    // moves the expected start down by its height: with three atoms 15 high the starts are 2, 17
    // and 32, bottom ends at 47 and the frame must be 49 high.
    int32_t bottom = 2;
    for (int32_t i = 1; i < copy->nAtoms; i++) {
        const FibAtom& atom = copy->atoms[i];
        if (atom.type != FA_MENU_ITEM && atom.type != FA_DIVIDER) {
            continue;
        }
        EXPECT_EQ(bottom, atom.y) << atom.name << ": each item begins where the one above ends";
        bottom = atom.y + atom.height;
    }
    EXPECT_EQ(bottom + 2, copy->atoms[0].height) << "the frame is shorter by every removed item";
    // The region is what is drawn and hit by the mouse, so it must have shrunk along with the
    // atom's height.
    const Region* frame = copy->atoms[0].region;
    EXPECT_EQ(bottom + 2, frame->y1 - frame->y0);
    for (int32_t i = 1; i < copy->nAtoms; i++) {
        const FibAtom& label = copy->atoms[i];
        if (label.type == FA_STATIC_TEXT) {
            // Labels are atoms of their own beside the items. If closing up moved only the items,
            // a label would keep a y that no longer matches any of them.
            const bool underItem = std::any_of(copy->atoms, copy->atoms + copy->nAtoms, [&](const FibAtom& a) {
                return a.type == FA_MENU_ITEM && a.y == label.y;
            });
            EXPECT_TRUE(underItem) << "a label moved with its item (" << label.texts[0] << ")";
        }
    }
    // A mothership gets no Retire, so that item is gone from the copy. Finding it in the stored
    // screen shows that the removal did not reach the definition the next menu is made from.
    const FibScreen* stored = feScreenFind("RightClickMenu");
    EXPECT_NE(nullptr, feAtomFind(const_cast<FibScreen*>(stored), "CSM_Retire")) << "the stored menu is untouched";
}

TEST_F(RightClickMenus, AnUnselectedOwnShipWithASelectionOnlyPlaysTheSoundAndWithNoneIsSelected)
{
    drawAt(interceptor(0), 300, 300);
    select({frigate()});
    rightClick(300, 300);
    EXPECT_EQ(0, feMenuLevels);
    // The click neither replaces the selection nor adds the interceptor to it.
    EXPECT_EQ(std::vector<Ship*>{frigate()}, selected());
    EXPECT_EQ(std::vector<uint32_t>{264}, sounds);

    sounds.clear();
    select({});
    rightClick(300, 300);
    EXPECT_EQ("RightClickMenu", topName());
    EXPECT_EQ(std::vector<Ship*>{interceptor(0)}, selected());
    EXPECT_EQ(std::vector<uint32_t>{264}, sounds);
}

TEST_F(RightClickMenus, InTheTutorialTheMenuTellsTheScriptsTheClickedShipsType)
{
    tutorialGame = 1;
    tutContextMenuReset();
    drawAt(interceptor(0), 300, 300);
    drawAt(frigate(), 400, 300);
    // With the commands locked the click must not record a type either. The reset above makes sure
    // that no type is left over from before.
    tutCommandsDisableAll();
    select({});
    rightClick(300, 300);
    EXPECT_EQ(0, feMenuLevels) << "the lesson does not allow menus yet";
    EXPECT_EQ(0, tutContextMenuTypeIs("LightInterceptor"));

    tutCommandsEnableAll();
    rightClick(300, 300);
    EXPECT_EQ("RightClickMenu", topName());
    EXPECT_EQ(1, tutContextMenuTypeIs("LightInterceptor")) << "the ship selected alone";
    feMenusCloseAll();

    select({interceptor(0), frigate()});
    // The click goes to the frigate, second in the selection, so an answer taken simply from the
    // first selected ship would fail here.
    rightClick(400, 300);
    EXPECT_EQ(1, tutContextMenuTypeIs("StandardFrigate")) << "the clicked ship of the selection";
}

TEST_F(RightClickMenus, EnemyShipsAndEmptySpaceOutsideAStartedNetworkGameOpenNothing)
{
    drawAt(enemy(0), 300, 300);
    select({});
    rightClick(300, 300);
    EXPECT_EQ(0, feMenuLevels);
    EXPECT_TRUE(sounds.empty());
    // The net flags are off here, so a click away from the ship has no player menu to fall back
    // on.
    rightClick(600, 600);
    EXPECT_EQ(0, feMenuLevels);
}

TEST_F(RightClickMenus, SeveralTacticsAreCheckedAtOnceAndTheFormationOfTheGroup)
{
    // Tactics 0 and 2 must check Evasive and Agressive together, while Neutral between them stays
    // clear because neither ship uses it.
    interceptor(0)->tactics = 0;
    interceptor(1)->tactics = 2;
    drawAt(interceptor(0), 300, 300);
    select({interceptor(0), interceptor(1)});
    rightClick(300, 300);
    // The marks are set on the submenu screens when the main menu opens, so they can be read
    // without opening the submenu.
    FibScreen* tactics = feScreenFind("Group_Tactics_submenu");
    EXPECT_TRUE(item(tactics, "CSM_Evasive")->status & FAS_CHECKED);
    EXPECT_FALSE(item(tactics, "CSM_Neutral")->status & FAS_CHECKED);
    EXPECT_TRUE(item(tactics, "CSM_Agressive")->status & FAS_CHECKED);
    FibScreen* formations = feScreenFind("Group_Formations_submenu");
    for (int32_t i = 0; i < formations->nAtoms; i++) {
        EXPECT_FALSE(formations->atoms[i].status & FAS_CHECKED) << "a group without formation checks none";
    }
}

TEST_F(RightClickMenus, ItemsGiveTheirCommandsThroughInjectedClicks)
{
    drawAt(interceptor(0), 300, 300);
    select({interceptor(0), interceptor(1), interceptor(2)});
    rightClick(300, 300);
    const Region* link = item(top(), LINKS[0])->region;
    // Only a move and no button: resting on the link is enough to open the submenu, which then
    // becomes the top level that clickItem searches.
    UiInput::moveAndPass(link->x0 + 10, link->y0 + 5);
    ASSERT_EQ("Group_Formations_submenu", topName()) << "the submenu opens on the mouse";
    clickItem("CSM_WallFormation");
    // Choosing an item closes both levels, not just the submenu.
    EXPECT_EQ(0, feMenuLevels);
    const GroupOrder* order = orderOf(interceptor(0));
    ASSERT_NE(nullptr, order);
    EXPECT_EQ(4, order->formationType);

    // Opening the menu again refreshes the marks from the order just given, so the wall formation
    // now shows as checked.
    rightClick(300, 300);
    EXPECT_TRUE(item(feScreenFind("Group_Formations_submenu"), "CSM_WallFormation")->status & FAS_CHECKED);
    clickItem("CSM_Move");
    EXPECT_EQ(0, feMenuLevels);
    EXPECT_NE(MV_OFF, mvMode) << "Move enters move mode";
}

TEST_F(RightClickMenus, ScuttleAsksFirstAndScuttlesOnlyOnASecondPressInTime)
{
    struct Step {
        float time;
        bool scuttles;
    };
    // At 10.0 the first press asks, and 12.9 is 2.9 seconds later and confirms. At 20.0 a new
    // request starts; 23.0 is a full 3 seconds later, too late, so it counts as a request itself,
    // and 25.9 confirms that one.
    const Step steps[] = {{10.0f, false}, {12.9f, true}, {20.0f, false}, {23.0f, false}, {25.9f, true}};
    select({interceptor(0)});
    // Messages are counted from the present value, so counts left by earlier tests do not matter.
    int32_t confirms = tutGameMessageCount("Game_ScuttleConfirm");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.time);
        universe.time = step.time;
        // Cleared before each press, so a scuttle from an earlier step cannot pass for one in this
        // step.
        interceptor(0)->deathTime = 0.0f;
        UiInput::key('S');
        if (step.scuttles) {
            EXPECT_EQ(++confirms, tutGameMessageCount("Game_ScuttleConfirm"));
            EXPECT_GT(interceptor(0)->deathTime, step.time);
            // The confirmation uses up the request, so the next press has to ask again.
            EXPECT_EQ(0.0f, mrScuttleRequestTime);
        } else {
            EXPECT_EQ(0.0f, interceptor(0)->deathTime) << "only asked";
            EXPECT_EQ(step.time, mrScuttleRequestTime);
        }
    }
}

TEST_F(RightClickMenus, ACaptureCapitalShipGameRefusesScuttleAndRetire)
{
    gameDescription.flag |= 0x4;
    // The statics belong to the type and race, not to one ship, so the change touches every such
    // frigate and is undone at the end of the test.
    ShipStatics* frigateStatics = univShipStatics(frigate()->shipType, frigate()->race);
    const int32_t keptCapital = frigateStatics->isCapitalShip;
    frigateStatics->isCapitalShip = 1;
    for (int key : {'S', 'I'}) {
        SCOPED_TRACE(char(key));
        select({frigate(), interceptor(0)});
        callLogClear();
        universe.time = 50.0f;
        // Two S presses at the same universe time would confirm a scuttle in an ordinary game.
        // Here the first drops the frigate, and the second is refused too with only the
        // interceptor left, so neither a death time nor an order appears.
        UiInput::key(key);
        UiInput::key(key);
        EXPECT_EQ(std::vector<Ship*>{interceptor(0)}, selected()) << "the capital ship dropped";
        EXPECT_EQ(2u, callLogCountOf("chatterSay")) << "the refusal, each time";
        EXPECT_EQ(0.0f, interceptor(0)->deathTime);
        EXPECT_EQ(nullptr, orderOf(interceptor(0)));
    }
    // With the frigate alone the drop empties the selection, which ends the command before the
    // refusal is spoken.
    select({frigate()});
    callLogClear();
    UiInput::key('S');
    EXPECT_EQ(0u, callLogCountOf("chatterSay")) << "nothing left, nothing said";
    frigateStatics->isCapitalShip = keptCapital;
}

TEST_F(RightClickMenus, PlayerMenusOpenOnlyInAStartedNetworkGameWithTheTacticalDisplay)
{
    // The player list's lowest line (the last player's) lies just above the
    // bottom margin of the legend rectangle, its colour swatch first.
    const FontHandle keptFont = selFonts[2];
    selFonts[2] = fontRegAcquire("default.kff");
    // The font must be selected before its height is read, and it has to be the one the list uses,
    // since the click position is worked out from that height.
    glfontSelect(selFonts[2]);
    const int32_t h = glfontHeight();
    ASSERT_GT(h, 0);
    // Aims at the middle of the swatch. With a height of 12 that is 4 + 6 = 10 to the right of
    // TO_PLAYERLIST_X and 3 + 6 = 9 above the bottom margin.
    const int32_t onLineX = TO_PLAYERLIST_X + 4 + h / 2;
    const int32_t onLineY = H - TO_PLAYERLIST_Y - 3 - h / 2;
    struct Row {
        const char* what;
        bool onLine;
        int32_t multiplayer, started, tactical, allied, targetOut;
        int32_t target;
        const char* menu;
    };
    // With the display off or the game not started no menu opens, yet the target is still expected
    // to be 1. Only a click that meets no other player's line expects -1.
    const Row rows[] = {
        {"an enemy", true, 1, 1, 1, 0, 0, 1, "PlayerListRightClick"},
        {"an ally", true, 1, 1, 1, 1, 0, 1, "PlayerListRightClickAlly"},
        {"tactical display off", true, 1, 1, 0, 0, 0, 1, ""},
        {"not started", true, 1, 0, 1, 0, 0, 1, ""},
        {"target out of the game: the local player's line moves down", true, 1, 1, 1, 0, 1, -1, ""},
        {"no row", false, 1, 1, 1, 0, 0, -1, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        netMultiplayerGame = row.multiplayer;
        netGameStarted = row.started;
        mrTacticalDisplay = row.tactical;
        // One bit for each player index: an alliance with player 1 is bit 1, the value 2.
        universe.curPlayer->allies = uint16_t(row.allied ? 1u << 1 : 0u);
        // A state other than 0 takes player 1 off the list. The line at the click point then
        // belongs to the local player, who gets no menu.
        universe.players[1].state = row.targetOut;
        if (row.onLine) {
            rightClick(onLineX, onLineY);
        } else {
            rightClick(600, 600);
        }
        EXPECT_EQ(row.menu, topName());
        EXPECT_EQ(row.target, mrPlayerMenuTarget);
        EXPECT_TRUE(sounds.empty()) << "no sound";
        if (feMenuLevels > 0) {
            callLogClear();
            clickItem(row.allied ? "PLM_BreakAlliance" : "PLM_FormAlliance");
            EXPECT_EQ(0, feMenuLevels);
        }
        feMenusCloseAll();
    }
    // TearDown resets the net flags but not these, so the test puts them back itself.
    universe.curPlayer->allies = 0;
    universe.players[1].state = 0;
    selFonts[2] = keptFont;
}

TEST_F(RightClickMenus, TheMenusCommandKeys)
{
    struct Row {
        int key;
        const char* tutorialEvent;
        const char* logged; // a stand-in call, or null
        uint16_t order;     // the order of interceptor 0 afterwards (0 none)
        uint32_t dockFlags;
    };
    const Row rows[] = {
        {'L', "KB_Launch", nullptr, 0, 0},
        {'B', "KB_Build", nullptr, 0, 0},
        {'R', "KB_Research", "rmScreenOpen", 0, 0},
        {'I', "KB_Retire", nullptr, ORDER_DOCK, 512},
        {'D', "KB_Dock", nullptr, ORDER_DOCK, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(char(row.key));
        select({interceptor(0)});
        callLogClear();
        const int32_t before = tutGameMessageCount(row.tutorialEvent);
        UiInput::key(row.key);
        EXPECT_EQ(before + 1, tutGameMessageCount(row.tutorialEvent));
        if (row.logged != nullptr) {
            EXPECT_EQ(1u, callLogCountOf(row.logged));
        }
        if (row.key == 'B') {
            EXPECT_EQ(1, cmScreen.open) << "the construction manager opens";
            // Closed at once, so the next key is not pressed with a manager still open.
            cmCloseIfOpen();
        }
        if (row.key == 'L') {
            EXPECT_EQ(1, lmActive) << "the launch manager opens";
            lmCloseIfOpen();
        }
        const GroupOrder* order = orderOf(interceptor(0));
        if (row.order == 0) {
            EXPECT_EQ(nullptr, order);
        } else {
            ASSERT_NE(nullptr, order);
            EXPECT_EQ(row.order, order->type);
            // A 0 in the row means the flags are not looked at; otherwise only the named bit is
            // compared and other bits may be set.
            if (row.dockFlags != 0) {
                EXPECT_EQ(row.dockFlags, order->dockFlags & row.dockFlags);
            }
        }
    }
}

TEST_F(RightClickMenus, HarvestSendsTheCollectorsOrAnswersThatNoResourceIsNear)
{
    select({ship(1), interceptor(0)});
    speechRequestsClear();
    UiInput::key('H');
    const GroupOrder* order = orderOf(ship(1));
    // Whether a resource is in reach depends on the sample universe, so both outcomes are
    // accepted, but order, sound and speech must agree: 262 goes with a collect order, 263 with
    // none.
    const bool found = order != nullptr;
    if (found) {
        EXPECT_EQ(ORDER_COLLECT, order->type);
        EXPECT_EQ(nullptr, orderOf(interceptor(0))) << "only the collectors";
        EXPECT_EQ(std::vector<uint32_t>{262}, sounds);
    } else {
        EXPECT_EQ(std::vector<uint32_t>{263}, sounds);
    }
    ASSERT_EQ(1u, speechRequestCount());
    EXPECT_EQ(found ? 0x04000423u : 0x0400046Au, speechRequestGet(0)->event);
}

TEST_F(RightClickMenus, TheHyperspaceKeyPicksTheDestinationOnTheSensorsMapWhenTheGameAllowsIt)
{
    const int32_t keptCost = tweakHyperspaceCosts[LightInterceptor].set;
    // The cost entry belongs to the type, so it is put back at the end; the game flag is left to
    // TearDown.
    tweakHyperspaceCosts[LightInterceptor].set = 1; // the type may jump
    gameDescription.flag &= uint16_t(~0x4000);
    select({interceptor(0)});
    UiInput::key('J');
    EXPECT_EQ(MV_OFF, mvMode) << "the game has no hyperspace option";
    EXPECT_EQ(0, smHyperspaceMode);
    gameDescription.flag |= 0x4000;
    callLogClear();
    UiInput::key('J');
    EXPECT_EQ(1u, callLogCountOf("SensorsManager"));
    EXPECT_EQ(1, smHyperspaceMode);
    EXPECT_NE(MV_OFF, mvMode);
    // A single entry also shows that the first J, refused for want of the option, made no sound.
    EXPECT_EQ(std::vector<uint32_t>{265}, sounds);
    // Left by hand, so the campaign case does not begin inside the hyperspace mode of the press
    // before.
    smHyperspaceMode = 0;
    singlePlayerGame = 1;
    callLogClear();
    UiInput::key('J');
    EXPECT_EQ(0u, callLogCountOf("spHyperspaceStart")) << "the campaign's jump is not available";
    tweakHyperspaceCosts[LightInterceptor].set = keptCost;
}

} // namespace
