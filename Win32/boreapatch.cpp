// The patch download thread.
#include "Win32/boreapatch.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <system_error>
#include <thread>

#include "Win32/boreainterface.h"
#include "Win32/borealog.h"
#include "lib/socket/EasySocket.h"
#include "net/mg.h"
#include "net/netglue.h"

using namespace QORMisc;

// One download at a time.
static std::atomic<int32_t> boreaPatchThreads{0};

// Every wait of the download is one second long, so that an abort is seen
// within about a second.
constexpr int32_t BOREA_PATCH_WAIT_MS = 1000;
// The most bytes one receive of the body asks for. Progress is published and the abort flag looked
// at between pieces.
constexpr int32_t BOREA_PATCH_PIECE = 1000;
// Header lines longer than this are cut; no header the download reads is longer.
constexpr size_t BOREA_PATCH_LINE_LIMIT = 1024;

bool boreaPatchRunning()
{
    return boreaPatchThreads != 0;
}

// Claims the single download slot before the thread exists, so two callers cannot both start one.
// GetPatch frees the slot when it ends; if the thread cannot be made, the handler below does.
void BoreaInterface::StartGetPatch(const char* path, const char* localName)
{
    int32_t idle = 0;
    if (!boreaPatchThreads.compare_exchange_strong(idle, 1)) {
        mgPatchStatusSet(PATCHFAIL_UNABLE_TO_START_DOWNLOAD_THREAD);
        return;
    }
    // With no server in the settings the host stays empty, and Download refuses an empty host
    // before it connects.
    const std::string host = PATCHSERVER_IPSTRINGS.count > 0 ? PATCHSERVER_IPSTRINGS.hosts[0] : "";
    const uint16_t port = PATCHSERVER_PORTS.count > 0 ? PATCHSERVER_PORTS.ports[0] : 0;
    try {
        // The thread is detached and may outlive the caller's buffers, so it gets strings of its
        // own; a null pointer becomes an empty string.
        std::thread(GetPatch, host, port, std::string(path ? path : ""), std::string(localName ? localName : ""))
            .detach();
    } catch (const std::system_error&) {
        boreaPatchThreads = 0;
        mgPatchStatusSet(PATCHFAIL_UNABLE_TO_START_DOWNLOAD_THREAD);
    }
}

namespace {

// One download: the socket, the local file and what the reply said.
struct BoreaPatchRun {
    std::string host, path, localName;
    uint16_t port = 0;
    EasySocket socket{SOCKET_TCP};
    FILE* file = nullptr;
    std::string remembered; // Last-Modified of the copy on disk
    // Stays -1 unless Request finds a regular file to resume; OpenFile relies on that to tell
    // whether a range was asked for.
    long long localSize = -1;
    BoreaPatchReply reply;
    int32_t received = 0; // bytes the file has
    int32_t total = 0;    // bytes it will have

    // Closes what a failed or aborted run left open. ReadBody sets file to null after its own
    // fclose, so the file is not closed twice.
    ~BoreaPatchRun()
    {
        if (file) {
            std::fclose(file);
        }
        socket.Close();
    }
    // Publishes the code and returns false, so that a step can report and leave in one statement.
    bool Fail(int32_t code)
    {
        mgPatchStatusSet(code);
        return false;
    }
    // True once the lobby asked to stop, with the result already published; callers just return
    // false. Fail gives false, hence the negation.
    bool Aborted()
    {
        if (!mgPatch.abort) {
            return false;
        }
        boreaLogPrint("FAIL BoreaInterface::GetPatch PATCHFAIL_USERABORT");
        return !Fail(PATCHFAIL_USERABORT);
    }
    bool CreateFailed(int error)
    {
        boreaLogPrint("FAIL BoreaInterface::GetPatch PATCHFAIL_UNABLE_TO_CREATE_FILE errno = %d", error);
        return Fail(PATCHFAIL_UNABLE_TO_CREATE_FILE);
    }
    bool Download();
    std::string Request();
    bool Connect();
    bool Send(const std::string& request);
    bool ReadLine(std::string& line);
    bool ReadHeaders();
    bool OpenFile();
    bool ReadBody();
};

// A file name without a folder: the download writes only into the working
// directory.
bool boreaPatchPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

// Text that can stand in a request line or header without ending it.
bool boreaPatchRequestText(const std::string& text)
{
    // The unsigned type matters: as a signed char, a byte of 0x80 or more would be negative and
    // count as a control character.
    for (unsigned char c : text) {
        if (c <= ' ' || c == 0x7F) {
            return false;
        }
    }
    return !text.empty();
}

// The value after name in line ("Name: value"), names compared without case.
bool boreaPatchHeader(const std::string& line, const char* name, std::string& value)
{
    // The callers' names include the colon and the space, so what is left after the name is the
    // bare value.
    const size_t length = std::strlen(name);
    if (line.size() < length || strncasecmp(line.c_str(), name, length) != 0) {
        return false;
    }
    value = line.substr(length);
    return true;
}

// A decimal number that fills the text; false for anything else.
bool boreaPatchNumber(const std::string& text, long long& out)
{
    // Eighteen digits fit into a long long, whose largest value has nineteen, so std::stoll cannot
    // throw here.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    out = std::stoll(text);
    return true;
}

} // namespace

