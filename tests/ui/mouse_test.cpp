// The mouse: cursor modes chosen from the selection, the object under the
// mouse and the keys; the pending second click; the clip rectangle and the
// system cursor over the window.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/calllog.h"
#include "core/kbd.h"
#include "core/lang.h"
#include "core/main.h"
#include "core/maingame.h"
#include "core/tweakfiles.h"
#include "render/glfont.h"
#include "ingame/mr.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "platform/message.h"
#include "script/sp.h"
#include "script/tut.h"
#include "ui/fe.h"
#include "ui/kb.h"
#include "ui/mouse.h"
#include "../support/ui_input.h"
#include "tests/support/font_record.h"
#include "tests/support/sample_fonts.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// Ships and statics of their own, as the cursor choice reads them.
class MouseModes : public ::testing::Test {
protected:
    // A fixture member is built before SetUp runs and destroyed after TearDown, so the fonts last
    // through the whole test.
    SampleFonts sampleFonts;
    void SetUp() override
    {
        // The key state, bindings, selection and mouse state are globals shared by the tests, so
        // they are set here before each test. Nothing is held, selected, hovered or pending at the
        // start.
        kbdInit();
        kbBindingsSetup();
        selReset();
        mainGameRunning = 1;
        mouseModeFlags = 0;
        mouseHoverKind = MOUSE_HOVER_NOTHING;
        mouseHoverObject = nullptr;
        mouseHoverShipType = 0;
        mousePendingSelection->numShips = 0;
        mousePendingDeadline = 0.0f;
        // The clock starts away from zero because a pending deadline of 0 means that no click is
        // waiting. A deadline taken from this time is 100 plus the double-click time and cannot be
        // mistaken for that.
        universe.time = 100.0f;
    }
    void TearDown() override
    {
        // The fixture destroys its ships after TearDown, so the selection has to let go of its raw
        // pointers to them here.
        selReset();
        mainGameReset();
        mrKeyInputSuspended = 0;
        kbdInit();
    }

    // Builds a ship with statics of its own, so a test can change the statics of one ship without
    // touching the others. The fixture keeps both objects; the returned pointer is valid until the
    // fixture is destroyed.
    Ship* ship(int32_t type, int32_t shipClass, PlayerRecord* owner = &universe.players[0])
    {
        auto statics = std::make_unique<ShipStatics>();
        statics->shipclass = shipClass;
        auto made = std::make_unique<Ship>();
        made->objtype = OBJ_ShipType;
        made->shipType = type;
        made->statics = statics.get();
        made->owner = owner;
        // Taken before the move below, after which made is null.
        Ship* raw = made.get();
        statics_.push_back(std::move(statics));
        ships_.push_back(std::move(made));
        return raw;
    }
    // Fills the selection list directly, without the game's selection functions. The list is
    // emptied by its count alone, and nothing here checks its capacity.
    static void select(std::initializer_list<Ship*> list)
    {
        selCurrent->numShips = 0;
        for (Ship* s : list) {
            selCurrent->ship[selCurrent->numShips++] = s;
        }
    }
    // Sets the three hover globals together, as they have to agree. The kind is a MOUSE_HOVER_
    // value, or the ship type when one of the player's own ships is hovered.
    static void hover(int32_t kind, UnivObject* object)
    {
        mouseHoverKind = kind;
        mouseHoverObject = object;
        // The object type is checked before the cast, since a resource is no Ship. An asteroid or
        // a null object leaves the hovered ship type at 0.
        mouseHoverShipType = (object != nullptr && object->objtype == OBJ_ShipType)
                                 ? static_cast<Ship*>(object)->shipType
                                 : 0;
    }
    // Takes its arguments in the reverse order of hover: the ship first, then the kind.
    static void hoverShip(Ship* target, int32_t kind) { hover(kind, target); }
    // Adds keys to those already held and releases none. A test that wants other keys alone has to
    // call kbdInit first.
    static void hold(std::initializer_list<int> keys)
    {
        for (int key : keys) {
            kbdLatchedState[key] |= KBD_DOWN;
        }
    }
    // Runs the two steps that settle the cursor: the analysis of the selection and the hovered
    // object, then the choice of the mode. The call is more than a query, because a pending click
    // whose time has passed is dropped in it too.
    static int32_t chosen()
    {
        mouseContextAnalyse();
        mouseCursorModeChoose();
        return mouseCurrentMode;
    }

private:
    // Members are destroyed in reverse order, so the ships declared after the statics go first and
    // never point at freed statics.
    std::vector<std::unique_ptr<ShipStatics>> statics_;
    std::vector<std::unique_ptr<Ship>> ships_;
};

