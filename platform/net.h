// Non-blocking IPv4 sockets for the service library.
//
// Every call makes one attempt and never waits, except platNetPoll.  Results
// are 0 for success or an error number in the Winsock numbering the service
// library reports (10035 would-block, 10061 connection refused, ...); an
// operating-system error without such a number gives a value of 65536 or
// more.  Addresses are IPv4 addresses in network byte order, ports in host
// order.  Sends never raise SIGPIPE.  IPX and SPX do not exist here: opening
// one gives 10047 (address family not supported).
#pragma once
#include <cstddef>
#include <cstdint>

enum class PlatNetKind { Stream, Datagram, IpxDatagram, SpxStream };

// Bits of platNetPoll's events and result.
constexpr int PLAT_NET_READABLE = 1;
constexpr int PLAT_NET_WRITABLE = 2;
constexpr int PLAT_NET_ERROR = 4; // error or hang-up reported by the socket

// Opens a non-blocking socket (TCP with linger off, UDP with broadcasts allowed).
int platNetOpen(PlatNetKind kind, int* fd);
int platNetClose(int fd);
// Sets the linger option, then closes.
int platNetCloseLinger(int fd, bool on, int seconds);
int platNetSetReuseAddress(int fd);
// Binds to address (0: the any-address) and port (0: any port).
int platNetBind(int fd, uint32_t address, uint16_t port);
// Starts a connection; 10035 when it is under way.
int platNetConnect(int fd, uint32_t address, uint16_t port);
// Dissolves the default peer of a datagram socket.
int platNetDissolvePeer(int fd);
int platNetListen(int fd, int backlog);
// Accepts one connection as a new non-blocking socket.
int platNetAccept(int fd, int* accepted, uint32_t* address, uint16_t* port);
// *sent or *received is the count moved; a received 0 on a stream means the peer closed.
int platNetSend(int fd, const void* data, size_t length, size_t* sent);
int platNetRecv(int fd, void* buffer, size_t length, size_t* received);
int platNetSendTo(int fd, const void* data, size_t length, uint32_t address, uint16_t port, size_t* sent);
// Receives one datagram; one larger than size fills the buffer and gives 10040.
int platNetRecvFrom(int fd, void* buffer, size_t size, size_t* received, uint32_t* address, uint16_t* port);
// mode 0 receive, 1 send, 2 both.
int platNetShutdown(int fd, int mode);
// Waits up to milliseconds (0: just looks) for any of events; returns the
// bits that hold (PLAT_NET_ERROR whenever the socket reports one), 0 when
// the time ran out.
int platNetPoll(int fd, int events, int milliseconds);
// The socket's pending error (0 when none), cleared by reading it.
int platNetPendingError(int fd);
int platNetLocalPort(int fd, uint16_t* port);
// A dotted-decimal address, else the first IPv4 address of a host-name
// lookup (which may block), else 0.
uint32_t platNetResolve(const char* host);
