// The texts the bitmap fonts are asked to print, kept while a record lives
// (through the fonts' print observer): the interface's tests check what was
// printed where, in which colour.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PrintedText {
    int32_t x, y;
    uint32_t colour;
    std::string text; // at most the characters asked for
};

class FontPrintRecord {
public:
    FontPrintRecord();
    ~FontPrintRecord();
    FontPrintRecord(const FontPrintRecord&) = delete;
    FontPrintRecord& operator=(const FontPrintRecord&) = delete;

    std::vector<PrintedText> texts;
    void clear() { texts.clear(); }
};