// Fills the reply one line at a time. Only the first line can make it return false; a header it
// does not know or cannot read does not stop the download here.
bool boreaPatchTakeHeader(BoreaPatchReply& reply, const std::string& line, bool first)
{
    std::string value;
    if (first) {
        // "HTTP/1.1 206 Partial Content": the code is the second word.
        const size_t space = line.find(' ');
        // In the example the space is at index 8, so three characters from index 9 give "206". A
        // reply of 404 leaves the status 0 and returns false.
        const std::string code = space == std::string::npos ? "" : line.substr(space + 1, 3);
        const bool known = line.compare(0, 5, "HTTP/") == 0 && (code == "200" || code == "206");
        reply.status = known ? std::stoi(code) : 0;
        return known;
    }
    // The first Content-Length counts. An unreadable one is stored as 0, not left at -1, so that a
    // later line cannot replace it and Download refuses the reply.
    if (reply.length < 0 && boreaPatchHeader(line, "Content-Length: ", value)) {
        if (!boreaPatchNumber(value, reply.length)) {
            reply.length = 0;
        }
    } else if (boreaPatchHeader(line, "Content-Range: bytes ", value)) {
        // From "bytes 1000-4999/5000" the text before the dash gives 1000. An unreadable start
        // leaves rangeStart as it was, and OpenFile then finds no match for it.
        long long start = -1;
        if (boreaPatchNumber(value.substr(0, value.find('-')), start)) {
            reply.rangeStart = start;
        }
    } else if (reply.modified.empty() && line.find("Last-Modified: ") != std::string::npos) {
        // Fifteen is the length of "Last-Modified: ". The cut keeps the value within what Request
        // reads back from the file.
        reply.modified = line.substr(line.find("Last-Modified: ") + 15, BOREA_PATCH_MODIFIED_LENGTH);
    }
    return true;
}