// Indexes into kbdLatchedState. For letters the index is the character code, which is why 'Q' can
// be passed to hold as it is.
constexpr int SHIFT = 16, CONTROL = 17, ALT = 18, KEY_G = 71, KEY_Z = 90;

TEST_F(MouseModes, NothingSelected)
{
    EXPECT_EQ(MOUSE_NORMAL, chosen()) << "nothing at all";
    hold({ALT});
    EXPECT_EQ(MOUSE_FOCUS_NO_SELECT, chosen()) << "Alt";
    kbdInit();
    hold({SHIFT});
    EXPECT_EQ(MOUSE_NORMAL, chosen()) << "Shift without ships in the band box";
    // The fighter goes into the band box list only. The selection stays empty, so the mode must
    // come from the band box and Shift.
    Ship* fighter = ship(LightInterceptor, CLASS_Fighter);
    selBandBoxList->ship[0] = fighter;
    selBandBoxList->numShips = 1;
    EXPECT_EQ(MOUSE_ADD_SHIPS, chosen()) << "Shift with ships in the band box";
    kbdInit();
    Ship* city = ship(FloatingCity, CLASS_NonCombat, &universe.players[1]);
    // The band box is emptied again and Shift was released above, so what remains to decide the
    // mode is the hovered city.
    selBandBoxList->numShips = 0;
    hoverShip(city, MOUSE_HOVER_TRADER_CITY);
    EXPECT_EQ(MOUSE_TRADERS, chosen()) << "over a trader city";
    // Under the allied kind the city's ship type still has to decide: a frigate hovered as allied
    // gives MOUSE_NORMAL in the table of WhatLiesUnderTheMouse.
    hoverShip(city, MOUSE_HOVER_ALLIED);
    EXPECT_EQ(MOUSE_TRADERS, chosen()) << "over an allied trader city";
}

// The combinations show which modifier wins. Shift alone adds ships and Control alone attacks, but
// both together force the attack; Control with Alt guards instead of focusing. Z does nothing for
// an interceptor, which has no special action on that key.
TEST_F(MouseModes, ModifiersWithShipsSelected)
{
    Ship* fighter = ship(LightInterceptor, CLASS_Fighter);
    const struct {
        std::vector<int> keys;
        int32_t mode;
    } cases[] = {
        {{SHIFT}, MOUSE_ADD_SHIPS},          {{SHIFT, CONTROL}, MOUSE_FORCE_ATTACK}, {{CONTROL, ALT}, MOUSE_GUARD},
        {{KEY_G}, MOUSE_GUARD},              {{ALT}, MOUSE_FOCUS_NO_SELECT},        {{CONTROL}, MOUSE_BAND_BOX_ATTACK},
        {{KEY_Z}, MOUSE_NORMAL},             {{}, MOUSE_NORMAL},
    };
    select({fighter});
    for (const auto& c : cases) {
        // Without this the keys of the earlier rows would still be down, and the {CONTROL, ALT}
        // row would be tested with Shift held.
        kbdInit();
        for (int key : c.keys) {
            kbdLatchedState[key] |= KBD_DOWN;
        }
        EXPECT_EQ(c.mode, chosen()) << "keys " << ::testing::PrintToString(c.keys);
    }
    Ship* collector = ship(ResourceCollector, CLASS_Resource);
    // Control gave the fighter the attack cursor in the table above. A selection of collectors
    // alone must not get it.
    select({collector});
    kbdInit();
    hold({CONTROL});
    EXPECT_EQ(MOUSE_NORMAL, chosen()) << "Ctrl with only resource collectors";
}

