// The patch download: one file fetched from the first patch server of the
// settings over HTTP/1.1 on a thread of its own, resumed with a ranged
// request that holds only while the server's copy is unchanged.  The thread
// publishes its progress, result and end through the lobby's patch entries
// (mgPatch*, net/mg.h) and stops at the lobby's abort flag.
//
// Files in the working directory: the patch file (a plain file name, never
// a path) and "modified.txt", the Last-Modified value of the server's copy
// as last seen, with a terminating zero byte.  A failure leaves the partial
// file and "modified.txt", so the next download resumes it.
//
// The download never runs what it fetched: a program that starts the patch
// must first verify its authenticity.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

enum BoreaPatchFailure : int32_t {
    PATCHFAIL_UNABLE_TO_CONNECT = 1,
    PATCHFAIL_ERROR_SENDING_REQUEST = 2,
    PATCHFAIL_ERROR_RECEIVING_HTTP_HEADER = 3,
    PATCHFAIL_INVALID_FILE_LENGTH = 4,
    PATCHFAIL_UNABLE_TO_CREATE_FILE = 5,
    PATCHFAIL_UNABLE_TO_WRITE_FILE = 6,
    PATCHFAIL_ERROR_RECEIVING_PATCH = 7,
    PATCHFAIL_UNABLE_TO_START_DOWNLOAD_THREAD = 8,
    PATCHFAIL_USERABORT = 9,
    PATCHFAIL_INVALID_STATUS_REPLY = 10,
};

constexpr char BOREA_PATCH_MODIFIED_FILE[] = "modified.txt";
// The longest Last-Modified value kept.
constexpr size_t BOREA_PATCH_MODIFIED_LENGTH = 254;

// What the reply's head said: the status (200 or 206), the Content-Length
// (-1 while none), the first byte of a Content-Range (-1 while none) and the
// Last-Modified value (at most BOREA_PATCH_MODIFIED_LENGTH characters).
struct BoreaPatchReply {
    int status = 0;
    long long length = -1;
    long long rangeStart = -1;
    std::string modified;
};
// Takes one line of the head (without its line end); false when the first
// line is not a status line of 200 or 206.
bool boreaPatchTakeHeader(BoreaPatchReply& reply, const std::string& line, bool first);

// Set while a download thread runs (one at a time).
bool boreaPatchRunning();
