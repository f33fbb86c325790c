// Opening files that only plain files may stand for.  A FIFO, a device, a
// socket or a folder where the program expects a file is refused at once,
// never waited on, so that a prepared path can neither block the program nor
// send its writes elsewhere.
#pragma once
#include <cstdio>

enum : unsigned {
    PLAT_OPEN_NO_LINK = 0x1, // a symbolic link at the path is refused, not followed
    PLAT_OPEN_NEW = 0x2,     // writing: the file must not exist yet (a temporary of our own)
};

// Opens the file at path as std::fopen does with mode ("r", "w" or "a", each
// with "+" and "b" as fopen takes them), but only when it is a regular file:
// null otherwise, as for a file that cannot be opened.  Writing creates a
// missing file (0666 less the umask) and empties only a regular one.
FILE* platFileOpen(const char* path, const char* mode, unsigned flags = 0);