TEST_F(MouseModes, TheShipSpecialKeyFollowsItsBinding)
{
    const struct {
        int32_t type, shipClass, mode;
    } cases[] = {
        {HeavyCorvette, CLASS_Corvette, MOUSE_SPECIAL_ATTACK},
        {MissileDestroyer, CLASS_Destroyer, MOUSE_SPECIAL_ATTACK},
        {RepairCorvette, CLASS_Corvette, MOUSE_SUPPORT},
        {SalCapCorvette, CLASS_Corvette, MOUSE_SALVAGE},
    };
    for (const auto& c : cases) {
        // The type decides what the key means: the same Z gives an attack, a support or a salvage
        // cursor. Each row makes a new ship, which the fixture keeps.
        select({ship(c.type, c.shipClass)});
        kbdInit();
        hold({KEY_Z});
        EXPECT_EQ(c.mode, chosen()) << "type " << c.type;
    }
    // Bound elsewhere, Z no longer acts and the new key does.
    kbBindingTable[13].boundKey = 'Q';
    select({ship(HeavyCorvette, CLASS_Corvette)});
    // Z is still latched from the last row of the loop, so the normal cursor shows that the old
    // key has lost its effect.
    EXPECT_EQ(MOUSE_NORMAL, chosen());
    kbdInit();
    hold({'Q'});
    EXPECT_EQ(MOUSE_SPECIAL_ATTACK, chosen());
}

// Each row sets a selection and a hovered object with no key held, so these two alone decide the
// mode. The rows overwrite both and do not depend on their order.
TEST_F(MouseModes, WhatLiesUnderTheMouse)
{
    PlayerRecord* enemyPlayer = &universe.players[1];
    Ship* fighter = ship(LightInterceptor, CLASS_Fighter);
    Ship* collector = ship(ResourceCollector, CLASS_Resource);
    Ship* carrier = ship(Carrier, CLASS_Carrier);
    Ship* mothership = ship(Mothership, CLASS_Mothership);
    Ship* cloaker = ship(CloakedFighter, CLASS_Fighter);
    Ship* salvager = ship(SalCapCorvette, CLASS_Corvette);
    Ship* enemy = ship(StandardFrigate, CLASS_Frigate, enemyPlayer);
    Ship* research = ship(ResearchShip, CLASS_NonCombat);
    Ship* ownFighter = ship(LightInterceptor, CLASS_Fighter);
    ResourceObject rock{};
    rock.objtype = OBJ_AsteroidType;
    ResourceObject target{};
    target.objtype = OBJ_AsteroidType;
    // This bit is all that sets the target apart from the plain rock. With it fighters get the
    // attack cursor where they had the normal one, and collectors lose the resource cursor.
    target.special = 0x400;

    const struct {
        const char* what;
        std::vector<Ship*> selection;
        int32_t kind;
        UnivObject* object;
        int32_t mode;
    } cases[] = {
        {"fighters over an enemy", {fighter}, MOUSE_HOVER_ENEMY, enemy, MOUSE_BAND_BOX_ATTACK},
        {"collectors over an enemy", {collector}, MOUSE_HOVER_ENEMY, enemy, MOUSE_NORMAL},
        {"collectors over a resource", {collector}, MOUSE_HOVER_RESOURCE, &rock, MOUSE_RESOURCE},
        {"fighters over a resource", {fighter}, MOUSE_HOVER_RESOURCE, &rock, MOUSE_NORMAL},
        {"fighters over a target resource", {fighter}, MOUSE_HOVER_RESOURCE, &target, MOUSE_BAND_BOX_ATTACK},
        {"collectors over a target resource", {collector}, MOUSE_HOVER_RESOURCE, &target, MOUSE_NORMAL},
        {"collectors over the mothership", {collector}, Mothership, mothership, MOUSE_DOCKING},
        {"fighters over a carrier", {fighter}, Carrier, carrier, MOUSE_SMALL_DOCKING},
        {"collectors over a collector", {collector}, ResourceCollector, ship(ResourceCollector, CLASS_Resource),
         MOUSE_NORMAL},
        {"fighters over a collector", {fighter}, ResourceCollector, collector, MOUSE_SMALL_DOCKING},
        {"the carrier over itself", {carrier}, Carrier, carrier, MOUSE_BUILD},
        {"the carrier over its own fighter", {carrier}, LightInterceptor, ownFighter, MOUSE_SUPPORT},
        {"a research ship over itself", {research}, ResearchShip, research, MOUSE_RESEARCH},
        {"a cloaked fighter over itself", {cloaker}, CloakedFighter, cloaker, MOUSE_SPECIAL_OP_ACTIVATE},
        {"a cloaked fighter over another one", {fighter}, CloakedFighter, cloaker, MOUSE_NORMAL},
        {"salvage corvettes over an enemy", {salvager}, MOUSE_HOVER_ENEMY, enemy, MOUSE_SALVAGE},
        {"fighters over an allied ship", {fighter}, MOUSE_HOVER_ALLIED, enemy, MOUSE_NORMAL},
    };
    for (const auto& c : cases) {
        // Does the work of select, which takes an initializer list and not the vector of a row.
        selCurrent->numShips = 0;
        for (Ship* s : c.selection) {
            selCurrent->ship[selCurrent->numShips++] = s;
        }
        hover(c.kind, c.object);
        EXPECT_EQ(c.mode, chosen()) << c.what;
    }
    // The same ship over itself gave MOUSE_SPECIAL_OP_ACTIVATE in the table, so this flag alone
    // turns the cursor to deactivate.
    cloaker->flags |= SOF_Cloaked;
    select({cloaker});
    hoverShip(cloaker, CloakedFighter);
    EXPECT_EQ(MOUSE_SPECIAL_OP_DEACTIVATE, chosen()) << "a cloaked fighter that is cloaked";
    // The mask leaves out the other context flags. Comparing with both bits demands that both are
    // set, where a plain truth test would pass with one.
    EXPECT_EQ(uint32_t(MOUSE_CONTEXT_SWITCHABLE | MOUSE_CONTEXT_SWITCHED_ON),
              mouseContextFlags & (MOUSE_CONTEXT_SWITCHABLE | MOUSE_CONTEXT_SWITCHED_ON));
}