namespace {

// Asks for the whole file unless both the remembered date and a regular local file exist; then it
// asks for the rest.
std::string BoreaPatchRun::Request()
{
    std::string request = "GET /" + path + " HTTP/1.1\r\nHost: " + host + "\r\n";
    if (FILE* kept = std::fopen(BOREA_PATCH_MODIFIED_FILE, "rb")) {
        char text[BOREA_PATCH_MODIFIED_LENGTH + 1] = {};
        const size_t got = std::fread(text, 1, sizeof text - 1, kept);
        std::fclose(kept);
        // The stored value ends at its zero byte, or at the bytes read if there is none.
        remembered.assign(text, strnlen(text, got));
        struct stat info;
        if (::stat(localName.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            localSize = info.st_size;
            // If-Range makes the server send the rest only while its copy still has this date;
            // otherwise it answers 200 with the whole file. With 1000 bytes on disk the range is
            // "bytes=1000-", which starts at the first byte still lacking, as offsets count from
            // zero.
            request += "If-Range: " + remembered + "\r\n";
            request += "Range: bytes=" + std::to_string(localSize) + "-\r\n";
        } else {
            // Download ends without reading a body when the reply's date equals the remembered
            // one. With no local file that would leave nothing fetched, so the date is forgotten.
            remembered.clear();
        }
    }
    return request + "\r\n";
}

bool BoreaPatchRun::Connect()
{
    SocketAddress address;
    int32_t rc = EasySocket::MakeInetAddress(address, host.c_str(), port);
    // A bad address and a connection refused at once share the first report; a failure during the
    // wait below has the second.
    if (rc == ES_NO_ERROR) {
        rc = socket.ConnectTry(address, 0);
    }
    if (rc != ES_NO_ERROR) {
        boreaLogPrint("FAIL BoreaInterface::GetPatch PATCHFAIL_UNABLE_TO_CONNECT (1) Error: %d", int(rc));
        return Fail(PATCHFAIL_UNABLE_TO_CONNECT);
    }
    // Waits in slices, because one long wait would not notice the abort flag.
    while ((rc = socket.WaitConnected(BOREA_PATCH_WAIT_MS)) == ES_TIMED_OUT) {
        if (Aborted()) {
            return false;
        }
    }
    if (rc != ES_NO_ERROR) {
        boreaLogPrint("FAIL BoreaInterface::GetPatch PATCHFAIL_UNABLE_TO_CONNECT (2) Error: %d", int(rc));
        return Fail(PATCHFAIL_UNABLE_TO_CONNECT);
    }
    return true;
}

bool BoreaPatchRun::Send(const std::string& request)
{
    size_t done = 0;
    while (done < request.size()) {
        // Starts at zero so that a call that sends nothing moves nothing. If 120 of 200 bytes go
        // out, the next turn sends 80 from offset 120.
        int32_t sent = 0;
        const int32_t rc =
            socket.Send(request.data() + done, int32_t(request.size() - done), sent, BOREA_PATCH_WAIT_MS);
        // A send cut short by its time-out goes on after what went out.
        done += size_t(sent);
        if (rc == ES_INCOMPLETE_SEND) {
            if (Aborted()) {
                return false;
            }
        } else if (rc != ES_NO_ERROR) {
            boreaLogPrint("FAIL BoreaInterface::GetPatch PATCHFAIL_ERROR_SENDING_REQUEST Error: %d", int(rc));
            return Fail(PATCHFAIL_ERROR_SENDING_REQUEST);
        }
    }
    return true;
}

// The next header line without its line end: a carriage return ends a
// line only when a line feed follows it.
bool BoreaPatchRun::ReadLine(std::string& line)
{
    line.clear();
    // Checked at the start of each line too, since a server that keeps sending would never reach
    // the time-out check below.
    if (Aborted()) {
        return false;
    }
    bool afterReturn = false;
    for (;;) {
        char c = 0;
        int32_t got = 0;
        // One byte at a time, so that nothing beyond the head is taken from the socket; ReadBody
        // then begins exactly at the first byte of the body.
        const int32_t rc = socket.Recv(&c, 1, got, BOREA_PATCH_WAIT_MS);
        if (rc == ES_TIMED_OUT) {
            if (Aborted()) {
                return false;
            }
            continue;
        }
        if (rc != ES_NO_ERROR) {
            boreaLogPrint("FAIL BoreaInterface::GetPatch PATCHFAIL_ERROR_RECEIVING_HTTP_HEADER (%d) Error: %d",
                          afterReturn ? 2 : 1, int(rc));
            return Fail(PATCHFAIL_ERROR_RECEIVING_HTTP_HEADER);
        }
        if (afterReturn && c == '\n') {
            return true;
        }
        // The return before this character did not end the line, so it belongs to the text:
        // "a\rb\r\n" gives "a\rb".
        if (afterReturn) {
            line += '\r';
        }
        afterReturn = c == '\r';
        if (!afterReturn) {
            line += c;
        }
        // A longer line is still read to its end, but its tail is dropped, so the server cannot
        // make the string grow without limit.
        if (line.size() > BOREA_PATCH_LINE_LIMIT) {
            line.resize(BOREA_PATCH_LINE_LIMIT);
        }
    }
}

bool BoreaPatchRun::ReadHeaders()
{
    std::string line;
    for (bool first = true;; first = false) {
        if (!ReadLine(line)) {
            return false;
        }
        // An empty line ends the head, except as the very first line, which goes on to
        // boreaPatchTakeHeader and is refused as a status line.
        if (line.empty() && !first) {
            return true;
        }
        // Taken before the line is parsed, so that the date is written once, on the line that
        // first supplies it.
        const bool dated = !reply.modified.empty();
        if (!boreaPatchTakeHeader(reply, line, first)) {
            boreaLogPrint("FAIL BoreaInterface::GetPatch PATCHFAIL_INVALID_STATUS_REPLY HTTP status line = \"%s\"",
                          line.c_str());
            return Fail(PATCHFAIL_INVALID_STATUS_REPLY);
        }
        if (!dated && !reply.modified.empty()) {
            // Kept at once, so that an interrupted download resumes.
            if (FILE* kept = std::fopen(BOREA_PATCH_MODIFIED_FILE, "wb")) {
                // One more than the size, to store the terminating zero that Request looks for.
                std::fwrite(reply.modified.c_str(), 1, reply.modified.size() + 1, kept);
                std::fclose(kept);
            }
        }
    }
}

// Decides between appending and starting anew. With 1000 bytes on disk, a range starting at 1000
// and a Content-Length of 4000, received starts at 1000 and total is 5000.
bool BoreaPatchRun::OpenFile()
{
    long long have = 0;
    if (reply.status == 206) {
        // The rest must follow what the file holds, or the file would be spoilt.
        if (localSize < 0 || reply.rangeStart != localSize) {
            boreaLogPrint("FAIL BoreaInterface::GetPatch PATCHFAIL_INVALID_STATUS_REPLY HTTP status line = \"%s\"",
                          "206 for another range");
            return Fail(PATCHFAIL_INVALID_STATUS_REPLY);
        }
        have = localSize;
    }
    // Added up as long long, so the sum is checked before it is narrowed to the 32-bit counters
    // below.
    if (reply.length + have > INT32_MAX) {
        boreaLogPrint("FAIL BoreaInterface::GetPatch PATCHFAIL_INVALID_FILE_LENGTH File-length = %lld", reply.length);
        return Fail(PATCHFAIL_INVALID_FILE_LENGTH);
    }
    // A 200 brings the whole file, so the old content is cut away; a 206 brings the rest and is
    // appended.
    file = std::fopen(localName.c_str(), reply.status == 206 ? "ab" : "wb");
    if (!file) {
        return CreateFailed(errno);
    }
    received = int32_t(have);
    total = int32_t(reply.length + have);
    mgPatchProgressSet(received, total);
    return true;
}

bool BoreaPatchRun::ReadBody()
{
    char piece[BOREA_PATCH_PIECE];
    while (received < total) {
        if (Aborted()) {
            return false;
        }
        // Never asks for more than the body still has: 2500 bytes come as 1000, 1000 and 500.
        // Asking beyond the end would wait on a connection the server may keep open.
        const int32_t wanted = std::min<int32_t>(BOREA_PATCH_PIECE, total - received);
        int32_t got = 0;
        const int32_t rc = socket.Recv(piece, wanted, got, BOREA_PATCH_WAIT_MS);
        // Back to the top of the loop, where the abort flag is checked.
        if (rc == ES_TIMED_OUT) {
            continue;
        }
        // An incomplete receive is no error; the bytes that did arrive are written and counted
        // below.
        if (rc != ES_NO_ERROR && rc != ES_INCOMPLETE_RECV) {
            boreaLogPrint("FAIL BoreaInterface::GetPatch PATCHFAIL_ERROR_RECEIVING_PATCH Error: %d", int(rc));
            return Fail(PATCHFAIL_ERROR_RECEIVING_PATCH);
        }
        if (std::fwrite(piece, 1, size_t(got), file) != size_t(got)) {
            boreaLogPrint("FAIL BoreaInterface::GetPatch PATCHFAIL_UNABLE_TO_WRITE_FILE (1) ferror = %d, errno = %d",
                          std::ferror(file) ? 32 : 0, errno);
            return Fail(PATCHFAIL_UNABLE_TO_WRITE_FILE);
        }
        received += got;
        mgPatchProgressSet(received, total);
    }
    // Must be read before fclose, after which the stream may no longer be used.
    const bool flawed = std::ferror(file) != 0;
    // Closing flushes the buffered bytes, so a full disk may show only here. Success is therefore
    // published after the close, not after the last write.
    const int closed = std::fclose(file);
    file = nullptr;
    if (closed != 0 || flawed) {
        boreaLogPrint("FAIL BoreaInterface::GetPatch PATCHFAIL_UNABLE_TO_WRITE_FILE (2) ferror = %d, errno = %d",
                      flawed ? 32 : 0, errno);
        return Fail(PATCHFAIL_UNABLE_TO_WRITE_FILE);
    }
    mgPatchFinished();
    return true;
}

bool BoreaPatchRun::Download()
{
    // Both texts go into the request as they are, so they are checked before Request builds it.
    // The local name is checked next, before Request looks the file up on disk.
    if (!boreaPatchRequestText(path) || !boreaPatchRequestText(host)) {
        boreaLogPrint("FAIL BoreaInterface::GetPatch PATCHFAIL_ERROR_SENDING_REQUEST Error: %d", int(ES_WSAEINVAL));
        return Fail(PATCHFAIL_ERROR_SENDING_REQUEST);
    }
    if (!boreaPatchPlainName(localName)) {
        return CreateFailed(EINVAL);
    }
    const std::string request = Request();
    if (!Connect() || !Send(request) || !ReadHeaders()) {
        return false;
    }
    if (reply.status == 200 && !remembered.empty() && reply.modified == remembered) {
        mgPatchFinished();
        return true;
    }
    // Covers a missing length (-1) as well as zero. ReadBody stops by count, so it cannot work
    // without one.
    if (reply.length <= 0) {
        boreaLogPrint("FAIL BoreaInterface::GetPatch PATCHFAIL_INVALID_FILE_LENGTH File-length = %lld",
                      reply.length < 0 ? 0LL : reply.length);
        return Fail(PATCHFAIL_INVALID_FILE_LENGTH);
    }
    return OpenFile() && ReadBody();
}

} // namespace

void BoreaInterface::GetPatch(std::string host, uint16_t port, std::string path, std::string localName)
{
    {
        BoreaPatchRun run;
        run.host = std::move(host);
        run.port = port;
        run.path = std::move(path);
        run.localName = std::move(localName);
        // The result is not needed here, since each outcome has been published through the mgPatch
        // calls.
        run.Download();
    }
    // Freed after the block above has destroyed the run, so the file and socket are closed before
    // another download can start on the same files.
    boreaPatchThreads = 0;
}
