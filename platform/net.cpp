/*
 * Wraps Linux socket calls for IPv4, most of them returning 0 or a translated error and handing
 * results out through pointers. winsockError turns errno into the numbers returned, and
 * inetAddress builds the address for bind, connect and sendto. A descriptor from platNetOpen or
 * platNetAccept belongs to the caller, who passes it to the other calls and ends with one of the
 * two close functions. Nothing is remembered here between calls; after a 10035 the caller can use
 * platNetPoll to learn when to go on.
 */
#include "platform/net.h"

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// errno values and their Winsock numbers.
static int winsockError(int error)
{
    switch (error) {
    case 0: return 0;
    case EINTR: return 10004;
    case EBADF: return 10009;
    case EACCES:
    case EPERM: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EMFILE:
    case ENFILE: return 10024;
    case EAGAIN: return 10035;
    case EINPROGRESS: return 10036;
    case EALREADY: return 10037;
    case ENOTSOCK: return 10038;
    case EDESTADDRREQ: return 10039;
    case EMSGSIZE: return 10040;
    case EPROTOTYPE: return 10041;
    case ENOPROTOOPT: return 10042;
    case EPROTONOSUPPORT: return 10043;
    case ESOCKTNOSUPPORT: return 10044;
    case EOPNOTSUPP: return 10045;
    case EPFNOSUPPORT: return 10046;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ENETRESET: return 10052;
    case ECONNABORTED: return 10053;
    case ECONNRESET:
    // Sending on a stream that can no longer be written gives EPIPE, as the sends suppress
    // SIGPIPE; callers see the same number as for a reset.
    case EPIPE: return 10054;
    case ENOBUFS:
    case ENOMEM: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ESHUTDOWN: return 10058;
    case ETOOMANYREFS: return 10059;
    case ETIMEDOUT: return 10060;
    case ECONNREFUSED: return 10061;
    case ELOOP: return 10062;
    case ENAMETOOLONG: return 10063;
    case EHOSTDOWN: return 10064;
    case EHOSTUNREACH: return 10065;
    case ENOTEMPTY: return 10066;
    case EUSERS: return 10068;
    case EDQUOT: return 10069;
    case ESTALE: return 10070;
    case EREMOTE: return 10071;
    // The offset keeps unmapped errors apart from the table's numbers: EIO, 5 on Linux, becomes
    // 65541.
    default: return 65536 + error;
    }
}

static int lastError()
{
    return winsockError(errno);
}

static sockaddr_in inetAddress(uint32_t address, uint16_t port)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    // The address is already in network byte order and is copied as it stands; only the port needs
    // swapping.
    addr.sin_addr.s_addr = address;
    return addr;
}

int platNetOpen(PlatNetKind kind, int* fd)
{
    *fd = -1;
    if (kind == PlatNetKind::IpxDatagram || kind == PlatNetKind::SpxStream) {
        return winsockError(EAFNOSUPPORT);
    }
    bool stream = kind == PlatNetKind::Stream;
    // Both flags are set by the socket call itself, so there is no moment when the descriptor
    // blocks or could be inherited by a program that another thread starts.
    int s = socket(AF_INET, (stream ? SOCK_STREAM : SOCK_DGRAM) | SOCK_NONBLOCK | SOCK_CLOEXEC,
                   stream ? IPPROTO_TCP : IPPROTO_UDP);
    if (s < 0) {
        return lastError();
    }
    int rc = 0;
    if (stream) {
        // A zeroed linger means off: close returns at once and the system goes on sending queued
        // data.
        linger off{};
        if (setsockopt(s, SOL_SOCKET, SO_LINGER, &off, sizeof off) != 0) {
            rc = lastError();
        }
    } else {
        int on = 1;
        if (setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
            rc = lastError();
        }
    }
    // The socket is closed here because the caller gets only -1. rc was read earlier, before close
    // could change errno.
    if (rc != 0) {
        close(s);
        return rc;
    }
    *fd = s;
    return 0;
}

int platNetClose(int fd)
{
    return close(fd) == 0 ? 0 : lastError();
}

int platNetCloseLinger(int fd, bool on, int seconds)
{
    linger value{};
    value.l_onoff = on ? 1 : 0;
    value.l_linger = seconds;
    // The result is not checked, so the descriptor is closed either way. On with 0 seconds makes a
    // TCP close drop unsent data and reset the connection.
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &value, sizeof value);
    return platNetClose(fd);
}

int platNetSetReuseAddress(int fd)
{
    int on = 1;
    return setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 ? 0 : lastError();
}

int platNetBind(int fd, uint32_t address, uint16_t port)
{
    sockaddr_in addr = inetAddress(address, port);
    return bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 ? 0 : lastError();
}

int platNetConnect(int fd, uint32_t address, uint16_t port)
{
    sockaddr_in addr = inetAddress(address, port);
    int rc;
    do {
        rc = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        return 0;
    }
    // A non-blocking connect under way gives EINPROGRESS, which the table would turn into 10036;
    // callers are promised 10035. Once platNetPoll reports the socket writable,
    // platNetPendingError tells whether the connection succeeded.
    return errno == EINPROGRESS ? winsockError(EAGAIN) : lastError();
}

