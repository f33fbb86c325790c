/*
 * Keeps named values in a text file and in one table per process that mirrors it. Reads and writes
 * hold the cache's lock and go through settingsCurrent, which parses the file again only when its
 * path or stamp differs from the cached ones. A write changes the table, formats all of it, saves
 * the file whole and then renews the stamp. Parsing and formatting are also offered on the
 * caller's own data, without touching the cache or its lock.
 */
#include "platform/settings.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/fileopen.h"
#include "platform/filesave.h"
#include "platform/paths.h"

static std::string settingsDir()
{
    // Only an absolute path counts: an empty or relative value falls through to HOME, and with
    // neither usable the result is empty, which the callers take as having no store.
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
    // The capacity counts a terminator, so a name has at most 63 characters.
    if (name.empty() || name.size() >= PLAT_SETTING_NAME_CAPACITY) {
        return false;
    }
    for (char c : name) {
        // The cast keeps bytes from 0x80 up, as in UTF-8 names, above the blank; as signed chars
        // they would be negative and refused. Control characters are refused along with the blank.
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
    // The blank after the name is required even for an empty text: "string title " gives an empty
    // value, "string title" is no setting.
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
    // Eleven characters hold the longest number in range, "-2147483648". An empty value must be
    // refused here, since strtoll would read it as 0 and stop at the terminator as if all went
    // well.
    if (kind != "dword" || value.empty() || value.size() > 11) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    long long number = std::strtoll(value.c_str(), &end, 10);
    // The whole value must be the number, so "12x" is refused. Signed and unsigned 32-bit ranges
    // are both accepted.
    if (errno != 0 || *end != '\0' || number < INT32_MIN || number > UINT32_MAX) {
        return false;
    }
    setting->isString = false;
    // Negative numbers wrap to their 32-bit pattern: "-1" becomes 4294967295, and is written back
    // in that form.
    setting->dword = static_cast<uint32_t>(number);
    return true;
}

// Values in file order with an index by name: a later value of a name
// replaces the earlier one in its place.
struct SettingsTable {
    std::vector<PlatSetting> values;
    std::unordered_map<std::string, size_t> index;

    void put(const PlatSetting& setting)
    {
        // The index is offered the place a new value would get. With two values stored, a new name
        // gets place 2 and is appended; a known name keeps its old place, where the value is
        // overwritten.
        auto [at, added] = index.try_emplace(setting.name, values.size());
        if (added) {
            values.push_back(setting);
        } else {
            values[at->second] = setting;
        }
    }

    // The pointer leads into the vector, so it holds only until the next put or until the table is
    // replaced.
    const PlatSetting* find(const char* name) const
    {
        auto at = index.find(name);
        return at == index.end() ? nullptr : &values[at->second];
    }
};

static void settingsParseInto(const char* bytes, size_t size, SettingsTable* table)
{
    size_t start = 0;
    while (start < size) {
        const void* lf = std::memchr(bytes + start, '\n', size - start);
        // A last line without a line feed ends at the end of the bytes and still counts.
        size_t end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - bytes) : size;
        std::string line(bytes + start, end - start);
        // Files with CR LF line ends parse the same; otherwise the CR would spoil a number.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        PlatSetting setting;
        if (settingLineParse(line, &setting)) {
            table->put(setting);
        }
        start = end + 1;
    }
}

std::vector<PlatSetting> platSettingsParse(const char* bytes, size_t size)
{
    SettingsTable table;
    settingsParseInto(bytes, size, &table);
    // A member of a local is not moved on return by itself; the explicit move saves copying the
    // vector.
    return std::move(table.values);
}

// Nothing is checked here: a name with a blank or a text with a line feed would not read back as
// the same setting.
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

// What identifies one state of the settings file; all zero when it is missing.
struct SettingsStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedNs = 0;

    bool operator==(const SettingsStamp&) const = default;
};

