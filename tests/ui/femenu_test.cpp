// Popup menus on real menu screens driven by injected events: kept on the
// display, submenus opening at the mouse and to the left at the edge, the
// mouse moving back to the parent, clicks outside, callbacks closing every
// level unless kept open, and the menu context freed with the last level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mem.h"
#include "fib_fixture.h"
#include "ui/femenu.h"
#include "ui/uic.h"
#include "../support/ui_input.h"

namespace {

using fibwrite::Atom;
using fibwrite::Screen;

std::vector<std::string> runs;
void record(const char* name, FibAtom*)
{
    runs.push_back(name);
}
void keepOpen(const char* name, FibAtom*)
{
    runs.push_back(name);
    feMenuKeepOpen = 1;
}

// The menu's frame is 100 x 60: "Sub" (a submenu) on the first line, "Act"
// on the second, a divider, "Keep" on the third; the submenu's is 80 x 40.
std::vector<Screen> screens()
{
    Screen menu{"Menu"};
    menu.links.push_back({"Sub", "SubMenu"});
    menu.atoms.push_back(fibAtom(FA_FRAME_7, "", 0, 0, 100, 60));
    menu.atoms.push_back(fibAtom(FA_MENU_ITEM, "Sub", 0, 0, 100, 20, FAF_LINK));
    menu.atoms.push_back(fibAtom(FA_MENU_ITEM, "Act", 0, 20, 100, 38, FAF_CALLBACK));
    menu.atoms.push_back(fibAtom(FA_DIVIDER, "", 0, 38, 100, 40));
    menu.atoms.push_back(fibAtom(FA_MENU_ITEM, "Keep", 0, 40, 100, 60, FAF_CALLBACK));
    Screen sub{"SubMenu"};
    sub.atoms.push_back(fibAtom(FA_FRAME_7, "", 0, 0, 80, 40, FAF_POPUP));
    sub.atoms.push_back(fibAtom(FA_MENU_ITEM, "Deep", 0, 0, 80, 20, FAF_CALLBACK));
    return {menu, sub};
}

class Menus : public FeScreensFixture {
protected:
    void SetUp() override
    {
        runs.clear();
        openScreens(screens(), "menus.fib");
        feCallbackRegister("Act", record);
        feCallbackRegister("Deep", record);
        feCallbackRegister("Keep", keepOpen);
        UiInput::moveAndPass(630, 5);
    }
    void TearDown() override
    {
        feMenusCloseAll();
        FeScreensFixture::TearDown();
    }
    // The frame region of the top menu level.
    static const Region* frame()
    {
        const Region* r = feScreenStack[feStackTop].base->child;
        while (r->next != nullptr) {
            r = r->next;
        }
        return r;
    }
    static void open(int x, int y) { feMenuOpen(mrGameRegion, feScreenFind("Menu"), x, y); }
    UiInput input;
};

TEST_F(Menus, AMenuIsKeptOnTheDisplay)
{
    const struct {
        int x, y, x0, y0;
    } cases[] = {{200, 100, 200, 100}, {600, 450, 540, 420}, {-30, -5, 0, 0}, {639, 479, 540, 420}};
    for (const auto& c : cases) {
        open(c.x, c.y);
        EXPECT_EQ(c.x0, frame()->x0) << c.x << ", " << c.y;
        EXPECT_EQ(c.y0, frame()->y0) << c.x << ", " << c.y;
        feMenusCloseAll();
    }
    EXPECT_EQ(0, feMenuLevels);
    EXPECT_EQ(0, feStackTop);
}

TEST_F(Menus, SubmenusOpenOnTheMouseAndToTheLeftAtTheEdge)
{
    open(100, 100);
    UiInput::moveAndPass(150, 110);
    ASSERT_EQ(2, feMenuLevels) << "resting on the submenu's item opens it";
    EXPECT_EQ(200, frame()->x0) << "at the item's right";
    EXPECT_EQ(100, frame()->y0);
    UiInput::moveAndPass(210, 105); // into the submenu
    UiInput::moveAndPass(150, 130); // back over "Act" of the parent
    EXPECT_EQ(1, feMenuLevels) << "the parent's other item closes the submenu";
    feMenusCloseAll();

    open(540, 100);
    UiInput::moveAndPass(560, 110);
    ASSERT_EQ(2, feMenuLevels);
    EXPECT_EQ(460, frame()->x0) << "no room on the right: to the left of the item";
}

TEST_F(Menus, AClickOutsideClosesOneLevel)
{
    open(100, 100);
    UiInput::moveAndPass(150, 110);
    ASSERT_EQ(2, feMenuLevels);
    UiInput::click(400, 400);
    EXPECT_EQ(1, feMenuLevels);
    UiInput::click(150, 139); // inside the frame, on the divider
    EXPECT_EQ(1, feMenuLevels);
    UiInput::click(400, 400);
    EXPECT_EQ(0, feMenuLevels);
    EXPECT_EQ(0, feStackTop);
}

TEST_F(Menus, CallbacksCloseEveryLevelUnlessKeptOpen)
{
    open(100, 100);
    UiInput::moveAndPass(150, 110);
    UiInput::click(210, 110); // "Deep" in the submenu
    EXPECT_EQ(std::vector<std::string>{"Deep"}, runs);
    EXPECT_EQ(0, feMenuLevels);

    open(100, 100);
    UiInput::click(150, 150); // "Keep"
    EXPECT_EQ(1, feMenuLevels) << "kept open once";
    EXPECT_EQ(0, feMenuKeepOpen);
    UiInput::click(150, 130); // "Act"
    EXPECT_EQ((std::vector<std::string>{"Deep", "Keep", "Act"}), runs);
    EXPECT_EQ(0, feMenuLevels);
}

TEST_F(Menus, TheContextGoesWithTheLastLevel)
{
    open(100, 100);
    UiInput::moveAndPass(150, 110);
    feMenuContext = static_cast<FeMenuContext*>(memAlloc(sizeof(FeMenuContext), 0));
    feMenuContext->blocks[0] = memAlloc(16, 0);
    feMenuContext->blocks[1] = nullptr;
    Disappear(nullptr, nullptr);
    EXPECT_NE(nullptr, feMenuContext) << "a level is still open";
    Disappear(nullptr, nullptr);
    EXPECT_EQ(nullptr, feMenuContext);
}

TEST_F(Menus, OpeningAScreenClosesTheMenus)
{
    open(100, 100);
    UiInput::moveAndPass(150, 110);
    feScreenOpen(mrGameRegion, "SubMenu");
    EXPECT_EQ(0, feMenuLevels);
    feScreensDeleteAll();
}

} // namespace
