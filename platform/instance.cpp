/*
 * Finds or creates one folder per user and keeps two things in it: a lock file held through flock
 * and a Unix datagram socket that receives short text requests. Locking, opening a port and
 * sending all build their paths from platRuntimeFolder and fail when it yields nothing. An open
 * port does nothing by itself; platPortPump must be called regularly to drain it. Each datagram is
 * checked for its sender, parsed, and turned into a window raise or a queued message. The
 * descriptors and the port's path are process-wide, so there is at most one lock and one port at a
 * time.
 */
#include "platform/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/message.h"
#include "platform/paths.h"
#include "platform/pump.h"

// Per process: the lock file and the port's socket.
static std::string runtimeFolder;
// A value of -1 means that no lock is held; portFd below uses the same mark for a closed port.
static int lockFd = -1;
static int portFd = -1;
static std::string portPath;
static uint32_t portSignalMessage = 0;

// The path is remembered only once platDirPrivate accepts it, so a failed call is tried afresh
// next time. A relative XDG_RUNTIME_DIR is ignored: user 1000 then gets /tmp/ostravine-1000. The
// returned pointer belongs to the static string.
const char* platRuntimeFolder()
{
    if (runtimeFolder.empty()) {
        const char* base = std::getenv("XDG_RUNTIME_DIR");
        std::string path = (base && base[0] == '/') ? std::string(base) + "/ostravine"
                                                    : "/tmp/ostravine-" + std::to_string(getuid());
        if (platDirPrivate(path)) {
            runtimeFolder = path;
        }
    }
    return runtimeFolder.c_str();
}

PlatInstanceLock platInstanceLock(const char* name)
{
    const std::string folder = platRuntimeFolder();
    if (folder.empty()) {
        return PlatInstanceLock::Unavailable;
    }
    // O_CLOEXEC matters for the lock: a started program that inherited the descriptor would keep
    // the lock alive after this process ends. O_NOFOLLOW makes the open fail when the name is a
    // symbolic link.
    int fd = open((folder + "/" + name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return PlatInstanceLock::Unavailable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read errno before close, which may overwrite it.
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        return held ? PlatInstanceLock::HeldElsewhere : PlatInstanceLock::Unavailable;
    }
    // The old lock is dropped only after the new one is held. Asking again for the name already
    // held does not get here, since flock treats the second open as a rival and the result is
    // HeldElsewhere.
    if (lockFd >= 0) {
        close(lockFd);
    }
    lockFd = fd;
    return PlatInstanceLock::Acquired;
}

void platInstanceUnlock()
{
    if (lockFd >= 0) {
        // Closing the descriptor releases the flock. The file itself stays in the folder for the
        // next run.
        close(lockFd);
        lockFd = -1;
    }
}

static bool instancePortAddress(const char* name, sockaddr_un* address, std::string* path)
{
    const std::string folder = platRuntimeFolder();
    if (folder.empty()) {
        return false;
    }
    *path = folder + "/" + name;
    // The path must leave room for its terminating null: with the 108 bytes Linux gives sun_path,
    // 107 characters is the longest that fits.
    if (path->size() >= sizeof address->sun_path) {
        return false;
    }
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    std::memcpy(address->sun_path, path->c_str(), path->size() + 1);
    return true;
}

bool platPortOpen(const char* name, uint32_t signalMessage)
{
    // Closing comes first because it unlinks the old path; done after the bind, it would remove
    // the new socket when both names are equal.
    platPortClose();
    sockaddr_un address{};
    std::string path;
    if (!instancePortAddress(name, &address, &path)) {
        return false;
    }
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // A socket left by a program that ended without closing its port.
    struct stat info{};
    // bind refuses a path that exists. lstat does not follow links, so anything but a socket stays
    // where it is and makes the bind fail.
    if (lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) {
        unlink(path.c_str());
    }
    const int on = 1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0) {
        close(fd);
        return false;
    }
    chmod(path.c_str(), 0600);
    // Stored only after every step that can fail, so a portFd of 0 or more comes with a matching
    // path and signal message.
    portFd = fd;
    portPath = path;
    portSignalMessage = signalMessage;
    return true;
}

void platPortClose()
{
    if (portFd < 0) {
        return;
    }
    close(portFd);
    unlink(portPath.c_str());
    portFd = -1;
    portPath.clear();
}

bool platPortSend(const char* name, const char* request)
{
    sockaddr_un address{};
    std::string path;
    if (!instancePortAddress(name, &address, &path)) {
        return false;
    }
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // With no socket at the path, or one that nobody has open, the send fails at once. Success
    // means the datagram was queued, not that the receiver acted on it.
    const ssize_t sent = sendto(fd, request, std::strlen(request), MSG_NOSIGNAL,
                                reinterpret_cast<sockaddr*>(&address), sizeof address);
    close(fd);
    return sent == ssize_t(std::strlen(request));
}

// One request: its bytes and the sender's user id from the kernel; false
// when none waits.  A request longer than the buffer is cut and so matches nothing.
static bool instancePortReceive(char* bytes, size_t capacity, size_t* length, uid_t* sender)
{
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    iovec part{bytes, capacity};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    const ssize_t received = recvmsg(portFd, &header, MSG_DONTWAIT);
    // An empty queue and a real error look the same here; both end the pump's loop until its next
    // call.
    if (received < 0) {
        return false;
    }
    *length = (header.msg_flags & MSG_TRUNC) ? 0 : size_t(received);
    *sender = uid_t(-1);
    // The sender keeps the value uid_t(-1) when the kernel attached no credentials, and the pump
    // then drops the request.
    for (cmsghdr* c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS &&
            c->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
            ucred credentials{};
            std::memcpy(&credentials, CMSG_DATA(c), sizeof credentials);
            *sender = credentials.uid;
        }
    }
    return true;
}

PlatPortRequest platPortRequestParse(const char* bytes, size_t length, uint32_t signalMessage)
{
    char text[64];
    // At most 63 bytes fit beside the terminator. An embedded null is refused because strcmp would
    // stop there and take "raise" followed by a null and more bytes for a plain "raise".
    if (!bytes || length == 0 || length >= sizeof text || std::memchr(bytes, '\0', length)) {
        return PlatPortRequest::Ignored;
    }
    std::memcpy(text, bytes, length);
    text[length] = '\0';
    if (std::strcmp(text, PLAT_PORT_RAISE) == 0) {
        return PlatPortRequest::Raise;
    }
    // The lookup gives 0 for an unknown name, so without the first test a port with signal message
    // 0 would accept any unknown text.
    if (signalMessage && platMessageLookup(text) == signalMessage) {
        return PlatPortRequest::SignalMessage;
    }
    return PlatPortRequest::Ignored;
}

void platPortPump()
{
    if (portFd < 0) {
        return;
    }
    char bytes[64];
    size_t length = 0;
    uid_t sender = 0;
    // Empties the socket in one call. A request from another user is skipped without ending the
    // loop, so those behind it are still served.
    while (instancePortReceive(bytes, sizeof bytes, &length, &sender)) {
        if (sender != getuid()) {
            continue;
        }
        switch (platPortRequestParse(bytes, length, portSignalMessage)) {
        case PlatPortRequest::Raise:
            platWindowRaiseFront();
            break;
        case PlatPortRequest::SignalMessage:
            platMessagePost(portSignalMessage, 0, 0);
            break;
        case PlatPortRequest::Ignored:
            break;
        }
    }
}