static SettingsStamp settingsStampOf(const std::string& path)
{
    SettingsStamp stamp;
    struct stat info{};
    if (stat(path.c_str(), &info) == 0) {
        // Seconds and nanoseconds join in one number: 5 s and 7 ns give 5000000007, so two writes
        // within one second can still differ.
        stamp = {info.st_dev, info.st_ino, info.st_size,
                 int64_t(info.st_mtim.tv_sec) * 1000000000 + int64_t(info.st_mtim.tv_nsec)};
    }
    return stamp;
}

// Per process: the file's values as last read or written, parsed once and
// read again only when the file (or its path) changed since.
static struct {
    std::mutex lock;
    bool loaded = false;
    std::string path;
    SettingsStamp stamp;
    SettingsTable table;
} settingsCache;

// The cache brought up to date with the file; caller holds the lock.
static SettingsTable& settingsCurrent()
{
    const std::string path = platSettingsPath();
    const SettingsStamp stamp = path.empty() ? SettingsStamp() : settingsStampOf(path);
    // The path is worked out on each call, so a changed environment also leads to a fresh read. A
    // missing file keeps matching its all-zero stamp and is not parsed again.
    if (settingsCache.loaded && settingsCache.path == path && settingsCache.stamp == stamp) {
        return settingsCache.table;
    }
    settingsCache.table = SettingsTable();
    settingsCache.path = path;
    // The stamp was taken before the read: if the file changes in between, the next call sees a
    // different stamp and reads again.
    settingsCache.stamp = stamp;
    settingsCache.loaded = true;
    FILE* file = path.empty() ? nullptr : platFileOpen(path.c_str(), "rb");
    if (!file) {
        return settingsCache.table;
    }
    std::string bytes;
    char block[4096];
    size_t got;
    // A settings file is small; anything past 1 MB is not ours.
    while ((got = std::fread(block, 1, sizeof block, file)) > 0 && bytes.size() < (1u << 20)) {
        bytes.append(block, got);
    }
    std::fclose(file);
    settingsParseInto(bytes.data(), bytes.size(), &settingsCache.table);
    return settingsCache.table;
}

static bool settingStore(const PlatSetting& setting)
{
    if (!settingNameValid(setting.name)) {
        return false;
    }
    std::lock_guard<std::mutex> hold(settingsCache.lock);
    // Bringing the table up to date first keeps values that another process has written since,
    // because the whole file is written from this table.
    SettingsTable& table = settingsCurrent();
    table.put(setting);
    const std::string text = platSettingsFormat(table.values);
    const bool written = platSettingsEnsure() && platFileSaveBytes(settingsCache.path.c_str(), text.data(), text.size());
    // A failed write leaves the file as it was: so is the cache, read again.
    settingsCache.loaded = written;
    // Saving changed the file's stamp; without renewing it the next call would parse our own write
    // again.
    settingsCache.stamp = settingsStampOf(settingsCache.path);
    return written;
}

bool platSettingDwordGet(const char* name, uint32_t* value)
{
    std::lock_guard<std::mutex> hold(settingsCache.lock);
    const PlatSetting* setting = settingsCurrent().find(name);
    if (!setting || setting->isString) {
        return false;
    }
    *value = setting->dword;
    return true;
}

bool platSettingStringGet(const char* name, char* text, size_t capacity)
{
    // Without room for a terminator there is nothing to write, and capacity - 1 below would wrap
    // around.
    if (capacity == 0) {
        return false;
    }
    std::lock_guard<std::mutex> hold(settingsCache.lock);
    const PlatSetting* setting = settingsCurrent().find(name);
    if (!setting || !setting->isString) {
        return false;
    }
    // One byte is left for the terminator: "hello" into a capacity of 4 gives "hel".
    size_t length = std::min(setting->text.size(), capacity - 1);
    std::memcpy(text, setting->text.data(), length);
    text[length] = '\0';
    return true;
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
    // Cut to the same length as the parser cuts, so the cached text equals what a later read of
    // the file gives.
    if (setting.text.size() >= PLAT_SETTING_TEXT_CAPACITY) {
        setting.text.resize(PLAT_SETTING_TEXT_CAPACITY - 1);
    }
    // A line feed inside the text would end its line in the file, and the rest would be parsed as
    // a line of its own.
    for (char& c : setting.text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return settingStore(setting);
}
