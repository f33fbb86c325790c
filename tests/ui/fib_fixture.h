// Screen-file fixtures of the interface tests, written with the screen-file writer.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/main.h"
#include "core/mem.h"
#include "fibwrite/fibwrite.h"
#include "ingame/mr.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "tests/support/sample_fonts.h"
#include "ui/region.h"

// The screens of a screen file's text source (a sample data file).
inline std::vector<fibwrite::Screen> fibSourceScreens(const char* path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<fibwrite::Screen> screens;
    std::string error;
    EXPECT_TRUE(fibwrite::parseSource(text.str(), &screens, &error)) << path << ": " << error;
    return screens;
}

// An atom of a type with its name, edges and flags.
inline fibwrite::Atom fibAtom(uint8_t type, const char* name, int16_t x, int16_t y, int16_t right, int16_t bottom,
                              uint32_t flags = 0)
{
    fibwrite::Atom a;
    a.type = type;
    a.name = name;
    a.x = x;
    a.y = y;
    a.right = right;
    a.bottom = bottom;
    a.flags = flags;
    return a;
}

// The region processor, the game region and the front end with the screens
// given loaded from their written bytes; and all of it closed again.
inline FibFile* feTestFrontEndOpen(const std::vector<fibwrite::Screen>& screens, const char* fileName)
{
    regionInit();
    mrInit();
    EXPECT_EQ(0, feInit());
    const std::vector<uint8_t> bytes = fibwrite::write(screens);
    return feFibFromBytes(bytes.data(), bytes.size(), fileName);
}
inline void feTestFrontEndClose(FibFile* file)
{
    feScreensDeleteAll();
    feFibUnload(file);
    feExit();
    mrExit();
    regionExit();
}

// The top screen's atom of that name, the one of that value when one is
// given (radio buttons share their name); null when there is none.
inline FibAtom* feTopScreenAtom(const char* name, int32_t value = -1)
{
    FibScreen* screen = feScreenStack[feStackTop].screen;
    for (FibAtom* a = feAtomFind(screen, name); a != nullptr; a = feAtomFindNext(screen, a, name)) {
        if (value < 0 || a->value == value) {
            return a;
        }
    }
    return nullptr;
}

// The front end on a 640 x 480 screen with the screens given loaded and the
// sample fonts registered; all closed again, the heap checked, at the end.
class FeScreensFixture : public ::testing::Test {
protected:
    SampleFonts sampleFonts;
    void openScreens(const std::vector<fibwrite::Screen>& screens, const char* fileName)
    {
        mainScreenWidth = 640;
        mainScreenHeight = 480;
        file_ = feTestFrontEndOpen(screens, fileName);
    }
    void TearDown() override
    {
        feTestFrontEndClose(file_);
        EXPECT_EQ(nullptr, memHeapCheck());
    }

private:
    FibFile* file_ = nullptr;
};
