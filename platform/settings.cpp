#include "platform/settings.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <climits>
#include <cstring>
#include "platform/filesave.h"
#include "platform/paths.h"

static std::string settingsDir()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') {
        return std::string(config) + "/ostravine";
    }
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') {
        return std::string(home) + "/.config/ostravine";
    }
    return {};
}

std::string platSettingsPath()
{
    std::string dir = settingsDir();
    return dir.empty() ? dir : dir + "/settings";
}

bool platSettingsEnsure()
{
    std::string dir = settingsDir();
    return !dir.empty() && platDirCreate(dir.c_str());
}

static bool settingNameValid(const std::string& name)
{
    if (name.empty() || name.size() >= PLAT_SETTING_NAME_CAPACITY) {
        return false;
    }
    for (char c : name) {
        if (static_cast<unsigned char>(c) <= ' ') {
            return false;
        }
    }
    return true;
}

// One line without its line feed.
static bool settingLineParse(const std::string& line, PlatSetting* setting)
{
    size_t kindEnd = line.find(' ');
    if (kindEnd == std::string::npos) {
        return false;
    }
    std::string kind = line.substr(0, kindEnd);
    size_t nameEnd = line.find(' ', kindEnd + 1);
    if (nameEnd == std::string::npos) {
        return false;
    }
    setting->name = line.substr(kindEnd + 1, nameEnd - kindEnd - 1);
    if (!settingNameValid(setting->name)) {
        return false;
    }
    std::string value = line.substr(nameEnd + 1);
    if (kind == "string") {
        if (value.size() >= PLAT_SETTING_TEXT_CAPACITY) {
            value.resize(PLAT_SETTING_TEXT_CAPACITY - 1);
        }
        for (char& c : value) {
            if (c == '\r') {
                c = ' ';
            }
        }
        setting->isString = true;
        setting->text = value;
        return true;
    }
    if (kind != "dword" || value.empty() || value.size() > 11) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    long long number = std::strtoll(value.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || number < INT32_MIN || number > UINT32_MAX) {
        return false;
    }
    setting->isString = false;
    setting->dword = static_cast<uint32_t>(number);
    return true;
}

// Replaces the value of the same name, or adds the value at the end.
static void settingPut(std::vector<PlatSetting>& settings, const PlatSetting& setting)
{
    for (PlatSetting& earlier : settings) {
        if (earlier.name == setting.name) {
            earlier = setting;
            return;
        }
    }
    settings.push_back(setting);
}

std::vector<PlatSetting> platSettingsParse(const char* bytes, size_t size)
{
    std::vector<PlatSetting> settings;
    size_t start = 0;
    while (start < size) {
        const void* lf = std::memchr(bytes + start, '\n', size - start);
        size_t end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - bytes) : size;
        std::string line(bytes + start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        PlatSetting setting;
        if (settingLineParse(line, &setting)) {
            settingPut(settings, setting);
        }
        start = end + 1;
    }
    return settings;
}

std::string platSettingsFormat(const std::vector<PlatSetting>& settings)
{
    std::string out;
    for (const PlatSetting& setting : settings) {
        if (setting.isString) {
            out += "string " + setting.name + " " + setting.text + "\n";
        } else {
            out += "dword " + setting.name + " " + std::to_string(setting.dword) + "\n";
        }
    }
    return out;
}

static std::vector<PlatSetting> settingsRead()
{
    std::string path = platSettingsPath();
    std::vector<PlatSetting> none;
    if (path.empty()) {
        return none;
    }
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return none;
    }
    std::string bytes;
    char block[4096];
    size_t got;
    // A settings file is small; anything past 1 MB is not ours.
    while ((got = std::fread(block, 1, sizeof block, file)) > 0 && bytes.size() < (1u << 20)) {
        bytes.append(block, got);
    }
    std::fclose(file);
    return platSettingsParse(bytes.data(), bytes.size());
}

static bool settingsWrite(const std::vector<PlatSetting>& settings)
{
    if (!platSettingsEnsure()) {
        return false;
    }
    const std::string text = platSettingsFormat(settings);
    return platFileSaveBytes(platSettingsPath().c_str(), text.data(), text.size());
}

static bool settingStore(const PlatSetting& setting)
{
    if (!settingNameValid(setting.name)) {
        return false;
    }
    std::vector<PlatSetting> settings = settingsRead();
    settingPut(settings, setting);
    return settingsWrite(settings);
}

bool platSettingDwordGet(const char* name, uint32_t* value)
{
    for (const PlatSetting& setting : settingsRead()) {
        if (setting.name == name && !setting.isString) {
            *value = setting.dword;
            return true;
        }
    }
    return false;
}

bool platSettingStringGet(const char* name, char* text, size_t capacity)
{
    if (capacity == 0) {
        return false;
    }
    for (const PlatSetting& setting : settingsRead()) {
        if (setting.name == name && setting.isString) {
            size_t length = std::min(setting.text.size(), capacity - 1);
            std::memcpy(text, setting.text.data(), length);
            text[length] = '\0';
            return true;
        }
    }
    return false;
}

bool platSettingDwordSet(const char* name, uint32_t value)
{
    PlatSetting setting;
    setting.name = name;
    setting.dword = value;
    return settingStore(setting);
}

bool platSettingStringSet(const char* name, const char* text)
{
    PlatSetting setting;
    setting.name = name;
    setting.isString = true;
    setting.text = text;
    if (setting.text.size() >= PLAT_SETTING_TEXT_CAPACITY) {
        setting.text.resize(PLAT_SETTING_TEXT_CAPACITY - 1);
    }
    for (char& c : setting.text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return settingStore(setting);
}
