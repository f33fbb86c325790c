// Plain-file opens: open(2) without waiting (O_NONBLOCK keeps a FIFO from
// blocking), a check that a regular file was opened, then a C stream.
#include "platform/fileopen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

FILE* platFileOpen(const char* path, const char* mode, unsigned flags)
{
    if (!path || !mode || !std::strchr("rwa", mode[0])) {
        errno = EINVAL;
        return nullptr;
    }
    const bool update = std::strchr(mode, '+') != nullptr;
    const bool writing = mode[0] != 'r';
    int options = (update ? O_RDWR : writing ? O_WRONLY : O_RDONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (writing) {
        options |= O_CREAT;
    }
    if (mode[0] == 'a') {
        options |= O_APPEND;
    }
    if (flags & PLAT_OPEN_NO_LINK) {
        options |= O_NOFOLLOW;
    }
    if (writing && (flags & PLAT_OPEN_NEW)) {
        options |= O_EXCL;
    }
    const int fd = open(path, options, 0666);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info{};
    bool sound = fstat(fd, &info) == 0;
    if (sound && !S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        sound = false;
    }
    // Emptied only now that it is known to be a regular file.
    sound = sound && (mode[0] != 'w' || ftruncate(fd, 0) == 0);
    sound = sound && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0;
    FILE* stream = sound ? fdopen(fd, mode) : nullptr;
    if (!stream) {
        const int error = errno;
        close(fd);
        errno = error;
    }
    return stream;
}
