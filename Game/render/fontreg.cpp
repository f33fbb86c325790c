// Font registry: the table of registered font files.
#include "render/fontreg.h"

#include <cstdio>
#include <cstring>

#include "core/calllog.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/lang.h"
#include "core/mem.h"
#include "render/glfont.h"

// Keeps one shared entry per font file name and hands out its index as the handle. Index 0 stands
// for no font, hence the extra element. fontRegClear must run before the first fontRegAcquire;
// later calls find the name again or load it into the first free entry. Handles survive a change
// of language because fontRegReloadLanguage refills entries in place.
FontRegEntry fontRegTable[FONT_REG_ENTRIES + 1];

// True once the warning about a full table has been given.
static bool fontRegFullWarned = false;

void fontRegPath(char* out, size_t capacity, int32_t language, const char* name)
{
    static const char* const folders[5] = {"English\\", "French\\", "German\\", "Spanish\\", "Italian\\"};
    // A language outside 0 to 4 adds no folder. Language 1 with name a.fnt gives
    // fonts\French\a.fnt.
    const char* folder = language >= 0 && language < 5 ? folders[language] : "";
    std::snprintf(out, capacity, "fonts\\%s%s", folder, name);
}

static GlFont* fontRegLoad(const char* name)
{
    char path[FILE_NAME_CAPACITY];
    fontRegPath(path, sizeof path, langLanguage, name);
    if (!fileNameIsSafe(name)) {
        debugFatalExitf(__FILE__, __LINE__, "fontRegAcquire: font name %s leaves the data folder", name);
    }
    return glfontLoad(path);
}

void fontRegClear()
{
    CALL_TRACE();
    // Frees nothing: names and fonts still held are simply forgotten, so a table in use should go
    // through fontRegFreeAll first.
    for (int32_t i = 0; i <= FONT_REG_ENTRIES; ++i) {
        fontRegTable[i] = FontRegEntry{nullptr, i, nullptr, 0};
    }
    fontRegFullWarned = false;
}

FontHandle fontRegAcquire(const char* fileName)
{
    if (fileName == nullptr || fileName[0] == 0) {
        debugWarningPrint(__FILE__, __LINE__, "fontRegAcquire: no font name given");
        return 0;
    }
    for (int32_t i = FONT_REG_ENTRIES; i >= 1; --i) {
        FontRegEntry& entry = fontRegTable[i];
        // Names are compared exactly, so a different letter case counts as another font.
        if (entry.name != nullptr && std::strcmp(entry.name, fileName) == 0) {
            ++entry.useCount;
            return entry.handle;
        }
    }
    for (int32_t i = 1; i <= FONT_REG_ENTRIES; ++i) {
        FontRegEntry& entry = fontRegTable[i];
        if (entry.name == nullptr) {
            // The registry owns this copy, so the caller's string needn't last. The entry is kept
            // whatever the load returns, and asking again gives the same handle without another
            // load.
            entry.name = memStrClone(fileName);
            entry.handle = i;
            entry.useCount = 1;
            entry.font = fontRegLoad(fileName);
            return i;
        }
    }
    if (!fontRegFullWarned) {
        debugWarningPrintf(__FILE__, __LINE__, "fontRegAcquire: no room for font %s; all %d entries are taken",
                           fileName, FONT_REG_ENTRIES);
        fontRegFullWarned = true;
    }
    return 0;
}

void fontRegReloadLanguage()
{
    const FontHandle current = glfontCurrentGet();
    for (int32_t i = FONT_REG_ENTRIES; i >= 1; --i) {
        FontRegEntry& entry = fontRegTable[i];
        if (entry.name == nullptr) {
            continue;
        }
        // The name is copied first because the old one is released, and it is written back with
        // the handle after glfontFree. The use count is not changed here.
        char* name = memStrClone(entry.name);
        memRelease(entry.name);
        glfontFree(i);
        entry.name = name;
        entry.handle = i;
        entry.font = fontRegLoad(name);
    }
    // Selected again by handle, now that its entry holds the newly loaded font.
    glfontSelect(current);
}

void fontRegPagesFree()
{
    for (int32_t i = FONT_REG_ENTRIES; i >= 1; --i) {
        // Free entries are passed as well, so glfontPagesFree has to accept a null font, and
        // likewise glfontRecreate below.
        glfontPagesFree(fontRegTable[i].font);
    }
}

void fontRegPagesCreate()
{
    for (int32_t i = FONT_REG_ENTRIES; i >= 1; --i) {
        glfontRecreate(fontRegTable[i].font);
    }
}

void fontRegFreeAll()
{
    CALL_TRACE();
    for (int32_t i = 1; i <= FONT_REG_ENTRIES; ++i) {
        FontRegEntry& entry = fontRegTable[i];
        if (entry.name != nullptr) {
            // Freed by handle, so this must come before the entry is emptied. Use counts are not
            // consulted: handles still held elsewhere lose their font.
            glfontFree(i);
            memRelease(entry.name);
        }
        entry = FontRegEntry{nullptr, i, nullptr, 0};
    }
    glfontSelect(0);
}

GlFont* fontRegFontGet(FontHandle handle)
{
    // The range check makes 0, the handle of a failed fontRegAcquire, give null.
    return handle >= 1 && handle <= FONT_REG_ENTRIES ? fontRegTable[handle].font : nullptr;
}
