// Every font name of the sample data, in each spelling the program uses.
#include "sample_fonts.h"

#include <string>

#include "core/file.h"
#include "render/fontreg.h"

SampleFonts::SampleFonts()
{
    // The base path in force is kept here and set again after the loop, so loading the fonts does
    // not disturb the caller's data path.
    const std::string before = fileFullPathBuild("", 0);
    fileBasePathSet(OV_BINARY_DIR "/data/");
    fontRegClear();
    // Two of the names differ only in case, and both spellings are registered.
    for (const char* name :
         {"default.kff", "Small_Fonts_8.kff", "Sel.kff", "Arial_12.kff", "Arial_b12.kff", "Arial_b17.kff",
          "Big_Font.kff", "OV_EuroseCond_11.kff", "OV_Eurosecond_11.kff", "ov_eurosecond_11.kff",
          "EyeChartDisplayCapsSSK_bi11.kff", "SimplixSSK_13.kff", "ScrollingText.kff"}) {
        fontRegAcquire(name);
    }
    fileBasePathSet(before.c_str());
}

SampleFonts::~SampleFonts()
{
    fontRegFreeAll();
}