TEST_F(MouseModes, ASuspendedGameRegionOnlyFocuses)
{
    select({ship(LightInterceptor, CLASS_Fighter)});
    // With a fighter selected Shift would give MOUSE_ADD_SHIPS. The suspension takes that away and
    // leaves Alt working. TearDown clears the flag for the tests that follow.
    mrKeyInputSuspended = 1;
    hold({SHIFT});
    EXPECT_EQ(MOUSE_NORMAL, chosen());
    // Shift is still held here, as hold only adds keys, so Alt has to win with both down.
    hold({ALT});
    EXPECT_EQ(MOUSE_FOCUS_NO_SELECT, chosen());
}

TEST_F(MouseModes, ModeChangesReachTheTutorialByName)
{
    tutorialGame = 1;
    callLogClear();
    select({ship(LightInterceptor, CLASS_Fighter)});
    hold({SHIFT});
    chosen();
    tutorialGame = 0;
    EXPECT_EQ(MOUSE_ADD_SHIPS, mouseCurrentMode);
    // The name is looked up from the mode passed in, whatever the current mode is;
    // MOUSE_ALLIED_SHIP has not been chosen here.
    EXPECT_STREQ("Mouse_AddShips", mouseCursorModeName(MOUSE_ADD_SHIPS));
    EXPECT_STREQ("Mouse_AlliedShip", mouseCursorModeName(MOUSE_ALLIED_SHIP));
}

// A press in a docking mode waits for the second click until the
// double-click time has passed.
TEST_F(MouseModes, APendingDockingClickExpires)
{
    Ship* fighter = ship(LightInterceptor, CLASS_Fighter);
    Ship* carrier = ship(Carrier, CLASS_Carrier);
    select({fighter});
    hoverShip(carrier, Carrier);
    // The press below is recorded according to the current mode, so with any other mode the rest
    // of the test would mean nothing.
    ASSERT_EQ(MOUSE_SMALL_DOCKING, chosen());
    // The press copies the selection to the pending list, raises the docking flag and sets the
    // deadline to the current time plus the double-click time.
    mouseLeftDownRecord();
    EXPECT_TRUE(mouseModeFlags & MOUSE_DOCK_PENDING);
    EXPECT_EQ(1, mousePendingSelection->numShips);
    EXPECT_FLOAT_EQ(100.0f + mouseDoubleClickTime, mousePendingDeadline);
    universe.time = 100.0f + mouseDoubleClickTime * 0.5f;
    chosen();
    EXPECT_TRUE(mouseModeFlags & MOUSE_DOCK_PENDING) << "still waiting";
    // Just past the deadline. No timer runs: the pending click is dropped when the cursor is next
    // analysed and chosen, which is why chosen is called after the clock moves.
    universe.time = 100.0f + mouseDoubleClickTime + 0.01f;
    chosen();
    EXPECT_FALSE(mouseModeFlags & MOUSE_DOCK_PENDING);
    EXPECT_EQ(0, mousePendingSelection->numShips);
    EXPECT_EQ(0.0f, mousePendingDeadline);
}

