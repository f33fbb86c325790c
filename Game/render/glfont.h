// Bitmap fonts: stand-in until the module is built; nothing is printed and
// every character measures glfontStandInCharWidth pixels (0 unless a test
// sets it), every line glfontStandInLineHeight, but the texts asked for are
// kept so that tests can read them.
#pragma once
#include <cstddef>
#include <cstdint>

// Makes the font of a registry handle current; returns the previous handle.
int32_t glfontSelect(int32_t handle);
extern int32_t glfontStandInCharWidth;
extern int32_t glfontStandInLineHeight;

// Width of a text in the current font, in pixels; of its first n characters.
int32_t glfontWidth(const char* text);
int32_t glfontWidthN(const char* text, int32_t n);
// The current font's line height.
int32_t glfontHeight();
// Prints with the current font and print mode; y is the top of the line.
void glfontPrint(int32_t x, int32_t y, uint32_t colour, const char* text);
// The first n characters of a text.
void glfontPrintN(int32_t x, int32_t y, uint32_t colour, const char* text, int32_t n);
void glfontPrintf(int32_t x, int32_t y, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// Print mode: 0 plain, 0x40 with a drop shadow in the shadow colour.
void glfontModeSet(int32_t mode, uint32_t shadowColour);

// One printed text as the stand-in keeps it.
struct GlfontPrinted {
    int32_t x, y;
    uint32_t colour;
    char text[80];
};
// Texts printed since the last clear (those not kept included), the one at an
// index (null beyond those kept), and the clear.
size_t glfontPrintedCount();
const GlfontPrinted* glfontPrintedGet(size_t index);
void glfontPrintedClear();