int platNetDissolvePeer(int fd)
{
    sockaddr addr{};
    // Connecting a datagram socket to an AF_UNSPEC address removes the peer set by an earlier
    // connect.
    addr.sa_family = AF_UNSPEC;
    return connect(fd, &addr, sizeof addr) == 0 ? 0 : lastError();
}

int platNetListen(int fd, int backlog)
{
    return listen(fd, backlog) == 0 ? 0 : lastError();
}

int platNetAccept(int fd, int* accepted, uint32_t* address, uint16_t* port)
{
    sockaddr_in addr{};
    socklen_t size = sizeof addr;
    int s;
    do {
        // On Linux an accepted socket does not inherit the listener's non-blocking mode, so it is
        // asked for again.
        s = accept4(fd, reinterpret_cast<sockaddr*>(&addr), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
    } while (s < 0 && errno == EINTR);
    // On failure, including 10035 when no connection is waiting, address and port are left
    // unwritten.
    if (s < 0) {
        *accepted = -1;
        return lastError();
    }
    *accepted = s;
    *address = addr.sin_addr.s_addr;
    *port = ntohs(addr.sin_port);
    return 0;
}

int platNetSend(int fd, const void* data, size_t length, size_t* sent)
{
    *sent = 0;
    ssize_t n;
    do {
        // A stream may take fewer bytes than asked, so *sent can be below length and the rest is
        // left to the caller.
        n = send(fd, data, length, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        return lastError();
    }
    *sent = size_t(n);
    return 0;
}

int platNetRecv(int fd, void* buffer, size_t length, size_t* received)
{
    *received = 0;
    ssize_t n;
    do {
        n = recv(fd, buffer, length, 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        return lastError();
    }
    *received = size_t(n);
    return 0;
}

int platNetSendTo(int fd, const void* data, size_t length, uint32_t address, uint16_t port, size_t* sent)
{
    *sent = 0;
    sockaddr_in addr = inetAddress(address, port);
    ssize_t n;
    do {
        n = sendto(fd, data, length, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        return lastError();
    }
    *sent = size_t(n);
    return 0;
}

int platNetRecvFrom(int fd, void* buffer, size_t size, size_t* received, uint32_t* address, uint16_t* port)
{
    *received = 0;
    sockaddr_in addr{};
    // recvmsg takes the place of recvfrom because its msg_flags tell whether the datagram was cut
    // short.
    iovec part{buffer, size};
    msghdr header{};
    header.msg_name = &addr;
    header.msg_namelen = sizeof addr;
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    ssize_t n;
    do {
        n = recvmsg(fd, &header, 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        return lastError();
    }
    *address = addr.sin_addr.s_addr;
    *port = ntohs(addr.sin_port);
    *received = size_t(n);
    // Sender and count are already filled in when this reports an error: a 600-byte datagram read
    // into 512 bytes gives *received 512 and 10040, and the other 88 bytes are lost.
    return (header.msg_flags & MSG_TRUNC) ? winsockError(EMSGSIZE) : 0;
}

int platNetShutdown(int fd, int mode)
{
    // Any mode other than 0 or 1 shuts down both directions.
    int how = mode == 0 ? SHUT_RD : mode == 1 ? SHUT_WR : SHUT_RDWR;
    return shutdown(fd, how) == 0 ? 0 : lastError();
}

int platNetPoll(int fd, int events, int milliseconds)
{
    pollfd entry{};
    entry.fd = fd;
    entry.events = short(((events & PLAT_NET_READABLE) ? POLLIN : 0) | ((events & PLAT_NET_WRITABLE) ? POLLOUT : 0));
    int rc;
    do {
        // poll would wait without limit on a negative time, so that becomes a mere look.
        rc = poll(&entry, 1, milliseconds < 0 ? 0 : milliseconds);
    } while (rc < 0 && errno == EINTR);
    if (rc <= 0) {
        return 0;
    }
    int result = 0;
    if (entry.revents & POLLIN) {
        result |= PLAT_NET_READABLE;
    }
    if (entry.revents & POLLOUT) {
        result |= PLAT_NET_WRITABLE;
    }
    // The system reports these conditions unasked, so even events of 0 can return PLAT_NET_ERROR.
    if (entry.revents & (POLLERR | POLLHUP | POLLNVAL)) {
        result |= PLAT_NET_ERROR;
    }
    return result;
}

int platNetPendingError(int fd)
{
    int error = 0;
    socklen_t size = sizeof error;
    // The number returned is either the failure of this call or the error stored on the socket.
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
        return lastError();
    }
    return winsockError(error);
}

int platNetLocalPort(int fd, uint16_t* port)
{
    sockaddr_in addr{};
    socklen_t size = sizeof addr;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
        *port = 0;
        return lastError();
    }
    *port = ntohs(addr.sin_port);
    return 0;
}

uint32_t platNetResolve(const char* host)
{
    if (!host || !*host) {
        return 0;
    }
    in_addr dotted{};
    // Tried first, so that a numeric address never starts a name lookup.
    if (inet_pton(AF_INET, host, &dotted) == 1) {
        return dotted.s_addr;
    }
    addrinfo hints{};
    // Restricting the lookup to IPv4 makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) {
        return 0;
    }
    // Must be copied out before freeaddrinfo releases the list.
    uint32_t address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return address;
}