TEST_F(MouseModes, PressesAreNotRememberedOverScreensOrInOtherModes)
{
    select({ship(LightInterceptor, CLASS_Fighter)});
    // The mode is set by hand, without a selection or hover that would lead to it, because the
    // recording of a press looks at the current mode.
    mouseCurrentMode = MOUSE_BAND_BOX_ATTACK;
    mouseLeftDownRecord();
    EXPECT_EQ(0.0f, mousePendingDeadline);
    mouseCurrentMode = MOUSE_DOCKING;
    // A screen above the base one is open, so a press that would count in docking mode must be
    // ignored. The stack is put back before the check.
    feStackTop = 1;
    mouseLeftDownRecord();
    feStackTop = 0;
    EXPECT_EQ(0.0f, mousePendingDeadline);
    mouseCurrentMode = MOUSE_SUPPORT;
    mouseLeftDownRecord();
    // A support press is timed like a docking one, but the docking flag stays down, so the two can
    // be told apart while they wait.
    EXPECT_NE(0.0f, mousePendingDeadline);
    EXPECT_FALSE(mouseModeFlags & MOUSE_DOCK_PENDING) << "a support click is no docking click";
}

int32_t specialDone(Ship*)
{
    return 1;
}

int32_t targetsDone(Ship*, SelectionList*)
{
    return 1;
}

// The double click on a ship with a switchable special operation gives the
// pending ships that have one the special order.
TEST_F(MouseModes, ADoubleClickSwitchesTheHoveredShipsSpecialOperation)
{
    Ship* cloaker = ship(CloakedFighter, CLASS_Fighter);
    // The statics come back as const, hence the cast. Since each ship has its own, only the
    // cloaker gains the operation and the fighter stays without one.
    const_cast<ShipStatics*>(univShipStaticsOf(cloaker))->custshipheader.specialActivate = specialDone;
    Ship* fighter = ship(LightInterceptor, CLASS_Fighter);
    select({cloaker, fighter});
    hoverShip(fighter, LightInterceptor);
    mouseContextAnalyse();
    // Copies the list with room for exactly two ships, the number selected above. The size has to
    // follow numShips, or the count would promise ships that were not copied.
    std::memcpy(mousePendingSelection, selCurrent, SEL_LIST_BYTES(2));
    EXPECT_EQ(0, mouseDoubleClickHandle()) << "the hovered ship has nothing to switch";

    hoverShip(cloaker, CloakedFighter);
    // The context flags describe the hovered object, so they are worked out again after the hover
    // has changed and before the double click reads them.
    mouseContextAnalyse();
    callLogClear();
    EXPECT_EQ(1, mouseDoubleClickHandle());
    EXPECT_EQ(1u, callLogCountOf("netcmdSpecialShips"));
    // The fighter has no special operation, so the selection shrinks from two ships to the cloaker
    // alone.
    ASSERT_EQ(1, selCurrent->numShips) << "the ships given the order become the selection";
    EXPECT_EQ(cloaker, selCurrent->ship[0]);
    EXPECT_EQ(0, mousePendingSelection->numShips);
}

TEST_F(MouseModes, ADoubleClickOnAFighterSendsTheSupportShipsAtIt)
{
    Ship* repair = ship(RepairCorvette, CLASS_Corvette);
    // The support order needs both settings on the repair corvette: a handler for targets, and the
    // permission to use it on friendly ships.
    const_cast<ShipStatics*>(univShipStaticsOf(repair))->custshipheader.specialTargets = targetsDone;
    const_cast<ShipStatics*>(univShipStaticsOf(repair))->canSpecialBandBoxFriendlies = 1;
    Ship* fighter = ship(LightInterceptor, CLASS_Fighter);
    Ship* hurt = ship(LightInterceptor, CLASS_Fighter);
    select({repair});
    // The hovered fighter is not part of the selection: it is the target of the order, and the
    // repair corvette is the one that carries it out.
    hoverShip(hurt, LightInterceptor);
    std::memcpy(mousePendingSelection, selCurrent, SEL_LIST_BYTES(1));
    callLogClear();
    EXPECT_EQ(1, mouseDoubleClickHandle());
    EXPECT_EQ(1u, callLogCountOf("netcmdSpecialShips"));
    EXPECT_EQ(0, mousePendingSelection->numShips);

    // With a ship that cannot take the order, the order goes to the others
    // and the pending click stays whole.
    select({repair, fighter});
    std::memcpy(mousePendingSelection, selCurrent, SEL_LIST_BYTES(2));
    EXPECT_EQ(0, mouseDoubleClickHandle());
    // A return of 0 does not mean that nothing happened: the selection has already been cut to the
    // repair corvette while the pending list still holds both ships.
    EXPECT_EQ(2, mousePendingSelection->numShips);
    EXPECT_EQ(1, selCurrent->numShips);
}

