// Scenario picker: the description box of the highlighted scenario.
#include <cstdio>
#include <cstring>
#include <string>

#include "audio/subtitle.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/lang.h"
#include "core/mem.h"
#include "core/tweak.h"
#include "net/mgtype.h"
#include "render/fontreg.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "ui/cs.h"
#include "ui/fe.h"
#include "ui/region.h"

// Loads the description of the scenario highlighted in the picker and draws it in the picker's
// box. csPreviewUpdate frees the old description, finds the file, has the tweak reader fill
// csDescription and csText through the key table, wraps the text to the box's width and reads the
// game type. CS_ScenarioBitmap then prints the stored lines without reading the file again.
CsDescription csDescription = {nullptr, nullptr, {}, 0, 0, 0xFFFFFFFFu, 0, nullptr};

namespace {

constexpr int32_t CS_BOX_INSET = 3;
constexpr int32_t CS_PLAYERS_FIRST = 2;
constexpr int32_t CS_PLAYERS_LAST = 8;
const char* const CS_DEFAULT_FONT = "default.kff";
const char* const CS_BOX_NAME = "CS_ScenarioBitmap";
// Indexed by the language number; entry 0 is also the fallback when the chosen language has no
// text.
const char* const CS_TEXT_KEYS[] = {"Description", "DescriptionFrench", "DescriptionGerman", "DescriptionSpanish",
                                    "DescriptionItalian"};

// The text read so far, while a file is read.
std::string csText;

// Each call appends, so a key that occurs several times builds one text. The joint is the two
// characters backslash and n, not a line feed.
void csReadTextLine(const char*, char* value, void*, size_t)
{
    if (!csText.empty()) {
        csText += "\\n";
    }
    csText += value;
}

// A font of the fonts folder by its plain file name.  Maps come from other
// players, so a name that is a path, or a font this machine lacks (which
// would end the program), keeps the default font.
void csReadFont(const char*, char* value, void*, size_t)
{
    if (std::strpbrk(value, "/\\:") != nullptr || std::strstr(value, "..") != nullptr) {
        debugWarningPrintf(__FILE__, __LINE__, "scenario description: font \"%s\" is not a font file name.", value);
        return;
    }
    char path[FILE_NAME_CAPACITY];
    fontRegPath(path, sizeof path, langLanguage, value);
    if (!fileCheckExists(path, 0)) {
        debugWarningPrintf(__FILE__, __LINE__, "scenario description: no font \"%s\".", value);
        return;
    }
    csDescription.font = fontRegAcquire(value);
}

// The keys of one reading: the text under key (none: the style only).
void csDescriptionRead(const char* path, const char* key)
{
    const TweakEntry keys[] = {
        {key, csReadTextLine, nullptr, 0},
        {"Font", csReadFont, nullptr, 0},
        tweakEntry("Color", tweakReadColor, csDescription.colour),
        tweakEntry("DropShadow", tweakReadBool, csDescription.dropShadow),
        {nullptr, nullptr, nullptr, 0},
    };
    tweakFileLoad("", path, keys);
}

// The first variant's description file; false when none exists.
bool csDescriptionPath(int32_t index, char* path, size_t capacity)
{
    if (index < 0 || index >= scenarioCount) {
        return false;
    }
    for (int32_t count = CS_PLAYERS_FIRST; count <= CS_PLAYERS_LAST; ++count) {
        // Prefix "Duel" with count 2 gives "MultiPlayer\Duel2\description.txt"; a single digit
        // suffices because the counts end at 8.
        std::snprintf(path, capacity, "MultiPlayer\\%s%c\\description.txt", scenarioList[index].prefix,
                      char('0' + count));
        if (fileCheckExists(path, 0)) {
            return true;
        }
    }
    return false;
}

Region* csBoxRegion()
{
    return feStackTop > 0 ? feTopScreenRegionFind(CS_BOX_NAME) : nullptr;
}

PrimRect csBoxRect(const Region* box)
{
    return {box->x0 + CS_BOX_INSET, box->y0 + CS_BOX_INSET, box->x1 - CS_BOX_INSET, box->y1 - CS_BOX_INSET};
}

FontHandle csDescriptionFont()
{
    // Acquired on first use, so a font the file names is not preceded by a needless default one.
    if (csDescription.font == 0) {
        csDescription.font = fontRegAcquire(CS_DEFAULT_FONT);
    }
    return csDescription.font;
}

void csTextWrap(int32_t width)
{
    const int32_t length = int32_t(std::strlen(csDescription.text));
    // A text of 100 characters gets 2 * 100 + 2 * 64 = 328 bytes. The size is passed on with the
    // buffer as its limit.
    const int32_t bytes = 2 * length + 2 * CS_DESCRIPTION_LINES;
    csDescription.lineBuffer = static_cast<char*>(memAlloc(size_t(bytes), 0));
    csDescription.lineCount = subtitleLineBreak(width, csDescriptionFont(), length, csDescription.text,
                                                csDescription.lineBuffer, bytes, csDescription.lines,
                                                CS_DESCRIPTION_LINES);
}

} // namespace

