/*
 * Makes a uniquely named folder under the system's temporary path, fills it with files on request
 * and deletes the whole tree when the object goes.
 */
#include "temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <sys/time.h>
#include <unistd.h>

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ov-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable copy with its own
    // terminating zero.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = name.data();
    owner_ = int(getpid());
}

TempFolder::~TempFolder()
{
    // A forked child holds a copy of this object; without the check its exit would delete the
    // folder while the parent still uses it.
    if (int(getpid()) != owner_) {
        return;
    }
    // With an error code a failed removal does not throw out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

std::string TempFolder::write(const std::string& name, const std::string& bytes) const
{
    std::filesystem::path full = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return full.string();
}

void TempFolder::touch(const std::string& name, int64_t seconds) const
{
    std::string full = path_ + "/" + name;
    // The access time and the write time are both set, in whole seconds.
    timeval times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
    utimes(full.c_str(), times);
}

std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
