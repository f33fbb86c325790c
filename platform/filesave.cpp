// Whole-file saves through a temporary file and a rename.
#include "platform/filesave.h"

#include <cerrno>
#include <string>
#include <unistd.h>

#include "platform/fileopen.h"

// A new temporary file of our own: one left by an earlier process of the same
// id is removed first, and nothing that appears in its place meanwhile (a
// link, a file of someone else's) is ever opened.
static FILE* platTemporaryCreate(const std::string& temporary)
{
    FILE* stream = platFileOpen(temporary.c_str(), "wb", PLAT_OPEN_NEW | PLAT_OPEN_NO_LINK);
    if (stream == nullptr && errno == EEXIST && unlink(temporary.c_str()) == 0) {
        stream = platFileOpen(temporary.c_str(), "wb", PLAT_OPEN_NEW | PLAT_OPEN_NO_LINK);
    }
    return stream;
}

bool platFileSave(const char* path, bool (*write)(FILE* stream, void* context), void* context)
{
    const std::string temporary = std::string(path) + "." + std::to_string(getpid()) + ".new";
    FILE* stream = platTemporaryCreate(temporary);
    if (stream == nullptr) {
        return false;
    }
    bool ok = write(stream, context);
    ok = std::ferror(stream) == 0 && ok;
    ok = std::fclose(stream) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

namespace {
struct SaveBytes {
    const void* bytes;
    size_t size;
};
} // namespace

bool platFileSaveBytes(const char* path, const void* bytes, size_t size)
{
    SaveBytes whole = {bytes, size};
    return platFileSave(
        path,
        [](FILE* stream, void* context) {
            const auto* save = static_cast<const SaveBytes*>(context);
            return std::fwrite(save->bytes, 1, save->size, stream) == save->size;
        },
        &whole);
}
