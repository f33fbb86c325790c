// The user's language settings, from the locale environment.
#include "platform/locale.h"

#include <cstdlib>
#include <cstring>

// Primary language identifiers of the ISO 639-1 codes that a locale names.
struct PlatLanguageCode {
    char code[3];
    uint32_t primary;
};

static const PlatLanguageCode platLanguageCodes[] = {
    {"en", 0x09}, {"fr", 0x0C}, {"de", 0x07}, {"es", 0x0A}, {"it", 0x10}, {"nl", 0x13},
    {"pt", 0x16}, {"da", 0x06}, {"sv", 0x1D}, {"nb", 0x14}, {"nn", 0x14}, {"no", 0x14},
    {"fi", 0x0B}, {"pl", 0x15}, {"cs", 0x05}, {"ru", 0x19}, {"ja", 0x11}, {"zh", 0x04},
};

// The invariant language: a layout that is known but none of the above.
static constexpr uint32_t PLAT_LANGUAGE_OTHER = 0x7F;

uint32_t platKeyboardLayout()
{
    const char* locale = nullptr;
    static const char* const variables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (const char* name : variables) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') {
            locale = value;
            break;
        }
    }
    if (locale == nullptr || std::strcmp(locale, "C") == 0 || std::strncmp(locale, "C.", 2) == 0 ||
        std::strcmp(locale, "POSIX") == 0) {
        return 0;
    }
    for (const PlatLanguageCode& row : platLanguageCodes) {
        if (std::strncmp(locale, row.code, 2) == 0 && (locale[2] == '\0' || locale[2] == '_' ||
                                                         locale[2] == '.' || locale[2] == '@')) {
            return row.primary;
        }
    }
    return PLAT_LANGUAGE_OTHER;
}