TEST_F(MouseModes, ADepartingShipIsForgotten)
{
    Ship* cloaker = ship(CloakedFighter, CLASS_Fighter);
    Ship* fighter = ship(LightInterceptor, CLASS_Fighter);
    select({cloaker, fighter});
    std::memcpy(mousePendingSelection, selCurrent, SEL_LIST_BYTES(2));
    hoverShip(cloaker, CloakedFighter);
    // The earlier hover is set by hand, so the cloaker is now held in three places: the pending
    // list, the hover and the last hover. A pointer left in any of them would outlive the ship.
    mouseLastHoverObject = cloaker;
    // The fighter is in the pending list but not hovered, so only the list changes, and the other
    // ship keeps its place at the front.
    mouseShipRemoved(fighter);
    ASSERT_EQ(1, mousePendingSelection->numShips);
    EXPECT_EQ(cloaker, mousePendingSelection->ship[0]);
    mouseShipRemoved(cloaker);
    EXPECT_EQ(0, mousePendingSelection->numShips);
    EXPECT_EQ(nullptr, mouseHoverObject);
    EXPECT_EQ(nullptr, mouseLastHoverObject);
}

// The hint line names the ship the game view's picking hovered, keeps the
// name for the delay after the mouse left it, and hides the type of an enemy
// not yet identified.
TEST_F(MouseModes, TheHintLineNamesTheHoveredShip)
{
    // The string table is global. The old pointers are kept here and put back at the end, so that
    // the test's literals do not stay in it.
    const char* enemyText = langStrings[strEnemyShip];
    const char* frigateText = langStrings[strAdvanceSupportFrigate + int(StandardFrigate)];
    langStrings[strEnemyShip] = "Enemy ship";
    langStrings[strAdvanceSupportFrigate + int(StandardFrigate)] = "Frigate";
    // Fixed at one second so that the steps below fall on both sides of it: 0.5 after the last
    // hover the name is still shown, 1.5 after it is gone.
    TW_CURSORTEXT_DELAY_TIME = 1.0f;
    std::strcpy(playerNameTable[1], "Vega");
    universe.curPlayer = &universe.players[0];
    universe.players[1].index = 1;
    Ship* enemy = ship(StandardFrigate, CLASS_Frigate, &universe.players[1]);
    Ship* own = ship(StandardFrigate, CLASS_Frigate);
    // One frame: the picking over the object (none: nothing hovered), the
    // hint, the reset after the cursor is drawn.
    FontPrintRecord printed;
    auto hint = [&printed](Ship* hovered) {
        printed.clear();
        // The reset that ends a frame is done at the start of the next one here, so that the hover
        // left by the last call can still be checked after it returns.
        mouseHoverReset();
        if (hovered != nullptr) {
            selHoverTrack(hovered);
        }
        mouseHintTextDraw();
        // No printed text gives an empty string, so a missing hint can be compared like the
        // others.
        return printed.texts.empty() ? std::string() : printed.texts[0].text;
    };
    singlePlayerGame = 0;
    EXPECT_EQ("Enemy ship", hint(enemy));
    EXPECT_EQ(nullptr, mouseHoverObject) << "an enemy is hovered without its object";
    enemy->seenBits = 1;
    // Once the enemy is seen, a multiplayer game puts the owner's name before the type. The space
    // after \x96 also ends the escape; without it the F of Frigate would be read as another hex
    // digit.
    EXPECT_EQ("Vega \x96 Frigate", hint(enemy));
    singlePlayerGame = 1;
    EXPECT_EQ("Frigate", hint(enemy));
    EXPECT_EQ("Frigate", hint(own));
    EXPECT_EQ(TW_CURSORTEXT_X, printed.texts[0].x);
    // The vertical setting counts up from the bottom of the screen.
    EXPECT_EQ(mainScreenHeight - TW_CURSORTEXT_Y, printed.texts[0].y);
    universe.time += 0.5f;
    EXPECT_EQ("Frigate", hint(nullptr)) << "kept for the delay";
    universe.time += 1.0f;
    EXPECT_EQ("", hint(nullptr)) << "gone after it";
    // Index 2 is the right mouse button, whose state is kept in the same table as the keys.
    kbdLatchedState[2] |= KBD_DOWN;
    EXPECT_EQ("", hint(own)) << "not while the right button is held";
    singlePlayerGame = 0;
    mouseHoverReset();
    langStrings[strEnemyShip] = enemyText;
    langStrings[strAdvanceSupportFrigate + int(StandardFrigate)] = frigateText;
}