void csDescriptionFree()
{
    memRelease(csDescription.text);
    memRelease(csDescription.lineBuffer);
    memRelease(csDescription.gameType);
    // Back to the starting values, so no released pointer stays behind and the next file begins
    // with the default colour, no shadow and no font.
    csDescription = {nullptr, nullptr, {}, 0, 0, 0xFFFFFFFFu, 0, nullptr};
}

void csPreviewUpdate(int32_t index)
{
    csDescriptionFree();
    char path[FILE_NAME_CAPACITY];
    const bool found = csDescriptionPath(index, path, sizeof path);
    Region* box = csBoxRegion();
    if (box != nullptr) {
        // Marked even when no description exists, so that the old text gets painted over.
        regionTreeDirty(box);
    }
    if (!found) {
        return;
    }
    const int32_t language = langLanguage >= 0 && langLanguage < 5 ? langLanguage : 0;
    csText.clear();
    csDescriptionRead(path, CS_TEXT_KEYS[language]);
    // The second reading looks for the English text; it also reads the style keys again, from the
    // same file.
    if (csText.empty() && language != 0) {
        csDescriptionRead(path, CS_TEXT_KEYS[0]);
    }
    if (!csText.empty()) {
        csDescription.text = memStrClone(csText.c_str());
        // The inset comes off both sides: a box 206 wide leaves 200 for the text.
        const int32_t width = box != nullptr ? box->x1 - box->x0 - 2 * CS_BOX_INSET : 0;
        csTextWrap(width);
    }
    csText.clear();
    // Made whenever a description file exists, so CS_Done finds it non-null then, whatever keys
    // the file holds.
    csDescription.gameType = static_cast<GameType*>(memAlloc(sizeof(GameType), 0));
    mgGameTypeClear(csDescription.gameType);
    tweakFileLoadStruct("", path, mgGameTypeKeys, csDescription.gameType);
}

void CS_ScenarioBitmap(FibAtom*, Region* region)
{
    const PrimRect box = csBoxRect(region);
    primRectFill2D(&box, 0xFF000000u);
    if (csDescription.text == nullptr) {
        return;
    }
    const FontHandle previous = glfontSelect(csDescriptionFont());
    if (csDescription.dropShadow) {
        glfontModeSet(0x40, 0xFF000000u);
    }
    const int32_t step = glfontHeight() + 1;
    int32_t y = box.y0;
    // A line is printed if it fits whole: with y0 = 100, y1 = 150 and a step of 15, lines start at
    // 100, 115 and 130.
    for (int32_t i = 0; i < csDescription.lineCount && y + step <= box.y1; ++i, y += step) {
        glfontPrint(box.x0, y, csDescription.colour, csDescription.lines[i]);
    }
    glfontModeSet(0, 0);
    glfontSelect(previous);
}
