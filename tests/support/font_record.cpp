// The texts printed while a record lives.
#include "font_record.h"

#include <cstring>

#include "render/glfont.h"

static FontPrintRecord* fontRecord = nullptr;

static void fontRecordText(int32_t x, int32_t y, uint32_t colour, const char* text, int32_t n)
{
    // The text needs no terminator within its first n characters: with n 3, "hello" is kept as
    // "hel". Zero or negative n keeps an empty string.
    fontRecord->texts.push_back(PrintedText{x, y, colour, std::string(text, strnlen(text, n > 0 ? size_t(n) : 0))});
}

FontPrintRecord::FontPrintRecord()
{
    fontRecord = this;
    glfontPrintObserver = fontRecordText;
}

FontPrintRecord::~FontPrintRecord()
{
    glfontPrintObserver = nullptr;
    fontRecord = nullptr;
}
