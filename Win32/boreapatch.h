// The patch download: one file fetched from the patch server over HTTP/1.1
// on a thread of its own, resumed with a ranged request that holds only
// while the server's copy is unchanged.  The thread publishes its progress
// and result in boreaPatch, which the lobby clears before a download, shows
// while it runs, and whose abort flag it sets to stop it.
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

struct BoreaPatchState {
    std::atomic<int32_t> finished{0}; // 1 when the file is complete
    std::atomic<int32_t> abort{0};    // set by the lobby; the thread stops at its next test
    std::atomic<int32_t> result{0};   // 0, or a BoreaPatchFailure
    std::atomic<int32_t> total{0};    // bytes of the complete file
    std::atomic<int32_t> received{0}; // bytes the file has now
    std::atomic<int32_t> running{0};  // 1 while a download thread runs
};
extern BoreaPatchState boreaPatch;

// The first patch server of the network settings ("PATCHSERVER_IPSTRINGS",
// "PATCHSERVER_PORTS"); the settings reader stores it here.
extern std::string boreaPatchHost;
extern uint16_t boreaPatchPort;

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

// Clears the five fields the lobby shows.
void boreaPatchClear();
// Starts fetching path on the patch server into the local file; the result
// becomes PATCHFAIL_UNABLE_TO_START_DOWNLOAD_THREAD when no thread can be
// started, or when one still runs.  Returns 0 at once.
int32_t boreaGetPatch(const char* path, const char* localName);
