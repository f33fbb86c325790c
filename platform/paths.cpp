/*
 * Answers file-system questions through POSIX calls. platUserStateDir picks a folder from the
 * environment and has platDirCreate or platDirPrivate make and check it. platPathResolve walks a
 * path one component at a time and, where the exact spelling does not exist, asks platCaseMatch to
 * search a platDirList listing. The only state kept between calls is the set of folders already
 * reported, guarded by a mutex.
 */
#include "platform/paths.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

bool platDirPrivate(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info{};
    // lstat describes a symbolic link itself, so a link to a folder fails the S_ISDIR test below.
    if (lstat(path.c_str(), &info) != 0) {
        return false;
    }
    // 077 covers the group and other bits: mode 0700 leaves 0 and passes, 0755 leaves 055 and is
    // refused. An existing folder's mode is tested, not changed.
    return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

// Says once per folder that the state folder cannot be used.
static void platStateDirRefused(const std::string& dir, const char* why)
{
    static std::mutex lock;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> hold(lock);
    if (reported.insert(dir).second) {
        std::fprintf(stderr,
                     "The folder %s cannot be used (%s): the lock file, the logs and the options are not written "
                     "this run.\n",
                     dir.c_str(), why);
    }
}

std::string platUserStateDir()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    std::string dir;
    // A folder in the shared /tmp could have been made by anyone.
    bool shared = false;
    // A relative value is passed over, as it would depend on the current folder.
    if (state && state[0] == '/') {
        dir = std::string(state) + "/ostravine";
    } else if (home && home[0] == '/') {
        dir = std::string(home) + "/.local/state/ostravine";
    } else {
        dir = "/tmp/ostravine-" + std::to_string(unsigned(getuid()));
        shared = true;
    }
    // Only the /tmp folder must pass the owner and mode test; the others need only be folders.
    if (shared ? platDirPrivate(dir) : platDirCreate(dir.c_str())) {
        return dir;
    }
    platStateDirRefused(dir, shared ? "it must be a folder of this user's that no one else may enter"
                                    : "it is not a folder and cannot be made one");
    return {};
}

PlatFileInfo platFileInfo(const char* path)
{
    PlatFileInfo info;
    struct stat st {};
    if (path && stat(path, &st) == 0) {
        info.exists = true;
        info.directory = S_ISDIR(st.st_mode);
        info.modified = int64_t(st.st_mtime);
        info.size = int64_t(st.st_size);
    }
    return info;
}

bool platDirList(const char* path, std::vector<PlatDirEntry>& entries)
{
    entries.clear();
    DIR* dir = opendir(path && path[0] ? path : ".");
    if (!dir) {
        return false;
    }
    std::string base = path && path[0] ? path : ".";
    if (base.back() != '/') {
        base += '/';
    }
    while (dirent* entry = readdir(dir)) {
        if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, "..")) {
            continue;
        }
        PlatDirEntry item;
        item.name = entry->d_name;
        // Links are followed, so a link to a folder counts as a folder. An entry whose target is
        // gone stays listed, with directory false and modified 0.
        PlatFileInfo info = platFileInfo((base + item.name).c_str());
        item.directory = info.directory;
        item.modified = info.modified;
        entries.push_back(std::move(item));
    }
    closedir(dir);
    // readdir gives no fixed order. Sorting by bytes puts "DATA" before "data", which settles the
    // name platCaseMatch finds first.
    std::sort(entries.begin(), entries.end(),
              [](const PlatDirEntry& a, const PlatDirEntry& b) { return a.name < b.name; });
    return true;
}

bool platDirCreate(const char* path)
{
    std::string dir = path;
    // Starting at 1 skips a leading slash. "/a/b/c" makes "/a", then "/a/b", then, with slash at
    // npos, the whole path.
    for (size_t slash = dir.find('/', 1); ; slash = dir.find('/', slash + 1)) {
        std::string part = dir.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    // mkdir gives EEXIST for a plain file too, so the outcome rests on what path is now.
    return platFileInfo(path).directory;
}

// The entry of folder whose name equals component without regard to case;
// empty when there is none.
static std::string platCaseMatch(const std::string& folder, const std::string& component)
{
    std::vector<PlatDirEntry> entries;
    if (!platDirList(folder.c_str(), entries)) {
        return {};
    }
    for (const PlatDirEntry& entry : entries) {
        if (!strcasecmp(entry.name.c_str(), component.c_str())) {
            return entry.name;
        }
    }
    return {};
}

bool platPathResolve(const char* path, char* out, size_t capacity)
{
    std::string result;
    // An exact spelling needs no directory listings.
    if (platFileInfo(path).exists) {
        result = path;
    } else {
        std::string rest = path;
        bool matching = true;
        if (!rest.empty() && rest[0] == '/') {
            result = "/";
            rest.erase(0, 1);
        }
        for (;;) {
            size_t slash = rest.find('/');
            std::string component = rest.substr(0, slash);
            rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
            std::string candidate = result + component;
            // With only /data/maps on disk, "/Data/Maps/x.txt" becomes "/data", then "/data/maps";
            // x.txt matches nothing and is kept, giving "/data/maps/x.txt". Empty components from
            // doubled slashes are not looked up.
            if (matching && !component.empty() && !platFileInfo(candidate.c_str()).exists) {
                std::string found = platCaseMatch(result.empty() ? "." : result, component);
                if (found.empty()) {
                    // Nothing can exist below a missing component, so the remaining ones are
                    // appended without searching.
                    matching = false;
                } else {
                    candidate = result + found;
                }
            }
            result = candidate;
            if (slash == std::string::npos) {
                break;
            }
            result += '/';
        }
    }
    // The extra 1 is the terminating zero: 16 characters need a capacity of 17. When it does not
    // fit, out is left untouched.
    if (result.size() + 1 > capacity) {
        return false;
    }
    std::memcpy(out, result.c_str(), result.size() + 1);
    return true;
}
