// Picture tests of front-end screens: the GL window of FerScreen with the
// region processor, the game region and the front end over it, the screens
// given loaded and the fonts read from the built data folder; all closed
// again at the end, the fonts too, whose pages live in this window's context
// (the next test's fonts are loaded again in its own).
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/file.h"
#include "fer_screen.h"
#include "fib_fixture.h"
#include "render/fontreg.h"

class FePictures : public FerScreen {
protected:
    void openScreens(const std::vector<fibwrite::Screen>& screens, const char* fileName)
    {
        ASSERT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/"));
        file = feTestFrontEndOpen(screens, fileName);
    }
    void TearDown() override
    {
        feTestFrontEndClose(file);
        fontRegFreeAll();
        FerScreen::TearDown();
    }
    FibFile* file = nullptr;
};
