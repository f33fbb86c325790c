// The program's settings store: named DWORD and string values kept in
// "$XDG_CONFIG_HOME/ostravine/settings" (else ~/.config/ostravine/settings),
// one value a line:
//   dword <name> <decimal value>
//   string <name> <text to the end of the line>
// Names hold no blanks; string texts hold no line breaks (they are turned
// into blanks when stored). A line that does not fit this layout is skipped
// and dropped at the next write; of two lines of one name the later wins.
// The file is parsed once into a table by name and read again only when it
// changed on the disk; every write replaces the file whole through a
// temporary file, so a failed write leaves the old values.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t PLAT_SETTING_NAME_CAPACITY = 64;
constexpr size_t PLAT_SETTING_TEXT_CAPACITY = 8704;

// One value of the store.
struct PlatSetting {
    std::string name;
    bool isString = false;
    uint32_t dword = 0;
    std::string text;
};

// The settings file's path; empty when no configuration folder is known.
std::string platSettingsPath();
// Creates the settings folder when missing; true when it exists afterwards.
bool platSettingsEnsure();

// Parses a settings file's bytes (size checked, no terminator needed).
std::vector<PlatSetting> platSettingsParse(const char* bytes, size_t size);
// The file's text for a set of values.
std::string platSettingsFormat(const std::vector<PlatSetting>& settings);

// Reads one value; false (and the output untouched) when it is missing or of
// the other kind. A text is cut to fit capacity.
bool platSettingDwordGet(const char* name, uint32_t* value);
bool platSettingStringGet(const char* name, char* text, size_t capacity);
// Stores one value; false when the file cannot be written or the name is
// empty, too long or holds a blank.
bool platSettingDwordSet(const char* name, uint32_t value);
bool platSettingStringSet(const char* name, const char* text);
