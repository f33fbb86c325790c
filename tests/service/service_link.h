// The test service's wire helpers and the test's own end of a connection.
//
// On a stream each message travels behind a little-endian length prefix
// that counts itself: two bytes to routing servers and firewall detectors,
// four to directory, auth and factory servers.
#pragma once
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

#include "lib/msg/tmessage.h"
#include "lib/socket/EasySocketEngine.h"

namespace testsvc {

// The socket engine's prefix kinds.
enum class Prefix : uint32_t { U16 = 3, U32 = 5 };

std::vector<uint8_t> BytesOf(const QORMsg::TRawMsg& message);
// The message behind its prefix; prefixValue replaces the true length.
std::vector<uint8_t> Frame(Prefix prefix, const std::vector<uint8_t>& message,
                           std::optional<uint32_t> prefixValue = std::nullopt);
// The message's body: its bytes after the header.
std::vector<uint8_t> BodyOf(const QORMsg::BaseMessage& message);

// Builds the class T from received bytes of T's header form (throws what T's
// constructor throws).
template <typename T>
T DecodeAs(const std::vector<uint8_t>& bytes)
{
    if constexpr (std::is_base_of_v<QORMsg::MiniMessage, T>) {
        return T(QORMsg::MiniMessage(uint32_t(bytes.size()), bytes.data()));
    } else {
        return T(QORMsg::SmallMessage(uint32_t(bytes.size()), bytes.data()));
    }
}

// A client connection to a test server on 127.0.0.1, run through the
// library's socket engine on the calling thread.  Every call returns a
// result code of the engine (0 on success) and waits at most timeoutMs.
class ServiceClient {
public:
    explicit ServiceClient(Prefix prefix);
    ServiceClient(const ServiceClient&) = delete;
    ServiceClient& operator=(const ServiceClient&) = delete;
    ~ServiceClient();

    int32_t Connect(uint16_t port, int timeoutMs = 5000);
    // Encodes the message and sends it behind its prefix.
    int32_t Send(QORMsg::BaseMessage& message, int timeoutMs = 5000);
    // Bytes sent as they are (a prefix of the test's own, or none).
    int32_t SendRaw(const std::vector<uint8_t>& bytes, int timeoutMs = 5000);
    // The next message, without its prefix; nothing when none came in time
    // or the connection ended.
    std::optional<std::vector<uint8_t>> Receive(int timeoutMs = 5000);
    // Waits until the connection ends; true when it did.
    bool WaitClosed(int timeoutMs = 5000);
    bool Closed() const;
    // Why the connection ended (the pipe's last error).
    int32_t LastError() const;

private:
    template <typename F>
    bool ServiceUntil(F done, int timeoutMs);

    Prefix mPrefix;
    QORMisc::EasySocketEngine mEngine{1, 0, false};
    QORMisc::SocketPipe* mPipe;
    bool mReceivePosted = false;
};

} // namespace testsvc
