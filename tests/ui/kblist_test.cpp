// The key-binding lists of the options screens on a real screen driven by
// injected events: binding an action by Return and a key, a key stolen from
// another action, an unbindable key opening the invalid-key screen, the reset
// to the defaults, the pool of bindable keys and the rows' colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/lang.h"
#include "core/mainoptions.h"
#include "fib_fixture.h"
#include "render/glfont.h"
#include "ui/kb.h"
#include "ui/kblist.h"
#include "ui/uic.h"
#include "../support/ui_input.h"
#include "tests/support/font_record.h"

namespace {

using fibwrite::Atom;
using fibwrite::Screen;

constexpr int RETURN = 13;
constexpr uint32_t MOVE = 9, BUILD_MANAGER = 1;

// The binding list at (40, 40)-(400, 440): rows of 18 pixels below a title
// of 18, twenty of them; the pool list beside it.
constexpr int LIST_Y = 40, ROW = 18;

std::vector<Screen> screens()
{
    Screen options{"Options"};
    options.atoms.push_back(fibAtom(FA_FRAME_7, "", 0, 0, 640, 480));
    const uint32_t flags = FAF_CALLBACK | FAF_CALL_ON_CREATE | FAF_CALL_ON_DELETE;
    options.atoms.push_back(fibAtom(FA_LIST_WINDOW, "OP_KeyBindingsList", 40, LIST_Y, 418, 440, flags));
    options.atoms.push_back(fibAtom(FA_LIST_WINDOW, "OP_KeyBindingsPoolList", 430, 40, 638, 440, flags));
    options.atoms.push_back(fibAtom(FA_BUTTON, "OP_KeyResetToDefault", 40, 450, 140, 475, FAF_CALLBACK));
    Screen invalid{"Invalid_Key"};
    invalid.atoms.push_back(fibAtom(FA_FRAME_7, "", 200, 180, 440, 300, FAF_POPUP | FAF_MODAL));
    return {options, invalid};
}

class BindingLists : public FeScreensFixture {
protected:
    void SetUp() override
    {
        std::fill(std::begin(mainHotKeys), std::end(mainHotKeys), 0);
        langLanguage = 0;
        kbBindingsSetup();
        openScreens(screens(), "options.fib");
        feCallbackRegister("OP_KeyBindingsList", OP_KeyBindingsList);
        feCallbackRegister("OP_KeyBindingsPoolList", OP_KeyBindingsPoolList);
        feCallbackRegister("OP_KeyResetToDefault", OP_KeyResetToDefault);
        UiInput::moveAndPass(620, 20);
        feScreenOpen(mrGameRegion, "Options");
        list = listOf("OP_KeyBindingsList");
        pool = listOf("OP_KeyBindingsPoolList");
    }
    void TearDown() override
    {
        FeScreensFixture::TearDown();
        kbBindingsDefault();
    }
    static UicListWindow* listOf(const char* name)
    {
        return static_cast<UicListWindow*>(feAtomFind(feScreenStack[1].screen, name)->control);
    }
    // The list's line of an action: the rows run from action 18 down to 0.
    static int lineOf(uint32_t action) { return LIST_Y + ROW + 6 + int(18 - action) * ROW + ROW / 2; }
    static void key(int code) { UiInput::key(code); }
    // The action's row highlighted by a click, Return, then the key.
    static void bind(uint32_t action, int code)
    {
        UiInput::click(200, lineOf(action));
        key(RETURN);
        key(code);
    }
    UiInput input;
    UicListWindow* list = nullptr;
    UicListWindow* pool = nullptr;
};

TEST_F(BindingLists, TheListShowsTheActionsFromTheLast)
{
    EXPECT_EQ(KB_ACTIONS, list->itemCount);
    EXPECT_EQ(&kbBindingTable[18], reinterpret_cast<KeyBindingRow*>(uicListFirstItem(list)->userData));
    EXPECT_EQ(20, list->visibleLines);
    EXPECT_NE(0u, list->flags & UIC_LIST_TITLE);
}

TEST_F(BindingLists, AKeyTypedForAnActionBindsIt)
{
    UiInput::click(200, lineOf(MOVE));
    ASSERT_EQ(&kbBindingTable[MOVE], reinterpret_cast<KeyBindingRow*>(list->highlighted->userData));
    key(RETURN);
    EXPECT_EQ(KB_WAITING, kbBindingTable[MOVE].state);
    EXPECT_NE(0u, list->flags & UIC_LIST_CAPTURE_KEY);
    key('W');
    EXPECT_EQ(0u, list->flags & UIC_LIST_CAPTURE_KEY) << "one key only";
    EXPECT_EQ('W', int(kbBindingTable[MOVE].boundKey));
    EXPECT_EQ(KB_BOUND, kbBindingTable[MOVE].state);
    EXPECT_EQ('M', kbKeyTranslate('W'));
    EXPECT_EQ(0, kbKeyTranslate('M'));
    EXPECT_EQ('G', kbKeyTranslate('G'));

    // Another action takes W: MOVE is left without a key.
    bind(BUILD_MANAGER, 'W');
    EXPECT_EQ('W', int(kbBindingTable[BUILD_MANAGER].boundKey));
    EXPECT_EQ(0u, kbBindingTable[MOVE].boundKey);
    EXPECT_EQ(KB_UNBOUND, kbBindingTable[MOVE].state);

    // Waiting ends with another highlight.
    UiInput::click(200, lineOf(MOVE));
    key(RETURN);
    UiInput::click(200, lineOf(2));
    EXPECT_EQ(KB_UNBOUND, kbBindingTable[MOVE].state);
    EXPECT_EQ(0u, list->flags & UIC_LIST_CAPTURE_KEY);

    // The defaults again.
    UiInput::click(90, 460);
    EXPECT_EQ('M', int(kbBindingTable[MOVE].boundKey));
    EXPECT_EQ('B', int(kbBindingTable[BUILD_MANAGER].boundKey));
}

TEST_F(BindingLists, AKeyThatCannotBeBoundOpensTheInvalidKeyScreen)
{
    bind(MOVE, 'G');
    EXPECT_EQ(std::string("Invalid_Key"), feScreenStack[feStackTop].screen->name);
    EXPECT_EQ('M', int(kbBindingTable[MOVE].boundKey)) << "the old binding stays";
    EXPECT_EQ(KB_BOUND, kbBindingTable[MOVE].state);
    feCurrentScreenDelete();
    // Only the low 8 bits of a captured key count.
    UiInput::click(200, lineOf(MOVE));
    kbKeyAssign(0x100 + 'W');
    EXPECT_EQ('W', int(kbBindingTable[MOVE].boundKey));
}

TEST_F(BindingLists, ThePoolPairsTheBindableKeys)
{
    int keys = 0;
    for (int k = 0; k < 256; ++k) {
        keys += kbKeyBindable[k] ? 1 : 0;
    }
    EXPECT_EQ((keys + 1) / 2, pool->itemCount);
    EXPECT_EQ(uintptr_t(9 | 20 << 8), uicListFirstItem(pool)->userData) << "Tab and Caps Lock";
    const auto* last = static_cast<UicListItem*>(pool->items.tail->object);
    EXPECT_EQ(keys % 2 == 1 ? 0u : 221u, (last->userData >> 8) & 0xFF) << "an odd last key stands alone";
}

TEST_F(BindingLists, RowsShowTheirStateInColour)
{
    const char* noKey = langStrings[strNoKeyBound];
    langStrings[strNoKeyBound] = "none";
    kbBindingTable[MOVE].boundKey = 0;
    kbBindingTable[MOVE].state = KB_UNBOUND;
    UicListItem* item = uicListItemFind(list, reinterpret_cast<uintptr_t>(&kbBindingTable[MOVE]));
    PrimRect rect{40, 100, 240, 118};
    FontPrintRecord printed;
    kbListRowDraw(&rect, item);
    ASSERT_EQ(2u, printed.texts.size());
    EXPECT_EQ(KB_COLOUR_UNBOUND, printed.texts[1].colour);
    EXPECT_EQ("none", printed.texts[1].text);
    EXPECT_EQ(40 + 200 * 3 / 5, printed.texts[1].x);
    kbBindingTable[MOVE].state = KB_WAITING;
    printed.clear();
    kbListRowDraw(&rect, item);
    EXPECT_EQ(KB_COLOUR_WAITING, printed.texts[1].colour);
    EXPECT_EQ("??????", printed.texts[1].text);
    langStrings[strNoKeyBound] = noKey;
}

} // namespace
