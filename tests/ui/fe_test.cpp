/*
 * Builds a front-end file of three screens in memory, loads it and drives the screen stack with
 * opens, deletes, clicks and keys. screens() describes the content, fibwrite turns it into bytes,
 * and the fixture hands them to feFibFromBytes() as if read from disk. Registered callbacks append
 * to the shared log runs, which tests clear before the step they examine and then compare as a
 * whole, order included. Several tests depend on the order of the atoms in screens(), so an atom
 * added there shifts the indices they use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/calllog.h"
#include "core/lang.h"
#include "core/mem.h"
#include "fib_fixture.h"
#include "fibwrite/fibwrite.h"
#include "ingame/mr.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/sample_fonts.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "ui/region.h"
#include "../support/ui_input.h"

namespace {

using fibwrite::Atom;
using fibwrite::Screen;


Atom label(const char* text, int16_t x, int16_t y, int16_t right, int16_t bottom)
{
    Atom a = fibAtom(FA_STATIC_TEXT, "", x, y, right, bottom, FAF_ALIGN_CENTRE);
    a.texts = {text};
    a.font = "default.kff";
    return a;
}

// What the callbacks saw: name, atom name and the atom's status bits 0x4/0x8.
struct Called {
    std::string callback;
    std::string atom;
    uint32_t status;
    // Lets whole logs be compared with one EXPECT_EQ.
    bool operator==(const Called&) const = default;
};
std::vector<Called> runs;

void recordCallback(const char* name, FibAtom* atom)
{
    // An atom may have no name, and a std::string cannot be made from null. Only the creating and
    // deleting bits are kept, so 0 stands for an ordinary activation and other status bits cannot
    // upset a comparison.
    runs.push_back({name, atom->name ? atom->name : "", atom->status & (FAS_CREATING | FAS_DELETING)});
}

// Leaves a fixed entry that recordCallback cannot produce for these atoms, so the log shows which
// of the two was registered.
void otherCallback(const char*, FibAtom*)
{
    runs.push_back({"other", "", 0});
}

void recordDraw(FibAtom* atom, Region*)
{
    runs.push_back({"draw", atom->name, atom->status & (FAS_CREATING | FAS_DELETING)});
}

// The sample's shape: a main screen with buttons and labels, a linked screen,
// a popup; the game region below them all.
std::vector<Screen> screens()
{
    Screen main{"Main"};
    // Pairs the name of the button with the screen it opens; the button itself carries FAF_LINK.
    main.links.push_back({"GoOther", "Other"});
    main.atoms.push_back(fibAtom(FA_FRAME_7, "", 0, 0, 640, 480));
    Atom go = fibAtom(FA_BUTTON, "GoOther", 100, 100, 200, 130, FAF_LINK);
    go.focusOrder = 1;
    main.atoms.push_back(go);
    // Lies wholly inside the GoOther button, and therefore becomes a child of the button's region.
    main.atoms.push_back(label("Other", 100, 105, 200, 125));
    Atom hot = fibAtom(FA_BUTTON, "Hot", 100, 200, 200, 230, FAF_CALLBACK);
    hot.hotKeyModifiers = FIB_HOTKEY_CTRL;
    // One key for each language index: 0 is Q, 1 is A, 2 is Z, 3 is Q again and 4 is W.
    hot.hotKeys = {'Q', 'A', 'Z', 'Q', 'W'};
    hot.focusOrder = 2;
    main.atoms.push_back(hot);
    main.atoms.push_back(fibAtom(FA_BUTTON, "Created", 300, 100, 400, 130, FAF_CALLBACK | FAF_CALL_ON_CREATE));
    main.atoms.push_back(
        fibAtom(FA_BUTTON, "Both", 300, 200, 400, 230, FAF_CALLBACK | FAF_CALL_ON_CREATE | FAF_CALL_ON_DELETE));
    main.atoms.push_back(fibAtom(FA_USER_REGION, "Drawn", 0, 400, 100, 480, FAF_CALL_ON_DELETE));
    // Has no draw callback registered in the fixture, which must leave it without a region.
    main.atoms.push_back(fibAtom(FA_USER_REGION, "NotRegistered", 0, 300, 100, 350));
    // Radios of one group share a name and differ by value. The other two screens reuse the name
    // "Pick", so a search that is not limited to one screen would show.
    Atom radio1 = fibAtom(FA_RADIO, "Pick", 500, 100, 520, 120);
    radio1.value = 1;
    Atom radio2 = fibAtom(FA_RADIO, "Pick", 500, 130, 520, 150);
    radio2.value = 2;
    main.atoms.push_back(radio1);
    main.atoms.push_back(radio2);

    Screen other{"Other"};
    other.atoms.push_back(fibAtom(FA_FRAME_7, "", 0, 0, 640, 480));
    Atom pick = fibAtom(FA_RADIO, "Pick", 500, 100, 520, 120);
    pick.value = 1;
    other.atoms.push_back(pick);

    Screen popup{"Popup"};
    // The popup flag on the frame is what makes the whole screen stack instead of replace.
    popup.atoms.push_back(fibAtom(FA_FRAME_7, "", 200, 200, 400, 300, FAF_POPUP | FAF_MODAL));
    Atom close = fibAtom(FA_BUTTON, "Close", 220, 250, 300, 280, FAF_CALLBACK | FAF_CANCEL);
    close.focusOrder = 1;
    popup.atoms.push_back(close);
    Atom pick2 = fibAtom(FA_RADIO, "Pick", 320, 250, 340, 270);
    pick2.value = 2;
    popup.atoms.push_back(pick2);
    return {main, other, popup};
}

class FeScreens : public ::testing::Test {
protected:
    SampleFonts sampleFonts;
    void SetUp() override
    {
        runs.clear();
        langLanguage = 0;
        // The game region comes from mrInit(), which builds on the region system, and the front
        // end opens its screens on top of that. TearDown() goes the opposite way.
        regionInit();
        mrInit();
        ASSERT_EQ(0, feInit());
        const std::vector<uint8_t> bytes = fibwrite::write(screens());
        file = feFibFromBytes(bytes.data(), bytes.size(), "screens.fib");
        // Registered before a screen is opened, since create callbacks already run inside
        // feScreenOpen().
        for (const char* name : {"Hot", "Created", "Both", "Close"}) {
            feCallbackRegister(name, recordCallback);
        }
        feDrawCallbackRegister("Drawn", recordDraw);
    }
    void TearDown() override
    {
        // Open screens point into the loaded file, so they have to go before it is unloaded.
        feScreensDeleteAll();
        feFibUnload(file);
        feExit();
        mrExit();
        regionExit();
        langLanguage = 0;
        // Checked after everything is closed, so heap damage done by a test or by its cleanup is
        // reported with that test.
        EXPECT_EQ(nullptr, memHeapCheck());
    }
    // A catcher is recognised by its shape: no width and exactly one key. Only direct children of
    // the base are counted.
    static int countCatchers(Region* base)
    {
        int n = 0;
        for (Region* c = base->child; c != nullptr; c = c->next) {
            n += c->nKeys == 1 && c->x1 == c->x0 ? 1 : 0;
        }
        return n;
    }
    UiInput input;
    FibFile* file = nullptr;
};

} // namespace

TEST_F(FeScreens, CreateAndDeleteCallbacksRunLastAtomFirst)
{
    Region* base = feScreenOpen(mrGameRegion, "Main");
    ASSERT_NE(nullptr, base);
    EXPECT_EQ(1, feStackTop);
    // Both comes after Created in the atom list, so it runs first. Drawn asks only for the delete
    // call and is absent here; on deletion it precedes Both, while Created is absent.
    EXPECT_EQ((std::vector<Called>{{"Both", "Both", FAS_CREATING}, {"Created", "Created", FAS_CREATING}}), runs);
    runs.clear();
    feCurrentScreenDelete();
    EXPECT_EQ((std::vector<Called>{{"draw", "Drawn", FAS_DELETING}, {"Both", "Both", FAS_DELETING}}), runs);
    EXPECT_EQ(0, feStackTop);
    EXPECT_EQ(1, feFullRedrawRequest) << "the next frame redraws everything";
    EXPECT_EQ(1, feStackEmptied) << "and skips one swap";
    // The slot of the deleted screen is cleared too, not just the stack index lowered.
    EXPECT_EQ(0u, feScreenStack[1].screen == nullptr ? 0u : 1u);
}

TEST_F(FeScreens, ReopeningTheTopScreenKeepsIt)
{
    Region* base = feScreenOpen(mrGameRegion, "Main");
    runs.clear();
    EXPECT_EQ(base, feScreenOpen(mrGameRegion, "Main"));
    EXPECT_EQ(1, feStackTop);
    EXPECT_EQ(std::vector<Called>{}, runs) << "no create callbacks run again";
}

TEST_F(FeScreens, SameParentReplacesAPopupStacks)
{
    feScreenOpen(mrGameRegion, "Main");
    // Main and Other are opened on the same parent, so the depth stays 1. Popup is given that
    // parent as well, yet goes to depth 2 and hangs on Other's base.
    Region* other = feScreenOpen(mrGameRegion, "Other");
    EXPECT_EQ(1, feStackTop) << "replaced";
    Region* popup = feScreenOpen(mrGameRegion, "Popup");
    EXPECT_EQ(2, feStackTop) << "stacked";
    EXPECT_EQ(other, popup->parent) << "a popup lies on the current screen";
    EXPECT_NE(0u, popup->filter & RPF_MODAL);
    // Cleared by hand so that the check below sees only this deletion: with Other still open, the
    // stack has not become empty.
    feStackEmptied = 0;
    feCurrentScreenDelete();
    EXPECT_EQ(0, feStackEmptied);
}

TEST_F(FeScreens, RegionsOfTheAtoms)
{
    Region* base = feScreenOpen(mrGameRegion, "Main");
    FibScreen* screen = feScreenFind("Main");
    EXPECT_EQ(nullptr, feAtomFind(screen, "NotRegistered")->region) << "no draw callback, no region";
    ASSERT_NE(nullptr, feAtomFind(screen, "Drawn")->region);
    Region* go = feAtomFind(screen, "GoOther")->region;
    ASSERT_NE(nullptr, go->child) << "the label on the button is its child";
    EXPECT_EQ(FA_STATIC_TEXT, go->child->atom->type);
    // The first child is the front-most region, and it belongs to the last atom, so the key
    // catchers counted next lie behind it.
    EXPECT_EQ(&screen->atoms[screen->nAtoms - 1], base->child->atom) << "the last atom is the front-most";
    EXPECT_EQ(10, countCatchers(base)) << "focusable atoms bring the navigation keys";
    // Index 2 is the "Other" label, after the frame and the button.
    EXPECT_EQ(2, int(go->child->atom - screen->atoms));
    feCurrentScreenDelete();
    EXPECT_EQ(0, countCatchers(feScreenOpen(mrGameRegion, "Other"))) << "no focus orders, no catchers";
}

TEST_F(FeScreens, ALinkButtonOpensItsTarget)
{
    feScreenOpen(mrGameRegion, "Main");
    // The point lies on the label as well as on the button, so the click has to work through the
    // child region. Other replaces Main, which keeps the depth at 1.
    UiInput::click(150, 110);
    ASSERT_EQ(1, feStackTop);
    EXPECT_STREQ("Other", feScreenStack[1].screen->name);
}

TEST_F(FeScreens, HotKeysFollowTheLanguage)
{
    struct Case {
        int32_t language;
        int key;
        bool runs;
    };
    // Language 2 is tried with its own key Z and with Q, the key of language 0, which must do
    // nothing there.
    const Case cases[] = {{0, 'Q', true}, {1, 'A', true}, {2, 'Z', true}, {2, 'Q', false}, {4, 'W', true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        langLanguage = c.language;
        feScreenOpen(mrGameRegion, "Main");
        runs.clear();
        // Key 17 is Ctrl, the modifier the atom asks for, held down before the letter. The second
        // pass lets the releases be seen, so the next case starts with no key held.
        UiInput::keyDown(17);
        UiInput::keyDown(c.key);
        UiInput::pass();
        UiInput::keyUp(c.key);
        UiInput::keyUp(17);
        UiInput::pass();
        EXPECT_EQ((c.runs ? std::vector<Called>{{"Hot", "Hot", 0}} : std::vector<Called>{}), runs);
        feScreensDeleteAll();
    }
}

TEST_F(FeScreens, RadioGroupOfTheTopScreenOnly)
{
    feScreenOpen(mrGameRegion, "Main");
    feScreenOpen(mrGameRegion, "Popup");
    feRadioStateSet("Pick", 2);
    FibScreen* main = feScreenFind("Main");
    FibScreen* popup = feScreenFind("Popup");
    // Atom 2 of the popup is its radio with value 2. Main has a radio of the same name and value,
    // which must stay unchecked while the popup is on top.
    EXPECT_NE(0u, popup->atoms[2].status & FAS_CHECKED);
    for (uint16_t i = 0; i < main->nAtoms; ++i) {
        EXPECT_EQ(0u, main->atoms[i].status & FAS_CHECKED) << i;
    }
    feCurrentScreenDelete();
    // With the popup gone the same call reaches Main: its first "Pick" has value 1 and stays off,
    // the next one has value 2 and is checked.
    feRadioStateSet("Pick", 2);
    FibAtom* one = feAtomFind(main, "Pick");
    EXPECT_EQ(0u, one->status & FAS_CHECKED);
    EXPECT_NE(0u, feAtomFindNext(main, one, "Pick")->status & FAS_CHECKED);
    EXPECT_EQ(feAtomFindNext(main, one, "Pick")->region, feRadioRegionFind(one->region, 1));
}

TEST_F(FeScreens, CancelButtonOfAPopupByEscape)
{
    feScreenOpen(mrGameRegion, "Main");
    feScreenOpen(mrGameRegion, "Popup");
    runs.clear();
    // Escape activates the button flagged FAF_CANCEL; the logged status 0 shows an ordinary run,
    // not one from creating or deleting.
    UiInput::keyDown(27);
    UiInput::pass();
    EXPECT_EQ((std::vector<Called>{{"Close", "Close", 0}}), runs);
}

TEST_F(FeScreens, CallbackRegistries)
{
    feCallbackRegister("Hot", otherCallback);
    // Found in the loaded file with no screen open, since running a callback by name needs only
    // the atom.
    FibAtom* hot = feAtomFind(feScreenFind("Main"), "Hot");
    feCallbackRun("Hot", hot, 0);
    feCallbackRun("Unknown", hot, 0);
    EXPECT_EQ((std::vector<Called>{{"other", "", 0}}), runs) << "a later registration replaces; unknown names do nothing";
    // The statement runs in a child process, so the filled registry does not reach other tests.
    // The fixture's own names already take up places, so the table is full before the loop ends.
    EXPECT_EXIT(
        {
            for (int i = 0; i <= FE_CALLBACKS_MAX; ++i) {
                // Each name is different, because a repeated one would replace its entry and use
                // no new place. The clones outlive the temporary strings they are made from.
                feCallbackRegister(memStrClone(std::to_string(i).c_str()), otherCallback);
            }
        },
        testFatalExit(), "no room for .*all 400 in use");
    EXPECT_EXIT(
        {
            for (int i = 0; i < FE_STACK_SIZE; ++i) {
                // Opening on the base of the current top stacks the screen instead of replacing
                // one, and the names alternate because reopening the top screen would change
                // nothing. The first screen takes index 1, so the last round asks for index
                // FE_STACK_SIZE.
                feScreenOpen(feScreenStack[feStackTop].base, i % 2 ? "Main" : "Other");
            }
        },
        testFatalExit(), "the screen stack is full");
}
