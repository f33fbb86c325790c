// Localised strings: the slots, the key table and the language scripts.
#include "core/lang.h"

#include <cstdio>
#include <cstring>

#include "core/mem.h"
#include "core/tweak.h"
#include "platform/locale.h"

const char LANG_NO_STRING[] = "*NO_STRING*";

#define LANG_STRING_EMPTY_ROW(key) LANG_NO_STRING,
const char* langStrings[LANG_STRING_COUNT] = {LANG_STRING_KEYS(LANG_STRING_EMPTY_ROW)};
#undef LANG_STRING_EMPTY_ROW
int32_t langLanguage = 0;
int32_t langKeyboardLanguage = 0;

static const char* const langNames[LANG_COUNT] = {"English", "French", "German", "Spanish", "Italian"};

// Per program: set once a script has been loaded, cleared by langStringsFree.
static bool langLoaded = false;

#define LANG_STRING_TABLE_ROW(key) tweakEntry(#key, langReadString, langStrings[key]),
// One row per key, in slot order.
static const TweakEntry langKeyTable[] = {
    LANG_STRING_KEYS(LANG_STRING_TABLE_ROW)
    {nullptr, nullptr, nullptr, 0},
};
#undef LANG_STRING_TABLE_ROW

// Primary language identifiers of keyboard layouts, by language number.
static const uint32_t langLayoutIds[LANG_COUNT] = {0x09, 0x0C, 0x07, 0x0A, 0x10};

const char* langLanguageName(int32_t language)
{
    return (language >= 0 && language < LANG_COUNT) ? langNames[language] : langNames[0];
}

// Keyboard language for a layout; -1 when the layout names another language.
static int32_t langFromLayout(uint32_t layout)
{
    for (int32_t language = 0; language < LANG_COUNT; ++language) {
        if ((layout & 0x3FF) == langLayoutIds[language]) {
            return language;
        }
    }
    return -1;
}

int langStringsLoad(int32_t language)
{
    // The number is checked before anything is released, so that a bad
    // number costs none of the texts already loaded.
    if (language < 0 || language >= LANG_COUNT) {
        return 0;
    }
    if (langLoaded) {
        langStringsFree();
    }
    for (const char*& slot : langStrings) {
        slot = LANG_NO_STRING;
    }
    langKeyboardDetect();

    char script[32];
    std::snprintf(script, sizeof script, "%s.script", langNames[language]);
    tweakFileLoad(nullptr, script, langKeyTable);
    langLoaded = true;
    langLanguage = language;
    return 1;
}

void langStringsFree()
{
    for (const char*& slot : langStrings) {
        if (slot != nullptr && slot != LANG_NO_STRING) {
            memRelease(const_cast<char*>(slot));
        }
        slot = LANG_NO_STRING;
    }
    langLoaded = false;
}

void langReadString(const char*, char* value, void* slot, size_t)
{
    const char** text = static_cast<const char**>(slot);
    // A key given twice keeps its later value; the earlier copy goes.
    if (*text != nullptr && *text != LANG_NO_STRING) {
        memRelease(const_cast<char*>(*text));
    }
    *text = langUnescape(memStrClone(value));
}

char* langUnescape(char* text)
{
    char* out = text;
    for (const char* in = text; *in != '\0'; ++in) {
        if (in[0] == '\\' && in[1] != '\0') {
            ++in;
            *out++ = (*in == 'n') ? '\n' : *in;
        } else {
            *out++ = *in;
        }
    }
    *out = '\0';
    return text;
}

int langKeyIndex(const char* key)
{
    for (int slot = 0; slot < LANG_STRING_COUNT; ++slot) {
        if (std::strcmp(langKeyTable[slot].key, key) == 0) {
            return slot;
        }
    }
    return LANG_STRING_COUNT;
}

void langKeyboardDetect()
{
    uint32_t layout = platKeyboardLayout();
    if (layout == 0) {
        langKeyboardLanguage = 0;
    } else if (int32_t keyboard = langFromLayout(layout); keyboard >= 0) {
        langKeyboardLanguage = keyboard;
    }
}
