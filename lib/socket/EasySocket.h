// One non-blocking socket of the service library: a TCP stream (type 1), a
// UDP datagram socket (2), an IPX datagram socket (3) or an SPX stream (4).
//
// Every operation takes a time-out in milliseconds (0: one attempt, no
// waiting) and returns a result code: 0, a Winsock error number, one of the
// library's own codes below, or a service status code; ErrorName gives the
// ES_ name of any of them.  Nothing here throws or logs.  IPX and SPX do not
// exist on this system: creating such a socket gives ES_WSAEAFNOSUPPORT.
// A negative buffer length gives ES_WSAEINVAL.
//
// Addresses are 16 bytes in the system's socket address forms (port and
// socket numbers in network byte order):
//   IPv4: u16 family 2 (little-endian), u16 port, 4-byte address, 8 zero bytes
//   IPX:  u16 family 6 (little-endian), 4-byte network, 6-byte node,
//         u16 socket number, 2 zero bytes
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace QORMisc {

using SocketAddress = std::array<uint8_t, 16>;
using NodeIdBytes = std::array<uint8_t, 6>;

enum : int32_t {
    ES_NO_ERROR = 0,
    ES_WSAEINVAL = 10022,
    ES_WSAEAFNOSUPPORT = 10047,
    ES_WSAEMSGSIZE = 10040,
    ES_WSAEWOULDBLOCK = 10035,
    ES_WSAENOBUFS = 10055,
    ES_WSAECONNREFUSED = 10061,
    ES_ERROR_NO_TYPE = -100,
    ES_INVALID_ADDR = -101,
    ES_INVALID_SOCKET = -102,
    ES_INCOMPLETE_SEND = -103,
    ES_INCOMPLETE_RECV = -104,
    ES_DISCONNECTED = -105,
    ES_TMSG_TOO_LARGE = -106,
    ES_WRONG_TSERVICE = -107,
    ES_WRONG_TMESSAGE = -108,
    ES_INVALID_TMSG = -109,
    ES_PARTIAL_SENDTO = -110,
    ES_TIMED_OUT = -111,
    ES_ERROR_STREAM_NOT_ALLOWED = -112,
    ES_DATAGRAM_NOT_ALLOWED = -113,
    ES_SHUTDOWN = -114,
    ES_UNKNOWN_ERROR = -115,
    ES_UNEXPECTED_ENCRYPTED_MESSAGE = -116,
    ES_SESSIONID_MISMATCH = -117,
    ES_DECRYPT_FAILURE = -118,
    ES_SEQUENCE_NUM_MISMATCH = -119,
    ES_GET_PUB_KEY_FAILURE = -120,
    ES_AUTH_INVALID_REPLY = -121,
    ES_NEED_CERTIFICATE = -122,
    // Statuses of the service's replies (the name table knows them all).
    ES_StatusCommonFailure = -1,
    ES_StatusCommon_MessageExceedsMax = -6,
};

enum : int32_t { SOCKET_NONE = 0, SOCKET_TCP = 1, SOCKET_UDP = 2, SOCKET_IPX = 3, SOCKET_SPX = 4 };

class EasySocket {
public:
    EasySocket();
    explicit EasySocket(int32_t type);
    EasySocket(const EasySocket&) = delete;
    EasySocket& operator=(const EasySocket&) = delete;
    // Closes the socket.
    virtual ~EasySocket();
    // A different type closes the open socket.
    virtual void SetType(int32_t type);

    int32_t Type() const { return mType; }
    bool IsStream() const { return mType == SOCKET_TCP || mType == SOCKET_SPX; }
    bool IsInvalid() const { return mSocket < 0; }
    bool Connected() const { return mConnected; }
    // Makes the socket of the type (an open one is closed first).
    int32_t Create();

    static uint32_t ResolveHost(const char* text);
    static int32_t MakeInetAddress(SocketAddress& out, const char* host, uint16_t port);
    static void MakeIpxAddress(SocketAddress& out, const NodeIdBytes& node, uint16_t port);
    static void MakeInetBroadcast(SocketAddress& out, uint16_t port);
    static void MakeIpxBroadcast(SocketAddress& out, uint16_t port);
    // Six zero bytes for TCP and UDP; a new random node otherwise.
    NodeIdBytes NodeId() const;
    // "%X" for each byte: upper-case hexadecimal, no leading zeros, no separators.
    static std::string NodeIdText(const NodeIdBytes& node);
    // Zeros unless a socket is open and connected.
    SocketAddress RemoteAddress() const;
    std::string RemoteAddressText() const;
    uint16_t RemotePort() const;
    uint16_t LocalPort() const;

    // Binds to the local address (the any-address unless SetBindAddress chose one).
    int32_t Bind(uint16_t port, bool reuse);
    // The local IPv4 address (network byte order) that every later Bind of
    // the process uses, so that several instances on one machine can each
    // take their own loopback address; 0 restores the any-address.
    static void SetBindAddress(uint32_t address);
    static uint32_t BindAddress();
    // The IPv4 address (network byte order) that broadcasts of the process go
    // to: 255.255.255.255 unless set (tests keep theirs on the loopback's
    // 127.255.255.255).
    static void SetBroadcastAddress(uint32_t address);
    static uint32_t BroadcastAddress();
    int32_t ConnectTry(const SocketAddress& address, int32_t milliseconds);
    // Up to tries attempts, the time-out doubling after each.
    int32_t ConnectRetry(const SocketAddress& address, int32_t milliseconds, int32_t tries);
    int32_t ConnectHost(const char* host, uint16_t port, int32_t milliseconds, int32_t tries);
    int32_t Listen(int32_t backlog);
    // into takes the accepted connection (with this socket's type).
    int32_t Accept(EasySocket& into, int32_t milliseconds);
    int32_t WaitConnected(int32_t milliseconds);
    bool WaitWritable(int32_t milliseconds);
    bool WaitReadable(int32_t milliseconds);
    int32_t Send(const void* data, int32_t length, int32_t& sent, int32_t milliseconds);
    int32_t Recv(void* buffer, int32_t length, int32_t& received, int32_t milliseconds);
    int32_t SendTo(const void* data, int32_t length, const SocketAddress& address, int32_t milliseconds);
    int32_t Broadcast(const void* data, int32_t length, uint16_t port, int32_t milliseconds);
    int32_t RecvFrom(void* buffer, int32_t size, SocketAddress& from, int32_t& length, int32_t milliseconds);
    int32_t Shutdown(int32_t mode);
    void Disconnect();
    void Close();
    void CloseLinger(bool on, uint16_t seconds);

    static int32_t StartWinsock();
    static void StopWinsock();
    // Winsock numbers of the table pass, 0 stays 0, anything else is ES_UNKNOWN_ERROR.
    static int32_t TranslateError(int32_t code);
    static const char* ErrorName(int32_t code);

private:
    int mSocket = -1;
    int32_t mType = SOCKET_NONE;
    SocketAddress mRemote{};
    bool mConnected = false;
};

} // namespace QORMisc
