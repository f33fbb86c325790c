// Controls drawn for real on the system GL under the test's X server, with
// the sample's standard images (one colour per state): a control of a screen
// that is not on top draws its plain state even with the mouse over it.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "core/file.h"
#include "core/main.h"
#include "fe_pictures.h"
#include "fer_screen.h"
#include "fib_fixture.h"
#include "fibwrite/fibwrite.h"
#include "ingame/mr.h"
#include "render/gldll.h"
#include "render/rndstate.h"
#include "tests/support/gl_screen.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "ui/fer.h"
#include "ui/uic.h"

namespace {

std::vector<fibwrite::Screen> screens()
{
    fibwrite::Screen under{"Under"};
    under.atoms.push_back(fibAtom(FA_FRAME_7, "", 0, 0, 640, 480));
    under.atoms.push_back(fibAtom(FA_BUTTON, "Push", 100, 100, 200, 130, FAF_CALLBACK));
    fibwrite::Screen over{"Over"};
    over.atoms.push_back(fibAtom(FA_FRAME_7, "", 300, 300, 400, 400, FAF_POPUP));
    return {under, over};
}

class ControlPictures : public FePictures {
protected:
    void SetUp() override
    {
        FerScreen::SetUp();
        openScreens(screens(), "pictures.fib");
    }
    // The push button drawn with the mouse over it.
    GLTestPixel pushDrawnHovered()
    {
        Region* push = feAtomFind(feScreenFind("Under"), "Push")->region;
        push->status |= RS_MOUSE_INSIDE;
        glDll.glClear(GL_COLOR_BUFFER_BIT);
        uicButtonDraw(push);
        return screen.pixel(150, 115);
    }
};

TEST_F(ControlPictures, AControlBelowTheTopScreenDrawsItsPlainState)
{
    feScreenOpen(mrGameRegion, "Under");
    const GLTestPixel live = pushDrawnHovered();
    EXPECT_TRUE(glTestNear(live, 60, 85, 150)) << "the mouse state on the top screen: " << live;
    feScreenOpen(feScreenStack[feStackTop].base, "Over");
    const GLTestPixel under = pushDrawnHovered();
    EXPECT_TRUE(glTestNear(under, 40, 60, 110)) << "the plain state below a popup: " << under;
}

} // namespace
