// Text entries on a real screen driven by injected events: the capacity,
// typing in the five keyboard layouts and the digits, no-space and file-name
// modes, word moves, the view following the cursor, Return, Escape and the
// focus, and the password and caret draws.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/kbd.h"
#include "core/lang.h"
#include "core/main.h"
#include "core/mem.h"
#include "fib_fixture.h"
#include "fibwrite/fibwrite.h"
#include "ingame/mr.h"
#include "render/glfont.h"
#include "tests/support/fake_gl.h"
#include "tests/support/font_record.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "ui/uic.h"
#include "../support/ui_input.h"

namespace {

using fibwrite::Atom;
using fibwrite::Screen;

// These are the codes UiInput::key injects. Letter and digit keys need no constant because their
// code equals the upper-case letter or the digit, so a test presses 'A' and expects the text "a".
constexpr int BACKSPACE = 8, TAB = 9, RETURN = 13, ESCAPE = 27, PAGE_UP = 33, PAGE_DOWN = 34, END = 35, HOME = 36, LEFT = 37, RIGHT = 39,
              SHIFT = 16, CONTROL = 17, SPACE = 32;

// The callbacks as they ran: the atom and, for the entries, lastEvent.
std::vector<std::string> runs;
// The event number is read while the callback runs, because the next event overwrites lastEvent.
// The atom type is checked before the cast, since a button's control is not a UicEdit; its run is
// just its name, as in "Cancel".
void record(const char*, FibAtom* atom)
{
    std::string run = atom->name;
    if (atom->type == FA_TEXT_ENTRY) {
        run += " " + std::to_string(static_cast<UicEdit*>(atom->control)->lastEvent);
    }
    runs.push_back(run);
}

// The size is relied on elsewhere: typeInto clicks at x 150, ten pixels below the top, the view
// test counts the characters that fit in 100 pixels, and the password test centres text in the
// height of 20.
Atom entryAtom(const char* name, int16_t y, uint16_t focusOrder)
{
    Atom a = fibAtom(FA_TEXT_ENTRY, name, 100, y, 200, y + 20, FAF_CALLBACK);
    a.focusOrder = focusOrder;
    return a;
}

// The focus orders decide what the tests see: Name, the lowest, types as soon as the screen opens,
// and Tab goes on from Other to Cancel. FAF_CANCEL is what makes Escape run the button.
std::vector<Screen> screens()
{
    Screen form{"Form"};
    form.atoms.push_back(fibAtom(FA_FRAME_7, "", 0, 0, 640, 480));
    form.atoms.push_back(entryAtom("Name", 100, 1));
    form.atoms.push_back(entryAtom("Other", 150, 2));
    Atom cancel = fibAtom(FA_BUTTON, "Cancel", 300, 300, 380, 330, FAF_CALLBACK | FAF_CANCEL);
    cancel.focusOrder = 3;
    form.atoms.push_back(cancel);
    return {form};
}

class Entries : public FeScreensFixture {
protected:
    void SetUp() override
    {
        runs.clear();
        langKeyboardLanguage = 0;
        openScreens(screens(), "form.fib");
        for (const char* name : {"Name", "Other", "Cancel"}) {
            feCallbackRegister(name, record);
        }
        // The mouse is parked clear of the three controls before the screen opens, so that it does
        // not rest on one of them.
        UiInput::moveAndPass(620, 460);
        feScreenOpen(mrGameRegion, "Form");
        // The entries can be looked up only now: entry() searches the screen on top of the stack,
        // which feScreenOpen has just put there.
        name = entry("Name");
        other = entry("Other");
    }
    void TearDown() override
    {
        FeScreensFixture::TearDown();
        // The language is a global, so a test that switches it would otherwise change what the
        // keys type in the tests after it.
        langKeyboardLanguage = 0;
    }
    static UicEdit* entry(const char* atomName)
    {
        return static_cast<UicEdit*>(feAtomFind(feScreenStack[feStackTop].screen, atomName)->control);
    }
    static void key(int code) { UiInput::key(code); }
    static void withHeld(int held, int code)
    {
        // The modifier gets a pass of its own before the key, so it already counts as held when
        // the key arrives, and it is released again so that later keys are plain.
        UiInput::keyDown(held);
        UiInput::pass();
        key(code);
        UiInput::keyUp(held);
        UiInput::pass();
    }
    // Clicks into the entry (it takes the focus and the keys) and types.
    static void typeInto(UicEdit* e, const std::vector<int>& keys)
    {
        // An entry that already has the keys is not clicked again, because a click on a focused
        // entry reports events 2 and 1 and would add them to runs.
        if (!(e->region.status & RS_KEY_CAPTURE)) {
            UiInput::click(150, e->region.y0 + 10);
        }
        for (int code : keys) {
            key(code);
        }
    }
    UiInput input;
    UicEdit* name = nullptr;
    UicEdit* other = nullptr;
};

TEST_F(Entries, TheCapacityBoundsTheText)
{
    EXPECT_EQ(UIC_EDIT_DEFAULT_CAPACITY, name->capacity);
    // Typing stops one character earlier than setting: 1022 insertions succeed, while
    // uicEditTextSet below fills the buffer up to 1023 characters. The cursor of 5000 is cut to
    // the same end.
    for (int i = 0; i < 1022; ++i) {
        ASSERT_EQ(1, uicEditCharInsert(name, 'a')) << i;
    }
    EXPECT_EQ(0, uicEditCharInsert(name, 'a')) << "the 1023rd typed character";
    uicEditTextSet(name, std::string(2000, 'b').c_str(), 5000);
    EXPECT_EQ(1023u, std::strlen(name->text));
    EXPECT_EQ(1023, name->cursor);
    uicEditTextSet(name, "hello", 3);
    uicEditCapacitySet(name, 64);
    EXPECT_STREQ("hello", name->text) << "a larger buffer keeps the text";
    // "hello" needs six bytes with its terminator, so a capacity of 5 cannot hold it; the text is
    // dropped whole rather than cut short.
    uicEditCapacitySet(name, 5);
    EXPECT_STREQ("", name->text) << "a buffer no larger than the text empties it";
    EXPECT_EQ(0, name->cursor);
    uicEditCapacitySet(name, 0);
    EXPECT_EQ(1, name->capacity) << "a buffer keeps room for its terminator";
    EXPECT_EQ(0, uicEditCharInsert(name, 'a'));
}

TEST_F(Entries, AnEntryTakesItsOwnTextOrAPartOfIt)
{
    uicEditTextSet(name, "/bob hello", 4);
    // The source is the entry's own buffer, so setting the text must cope with overlapping memory.
    // The second call starts five characters in, behind "/bob ", and shifts "hello" to the front.
    uicEditTextSet(name, name->text, 10);
    EXPECT_STREQ("/bob hello", name->text) << "a screen that completed the text in place sets it again";
    uicEditTextSet(name, name->text + 5, 5);
    EXPECT_STREQ("hello", name->text);
    EXPECT_EQ(5, name->cursor);
}

TEST_F(Entries, TypingFollowsTheKeyboardLanguage)
{
    // A typed value of 0 means that the key gives no character. The last row is the Up key: its
    // code 38 is also the ASCII code of an ampersand, which must not be typed. Language 1 has its
    // digits on Shift, so key '2' alone gives 0xE9.
    const struct {
        int language;
        int key;
        bool shifted;
        uint8_t typed;
    } cases[] = {
        {0, 'A', false, 'a'}, {0, 'A', true, 'A'},   {0, '2', true, '@'},  {0, 0xBF, false, '/'},
        {0, 0x61, false, '1'}, {0, 0x61, true, 0},   {1, '2', false, 0xE9}, {1, '2', true, '2'},
        {1, 0xDD, true, 0xA3}, {2, '3', true, 0xA7}, {2, 0xDB, false, 0xFC}, {3, 0xBB, false, 0xA1},
        {3, 0xF1, true, 0xD1}, {4, 0xDE, false, 0xE0}, {4, 0xF1, true, 0xE7}, {0, 38, false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.typed, uicKeyChar(c.language, uint32_t(c.key), c.shifted))
            << c.language << " " << c.key << " " << c.shifted;
    }
    EXPECT_EQ(0, uicKeyChar(5, 'A', false)) << "no such language";
    langKeyboardLanguage = 1;
    typeInto(name, {'2', 'A'});
    withHeld(SHIFT, '2');
    // The literal is split because a hex escape takes as many hex digits as follow it, and would
    // swallow the 'a' and the '2'.
    EXPECT_EQ("\xE9" "a2", std::string(name->text));
}

TEST_F(Entries, ModesRefuseWhatTheyDoNotTake)
{
    uicEditFlagsAdd(name, UIC_EDIT_DIGITS);
    // The letter is refused and 0x63, the 3 of the number pad, is taken. Shift with '1' would give
    // a punctuation mark in layout 0, but here it still types 1.
    typeInto(name, {'A', 0x63});
    withHeld(SHIFT, '1');
    EXPECT_STREQ("31", name->text) << "digits only, always unshifted";

    uicEditFlagsAdd(other, UIC_EDIT_NO_SPACE | UIC_EDIT_EVERY_KEY | UIC_EDIT_FILE_NAME);
    runs.clear();
    // The click takes the focus from Name (event 2) and activates Other (event 1). Then each of
    // the four keys reports event 5, though the space and the slash are refused.
    typeInto(other, {'A', SPACE, 0xBF, 'B'});
    EXPECT_STREQ("ab", other->text);
    EXPECT_EQ((std::vector<std::string>{"Name 2", "Other 1", "Other 5", "Other 5", "Other 5", "Other 5"}), runs)
        << "a refused key still reports";
}

TEST_F(Entries, TheCursorMovesByCharactersAndWords)
{
    uicEditTextSet(name, "abc def", 6);
    typeInto(name, {});
    withHeld(CONTROL, LEFT);
    EXPECT_EQ(4, name->cursor) << "the start of the second word";
    key(HOME);
    withHeld(CONTROL, RIGHT);
    EXPECT_EQ(3, name->cursor) << "the end of the first word";
    // Right steps from 3 over the space to 4, so Backspace removes the space and puts the cursor
    // back at 3. Delete then takes the 'd' behind the cursor without moving it.
    key(RIGHT);
    key(BACKSPACE);
    EXPECT_STREQ("abcdef", name->text);
    EXPECT_EQ(3, name->cursor);
    key(46); // Delete
    EXPECT_STREQ("abcef", name->text);
    withHeld(SHIFT, LEFT);
    EXPECT_EQ(2, name->cursor) << "Shift does not change the editing keys";
    // The result is the old position minus the new one: from 2 the move stops at the text's end,
    // 5, which gives -3.
    EXPECT_EQ(-3, uicEditCursorMove(name, 10));
    EXPECT_EQ(5, name->cursor);
}

TEST_F(Entries, TheViewKeepsTheCursorInside)
{
    // 100 pixels hold 16 characters of 6 in the sample default font.
    glfontSelect(name->font);
    ASSERT_EQ(6, glfontWidth("A"));
    std::vector<int> keys(20, 'A');
    typeInto(name, keys);
    EXPECT_EQ(20, name->cursor);
    // With the cursor behind the 20th character and room for 16, the first 4 scroll out of view.
    EXPECT_EQ(4, name->firstVisible);
    key(HOME);
    EXPECT_EQ(0, name->cursor);
    EXPECT_EQ(0, name->firstVisible);
    key(END);
    EXPECT_EQ(20, name->cursor);
    EXPECT_EQ(4, name->firstVisible);
}

TEST_F(Entries, ReturnTabEscapeAndTheFocus)
{
    ASSERT_NE(0u, name->region.status & RS_KEY_CAPTURE) << "the first entry types as the screen opens";
    typeInto(name, {'A'});
    UiInput::click(150, 110);
    EXPECT_EQ((std::vector<std::string>{"Name 2", "Name 1"}), runs)
        << "a click on the focused entry: the focus lost, then activated";
    // Focus and key capture are separate status bits: Return clears only the capture, so the entry
    // stays focused while the 'B' that follows goes nowhere.
    key(RETURN);
    EXPECT_EQ("Name 3", runs.back());
    EXPECT_EQ(0u, name->region.status & RS_KEY_CAPTURE) << "Return ends typing";
    EXPECT_NE(0u, name->region.status & RS_FOCUS) << "the entry keeps the focus";
    key('B');
    EXPECT_STREQ("a", name->text) << "not typing";

    uicEditFlagsAdd(other, UIC_EDIT_KEEP_CAPTURE);
    typeInto(other, {'C', RETURN, 'D'});
    EXPECT_STREQ("cd", other->text) << "a chat entry types on after Return";
    runs.clear();
    key(ESCAPE);
    EXPECT_EQ((std::vector<std::string>{"Other 4", "Cancel"}), runs) << "Escape reports, then cancels";
    key(TAB);
    EXPECT_EQ("Other 2", runs.back()) << "Tab moves the focus on";
    EXPECT_EQ(0u, other->region.status & (RS_FOCUS | RS_KEY_CAPTURE));
}

TEST_F(Entries, ThePageKeysReportTheirStepOnlyWhenAsked)
{
    typeInto(name, {'A', PAGE_UP});
    EXPECT_TRUE(runs.empty()) << "without the flag a page key does not report";
    EXPECT_EQ(0, uicEditPageStep(name));
    uicEditFlagsAdd(name, UIC_EDIT_PAGE_KEYS);
    key(PAGE_UP);
    EXPECT_EQ("Name 7", runs.back());
    // The step is the direction of the last page key, -1 for up and 1 for down; it stays 0 while
    // the flag is not set.
    EXPECT_EQ(-1, uicEditPageStep(name));
    key(PAGE_DOWN);
    EXPECT_EQ(1, uicEditPageStep(name));
    EXPECT_STREQ("a", name->text) << "paging leaves the text alone";
}

TEST_F(Entries, PasswordsShowCrossesAndTheCaretFollowsTheCursor)
{
    FakeGL gl;
    uicEditFlagsAdd(name, UIC_EDIT_PASSWORD | UIC_EDIT_NO_FRAME);
    uicEditTextSet(name, "secret", 2);
    // The capture bit is set by hand because the caret is drawn only for an entry that is typing;
    // it is cleared again at the end, as no click had set it.
    name->region.status |= RS_KEY_CAPTURE;
    FontPrintRecord printed;
    // Calls recorded so far are dropped, so that the checks below see only what this one draw
    // sends.
    gl.clear();
    uicEditDraw(&name->region);
    ASSERT_EQ(1u, printed.texts.size());
    EXPECT_EQ("xxxxxx", printed.texts[0].text);
    EXPECT_EQ(name->textRect.x0, printed.texts[0].x);
    glfontSelect(name->font);
    EXPECT_EQ(name->textRect.y0 + (20 - glfontHeight()) / 2, printed.texts[0].y);
    EXPECT_EQ(0u, gl.only({"glBindTexture"}).size()) << "no frame";
    EXPECT_FALSE(gl.only({"glBegin"}).empty()) << "the caret";
    name->region.status &= ~RS_KEY_CAPTURE;
}

} // namespace