// The clip rectangle and the system cursor, through the platform's pointer.
class MousePointer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The edges in the clamping test follow from this size: the last column is 639 and the
        // last row 479.
        mainScreenWidth = 640;
        mainScreenHeight = 480;
        mouseClipRectSet(nullptr);
    }
    void TearDown() override { mouseClipRectSet(nullptr); }
    UiInput input;
};

TEST_F(MousePointer, ThePollReadsThePointerInClientPixels)
{
    UiInput::move(123, 45);
    mousePositionPoll();
    EXPECT_EQ(123, mouseCursorX);
    EXPECT_EQ(45, mouseCursorY);
    // The pointer moves while input is disabled, so an unchanged 123 shows that the poll left the
    // old position alone.
    mouseInputDisabled = 1;
    UiInput::move(300, 300);
    mousePositionPoll();
    mouseInputDisabled = 0;
    EXPECT_EQ(123, mouseCursorX) << "not polled while mouse input is disabled";
}

TEST_F(MousePointer, TheClipRectangleKeepsBothPositionsOnItsEdge)
{
    // The left and top edges belong to the rectangle, the right and bottom ones do not: x 250 is
    // clipped to 199 and y 400 to 149, while 50 goes to 100 exactly.
    const PrimRect clip{100, 100, 200, 150};
    mouseClipRectSet(&clip);
    const struct {
        int x, y, clippedX, clippedY;
    } cases[] = {
        {150, 120, 150, 120}, {50, 120, 100, 120}, {250, 120, 199, 120},
        {150, 90, 150, 100},  {150, 400, 150, 149}, {0, 0, 100, 100},
    };
    for (const auto& c : cases) {
        UiInput::move(c.x, c.y);
        mousePositionPoll();
        EXPECT_EQ(c.clippedX, mouseCursorX) << c.x << ", " << c.y;
        EXPECT_EQ(c.clippedY, mouseCursorY) << c.x << ", " << c.y;
        int sx = 0, sy = 0;
        platPointerPosition(&sx, &sy);
        MainRect rect;
        mainWindowRectGet(&rect);
        // The platform reports screen coordinates, so the window's corner is subtracted before
        // they are compared with the client position.
        EXPECT_EQ(c.clippedX, sx - rect.left) << "the system cursor follows";
        EXPECT_EQ(c.clippedY, sy - rect.top);
    }
    mouseClipRectSet(nullptr);
    UiInput::move(10, 10);
    mousePositionPoll();
    EXPECT_EQ(10, mouseCursorX) << "released";
}

TEST_F(MousePointer, MovingTheCursorClampsItToTheClientArea)
{
    // Both values lie outside the 640 by 480 area: -5 is raised to 0, and 900 is lowered to 479,
    // the last row.
    mouseCursorMoveTo(-5, 900);
    EXPECT_EQ(0, mouseCursorX);
    EXPECT_EQ(479, mouseCursorY);
    // The poll reads the position back from the platform. Had the move changed only the game's
    // variables, the old pointer position would return here.
    mousePositionPoll();
    EXPECT_EQ(0, mouseCursorX) << "the pointer went there too";
    EXPECT_EQ(479, mouseCursorY);
}

TEST_F(MousePointer, TheCursorOnDelayCountsDrawnFrames)
{
    mouseCursorOff();
    // With a delay of 2 the first two draws only count down and the third switches the cursor on.
    mouseCursorOnDelay(2);
    mouseInputDisabled = 1; // counts without drawing
    mouseCursorDraw();
    mouseCursorDraw();
    EXPECT_EQ(0, mouseCursorVisible);
    mouseCursorDraw();
    EXPECT_EQ(1, mouseCursorVisible) << "on after n + 1 frames";
    mouseInputDisabled = 0;
}

} // namespace
