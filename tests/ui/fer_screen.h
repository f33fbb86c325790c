// A 640 x 480 window with a context of the system's GL library for the
// front-end picture tests, cleared to black, with the image cache started on
// a private data folder.
#pragma once
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>

#include "core/main.h"
#include "fer_fixture.h"
#include "render/gldll.h"
#include "render/rndstate.h"
#include "tests/support/gl_screen.h"
#include "ui/fer.h"
#include "ui/region.h"

class FerScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(screen.open("opengl32.dll", 640, 480, &why)) << why;
        mainScreenWidth = 640;
        mainScreenHeight = 480;
        rndStateReset();
        ferInit();
        glDll.glDisable(GL_DEPTH_TEST);
        glDll.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glDll.glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override
    {
        ferExit();
        screen.close();
    }
    GLTestPixel pixel(int x, int y) const { return screen.pixel(x, y); }
    GLTestScreen screen;
    FerImageFolder images;
};
