/*
 * Wraps one platform socket handle together with its type, a connected flag and the remote
 * address, and reports results as Winsock numbers or the library's own negative codes. The type
 * must be set before the handle can be opened; Bind, ConnectTry and SendTo open it on demand,
 * while Listen and the receive calls need it open already. Timed transfers compute one deadline
 * and poll against what is left of it. The local bind address and the broadcast address are shared
 * by all sockets in the process and held in atomics.
 */
#include "lib/socket/EasySocket.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/entropy.h"
#include "platform/net.h"
#include "platform/time.h"

namespace QORMisc {

// The local address of every bind in the process; 0 is the any-address.
static std::atomic<uint32_t> sBindAddress{0};
// Where broadcasts go.
static std::atomic<uint32_t> sBroadcastAddress{0xFFFFFFFFu};

static uint64_t nowMilliseconds()
{
    // Multiplying before dividing keeps the fraction of a second: 1500 ticks at 1000 per second
    // give 1500 ms, while dividing first would give 1000.
    return uint64_t(platCounterRead()) * 1000 / uint64_t(platCounterFrequency());
}

// Time left until deadline, for waits that run out together.
static int32_t remainingUntil(uint64_t deadline)
{
    uint64_t now = nowMilliseconds();
    // The comparison must come first, as the unsigned difference would wrap once the deadline has
    // passed.
    return now >= deadline ? 0 : int32_t(deadline - now);
}

// A negative wait counts as 0, which makes the deadline the present moment.
static uint64_t deadlineAfter(int32_t milliseconds)
{
    return nowMilliseconds() + uint64_t(milliseconds < 0 ? 0 : milliseconds);
}

// Layout: family in byte 0, port in bytes 2 and 3 with the high byte first (0x1234 is stored as 12
// 34), address in bytes 4 to 7 exactly as it lies in memory. RemoteAddressText prints byte 4 as
// the first number, so the address must come with its first octet lowest in memory.
static void putInet(SocketAddress& out, uint32_t address, uint16_t port)
{
    out.fill(0);
    out[0] = 2;
    out[2] = uint8_t(port >> 8);
    out[3] = uint8_t(port);
    std::memcpy(&out[4], &address, 4);
}

static uint32_t inetAddressOf(const SocketAddress& address)
{
    uint32_t value;
    // Copied rather than read through a cast pointer, which could break alignment and aliasing
    // rules.
    std::memcpy(&value, &address[4], 4);
    return value;
}

static uint16_t portOf(const SocketAddress& address)
{
    return uint16_t(address[2] << 8 | address[3]);
}

// Layout: family in byte 0, node in bytes 6 to 11, port in bytes 12 and 13 with the high byte
// first. Bytes 2 to 5 stay 0. Node and port therefore sit elsewhere than in an inet address, and
// readers must pick the offsets by socket type.
static void putIpx(SocketAddress& out, const NodeIdBytes& node, uint16_t port)
{
    out.fill(0);
    out[0] = 6;
    std::memcpy(&out[6], node.data(), 6);
    out[12] = uint8_t(port >> 8);
    out[13] = uint8_t(port);
}

EasySocket::EasySocket() = default;

EasySocket::EasySocket(int32_t type) : mType(type) {}

EasySocket::~EasySocket()
{
    Close();
}

void EasySocket::SetType(int32_t type)
{
    // An open handle belongs to the old kind of socket, so a change of type closes it. Setting the
    // same type again leaves the connection alone.
    if (type != mType) {
        Close();
    }
    mType = type;
}

int32_t EasySocket::Create()
{
    // Any earlier handle is closed first, so it is gone even when the type is unknown and nothing
    // new is opened.
    Close();
    PlatNetKind kind;
    switch (mType) {
    case SOCKET_TCP: kind = PlatNetKind::Stream; break;
    case SOCKET_UDP: kind = PlatNetKind::Datagram; break;
    case SOCKET_IPX: kind = PlatNetKind::IpxDatagram; break;
    case SOCKET_SPX: kind = PlatNetKind::SpxStream; break;
    default: return ES_ERROR_NO_TYPE;
    }
    return TranslateError(platNetOpen(kind, &mSocket));
}

uint32_t EasySocket::ResolveHost(const char* text)
{
    return platNetResolve(text);
}

int32_t EasySocket::MakeInetAddress(SocketAddress& out, const char* host, uint16_t port)
{
    uint32_t address = ResolveHost(host);
    if (address == 0) {
        // The lookup's own failure has no socket error; report the host as unknown.
        return ES_UNKNOWN_ERROR;
    }
    putInet(out, address, port);
    return ES_NO_ERROR;
}

void EasySocket::MakeIpxAddress(SocketAddress& out, const NodeIdBytes& node, uint16_t port)
{
    putIpx(out, node, port);
}

void EasySocket::MakeInetBroadcast(SocketAddress& out, uint16_t port)
{
    // The address is read at the time of the call; a later SetBroadcastAddress does not alter
    // addresses already made.
    putInet(out, sBroadcastAddress.load(), port);
}

void EasySocket::MakeIpxBroadcast(SocketAddress& out, uint16_t port)
{
    NodeIdBytes all;
    all.fill(0xFF);
    putIpx(out, all, port);
}

// Gives all zeros for other socket types. For IPX and SPX each call draws new bytes, so a caller
// that needs the same id twice must keep the first result.
NodeIdBytes EasySocket::NodeId() const
{
    NodeIdBytes node{};
    if (mType == SOCKET_IPX || mType == SOCKET_SPX) {
        // The last six bytes of a new random identifier.
        uint8_t guid[16];
        platEntropyFill(guid, sizeof guid);
        std::memcpy(node.data(), guid + 10, 6);
    }
    return node;
}

std::string EasySocket::NodeIdText(const NodeIdBytes& node)
{
    char text[16];
    // No padding, so a byte below 0x10 takes one digit: 00 0A FF 01 02 03 prints 0AFF123. Two
    // digits for each of six bytes and the terminator need at most 13 characters.
    std::snprintf(text, sizeof text, "%X%X%X%X%X%X", node[0], node[1], node[2], node[3], node[4], node[5]);
    return text;
}

SocketAddress EasySocket::RemoteAddress() const
{
    // Close clears the flag but leaves the old address in mRemote, so the flag must be tested
    // before the address is handed out.
    if (IsInvalid() || !mConnected) {
        return SocketAddress{};
    }
    return mRemote;
}

std::string EasySocket::RemoteAddressText() const
{
    if (IsInvalid() || !mConnected) {
        return std::string();
    }
    if (mType == SOCKET_IPX || mType == SOCKET_SPX) {
        NodeIdBytes node;
        std::memcpy(node.data(), &mRemote[6], 6);
        return NodeIdText(node);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", mRemote[4], mRemote[5], mRemote[6], mRemote[7]);
    return text;
}

uint16_t EasySocket::RemotePort() const
{
    if (IsInvalid() || !mConnected) {
        return 0;
    }
    if (mType == SOCKET_IPX || mType == SOCKET_SPX) {
        return uint16_t(mRemote[12] << 8 | mRemote[13]);
    }
    return portOf(mRemote);
}

// Returns 0 both for a closed socket and for a failed query; the error itself is not passed on.
uint16_t EasySocket::LocalPort() const
{
    uint16_t port = 0;
    if (IsInvalid() || platNetLocalPort(mSocket, &port) != 0) {
        return 0;
    }
    return port;
}

int32_t EasySocket::Bind(uint16_t port, bool reuse)
{
    if (IsInvalid()) {
        int32_t rc = Create();
        if (rc != ES_NO_ERROR) {
            return rc;
        }
    }
    // Address reuse affects only a bind that follows it, so it has to be set before platNetBind.
    // When either step fails the socket stays open.
    if (reuse) {
        int32_t rc = TranslateError(platNetSetReuseAddress(mSocket));
        if (rc != ES_NO_ERROR) {
            return rc;
        }
    }
    return TranslateError(platNetBind(mSocket, sBindAddress.load(), port));
}

void EasySocket::SetBindAddress(uint32_t address)
{
    sBindAddress = address;
}

uint32_t EasySocket::BindAddress()
{
    return sBindAddress.load();
}

void EasySocket::SetBroadcastAddress(uint32_t address)
{
    sBroadcastAddress = address;
}

uint32_t EasySocket::BroadcastAddress()
{
    return sBroadcastAddress.load();
}

int32_t EasySocket::ConnectTry(const SocketAddress& address, int32_t milliseconds)
{
    // A stream socket cannot be connected a second time, so it is closed here and made anew below.
    // A datagram socket that is already open is kept and only gets a new peer.
    if (IsStream()) {
        Disconnect();
    }
    if (IsInvalid()) {
        int32_t rc = Create();
        if (rc != ES_NO_ERROR) {
            return rc;
        }
    }
    int rc = platNetConnect(mSocket, inetAddressOf(address), portOf(address));
    // Would-block means the connect has started and is still under way, so it is not a failure.
    if (rc != 0 && rc != ES_WSAEWOULDBLOCK) {
        return TranslateError(rc);
    }
    // Set once the connect has started, not when it has finished. With a wait of 0 a stream call
    // returns at this stage, and the caller uses WaitConnected to learn the outcome.
    mConnected = true;
    mRemote = address;
    if (milliseconds != 0 && IsStream()) {
        return WaitConnected(milliseconds);
    }
    return ES_NO_ERROR;
}

// Each failed try doubles the wait: 1000 ms and 3 tries wait up to 1000, 2000 and 4000 ms, 7
// seconds in all. Every kind of error is retried, and the last one is returned. With tries of 0 or
// less nothing is attempted and the result is ES_TIMED_OUT. An error that comes at once leads
// straight to the next try, with no pause between them.
int32_t EasySocket::ConnectRetry(const SocketAddress& address, int32_t milliseconds, int32_t tries)
{
    int32_t rc = ES_TIMED_OUT;
    for (int32_t i = 0; i < tries; ++i) {
        rc = ConnectTry(address, milliseconds);
        if (rc == ES_NO_ERROR) {
            return rc;
        }
        milliseconds *= 2;
    }
    return rc;
}

int32_t EasySocket::ConnectHost(const char* host, uint16_t port, int32_t milliseconds, int32_t tries)
{
    // Host names resolve to inet addresses only, which have no meaning for these two types.
    if (mType == SOCKET_IPX || mType == SOCKET_SPX) {
        return ES_INVALID_ADDR;
    }
    SocketAddress address;
    int32_t rc = MakeInetAddress(address, host, port);
    if (rc != ES_NO_ERROR) {
        return rc;
    }
    // The name is looked up once, so all tries go to the same address.
    return ConnectRetry(address, milliseconds, tries);
}

// Does not open a socket on demand, unlike Bind: a listener needs its port first, so Bind comes
// before this call.
int32_t EasySocket::Listen(int32_t backlog)
{
    if (IsInvalid()) {
        return ES_INVALID_SOCKET;
    }
    if (!IsStream()) {
        return ES_DATAGRAM_NOT_ALLOWED;
    }
    return TranslateError(platNetListen(mSocket, backlog));
}

int32_t EasySocket::Accept(EasySocket& into, int32_t milliseconds)
{
    // WaitReadable is also false for a closed socket, so that case comes back as ES_TIMED_OUT too.
    if (!WaitReadable(milliseconds)) {
        return ES_TIMED_OUT;
    }
    int accepted = -1;
    uint32_t address = 0;
    uint16_t port = 0;
    int rc = platNetAccept(mSocket, &accepted, &address, &port);
    // The waiting connection can vanish between the poll and the accept; that counts as none
    // having arrived.
    if (rc == ES_WSAEWOULDBLOCK) {
        return ES_TIMED_OUT;
    }
    if (rc != 0) {
        return TranslateError(rc);
    }
    // Replaced only after a successful accept, so a timeout or an error leaves the connection held
    // by into untouched.
    into.Close();
    into.mSocket = accepted;
    into.mType = mType;
    into.mConnected = true;
    putInet(into.mRemote, address, port);
    return ES_NO_ERROR;
}

int32_t EasySocket::WaitConnected(int32_t milliseconds)
{
    if (IsInvalid()) {
        return ES_INVALID_SOCKET;
    }
    int state = platNetPoll(mSocket, PLAT_NET_WRITABLE, milliseconds < 0 ? 0 : milliseconds);
    // Tested before the writable bit, because a failed connect can make a socket writable too. The
    // real reason is the pending socket error; if there is none, the code stays unknown.
    if (state & PLAT_NET_ERROR) {
        int pending = platNetPendingError(mSocket);
        return pending == 0 ? ES_UNKNOWN_ERROR : TranslateError(pending);
    }
    return (state & PLAT_NET_WRITABLE) ? ES_NO_ERROR : ES_TIMED_OUT;
}

// True for any event, an error included, so that the caller goes on to the socket call and gets
// the actual error from it. A negative wait polls once without waiting.
bool EasySocket::WaitWritable(int32_t milliseconds)
{
    if (IsInvalid()) {
        return false;
    }
    return platNetPoll(mSocket, PLAT_NET_WRITABLE, milliseconds < 0 ? 0 : milliseconds) != 0;
}

bool EasySocket::WaitReadable(int32_t milliseconds)
{
    if (IsInvalid()) {
        return false;
    }
    return platNetPoll(mSocket, PLAT_NET_READABLE, milliseconds < 0 ? 0 : milliseconds) != 0;
}

// Repeats until everything is sent or the time is up; sent holds the progress in every case. If
// 600 of 1000 bytes are accepted before the deadline, sent is 600 and the result
// ES_INCOMPLETE_SEND, and the caller may go on from byte 600.
int32_t EasySocket::Send(const void* data, int32_t length, int32_t& sent, int32_t milliseconds)
{
    sent = 0;
    if (IsInvalid()) {
        return ES_INVALID_SOCKET;
    }
    if (length < 0) {
        return ES_WSAEINVAL;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint64_t deadline = deadlineAfter(milliseconds);
    do {
        if (!WaitWritable(remainingUntil(deadline))) {
            // In a do-while loop, continue goes to the condition at the bottom, so the deadline is
            // still checked. Because that check comes last, a wait of 0 still makes one attempt.
            continue;
        }
        size_t count = 0;
        int rc = platNetSend(mSocket, bytes + sent, size_t(length - sent), &count);
        // Would-block falls through with what was counted, normally 0, and the loop tries again
        // while time is left.
        if (rc != 0 && rc != ES_WSAEWOULDBLOCK) {
            return TranslateError(rc);
        }
        sent += int32_t(count);
    } while (sent < length && remainingUntil(deadline) > 0);
    return sent < length ? ES_INCOMPLETE_SEND : ES_NO_ERROR;
}

// A stream is read until length bytes have arrived; a datagram socket takes a single datagram, and
// its sender is dropped (RecvFrom keeps it). A stream that delivers 40 of 100 bytes by the
// deadline returns ES_INCOMPLETE_RECV with received 40, and those bytes are already in the buffer.
int32_t EasySocket::Recv(void* buffer, int32_t length, int32_t& received, int32_t milliseconds)
{
    received = 0;
    if (IsInvalid()) {
        return ES_INVALID_SOCKET;
    }
    if (length < 0) {
        return ES_WSAEINVAL;
    }
    uint8_t* bytes = static_cast<uint8_t*>(buffer);
    bool stream = IsStream();
    uint64_t deadline = deadlineAfter(milliseconds);
    do {
        if (!WaitReadable(remainingUntil(deadline))) {
            continue;
        }
        size_t count = 0;
        int rc;
        if (stream) {
            rc = platNetRecv(mSocket, bytes + received, size_t(length - received), &count);
        } else {
            uint32_t address;
            uint16_t port;
            rc = platNetRecvFrom(mSocket, bytes, size_t(length), &count, &address, &port);
        }
        if (rc == ES_WSAEWOULDBLOCK) {
            continue;
        }
        if (rc != 0) {
            // Bytes reported along with an error are still counted, so the caller can see what
            // reached the buffer.
            received += int32_t(count);
            return TranslateError(rc);
        }
        // A stream read of 0 bytes means the peer has finished sending. With nothing received this
        // is ES_SHUTDOWN; after some bytes the loop ends and the shortfall is reported as
        // incomplete, so the next call sees the shutdown.
        if (count == 0 && stream) {
            if (received == 0) {
                return ES_SHUTDOWN;
            }
            break;
        }
        received += int32_t(count);
        // A datagram is a whole message; reading on would write the next one over it.
        if (!stream) {
            break;
        }
    } while (received < length && remainingUntil(deadline) > 0);
    if (received == 0) {
        return ES_TIMED_OUT;
    }
    // For datagrams, less than length is normal and counts as success.
    return stream && received < length ? ES_INCOMPLETE_RECV : ES_NO_ERROR;
}

int32_t EasySocket::SendTo(const void* data, int32_t length, const SocketAddress& address, int32_t milliseconds)
{
    if (IsStream()) {
        return ES_ERROR_STREAM_NOT_ALLOWED;
    }
    if (length < 0) {
        return ES_WSAEINVAL;
    }
    if (IsInvalid()) {
        int32_t rc = Create();
        if (rc != ES_NO_ERROR) {
            return rc;
        }
    }
    // The result is ignored on purpose of the flow below: the send is tried even after a timeout,
    // and its own code tells the caller what happened.
    WaitWritable(milliseconds);
    size_t sent = 0;
    int rc = platNetSendTo(mSocket, data, size_t(length), inetAddressOf(address), portOf(address), &sent);
    if (rc != 0) {
        return TranslateError(rc);
    }
    return sent < size_t(length) ? ES_PARTIAL_SENDTO : ES_NO_ERROR;
}

int32_t EasySocket::Broadcast(const void* data, int32_t length, uint16_t port, int32_t milliseconds)
{
    if (IsStream()) {
        return ES_ERROR_STREAM_NOT_ALLOWED;
    }
    SocketAddress address;
    if (mType == SOCKET_IPX) {
        MakeIpxBroadcast(address, port);
    } else {
        MakeInetBroadcast(address, port);
    }
    return SendTo(data, length, address, milliseconds);
}

// Unlike Recv, an empty datagram is a success with length 0. On a timeout or a refused call from
// is left unchanged and length is 0.
int32_t EasySocket::RecvFrom(void* buffer, int32_t size, SocketAddress& from, int32_t& length, int32_t milliseconds)
{
    length = 0;
    if (IsStream()) {
        return ES_ERROR_STREAM_NOT_ALLOWED;
    }
    if (IsInvalid()) {
        return ES_INVALID_SOCKET;
    }
    if (size < 0) {
        return ES_WSAEINVAL;
    }
    if (!WaitReadable(milliseconds)) {
        return ES_TIMED_OUT;
    }
    size_t count = 0;
    uint32_t address = 0;
    uint16_t port = 0;
    int rc = platNetRecvFrom(mSocket, buffer, size_t(size), &count, &address, &port);
    if (rc == ES_WSAEWOULDBLOCK) {
        return ES_TIMED_OUT;
    }
    // Filled in before the code is looked at, so a receive that fails with partial data still
    // hands over the sender and the count.
    putInet(from, address, port);
    length = int32_t(count);
    return TranslateError(rc);
}

// The handle stays open afterwards; Close is still needed to release it.
int32_t EasySocket::Shutdown(int32_t mode)
{
    if (IsInvalid()) {
        return ES_INVALID_SOCKET;
    }
    return TranslateError(platNetShutdown(mSocket, mode));
}

void EasySocket::Disconnect()
{
    mConnected = false;
    // A datagram socket only drops its peer and stays open for further use. Streams, and datagram
    // sockets whose peer cannot be dropped, are closed.
    if (!IsStream() && !IsInvalid() && platNetDissolvePeer(mSocket) == 0) {
        return;
    }
    Close();
}

void EasySocket::Close()
{
    if (!IsInvalid()) {
        platNetClose(mSocket);
    }
    // Marks the handle as gone, so a second Close or the destructor does not close a number that
    // may since belong to another socket. The type is kept, and Create can open the socket again.
    mSocket = -1;
    mConnected = false;
}

// Same end state as Close, but the linger setting goes along with the closing call. Use it instead
// of Close, not after it, because by then no handle is left to apply it to.
void EasySocket::CloseLinger(bool on, uint16_t seconds)
{
    if (!IsInvalid()) {
        platNetCloseLinger(mSocket, on, seconds);
    }
    mSocket = -1;
    mConnected = false;
}

// Does no work and cannot fail, and StopWinsock undoes nothing, so the number and order of these
// calls do not matter.
int32_t EasySocket::StartWinsock()
{
    return ES_NO_ERROR;
}

void EasySocket::StopWinsock() {}

// Result codes and their names: Winsock numbers, the library's own codes and
// the service's status codes.
struct CodeName {
    int32_t code;
    const char* name;
};

// Serves two purposes: names for ErrorName and the list of codes that TranslateError lets through.
// Adding an entry here therefore also changes what callers get as a result.
static const CodeName kWinsockNames[] = {
    {10004, "ES_WSAEINTR"},
    {10009, "ES_WSAEBADF"},
    {10013, "ES_WSAEACCES"},
    {10014, "ES_WSAEFAULT"},
    {10022, "ES_WSAEINVAL"},
    {10024, "ES_WSAEMFILE"},
    {10035, "ES_WSAEWOULDBLOCK"},
    {10036, "ES_WSAEINPROGRESS"},
    {10037, "ES_WSAEALREADY"},
    {10038, "ES_WSAENOTSOCK"},
    {10039, "ES_WSAEDESTADDRREQ"},
    {10040, "ES_WSAEMSGSIZE"},
    {10041, "ES_WSAEPROTOTYPE"},
    {10042, "ES_WSAENOPROTOOPT"},
    {10043, "ES_WSAEPROTONOSUPPORT"},
    {10044, "ES_WSAESOCKTNOSUPPORT"},
    {10045, "ES_WSAEOPNOTSUPP"},
    {10046, "ES_WSAEPFNOSUPPORT"},
    {10047, "ES_WSAEAFNOSUPPORT"},
    {10048, "ES_WSAEADDRINUSE"},
    {10049, "ES_WSAEADDRNOTAVAIL"},
    {10050, "ES_WSAENETDOWN"},
    {10051, "ES_WSAENETUNREACH"},
    {10052, "ES_WSAENETRESET"},
    {10053, "ES_WSAECONNABORTED"},
    {10054, "ES_WSAECONNRESET"},
    {10055, "ES_WSAENOBUFS"},
    {10056, "ES_WSAEISCONN"},
    {10057, "ES_WSAENOTCONN"},
    {10058, "ES_WSAESHUTDOWN"},
    {10059, "ES_WSAETOOMANYREFS"},
    {10060, "ES_WSAETIMEDOUT"},
    {10061, "ES_WSAECONNREFUSED"},
    {10062, "ES_WSAELOOP"},
    {10063, "ES_WSAENAMETOOLONG"},
    {10064, "ES_WSAEHOSTDOWN"},
    {10065, "ES_WSAEHOSTUNREACH"},
    {10066, "ES_WSAENOTEMPTY"},
    {10067, "ES_WSAEPROCLIM"},
    {10068, "ES_WSAEUSERS"},
    {10069, "ES_WSAEDQUOT"},
    {10070, "ES_WSAESTALE"},
    {10071, "ES_WSAEREMOTE"},
    {10091, "ES_WSASYSNOTREADY"},
    {10092, "ES_WSAVERNOTSUPPORTED"},
    {10093, "ES_WSANOTINITIALISED"},
    {10101, "ES_WSAEDISCON"},
};

// Used for names only. These codes are 0 or negative and the Winsock ones start at 10004, so no
// code is in both tables and the search order does not matter.
static const CodeName kOtherNames[] = {
    {0, "ES_NO_ERROR"},
    {-100, "ES_ERROR_NO_TYPE"},
    {-101, "ES_INVALID_ADDR"},
    {-102, "ES_INVALID_SOCKET"},
    {-103, "ES_INCOMPLETE_SEND"},
    {-104, "ES_INCOMPLETE_RECV"},
    {-105, "ES_DISCONNECTED"},
    {-106, "ES_TMSG_TOO_LARGE"},
    {-107, "ES_WRONG_TSERVICE"},
    {-108, "ES_WRONG_TMESSAGE"},
    {-109, "ES_INVALID_TMSG"},
    {-110, "ES_PARTIAL_SENDTO"},
    {-111, "ES_TIMED_OUT"},
    {-112, "ES_ERROR_STREAM_NOT_ALLOWED"},
    {-113, "ES_DATAGRAM_NOT_ALLOWED"},
    {-114, "ES_SHUTDOWN"},
    {-115, "ES_UNKNOWN_ERROR"},
    {-116, "ES_UNEXPECTED_ENCRYPTED_MESSAGE"},
    {-117, "ES_SESSIONID_MISMATCH"},
    {-118, "ES_DECRYPT_FAILURE"},
    {-119, "ES_SEQUENCE_NUM_MISMATCH"},
    {-120, "ES_GET_PUB_KEY_FAILURE"},
    {-121, "ES_AUTH_INVALID_REPLY"},
    {-122, "ES_NEED_CERTIFICATE"},
    {-1, "ES_StatusCommonFailure"},
    {-2, "ES_StatusCommon_NotAvailable"},
    {-3, "ES_StatusCommon_NotAllowed"},
    {-4, "ES_StatusCommon_InvalidParameters"},
    {-5, "ES_StatusCommon_AlreadyExists"},
    {-6, "ES_StatusCommon_MessageExceedsMax"},
    {-7, "ES_StatusCommon_InvalidMessage"},
    {-8, "ES_StatusCommon_NotAuthorized"},
    {-9, "ES_StatusCommon_ResourcesLow"},
    {-10, "ES_StatusCommon_NoPortAvailable"},
    {-11, "ES_StatusCommon_TimedOut"},
    {-12, "ES_StatusCommon_NotSupported"},
    {-13, "ES_StatusCommon_DecryptionFailed"},
    {-14, "ES_StatusCommon_InvalidSessionId"},
    {-15, "ES_StatusCommon_InvalidSequenceNumber"},
    {-1505, "ES_StatusAuth_UserExists"},
    {-1506, "ES_StatusAuth_UserNotFound"},
    {-1507, "ES_StatusAuth_BadPassword"},
    {-1508, "ES_StatusAuth_DirtyWord"},
    {-1509, "ES_StatusAuth_InvalidName"},
    {-1510, "ES_StatusAuthFailureEnd"},
};

// Meant for codes straight from the platform layer: 10061 passes unchanged, while a number missing
// from the Winsock table becomes ES_UNKNOWN_ERROR. The library's own codes are not in that table,
// so a result such as -111 must not be passed through here again or it would lose its meaning.
int32_t EasySocket::TranslateError(int32_t code)
{
    if (code == 0) {
        return ES_NO_ERROR;
    }
    for (const CodeName& entry : kWinsockNames) {
        if (entry.code == code) {
            return code;
        }
    }
    return ES_UNKNOWN_ERROR;
}

// Returns string literals, which the caller must not free and may keep. An unlisted code gets the
// same name as -115, so the name alone does not identify the number.
const char* EasySocket::ErrorName(int32_t code)
{
    for (const CodeName& entry : kWinsockNames) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    for (const CodeName& entry : kOtherNames) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    return "ES_UNKNOWN_ERROR";
}

} // namespace QORMisc
